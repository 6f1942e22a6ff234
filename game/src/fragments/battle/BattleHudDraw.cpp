// The HUD's drawing primitives: colours under the HUD alpha, digits, hit-point bars, images at
// their size or scaled, the panel box, the window with the black mask around it, the frame element,
// and the wide-screen markers.
//
// Index: 1. colours and markers / 2. digits and bars / 3. images / 4. box, window and mask /
//        5. the frame element / 6. rosters

#include "game/fragments/battle/BattleHud.h"

#include "BattleInternal.h"

#include "game/core/Application.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cmath>

BattleHudData gBattleHudData;
// Fades the HUD as a whole: the three colour setters multiply their alpha by it, and 255 leaves
// the alpha as given.
uint8_t gBattleHudAlpha = 255;

namespace {

using namespace Game::Battle;

// Command bytes for the top of a display list command's first word, where Put places them.
constexpr std::uint64_t kNoop = 0x00;
constexpr std::uint64_t kPipeSync = 0xE7;
constexpr std::uint64_t kTexRectFlip = 0xE5;
constexpr std::uint64_t kRectHalf1 = 0xE1;
constexpr std::uint64_t kRectHalf2 = 0xF1;
constexpr std::uint64_t kFillRect = 0xF6;
constexpr std::uint64_t kFillColour = 0xF7;
constexpr std::uint64_t kPrimColour = 0xFA;
constexpr std::uint64_t kEnvColour = 0xFB;

constexpr std::int32_t kScreenWidth = 320;
constexpr std::int32_t kScreenHeight = 240;
// Less than the digit width, so neighbouring cells overlap by two pixels.
constexpr std::int32_t kDigitAdvance = 6;
constexpr std::int32_t kDigitWidth = 8;
constexpr std::int32_t kDigitHeight = 9;
constexpr std::int32_t kBarHeight = 6;
constexpr std::int32_t kWindowGroup = 343;
constexpr std::int32_t kFrameGroup = 305;
constexpr std::int32_t kWindowStrip = 64;
// One texel a pixel in 5.10 fixed point; a texture column in 1/32 texel.
constexpr std::int32_t kStep = 1024;
constexpr std::int32_t kColumn = 32;

// The anchor last written to the display list, kept so that a repeated request adds no second
// marker.
std::int32_t sAnchor = HUD_ANCHOR_NONE;

// The first operand has to fit in 24 bits, or it would run into the command byte.
void Put(std::uint64_t op, std::uint64_t w0, std::uint64_t w1) {
    Gfx_Put(&gDlCursor, op << 24 | w0, w1);
}

std::uint64_t Rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return static_cast<std::uint64_t>(r) << 24 | static_cast<std::uint64_t>(g) << 16 |
           static_cast<std::uint64_t>(b) << 8 | a;
}

// The product is worked out as an int, so it does not overflow a byte: 200 under a HUD alpha of
// 128 gives 25600 / 255 = 100.
std::uint8_t Scaled(std::uint8_t a) {
    return static_cast<std::uint8_t>(a * gBattleHudAlpha / 255);
}

// The marker travels in a no-op, so it draws nothing itself and keeps its place among the drawing
// commands around it. The value takes the low 16 bits and the tag the byte above them.
void Marker(std::uint64_t tag, std::int32_t value) {
    Put(kNoop, tag << 16 | static_cast<std::uint16_t>(value), 0);
}

// The extra width on either side of the 320-pixel screen. At 0 no markers are written and the mask
// uses plain screen coordinates.
float Margin() {
    return Game::Ask(&GameApplication::Port_WideMarginF, 0.0f);
}

// Quarter units in the 12-bit fields of a rectangle's corner.
std::uint64_t Corner(std::int32_t x, std::int32_t y) {
    // The corner (10, 20) becomes 40 << 12 | 80, or 0x28050. Coordinates outside 0 to 1023 wrap in
    // the mask, so callers keep within that range.
    return static_cast<std::uint64_t>((x * 4) & 0xFFF) << 12 | static_cast<std::uint64_t>((y * 4) & 0xFFF);
}

void FillRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    // An empty or reversed rectangle is dropped, so the mask can pass strips that have shrunk to
    // nothing.
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    Put(kFillRect, Corner(x1, y1), Corner(x0, y0));
}

