#pragma once

/* Window boxes of the game's menus: a background shaded from a top to a bottom colour, and frames
 * built from the eight 8 x 8 pieces of one of three styles in segment 1, with an optional flat fill
 * of the inside. Everything is appended at the display-list cursor. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The three frame styles: eight 128-byte pieces each (top, bottom, left and right edge, then the
 * top-left, bottom-left, bottom-right and top-right corner), as segmented addresses. */
#define WINDOW_FRAME_HIGH 0x01000DD0u
#define WINDOW_FRAME_HIGH2 0x010011D0u
#define WINDOW_FRAME_LOW 0x010015D0u

/* A rectangle shaded from topRgb to bottomRgb (three bytes r, g, b each), drawn as two triangles
 * over the render target; nothing without a render target or room for its vertices. */
void Window_DrawBackground(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* topRgb,
                           const uint8_t* bottomRgb);
/* The background inset by the frame (only from 15 x 15 on), then the frame of the screen mode. */
void Window_Draw(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* topRgb, const uint8_t* bottomRgb);
void Window_DrawFrameHigh(int32_t x, int32_t y, int32_t w, int32_t h);
void Window_DrawFrameHigh2(int32_t x, int32_t y, int32_t w, int32_t h);
void Window_DrawFrameLow(int32_t x, int32_t y, int32_t w, int32_t h);
/* A frame and, from 15 x 15 on, its inside filled with the 16-bit colour; the B form with the
 * second high-resolution style and narrower insets. */
void Window_DrawFilled(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t fill16);
void Window_DrawFilledB(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t fill16);
/* The fill of those two alone. */
void Window_FillInterior(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t fill16);
void Window_FillInteriorB(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t fill16);

#ifdef __cplusplus
}
#endif
