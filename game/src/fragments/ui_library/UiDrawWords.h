#pragma once

// What the library's drawing files share: the render modes and colour combiners it draws in, the
// colour words, the opening and closing lists around an operation, whole images as pieces and the
// fills.

#include "../../graphics/DisplayWords.h"

#include "game/fragments/ui_library/UiLibrary.h"
#include "game/graphics/Images.h"
#include "game/graphics/TexturedRects.h"

#include <cstdint>

namespace Game::UiLib {

// Images with alpha (frames, icons), opaque surfaces, translucent drawing.
constexpr std::uint32_t kModeAlphaImage = 0x0F0A7008u;
constexpr std::uint32_t kModeOpaque = 0x0F0A4000u;
constexpr std::uint32_t kModeTranslucent = 0x00504240u;

struct CombinePair {
    std::uint64_t w0;
    std::uint64_t w1;
};
// Texture x primitive, colour and alpha.
constexpr CombinePair kTextureTimesPrim{0xFC119623u, 0xFF2FFFFFu};
// Primitive + (environment - primitive) x texture: dark texels the primitive, light the environment.
constexpr CombinePair kTwoColourRamp{0xFC50D2A1u, 0x33A5B6DBu};
// Environment + (primitive - environment) x texture.
constexpr CombinePair kEnvironmentRamp{0xFC30B261u, 0x5566FF7Fu};
// Two cycles with a black primitive: the environment colour alone.
constexpr CombinePair kSolidEnvironment{0xFC71FFFFu, 0xFFFEFC38u};
// With a black primitive: the vertices' colour.
constexpr CombinePair kShade{0xFC71FEE3u, 0x44FE793Cu};

constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;

// Fills opaque from this alpha on, images from 0.99 on.
constexpr float kOpaqueFillAlpha = 0.98f;
constexpr float kOpaqueImageAlpha = 0.99f;

inline void Open() {
    Gfx_CallList(g2dSetupList);
}

inline void Close() {
    Gfx_CallList(g2dRestoreList);
}

// A pipe sync, then the render mode.
inline void PutMode(std::uint32_t mode) {
    Put(kPipeSync, 0);
    Put(kRenderMode, mode);
}

inline void PutCombine(const CombinePair& pair) {
    Put(pair.w0, pair.w1);
}

inline void PutPrim(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    Put(kSetPrimColor, Rgba(r, g, b, a));
}

inline void PutEnv(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    Put(kSetEnvColor, Rgba(r, g, b, a));
}

inline void PutPrim(const UiColor& c, std::uint8_t a) {
    PutPrim(c.r, c.g, c.b, a);
}

inline void PutEnv(const UiColor& c, std::uint8_t a) {
    PutEnv(c.r, c.g, c.b, a);
}

// alpha x 255, kept in 0..255.
std::uint8_t AlphaByte(float alpha);
// The render mode of an image tinted with the alpha.
std::uint32_t ImageMode(float alpha);
// The image loaded as the texture, clamped.
void LoadImage(const ImageRecord* image);
// The loaded image's whole texture at (x, y), one texel a pixel.
void DrawWholeImage(const ImageRecord* image, float x, float y);
// Opens, sets texture x primitive in the colour and the image's mode for the alpha, loads the image
// and draws it whole at (x, y), closes. Nothing for a null image.
void DrawTintedImage(const ImageRecord* image, std::int32_t x, std::int32_t y, std::uint8_t r, std::uint8_t g,
                     std::uint8_t b, float alpha);

// Fills: the opaque set-up (solid environment colour) from kOpaqueFillAlpha on, else the
// translucent one; then each rectangle in the environment colour over a black primitive.
void BeginFill(float alpha);
void FillColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, float alpha);
void FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

// A texture piece drawn as a flipped rectangle: s runs down the screen, t across.
void DrawFlippedPiece(float s, float t, float x, float y, float width, float height, float stepS,
                      float stepT);

// The ramp or the flipped ramp over the box, without opening or closing.
void DrawGradientPiece(std::int32_t vertical, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height, const UiColor& high, const UiColor& low);

} // namespace Game::UiLib
