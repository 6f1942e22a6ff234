#pragma once

// What mini-game 7's files share: small helpers over the work record and the game data.

#include "game/fragments/minigame_07/Minigame07.h"

#include <cstdint>

namespace Count {

bool InDemo();
// A draw of the library generator, mod n; a data value of 0 or less gives 0 (the draw is made).
std::int32_t Rand(std::int32_t n);
// The kind's records; an out-of-range kind reads zeros.
const CountKindInfo& KindInfo(std::int32_t kind);
const CountKindShadow& Shadow(std::int32_t kind);
// A data value truncated toward zero; a value that is not finite gives 0, one past the 32-bit
// range its end.
std::int32_t Trunc(float value);
// Detaches the object's model and attaches the given one when there is one (the id kept).
void AttachModel(SceneObject* object, SceneNode* model);
// The animation n from frame f.
void PlayFrom(SceneObject* object, std::int32_t n, std::int32_t frame);
// The facing moved toward the target by at most step.
void TurnToward(std::int16_t* facing, std::int32_t target, std::int32_t step);
// 1 at 60 frames a second (the set-up's TV-rate flag).
bool AtSixty();
// The kind that variant v of the round's question is (rounds 1 to 4); out-of-range kinds are 0.
std::int32_t KindOfVariant(std::int32_t v);

} // namespace Count
