#pragma once

// What mini-game 5's files share: the program's tables and small helpers over the state block.

#include "game/fragments/minigame_05/Minigame05.h"
#include "game/fragments/minigame_library/MgObjects.h"

#include "../../graphics/DisplayWords.h"

#include <cstdint>

namespace Mg05 {

extern const float kCreaturePositions[MG05_PLAYERS][2];
extern const float kLampPositions[MG05_PLAYERS][MG05_LAMPS][2];
extern const float kResultPuffOffsets[MG05_PLAYERS][2];
extern const Mg05CameraKey kCameraKeys[4];

bool InDemo();
bool IsComputer(std::int32_t player);
// Animation and texture animation.
void PlayPose(SceneObject* object, std::int32_t animation, std::int32_t texAnimation);
void HideMarker(std::int32_t player);
std::int32_t AnimFrame(const SceneObject* object);
// The animation time has passed that many frames.
bool AnimPast(const SceneObject* object, std::int32_t frames);

} // namespace Mg05
