#pragma once

/* Flat pictures shown in the mini-games' 3D scenes as small meshes: the picture is cut into
 * horizontal strips whose texels fit the 4 KB texture memory, and one display list on the game
 * heap (bottom end) loads each strip just before its two triangles. Also the library's two 2D
 * helpers, the translucent screen cover and the white screen frame. Game threads only. */

#include "game/core/DisplayBuffers.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/Images.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The load methods. */
#define MG_SPRITE_LOAD_BLOCK 0
#define MG_SPRITE_LOAD_TILE 1
/* A texture address that the caller binds at draw time by pointing segment 15 at the pixels. */
#define MG_SPRITE_SEGMENT_TEXTURE 0x0F000000u
/* Clamp in s and t, no masks or shifts: the tile modes the library passes. */
#define MG_TILE_CLAMP_BOTH 0x00080200u
/* Commands of one MgGfx_LoadTextureBlock or MgGfx_LoadTextureTile sequence. */
#define MG_TEXTURE_LOAD_COMMANDS 7
/* Strips one vertex load serves (32 vertices). */
#define MG_SPRITE_STRIPS_PER_LOAD 15

typedef struct MgSpritePlan {
    /* Texel size in 4-bit units: 1, 2, 4, 8 for size codes 0..3. */
    uint8_t nibbles;
    uint16_t strips;
    uint16_t rowsPerStrip;
    float xOffset;
    float yOffset;
} MgSpritePlan;

/* ---- Game data: filled from the cartridge image when the data images are lifted (one end
 * command until then) ----------------------------------------------------------------------- */

#define MG_LIBRARY_LIST_CAPACITY 32
/* The shared fill-mode, sprite-mode and restore lists and the screen cover's render mode. */
extern DisplayCommand gMgFillModeList[MG_LIBRARY_LIST_CAPACITY];
extern DisplayCommand gMgSpriteModeList[MG_LIBRARY_LIST_CAPACITY];
extern DisplayCommand gMgRestoreList[MG_LIBRARY_LIST_CAPACITY];
extern DisplayCommand gMgCoverModeList[MG_LIBRARY_LIST_CAPACITY];
/* The resident sprite set-up list (35 commands; the HUD digits call it from its seventeenth) and the
 * reset after it, of the game's graphics data: end commands at both entry points until then. */
#define MG_SPRITE_SETUP_CAPACITY 40
#define MG_SPRITE_SETUP_TAIL 16
extern DisplayCommand gMgSpriteSetupList[MG_SPRITE_SETUP_CAPACITY];
extern DisplayCommand gMgSpriteResetList[MG_LIBRARY_LIST_CAPACITY];

/* ---- Sprite display lists ---------------------------------------------------------------------- */

/* The picture centred on the origin plus the offsets, texels read from the texture address (a
 * console or segment address, or a host pointer word). Null for a missing image, one without
 * texels, one too wide for two rows a strip, or no room on the heap. */
DisplayCommand* MgSprite_BuildDisplayListEx(const ImageRecord* image, int32_t method, uint64_t texture, int32_t cull,
                                            float xOffset, float yOffset);
/* Load block, back faces culled, no offsets. */
DisplayCommand* MgSprite_BuildDisplayList(const ImageRecord* image, uint64_t texture);
DisplayCommand* MgSprite_BuildDisplayListAt(const ImageRecord* image, uint64_t texture, float xOffset, float yOffset);
DisplayCommand* MgSprite_BuildDisplayListNoCull(const ImageRecord* image, uint64_t texture);
/* Load tile, culled: for pictures that are not image records, such as render targets. */
DisplayCommand* MgSprite_BuildFromSize(int32_t width, int32_t height, int32_t format, int32_t sizeCode,
                                       uint64_t texture);
DisplayCommand* MgSprite_BuildFromSizeAt(int32_t width, int32_t height, int32_t format, int32_t sizeCode,
                                         uint64_t texture, float xOffset, float yOffset);

/* Rows per strip and strips; the texel size must be planned first (MgSprite_TexelNibbles). */
void MgSprite_PlanStrips(MgSpritePlan* plan, const ImageRecord* image);
void MgSprite_TexelNibbles(uint8_t* out, const ImageRecord* image);
/* 2 x (strips + 1) vertices on the game heap (bottom end), a pair on every strip edge; null when
 * there is no room. */
GfxVertex* MgSprite_BuildVertices(const MgSpritePlan* plan, const ImageRecord* image);
void MgSprite_SetVertex(GfxVertex* vertex, const ImageRecord* image, float x, float y, float xOffset,
                        float yOffset, float scale);

/* ---- Texture loads: seven commands each at the cursor ----------------------------------------- */

/* rows rows of a width-texel picture as one block into tile 7, then tile 0 set to render them; with
 * the line-step flag the load leaves the row step to the tile (the sprite lists load so). */
void MgGfx_LoadTextureBlock(DisplayCommand** cursor, uint64_t texture, int32_t format, int32_t sizeCode,
                            int32_t width, int32_t rows, int32_t lineStepFlag, int32_t palette, uint32_t tileModes);
/* The texels s0..s1, t0..t1 of a width-texel picture as a tile. */
void MgGfx_LoadTextureTile(DisplayCommand** cursor, uint64_t texture, int32_t format, int32_t sizeCode,
                           int32_t width, int32_t s0, int32_t s1, int32_t t0, int32_t t1, int32_t palette,
                           uint32_t tileModes);

/* ---- Cards: a sprite list drawn for a pooled object from its model's draw hook ----------------- */

/* The pool's active object whose node is the object being drawn, at the draw event (5) and with room
 * for a card's commands at the cursor; null otherwise. */
MgObj* MgSprite_DrawnSlot(int32_t event, const MgObjPool* pool);
/* The sprite list in the two colours (RGBA words) with the image's texels bound to segment 15, the
 * render state reset after it; a null list draws nothing. */
void MgSprite_DrawCard(uint32_t prim, uint32_t env, const ImageRecord* image, const DisplayCommand* list);

/* ---- The HUD frame, at gDlCursor ------------------------------------------------------------------ */

/* The whole 320 x 240 screen in the colour (RGBA word). */
void MgHud_DrawScreenCover(uint32_t colour);
/* A one-pixel white outline from (22, 16) to (298, 224). */
void MgHud_DrawScreenFrame(void);
/* What the developers' tuning screens draw first: the screen frame, then the text begun in font 1
 * with two-colour glyphs, all in white. The screen ends it with direct glyphs and Text_End. */
void MgHud_BeginTuningText(void);

#ifdef __cplusplus
}
#endif
