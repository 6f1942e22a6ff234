#pragma once

/* The front end's pointer: one small sprite model that hovers beside the thing being chosen, bobs,
 * glides to the next choice and slides off to the left when a screen is left. Every front-end
 * screen drives it and asks MgPointer_IsReady before it takes input. The block also holds the
 * front end's camera record. One pointer exists at a time; the calls without a block work on the
 * published one. Game threads only. */

#include "game/core/DisplayBuffers.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgTween.h"
#include "game/fragments/minigame_maths/MgMaths.h"
#include "game/graphics/Images.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG_POINTER_GROUP 361

/* flags */
#define MG_POINTER_VISIBLE 0x1u
/* Hidden when the current move ends. */
#define MG_POINTER_LEAVING 0x2u
#define MG_POINTER_CLOCK 0x4u

/* How far a leaving pointer slides, and over how many frames. */
#define MG_POINTER_LEAVE_DISTANCE 520.0f
#define MG_POINTER_LEAVE_FRAMES 15

typedef struct MgPointer {
    uint32_t flags;
    /* Bob: 0 sideways, 1 diagonal, other values no bob change. */
    int32_t mode;
    int32_t reserved;
    /* The object pointed at; null when none. */
    MgObj* target;
    /* Where the pointer sits relative to the target. */
    Vec3f offset;
    Vec3f bob;
    SceneNode* sceneRoot;
    MgObjPool pool;
    MgObj slot;
    MgTween tween;
    SceneNode* model;
    ImageRecord* images[2];
    DisplayCommand* sprites[2];
    uint32_t clock;
    /* The front end's camera; the pointer does not use it. */
    MgCamera camera;
} MgPointer;

/* The pointer while the front end runs. */
extern MgPointer* gMgPointer;
/* The overlay's scene group the pointer object sits in (console 0x87E1EBC0). */
extern SceneNode gMgPointerGroup;
/* Front-end data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the console addresses of the pointer's scene list (0x87E1AC40, built under the pointer's
 * group) and of its model's (0x87E1ACA0). */
extern uint32_t gMgPointerSceneList;
extern uint32_t gMgPointerModelList;

/* Published; hidden with its clock running; images, scene and object built. */
void MgPointer_Init(MgPointer* pointer);
void MgPointer_LoadImages(void);
/* The group made empty and the scene built under it. */
void MgPointer_InitScene(MgPointer* pointer);
/* Model, pictures and sprite lists, the pool of one in the group and its object (inactive). */
void MgPointer_Build(MgPointer* pointer);
/* The object allocated again after its pool was emptied. */
void MgPointer_Respawn(MgPointer* pointer);
void MgPointer_Update(void);
void MgPointer_Draw(void);
void MgPointer_SetMode(int32_t mode);
void MgPointer_Show(void);
/* Hidden at once, pointing at nothing. */
void MgPointer_Hide(void);
/* Slides 520 units left over 15 frames, then hides. */
void MgPointer_Leave(void);
/* Only while visible and not leaving: the first target is jumped to and its offset kept until the
 * pointer is hidden; a new target is glided to over frames; the same target again changes nothing. */
void MgPointer_PointAt(MgObj* target, int32_t frames, float x, float y, float z);
void MgPointer_StartClock(void);
void MgPointer_StopClock(void);
/* 1 when no move runs. */
int32_t MgPointer_IsStill(void);
/* 1 when no move runs or more than half of the move's frames are done. */
int32_t MgPointer_IsReady(void);
/* The pointer object's pool callback. */
void MgPointer_UpdateObject(void);
/* The pointer model's draw hook (event 5). */
int32_t MgPointer_DrawModel(int32_t event, SceneNode* node);

#ifdef __cplusplus
}
#endif
