// Texture pieces in screen floats, the scissors of the library, and the small drawing helpers its
// files share: tinted whole images, fills and the gradient ramp.

#include "game/fragments/ui_library/UiLibrary.h"

#include "UiDrawWords.h"

#include "game/core/RenderTargets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using Game::Put;

// Turns texture pieces given in floats into rectangle commands, cut to the 640 x 480 screen, and
// sets the clipping area for other drawing. Normal and flipped pieces both end in Piece, which
// moves the texture start along with a cut left or top edge. A piece draws from whatever texture
// is loaded, so image, mode and colours have to be set before it. Whole images and gradients do
// that themselves, while fills are split into setup, colour and rectangle.
constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 480.0f;
constexpr std::uint64_t kTexRect = 0xE4000000u;
constexpr std::uint64_t kTexRectFlip = 0xE5000000u;
constexpr std::uint64_t kRectHalf1 = 0xE1000000u;
constexpr std::uint64_t kRectHalf2 = 0xF1000000u;

// A corner in quarter pixels, as both rectangle commands take it (12 bits a coordinate).
std::uint64_t QuarterCorner(std::int32_t x4, std::int32_t y4) {
    // After the cuts the largest x is 640 * 4 = 2560, which fits in 12 bits; the mask keeps one
    // coordinate out of the other's bits.
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(x4) & 0xFFFu) << 12 |
           (static_cast<std::uint32_t>(y4) & 0xFFFu);
}

// Cuts to 16 bits first, so that a negative value does not spread its sign into the upper half
// when the two are joined.
std::uint64_t Half(std::int32_t value) {
    return static_cast<std::uint16_t>(value);
}

// 1024 a texel, halves away from zero.
std::int32_t StepWord(float step) {
    // A step of 1 becomes 1024, and 0.5, which doubles the size on screen, becomes 512.
    return static_cast<std::int32_t>(std::lround(1024.0f * step));
}

// In a flipped rectangle s runs down the screen and t across; the cuts move whichever runs along
// the cut axis.
void Piece(bool flip, float s, float t, float x, float y, float width, float height, float stepS,
           float stepT) {
    // A piece with no size or wholly off the screen adds no commands, so the cuts below have
    // something left to show.
    if (y >= kScreenHeight || x >= kScreenWidth || width <= 0.0f || height <= 0.0f || x + width <= 0.0f ||
        y + height <= 0.0f) {
        return;
    }
    // These are references: changing across or down changes s or t itself, which is what gets
    // written at the end.
    float& across = flip ? t : s;
    float& down = flip ? s : t;
    const float acrossStep = flip ? stepT : stepS;
    const float downStep = flip ? stepS : stepT;
    if (x < 0.0f) {
        // Skips the texels that fall off the left: x = -10 with step 1 raises the start by 10 and
        // cuts a width of 50 to 40. This has to happen before x is set to 0.
        across = std::trunc(across - x * acrossStep);
        width += x;
        x = 0.0f;
    }
    if (y < 0.0f) {
        down = std::trunc(down - y * downStep);
        height += y;
        y = 0.0f;
    }
    // Cutting the right and bottom needs no texture change, because the start corner stays where
    // it is.
    width = std::min(width, kScreenWidth - x);
    height = std::min(height, kScreenHeight - y);
    const auto x0 = static_cast<std::int32_t>(x * 4.0f);
    const auto y0 = static_cast<std::int32_t>(y * 4.0f);
    // The far edge is converted from the sum, not from a rounded width, so pieces that share an
    // edge meet without a gap.
    const auto x1 = static_cast<std::int32_t>((x + width) * 4.0f);
    const auto y1 = static_cast<std::int32_t>((y + height) * 4.0f);
    // The far corner goes in the first word and the near corner in the second. The two half
    // commands that follow belong to this rectangle, so nothing may be put between them.
    Put((flip ? kTexRectFlip : kTexRect) | QuarterCorner(x1, y1), QuarterCorner(x0, y0));
    // Texture coordinates are written at 32 to a texel.
    Put(kRectHalf1,
        Half(static_cast<std::int32_t>(s * 32.0f)) << 16 | Half(static_cast<std::int32_t>(t * 32.0f)));
    Put(kRectHalf2, Half(StepWord(stepS)) << 16 | Half(StepWord(stepT)));
}

} // namespace

