// The mini-games' scene objects without their data: a stand-in for a missing model, animations
// that are not there, and draw callbacks without a scene tree to draw.

#include "game/fragments/minigame_library/MgObjects.h"

#include "game/graphics/Animation.h"
#include "game/graphics/SceneGraph.h"

#include <cstdint>

namespace {

// An empty group: drawn, it draws nothing. Shared like any model, as each object's only child.
SceneNode sStandIn;

} // namespace

extern "C" {

void MgObj_AttachModel(SceneObject* object, SceneNode* model) {
    Obj_DetachModel(object);
    if (model == nullptr) {
        model = SceneGroup_Create(nullptr, &sStandIn);
    }
    Obj_AttachModel(object, 0, -1, model);
}

int32_t MgObj_IsAnimDone(const SceneObject* object) {
    return object->animRecord == nullptr || Obj_IsAnimAtEnd(object) ? 1 : 0;
}

void MgObj_CallDrawCallback(SceneObject* object) {
    if ((object->node.flags & SCENE_NODE_ACTIVE) != 0 && object->node.callback != nullptr) {
        object->node.callback(2, &object->node);
    }
}

} // extern "C"
