// The Lab's digits: a number split into its digits, and a pair of two-digit counters with a slash.

#include "game/fragments/lab_library/LabDrawing.h"

#include "game/graphics/TexturedRects.h"

#include <cstdint>

namespace {

constexpr std::int32_t kGlyphWidth = 8;
constexpr std::int32_t kGlyphHeight = 14;
constexpr std::int32_t kSlash = 10;

void Glyph(std::int32_t x, std::int32_t y, std::int32_t n) {
    Gfx_DrawTexRect(x, y, kGlyphWidth, kGlyphHeight, n * kGlyphWidth * 32, 0, 1024, 1024, 0);
}

// Its last two digits, the tens only from 10 up.
void TwoDigits(std::int32_t tensX, std::int32_t onesX, std::int32_t y, std::uint16_t value) {
    std::uint8_t digits[3];
    LabLib_SplitDigits(digits, value, 0);
    if (digits[1] != LAB_DIGIT_BLANK) {
        Glyph(tensX, y, digits[1]);
    }
    Glyph(onesX, y, digits[0]);
}

} // namespace

extern "C" {

void LabLib_SplitDigits(uint8_t out[3], uint16_t value, int32_t keepZeros) {
    const std::uint8_t blank = keepZeros != 0 ? 0 : LAB_DIGIT_BLANK;
    out[0] = static_cast<std::uint8_t>(value % 10);
    out[1] = value < 10 ? blank : static_cast<std::uint8_t>(value / 10 % 10);
    out[2] = value < 100 ? blank : static_cast<std::uint8_t>(value / 100 % 10);
}

void LabLib_DrawNumberPair(int32_t x, int32_t y, int32_t digitGap, int32_t slashGap, uint16_t a, uint16_t b) {
    TwoDigits(x, x + digitGap + 8, y, a);
    Glyph(x + digitGap + slashGap + 16, y, kSlash);
    TwoDigits(x + digitGap + 2 * slashGap + 24, x + 2 * digitGap + 2 * slashGap + 32, y, b);
}

} // extern "C"
