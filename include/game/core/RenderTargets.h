#pragma once

/* Images the display processor draws into, the current render target and its scissor box, and the
 * fill and clear helpers of the 2D and 3D drawing code. Each writer takes the display-list cursor
 * by reference and moves it on; helpers that need a render target write nothing without one. */

#include "port/runtime/DisplayListTranslation.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Pixel size codes. */
enum {
    FRAME_IMAGE_4BIT = 0,
    FRAME_IMAGE_8BIT = 1,
    FRAME_IMAGE_16BIT = 2,
    FRAME_IMAGE_32BIT = 3,
};

/* A colour or depth image. 16-bit pixels are big-endian RGBA 5551. */
typedef struct FrameImage {
    /* Colour format code: 0 for RGBA. */
    uint16_t format;
    uint16_t sizeCode;
    uint16_t width;
    uint16_t height;
    /* 64-byte aligned. */
    void* pixels;
    /* Null when none. */
    struct FrameImage* depth;
} FrameImage;

/* A clip rectangle, inclusive, in this order. */
typedef struct ScreenRect {
    int16_t xMin;
    int16_t xMax;
    int16_t yMax;
    int16_t yMin;
} ScreenRect;

/* Pixel bytes of a width x height image of the size code. */
uint32_t FrameImage_PixelBytes(uint32_t sizeCode, uint32_t width, uint32_t height);
/* The record and its pixels in one heap block on the side; null when the heap has no room. */
FrameImage* FrameImage_Create(uint16_t format, uint16_t sizeCode, uint16_t width, uint16_t height,
                              int32_t side);
/* Fills the caller's record over the caller's buffer (pixels from its next 64-byte boundary). */
void FrameImage_Init(FrameImage* image, uint16_t format, uint16_t sizeCode, uint16_t width, uint16_t height,
                     void* buffer);
/* Attaches the depth image only when it is 16-bit and of the image's size. */
void FrameImage_SetDepthImage(FrameImage* image, FrameImage* depth);

/* Makes the image the render target: colour (and depth) image commands and a scissor over it. */
void Gfx_SetRenderTarget(DisplayCommand** cursor, FrameImage* image);
FrameImage* Gfx_GetRenderTarget(void);
/* No render target, the remembered box zero. */
void Gfx_ResetScissor(void);
void Gfx_SetScissor(DisplayCommand** cursor, int32_t x, int32_t y, int32_t width, int32_t height);
/* The remembered box again. */
void Gfx_RestoreScissor(DisplayCommand** cursor);
const ScreenRect* Gfx_GetScissor(void);

void ScreenRect_Set(ScreenRect* rect, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
/* The picture's side margins: the box's left edge at 0 or less reaches extra further left, its
 * right edge at limit - 1 or beyond extra further right. A negative extra counts as 0. */
void Screen_SetClipMargins(int32_t extra, int32_t limit);
/* The extra margin in use (0 or more). */
int32_t Screen_GetClipMargin(void);
/* Clips the rectangle to the remembered box with the margins; 1 when anything is left, 0 when
 * nothing is or there is no render target. */
int32_t ScreenRect_ClipToScissor(ScreenRect* rect);

/* A fill rectangle of the 16-bit colour; the target's depth image is cleared under it first. The
 * fill cycle stays set. */
void Gfx_FillRect(DisplayCommand** cursor, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint16_t colour);
/* The depth clear of Gfx_FillRect alone (nothing without a depth image). */
void Gfx_ClearDepthRect(DisplayCommand** cursor, int32_t x, int32_t y, int32_t width, int32_t height);
void Gfx_ClearRenderTarget(DisplayCommand** cursor, uint16_t colour);

#ifdef __cplusplus
}
#endif
