#pragma once

/* The two small records the game's drawing code fills for the display list: a vertex and a
 * viewport, both in the host order the interpreter reads. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct GfxVertex {
    int16_t x, y, z;
    int16_t flag; /* always 0 */
    int16_t s, t;
    uint8_t r, g, b, a;
} GfxVertex;

typedef struct GfxViewport {
    int16_t scale[4];
    int16_t translation[4];
} GfxViewport;

void Gfx_SetVertex(GfxVertex* vtx, int16_t x, int16_t y, int16_t z, int16_t s, int16_t t, uint8_t r,
                   uint8_t g, uint8_t b, uint8_t a);
/* Scale and translation both (2w, 2h, 511, 0): a viewport over w x h pixels from the corner. */
void Gfx_SetViewport(GfxViewport* vp, int16_t w, int16_t h);

#ifdef __cplusplus
}
#endif
