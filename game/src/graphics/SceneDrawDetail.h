#pragma once

// What the scene draw routines share: the matrix pushes that leave a subtree out when they are
// refused and the display-list step of list nodes.

#include "game/core/GameMath.h"
#include "game/graphics/MatrixStack.h"
#include "game/graphics/SceneGraph.h"

#include <cstdint>

namespace Game::SceneDrawDetail {

// Each returns the new top's fixed-point matrix, or null when nothing was pushed (the stack is at
// its last depth or no block could be taken); the caller then leaves the node's subtree out. A
// given block is used instead of a new one.
FixedMatrix* PushSet(const Mtxf& m, FixedMatrix* fixed = nullptr);
FixedMatrix* PushMul(const Mtxf& m, FixedMatrix* fixed = nullptr);
FixedMatrix* PushScale(const Vec3f& s, FixedMatrix* fixed = nullptr);
void Pop();
// True when a push now would pass the last depth; says so once a frame.
bool MatrixStackFull();
// The same for the scale stack of the joints that inherit their parent's scale.
bool ScaleStackFull();
// Says "[scene] matrix stack full" unless it was said this frame.
void ReportStackFull();

inline bool Active(const SceneNode* node) {
    return (node->flags & SCENE_NODE_ACTIVE) != 0;
}

// Each active child in ring order: its callback with the event, then visit(child).
template <typename Visit>
void EachActiveChild(SceneNode* node, std::int32_t event, Visit visit) {
    SceneNode* first = node->firstChild;
    if (first == nullptr) {
        return;
    }
    SceneNode* child = first;
    do {
        if (Active(child)) {
            if (child->callback != nullptr) {
                child->callback(event, child);
            }
            visit(child);
        }
        child = child->next;
    } while (child != first && child != nullptr);
}

inline Mtxf& Top() {
    return gMatrixStack.slots[gMatrixStack.depth];
}

inline FixedMatrix* TopFixed() {
    return gMatrixStack.fixed[gMatrixStack.depth];
}

// The translation row of a matrix.
inline Vec3f Translation(const Mtxf& m) {
    return Vec3f{m.m[3][0], m.m[3][1], m.m[3][2]};
}

// Types 23 to 25: the list (or the callback) filed in the node's layer with the matrix.
// The list is read after the callback, which may replace it.
void ListStep(SceneNode* node, const std::uint64_t* list, const FixedMatrix* matrix);

} // namespace Game::SceneDrawDetail
