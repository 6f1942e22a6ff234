#pragma once

/* The 2D primitives every menu, screen and text is drawn with: a textured rectangle clipped to the
 * scissor box, texture loads (a whole image as one block, or a sub-rectangle), pixel blocks loaded
 * and drawn in one call, and a full-screen 320 x 240 picture drawn tile by tile. Everything is
 * appended at the display-list cursor; nothing is kept between calls.
 *
 * Texture origins s, t are in 1/32 texel (10.5 fixed); steps dsdx, dtdy in 1/1024 texel a pixel
 * (5.10 fixed): 1024 one texel a pixel, -1024 (0xFC00) one texel backwards (a mirror), 0 every
 * pixel samples the origin texel. Steps and origins are taken as signed 16-bit values. */

#include "game/core/DisplayBuffers.h"

#include "port/runtime/GameLibrary.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Texture format codes. */
enum {
    TEX_FMT_RGBA = 0,
    TEX_FMT_CI = 2,
    TEX_FMT_IA = 3,
    TEX_FMT_I = 4,
};

/* Bit-size codes. */
enum {
    TEX_SIZ_4BIT = 0,
    TEX_SIZ_8BIT = 1,
    TEX_SIZ_16BIT = 2,
    TEX_SIZ_32BIT = 3,
};

/* Clamp and mirror codes of the texture axes. */
enum {
    TEX_WRAP = 0,
    TEX_MIRROR = 1,
    TEX_CLAMP = 2,
};

/* Copy mode: the rectangle's lower-right corner is inclusive and dsdx counts four times. */
#define TEXRECT_COPY_MODE 0x200000u

/* Resident game data, filled from the cartridge image when the data images are lifted (one
 * end-of-list command until then): the 2D set-up of the full-screen scissor, the set-up of textured
 * rectangles, the 2D restore list, the set-up of fill rectangles and the menu highlight's set-up. */
#define GFX_FIXED_LIST_CAPACITY 32
extern DisplayCommand g2dSetupList[GFX_FIXED_LIST_CAPACITY];
extern DisplayCommand gTexRectSetupList[GFX_FIXED_LIST_CAPACITY];
extern DisplayCommand g2dRestoreList[GFX_FIXED_LIST_CAPACITY];
extern DisplayCommand gFillSetupList[GFX_FIXED_LIST_CAPACITY];
extern DisplayCommand gHighlightSetupList[GFX_FIXED_LIST_CAPACITY];
/* Resident data the same way, for the front-end screens' 2D drawing: the set-ups of opaque and of
 * translucent fills (one end-of-list command until lifted) and the fixed model-view matrix of
 * vertex-coloured rectangles (zeros until lifted). */
extern DisplayCommand gOpaqueFillSetupList[GFX_FIXED_LIST_CAPACITY];
extern DisplayCommand gXluFillSetupList[GFX_FIXED_LIST_CAPACITY];
extern FixedMatrix g2dModelViewMatrix;

/* A call (G_DL) of one of the lists above, or of any list, as the host resolves it; nothing when it
 * cannot be resolved. */
void Gfx_CallList(const DisplayCommand* list);

/* ---- Rectangles ------------------------------------------------------------------------------ */

/* Draws the texture of tile 0 into x..x+w-1, y..y+h-1 clipped to the scissor box (and its clip
 * margins), moving the origin by the clipped-off part. flags 0 or TEXRECT_COPY_MODE. Nothing for
 * an empty or fully clipped rectangle. */
void Gfx_DrawTexRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t s, int32_t t, int32_t dsdx,
                     int32_t dtdy, uint32_t flags);
/* The same with tile descriptor tile (0..7). */
void Gfx_DrawTexRectTile(int32_t x, int32_t y, int32_t w, int32_t h, int32_t s, int32_t t, int32_t dsdx,
                         int32_t dtdy, uint32_t flags, int32_t tile);
