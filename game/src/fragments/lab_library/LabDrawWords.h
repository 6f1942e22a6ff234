#pragma once

// The few display-list words the Lab library writes itself: colours and fill rectangles.

#include "../../graphics/DisplayWords.h"

#include <cstdint>

namespace LabDraw {

constexpr std::uint64_t kSetFillColor = 0xF7000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;

using Game::FillCorner;
using Game::PutFillRect;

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
