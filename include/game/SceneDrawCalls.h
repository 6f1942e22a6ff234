#pragma once

/* What the model views and portrait sets call of scene drawing and animation, which are built apart:
 * drawing a scene tree, the layer flags of the next layered drawing, the effect clock, and an
 * object's loader-fed animation. */

#include "game/Objects.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ModelLoader ModelLoader;

void Obj_DrawTree(SceneNode* root);
void Render_SetLayerFlags(int32_t flags);
void Gfx_TickEffectClock(void);
/* Plays animation n of the object's loader model through the loader's curve requests: 1 when
 * started, else 0. */
int32_t Obj_LoadAnimation(ModelLoader* loader, SceneObject* object, int32_t n);
/* The next step lands on frame n. */
void Obj_SetAnimFrame(SceneObject* object, int32_t n);

#ifdef __cplusplus
}
#endif
