#pragma once

/* The battle camera routines (each called as routine (view, argument), the argument the actor it
 * looks at) and the orbit and intro-path steps they share. */

#include "game/fragments/battle/CameraPrograms.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Threshold lists of the overlay data (big-endian 16-bit): the target-orbit and quiet-orbit shots. */
extern uint8_t gCameraTargetOrbitShots[14 * 2];
extern uint8_t gCameraQuietOrbitShots[8 * 2];
/* The stage view table: per stage seven big-endian i16 (target x, y, z, eye x, y, z, fov). */
#define CAMERA_STAGE_VIEWS 32
#define CAMERA_STAGE_VIEW_BYTES 14
extern uint8_t gCameraStageViews[CAMERA_STAGE_VIEWS][CAMERA_STAGE_VIEW_BYTES];

void Camera_OrbitTarget(SceneCamera* view, struct BattleActor* actor);
void Camera_OrbitFocus(SceneCamera* view, struct BattleActor* actor);
void Camera_OrbitFocusUnless17(SceneCamera* view, struct BattleActor* actor);
void Camera_OrbitFacing(SceneCamera* view, struct BattleActor* actor);
/* The intro path's six counters start at -1 and each stops at its entry's limit. */
void Camera_StartIntroPath(SceneCamera* view, struct BattleActor* actor);
void Camera_IntroPathStep(SceneCamera* view, struct BattleActor* actor);

void CameraRoutine_ResetAim(SceneCamera* view, void* argument);
void CameraRoutine_ResetAimNoFaint(SceneCamera* view, void* argument);
void CameraRoutine_ResetAllAim(SceneCamera* view, void* argument);
void CameraRoutine_ResetPlaceAim(SceneCamera* view, void* argument);
void CameraRoutine_ResetAimPlace(SceneCamera* view, void* argument);
void CameraRoutine_AimWide(SceneCamera* view, void* argument);
void CameraRoutine_SplitSides(SceneCamera* view, void* argument);
void CameraRoutine_ShowBoth(SceneCamera* view, void* argument);
void CameraRoutine_SplitTopBottom(SceneCamera* view, void* argument);
void CameraRoutine_MeasureOrbit(SceneCamera* view, void* argument);
void CameraRoutine_TurnThird(SceneCamera* view, void* argument);
void CameraRoutine_Spin(SceneCamera* view, void* argument);
void CameraRoutine_SpinFree(SceneCamera* view, void* argument);
void CameraRoutine_SpinFlat(SceneCamera* view, void* argument);
void CameraRoutine_TurnBehind(SceneCamera* view, void* argument);
void CameraRoutine_TurnSide(SceneCamera* view, void* argument);
void CameraRoutine_SideViews(SceneCamera* view, void* argument);
void CameraRoutine_TargetPoint0(SceneCamera* view, void* argument);
void CameraRoutine_Follow(SceneCamera* view, void* argument);
void CameraRoutine_FollowQuiet(SceneCamera* view, void* argument);
void CameraRoutine_FollowTarget(SceneCamera* view, void* argument);
void CameraRoutine_TrackSlow(SceneCamera* view, void* argument);
void CameraRoutine_FollowSlow(SceneCamera* view, void* argument);
void CameraRoutine_FollowRise(SceneCamera* view, void* argument);
void CameraRoutine_OrbitFov45(SceneCamera* view, void* argument);
void CameraRoutine_OrbitFocus(SceneCamera* view, void* argument);
void CameraRoutine_IntroPath(SceneCamera* view, void* argument);
void CameraRoutine_AimFixedPoint(SceneCamera* view, void* argument);
void CameraRoutine_ResetFrameBoth(SceneCamera* view, void* argument);
void CameraRoutine_ResetAimFraming(SceneCamera* view, void* argument);
void CameraRoutine_ResetKeep(SceneCamera* view, void* argument);
void CameraRoutine_ResetKeepB(SceneCamera* view, void* argument);
void CameraRoutine_ResetKeepC(SceneCamera* view, void* argument);
void CameraRoutine_AimHalf(SceneCamera* view, void* argument);
void CameraRoutine_StageOverview(SceneCamera* view, void* argument);
void CameraRoutine_StageOrbitA(SceneCamera* view, void* argument);
void CameraRoutine_StageOrbitB(SceneCamera* view, void* argument);
void CameraRoutine_StageOrbitC(SceneCamera* view, void* argument);
void CameraRoutine_RaiseFocus(SceneCamera* view, void* argument);
void CameraRoutine_PullOrbit(SceneCamera* view, void* argument);
void CameraRoutine_AimArena(SceneCamera* view, void* argument);
/* These stay until the eye arrives (or the height settles), then clear the shown event's hold. */
void CameraRoutine_ArenaApproach(SceneCamera* view, void* argument);
void CameraRoutine_SettleHeight(SceneCamera* view, void* argument);
void CameraRoutine_PrepareApproach(SceneCamera* view, void* argument);
void CameraRoutine_ApproachShot(SceneCamera* view, void* argument);
void CameraRoutine_StageView(SceneCamera* view, void* argument);
/* Speed 0 takes one intro path step; otherwise the orbit pitch turns toward -22 degrees (A) or
 * -20 degrees (B) by at most step a frame and the eye eases toward radius around the anchor. */
void Camera_SweepOrbitA(SceneCamera* view, void* argument, int16_t step, float radius, float height, float speed);
void Camera_SweepOrbitB(SceneCamera* view, void* argument, int16_t step, float radius, float height, float speed);
/* Controller 1 steers the eye around the target. */
void CameraRoutine_Manual(SceneCamera* view, void* argument);
void CameraRoutine_Nothing(SceneCamera* view, void* argument);

#ifdef __cplusplus
}
#endif
