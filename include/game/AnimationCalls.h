#pragma once

/* The animation routines the scene drawing calls: the two evaluation stacks an object pushes
 * around its children, and the joint and texture-track lookups below it. */

#include "game/GameMath.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct SceneObject;

void Anim_ResetStack(void);
void TexAnim_ResetStack(void);
/* Steps the object's animation once per clock value when advance is set, then makes it the one
 * the joints below read. */
void Anim_PushObject(struct SceneObject* object, uint16_t tick, int32_t advance);
void Anim_PopObject(void);
void TexAnim_PushObject(struct SceneObject* object, uint16_t tick, int32_t advance);
void TexAnim_PopObject(void);
/* Overwrites the rest values with the animation's, when it has them for channels first..+2. */
void Anim_EvalJoint(Vec3f* translation, Vec3s* rotation, Vec3f* scale, int32_t firstChannel);
/* Replaces the entry with the table entry the track selects, when the animation has the track. */
void TexAnim_EvalTrack(void** entry, const void* table, int32_t track);

#ifdef __cplusplus
}
#endif
