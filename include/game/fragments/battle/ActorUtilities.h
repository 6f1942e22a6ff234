#pragma once

/* Small steps the battle visuals share: list lookups in the overlay's data, angle and float
 * stepping, and which entry of a species' reaction record a second visual aims at. */

#include "game/core/GameMath.h"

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

#ifdef __cplusplus
}
#endif
