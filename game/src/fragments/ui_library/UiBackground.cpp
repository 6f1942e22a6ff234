// Repainting part of the screen from the tiled background picture, and the screen capture aid.

#include "game/fragments/ui_library/UiLibrary.h"

#include "../../graphics/DisplayWords.h"
#include "UiLibraryHooks.h"

#include "game/core/Dma.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/RomAssetTable.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/VideoInterface.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

using Game::Put;

// Repaints a rectangle of the screen from a picture stored as 16-bit tiles and, on a pad
// combination, writes the shown framebuffer over a ROM entry. The drawing clips the request to the
// screen, sets the render state and scissor, then walks bands and spans that stop at tile borders,
// so that each piece comes from one tile and needs one texture load. The capture is independent of
// it and keeps a single flag, which limits its skip message.
constexpr std::int32_t kScreenWidth = 640;
constexpr std::int32_t kScreenHeight = 480;
// A picture tile of 16 x 16 texels covers 32 x 32 screen pixels.
constexpr std::int32_t kTileSpan = 32;
// Steps count 1024 to the texel, so 512 moves half a texel a pixel and 16 texels fill 32 pixels.
// Texture origins count 32 to the texel instead.
constexpr std::int32_t kHalfTexelStep = 512;
constexpr std::int32_t kSubTexels = 32;

constexpr std::uint64_t kCycleTypeOneCycle = 0;
constexpr std::uint64_t kOpaqueTexturedMode = 0x0F0A4000u;
constexpr std::uint64_t kTexturePerspective = 0xE3000C00u;
constexpr std::uint64_t kCombineTexture = 0xFCFFFFFFu;
constexpr std::uint64_t kCombineTextureWord1 = 0xFFFCF87Cu;

constexpr std::uint32_t kCaptureEntry = 9;
constexpr std::uint32_t kHighResCaptureBytes = 640 * 480 * 2;
constexpr std::uint32_t kLowResCaptureBytes = 320 * 240 * 2;
constexpr std::uint16_t kCapturePressed = 0x0080u;

bool sToldCaptureSkipped = false;

// The next tile border after at, or end if that is nearer: 40 gives 64, and 64 gives 96, not 64
// again. The result is past at whenever at < end, which is what lets the drawing loops finish.
std::int32_t NextSpanEnd(std::int32_t at, std::int32_t end) {
    return std::min((at / kTileSpan + 1) * kTileSpan, end);
}

} // namespace

namespace Game::UiLib {

void ResetCaptureForTests() {
    sToldCaptureSkipped = false;
}

} // namespace Game::UiLib

extern "C" {

void UiLib_DrawBackgroundRect(const UiBackgroundImage* image, int32_t x, int32_t y, int32_t width,
                              int32_t height) {
    if (image == nullptr) {
        return;
    }
    std::int32_t left = std::max(0, x);
    // Taken from the unclipped x, so x = -10 with width 50 covers 0..40 and not 0..50.
    std::int32_t right = x + width;
    if (right > kScreenWidth) {
        right = kScreenWidth;
        // A rectangle starting beyond the right edge collapses to 640..640, and the span loop then
        // draws nothing.
        left = std::min(left, kScreenWidth);
    }
    std::int32_t top = std::max(0, y);
    std::int32_t bottom = y + height;
    if (bottom > kScreenHeight) {
        bottom = kScreenHeight;
        top = std::min(top, kScreenHeight);
    }

    Put(Game::kPipeSync, 0);
    Put(Game::kCycleType, kCycleTypeOneCycle);
    Put(Game::kRenderMode, kOpaqueTexturedMode);
    Put(kTexturePerspective, 0);
    Gfx_SetScissor(&gDlCursor, left, top, right - left, bottom - top);
    Put(kCombineTexture, kCombineTextureWord1);
    Put(Game::kPipeSync, 0);

    const auto* bytes = reinterpret_cast<const std::uint8_t*>(image->tiles);
    for (std::int32_t bandTop = top; bandTop < bottom;) {
        const std::int32_t bandEnd = NextSpanEnd(bandTop, bottom);
        for (std::int32_t spanLeft = left; spanLeft < right;) {
            const std::int32_t spanEnd = NextSpanEnd(spanLeft, right);
            // Pixel (40, 70) is in column 1, row 2. Its origin is 8 x 32 / 2 = 128 across and 6 x
            // 32 / 2 = 96 down, which is texel (4, 3) of that tile.
            const std::uint8_t* tile =
                bytes + static_cast<std::uint32_t>(spanLeft / kTileSpan) * UI_BACKGROUND_TILE_BYTES +
                static_cast<std::uint32_t>(bandTop / kTileSpan) * UI_BACKGROUND_TILE_ROW_BYTES;
            Gfx_LoadTexture(tile, TEX_FMT_RGBA, TEX_SIZ_16BIT, 16, 16, 0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0,
                            0);
            // Half a texel a pixel: the origin is the span's offset into its tile, halved.
            Gfx_DrawTexRect(spanLeft, bandTop, spanEnd - spanLeft, bandEnd - bandTop,
                            (spanLeft % kTileSpan) * kSubTexels / 2, (bandTop % kTileSpan) * kSubTexels / 2,
                            kHalfTexelStep, kHalfTexelStep, 0);
            spanLeft = spanEnd;
        }
        bandTop = bandEnd;
    }

    UiLib_ResetScissor();
}

void UiLib_CaptureScreen(int32_t highRes) {
    const PadState* pad = PadStatePtrs[3];
    // Z only has to be held, but the other button must be in the pressed bits.
    if ((pad->held & PAD_BUTTON_Z) == 0 || (pad->pressed & kCapturePressed) == 0) {
        return;
    }
    const std::uint32_t size = highRes != 0 ? kHighResCaptureBytes : kLowResCaptureBytes;
    const std::uint32_t start = RomAssetTable_GetOffset(kCaptureEntry);
    const std::uint32_t end = RomAssetTable_GetOffset(kCaptureEntry + 1);
    // The picture goes over the ROM's own data: only into a range that holds all of it.
    const std::uint32_t room = end > start ? end - start : 0;
    // An empty or inverted range counts as no room. The high resolution picture needs 614400
    // bytes, the low one 153600.
    if (room < size) {
        if (!sToldCaptureSkipped) {
            sToldCaptureSkipped = true;
            std::fprintf(stderr, "[ui] screen capture skipped: ROM entry 9 holds %u bytes\n", room);
        }
        return;
    }
    const void* shown = port_osViGetCurrentFramebuffer();
    if (shown == nullptr) {
        return;
    }
    // Only size bytes are replaced; the rest of a larger entry stays. The cue sounds only when the
    // write returns 0.
    if (Dma_WriteRom(shown, start, start + size) == 0) {
        Game::UiLib::PlayCue(2);
    }
}

} // extern "C"
