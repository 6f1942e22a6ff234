#pragma once

// Mini-game 4's row of the player paths: its field over the game's sines and the random generators'
// seeds, and what a match played to its end leaves.

#include "../minigame_library/MgPlayerPath.h"

namespace KorvaneTest {

// Frames enough for a whole match at 30 a second, its screens and fades.
inline constexpr int kMg04Retraces = 40000;

const MgPlayerPath& Mg04PlayerPath();

} // namespace KorvaneTest
