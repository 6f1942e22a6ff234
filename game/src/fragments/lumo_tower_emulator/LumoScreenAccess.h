#pragma once

// What the screen's drawing files share: pixel access, clipping and the sprite sheet.

#include "game/fragments/lumo_tower_emulator/LumoScreen.h"

#include <cstdint>
#include <initializer_list>

namespace LumoScreenDetail {

inline std::uint16_t Load(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

inline std::uint32_t Load32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(Load(p)) << 16 | Load(p + 2);
}

inline void Store(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}

inline std::uint8_t* Pixel(const LumoCanvas* dst, std::int32_t x, std::int32_t y) {
    return dst->pixels + (static_cast<std::intptr_t>(y) * LUMO_FRAME_WIDTH + x) * 2;
}

inline bool Inside(const LumoCanvas* dst, std::int32_t x, std::int32_t y) {
    return x >= 0 && x < static_cast<std::int32_t>(LUMO_FRAME_WIDTH) && y >= 0 && y < dst->rows;
}

// The field value f (0..31) of R (bits 11-15), G (6-10) or B (1-5).
inline std::uint32_t Field(std::uint16_t v, std::uint32_t shift) {
    return v >> shift & 31u;
}

// Each of the colour's R, G and B times k / d, alpha 0.
inline std::uint16_t Scale(std::uint16_t colour, std::uint32_t k, std::uint32_t d) {
    return static_cast<std::uint16_t>((Field(colour, 11) * k / d) << 11 | (Field(colour, 6) * k / d) << 6 |
                                      (Field(colour, 1) * k / d) << 1);
}

// R, G and B added, each at most 31; alpha 0.
inline std::uint16_t AddSaturated(std::uint16_t a, std::uint16_t b) {
    std::uint32_t out = 0;
    for (const std::uint32_t shift : {11u, 6u, 1u}) {
        const std::uint32_t sum = Field(a, shift) + Field(b, shift);
        out |= (sum > 31 ? 31 : sum) << shift;
    }
    return static_cast<std::uint16_t>(out);
}

// Narrows the rectangle (x, y, w, h) to the canvas; skipX and skipY are how much of its left and
// top were cut. False when nothing is left or the canvas has no pixels.
bool Clip(const LumoCanvas* dst, std::int32_t& x, std::int32_t& y, std::int32_t& w, std::int32_t& h,
          std::int32_t& skipX, std::int32_t& skipY);

// The sprite sheet's bytes at `at`, null without a sheet or past its end.
const std::uint8_t* Art(std::uint32_t at, std::uint32_t bytes);

} // namespace LumoScreenDetail
