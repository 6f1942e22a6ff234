#pragma once

/* Render layers: while a layered group of a scene draws, every display list of the model data is
 * filed into one of twelve layers, and the layers run in their order (0 first) whatever order the
 * objects drew in. A layer is a chain of segments of the one display list being built, joined by
 * rewriting the branch command that ends each segment. Each layer remembers the state it last
 * emitted, so a list is preceded only by the commands that change something; the current
 * material says what the next list should look like. Main game thread only. */

#include "port/runtime/DisplayListTranslation.h"
#include "port/runtime/GameLibrary.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RENDER_LAYER_COUNT 12
#define RENDER_MODE_SETS 6
#define RENDER_MODES_PER_SET 11
#define COMBINE_PRESET_COUNT 15

/* Layer flags: bit 0 the special render mode of layers 6 and 8 in set 1, bit 1 files nothing. */
#define RENDER_FLAG_SPECIAL_MODE 0x1
#define RENDER_FLAG_FILE_NOTHING 0x2

/* A texture of a model part's texture table, in its host form. */
typedef struct RenderTextureEntry {
    uint8_t format;    /* bits 0-2 */
    uint8_t pixelSize; /* 0 4-bit, 1 8-bit, 2 16-bit, 3 32-bit */
    int16_t width;
    uint32_t reserved;
    uint64_t image;
} RenderTextureEntry;

/* A palette of a model part's palette table: its first field is the list that loads it. */
typedef struct RenderPaletteEntry {
    uint64_t list;
} RenderPaletteEntry;

typedef struct RenderLayer {
    int32_t initialised;
    DisplayCommand* chainStart;
    /* The branch that ends the layer's last segment. */
    DisplayCommand* chainTail;
    const FixedMatrix* matrix;
    uint32_t primColor;
    /* The tint word in force, 0 after a restore. */
    uint32_t fogCache;
    const RenderTextureEntry* textureEntry;
    const RenderPaletteEntry* paletteEntry;
    uint64_t textureList;
    uint8_t renderModeIndex;
    uint8_t combinePreset;
    /* Sent with the primitive colour. */
    uint8_t levelByte;
    uint8_t envTextureLoaded;
} RenderLayer;

typedef struct RenderMaterial {
    uint8_t combinePreset;
    /* 0 draws nothing, 255 is opaque, the rest translucent. */
    uint8_t alpha;
    /* 0 none; 1 or 2 select an environment texture. */
    uint8_t envMode;
    uint8_t envFlag;
    uint32_t primColor;
    /* RGBA, R in the high byte; in force when its A byte is not 0. */
    uint32_t tintWord;
    const RenderTextureEntry* textureEntry;
    const RenderPaletteEntry* paletteEntry;
    uint64_t textureList;
} RenderMaterial;

/* Resident data, filled from the cartridge image when the data images are lifted: the render-mode
 * part (bits 3-31 of the other-mode L word) of each layer of each set, the combiner inputs of each
 * preset (colour a b c d and alpha a b c d of cycle 1, then of cycle 2), and the texture width
 * granularity of each pixel size. */
extern uint32_t gRenderModeTable[RENDER_MODE_SETS][RENDER_MODES_PER_SET];
extern uint8_t gCombinePresets[COMBINE_PRESET_COUNT][16];
extern uint16_t gTextureWidthGranularity[10];

/* Opens a layered drawing with a render-mode set (bit 0 also turns the depth buffer on). */
void Render_BeginLayers(int32_t set, int32_t flags);
/* Joins the layers in their order and closes the drawing; the last layer runs on into what
 * follows. */
void Render_EndLayers(void);
void Render_SetMaterial(uint8_t preset, uint32_t color, const RenderTextureEntry* textureEntry,
                        const RenderPaletteEntry* paletteEntry, uint64_t textureList);
void Render_SetObjectParams(uint32_t tintWord, uint8_t alpha, uint8_t envMode);
/* Files what follows into the layer with the current material and the modelview matrix; a
 * translucent material moves layers 1, 2, 3 and 4 to 5, 7, 8 and 6. */
void Render_ApplyMaterial(int32_t layer, const FixedMatrix* matrix);
/* Calls the list in the current layer, then re-emits its state when reset is not 0. */
void Render_DrawList(uint64_t list, int32_t reset);
/* Re-emits the whole state of the current layer. */
void Render_ResetState(void);
/* The combiner of the preset; with alpha 255 the second cycle's alpha passes the input's. */
void Render_SetCombinePreset(DisplayCommand* command, uint8_t preset, uint8_t alpha);
void Render_BuildCombine(DisplayCommand* command, const uint8_t inputs[16]);

/* What the drawing of a tree and its tests read back. */
const RenderMaterial* Render_GetMaterial(void);
const RenderLayer* Render_GetLayer(int32_t n);
int32_t Render_IsLayeredDrawingOpen(void);
/* Closes any drawing and forgets every layer (tests only). */
void Render_ResetForTests(void);

#ifdef __cplusplus
}
#endif
