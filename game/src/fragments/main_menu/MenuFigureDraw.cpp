// The cursor figure's two pictures, drawn by the custom routines its geo lists name: the ground
// shadow, fading as the body rises, and the body in strips that fit the texture memory, darkened
// while it is above the screen.

#include "game/fragments/main_menu/MenuFigure.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/DisplayBuffers.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/DisplayListTranslation.h"

#include <algorithm>
#include <cstdint>

namespace {

using Game::Put;

constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::uint64_t kTwoTriangles = 0x06000000u;
constexpr std::uint64_t kFourVertices = 0x01004008u;
constexpr std::int32_t kDrawEvent = 2;
constexpr std::int32_t kShadowRows = 34;
constexpr std::int32_t kStripRows = 24;
constexpr std::int32_t kStrips = 3;

std::uint8_t Level(float range) {
    const float f = std::clamp(1.0f + static_cast<float>(gCursorFigure.y - 320) / range, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(255.0f * f);
}

// Rows top .. top + rows - 1 of the image as one quad from y = h/2 - top downwards, centred on x,
// through the four vertices.
void DrawRows(GfxVertex* v, const ImageRecord* image, std::int32_t top, std::int32_t rows,
              std::uint8_t alpha) {
    const std::int32_t w = image->width;
    const std::int32_t half = image->height / 2;
    const auto left = static_cast<std::int16_t>(-w / 2);
    const auto right = static_cast<std::int16_t>(w - w / 2);
    const auto upper = static_cast<std::int16_t>(half - top);
    const auto lower = static_cast<std::int16_t>(half - top - rows);
    const auto s1 = static_cast<std::int16_t>(w << 5);
    const auto t0 = static_cast<std::int16_t>(top << 5);
    const auto t1 = static_cast<std::int16_t>((top + rows) << 5);
    Gfx_SetVertex(&v[0], left, upper, 0, 0, t0, 255, 255, 255, alpha);
    Gfx_SetVertex(&v[1], right, upper, 0, s1, t0, 255, 255, 255, alpha);
    Gfx_SetVertex(&v[2], right, lower, 0, s1, t1, 255, 255, 255, alpha);
    Gfx_SetVertex(&v[3], left, lower, 0, 0, t1, 255, 255, 255, alpha);
    Gfx_LoadTextureRect(Image_GetPixels(image), image->format, image->bitSize, w, image->height, 0, top,
                        w - 1, top + rows - 1, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
    Put(kFourVertices, Game::PointerWord(Port_ResolveVertices(Game::PointerWord(v), 4)));
    Put(kTwoTriangles | 0 << 16 | 2 << 8 | 4, 0 << 16 | 4 << 8 | 6);
}

GfxVertex* Vertices(std::int32_t quads) {
    return static_cast<GfxVertex*>(
        Gfx_AllocDynamic(static_cast<std::uint32_t>(4 * quads) * sizeof(GfxVertex)));
}

bool Drawable(const ImageRecord* image) {
    return image != nullptr && image->width > 0 && image->height > 0;
}

} // namespace

extern "C" {

int32_t MenuFigure_DrawShadow(int32_t event, SceneNode* /*node*/) {
    const ImageRecord* image = gMenuFigureObjectImages[0];
    if (event != kDrawEvent || !Drawable(image)) {
        return 0;
    }
    GfxVertex* v = Vertices(1);
    if (v == nullptr) {
        return 0;
    }
    Put(Game::kTextureOn, 0xFFFFFFFFu);
    DrawRows(v, image, 0, std::min<std::int32_t>(image->height, kShadowRows), Level(200.0f));
    Render_ResetState();
    return 0;
}

int32_t MenuFigure_DrawBody(int32_t event, SceneNode* /*node*/) {
    const ImageRecord* image = gMenuFigureObjectImages[1];
    if (event != kDrawEvent || !Drawable(image)) {
        return 0;
    }
    const std::int32_t strips = std::min(kStrips, (image->height + kStripRows - 1) / kStripRows);
    GfxVertex* v = Vertices(strips);
    if (v == nullptr) {
        return 0;
    }
    const std::uint8_t k = Level(360.0f);
    Put(kSetEnvColor, Game::Rgba(k, k, k, 255));
    Put(Game::kTextureOn, 0xFFFFFFFFu);
    for (std::int32_t strip = 0; strip < strips; ++strip) {
        const std::int32_t top = strip * kStripRows;
        DrawRows(v + 4 * strip, image, top, std::min(kStripRows, image->height - top), 255);
    }
    Render_ResetState();
    return 0;
}

} // extern "C"
