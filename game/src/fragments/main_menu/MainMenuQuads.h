#pragma once

// Pictures the menu's 3D objects draw in their own space: rows of an image as one textured quad,
// loaded as a sub-rectangle so that tall images go in strips that fit the texture memory.

#include "../../graphics/DisplayWords.h"

#include "game/core/DisplayBuffers.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/Images.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/DisplayListTranslation.h"

#include <cstdint>

namespace MainMenuDetail {

// Vertex space for that many quads from the frame's dynamic memory; null when it is exhausted.
inline GfxVertex* QuadVertices(std::int32_t quads) {
    return static_cast<GfxVertex*>(
        Gfx_AllocDynamic(static_cast<std::uint32_t>(4 * quads) * sizeof(GfxVertex)));
}

// Rows top .. top + rows - 1 of the image through the four vertices, its left edge at x and the
// first row at y, going down (y up is positive in the object's space).
inline void DrawImageRows(GfxVertex* v, const ImageRecord* image, std::int32_t x, std::int32_t y,
                          std::int32_t top, std::int32_t rows, std::uint8_t alpha) {
    const std::int32_t w = image->width;
    const auto left = static_cast<std::int16_t>(x);
    const auto right = static_cast<std::int16_t>(x + w);
    const auto upper = static_cast<std::int16_t>(y - top);
    const auto lower = static_cast<std::int16_t>(y - top - rows);
    const auto s1 = static_cast<std::int16_t>(w << 5);
    const auto t0 = static_cast<std::int16_t>(top << 5);
    const auto t1 = static_cast<std::int16_t>((top + rows) << 5);
    Gfx_SetVertex(&v[0], left, upper, 0, 0, t0, 255, 255, 255, alpha);
    Gfx_SetVertex(&v[1], right, upper, 0, s1, t0, 255, 255, 255, alpha);
    Gfx_SetVertex(&v[2], right, lower, 0, s1, t1, 255, 255, 255, alpha);
    Gfx_SetVertex(&v[3], left, lower, 0, 0, t1, 255, 255, 255, alpha);
    Gfx_LoadTextureRect(Image_GetPixels(image), image->format, image->bitSize, w, image->height, 0, top,
                        w - 1, top + rows - 1, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
    Game::Put(0x01004008u, Game::PointerWord(Port_ResolveVertices(Game::PointerWord(v), 4)));
    Game::Put(0x06000000u | 0 << 16 | 2 << 8 | 4, 0 << 16 | 4 << 8 | 6);
}

// Rows a strip may hold: 2 x floor(floor(2048 / width) / 2).
inline std::int32_t StripRows(std::int32_t width) {
    return width > 0 ? 2 * ((2048 / width) / 2) : 0;
}

} // namespace MainMenuDetail
