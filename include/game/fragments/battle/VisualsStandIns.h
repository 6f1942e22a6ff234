#pragma once

/* The parts of the battle visuals that are not built yet, each one function under the name it will
 * keep, in the one file that later work replaces function by function
 * (game/src/fragments/battle/VisualsStandIns.cpp). Until then each does nothing or answers as a
 * battle without that part: the camera stands still, the camera snapshot is the origin, no
 * move-effect program runs and the actor programs' rows are not there. */

#include "game/graphics/SceneGraph.h"

#include <stdint.h>

#ifdef __cplusplus
#include <functional>
extern "C" {
#endif

/* ---- The camera snapshot's points ---- */
/* The point that distance along camera 1's view (the camera snapshot's), and the snapshot's yaw
 * from its target to its eye. */
void BattleVis_PointAlongView(float distance, Vec3f* out);
int16_t BattleVis_SnapshotYaw(void);

struct BattleActor;
/* ---- The actor module, the camera programs and the portrait cameras ---- */
/* The routine of an actor program row whose routines are not there: the event's picture signals
 * given at once, as in a battle without its picture (the hold counter then releases it). */
void ActorProgram_PlayWithoutPicture(struct BattleActor* actor);
/* Back to one full view. */
void Camera_EndSplit(void);
void Camera_SetProgram1(struct BattleActor* actor, int32_t row);
void Camera_SetShot1(uint32_t shot);
/* The intro path recorded (and perhaps changed by the scene row). */
int32_t Camera_LoadIntroPath(int32_t path);
void Camera_Command(int32_t command, SceneCamera* main, SceneCamera* second);
/* Stops the camera's shake (0) or starts one of that amplitude. */
void Camera_StartShake(int32_t amplitude);
/* Camera 1's orbit point (the origin until the camera programs exist). */
void Camera_GetOrbitPoint(Vec3f* out);

/* ---- Camera snapshot and the move-effect programs ---- */
void BattleVis_CaptureCamera(SceneCamera* camera);
/* The effects' passes of draw sub-code 3: 3D with the camera whose tree is drawn, 2D with the
 * driver's camera. */
void BattleVis_DrawEffects3D(SceneCamera* camera);
void BattleVis_DrawEffects2D(SceneCamera* camera);
void MoveVis_ResetPrograms(void);
/* The water surface under (x, z): its height (0 without water) and its slope in degrees. */
float MoveVis_WaterHeightAt(float x, float z);
float MoveVis_WaterSlopeAt(float x, float z);
/* The vortex's shrink factor (1.0 without a vortex). */
float MoveVis_VortexShrink(void);

#ifdef __cplusplus
}

namespace Game::Battle {
// What a test plays in place of the visuals' stand-ins; an empty member keeps the stand-in's own.
struct VisualsStandInFakes {
    std::function<void()> resetPrograms;
    std::function<void(int32_t command)> cameraCommand;
};
// Null puts the stand-ins' own answers back.
void SetVisualsStandInFakesForTests(const VisualsStandInFakes* fakes);
} // namespace Game::Battle
#endif
