// The Lab's shapes: the engraved separator, clipped fills, highlight boxes, the shadow frame, the
// thin frames and the arrows.

#include "game/fragments/lab_library/LabDrawing.h"

#include "LabDrawWords.h"

#include "game/core/ModeHandlers.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/TexturedRects.h"

#include <cstdint>

namespace {

using Game::Put;

constexpr std::int32_t kOneTexel = 1024;
// A negative step walks the texture backwards, so a mirrored draw has to start at the last texel.
constexpr std::int32_t kMirrored = -1024;
// The one- and two-cycle modes leave out a rectangle's lower-right edge.
constexpr std::uint32_t kOneCycle = 0x000000u;
constexpr std::uint32_t kTwoCycle = 0x100000u;

// Texture coordinates count in 1/32 of a texel: texel 7 is passed as 224.
constexpr std::int32_t Texels(std::int32_t n) {
    return n * 32;
}

// A piece of a frame drawn from its tile at one texel a pixel, or stretched along an axis.
void Piece(std::int32_t tile, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t s,
           std::int32_t t, bool stretchX, bool stretchY) {
    // A step of 0 stays on one texel along that axis, so a single column or row of the tile is
    // spread over the whole length.
    Gfx_DrawTexRectTile(x, y, w, h, Texels(s), Texels(t), stretchX ? 0 : kOneTexel, stretchY ? 0 : kOneTexel,
                        0, tile);
}

// Both corners are inclusive: x = 10 with w = 4 fills 10 to 13, provided the current mode draws
// the lower-right edge. The sync comes first because the fill colour changes between primitives.
void FillRow(std::uint32_t fill, std::int32_t x, std::int32_t y, std::int32_t w) {
    Put(Game::kPipeSync, 0);
    Put(LabDraw::kSetFillColor, fill);
    LabDraw::PutFillRect(x, y, x + w - 1, y);
}

// The texel origins of one style of the thin frame, in the order of its pieces.
struct FrameStyle {
    std::int32_t thickness;
    // Pairs of s and t for the left edge, top edge, top right corner, bottom left corner, right
    // edge and bottom edge, the order in which LabLib_DrawFrame reads them.
    std::int32_t origins[6][2];
};

constexpr FrameStyle kStyle3 = {3, {{0, 0}, {0, 0}, {3, 0}, {6, 0}, {9, 0}, {9, 0}}};
constexpr FrameStyle kStyle2 = {2, {{12, 0}, {12, 0}, {14, 0}, {12, 2}, {14, 2}, {14, 2}}};

struct ArrowPiece {
    const ImageRecord* image;
    std::int32_t tile;
    // 0: the image's own width.
    std::int32_t width;
};

} // namespace

extern "C" {

// A black row with a white one directly below it gives the engraved look. A width of 0 or less is
// refused, since the right corner would fall left of x.
void LabLib_DrawSeparator(int32_t x, int32_t y, int32_t w) {
    if (w <= 0) {
        return;
    }
    FillRow(LAB_FILL_BLACK, x, y, w);
    FillRow(LAB_FILL_WHITE, x, y + 1, w);
}

// The caller sets the fill colour and the mode; cycleType only says which mode is active, so that
// the corners can be fitted to it.
void LabLib_FillRectClipped(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t cycleType) {
    // An empty rectangle would come out as its corners reordered.
    if (w <= 0 || h <= 0) {
        return;
    }
    ScreenRect rect;
    ScreenRect_Set(&rect, x, y, x + w - 1, y + h - 1);
    if (ScreenRect_ClipToScissor(&rect) == 0) {
        return;
    }
    // Added after clipping, which works on inclusive corners. For x = 10 and w = 5 the unclipped
    // right edge is 14, and the one- and two-cycle modes need 15 to draw that column.
    const std::int32_t edge = cycleType == kOneCycle || cycleType == kTwoCycle ? 1 : 0;
    LabDraw::PutFillRect(rect.xMin, rect.yMin, rect.xMax + edge, rect.yMax + edge);
}

// The margins apply on both sides: w = 50 with mx = 3 gives a box 56 wide, starting at x - 3.
void LabLib_DrawHighlightBox(int32_t active, int32_t x, int32_t y, int32_t w, int32_t h, int32_t mx,
                             int32_t my) {
    if (active != 0) {
        UiHighlight_DrawDefault(x - mx, y - my, w + 2 * mx, h + 2 * my);
    } else {
        UiHighlight_DrawColored(x - mx, y - my, w + 2 * mx, h + 2 * my, 150, 150, 90, 0);
    }
}

void LabLib_DrawShadowFrame(int32_t x, int32_t y, int32_t w, int32_t h) {
    // The left and right pieces take 5 + 8 = 13 pixels, so 14 is the least width that leaves the
    // stretched middle a pixel. The height limit leaves the sides at least 4 above the bottom row
    // of 8.
    if (w < 14 || h < 12) {
        return;
    }
    constexpr std::int32_t kTile = 1;
    Piece(kTile, x + 5, y, w - 13, 5, 7, 0, true, false);
    Piece(kTile, x, y, 5, h - 8, 0, 0, false, false);
    Piece(kTile, x + w - 8, y, 8, h - 8, 8, 0, false, false);
    Piece(kTile, x, y + h - 8, 5, 8, 16, 0, false, false);
    Piece(kTile, x + w - 8, y + h - 8, 8, 8, 24, 0, false, false);
    Piece(kTile, x + 5, y + h - 8, w - 13, 8, 23, 0, true, false);
}

// Styles other than 2 and 3 draw nothing. The top and bottom edges are w - 2t long, so w has to
// exceed twice the thickness.
void LabLib_DrawFrame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t style) {
    if (style != 2 && style != 3) {
        return;
    }
    constexpr std::int32_t kTile = 2;
    const FrameStyle& f = style == 3 ? kStyle3 : kStyle2;
    const std::int32_t t = f.thickness;
    const auto& o = f.origins;
    // This edge includes the top left corner and stops above the bottom left one: for h = 20 and t
    // = 3 it covers rows 0 to 16. The right edge does the reverse and starts at row 3, so no pixel
    // is drawn twice.
    Piece(kTile, x, y, t, h - t, o[0][0], o[0][1], false, true);
    Piece(kTile, x + t, y, w - 2 * t, t, o[1][0], o[1][1], true, false);
    Piece(kTile, x + w - t, y, t, t, o[2][0], o[2][1], false, false);
    Piece(kTile, x, y + h - t, t, t, o[3][0], o[3][1], false, false);
    Piece(kTile, x + w - t, y + t, t, h - t, o[4][0], o[4][1], false, true);
    Piece(kTile, x + t, y + h - t, w - 2 * t, t, o[5][0], o[5][1], true, false);
}

