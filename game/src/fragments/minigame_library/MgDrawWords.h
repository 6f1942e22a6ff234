#pragma once

// The display-list words the mini-game library writes itself.

#include "../../graphics/DisplayWords.h"

#include <cstdint>

namespace MgDraw {

constexpr std::uint64_t kSetFillColor = 0xF7000000u;
constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::uint64_t kSetCombine = 0xFC000000u;
constexpr std::uint64_t kSetTextureImage = 0xFD000000u;
constexpr std::uint64_t kSetTile = 0xF5000000u;
constexpr std::uint64_t kSetTileSize = 0xF2000000u;
constexpr std::uint64_t kLoadBlock = 0xF3000000u;
constexpr std::uint64_t kLoadTile = 0xF4000000u;
constexpr std::uint64_t kVertexLoad = 0x01000000u;
constexpr std::uint64_t kTwoTriangles = 0x06000000u;
constexpr std::uint64_t kTexRect = 0xE4000000u;
constexpr std::uint64_t kRectHalf1 = 0xE1000000u;
constexpr std::uint64_t kRectHalf2 = 0xF1000000u;
constexpr std::uint64_t kSegment15 = 0xDB06003Cu;

using Game::PutFillRect;

// The sine of an angle in degrees through the game's table (degrees to 65536ths of a turn,
// rounded half away from zero).
float SinDegrees(float degrees);
float CosDegrees(float degrees);

} // namespace MgDraw
