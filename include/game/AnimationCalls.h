#pragma once

/* The animation routines the scene drawing calls: the two evaluation stacks an object pushes
 * around its children, and the joint and texture-track lookups below it. */

#include "game/GameMath.h"
#include "game/Objects.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void Anim_ResetStack(void);
void TexAnim_ResetStack(void);
/* Steps the object's animation once per clock value when advance is set, then makes it the one
 * the joints below read. */
void Anim_PushObject(SceneObject* object, uint16_t tick, bool advance);
void Anim_PopObject(void);
void TexAnim_PushObject(SceneObject* object, uint16_t tick, bool advance);
void TexAnim_PopObject(void);
/* Overwrites the rest values with the animation's, when it has them for channels first..+2. */
void Anim_EvalJoint(Vec3f* translation, Vec3s* rotation, Vec3f* scale, int32_t firstChannel);
/* Replaces the entry (a host address) with the command of the display-list table the track
 * selects, when the animation has the track. */
void TexAnim_EvalTrack(uint64_t* entry, uint64_t table, int32_t track);

#ifdef __cplusplus
}
#endif
