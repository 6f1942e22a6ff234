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
#include "game/graphics/MenuElements.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/WindowBoxes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The screen picture: 20 x 15 tiles of 16 x 16 16-bit pixels, drawn doubled.
constexpr std::int32_t kTilesAcross = 20;
constexpr std::int32_t kTilesDown = 15;
// A tile is 16 x 16 pixels of two bytes, so tile n of the picture starts n x 512 bytes in.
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
    kCombined = 0,
    kTexel0 = 1,
    kTexel1 = 2,
    kPrimitive = 3,
    kEnvironment = 5,
    // Only the colour's a input reads 7 as noise; the slots named below read the same number as
    // zero, so the two names are not interchangeable.
    kNoise = 7,
    // Zero for the alpha inputs and the colour's c and d.
    kZero = 7,
    // Zero for the colour's a and b.
    kColorZero = 15,
};

constexpr std::uint32_t kTwoCycle = 0x00100000u;
constexpr std::uint32_t kDecorationRenderMode = 0x0C184240u;
// The second texture of a two-cycle image, in 64-bit words of texture memory.
constexpr std::int32_t kSecondTexture = 256;
// Half a texel back, in the rectangle's 10.5 texel origin.
constexpr std::int32_t kHalfTexelBack = -16;
constexpr std::int32_t kOneTexelStep = 1024;

// The size on screen comes from the first image alone. Both colours are packed red, green, blue,
// alpha, and the alpha of prim sets how strongly the decoration covers what is behind it.
struct Decoration {
    std::int32_t first, second, x, y;
    std::uint32_t prim, env;
    bool withPanels;
};

// Images of groups 160 and 161 paired; the first only while the card's panels show.
constexpr Decoration kDecorations[3] = {
    {1, 3, 120, 182, 0xB4FFFF9Bu, 0x379B9BFFu, true},
    {2, 5, 401, 199, 0xFFFFFF8Cu, 0x646969FFu, false},
    {0, 1, 498, 214, 0x32FF9B8Cu, 0x5A6E6EFFu, false},
};

// The pulsing glow behind the menu: colour (primitive - environment) x texel + environment, alpha
// texel x the tween's value; the tween moves on a frame.
void DrawGlow(LabFrontState& s) {
    // The cap has to come before the narrowing: a value of 300 would otherwise wrap to 44 and
    // darken the glow at its peak.
    const auto alpha = static_cast<std::uint8_t>(std::min<std::uint16_t>(LabLib_TweenValue(&s.glow), 255));
    std::uint8_t inputs[16] = {kPrimitive, kEnvironment, kTexel0, kEnvironment, kTexel0, kZero, kPrimitive, kZero};
    std::copy(inputs, inputs + 8, inputs + 8);
    // The sync lets rectangles already queued finish before the combiner and colours change under
    // them.
    Game::Put(Game::kPipeSync, 0);
    if (DisplayCommand* slot = Gfx_TakeSlot(&gDlCursor))
        Render_BuildCombine(slot, inputs);
    Game::Put(kSetPrimColor, Game::Rgba(255, 255, 255, alpha));
    Game::Put(kSetEnvColor, Game::Rgba(80, 120, 240, 255));
    Image_Draw(260, 193, Image_Get(162, 0), 0, 0);
}

struct Rect {
    std::int32_t x, y, w, h;
};

// The result is used both as the scissor and as the range of tiles to draw. Hidden panels are
// tested first, so leaving widens the picture to the full screen only while the panels show.
Rect BackgroundRect(const LabFrontState& s) {
    if (gLabPanelsShown == 0) {
        return {120, 182, 442, 80};
    }
    return s.leaving != 0 ? Rect{0, 0, 640, 480} : Rect{43, 25, 553, 422};
}

// 0 for (2, 0), 1 for (3, 0), 2 for (3, 1), 3 + column for row 2.
std::int32_t BoxIndex(const LabFrontState& s) {
    // Row 2 has a box for each column, so it is settled first. Above it column 2 gives box 0
    // whatever the row, and other columns are told apart by the row alone.
    if (s.row == 2) {
        return 3 + s.column;
    }
    return s.column == 2 ? 0 : 1 + s.row;
}

// Between Text_Begin and Text_End: the text's own set-up, and the help line's inline images drawn
// (and their placements returned) at the end of the frame's text.
void DrawTexts() {
    const LabCartridgeCard& card = gLabCartridgeCard;
    Text_Begin();
    Text_SetFont(8, 3);
    Text_SetLineHeight(26);
    // Message text is printed through "%s", so a percent sign inside it is not taken for a
    // conversion. Without a message the line is left out.
    if (const char* help = Message_Get(30, LabFront_HelpMessage())) {
        Text_Print(72, 360, "%s", help);
    }
    // The argument must be set before the expansion below that uses it. Ports count from 0 and are
    // shown from 1.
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
    // The format itself comes from the data, with the trainer id as its one argument; an empty one
    // prints no number.
    if (gLabFrontData.idFormat[0] != '\0') {
        Text_Print(285, 53, gLabFrontData.idFormat, card.trainerId);
    }
    Text_End();
}

} // namespace

