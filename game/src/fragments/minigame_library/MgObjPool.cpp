// The library's object pools: set-up over the owner's slots, allocation of the first free slot,
// freeing, the per-frame walk of the active list and teardown.

#include "game/fragments/minigame_library/MgObjPool.h"

#include <cstdint>

// Manages scene objects in a fixed array owned by the caller, with the active ones threaded on a
// doubly linked list. Allocation takes the first free slot but appends it to the list's tail, so
// updates run in allocation order. Update functions take no arguments: they find their pool and
// object in these two globals, and changing the current object steers the walk. Nodes join their
// group at set-up and stay there while slots are reused, until the pool is destroyed.
MgObjPool* MgCurrentPool;
MgObj* MgCurrentObj;
SceneNode MgSharedGroup;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF00u;
constexpr std::int32_t kUnitSpeed = 0x10000;

// Flags of 0 mark a slot free. The extra pointer is not written, so an owner sets it after this
// call and keeps it across reuse.
void InitSlots(SceneNode* group, MgObjPool* pool, MgObj* slots, std::int32_t n) {
    pool->capacity = n;
    pool->used = 0;
    pool->slots = slots;
    pool->head = nullptr;
    pool->tail = nullptr;
    for (std::int32_t i = 0; i < n; ++i) {
        MgObj& slot = slots[i];
        slot.prev = nullptr;
        slot.next = nullptr;
        slot.flags = 0;
        Obj_InitInGroup(&slot.node, group);
    }
}

// Mends the neighbours, or the head and tail at the ends, and leaves the object's own links as
// they were. MgObj_UpdateAll relies on this to step on from an object that freed itself.
void Unlink(MgObjPool* pool, MgObj* obj) {
    if (obj->prev != nullptr) {
        obj->prev->next = obj->next;
    } else {
        pool->head = obj->next;
    }
    if (obj->next != nullptr) {
        obj->next->prev = obj->prev;
    } else {
        pool->tail = obj->prev;
    }
}

void Destroy(SceneNode* group, MgObjPool* pool) {
    for (std::int32_t i = 0; i < pool->capacity; ++i) {
        MgObj& slot = pool->slots[i];
        // Does nothing for a free slot, so the loop can treat all slots alike; every node then
        // leaves its group, used or not.
        MgObj_Free(pool, &slot);
        SceneGroup_RemoveNode(group, &slot.node.node);
    }
}

} // namespace

extern "C" {

void MgObj_InitPool(MgObjPool* pool, MgObj* slots, int32_t n) {
    InitSlots(&gSceneRoot, pool, slots, n);
}

void MgObj_InitPoolFrom(SceneNode* group, MgObjPool* pool, MgObj* slots, int32_t n) {
    InitSlots(group, pool, slots, n);
}

// Gives a reused slot a neutral pose, colour and animation. The node's callback is not reset, so
// whoever allocates the object must set its own if an earlier one could remain.
void MgObj_ResetNode(SceneObject* node) {
    node->node.byteA = 0;
    node->node.byteB = 0;
    node->id = 0;
    node->species = 0;
    node->renderEffect = 0;
    node->alpha = 0xFF;
    node->rotation = Vec3s{0, 0, 0};
    node->position = Vec3f{0.0f, 0.0f, 0.0f};
    node->scale = Vec3f{1.0f, 1.0f, 1.0f};
    node->tint = kWhite;
    node->primColor = kWhite;
    node->animIndex = 0;
    node->animRecord = nullptr;
    node->animTime = 0;
    node->animSpeed = kUnitSpeed;
    node->animLastTick = 0;
    node->texAnimIndex = 0;
    node->texAnimRecord = nullptr;
    node->texAnimFrame = 0;
}

// A null model just removes the present one.
void MgObj_SetModel(SceneObject* node, SceneNode* model) {
    Obj_DetachModel(node);
    if (model != nullptr) {
        Obj_AttachModel(node, 0, -1, model);
    }
}

// Returns null when the pool is full. The update function may be null, in which case the object is
// just aged.
MgObj* MgObj_Alloc(MgObjPool* pool, MgObjUpdate update) {
    if (pool->used >= pool->capacity) {
        return nullptr;
    }
    MgObj* obj = nullptr;
    for (std::int32_t i = 0; i < pool->capacity; ++i) {
        if (pool->slots[i].flags == 0) {
            obj = &pool->slots[i];
            break;
        }
    }
    // The used count says there is a free slot; an owner that wrote a free slot's flags word would
    // make it lie, and then the pool is full.
    if (obj == nullptr) {
        return nullptr;
    }
    obj->flags = MG_OBJ_ACTIVE;
    obj->update = update;
    obj->word0 = 0;
    obj->word1 = 0;
    obj->word2 = 0;
    obj->age = 0;
    MgObj_ResetNode(&obj->node);
    pool->used += 1;
    obj->prev = pool->tail;
    obj->next = nullptr;
    if (pool->head == nullptr) {
        pool->head = obj;
    }
    if (pool->tail != nullptr) {
        pool->tail->next = obj;
    }
    pool->tail = obj;
    return obj;
}

// The active test makes a second free harmless: without it the slot would be unlinked twice and
// the used count would fall too low.
void MgObj_Free(MgObjPool* pool, MgObj* obj) {
    if ((obj->flags & MG_OBJ_ACTIVE) == 0) {
        return;
    }
    Obj_DetachModel(&obj->node);
    obj->flags = 0;
    Unlink(pool, obj);
    pool->used -= 1;
}

void MgObj_FreeAll(MgObjPool* pool) {
    for (std::int32_t i = 0; i < pool->capacity; ++i) {
        MgObj_Free(pool, &pool->slots[i]);
    }
}

// Walks the live list, so an object allocated during an update joins the tail and is still visited
// in this pass. The age grows after the update, so the first update sees 0.
void MgObj_UpdateAll(MgObjPool* pool) {
    MgCurrentPool = pool;
    MgObj* position = pool->head;
    for (;;) {
        MgCurrentObj = position;
        if (position == nullptr) {
            return;
        }
        if ((position->flags & MG_OBJ_ACTIVE) != 0) {
            if (position->update != nullptr) {
                position->update();
                // Read back because the callback may have moved the position; the walk then ages
                // that object and goes on from it.
                position = MgCurrentObj;
                // A callback that cleared the position ends the walk.
                if (position == nullptr) {
                    return;
                }
            }
            position->age += 1;
        }
        position = position->next;
    }
}

void MgObj_DestroyPool(MgObjPool* pool) {
    Destroy(&gSceneRoot, pool);
}

void MgObj_DestroyPoolFrom(SceneNode* group, MgObjPool* pool) {
    Destroy(group, pool);
}

void MgObj_ClearGroup(SceneNode* group) {
    // Always takes the first child, so it depends on each removal putting a new child, or null, in
    // its place.
    while (group->firstChild != nullptr) {
        SceneGroup_RemoveNode(group, group->firstChild);
    }
}

void MgObj_InitSharedGroup(void) {
    SceneGroup_Create(nullptr, &MgSharedGroup);
}

} // extern "C"
