// Scene drawing and animation are not part of this build yet. Until their code replaces this file
// a scene tree draws nothing, the effect clock stands still, and no loader model starts an
// animation.

#include "game/SceneDrawCalls.h"

extern "C" {

void Obj_DrawTree(SceneNode* /*root*/) {}

void Render_SetLayerFlags(int32_t /*flags*/) {}

void Gfx_TickEffectClock(void) {}

int32_t Obj_LoadAnimation(ModelLoader* /*loader*/, SceneObject* /*object*/, int32_t /*n*/) {
    return 0;
}

void Obj_SetAnimFrame(SceneObject* /*object*/, int32_t /*n*/) {}

} // extern "C"
