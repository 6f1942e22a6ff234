#pragma once

/* Short-lived camera-facing effect cards the mini-games spawn by the dozen: flashes (a spinning
 * star that swells and shrinks, thrown or circling a parent), puffs (an eight-picture cloud that
 * follows a point) and drifts (a spinning card that moves, shrinks and fades). Each kind is a pool
 * of MgObj with one record per slot and one shared model whose geo list names the kind's draw hook.
 * Effects move in their node callbacks, before their node is drawn, at most once per value of the
 * effect clock, so a scene drawn twice in a frame moves them once. Game threads only. */

#include "game/core/GameMath.h"
#include "game/fragments/minigame_library/MgObjPool.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG_FX_FLASH_GROUP 147
#define MG_FX_PUFF_GROUP 224
#define MG_FX_PUFF_ALT_GROUP 225
#define MG_FX_DRIFT_GROUP 159
#define MG_FX_PICTURES 8

typedef struct MgFxPool {
    MgObjPool pool;
    MgObj* slots;
    /* The array of per-slot records of the pool's kind. */
    void* records;
    SceneNode* model;
    /* Puffs only: the second style's model (the spawn attaches the first). */
    SceneNode* altModel;
} MgFxPool;

typedef struct MgFlash {
    float size;
    int32_t duration;
    /* 0 and 1 fly free (1 thrown upward); 2 circles its parent in the camera's plane, 3 in the
     * horizontal plane. */
    uint8_t kind;
    uint16_t stamp;
    uint8_t envColour[4];
    uint8_t primColour[4];
    float drag;
    uint16_t spin;
    Vec3f accel;
    float radius;
    MgFxPool* owner;
    /* The circled node; the mini-game sets it. */
    SceneNode* parent;
} MgFlash;

typedef struct MgPuff {
    MgFxPool* owner;
    /* Relative to the parent when there is one. */
    Vec3f offset;
    SceneNode* parent;
    int32_t duration;
    uint16_t stamp;
    uint16_t frame;
    /* 0: the first picture set and list, spinning; other: the second, still. */
    uint8_t style;
} MgPuff;

typedef struct MgDrift {
    float size;
    int32_t duration;
    uint8_t kind;
    uint16_t stamp;
    uint8_t colour[4];
    uint16_t spin;
    /* Scale factor per update. */
    float drag;
    uint16_t phase;
    uint16_t phaseStep;
    MgFxPool* owner;
} MgDrift;

/* Library data, filled from the cartridge image when the data images are lifted (zeros until then):
 * the console addresses of the models' geo lists (flash, puff styles 0 and other, drift) and of
 * the cards' display lists, the picture numbers of the puff styles and of the drift, the angle in
 * radians of the flash's life arch, and the drifts' scale factors by kind. */
extern uint32_t gMgFxFlashModelList;
extern uint32_t gMgFxPuffModelLists[2];
extern uint32_t gMgFxDriftModelList;
extern uint32_t gMgFxFlashList;
extern uint32_t gMgFxPuffLists[2];
extern uint32_t gMgFxDriftList;
extern uint8_t gMgFxPuffPictures[2][MG_FX_PICTURES];
extern uint8_t gMgFxDriftPictures[MG_FX_PICTURES];
extern float gMgFxFlashLifeAngle;
extern float gMgFxDriftDrag[2];

void MgFx_InitFlashPool(MgFxPool* pool, int32_t n);
void MgFx_InitFlashPoolFrom(SceneNode* group, MgFxPool* pool, int32_t n);
/* Null when the pool is full. */
MgObj* MgFx_SpawnFlash(MgFxPool* pool, uint8_t kind, int32_t duration, float x, float y, float z, float size);
void MgFx_ClearFlashes(MgFxPool* pool);
/* The kind's spin (and the throw of kind 1) applied again. */
void MgFx_SetFlashKind(MgObj* obj, MgFlash* flash);

void MgFx_InitPuffPoolFrom(SceneNode* group, MgFxPool* pool, int32_t n);
void MgFx_InitPuffPool(MgFxPool* pool, int32_t n);
MgObj* MgFx_SpawnPuff(MgFxPool* pool, uint8_t style, SceneNode* parent, uint16_t angle, int32_t duration,
                      float x, float y, float z, float size);
void MgFx_ClearPuffs(MgFxPool* pool);

/* Always in the main scene root. */
void MgFx_InitDriftPool(MgFxPool* pool, int32_t n);
MgObj* MgFx_SpawnDrift(MgFxPool* pool, uint8_t kind, int32_t duration, float x, float y, float z, float size);
void MgFx_SetDriftKind(MgObj* obj, MgDrift* drift);

/* The card facing the camera of the view matrix, turned by its own angles, at the position. */
void MgFx_BillboardMatrix(Mtxf* out, const Mtxf* view, const Vec3f* position, const Vec3s* angles);
void MgFx_RotationMatrix(Mtxf* out, const Vec3s* angles);

/* The node callbacks (the object is the callback argument) and the models' draw hooks. */
int32_t MgFx_OnFlashEvent(int32_t event, SceneNode* node);
int32_t MgFx_OnPuffEvent(int32_t event, SceneNode* node);
int32_t MgFx_OnDriftEvent(int32_t event, SceneNode* node);
int32_t MgFx_DrawFlash(int32_t event, SceneNode* node);
int32_t MgFx_DrawPuff(int32_t event, SceneNode* node);
int32_t MgFx_DrawDrift(int32_t event, SceneNode* node);

#ifdef __cplusplus
}
#endif