// A texture rectangle with s and t swapped, unclipped (the full-width mode spans the wide picture).
void FlippedRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t s,
                 std::int32_t t, std::int32_t ds, std::int32_t dt) {
    if (w <= 0 || h <= 0) {
        return;
    }
    // The rectangle and the two halves with its texture start and steps form one command and must
    // follow each other directly. The 16-bit casts keep a negative value from spilling into the
    // neighbouring field.
    Put(kTexRectFlip, Corner(x + w, y + h), Corner(x, y));
    Put(kRectHalf1, 0,
        static_cast<std::uint64_t>(static_cast<std::uint16_t>(s)) << 16 | static_cast<std::uint16_t>(t));
    Put(kRectHalf2, 0,
        static_cast<std::uint64_t>(static_cast<std::uint16_t>(ds)) << 16 | static_cast<std::uint16_t>(dt));
}

void Rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t column,
          std::int32_t ds, std::int32_t dt, std::int32_t row = 0) {
    // Columns and rows are given in texels and turned into 1/32 units here, so column 8 becomes
    // 256. A step of kStep walks the texture one texel a pixel; a step of 0 repeats the same
    // texel, which is how edges are stretched.
    Gfx_DrawTexRect(x, y, w, h, column * kColumn, row * kColumn, ds, dt, 0);
}

// Doubled so that the half byte of a 4-bit texel stays whole; callers multiply by the width before
// they halve, so 32 texels of 4 bits give 16 bytes.
std::int32_t BytesPerTexelTimes2(std::int32_t bitSize) {
    switch (bitSize) {
    case TEX_SIZ_4BIT:
        return 1;
    case TEX_SIZ_8BIT:
        return 2;
    case TEX_SIZ_16BIT:
        return 4;
    default:
        return 8;
    }
}

} // namespace

namespace Game::Battle {

void ResetHudDrawForTests() {
    BattleHud_ForgetAnchor();
    gBattleHudAlpha = 255;
}

} // namespace Game::Battle

extern "C" {

// ---- 1. colours and markers ----

void BattleHud_SetPrimColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Put(kPrimColour, 0, Rgba(r, g, b, Scaled(a)));
}

void BattleHud_SetEnvColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Put(kEnvColour, 0, Rgba(r, g, b, Scaled(a)));
}

void BattleHud_SetFillColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Fill colour has 5 bits for each of red, green and blue and one for alpha, and the 32-bit
    // word holds the same pixel twice. Opaque black becomes 0x00010001. The alpha bit is set from
    // a scaled alpha of 128 up, so a fill does not fade by degrees.
    const std::uint32_t packed = static_cast<std::uint32_t>(r >> 3) << 11 |
                                 static_cast<std::uint32_t>(g >> 3) << 6 |
                                 static_cast<std::uint32_t>(b >> 3) << 1 | (Scaled(a) >> 7);
    Put(kFillColour, 0, static_cast<std::uint64_t>(packed) << 16 | packed);
}

// Writes a marker that applies to what is drawn after it, until the next one. Callers set it back
// to HUD_ANCHOR_NONE when their drawing is done.
void BattleHud_SetAnchor(int32_t anchor) {
    if (Margin() <= 0.0f || anchor == sAnchor) {
        return;
    }
    sAnchor = anchor;
    Marker(BATTLE_HUD_ANCHOR_TAG, anchor);
}

// Resets the remembered value without writing a marker, so it suits a point where the display list
// itself has no anchor in force.
void BattleHud_ForgetAnchor(void) {
    sAnchor = HUD_ANCHOR_NONE;
}

// This mode is not remembered, so a caller that turns it on must also turn it off.
void BattleHud_SetFullWidth(int32_t on) {
    if (Margin() > 0.0f) {
        Marker(BATTLE_HUD_FULL_WIDTH_TAG, on != 0 ? 1 : 0);
    }
}

int32_t BattleHud_GetAnchor(const ScreenElement* element) {
    if (element == nullptr || (element->flags & ELEMENT_HIDDEN) != 0) {
        return HUD_ANCHOR_NONE;
    }
    const std::int32_t kind = element->type;
    // These kinds stay unanchored even when they belong to a side. The tests cover spans of the
    // enum, so a new kind placed inside one is left unanchored too.
    if ((kind >= kElementMessageBox && kind <= kElementFace) ||
        (kind >= kElementTurnBanner && kind <= kElementDemoNotice)) {
        return HUD_ANCHOR_NONE;
    }
    switch (element->side) {
    case 0:
        return HUD_ANCHOR_LEFT;
    case 1:
        return HUD_ANCHOR_RIGHT;
    default:
        return HUD_ANCHOR_NONE;
    }
}

