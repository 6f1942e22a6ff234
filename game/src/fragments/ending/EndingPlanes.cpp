// The planes' draw callbacks: the scene picture as 40 strips of 6 rows, in colour or as a sepia
// intensity-alpha version of the same pixels.

#include "game/fragments/ending/Ending.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/DisplayListTranslation.h"

#include <algorithm>
#include <cstdint>

namespace {

// Draws the 320 by 240 picture in gEnding.images[0] as a stack of strips, each with its own
// texture load, four vertices and two triangles. Both plane callbacks answer the draw event alone
// and hand the work to DrawStrips, choosing the pixel format, tint and alpha. The alphas are read
// from gEnding.planes at draw time, so they must be up to date before the node is drawn.
constexpr std::int32_t kStrips = 40;
constexpr std::int32_t kRows = 6;
constexpr std::int32_t kDrawEvent = 5;
constexpr std::int32_t kFormatRgba = 0;
constexpr std::int32_t kFormatIa = 3;
constexpr std::uint64_t kPrimColour = 0xFA000000u;
constexpr std::uint64_t kFourVertices = 0x01004008u;
constexpr std::uint64_t kTwoTriangles = 0x06000204u;

void DrawStrips(std::int32_t format, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const FrameImage* image = gEnding.images[0];
    if (image == nullptr || image->pixels == nullptr) return;
    // Pins the vertex at 16 bytes: 16 * 4 * 40 = 2560. One block serves the whole picture, and if
    // it cannot be had nothing has been put in the list yet.
    static_assert(sizeof(GfxVertex) * 4 * kStrips == 2560);
    auto* vertices = static_cast<GfxVertex*>(Gfx_AllocDynamic(sizeof(GfxVertex) * 4 * kStrips));
    if (vertices == nullptr) return;
    Game::Put(Game::kPipeSync, 0);
    Game::Put(kPrimColour, Game::Rgba(r, g, b, a));
    for (std::int32_t i = 0; i < kStrips; ++i) {
        const std::int32_t row = i * kRows;
        // Strip 0 spans y 120 to 114 and strip 39 spans -114 to -120. Each bottom equals the next
        // strip's top, so no gap shows.
        const auto top = static_cast<std::int16_t>(120 - row);
        const auto bottom = static_cast<std::int16_t>(120 - row - kRows);
        GfxVertex* v = vertices + 4 * i;
        Gfx_SetVertex(&v[0], -160, top, 0, 0, 0, 255, 255, 255, 255);
        Gfx_SetVertex(&v[1], -160, bottom, 0, 0, kRows * 32, 255, 255, 255, 255);
        Gfx_SetVertex(&v[2], 160, bottom, 0, 320 * 32, kRows * 32, 255, 255, 255, 255);
        Gfx_SetVertex(&v[3], 160, top, 0, 320 * 32, 0, 255, 255, 255, 255);
        // The row bounds are inclusive, so strip 39 loads rows 234 to 239. The vertices' vertical
        // texture coordinates run from 0 to 192 in each strip, not on from the strip above.
        Gfx_LoadTextureRect(image->pixels, format, 2, 320, 240, 0, row, 319, row + kRows - 1, 0, 2, 2, 0, 0, 0, 0);
        void* resolved = Port_ResolveVertices(Game::PointerWord(v), 4);
        if (resolved == nullptr) continue;
        Game::Put(kFourVertices, Game::PointerWord(resolved));
        Game::Put(kTwoTriangles, 0x00000406u);
    }
}

} // namespace

extern "C" {

int32_t Ending_PlaneColourCallback(int32_t event, SceneNode*) {
    if (event == kDrawEvent) DrawStrips(kFormatRgba, 255, 255, 255, gEnding.planes[0].alpha);
    return 0;
}

int32_t Ending_PlaneSepiaCallback(int32_t event, SceneNode*) {
    if (event == kDrawEvent) {
        // The lower alpha wins, so plane 0's fade also limits the sepia picture: 200 and 80 give
        // 80.
        const std::uint8_t a = std::min(gEnding.planes[0].alpha, gEnding.planes[1].alpha);
        DrawStrips(kFormatIa, 240, 200, 125, a);
    }
    return 0;
}

} // extern "C"
