#pragma once

/* The game's bitmap font: image 0 of image group 239 holds a row of equally wide cells, and a
 * character list of the resident data says which character each cell shows. It prints short
 * formatted texts (numbers, counters) without markup. Select the font once a screen after its image
 * group is loaded, and again after drawing other textures: printing uses the loaded texture. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define BITMAP_FONT_GROUP 239
#define BITMAP_FONT_IMAGE 0
/* Fonts of the resident tables; only the first is used. */
#define BITMAP_FONT_COUNT 1

/* Resident game data, filled from the cartridge image when the data images are lifted (no
 * characters until then): each font's cell width and its zero-ended character list, cell i showing
 * character i. */
extern int16_t gBitmapFontCellWidths[BITMAP_FONT_COUNT];
extern const char* gBitmapFontChars[BITMAP_FONT_COUNT];

/* Selects image `index` of the loaded group; only the font image becomes a font (index 0) and is
 * loaded as texture: 1. Any other image disables printing; 0 also when the image is not found. */
int32_t BitmapFont_Select(int32_t group, int32_t index);
/* 0 for the font image, -1 otherwise. */
int32_t BitmapFont_IsFontImage(int32_t group, int32_t index);
void BitmapFont_SetSpacing(int32_t n);
/* The last position of the character in the font's list, -1 when absent. */
int32_t BitmapFont_FindChar(int32_t fontIndex, char ch);
/* n cells and n - 1 spacings for a text of n characters; 0 for an empty text. */
int32_t BitmapFont_Measure(int32_t fontIndex, int32_t spacing, const char* text);
/* The text's cells from x on; a character without a cell leaves a gap. */
void BitmapFont_Draw(int32_t x, int32_t y, const char* text);
/* The formatted text (at most 255 characters) with its left edge (align 0), centre (1) or right
 * edge (2) at x; nothing without a selected font. */
void BitmapFont_Printf(int32_t x, int32_t y, int32_t align, const char* format, ...);
/* Copies n bytes to dst; dst + n. */
void* BitmapFont_PrintSink(void* dst, const char* text, uint64_t n);

#ifdef __cplusplus
}
#endif
