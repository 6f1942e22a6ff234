#pragma once

// What mini-game 8's files share: small helpers over the state block and the scene objects.

#include "game/fragments/minigame_08/Minigame08.h"

#include <cstdint>

namespace Mg08 {

constexpr std::int32_t kSpeedOne = 0x10000;
constexpr float kParkedZ = 3000.0f;
constexpr float kHiddenZ = -5000.0f;

bool InDemo();
bool IsComputer(std::int32_t lane);
// As MgObj_SetModel, but an object left without a model is still shown (drawn bare), so that its
// callback runs: a runner whose model could not be built still races.
void ShowModel(SceneObject* object, SceneNode* model);
std::int32_t AnimFrame(const SceneObject* object);
// Animation n at the 16.16 speed from frame 0.
void PlayFromStart(SceneObject* object, std::int32_t animation, std::int32_t speed);
// The sprite list of picture 0 of the group, its texels read from segment 15.
DisplayCommand* SpriteOf(std::int32_t group);
// Random_Next() / 2^32, in [0, 1).
float RandomFraction();
// The value kept within [low, high]; low when the range is empty (a lane narrower than its
// margins).
float KeepWithin(float value, float low, float high);
// Lane n's centre and right edge.
float LaneCentre(std::int32_t lane);
float LaneRightEdge(std::int32_t lane);
// The footstep sounds of an animated object: both latches clear below frame 10, the sound once
// from frame 14 and once more from frame 32.
void StepFootsteps(const SceneObject* object, Mg08Runner& runner, std::int32_t sound, std::int32_t lane);
// Leaves through the white fade-out with the outcome, drawing the leave overlay meanwhile.
void Leave(std::int32_t outcome, std::int32_t leaveDraw);

} // namespace Mg08