namespace Game::UiLib {

std::uint8_t AlphaByte(float alpha) {
    // Clamped before the cast, since converting a float outside the byte's range is undefined. The
    // fraction is dropped, so 0.5 gives 127.
    return static_cast<std::uint8_t>(std::clamp(alpha * 255.0f, 0.0f, 255.0f));
}

std::uint32_t ImageMode(float alpha) {
    return alpha >= kOpaqueImageAlpha ? kModeAlphaImage : kModeTranslucent;
}

void LoadImage(const ImageRecord* image) {
    Image_LoadTexture(image);
}

void DrawWholeImage(const ImageRecord* image, float x, float y) {
    UiLib_DrawTexPiece(0.0f, 0.0f, x, y, static_cast<float>(Image_GetWidth(image)),
                       static_cast<float>(Image_GetHeight(image)), 1.0f, 1.0f);
}

void DrawTintedImage(const ImageRecord* image, std::int32_t x, std::int32_t y, std::uint8_t r, std::uint8_t g,
                     std::uint8_t b, float alpha) {
    // Returns before Open(), so a null image leaves no drawing begun.
    if (image == nullptr) {
        return;
    }
    Open();
    PutMode(ImageMode(alpha));
    PutCombine(kTextureTimesPrim);
    // The texture is multiplied by this colour, so white at full alpha leaves the image as it is.
    PutPrim(r, g, b, AlphaByte(alpha));
    LoadImage(image);
    DrawWholeImage(image, static_cast<float>(x), static_cast<float>(y));
    Close();
}

// Comes first in a fill. From the opaque limit up, the colour is taken from the environment colour
// that FillColor sets; below it, the translucent setup list is used as it stands.
void BeginFill(float alpha) {
    if (alpha >= kOpaqueFillAlpha) {
        Gfx_CallList(gOpaqueFillSetupList);
        PutCombine(kSolidEnvironment);
    } else {
        Gfx_CallList(gXluFillSetupList);
    }
}

void FillColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, float alpha) {
    PutEnv(r, g, b, AlphaByte(alpha));
}

void FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    Gfx_FillRectRgba(x, y, width, height, 0, 0, 0, 255);
}

void DrawFlippedPiece(float s, float t, float x, float y, float width, float height, float stepS,
                      float stepT) {
    Piece(true, s, t, x, y, width, height, stepS, stepT);
}

// Stretches the ramp once over the whole size: 32 texels over 128 pixels is a step of 0.25. The
// other step is 0, so each line across the gradient has one colour.
void DrawGradientPiece(std::int32_t vertical, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height, const UiColor& high, const UiColor& low) {
    const ImageRecord* ramp = gUiLibImages.gradientRamp;
    PutMode(kModeOpaque);
    PutCombine(kTwoColourRamp);
    PutEnv(high, 255);
    PutPrim(low, 255);
    LoadImage(ramp);
    const auto texels = static_cast<float>(Image_GetWidth(ramp));
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    if (vertical != 0) {
        // The flipped piece makes s run down the screen, so the same ramp serves the vertical
        // gradient.
        DrawFlippedPiece(0.0f, 0.0f, fx, fy, static_cast<float>(width), static_cast<float>(height),
                         texels / static_cast<float>(height), 0.0f);
    } else {
        UiLib_DrawTexPiece(0.0f, 0.0f, fx, fy, static_cast<float>(width), static_cast<float>(height),
                           texels / static_cast<float>(width), 0.0f);
    }
}

} // namespace Game::UiLib

extern "C" {

void UiLib_DrawTexPiece(float s, float t, float x, float y, float width, float height, float stepS,
                        float stepT) {
    Piece(false, s, t, x, y, width, height, stepS, stepT);
}

// Only negative sizes are raised to 0; the position is passed on unchanged.
void UiLib_SetScissorClamped(int32_t x, int32_t y, int32_t width, int32_t height) {
    Gfx_SetScissor(&gDlCursor, x, y, std::max(width, 0), std::max(height, 0));
}

// Clamps the edges, not the size, so the part off the screen is lost: x = -20 with width 100
// becomes 0 to 80. The far edges are held at or after the near ones, so a negative size gives an
// empty area.
void UiLib_SetScissorToRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t highRes) {
    const std::int32_t screenWidth = highRes != 0 ? 640 : 320;
    const std::int32_t screenHeight = highRes != 0 ? 480 : 240;
    const std::int32_t left = std::clamp(x, 0, screenWidth);
    const std::int32_t top = std::clamp(y, 0, screenHeight);
    const std::int32_t right = std::clamp(x + width, left, screenWidth);
    const std::int32_t bottom = std::clamp(y + height, top, screenHeight);
    Gfx_SetScissor(&gDlCursor, left, top, right - left, bottom - top);
}

void UiLib_ResetScissor(void) {
    Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
}

void UiLib_SetRectScissor(const UiRect* rect) {
    if (rect != nullptr) {
        UiLib_SetScissorClamped(rect->x, rect->y, rect->width, rect->height);
    }
}

void UiLib_SetWindowScissor(const UiRect* rect) {
    if (rect == nullptr) {
        return;
    }
    // The same inset as UiLib_GetWindowInnerRect, but a side under 20 gives 0 where the plain
    // subtraction could go negative.
    const std::int32_t width = rect->width < 20 ? 0 : rect->width - 19;
    const std::int32_t height = rect->height < 20 ? 0 : rect->height - 19;
    Gfx_SetScissor(&gDlCursor, rect->x + 8, rect->y + 8, width, height);
}

} // extern "C"