// ---- 2. digits and bars ----

void BattleHud_DrawDigitCell(int32_t x, int32_t y, int32_t cell) {
    // The digits lie side by side in the texture, 8 texels apart, so cell 3 starts at column 24.
    // The digit texture must already be loaded.
    Rect(x, y, kDigitWidth, kDigitHeight, kDigitWidth * cell, kStep, kStep);
}

// Draws the number with leading zeros up to minDigits; a negative value shows as 0. With align
// set, x is where the number ends: three digits at x 100 start at 82, 88 and 94.
void BattleHud_DrawNumber(int32_t x, int32_t y, int32_t value, int32_t minDigits, int32_t align) {
    char digits[12];
    std::int32_t count = 0;
    std::uint32_t v = value < 0 ? 0u : static_cast<std::uint32_t>(value);
    // Digits are collected lowest first, as values and not characters. The test at the end of the
    // loop gives 0 its one digit.
    do {
        digits[count++] = static_cast<char>(v % 10);
        v /= 10;
    } while (v != 0 && count < 10);
    while (count < std::min(minDigits, 10)) {
        digits[count++] = 0;
    }
    // Most significant digit first.
    std::int32_t left = align != 0 ? x - kDigitAdvance * count : x;
    for (std::int32_t i = count - 1; i >= 0; --i, left += kDigitAdvance) {
        BattleHud_DrawDigitCell(left, y, digits[i]);
    }
}

// Any hit points above zero show at least one pixel, so a living creature does not look fainted: 1
// of 200 on a bar of 48 rounds down to 0 and is raised to 1. Points above the maximum count as a
// full bar.
int32_t BattleHud_GetBarFill(int32_t length, int32_t hp, int32_t maxHp) {
    if (maxHp <= 0 || hp <= 0) {
        return 0;
    }
    const std::int32_t filled = std::min(length * std::min(hp, maxHp) / maxHp, length);
    return filled == 0 ? 1 : filled;
}

// Call BattleHud_SetHpColour first, as the filled part takes the colour in force. A bar of 48 with
// 20 filled covers pixels 0 to 20 in that colour, then 21 to 48 and the end at 49 in the empty
// colour. White is put back for the next drawing.
void BattleHud_DrawHpBar(int32_t x, int32_t y, int32_t length, int32_t filled) {
    Rect(x, y, filled + 1, kBarHeight, 0, 0, kStep);
    const std::uint8_t* empty = gBattleHudData.hpEmptyColour;
    BattleHud_SetPrimColour(empty[0], empty[1], empty[2], 255);
    if (filled != length) {
        Rect(x + filled + 1, y, length - filled, kBarHeight, 1, 0, kStep);
    }
    Rect(x + length + 1, y, 1, kBarHeight, 2, kStep, kStep);
    BattleHud_SetPrimColour(255, 255, 255, 255);
}

void BattleHud_SetHpColour(int32_t hp, int32_t maxHp) {
    // Negative values are raised to 0 before the cast, which would turn -1 into 65535 and a full
    // bar's colour.
    const std::int32_t colourClass = Mon_GetHpBarColour(static_cast<std::uint16_t>(std::max(hp, 0)),
                                                        static_cast<std::uint16_t>(std::max(maxHp, 0)));
    if (colourClass < 0 || colourClass > 2) {
        return;
    }
    const std::uint8_t* c = gBattleHudData.hpColours[colourClass];
    BattleHud_SetPrimColour(c[0], c[1], c[2], 255);
}

// ---- 3. images ----

