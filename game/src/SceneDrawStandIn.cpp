// Animation is not part of this build yet. Until its code replaces this file no loader model starts
// an animation.

#include "game/SceneDrawCalls.h"

extern "C" {

int32_t Obj_LoadAnimation(ModelLoader* /*loader*/, SceneObject* /*object*/, int32_t /*n*/) {
    return 0;
}

void Obj_SetAnimFrame(SceneObject* /*object*/, int32_t /*n*/) {}

} // extern "C"
