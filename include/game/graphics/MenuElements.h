#pragma once

/* Small things the game's menus share: the pointing cursor (still or bobbing), the pulsing
 * corner-bracket highlight around a selected item, a frame drawn from one corner image by
 * mirroring it or from four corner pieces side by side, and a d-pad reader with its own
 * auto-repeat. The cursor's images (groups 121 and 122) and the highlight's (group 27) are loaded
 * by the menu. The phases and the repeat countdown are kept across screens. */

#include "game/graphics/Images.h"
#include "game/core/Pads.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MENU_CURSOR_GROUP_HIGH_RES 121
#define MENU_CURSOR_GROUP 122
#define MENU_HIGHLIGHT_GROUP 27

/* The cursor image of the screen mode at (x, y), framed by the textured set-up and restore lists. */
void UiCursor_Draw(int32_t x, int32_t y);
/* The cursor moved right and back by 0..6 pixels over twelve calls. */
void UiCursor_DrawBobbing(int32_t x, int32_t y);

/* Four 16 x 15 bracket pieces at the corners of the w x h box, pulled in and out by the sine of
 * *phase (-2..2 pixels), tinted r, g, b; with advance the phase moves an eighth of a turn. 0 (and
 * nothing drawn) without the highlight image, else 1. */
int32_t UiHighlight_Draw(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t* phase, uint8_t r, uint8_t g,
                         uint8_t b, int32_t advance);
/* With a shared phase of its own. */
int32_t UiHighlight_DrawColored(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b,
                                int32_t advance);
/* With another shared phase, the game's gold and advance. */
int32_t UiHighlight_DrawDefault(int32_t x, int32_t y, int32_t w, int32_t h);

/* A w x h frame from one image, its bottom-left corner, mirrored and flipped into the other three
 * corners and stretched along the edges; nothing for null. */
void Image_DrawFrame(int32_t x, int32_t y, int32_t w, int32_t h, const ImageRecord* image);
/* A w x h frame from four corner pieces side by side in one image (top-left, top-right,
 * bottom-left, bottom-right), each a quarter of its width and its full height: the corners 1:1,
 * the top and bottom edges repeating the first column of the right-hand pieces, the sides the first
 * row of the lower pieces, the middle left undrawn. Nothing for h <= 0 or null. */
void Image_DrawPieceFrame(int32_t x, int32_t y, int32_t w, int32_t h, const ImageRecord* image);

/* Reads the d-pad of that pad from now on; the repeat delay starts again. */
void Pad_SetRepeatSource(const PadState* pad);
/* Once a frame: a direction (up, down, left, right in that order of precedence) on its press, on
 * the 10th call after it while held and then every 2nd call; else 0. */
uint16_t Pad_GetRepeatedDpad(void);

/* Tests only: phases and countdown at 0, no source. */
void Menu_ResetForTests(void);

#ifdef __cplusplus
}
#endif
