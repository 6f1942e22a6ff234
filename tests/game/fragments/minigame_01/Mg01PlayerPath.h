#pragma once

// Mini-game 1's row of the player paths: the synthetic tables, the default creatures that may play
// the game and the library's session routines at their console addresses, and what a round played
// to its end leaves.

#include "../minigame_library/MgPlayerPath.h"

namespace KorvaneTest {

const MgPlayerPath& Mg01PlayerPath();

} // namespace KorvaneTest
