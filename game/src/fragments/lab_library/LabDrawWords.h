#pragma once

// The few display-list words the Lab library writes itself: colours and fill rectangles.

#include "../../graphics/DisplayWords.h"

#include <cstdint>

namespace LabDraw {

constexpr std::uint64_t kFillRect = 0xF6000000u;
constexpr std::uint64_t kSetFillColor = 0xF7000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;

// A rectangle corner in the 10.2 form of G_FILLRECT.
inline std::uint64_t FillCorner(std::int32_t x, std::int32_t y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x * 4) & 0xFFFu) << 12) |
           (static_cast<std::uint32_t>(y * 4) & 0xFFFu);
}

// The fill rectangle of the corners (x0, y0) and (x1, y1) as the command takes them.
inline void PutFillRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    Game::Put(kFillRect | FillCorner(x1, y1), FillCorner(x0, y0));
}

// Pipe sync, then the environment colour.
inline void PutEnvColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    Game::Put(Game::kPipeSync, 0);
    Game::Put(kSetEnvColor, Game::Rgba(r, g, b, a));
}

// Pipe sync, the environment colour and the render mode.
inline void PutEnvColorAndMode(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
                               std::uint32_t renderMode) {
    PutEnvColor(r, g, b, a);
    Game::Put(Game::kRenderMode, renderMode);
}

} // namespace LabDraw
