// The academy's page backgrounds and what is drawn around its layouts.
//
//   1. redraw policy
//   2. panels
//   3. background restore
//   4. scissor
//   5. shade, texture loads and heap tags

#include "game/fragments/academy_shared_library/AcademyBackground.h"

#include "../../graphics/DisplayWords.h"
#include "AcademyLibAccess.h"
#include "game/core/Heap.h"
#include "game/core/Video.h"
#include "game/fragments/academy_shared_library/AcademyLibrary.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cstdint>

AcademyRedrawState gAcademyRedraw = {0, ACADEMY_SETTLE_FRAMES, ACADEMY_REDRAW_FULL, 0};
AcademyPanelList gAcademyPanels = {};
AcademyScissorBox gAcademyScissor = {0, 0, ACADEMY_SCREEN_WIDTH, ACADEMY_SCREEN_HEIGHT};
int16_t gAcademyTagDepth = 1;

namespace {

using namespace AcademyLibDetail;
using Game::Put;

constexpr std::uint64_t kSetCombine = 0xFC000000u;
constexpr std::uint64_t kTextureFilter = 0xE3000C00u;

// An opaque textured copy in the one-cycle mode: the texture colour as it is.
constexpr std::uint64_t kOpaqueRenderMode = 0x0F0A4000u;
constexpr std::uint64_t kTextureCombine0 = 0xFFFFFFu;
constexpr std::uint64_t kTextureCombine1 = 0xFFFCF87Cu;
// Half a texel a pixel: each texel covers 2 x 2 pixels.
constexpr std::uint64_t kHalfTexelSteps = 0x02000200u;

constexpr std::int32_t kTile = ACADEMY_BACKGROUND_TILE_SIDE;
// The largest whole pixel a 10.2 field holds.
constexpr std::int32_t kLargestCoordinate = 1023;
// Every pixel of a shade reads the first texel; a 4 x 4 load stays inside the smallest such texture.
constexpr std::int32_t kShadeTextureSide = 4;

std::int32_t Coordinate(std::int32_t v) {
    return std::clamp(v, 0, kLargestCoordinate);
}

void PutScissor(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    Put(kSetScissor | Corner(x0, y0), Corner(x1, y1));
}

// What a tag pop waits on first (tests put a fake in).
void (*sWaitForVideo)(void) = Video_WaitUntilReady;

// The next multiple of the tile side above v, or end when that comes first.
std::int32_t TileEnd(std::int32_t v, std::int32_t end) {
    return std::min((v / kTile + 1) * kTile, end);
}

} // namespace

namespace AcademyLibDetail {

void ResetBackground() {
    gAcademyRedraw = AcademyRedrawState{0, ACADEMY_SETTLE_FRAMES, ACADEMY_REDRAW_FULL, 0};
    gAcademyPanels = AcademyPanelList{};
    gAcademyScissor = AcademyScissorBox{0, 0, ACADEMY_SCREEN_WIDTH, ACADEMY_SCREEN_HEIGHT};
    gAcademyTagDepth = 1;
    sWaitForVideo = Video_WaitUntilReady;
}

} // namespace AcademyLibDetail

