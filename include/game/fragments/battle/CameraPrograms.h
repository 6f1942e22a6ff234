#pragma once

/* The battle camera module: two programs of seven camera routines each (one per view), the shot
 * records they aim by, the random shot lists, the camera shake, the intro flight path's data and the
 * per-frame trace and sound placement after both programs have run. */

#include "game/fragments/battle/VisCamera.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CAMERA_PROGRAM_ROWS 32
#define CAMERA_SHOTS 40
#define CAMERA_SHOT_BYTES 28
#define CAMERA_SHOT_LISTS 11
#define CAMERA_FIRST_LIST_CODE 40
#define CAMERA_INTRO_PATHS 6
#define CAMERA_INTRO_ENTRY_BYTES 26
#define CAMERA_PATH_BUFFER_WORDS 4096
#define CAMERA_PATH_ROM 0x49B780u
/* The per-move camera table: per move an i16 attacker shot at byte 0 and an i16 target shot at
 * byte 4 (big-endian); entries 252..255 serve event kinds 22..25. */
#define CAMERA_MOVE_ENTRIES 256
#define CAMERA_MOVE_ENTRY_BYTES 8

/* The named camera routine sets, seven routines each. */
enum {
    CAMERA_SET_INTRO_1,
    CAMERA_SET_INTRO_2,
    CAMERA_SET_INTRO_3,
    CAMERA_SET_INTRO_4,
    CAMERA_SET_MOVE_19,
    CAMERA_SET_MOVE_57,
    CAMERA_SET_MOVE_127,
    CAMERA_SET_MOVE_199,
    CAMERA_SET_MOVE_229,
    CAMERA_SET_LIFT_HOLD,
    CAMERA_SET_SINK,
    CAMERA_SET_CHARGE,
    CAMERA_ROUTINE_SETS
};

typedef struct CameraShot {
    int16_t aimPitch;
    uint16_t aimYaw;
    float distanceFactor;
    int16_t orbitPitch;
    uint16_t orbitYaw;
    float orbitDistanceFactor;
    float fov;
    float rateGoal;
    float rateStep;
} CameraShot;

/* Overlay data, zero until lifted: the program table (an empty entry runs nothing), the shot
 * records (big-endian), the shot lists of codes 40..50, the intro path entries (big-endian) with
 * the ROM offsets of their data, and the two fixed stage points of the sound placement. */
extern CameraRoutine gCameraProgramTable[CAMERA_PROGRAM_ROWS][CAMERA_SLOTS];
extern uint8_t gCameraShotTable[CAMERA_SHOTS][CAMERA_SHOT_BYTES];
extern uint16_t gCameraShotLists[CAMERA_SHOT_LISTS][6];
extern uint8_t gCameraIntroPaths[CAMERA_INTRO_PATHS][CAMERA_INTRO_ENTRY_BYTES];
extern uint32_t gCameraIntroPathOffsets[CAMERA_INTRO_PATHS];
extern CameraRoutine gCameraRoutineSets[CAMERA_ROUTINE_SETS][CAMERA_SLOTS];
extern uint8_t gCameraMoveShots[CAMERA_MOVE_ENTRIES][CAMERA_MOVE_ENTRY_BYTES];
extern Vec3f gCameraStagePoints[2];

/* Threshold lists of the overlay data (big-endian 16-bit entries): the fixed-facing effect kinds,
 * the snap shots, the offset shots and the no-track species. */
extern uint8_t gCameraFixedFacingKinds[4 * 2];
extern uint8_t gCameraSnapShots[6 * 2];
extern uint8_t gCameraOffsetShots[12 * 2];
extern uint8_t gCameraNoTrackSpecies[28 * 2];

/* The chosen intro path and its data as native values. */
extern int32_t gCameraIntroPath;
extern int16_t gCameraPathBuffer[CAMERA_PATH_BUFFER_WORDS];

/* 0 makes both programs (the battle ends when the heap has no room), 1 and 2 run them, 3 empties
 * them with the views' defaults; 0 always. */
