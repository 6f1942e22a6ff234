#pragma once

/* Animations of objects. The joint animation moves the joints of an object's model, from sampled
 * values per frame or from cubic curves through key frames; the texture animation picks, per
 * track, the display list a texture-swap node draws. Records come from the ROM's model data: one
 * inside a relocatable blob is console (big-endian) data and is read field by field, one in data
 * the host already converted is read natively; the tables a record names are read in its order.
 * Playing state lives in the object record (game/Objects.h); records are never written.
 *
 * The scene drawing steps an object's animations at most once per effect-clock value and keeps
 * two small evaluation stacks (one entry per nesting level, two levels) that the joints and
 * texture-swap nodes below an object read. */

#include "game/core/GameMath.h"
#include "game/graphics/Objects.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ModelLoader ModelLoader;

/* Record flags (the low byte of the flags word). */
#define ANIM_FLAG_CLAMP 0x02
#define ANIM_FLAG_WIDE_TRANSLATION 0x04
#define ANIM_FLAG_CURVES 0x08

/* 28 bytes; the addresses are console addresses. */
typedef struct AnimRecord {
    uint16_t flags;
    uint16_t reserved;
    uint16_t firstFrame;
    uint16_t loopFrame;
    uint16_t channelCount;
    uint16_t frameCount;
    uint32_t channels;
    uint32_t scaleTable;
    uint32_t rotationTable;
    uint32_t translationTable;
} AnimRecord;

/* One component (x, y or z) of a joint's scale, rotation and translation; joint n uses channels
 * 3n to 3n + 2. Indexes count 16-bit units of their table (12-bit fields for packed tables). */
typedef struct AnimChannel {
    uint8_t scaleCount;
    uint8_t rotationCount;
    uint8_t translationCount;
    /* Curve format: bit 0 translation, bit 1 rotation, bit 2 scale keys have in and out slopes. */
    uint8_t curveFlags;
    uint16_t scaleIndex;
    uint16_t rotationIndex;
    uint16_t translationIndex;
} AnimChannel;

/* 20 bytes, laid out as the joint record up to the frame count. */
typedef struct TexAnimRecord {
    uint16_t flags;
    uint16_t reserved;
    uint16_t firstFrame;
    uint16_t loopFrame;
    uint16_t trackCount;
    uint16_t frameCount;
    uint32_t tracks;
    uint32_t frameBytes;
} TexAnimRecord;

typedef struct TexAnimTrack {
    uint16_t count;
    uint16_t index;
} TexAnimTrack;

typedef struct AnimStackEntry {
    uint8_t active;
    uint8_t flags;
    int16_t frame;
    /* The record lies in a blob: it and its tables are big-endian. */
    uint8_t consoleOrder;
    const AnimRecord* record;
    const AnimChannel* channels;
    const void* scaleTable;
    const void* rotationTable;
    const void* translationTable;
} AnimStackEntry;

typedef struct TexAnimStackEntry {
    uint8_t active;
    uint8_t consoleOrder;
    int16_t frame;
    const TexAnimRecord* record;
    const TexAnimTrack* tracks;
    const uint8_t* frameBytes;
} TexAnimStackEntry;

/* ---- Joint animation controls ----------------------------------------------------------------- */

/* The current frame. The record (a console address or host pointer) already playing under the
 * index only takes the new speed; otherwise the next step lands on its first frame. */
int32_t Obj_PlayAnimRecord(SceneObject* object, int16_t index, uint64_t record, int32_t speed);
void Obj_StopAnimation(SceneObject* object);
/* Plays entry n of the model header's animation list at speed 1.0; -1 stops. 1 when started. */
int32_t Obj_SetAnimation(SceneObject* object, int32_t n);
/* For models of the model loader, whose animation list holds curve numbers: loads the curve into
 * the model's buffer and plays it. 1 when started. */
int32_t Obj_LoadAnimation(ModelLoader* loader, SceneObject* object, int32_t n);
int32_t Obj_SetAnimSpeed(SceneObject* object, int32_t speed);
/* The next step lands on frame n. */
void Obj_SetAnimFrame(SceneObject* object, int32_t n);
/* Whether the next step passes frame n, in the direction of play. */
bool Obj_WillReachFrame(const SceneObject* object, int32_t n);
bool Obj_WillReachLastFrame(const SceneObject* object);
bool Obj_IsAnimAtEnd(const SceneObject* object);
int32_t Obj_GetNextAnimFrame(const SceneObject* object);
int32_t Anim_GetFrameCount(const AnimRecord* record);
int32_t Anim_GetFlags(const AnimRecord* record);
/* index + min(frame, count - 1) of track n, in the byte order of the tracks' record. */
int32_t Anim_TrackSampleIndex(int32_t frame, const TexAnimTrack* tracks, int32_t n);

/* ---- Texture animation controls ---------------------------------------------------------------- */

int32_t Obj_PlayTexAnimRecord(SceneObject* object, int16_t index, uint64_t record);
void Obj_StopTexAnimation(SceneObject* object);
int32_t Obj_SetTexAnimation(SceneObject* object, int32_t n);
void Obj_SetTexAnimFrame(SceneObject* object, int32_t n);
/* A locked texture animation is not stepped. */
void Obj_LockTexAnim(SceneObject* object);
void Obj_UnlockTexAnim(SceneObject* object);
bool Obj_IsTexAnimFrame(const SceneObject* object, int32_t n);
bool Obj_IsTexAnimNearEnd(const SceneObject* object);
bool Obj_IsTexAnimAtEnd(const SceneObject* object);

/* ---- Stepping and evaluation (the scene drawing's calls) ------------------------------------- */

/* One step of the joint animation, unless the tick is the one of the last step. */
void Anim_Step(SceneObject* object, uint16_t tick);
void TexAnim_Step(SceneObject* object, uint16_t tick);

void Anim_ResetStack(void);
void Anim_PushObject(SceneObject* object, uint16_t tick, bool advance);
void Anim_PopObject(void);
/* The caller fills the outputs with the joint's rest values; the animation overwrites what it
 * supplies for channels first .. first + 2. */
void Anim_EvalJoint(Vec3f* translation, Vec3s* rotation, Vec3f* scale, int32_t firstChannel);

void TexAnim_ResetStack(void);
void TexAnim_PushObject(SceneObject* object, uint16_t tick, bool advance);
void TexAnim_PopObject(void);
/* Replaces the entry the caller computed with the command of the display-list table that the
 * track selects (16-byte host commands). */
void TexAnim_EvalTrack(uint64_t* entry, uint64_t table, int32_t track);

/* The stacks' depths (-1 empty) and entries, for the drawing's checks and tests. */
int32_t Anim_StackDepth(void);
int32_t TexAnim_StackDepth(void);

#ifdef __cplusplus
}
#endif