// Draws in whatever environment colour is set. The image record supplies only the size; the draw
// itself goes by tile number.
void LabLib_DrawArrow(int32_t x, int32_t y, int32_t kind) {
    ArrowPiece piece{};
    switch (kind) {
    case LAB_ARROW_LARGE:
    case LAB_ARROW_LARGE_FLIPPED:
        piece = {gLabImages.largeArrow, 0, 0};
        break;
    case LAB_ARROW_SMALL:
    case LAB_ARROW_SMALL_MIRRORED:
        piece = {gLabImages.smallArrow, 1, 14};
        break;
    case LAB_ARROW_NARROW:
    case LAB_ARROW_NARROW_MIRRORED:
        piece = {gLabImages.narrowArrow, 2, 10};
        break;
    default:
        return;
    }
    // Without its image record the arrow has no known height, so nothing is drawn.
    if (piece.image == nullptr) {
        return;
    }
    const std::int32_t w = piece.width != 0 ? piece.width : piece.image->width;
    const std::int32_t h = piece.image->height;
    const bool flipped = kind == LAB_ARROW_LARGE_FLIPPED;
    const bool mirrored = kind == LAB_ARROW_SMALL_MIRRORED || kind == LAB_ARROW_NARROW_MIRRORED;
    // A mirrored arrow 14 wide starts at texel 13, passed as 416, and steps back to texel 0.
    // Flipping does the same along the height.
    Gfx_DrawTexRectTile(x, y, w, h, mirrored ? Texels(w - 1) : 0, flipped ? Texels(h - 1) : 0,
                        mirrored ? kMirrored : kOneTexel, flipped ? kMirrored : kOneTexel, 0, piece.tile);
}

// The first flag covers the small and large arrows at positions 1 and 2, the second the flipped
// and mirrored ones at 3 and 4. The colour is set before each arrow, and the last one stays set on
// return.
void LabLib_DrawArrowPair(int32_t enabled1, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t enabled2,
                          int32_t x3, int32_t y3, int32_t x4, int32_t y4) {
    // The storage PC lights its large arrows in yellow.
    const bool storage = GameFlow_GetLabScreen() == 0;
    const auto tint = [storage](bool enabled, bool large) {
        // Grey shows the state: 220 when enabled, 100 when not. Only enabled large arrows turn
        // yellow, so a disabled one looks the same on every screen.
        const std::uint8_t grey = enabled ? 220 : 100;
        if (enabled && large && storage) {
            LabDraw::PutEnvColor(255, 255, 0, 255);
        } else {
            LabDraw::PutEnvColor(grey, grey, grey, 255);
        }
    };
    tint(enabled1 != 0, false);
    LabLib_DrawArrow(x1, y1, LAB_ARROW_SMALL);
    tint(enabled1 != 0, true);
    LabLib_DrawArrow(x2, y2, LAB_ARROW_LARGE);
    tint(enabled2 != 0, true);
    LabLib_DrawArrow(x3, y3, LAB_ARROW_LARGE_FLIPPED);
    tint(enabled2 != 0, false);
    LabLib_DrawArrow(x4, y4, LAB_ARROW_SMALL_MIRRORED);
}

} // extern "C"
