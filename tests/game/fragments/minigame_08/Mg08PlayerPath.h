#pragma once

// Mini-game 8's row of the player paths: its course and scene layout and the random numbers' seed,
// and what a race of computers to the goal leaves.

#include "../minigame_library/MgPlayerPath.h"

namespace KorvaneTest {

// Frames enough for a race, its screens and fades.
inline constexpr int kMg08Retraces = 40000;

const MgPlayerPath& Mg08PlayerPath();

} // namespace KorvaneTest
