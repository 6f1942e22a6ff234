#pragma once

/* The mini-game animation player: the mini-game keeps its own frame clocks for one model object,
 * plays single animations or sequences of them, and rolls per animation whether a texture
 * animation runs with it. MgAnim_Apply writes the exact frames into the object, whose own
 * animation speed is set to 0. Game thread. */

#include "game/graphics/Objects.h"
#include "game/graphics/SceneGraph.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sequence entries below 0: the end mark, and jumps (-3 to the first entry, -4 to the second...). A
 * jump that does not land on an animation before the sequence's first negative entry ends it as the
 * end mark does. */
#define MG_ANIM_SEQUENCE_END (-2)

/* Indexed by animation number. */
typedef struct MgAnimTexEntry {
    int16_t texAnim; /* -1: none */
    uint8_t pad[2];
    /* 0: the texture animation shows the texture clock; otherwise the main clock. */
    int32_t clock;
    float chance;
} MgAnimTexEntry;

typedef struct MgAnim {
    /* The model object animated (its node is the object's own). */
    SceneObject* node;
    const int16_t* sequence;
    float time;
    float speed;
    float texTime;
    int16_t animation; /* -1: none */
    int16_t position;
    /* Set when the animation reached its last frame; cleared only by Init and SetIndex. */
    int32_t ended;
    /* The next update does not advance the clocks. */
    int32_t hold;
    int32_t texActive;
    const MgAnimTexEntry* chances;
} MgAnim;

void MgAnim_Init(MgAnim* anim, SceneObject* node, const MgAnimTexEntry* chances);
void MgAnim_SetIndex(MgAnim* anim, int32_t n, int32_t force);
void MgAnim_SetIndexKeepTime(MgAnim* anim, int32_t n);
int32_t MgAnim_GetIndex(const MgAnim* anim);
/* Nothing when force is 0 and the sequence is already the one playing. */
void MgAnim_SetSequence(MgAnim* anim, const int16_t* sequence, int32_t force);
/* Fractions in [0, 1]; the sequence holds an animation before its first negative entry. */
void MgAnim_SetSequenceProgress(MgAnim* anim, float entryFraction, float frameFraction);
/* 1 when it moved to the next entry, 0 at the end or without a sequence. */
int32_t MgAnim_NextInSequence(MgAnim* anim);
void MgAnim_RollTexAnim(MgAnim* anim);
void MgAnim_SetSpeed(MgAnim* anim, float speed);
float MgAnim_GetSpeed(const MgAnim* anim);
void MgAnim_Update(MgAnim* anim);
void MgAnim_Apply(MgAnim* anim);

/* 60-per-second ticks the last frame covered. */
float MgAnim_FrameScale(void);
/* Entries before the first negative one; 0 for none. */
int32_t MgAnim_SequenceLength(const int16_t* sequence);

/* ---- The model header's animation lists ------------------------------------------------------- */

const ModelHeader* MgAnim_GetModelHeader(const SceneObject* node);
int32_t MgAnim_GetAnimCount(const SceneObject* node);
int32_t MgAnim_GetTexAnimCount(const SceneObject* node);
/* Null for n out of range or no header. */
const uint8_t* MgAnim_GetAnimEntry(const SceneObject* node, int32_t n);
const uint8_t* MgAnim_GetTexAnimEntry(const SceneObject* node, int32_t n);
/* 0 without an entry. */
int32_t MgAnim_GetAnimLength(const SceneObject* node, int32_t n);
int32_t MgAnim_GetTexAnimLength(const SceneObject* node, int32_t n);
int32_t MgAnim_IsLooping(const SceneObject* node, int32_t n);

#ifdef __cplusplus
}
#endif
