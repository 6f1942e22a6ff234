#pragma once

/* The mini-game library's pooled objects: a fixed array of slots that the owner provides, with a
 * doubly linked list of the slots in use (oldest first). Every slot embeds a scene object that
 * sits in one scene group from pool set-up to teardown and is active only while a model is
 * attached. Nothing is allocated after set-up. Game threads only; the walk is not reentrant. */

#include "game/graphics/Objects.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* MgObj flags: bit 0 the slot is in use; the library's screens mark a leaving object, not to be
 * drawn, with bit 28. The rest belongs to the owner. */
#define MG_OBJ_ACTIVE 0x1u
#define MG_OBJ_LEAVING 0x10000000u

typedef void (*MgObjUpdate)(void);

typedef struct MgObj MgObj;

struct MgObj {
    MgObj* prev;
    MgObj* next;
    /* Called once a walk while the object is active; may be null. */
    MgObjUpdate update;
    /* 0 exactly when the slot is free. */
    uint32_t flags;
    /* The owner's; 0 on allocation. */
    int32_t word0, word1, word2;
    /* Walks that visited the object while it was active. */
    int32_t age;
    /* The owner's per-slot record: never touched by the pool, so it survives freeing and reuse. */
    void* extra;
    SceneObject node;
};

typedef struct MgObjPool {
    int32_t capacity;
    int32_t used;
    MgObj* slots;
    /* The active list; null when empty. */
    MgObj* head;
    MgObj* tail;
} MgObjPool;

/* The pool being walked (left set afterwards) and the walk position, which a callback may move to
 * another object of the same pool; null after a complete walk. */
extern MgObjPool* MgCurrentPool;
extern MgObj* MgCurrentObj;
/* The group the player tags and markers are placed under. */
extern SceneNode MgSharedGroup;

/* Sets the pool up over n slots whose nodes join the main scene root (a given group); nothing but
 * the header for n of 0 or less. */
void MgObj_InitPool(MgObjPool* pool, MgObj* slots, int32_t n);
void MgObj_InitPoolFrom(SceneNode* group, MgObjPool* pool, MgObj* slots, int32_t n);
/* The first free slot, reset and appended to the active list; null when every slot is in use. */
MgObj* MgObj_Alloc(MgObjPool* pool, MgObjUpdate update);
/* Nothing for an object that is not active; the object's own links stay as they were, so a walk
 * standing on it goes on with its former next. */
void MgObj_Free(MgObjPool* pool, MgObj* obj);
void MgObj_FreeAll(MgObjPool* pool);
/* Runs the update callbacks of the active list, ageing each active object it visits. */
void MgObj_UpdateAll(MgObjPool* pool);
/* Frees every active object and takes every slot's node out of the group the pool was set up in. */
void MgObj_DestroyPool(MgObjPool* pool);
void MgObj_DestroyPoolFrom(SceneNode* group, MgObjPool* pool);
/* Takes every node out of the group's child ring. */
void MgObj_ClearGroup(SceneNode* group);
/* The per-use fields of an allocated object's node: pose 0, scale 1, white colours, id and species
 * 0, animation speed 1.0; links, model, callback, active flag and pattern are kept. */
void MgObj_ResetNode(SceneObject* node);
/* The object's model replaced by the given one; with none it is left without a model, inactive. */
void MgObj_SetModel(SceneObject* node, SceneNode* model);
/* MgSharedGroup made an empty group again. */
void MgObj_InitSharedGroup(void);

#ifdef __cplusplus
}
#endif