extern "C" {

// ---- 1. redraw policy -------------------------------------------------------------------------

void AcademyLib_AllowPanelRedraw(void) {
    gAcademyRedraw.allow = 1;
}

void AcademyLib_ClearPanelRedraw(void) {
    gAcademyRedraw.allow = 0;
}

void AcademyLib_ForceFullRedraw(int16_t n) {
    gAcademyRedraw.forced = n;
}

int32_t AcademyLib_ChooseRedraw(void) {
    AcademyRedrawState& r = gAcademyRedraw;
    r.decision = ACADEMY_REDRAW_FULL;
    bool full = true;
    if (r.allow == 1) {
        if (r.settle > 0) {
            --r.settle;
        } else {
            r.decision = ACADEMY_REDRAW_PARTIAL;
            full = false;
        }
    } else {
        // Any frame without permission starts the settling again: both frame buffers get the
        // whole background before panels alone are restored.
        r.settle = ACADEMY_SETTLE_FRAMES;
    }
    if (r.forced > 0) {
        --r.forced;
        full = true;
    }
    return full ? 1 : 0;
}

int32_t AcademyLib_WasFullRedraw(void) {
    return gAcademyRedraw.decision != ACADEMY_REDRAW_PARTIAL ? 1 : 0;
}

// ---- 2. panels --------------------------------------------------------------------------------

void AcademyLib_ClearPanels(void) {
    gAcademyPanels.count = 0;
}

void AcademyLib_CollectPanels(UiNode* root) {
    AcademyPanelList& list = gAcademyPanels;
    for (std::int32_t i = 0; i < ACADEMY_PANEL_CAPACITY && list.count < ACADEMY_PANEL_CAPACITY; ++i) {
        UiNode* node = UiNode_FindByName(root, UI_NAME('W', 'P', '0' + i / 10, '0' + i % 10));
        if (node != nullptr) {
            node->flags |= UI_NODE_SHOWN;
            list.nodes[list.count++] = node;
        }
    }
}

void AcademyLib_RestorePanels(const void* background) {
    const AcademyPanelList& list = gAcademyPanels;
    if (list.count < 1 || list.count > ACADEMY_PANEL_CAPACITY) {
        return;
    }
    for (std::int32_t i = 0; i < list.count; ++i) {
        const UiNode* node = list.nodes[i];
        if ((node->flags & UI_NODE_SHOWN) != 0) {
            AcademyLib_DrawBackgroundRect(background, node->x, node->y, node->width, node->height);
        }
    }
}

// ---- 3. background restore --------------------------------------------------------------------

void AcademyLib_DrawBackgroundRect(const void* background, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (background == nullptr) {
        return;
    }
    constexpr std::int32_t kWidth = ACADEMY_SCREEN_WIDTH, kHeight = ACADEMY_SCREEN_HEIGHT;
    const std::int32_t top = std::min(std::max(y, 0), kHeight);
    const std::int32_t bottom = std::min(y + h, kHeight);
    const std::int32_t left = std::min(std::max(x, 0), kWidth);
    const std::int32_t right = std::min(x + w, kWidth);

    Put(Game::kPipeSync, 0);
    Put(Game::kCycleType, 0);
    Put(Game::kRenderMode, kOpaqueRenderMode);
    Put(kTextureFilter, 0);
    PutScissor(left, top, Coordinate(std::max(right, left)), Coordinate(std::max(bottom, top)));
    Put(kSetCombine | kTextureCombine0, kTextureCombine1);
    Put(Game::kPipeSync, 0);

    const auto* tiles = static_cast<const std::uint8_t*>(background);
    for (std::int32_t row = top; row < bottom; row = TileEnd(row, bottom)) {
        const std::int32_t bandEnd = TileEnd(row, bottom);
        for (std::int32_t column = left; column < right; column = TileEnd(column, right)) {
            const std::int32_t runEnd = TileEnd(column, right);
            const std::uint32_t tile =
                static_cast<std::uint32_t>((row / kTile) * ACADEMY_BACKGROUND_TILES_PER_ROW + column / kTile);
            Gfx_LoadTexture(tiles + tile * ACADEMY_BACKGROUND_TILE_BYTES, TEX_FMT_RGBA, TEX_SIZ_16BIT, 16, 16,
                            0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
            // The origin in 1/32 texel: half a texel for every pixel into the tile.
            const std::uint64_t s = static_cast<std::uint64_t>((column % kTile) * 16);
            const std::uint64_t t = static_cast<std::uint64_t>((row % kTile) * 16);
            Put(kTexRect | Corner(runEnd, bandEnd), Corner(column, row));
            Put(kRectHalf1, s << 16 | t);
            Put(kRectHalf2, kHalfTexelSteps);
        }
    }
    AcademyLib_ResetScissor();
}

// ---- 4. scissor -------------------------------------------------------------------------------

void AcademyLib_SetScissor(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // A corner left of or above the screen would wrap in the command's field and hide everything.
    gAcademyScissor = AcademyScissorBox{
        static_cast<std::uint16_t>(Coordinate(x0)), static_cast<std::uint16_t>(Coordinate(y0)),
        static_cast<std::uint16_t>(Coordinate(x1)), static_cast<std::uint16_t>(Coordinate(y1))};
    AcademyLib_ReapplyScissor();
}

void AcademyLib_SetScissorRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    AcademyLib_SetScissor(x, y, x + w, y + h);
}

void AcademyLib_ResetScissor(void) {
    AcademyLib_SetScissor(0, 0, ACADEMY_SCREEN_WIDTH, ACADEMY_SCREEN_HEIGHT);
}

void AcademyLib_ReapplyScissor(void) {
    const AcademyScissorBox& b = gAcademyScissor;
    Put(Game::kPipeSync, 0);
    PutScissor(b.x0, b.y0, b.x1, b.y1);
}

// ---- 5. shade, texture loads and heap tags ----------------------------------------------------

void AcademyLib_DrawShade(int32_t x, int32_t y, int32_t w, int32_t h) {
    const void* shade = AcademyLibDetail::LiftedData(gAcademyLibData.shadeTexture);
    if (shade == nullptr) {
        return;
    }
    CallLibraryList(gAcademyLibData.tintedTextureList);
    Put(kSetPrimColor, Game::Rgba(0, 0, 0, 128));
    Gfx_LoadTexture(shade, TEX_FMT_IA, TEX_SIZ_16BIT, kShadeTextureSide, kShadeTextureSide, 0, 0, TEX_CLAMP,
                    TEX_CLAMP, 0, 0, 0, 0);
    // Zero steps: every pixel takes the first texel.
    Gfx_DrawTexRect(x, y, w, h, 0, 0, 0, 0, 0);
}

int32_t AcademyLib_LoadImageTexture(const ImageRecord* picture, uint16_t maskS, uint16_t maskT) {
    if (picture == nullptr) {
        return 0;
    }
    Gfx_LoadTexture(Image_GetPixels(picture), picture->format, picture->bitSize, picture->width,
                    picture->height, 1, 0, TEX_WRAP, TEX_WRAP, maskS, maskT, 0, 0);
    return 1;
}

void AcademyLib_PushTag(uint32_t tag) {
    Heap_PushTag(static_cast<std::int32_t>(tag));
    ++gAcademyTagDepth;
}

void AcademyLib_PopTag(uint32_t tag) {
    sWaitForVideo();
    Heap_PopTag(static_cast<std::int32_t>(tag));
    --gAcademyTagDepth;
}

void AcademyLib_ResetTagDepth(void) {
    gAcademyTagDepth = 1;
}

void AcademyLib_SetVideoWaitForTests(void (*wait)(void)) {
    sWaitForVideo = wait != nullptr ? wait : Video_WaitUntilReady;
}

} // extern "C"
