#pragma once

/* What the model views and portrait sets call of animation, which is built apart: an object's
 * loader-fed animation. The scene drawing they call is game/SceneDraw.h's. */

#include "game/Objects.h"
#include "game/SceneDraw.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ModelLoader ModelLoader;

/* Plays animation n of the object's loader model through the loader's curve requests: 1 when
 * started, else 0. */
int32_t Obj_LoadAnimation(ModelLoader* loader, SceneObject* object, int32_t n);
/* The next step lands on frame n. */
void Obj_SetAnimFrame(SceneObject* object, int32_t n);

#ifdef __cplusplus
}
#endif