int32_t Camera_Command(int32_t command, SceneCamera* main, SceneCamera* second);
void Camera_RunPrograms(SceneCamera* main, SceneCamera* second);
void Camera_ClearProgram1(void);
void Camera_ClearProgram2(void);
void Camera_SetProgram1(struct BattleActor* actor, int32_t row);
void Camera_SetProgram2(void* argument, int32_t row);
/* Program 1 takes a named routine set, the actor the argument of all seven. */
void Camera_SetRoutineSet1(struct BattleActor* actor, int32_t set);
/* The per-move camera table's attacker shot (target 0) or target shot (target 1); 0 past it. */
int32_t Camera_MoveShot(int32_t move, int32_t target);
/* Codes 40..50 draw from their list; any other code is the shot. The program's shot becomes it. */
int32_t Camera_ChooseShot(CameraProgram* program, int32_t code);
/* Program 1's shot by a code as Camera_ChooseShot takes it. */
void Camera_SetShot1(uint32_t code);
void Camera_StartShake(int32_t amplitude);
/* Shots outside the table read as a zero record. */
CameraShot Camera_ReadShot(int32_t shot);
/* The path chosen (stage 20 turns 0 into 1, stage 25 turns 3 into 1) with its data read. */
int32_t Camera_LoadIntroPath(int32_t path);
void Camera_FocusOnAnchor(struct BattleActor* actor, CameraProgram* program);
void Camera_TraceAndListen(SceneCamera* main, SceneCamera* second);
/* ---- The steps the camera routines are made of; the program is the view's own ---- */
void Camera_PlaceFocus(SceneCamera* view, struct BattleActor* actor, int16_t facing, int32_t shot,
                       int32_t keepFainted);
void Camera_AimShot(SceneCamera* view, struct BattleActor* actor, int32_t shot);
void Camera_AimShotNoFaint(SceneCamera* view, struct BattleActor* actor, int32_t shot);
/* Aim variants: the framing focus as it stands, the framing focus replaced by the current one, the
 * side view, and the eye kept where it is. */
void Camera_AimFixedPoint(SceneCamera* view, struct BattleActor* actor, int32_t shot);
void Camera_AimFromFraming(SceneCamera* view, struct BattleActor* actor, int32_t shot);
void Camera_AimSide(SceneCamera* view, struct BattleActor* actor, int32_t shot);
void Camera_KeepEye(SceneCamera* view, struct BattleActor* actor);
/* The framing focus turned by yaw about the vertical axis and moved by the body, at the framing
 * focus height. */
Vec3f Camera_TurnedFraming(const struct BattleActor* actor, int16_t yaw);
void Camera_FrameBoth(SceneCamera* view, struct BattleActor* actor);
void Camera_CloseUp(SceneCamera* view, struct BattleActor* actor);
void Camera_RaiseFocus(SceneCamera* view, struct BattleActor* actor);
void Camera_PullFocus(SceneCamera* view, struct BattleActor* actor);
void Camera_RaiseEye(SceneCamera* view);
/* The eye moves the program's follow rate of the way to goal; the distance that remains. */
float Camera_StepEyeToward(SceneCamera* view, const Vec3f* goal);
void Camera_AimArena(SceneCamera* view, struct BattleActor* actor, int32_t shot);
/* The remaining distance of the eye to its arena orbit goal. */
float Camera_ArenaApproach(SceneCamera* view);
void Camera_SetOrbitFromShot(CameraProgram* program, struct BattleActor* actor, int32_t shot, int16_t facing);
void Camera_Orbit(SceneCamera* view, const Vec3f* centre);
void Camera_OrbitSlow(SceneCamera* view, const Vec3f* centre);
void Camera_OrbitRise(SceneCamera* view, const Vec3f* centre);
/* The factor of damping table 1..4 at ratio r of distance to reach; 0 when no row holds. */
float Camera_DampingFactor(int32_t table, float r);
/* The damping table of the species (1..4). */
int32_t Camera_DampingTableOf(int32_t species);
void Camera_FollowStep(SceneCamera* view, struct BattleActor* actor);
void Camera_TrackTarget(SceneCamera* view, struct BattleActor* actor);
void Camera_Shake(SceneCamera* view);

/* Program 1's orbit point: its focus (the origin before the programs exist). */
void Camera_GetOrbitPoint(Vec3f* out);

#ifdef __cplusplus
}

#include <functional>
namespace Game::Battle {
// Tests only: hears every camera command before it runs; empty hears nothing.
void SetCameraCommandListenerForTests(std::function<void(int32_t command)> listener);
} // namespace Game::Battle
#endif
