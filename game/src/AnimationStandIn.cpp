// The joint and texture animations are not part of this build yet: objects draw in the rest pose
// of their models and texture-swap nodes keep the entries their model part gives. The animation
// code replaces this file.

#include "game/AnimationCalls.h"

extern "C" {

void Anim_ResetStack(void) {}

void TexAnim_ResetStack(void) {}

void Anim_PushObject(SceneObject* /*object*/, uint16_t /*tick*/, bool /*advance*/) {}

void Anim_PopObject(void) {}

void TexAnim_PushObject(SceneObject* /*object*/, uint16_t /*tick*/, bool /*advance*/) {}

void TexAnim_PopObject(void) {}

void Anim_EvalJoint(Vec3f* /*translation*/, Vec3s* /*rotation*/, Vec3f* /*scale*/, int32_t /*firstChannel*/) {
}

void TexAnim_EvalTrack(uint64_t* /*entry*/, uint64_t /*table*/, int32_t /*track*/) {}

} // extern "C"
