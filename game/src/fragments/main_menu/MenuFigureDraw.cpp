// The cursor figure's two pictures, drawn by the custom routines its geo lists name: the ground
// shadow, fading as the body rises, and the body in strips that fit the texture memory, darkened
// while it is above the screen.

#include "game/fragments/main_menu/MenuFigure.h"

#include "MainMenuQuads.h"

#include "game/graphics/RenderLayers.h"

#include <algorithm>
#include <cstdint>

namespace {

using Game::Put;
using MainMenuDetail::DrawImageRows;
using MainMenuDetail::QuadVertices;

constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::int32_t kDrawEvent = 2;
constexpr std::int32_t kShadowRows = 34;
constexpr std::int32_t kStripRows = 24;
constexpr std::int32_t kStrips = 3;

std::uint8_t Level(float range) {
    const float f = std::clamp(1.0f + static_cast<float>(gCursorFigure.y - 320) / range, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(255.0f * f);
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
    GfxVertex* v = QuadVertices(1);
    if (v == nullptr) {
        return 0;
    }
    Put(Game::kTextureOn, 0xFFFFFFFFu);
    DrawImageRows(v, image, -image->width / 2, image->height / 2, 0,
                  std::min<std::int32_t>(image->height, kShadowRows), Level(200.0f));
    Render_ResetState();
    return 0;
}

int32_t MenuFigure_DrawBody(int32_t event, SceneNode* /*node*/) {
    const ImageRecord* image = gMenuFigureObjectImages[1];
    if (event != kDrawEvent || !Drawable(image)) {
        return 0;
    }
    const std::int32_t strips = std::min(kStrips, (image->height + kStripRows - 1) / kStripRows);
    GfxVertex* v = QuadVertices(strips);
    if (v == nullptr) {
        return 0;
    }
    const std::uint8_t k = Level(360.0f);
    Put(kSetEnvColor, Game::Rgba(k, k, k, 255));
    Put(Game::kTextureOn, 0xFFFFFFFFu);
    for (std::int32_t strip = 0; strip < strips; ++strip) {
        const std::int32_t top = strip * kStripRows;
        DrawImageRows(v + 4 * strip, image, -image->width / 2, image->height / 2, top,
                      std::min(kStripRows, image->height - top), 255);
    }
    Render_ResetState();
    return 0;
}

} // extern "C"
