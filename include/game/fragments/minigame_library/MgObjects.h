#pragma once

/* What the mini-games' rules need of their scene objects when the game's data lacks a model, an
 * animation or the scene tree: an object shown without its model gets an empty stand-in, so that
 * it is shown (and its draw callback called) as with its model; an animation that is not there
 * counts as at its end; and without the scene tree the game calls the rule-carrying callbacks of
 * the objects it shows itself, once a frame as the drawing would. No mini-game then waits for
 * ever on what its data lacks. Game threads only. */

#include "game/graphics/Objects.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The object's model replaced by the one given, or by the empty stand-in when that is missing. */
void MgObj_AttachModel(SceneObject* object, SceneNode* model);
/* Whether the object's animation has come to its last frame; one without a model or an animation
 * counts as at its end. */
int32_t MgObj_IsAnimDone(const SceneObject* object);
/* The object's draw callback with event 2 when the object is shown (has a model or the stand-in),
 * for a game whose scene tree is missing. */
void MgObj_CallDrawCallback(SceneObject* object);

#ifdef __cplusplus
}
#endif
