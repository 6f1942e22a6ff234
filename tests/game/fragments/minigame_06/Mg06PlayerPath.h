#pragma once

// Mini-game 6's row of the player paths: its table set over the game's sines and arctangents, and
// what a race run through its nine laps leaves.

#include "../minigame_library/MgPlayerPath.h"

namespace KorvaneTest {

const MgPlayerPath& Mg06PlayerPath();

} // namespace KorvaneTest
