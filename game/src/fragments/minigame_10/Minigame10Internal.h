#pragma once

// What mini-game 10's files share: small helpers over the state block.

#include "game/fragments/minigame_10/Minigame10.h"
#include "game/fragments/minigame_library/MgObjects.h"

#include <cstdint>

namespace Mg10 {

bool InDemo();
// A uniform value in [0, 1) from the game's generator.
float Uniform();
// The drop level clamped to 1..4, as the level tables are indexed.
std::int32_t LevelIndex(std::int32_t level);
// The lane code (idle pose) of a lane, and back; 0 for none.
std::int32_t CodeOfLane(std::int32_t lane);
std::int32_t LaneOfCode(std::int32_t code);
// The drop's depth and the x offset of a lane code.
float DropZ();
float LaneOffset(std::int32_t code);
// A puff at a creature knocked out by a bomb: a random direction, 30 above it, up to 7.2 in size.
void SpawnHitPuff(MgFxPool* pool, SceneObject* creature);
// The pattern of the table slot, or none for an empty slot or one past the table.
void SetPattern(std::int32_t slot);

} // namespace Mg10
