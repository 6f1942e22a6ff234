#pragma once

// What mini-game 6's files share: small helpers over the work record and its runners.

#include "game/fragments/minigame_06/Minigame06.h"

#include <cstdint>

namespace Mg06 {

bool InDemo();
// The computer runners' strength 0..3.
std::int32_t Level();
// Player i is played from its controller (never in demo play).
bool IsHuman(std::int32_t player);
Mg06Runner& RunnerOf(const MgObj* obj);
// The runner objects in player order; null before the grid.
MgObj* RunnerObj(std::int32_t player);
// A uniform number in [0, 1) from the game's generator.
float Uniform();
float FramesPerSecond();
// Moves the object by its speed along its direction (x and z).
void MoveAlong(MgObj* obj, float speed);

} // namespace Mg06
