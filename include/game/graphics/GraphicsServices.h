#pragma once

/* What the engine core and the asset set call of the game's graphics: the model loader, the
 * geometry interpreter, the colour shift of built models and the monsters' model data. */

#include "game/core/AssetArchive.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/ModelLoader.h"
#include "game/core/Pools.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SceneNode SceneNode;

/* The root of the scene tree the geometry command list at the console address builds in the arena;
 * null when it builds nothing. */
SceneNode* Geo_Build(Arena* arena, uint32_t list);
/* Shifts the colours of a built model part's textures and palettes by the colour value. */
void Model_ApplyColourShift(SceneNode* model, uint32_t colour);

#ifdef __cplusplus
}
#endif
