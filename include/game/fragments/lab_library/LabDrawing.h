#pragma once

/* The Lab's drawing helpers, appended at the display-list cursor: separators and clipped fills,
 * highlight boxes, the shadow frame and the thin frames from the caller's tiles, arrows, two-digit
 * counters, the game-edition icon, large images in strips that fit the texture memory, and the
 * pulsing background mirrored into four quadrants. Coordinates are pixels of the 640 x 480 screen. */

#include "game/core/DisplayBuffers.h"
#include "game/graphics/ModelViews.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The game-edition icons. */
#define LAB_GAME_ICON_GROUP 56
/* A blank digit of LabLib_SplitDigits. */
#define LAB_DIGIT_BLANK 255
/* Fill word of the black lines and of the background's odd column or row. */
#define LAB_FILL_BLACK 0x00010001u
#define LAB_FILL_WHITE 0xFFFFFFFFu

/* Arrow kinds of LabLib_DrawArrow. */
enum {
    LAB_ARROW_LARGE = 0,
    LAB_ARROW_LARGE_FLIPPED = 1,
    LAB_ARROW_SMALL = 2,
    LAB_ARROW_SMALL_MIRRORED = 3,
    LAB_ARROW_NARROW = 4,
    LAB_ARROW_NARROW_MIRRORED = 5,
};

/* ---- Shapes (the caller has set the fill or texture mode) ------------------------------------ */

/* An engraved line: row y from x to x + w - 1 in black, row y + 1 in white. */
void LabLib_DrawSeparator(int32_t x, int32_t y, int32_t w);
/* One fill rectangle over x .. x + w - 1, y .. y + h - 1 clipped to the scissor box; in the one-
 * and two-cycle modes (cycleType 0, 0x100000) the lower-right corner lies one pixel further, as
 * those modes leave that edge out. Nothing when nothing is left. */
void LabLib_FillRectClipped(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t cycleType);
/* The highlight brackets around the box grown by mx left and right and my above and below: pulsing
 * in the game's gold when active, else still in (150, 150, 90). */
void LabLib_DrawHighlightBox(int32_t active, int32_t x, int32_t y, int32_t w, int32_t h, int32_t mx,
                             int32_t my);
/* The window frame with its shadow from the frame tile image loaded as tile 1; nothing below
 * 14 x 12. */
void LabLib_DrawShadowFrame(int32_t x, int32_t y, int32_t w, int32_t h);
/* A thin frame from tile 2, 3 pixels thick for style 3, 2 for style 2; nothing for other styles. */
void LabLib_DrawFrame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t style);
/* An arrow of gLabImages at (x, y) at its own size from the texture the caller loaded: the large
 * arrow in tile 0, the small one in tile 1, the narrow one in tile 2. */
void LabLib_DrawArrow(int32_t x, int32_t y, int32_t kind);
/* A backward pair (small arrow at 1, large at 2) and a forward pair (large flipped at 3, small
 * mirrored at 4), each lit or dark. */
void LabLib_DrawArrowPair(int32_t enabled1, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t enabled2,
                          int32_t x3, int32_t y3, int32_t x4, int32_t y4);

/* ---- Numbers ---------------------------------------------------------------------------------- */

/* out[0] ones, out[1] tens, out[2] hundreds. Below 100 the hundreds, below 10 the tens are blank
 * (255), or 0 with keepZeros; from 100 up a zero tens digit is 0. */
void LabLib_SplitDigits(uint8_t out[3], uint16_t value, int32_t keepZeros);
/* "a/b" in 8 x 14 glyphs of the loaded digit texture (glyph n at texel column 8n, 10 the slash),
 * each number as its last two digits, a tens digit only from 10 up. */
void LabLib_DrawNumberPair(int32_t x, int32_t y, int32_t digitGap, int32_t slashGap, uint16_t a, uint16_t b);

/* ---- Images ----------------------------------------------------------------------------------- */

/* The edition icon of the game id (image group 56) drawn with Image_Draw. */
void LabLib_DrawGameIcon(int32_t gameId, int32_t x, int32_t y, int32_t alignment, uint32_t flags);
/* A width x height image drawn 1:1 at (x, y) in horizontal strips, each one texture load. Nothing
 * for an empty image or one whose rows do not fit the texture memory. */
void LabLib_DrawImageStrips(int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels,
                            int32_t format, int32_t bitSize, int32_t preSwapped);
/* Rows of one block load for the row width; 0 when the width needs a rectangle load instead. */
uint16_t LabLib_RowsPerLoad(int32_t bitSize, int32_t width, int32_t preSwapped);
/* 16-bit units of one row as a rectangle load lays it out in texture memory. */
int32_t LabLib_RoundedRowSize(int32_t bitSize, int32_t width);

/* ---- Background ------------------------------------------------------------------------------- */

/* Loads the image group and remembers its image 0 as the mirrored background. */
void LabLib_LoadBackground(int32_t group);
/* The pulse from 255 to 150 and back, 40 sixtieths of a second each way. */
void LabLib_InitBackgroundPulse(void);
/* The set-up list, then the background's colour: (150, pulse, 255) opaque with the pulse moving
 * on, or dimmed at alpha 128 with the pulse kept. */
void LabLib_BeginBackground(int32_t dim);
/* The background image mirrored into the four quadrants of (0, 0) .. (w, h); an odd last column or
 * row is filled black. Nothing without a background image. */
void LabLib_DrawMirroredBackground(int32_t dim, int32_t w, int32_t h);
/* The background callback of the Lab screens' model views: the mirrored background over the view. */
void LabLib_ModelViewBackground(ModelView* view, int32_t zero, DisplayCommand** cursor);

#ifdef __cplusplus
}
#endif