void BattleHud_DrawScaledImage(int32_t x, int32_t y, int32_t width, int32_t height,
                               const ImageRecord* image) {
    const std::int32_t w = Image_GetWidth(image);
    const std::int32_t h = Image_GetHeight(image);
    if (w <= 0 || h <= 0 || width <= 0 || height <= 0) {
        return;
    }
    const std::int32_t bitSize = Image_GetBitSize(image);
    // Texture memory holds 4096 bytes, so a larger image is drawn in strips. The 4-bit case stands
    // apart because its doubled size of 1 halves to 0 and could not be divided by.
    const std::int32_t texels = bitSize == TEX_SIZ_4BIT ? 8192 : 4096 / (BytesPerTexelTimes2(bitSize) / 2);
    // Rounded down to an even count: a 16-bit image 96 texels wide fits 2048 / 96 = 21 rows and
    // uses 20. An image too wide for two rows is not drawn.
    const std::int32_t rows = (texels / w) & ~1;
    if (rows <= 0) {
        return;
    }
    // Texels per screen pixel in the same fixed point as kStep: 64 texels over 128 pixels give
    // 512, half a texel a pixel.
    const std::int32_t ds = (w << 10) / width;
    const std::int32_t dt = (h << 10) / height;
    const auto* pixels = static_cast<const std::uint8_t*>(Image_GetPixels(image));
    const std::int32_t rowBytes = w * BytesPerTexelTimes2(bitSize) / 2;
    // Each strip's screen rows come from the running total, so the fractions carry over.
    for (std::int32_t first = 0; first < h; first += rows) {
        const std::int32_t count = std::min(rows, h - first);
        // An image of 30 rows drawn 45 high in strips of 20 covers rows 0 to 30, then 30 to 45;
        // one strip ends where the next begins, so no seam opens.
        const std::int32_t top = y + first * height / h;
        const std::int32_t bottom = y + (first + count) * height / h;
        if (x > 319 || bottom < 1 || bottom <= top) {
            continue;
        }
        Gfx_LoadTexture(pixels + static_cast<std::ptrdiff_t>(first) * rowBytes, Image_GetFormat(image),
                        bitSize, w, count, 0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
        Gfx_DrawTexRect(x, top, width, bottom - top, 0, 0, ds, dt, 0);
    }
}

void BattleHud_DrawImage(int32_t x, int32_t y, int32_t group, int32_t index) {
    Image_Draw(x, y, Image_Get(group, index), 0, 0);
}

void BattleHud_LoadImageTexture(int32_t group, int32_t index) {
    Image_LoadTexture(Image_Get(group, index));
}

// ---- 4. box, window and mask ----

void BattleHud_DrawBox(int32_t x, int32_t y, int32_t w, int32_t h) {
    // The box is built from four edges and three corners of the texture already loaded; the left
    // edge runs up through the top left corner. Edges use a step of 0 along their length, so they
    // fit any size. The pieces meet exactly: with w 60 the bottom edge ends at x + 56, where the
    // corner starts.
    Rect(x - 2, y - 2, 4, h - 2, 0, kStep, 0);
    Rect(x - 1, y + h - 4, 4, 4, 8, kStep, kStep);
    Rect(x + 3, y + h - 4, w - 7, 4, 11, 0, kStep);
    Rect(x + w - 4, y + h - 4, 4, 4, 12, kStep, kStep);
    Rect(x + w - 4, y + 2, 4, h - 6, 12, kStep, 0);
    Rect(x + w - 5, y - 2, 4, 4, 4, kStep, kStep);
    Rect(x + 2, y - 2, w - 7, 4, 4, 0, kStep);
}

void BattleHud_DrawBoxBackground(int32_t x, int32_t y, int32_t w, int32_t h) {
    // Below 7 the area inside the border would be empty or negative. Both steps are 0, so one
    // texel fills it.
    if (w >= 7 && h >= 7) {
        Rect(x + 2, y + 2, w - 6, h - 6, 0, 0, 0);
    }
}

// Blacks out what lies outside the window with up to eight rectangles: corners, sides, top and
// bottom. A window of no height at y 120 leaves the top and bottom parts meeting, so the whole
// screen is black.
void BattleHud_MaskOutsideWindow(int32_t x, int32_t y, int32_t w, int32_t h, int32_t fullSpan) {
    const float m = Margin();
    const bool wide = m > 0.0f;
    std::int32_t l = x;
    std::int32_t r = x + w;
    bool sides = true;
    if (wide) {
        BattleHud_SetFullWidth(1);
        // In full-width mode 320 units span the wide picture, so the window's edges are converted.
        // With a margin of 40 the scale is 0.8, and a window from 0 to 320 lies at 32 to 288.
        // Rounding goes inwards, so the mask overlaps the window's edge instead of leaving a gap.
        const float scale = static_cast<float>(kScreenWidth) / (kScreenWidth + 2.0f * m);
        l = static_cast<std::int32_t>(std::ceil((static_cast<float>(x) + m) * scale));
        r = static_cast<std::int32_t>(std::floor((static_cast<float>(x + w) + m) * scale));
        // A window as wide as the normal screen is taken to reach the edges of the wide picture,
        // so it needs no masking at its sides.
        if (fullSpan != 0 && x < 1 && x + w > 319) {
            l = 0;
            r = kScreenWidth;
            sides = false;
        }
    }
    BattleHud_SetFillColour(0, 0, 0, 255);
    const std::int32_t bottom = y + h;
    if (sides && l > 0) {
        if (y > 0) {
            FillRect(0, 0, l, y);
        }
        if (bottom < kScreenHeight) {
            FillRect(0, bottom, l, kScreenHeight);
        }
        FillRect(0, y, l, bottom);
    }
    if (sides && r <= 319) {
        if (y > 0) {
            FillRect(r, 0, kScreenWidth, y);
        }
        if (bottom < kScreenHeight) {
            FillRect(r, bottom, kScreenWidth, kScreenHeight);
        }
        FillRect(r, y, kScreenWidth, bottom);
    }
    if (y > 0) {
        FillRect(l, 0, r, y);
    }
    if (bottom <= 239) {
        FillRect(l, bottom, r, kScreenHeight);
    }
    if (wide) {
        BattleHud_SetFullWidth(0);
    }
}

// Style 0 stretches one image over the window, style 1 draws a strip down its left and right
// edges, and style 2 strips along its top and bottom across the wide picture. The mask comes last
// and covers what the strips leave outside the window; just style 2 may span the full width.
void BattleHud_DrawWindow(const ScreenElement* e) {
    const std::uint8_t* k = e->colour;
    const std::int32_t style = e->value;
    const ImageRecord* image = Image_Get(kWindowGroup, style == 0 ? 0 : 1);
    switch (style) {
    case 0:
        Gfx_CallList(gBattleHudWindowSetupList);
        BattleHud_SetPrimColour(k[0], k[1], k[2], k[3]);
        BattleHud_SetAnchor(HUD_ANCHOR_WINDOW);
        BattleHud_DrawScaledImage(e->x, e->y, e->width, e->height, image);
        BattleHud_SetAnchor(HUD_ANCHOR_NONE);
        break;
    case 1:
        if (image != nullptr) {
            Gfx_LoadTexture(Image_GetPixels(image), image->format, image->bitSize, image->width,
                            image->height, 0, 0, TEX_WRAP, TEX_WRAP, 6, 6, 0, 0);
        }
        BattleHud_SetPrimColour(k[0], k[1], k[2], k[3]);
        BattleHud_SetAnchor(HUD_ANCHOR_WINDOW);
        Rect(e->x, e->y, kWindowStrip, e->height, kWindowStrip, kStep, 0);
        Rect(e->x + e->width - kWindowStrip, e->y, kWindowStrip, e->height, kWindowStrip, kStep, 0);
        BattleHud_SetAnchor(HUD_ANCHOR_NONE);
        break;
    case 2:
        if (image != nullptr) {
            Gfx_LoadTexture(Image_GetPixels(image), image->format, image->bitSize, image->width,
                            image->height, 0, 0, TEX_WRAP, TEX_WRAP, 6, 6, 0, 0);
        }
        BattleHud_SetPrimColour(k[0], k[1], k[2], k[3]);
        BattleHud_SetFullWidth(1);
        FlippedRect(0, e->y, e->width, kWindowStrip, 0, 0, 0, kStep);
        // The lower strip starts 64 texels further into the texture than the upper one.
        FlippedRect(0, e->y + e->height - kWindowStrip, e->width, kWindowStrip, kWindowStrip * kColumn, 0, 0,
                    kStep);
        BattleHud_SetFullWidth(0);
        break;
    default:
        break;
    }
    BattleHud_MaskOutsideWindow(e->x, e->y, e->width, e->height, style == 2 ? 1 : 0);
}

// ---- 5. the frame element ----

void BattleHud_DrawFrameElement(ScreenElement* e) {
    const ImageRecord* image = Image_Get(kFrameGroup, 0);
    const std::int32_t n = e->framesLeft;
    const std::int32_t w = e->width;
    const std::int32_t h = e->height;
    if (e->value == 1) {
        if (n > 20) {
            return;
        }
        if (n >= 8) {
            // Two more rows appear each frame, from none at 20 to 24 at 8, with two bright lines
            // just below the revealed part.
            const std::int32_t rows = 40 - 2 * n;
            BattleHud_SetPrimColour(255, 245, 195, 255);
            Image_DrawCropped(e->x, e->y, 0, Image_GetHeight(image) - rows, image, 0, 0);
            Gfx_CallList(gBattleHudHighlightSetupList);
            Image_LoadTexture(image);
            BattleHud_SetPrimColour(255, 0, 0, 200);
            Rect(e->x, e->y + rows, Image_GetWidth(image), 1, 0, kStep, 3 * kStep, rows);
            BattleHud_SetPrimColour(255, 128, 128, 255);
            Rect(e->x, e->y + rows + 1, Image_GetWidth(image), 1, 0, kStep, kStep, rows + 3);
            return;
        }
        BattleHud_SetPrimColour(255, 235, 195, 255);
        Image_Draw(e->x, e->y, image, 0, 0);
        if (n >= 3) {
            // The copy spreads sideways and flattens as it fades: from n 7 to 3, g grows from 2 to
            // 50, the height loss from 4 to 20, and the alpha falls from 255 to 51.
            const std::int32_t g = (8 - n) * (16 - 2 * n);
            Gfx_CallList(gBattleHudHighlightSetupList);
            BattleHud_SetPrimColour(255, 255, 255, static_cast<std::uint8_t>(51 * n - 102));
            BattleHud_DrawScaledImage(e->x - g, e->y - 2 * n + 16, w + 2 * g, h + 4 * n - 32, image);
        }
        if (n >= 1 && n <= 5) {
            // A second copy grows both ways around the picture's middle: from n 5 to 1 the growth
            // goes from 4 to 100 and the alpha from 180 to 36.
            const std::int32_t grow = 4 * (n - 6) * (n - 6);
            BattleHud_SetPrimColour(255, 235, 195, static_cast<std::uint8_t>(36 * n));
            BattleHud_DrawScaledImage(e->x - grow, e->y - grow / 2, w + 2 * grow, h + grow, image);
        }
        if (n == 1) {
            e->value = 2;
            e->framesLeft = 61;
        }
        return;
    }
    if (e->value != 2) {
        return;
    }
    std::uint8_t a = 255;
    if (n <= 15) {
        // For n up to 15 the two parts share no bits, so this adds 195 to 4 * n: 255 at 15,
        // falling to 199 at 1. The count then goes back to 46, which repeats the pulse without the
        // longer first rise from 61.
        a = static_cast<std::uint8_t>((4 * n) | 0xC3);
        if (n == 1) {
            e->framesLeft = 46;
        }
    } else if (n > 30) {
        // The cast wraps the negative result into a rising alpha: 131 at n 61, 191 at 46 and 251
        // at 31. From 30 to 16 it rests at 255.
        a = static_cast<std::uint8_t>(119 - 4 * n);
    }
    BattleHud_SetPrimColour(255, 235, 195, 255);
    Image_Draw(e->x, e->y, image, 0, 0);
    Gfx_CallList(gBattleHudAdditiveSetupList);
    // The pipeline has to finish the picture before the colours change for the glow.
    Put(kPipeSync, 0, 0);
    BattleHud_SetEnvColour(255, 200, 0, 255);
    BattleHud_SetPrimColour(255, 255, 255, a);
    Image_Draw(e->x, e->y, Image_Get(kFrameGroup, 1), 0, 0);
}

// ---- 6. rosters ----

int32_t BattleHud_MapRosterIndex(int32_t side, int32_t index, int32_t second) {
    // Turns a place in a displayed roster into a roster index, or 255 for an empty place. In
    // control mode 2 two players share the roster: with six members split at 3, place 1 is member
    // 1 for the first and member 4 for the second, and place 3 is empty for both. Other modes
    // ignore second.
    constexpr std::int32_t kNone = 255;
    const BattleSide* s = side >= 0 && side < 2 ? gBattle.sides[side] : nullptr;
    if (s == nullptr || index < 0 || index >= s->memberCount) {
        return kNone;
    }
    if (s->controlMode != 2) {
        return index;
    }
    const std::int32_t split = s->splitIndex;
    if (second == 0) {
        return index < split ? index : kNone;
    }
    return index < s->memberCount - split ? index + split : kNone;
}

} // extern "C"
