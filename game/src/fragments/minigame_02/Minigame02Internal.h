#pragma once

// What mini-game 2's files share: small helpers over the state block.

#include "game/fragments/minigame_02/Minigame02.h"
#include "game/fragments/minigame_library/MgObjects.h"

#include "../../graphics/DisplayWords.h"

#include <cstdint>

namespace Mg02 {

bool InDemo();
bool IsComputer(std::int32_t player);
// The animation from frame 0.
void PlayAnimation(SceneObject* object, std::int32_t animation);
std::int32_t AnimFrame(const SceneObject* object);
// The creatures' x: spread x (p x 120 - 180).
float PlayerX(std::int32_t player);
// Adds -0.5 or +0.5 by the sign and truncates.
std::int32_t RoundHalfAway(float x);

} // namespace Mg02
