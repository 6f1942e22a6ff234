#pragma once

/* The pictures around the handheld's screen: the border pictures, the strips and the per-frame
 * picture task whose 256 x 224 output the TV adapter composes. Every pixel is 16-bit RGBA 5-5-5-1
 * stored big-endian (R bits 15-11, G 10-6, B 5-1, alpha bit 0). */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LUMO_FRAME_WIDTH 320u
#define LUMO_FRAME_HEIGHT 288u
#define LUMO_OUTPUT_WIDTH 256u
#define LUMO_OUTPUT_HEIGHT 224u
#define LUMO_STRIP_HEIGHT 16u

/* A border: 256 palette entries (the first 64 used: four palettes of 16 colours), then a colour
 * index per pixel of the output picture. */
typedef struct LumoBorderPicture {
    uint8_t palette[512];
    uint8_t indexes[LUMO_OUTPUT_HEIGHT][LUMO_OUTPUT_WIDTH];
} LumoBorderPicture;

/* 320 x 16 pixels; the stored values 0 and 1 are transparent where a strip is laid over a frame. */
typedef struct LumoStrip {
    uint8_t pixels[LUMO_STRIP_HEIGHT][LUMO_FRAME_WIDTH * 2];
} LumoStrip;

/* What the frame runner hands the composition each frame. */
typedef struct LumoPictureTask {
    /* The 320 x 288 frame image the output picture goes into. */
    uint8_t* frame;
    /* Laid over frame rows 208..223; null for none. */
    const LumoStrip* strip;
    /* Null: the border area is drawn in 0x0001. */
    const LumoBorderPicture* border;
    /* Bits 24-31 the border's brightness, 16-23 the frames since the handheld's reset; each below
     * 64 darkens its part by that many 64ths. */
    uint32_t tint;
} LumoPictureTask;

#ifdef __cplusplus
}
#endif
