#pragma once

/* Small steps the battle visuals share: list lookups in the overlay's data, angle and float
 * stepping, and which entry of a species' reaction record a second visual aims at. */

#include "game/core/GameMath.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/graphics/Objects.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the value occurs among the byteLength / 2 big-endian entries of the list; the raw ROM
 * bytes are read when the list lies in a loaded data image. */
int32_t Table_HasI16(int32_t value, const void* list, int32_t byteLength);
/* Moves the angle toward the target by at most |step| (wrapping at 16 bits); 1 while it has not
 * arrived. */
int32_t Math_StepAngle(int16_t* angle, int16_t target, int16_t step);
/* value += (target - value) * fraction, 0 inside the band around 0. */
void Math_EaseToZeroBand(float* value, float target, float fraction);
/* The band of Math_EaseToZeroBand, the overlay's data; 0 until it is lifted. */
extern float gActorEaseBand;
/* out.x = cos(angle) * length, out.z = sin(angle) * length; y untouched. */
void Vec3f_FromAngleLength(Vec3f* out, uint16_t angle, float length);

/* The 16 five-byte entries of a species' reaction record. */
#define ACTOR_REACTION_ENTRIES 16
/* The reaction entry second visual id aims at; -1 for ids that read the animation table instead
 * (255, 281, 282, 283, 294) and -2 for ids with no point. */
int32_t Actor_ReactionEntryOf(int32_t id);

struct BattleActor;
struct FrameImage;

/* ---- Which actor is which ---- */
int32_t Actor_Side(const struct BattleActor* actor);
struct BattleActor* Actor_BySide(int32_t side);
struct BattleActor* Actor_Opponent(const struct BattleActor* actor);
/* 0x4000 for side 0, -0x4000 for side 1; the sign +1 or -1. */
int16_t Actor_FacingAngle(const struct BattleActor* actor);
int32_t Actor_FacingSign(const struct BattleActor* actor);
/* The side's block of the shown event; an empty block while no event is shown. */
const BattleSnapshot* Actor_ShownSide(int32_t side);

/* ---- Placement and the points effects and cameras aim at ---- */
/* Facing its side at the ground height, x by species (-150 on side 0, +150 on side 1 for most). */
void Actor_ResetPosition(struct BattleActor* actor);
void Actor_StartPosition(const struct BattleActor* actor, Vec3f* out);
void Actor_FocusPoint(const struct BattleActor* actor, Vec3f* out);
void Actor_GetAnchorPoint(struct BattleActor* actor, Vec3f* out);
struct CameraProgram;
/* The anchor point raised by the program's height offset and moved by its side offset along the
 * body's yaw. */
void Actor_GetAnchorPointTurned(struct BattleActor* actor, Vec3f* out, const struct CameraProgram* program);
float Actor_GetAnchorHeightAboveBase(struct BattleActor* actor);
/* The five bytes of the reaction point of second visual id. */
enum { ACTOR_POINT_X, ACTOR_POINT_Y, ACTOR_POINT_Z, ACTOR_POINT_KIND, ACTOR_POINT_ANCHOR };
int32_t Actor_VisualPointByte(const struct BattleActor* actor, int32_t id, int32_t form);

/* ---- Showing and hiding ---- */
/* The status shapes the side's status shows: the status-32 shape and the rest shapes. */
void Actor_ShowStatusShapes(struct BattleActor* actor);
void Actor_HideStatusShapes(struct BattleActor* actor);
void Actor_ShowBody(struct BattleActor* actor);
void Actor_HideWithStatus(struct BattleActor* actor);
void Actor_ShowOnlySelf(struct BattleActor* actor);
void Actor_ResetPose(struct BattleActor* actor);
void Actor_HideEchoes(struct BattleActor* actor);
void Actor_ResetForEffect(struct BattleActor* actor);
/* Clears the ground marker and the effect kind and hides the echo copies. */
void Actor_ResetLook(struct BattleActor* actor);

/* ---- View resets of the camera programs (camera: the program's camera; each stops the shake) ---- */
/* The body scales of sides shown with the evasion flag: [pair][side], the overlay's data. */
extern float gActorViewScales[2][2];
void ActorView_ResetBoth(SceneCamera* camera, struct BattleActor* actor);
void ActorView_ResetOpponent(SceneCamera* camera, struct BattleActor* actor);
void ActorView_ResetBothSecondScale(SceneCamera* camera, struct BattleActor* actor);
void ActorView_SelfOnly(SceneCamera* camera, struct BattleActor* actor);
void ActorView_SelfOnlyPlaced(SceneCamera* camera, struct BattleActor* actor);
void ActorView_OpponentRestart(SceneCamera* camera, struct BattleActor* actor);
void ActorView_OpponentRestartPlaced(SceneCamera* camera, struct BattleActor* actor);
void ActorView_OpponentOnly(SceneCamera* camera, struct BattleActor* actor);

/* ---- Hops: one frame of the hop integrator with the thrust split by the angle ---- */
/* The integrator's gains and the hop's drag, the overlay's data. */
extern float gActorHopGain[2];
extern float gActorHopDrag;
void ActorEffect_SetHop(struct BattleActor* actor, uint16_t angle, float length);
void ActorEffect_Hop(struct BattleActor* actor, float thrustTarget, float thrustStep, uint16_t angle, float gravity);

/* ---- Event checks of a side: 1 (and the hold counter 0) when it holds ---- */
int32_t Actor_CheckAirborne(int32_t side);
int32_t Actor_CheckUnderground(int32_t side);
int32_t Actor_CheckStatusPose(int32_t side);
int32_t Actor_CheckStatus7(int32_t side);
int32_t Actor_CheckFainted(int32_t side);

/* ---- The portrait cameras ---- */
/* A model object that shows the side's species to the side's small camera. */
typedef struct SmallCamera {
    SceneObject node;
    SceneCamera* camera;
} SmallCamera;
extern SmallCamera* gSmallCameras[2];
/* 0 allocates both (none when the heap has no room), 3 places both; 0 always. */
int32_t SmallCamera_Command(int32_t command, SceneCamera* camera0, SceneCamera* camera1);
void SmallCamera_CopyModel(struct BattleActor* actor);
void SmallCamera_Place(SmallCamera* camera, struct BattleActor* actor);
void SmallCamera_PlaceSide(int32_t side);
/* Draws the node's tree into the 32 x 32 image while the camera's redraw bit is set. */
void SmallCamera_Draw(SceneNode* node, struct FrameImage* image);
/* The portraits' clear colour. */
#define SMALL_CAMERA_CLEAR 19027

#ifdef __cplusplus
}
#endif
