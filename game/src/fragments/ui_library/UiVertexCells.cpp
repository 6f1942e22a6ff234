// Vertex-coloured rectangles over an orthographic projection of the render target, and the digit
// cells of the entry bars with their cached colours.

#include "game/fragments/ui_library/UiLibrary.h"

#include "UiDrawWords.h"
#include "UiLibraryHooks.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/graphics/GfxRecords.h"

#include "port/runtime/GameLibrary.h"

#include <cstdint>

namespace {

using namespace Game::UiLib;

// Draws rectangles whose upper and lower edges have their own colours, and digit pieces with their
// colours. Both gradient calls share one path: it allocates four vertices, opens a draw, writes
// the pipeline state, fits the projection to the current render target and adds two triangles.
// Digit cells instead cut pieces from a texture that must already be loaded, in colours written
// only when the cached setting changes or the caller forces it.
constexpr std::uint64_t kViewport = 0xDC080008u;
constexpr std::uint64_t kNormalisation = 0xDB0E0000u;
constexpr std::uint64_t kFourVertices = 0x01004008u;
constexpr std::uint64_t kTwoTriangles = 0x06000406u;
constexpr std::uint64_t kTwoTrianglesWord1 = 0x00000602u;
// Shading on, smooth; nothing else of the geometry mode kept.
constexpr std::uint64_t kGeometryClear = 0xFDFFFEu;
constexpr std::uint64_t kGeometryShade = 0x00200004u;

// -1 before the first setting, then 0 (dark) or 1 (light).
std::int32_t sCellColors = -1;

// Both projections and the model-view; false when the frame's buffer has no room for them.
bool SetProjection() {
    // Everything that can fail comes before the first Put, so false means that no projection words
    // were written.
    const FrameImage* target = Gfx_GetRenderTarget();
    if (target == nullptr) {
        return false;
    }
    auto* viewport = static_cast<GfxViewport*>(Gfx_AllocDynamic(sizeof(GfxViewport)));
    auto* matrix = static_cast<FixedMatrix*>(Gfx_AllocDynamic(sizeof(FixedMatrix)));
    if (viewport == nullptr || matrix == nullptr) {
        return false;
    }
    const auto width = static_cast<std::int16_t>(target->width);
    const auto height = static_cast<std::int16_t>(target->height);
    Gfx_SetViewport(viewport, width, height);
    Game::Put(kViewport, Game::PointerWord(viewport));
    Game::Put(kNormalisation, 0xFFFF);
    // The bottom value is the larger one, so y grows downward: on a 640 x 480 target x runs from
    // 0.5 to 639.5 and y from 0.5 to 479.5. The depth range -2 to 2 takes in the vertices' z of
    // -1.
    Mtx_Ortho(matrix, 0.5f, static_cast<float>(width) - 0.5f, static_cast<float>(height) - 0.5f, 0.5f, -2.0f,
              2.0f, 1.0f);
    Game::PutMatrix(Game::kLoadProjection, matrix);
    Game::PutMatrix(Game::kLoadModelview, &g2dModelViewMatrix);
    return true;
}

void DrawGradient(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const uint8_t* top,
                  const uint8_t* bottom, std::uint32_t mode) {
    if (w < 0 || h < 0 || top == nullptr || bottom == nullptr) {
        return;
    }
    // Allocated before Open, so a failure here returns with no draw left open.
    auto* v = static_cast<GfxVertex*>(Gfx_AllocDynamic(4 * sizeof(GfxVertex)));
    if (v == nullptr) {
        return;
    }
    const auto x0 = static_cast<std::int16_t>(x);
    const auto y0 = static_cast<std::int16_t>(y);
    const auto x1 = static_cast<std::int16_t>(x + w);
    const auto y1 = static_cast<std::int16_t>(y + h);
    // Order is top-left, top-right, bottom-left, bottom-right; the triangle words depend on it.
    Gfx_SetVertex(&v[0], x0, y0, -1, 0, 0, top[0], top[1], top[2], top[3]);
    Gfx_SetVertex(&v[1], x1, y0, -1, 0, 0, top[0], top[1], top[2], top[3]);
    Gfx_SetVertex(&v[2], x0, y1, -1, 0, 0, bottom[0], bottom[1], bottom[2], bottom[3]);
    Gfx_SetVertex(&v[3], x1, y1, -1, 0, 0, bottom[0], bottom[1], bottom[2], bottom[3]);
    Open();
    Game::Put(Game::kPipeSync, 0);
    Game::Put(Game::kCycleType, 0);
    Game::Put(Game::kGeometryMode | kGeometryClear, 0);
    Game::Put(Game::kGeometryMode | 0xFFFFFFu, kGeometryShade);
    PutCombine(kShade);
    PutPrim(0, 0, 0, 255);
    Game::Put(Game::kRenderMode, mode);
    // Without a projection the rectangle is skipped, but Close still runs to match Open.
    if (SetProjection()) {
        Game::Put(kFourVertices, Game::PointerWord(Port_ResolveVertices(Game::PointerWord(v), 4)));
        // Vertex numbers stand doubled in these words: 00 04 06 is 0, 2, 3 and 00 06 02 is 0, 3,
        // 1, two halves sharing the diagonal.
        Game::Put(kTwoTriangles, kTwoTrianglesWord1);
    }
    Close();
}

} // namespace

namespace Game::UiLib {

void ResetCellColorsForTests() {
    sCellColors = -1;
}

} // namespace Game::UiLib

extern "C" {

// Neither opens nor closes a draw, and drops the result, so a caller isn't told when nothing was
// set.
void UiLib_SetOrthoProjection(void) {
    SetProjection();
}

void UiLib_DrawGradientRect(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* top,
                            const uint8_t* bottom) {
    DrawGradient(x, y, width, height, top, bottom, kModeOpaque);
}

void UiLib_DrawGradientRectXlu(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* top,
                               const uint8_t* bottom) {
    DrawGradient(x, y, width, height, top, bottom, kModeTranslucent);
}

void UiLib_DrawDigitCell(int32_t x, int32_t y, int32_t digit) {
    if (digit < 0 || digit > 9) {
        return;
    }
    // Digits stand side by side, 8 texels apart: 7 starts at s 56.
    UiLib_DrawTexPiece(static_cast<float>(8 * digit), 0.0f, static_cast<float>(x), static_cast<float>(y),
                       8.0f, 14.0f, 1.0f, 1.0f);
}

// The cache knows only what this function wrote. Another draw that puts its own colours, as
// DrawGradient does with the primitive one, leaves it unchanged, so the next call needs force.
void UiLib_SetCellColors(int32_t on, int32_t force) {
    const std::int32_t setting = on != 0 ? 1 : 0;
    if (setting == sCellColors && force == 0) {
        return;
    }
    sCellColors = setting;
    const std::uint8_t env = setting != 0 ? 0 : 255;
    PutEnv(env, env, env, 255);
    PutPrim(255 - env, 255 - env, 255 - env, 255);
}

} // extern "C"