extern "C" {

// Draws each tile that the rectangle touches, whole and at its fixed place on the screen, so the
// caller's scissor has to trim the overhang. The rectangle 43, 25, 553 x 422 touches columns 1 to
// 18 and rows 0 to 13.
void LabFront_DrawBackgroundTiles(const void* image, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (image == nullptr || w <= 0 || h <= 0) {
        return;
    }
    const auto* tiles = static_cast<const std::uint8_t*>(image);
    const std::int32_t firstColumn = std::max(0, x / kDrawnTile);
    // The - 1 makes the bound the last pixel inside: a rectangle ending exactly at x = 64 stops at
    // column 1. The clamp keeps the reads inside the 20 x 15 picture.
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

// Scales about the centre of the unscaled image, so a pulsing mark grows and shrinks in place. A
// 32 x 32 image at (418, 36) and scale 1.5 is drawn 48 x 48 from (410, 28).
void LabFront_DrawScaledImage(int32_t x, int32_t y, const ImageRecord* image, float scale) {
    // Images with a palette are refused because none is loaded here. The scale test is written as
    // a negation so that it also turns away a NaN, and zero never reaches the division.
    if (image == nullptr || image->width == 0 || image->height == 0 || image->bitSize > TEX_SIZ_32BIT ||
        !(scale > 0.0f) || Image_GetPalette(image) != nullptr) {
        return;
    }
    const std::int32_t w = image->width;
    const std::int32_t h = image->height;
    const float centreX = static_cast<float>(x) + static_cast<float>(w) / 2.0f;
    const float centreY = static_cast<float>(y) + static_cast<float>(h) / 2.0f;
    // The texture step is the inverse of the scale: at 1.5 it is 683, about two thirds of a texel
    // per pixel.
    const auto step = static_cast<std::int32_t>(std::lround(kOneTexel / scale));
    // Bytes of a row: half a byte a texel at 4 bits, doubling with each size code.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(w) << image->bitSize) / 2;
    const auto* pixels = static_cast<const std::uint8_t*>(Image_GetPixels(image));
    // The image goes through texture memory in two loads, upper half first, each needing about
    // half the room. With an odd height the extra row falls to the lower half.
    const std::int32_t upper = h / 2;
    const std::int32_t halves[2][2] = {{0, upper}, {upper, h - upper}};
    const auto left = static_cast<std::int32_t>(std::lround(centreX - static_cast<float>(w) * scale / 2.0f));
    const auto width = static_cast<std::int32_t>(std::lround(static_cast<float>(w) * scale));
    for (const auto& half : halves) {
        // An image one row high has an empty upper half.
        if (half[1] == 0) {
            continue;
        }
        const float top = centreY + (static_cast<float>(half[0]) - static_cast<float>(h) / 2.0f) * scale;
        const auto y0 = static_cast<std::int32_t>(std::lround(top));
        // Both edges are rounded and the height is their difference. The upper half's end and the
        // lower half's start work out to the same position, so the halves meet; rounding the
        // height on its own could open a gap or an overlap.
        const auto y1 = static_cast<std::int32_t>(std::lround(top + static_cast<float>(half[1]) * scale));
        Gfx_LoadTexture(pixels + static_cast<std::size_t>(half[0]) * rowBytes, image->format, image->bitSize, w,
                        half[1], 0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
        Gfx_DrawTexRect(left, y0, width, y1 - y0, 0, 0, step, step, 0);
    }
}

// The first two marks show only with the panels, the third with or without them. An image that
// cannot be fetched is skipped by the null test in LabFront_DrawScaledImage.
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

void LabFront_DrawShadedRect(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* topColor,
                             const uint8_t* bottomColor) {
    // An empty rectangle would turn its corners round.
    if (w <= 0 || h <= 0) {
        return;
    }
    Window_DrawBackground(x, y, w, h, topColor, bottomColor);
}

// The first image gives the shape and opacity, the second a pattern that noise breaks up. Both the
// combiner and the cycle type stay changed afterwards, so the caller has to restore the 2D set-up.
void LabFront_DrawTwoTexImage(int32_t x, int32_t y, const ImageRecord* first, const ImageRecord* second,
                              uint32_t primRgba, uint32_t envRgb) {
    if (first == nullptr || second == nullptr || Image_GetPalette(first) != nullptr ||
        Image_GetPalette(second) != nullptr || first->bitSize > TEX_SIZ_32BIT || second->bitSize > TEX_SIZ_32BIT) {
        return;
    }
    // Cycle one makes noise x second texel for colour and first texel x primitive for alpha. Cycle
    // two uses that colour to blend from environment (0) to primitive (full) and passes the alpha
    // through.
    const std::uint8_t inputs[16] = {kNoise,     kColorZero, kTexel1,  kZero, kTexel0,    kZero,    kPrimitive, kZero,
                                     kPrimitive, kEnvironment, kCombined, kEnvironment, kZero, kZero, kZero, kCombined};
    Game::Put(Game::kPipeSync, 0);
    Game::Put(Game::kCycleType, kTwoCycle);
    Game::Put(Game::kRenderMode, kDecorationRenderMode);
    if (DisplayCommand* slot = Gfx_TakeSlot(&gDlCursor))
        Render_BuildCombine(slot, inputs);
    Game::Put(kSetPrimColor, primRgba);
    Game::Put(kSetEnvColor, envRgb | 0xFFu);
    Image_LoadTexture(first);
    // The second image starts 256 x 8 = 2048 bytes into texture memory, so the first must fit
    // below that or it is overwritten before the draw.
    Image_LoadTextureTile(second, kSecondTexture, 1);
    Gfx_DrawTexRect(x, y, first->width, first->height, kHalfTexelBack, kHalfTexelBack, kOneTexelStep,
                    kOneTexelStep, 0);
}

void LabFront_Draw(int32_t mode) {
    LabFrontState& s = *gLabFront;
    Screen_BeginFrame();
    const Rect r = BackgroundRect(s);
    // Set before the tiles, which are drawn whole and would otherwise spill past the rectangle.
    Gfx_SetScissor(&gDlCursor, r.x, r.y, r.w, r.h);
    LabFront_DrawBackgroundTiles(gLabImages.background, r.x, r.y, r.w, r.h);
    const bool windows = mode != 0 && gLabPanelsShown != 0;
    const LabFrontRect& a = s.windowA;
    const LabFrontRect& b = s.windowB;
    const std::uint8_t* top = gLabFrontData.windowColors[0];
    const std::uint8_t* bottom = gLabFrontData.windowColors[1];
    if (windows) {
        // The fills are inset by 9 and 6 pixels on each side and drawn first, so the frames drawn
        // afterwards at full size cover their edges.
        LabFront_DrawShadedRect(a.x + 9, a.y + 9, a.w - 18, a.h - 18, top, bottom);
        LabFront_DrawShadedRect(b.x + 6, b.y + 6, b.w - 12, b.h - 12, top, bottom);
    }
    Gfx_CallList(g2dSetupList);
    if (windows) {
        Image_DrawFrame(a.x, a.y, a.w, a.h, Image_Get(164, 0));
        Image_DrawFrame(b.x, b.y, b.w, b.h, Image_Get(334, 1));
    }
    // The upper bound keeps the index inside the scale table; a longer notice draws no marks at
    // all. This branch does not look at the intro, so marks can show during it.
    if (s.notice > 0 && s.notice <= LAB_FRONT_NOTICE_FRAMES) {
        LabFront_DrawItemMarks(gLabFrontData.noticeScales[s.notice]);
    } else if (s.notice == 0 && s.intro == 0) {
        // The frame number moves on even while input is disabled and the marks stay at plain size,
        // so the pulse resumes at a later point, not where it stopped.
        LabFront_DrawItemMarks(gLabInputEnabled != 0 ? gLabFrontData.pulseScales[s.markFrame] : 1.0f);
        s.markFrame = static_cast<std::uint8_t>((s.markFrame + 1) % LAB_FRONT_MARK_FRAMES);
    }
    // The tween advances inside DrawGlow, so the glow's pulse stands still while the panels are
    // hidden.
    if (gLabPanelsShown != 0) {
        DrawGlow(s);
    }
    for (const Decoration& d : kDecorations) {
        if (!d.withPanels || gLabPanelsShown != 0) {
            LabFront_DrawTwoTexImage(d.x, d.y, Image_Get(160, d.first), Image_Get(161, d.second), d.prim, d.env);
        }
    }
    // What follows draws in one cycle with the plain 2D combiner again.
    Gfx_CallList(g2dSetupList);
    if (s.intro == 0) {
        if (gLabPanelsShown != 0) {
            LabLib_DrawGameIcon(gLabCartridgeCard.gameId, 60, 49, 0, 0);
            Image_Draw(443, 296, Image_Get(245, 0), 0, 0);
            DrawTexts();
        }
        // No box is drawn during a notice or once leaving has been chosen.
        if (s.notice == 0 && gLabNextScreen != LAB_FRONT_LEAVE) {
            const std::int32_t i = BoxIndex(s);
            LabLib_DrawHighlightBox(mode == 1 && gLabInputEnabled != 0, gLabFrontData.boxes[0][i],
                                    gLabFrontData.boxes[1][i], gLabFrontData.boxes[2][i], gLabFrontData.boxes[3][i], 0,
                                    0);
        }
    }
    // With hidden panels the scissor ends at y = 262, which would cut off the face images below at
    // 350 and 382 and may cut the widgets.
    Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
    if (s.intro == 0) {
        Image_Draw(483, 350, Image_Get(245, s.blink + 1), 0, 0);
        // Timers above 9 share the last mouth entry, so the table is not read past index 9.
        const std::int32_t talk = std::min<std::int32_t>(s.talkTimer, 9);
        Image_Draw(483, 382, Image_Get(245, gLabFrontData.mouth[talk] + 3), 0, 0);
    }
    LabLib_DrawWidgets();
    Screen_EndFrame();
}

} // extern "C"
