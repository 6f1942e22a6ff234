#pragma once

// Mini-game 3's row of the player paths: its table set over the game's sines, and what a whole round
// of computers leaves.

#include "../minigame_library/MgPlayerPath.h"

namespace KorvaneTest {

const MgPlayerPath& Mg03PlayerPath();

} // namespace KorvaneTest
