// What the Lab front screen draws each frame.

#include "game/fragments/lab_front/LabFront.h"

#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabWidgets.h"

#include "../../graphics/DisplayWords.h"
#include "game/graphics/Images.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The screen picture: 20 x 15 tiles of 16 x 16 16-bit pixels, drawn doubled.
constexpr std::int32_t kTilesAcross = 20;
constexpr std::int32_t kTilesDown = 15;
constexpr std::int32_t kTileBytes = 512;
constexpr std::int32_t kDrawnTile = 32;
// Half a texel per pixel.
constexpr std::int32_t kHalfStep = 512;
constexpr float kOneTexel = 1024.0f;
constexpr std::int32_t kMarkGroup = 163;

constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;

// Combiner inputs.
enum : std::uint8_t {
    kTexel0 = 1,
    kPrimitive = 3,
    kEnvironment = 5,
    kZero = 7,
};

// The pulsing glow behind the menu: colour (primitive - environment) x texel + environment, alpha
// texel x the tween's value; the tween moves on a frame.
void DrawGlow(LabFrontState& s) {
    const auto alpha = static_cast<std::uint8_t>(std::min<std::uint16_t>(LabLib_TweenValue(&s.glow), 255));
    std::uint8_t inputs[16] = {kPrimitive, kEnvironment, kTexel0, kEnvironment, kTexel0, kZero, kPrimitive, kZero};
    std::copy(inputs, inputs + 8, inputs + 8);
    Game::Put(Game::kPipeSync, 0);
    Render_BuildCombine(gDlCursor++, inputs);
    Game::Put(kSetPrimColor, Game::Rgba(255, 255, 255, alpha));
    Game::Put(kSetEnvColor, Game::Rgba(80, 120, 240, 255));
    Image_Draw(260, 193, Image_Get(162, 0), 0, 0);
}

struct Rect {
    std::int32_t x, y, w, h;
};

Rect BackgroundRect(const LabFrontState& s) {
    if (gLabPanelsShown == 0) {
        return {120, 182, 442, 80};
    }
    return s.leaving != 0 ? Rect{0, 0, 640, 480} : Rect{43, 25, 553, 422};
}

// 0 for (2, 0), 1 for (3, 0), 2 for (3, 1), 3 + column for row 2.
std::int32_t BoxIndex(const LabFrontState& s) {
    if (s.row == 2) {
        return 3 + s.column;
    }
    return s.column == 2 ? 0 : 1 + s.row;
}

void DrawTexts(const LabFrontState& s) {
    const LabCartridgeCard& card = gLabCartridgeCard;
    Text_SetFont(8, 3);
    Text_SetLineHeight(26);
    if (const char* help = Message_Get(30, LabFront_HelpMessage())) {
        Text_Print(72, 360, "%s", help);
    }
    Message_SetArgNumber(1, card.port + 1);
    char line[64];
    if (Message_Expand(line, sizeof line, 30, 0) != nullptr) {
        Text_Print(88, 51, "%s", line);
    }
    Text_Print(134, 50, "%s", card.trainerName);
    Text_SetFont(4, 3);
    if (const char* id = Message_Get(30, 1)) {
        Text_Print(248, 53, "%s", id);
    }
    if (gLabFrontData.idFormat[0] != '\0') {
        Text_Print(285, 53, gLabFrontData.idFormat, card.trainerId);
    }
    (void)s;
}

} // namespace

