// The vertex and viewport records of the game's drawing code.

#include "game/graphics/GfxRecords.h"

static_assert(sizeof(GfxVertex) == 16);
static_assert(sizeof(GfxViewport) == 16);

extern "C" {

void Gfx_SetVertex(GfxVertex* vtx, int16_t x, int16_t y, int16_t z, int16_t s, int16_t t, uint8_t r,
                   uint8_t g, uint8_t b, uint8_t a) {
    *vtx = GfxVertex{x, y, z, 0, s, t, r, g, b, a};
}

void Gfx_SetViewport(GfxViewport* vp, int16_t w, int16_t h) {
    const auto w2 = static_cast<int16_t>(2 * w);
    const auto h2 = static_cast<int16_t>(2 * h);
    *vp = GfxViewport{{w2, h2, 511, 0}, {w2, h2, 511, 0}};
}

} // extern "C"
