#pragma once

/* What the engine core and the asset set call of the game's graphics that is built apart: the
 * model loader, the geometry interpreter, the colour shift of built models and the monsters' model
 * data. */

#include "game/AssetArchive.h"
#include "game/Pools.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SceneNode SceneNode;

/* Starts the model loader's thread (id 7, priority 10) with its request queue. */
void ModelLoader_StartThread(void);

/* The model system's archives and work block, and the overlay of the shared model lists. */
void Model_InitSystem(void);
/* A model loader with the buffers the flag bits ask for; null when it cannot be made. */
typedef struct ModelLoader ModelLoader;
ModelLoader* ModelLoader_Create(int32_t flags);

/* Asks the loader for curve number curve of model number model, to be placed in the curve area of
 * model buffer buffer; 1 when sent, 0 when refused (nothing changes then). */
int32_t ModelLoader_RequestCurve(ModelLoader* loader, int32_t buffer, int32_t model, int32_t curve);
/* Waits for the curve answer and takes it; 1. */
int32_t ModelLoader_WaitCurve(ModelLoader* loader);

/* What the animation code reads of a loader's curve state. */
#define MODEL_LOADER_PENDING_CURVE 0x04
typedef struct ModelLoaderCurveState {
    uint8_t flags;
    uint8_t pending;
    int32_t modelSize;
    int32_t capacity;
    /* Of the buffer asked about; 0 for a buffer above 1. */
    int32_t curveCapacity;
    /* The animation record of the last curve answer, null before. */
    void* currentCurve;
} ModelLoaderCurveState;
void ModelLoader_GetCurveState(const ModelLoader* loader, int32_t buffer, ModelLoaderCurveState* out);

/* The root of the scene tree the geometry command list at the console address builds in the arena;
 * null when it builds nothing. */
SceneNode* Geo_Build(Arena* arena, uint32_t list);
/* Shifts the colours of a built model's textures and palettes by the colour value. */
void Model_ApplyColourShift(SceneNode* model, uint32_t colour);

/* The model data (a 3,200-byte picture) of species n, or of the monster record when given, copied
 * into the buffer; null when there is none. */
void* Species_LoadModelData(void* buffer, int32_t n, const void* record);

#ifdef __cplusplus
}
#endif