extern "C" {

void LabFront_DrawBackgroundTiles(const void* image, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (image == nullptr || w <= 0 || h <= 0) {
        return;
    }
    const auto* tiles = static_cast<const std::uint8_t*>(image);
    const std::int32_t firstColumn = std::max(0, x / kDrawnTile);
    const std::int32_t lastColumn = std::min(kTilesAcross - 1, (x + w - 1) / kDrawnTile);
    const std::int32_t firstRow = std::max(0, y / kDrawnTile);
    const std::int32_t lastRow = std::min(kTilesDown - 1, (y + h - 1) / kDrawnTile);
    for (std::int32_t row = firstRow; row <= lastRow; ++row) {
        for (std::int32_t column = firstColumn; column <= lastColumn; ++column) {
            Gfx_LoadTexture(tiles + (row * kTilesAcross + column) * kTileBytes, TEX_FMT_RGBA, TEX_SIZ_16BIT, 16, 16,
                            0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
            Gfx_DrawTexRect(column * kDrawnTile, row * kDrawnTile, kDrawnTile, kDrawnTile, 0, 0, kHalfStep,
                            kHalfStep, 0);
        }
    }
}

void LabFront_DrawScaledImage(int32_t x, int32_t y, const ImageRecord* image, float scale) {
    if (image == nullptr || image->width == 0 || image->height == 0 || image->bitSize > TEX_SIZ_32BIT ||
        !(scale > 0.0f) || Image_GetPalette(image) != nullptr) {
        return;
    }
    const std::int32_t w = image->width;
    const std::int32_t h = image->height;
    const float centreX = static_cast<float>(x) + static_cast<float>(w) / 2.0f;
    const float centreY = static_cast<float>(y) + static_cast<float>(h) / 2.0f;
    const auto step = static_cast<std::int32_t>(std::lround(kOneTexel / scale));
    // Bytes of a row: half a byte a texel at 4 bits, doubling with each size code.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(w) << image->bitSize) / 2;
    const auto* pixels = static_cast<const std::uint8_t*>(Image_GetPixels(image));
    const std::int32_t upper = h / 2;
    const std::int32_t halves[2][2] = {{0, upper}, {upper, h - upper}};
    const auto left = static_cast<std::int32_t>(std::lround(centreX - static_cast<float>(w) * scale / 2.0f));
    const auto width = static_cast<std::int32_t>(std::lround(static_cast<float>(w) * scale));
    for (const auto& half : halves) {
        if (half[1] == 0) {
            continue;
        }
        const float top = centreY + (static_cast<float>(half[0]) - static_cast<float>(h) / 2.0f) * scale;
        const auto y0 = static_cast<std::int32_t>(std::lround(top));
        const auto y1 = static_cast<std::int32_t>(std::lround(top + static_cast<float>(half[1]) * scale));
        Gfx_LoadTexture(pixels + static_cast<std::size_t>(half[0]) * rowBytes, image->format, image->bitSize, w,
                        half[1], 0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
        Gfx_DrawTexRect(left, y0, width, y1 - y0, 0, 0, step, step, 0);
    }
}

void LabFront_DrawItemMarks(float scale) {
    const LabFrontState& s = *gLabFront;
    if (gLabPanelsShown != 0) {
        if (s.giftItem != 0) {
            LabFront_DrawScaledImage(418, 36, Image_Get(kMarkGroup, 1), scale);
        }
        if (s.firstGift != 0) {
            LabFront_DrawScaledImage(501, 36, Image_Get(kMarkGroup, 0), scale);
        }
    }
    if (s.secondGift != 0) {
        LabFront_DrawScaledImage(501, 116, Image_Get(kMarkGroup, 0), scale);
    }
}

void LabFront_Draw(int32_t mode) {
    LabFrontState& s = *gLabFront;
    Screen_BeginFrame();
    const Rect r = BackgroundRect(s);
    Gfx_SetScissor(&gDlCursor, r.x, r.y, r.w, r.h);
    LabFront_DrawBackgroundTiles(gLabImages.background, r.x, r.y, r.w, r.h);
    Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
    if (s.notice > 0 && s.notice <= LAB_FRONT_NOTICE_FRAMES) {
        LabFront_DrawItemMarks(gLabFrontData.noticeScales[s.notice]);
    } else if (s.notice == 0 && s.intro == 0) {
        LabFront_DrawItemMarks(gLabInputEnabled != 0 ? gLabFrontData.pulseScales[s.markFrame] : 1.0f);
        s.markFrame = static_cast<std::uint8_t>((s.markFrame + 1) % LAB_FRONT_MARK_FRAMES);
    }
    if (gLabPanelsShown != 0) {
        DrawGlow(s);
    }
    if (s.intro == 0) {
        if (gLabPanelsShown != 0) {
            LabLib_DrawGameIcon(gLabCartridgeCard.gameId, 60, 49, 0, 0);
            Image_Draw(443, 296, Image_Get(245, 0), 0, 0);
            DrawTexts(s);
        }
        if (s.notice == 0 && gLabNextScreen != LAB_FRONT_LEAVE) {
            const std::int32_t i = BoxIndex(s);
            LabLib_DrawHighlightBox(mode == 1 && gLabInputEnabled != 0, gLabFrontData.boxes[0][i],
                                    gLabFrontData.boxes[1][i], gLabFrontData.boxes[2][i], gLabFrontData.boxes[3][i], 0,
                                    0);
        }
        Image_Draw(483, 350, Image_Get(245, s.blink + 1), 0, 0);
        const std::int32_t talk = std::min<std::int32_t>(s.talkTimer, 9);
        Image_Draw(483, 382, Image_Get(245, gLabFrontData.mouth[talk] + 3), 0, 0);
    }
    LabLib_DrawWidgets();
    Screen_EndFrame();
}

} // extern "C"