/* A primitive-coloured rectangle (a = 255 for the first). */
void Gfx_FillRectRgb(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b);
void Gfx_FillRectRgba(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

/* While wide 2D drawing is on: every rectangle and fill above moves offset pixels right (a negative
 * offset counts as 0) and may reach that far past the scissor box of a picture width pixels wide.
 * (0, width) ends it. */
void Gfx_SetWideOffset(int32_t offset, int32_t width);

/* ---- Texture loads (G_SETTIMG carries the host pointer of the pixels) ----------------------- */

/* The whole image as one block at texture-memory address 0 into tile 0; dxtOff non-zero leaves the
 * line stepping to the tile. Nothing for a bit-size code above 3. */
void Gfx_LoadTexture(const void* pixels, int32_t fmt, int32_t siz, int32_t width, int32_t height,
                     int32_t dxtOff, int32_t pal, int32_t cms, int32_t cmt, int32_t masks, int32_t maskt,
                     int32_t shifts, int32_t shiftt);
/* The same at texture-memory address tmem (in 64-bit words) into tile descriptor tile. */
void Gfx_LoadTextureTile(const void* pixels, int32_t tmem, int32_t tile, int32_t fmt, int32_t siz,
                         int32_t width, int32_t height, int32_t dxtOff, int32_t pal, int32_t cms, int32_t cmt,
                         int32_t masks, int32_t maskt, int32_t shifts, int32_t shiftt);
/* The sub-rectangle (uls, ult)..(lrs, lrt) of an image imageWidth texels wide into tile 0
 * (imageHeight is not used). Nothing for a bit-size code above 3. */
void Gfx_LoadTextureRect(const void* pixels, int32_t fmt, int32_t siz, int32_t imageWidth,
                         int32_t imageHeight, int32_t uls, int32_t ult, int32_t lrs, int32_t lrt, int32_t pal,
                         int32_t cms, int32_t cmt, int32_t masks, int32_t maskt, int32_t shifts,
                         int32_t shiftt);

/* ---- Pixel blocks: a texWidth x h texture loaded clamped into tile 0, drawn w x h at steps
 * 1024 ------------------------------------------------------------------------------------------ */

void Gfx_DrawImage16(int32_t x, int32_t y, int32_t w, int32_t h, const void* pixels, int32_t texWidth,
                     uint32_t flags);
void Gfx_DrawImage32(int32_t x, int32_t y, int32_t w, int32_t h, const void* pixels, int32_t texWidth,
                     uint32_t flags);
void Gfx_DrawImageIA8(int32_t x, int32_t y, int32_t w, int32_t h, const void* pixels, int32_t texWidth,
                      uint32_t flags);
void Gfx_DrawImageIA16(int32_t x, int32_t y, int32_t w, int32_t h, const void* pixels, int32_t texWidth,
                       uint32_t flags);
void Gfx_DrawImageI4(int32_t x, int32_t y, int32_t w, int32_t h, const void* pixels, int32_t texWidth,
                     uint32_t flags);
void Gfx_DrawImageI8(int32_t x, int32_t y, int32_t w, int32_t h, const void* pixels, int32_t texWidth,
                     uint32_t flags);
void Gfx_DrawImageI16(int32_t x, int32_t y, int32_t w, int32_t h, const void* pixels, int32_t texWidth,
                      uint32_t flags);
/* The 16-bit block in tile 0 with an 8-bit intensity mask of the same size in tile 1 (address
 * 0x100). */
void Gfx_DrawImage16Masked(int32_t x, int32_t y, int32_t w, int32_t h, const void* pixels, const void* mask,
                           int32_t texWidth, uint32_t flags);
/* An 8 x 8 16-bit block; a side longer than 8 stretches the first column or row. */
void Gfx_DrawTile8(int32_t x, int32_t y, int32_t w, int32_t h, const void* pixels);
/* A 40 x 40 16-bit block with its left edge (align 0), centre (1) or right edge (2) at x; nothing
 * for null pixels. */
void Image_DrawAligned40(int32_t x, int32_t y, const void* pixels, int32_t align, uint32_t flags);

/* ---- Full screen ----------------------------------------------------------------------------- */

/* The 2D set-up list, then a scissor over the whole 640 x 480 or 320 x 240 screen. */
void Gfx_SetFullScreenScissor(void);
/* A 320 x 240 16-bit picture stored as 300 consecutive 16 x 16 tiles (153,600 bytes, rows of 20
 * tiles, top to bottom) over the whole screen, each texel doubled in the high-resolution mode. */
void Gfx_DrawScreenTiles(const void* pixels);
void Gfx_DrawFullScreenImage(const void* pixels);

/* ---- Helpers --------------------------------------------------------------------------------- */

/* a / b, plus 1 when the remainder is positive. */
int32_t Math_CeilDiv(int32_t a, int32_t b);
/* n / d with bit 0 cleared. */
int32_t Math_EvenQuotient(int32_t d, int32_t n);

#ifdef __cplusplus
}
#endif
