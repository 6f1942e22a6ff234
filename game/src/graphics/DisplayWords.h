#pragma once

// Small helpers of the code that writes display lists: a command at the cursor, a pointer as a
// command word, a resolved matrix command, a fill rectangle and an RGBA colour word.

#include "game/core/DisplayBuffers.h"

#include <cstdint>

namespace Game {

// Command words the drawing code writes over and over.
constexpr std::uint64_t kPipeSync = 0xE7000000u;
constexpr std::uint64_t kLoadSync = 0xE6000000u;
constexpr std::uint64_t kCallList = 0xDE000000u;
constexpr std::uint64_t kBranchList = 0xDE010000u;
constexpr std::uint64_t kEndList = 0xDF000000u;
constexpr std::uint64_t kRenderMode = 0xE200001Cu; // other-mode L, the render-mode bits
constexpr std::uint64_t kCycleType = 0xE3000A01u;  // other-mode H, shift 20 width 2
constexpr std::uint64_t kFillRect = 0xF6000000u;
constexpr std::uint64_t kTextureOn = 0xD7000002u;
constexpr std::uint64_t kTextureOff = 0xD7000000u;
constexpr std::uint64_t kGeometryMode = 0xD9000000u; // | the 24-bit mask of the bits kept
constexpr std::uint64_t kLoadModelview = 0xDA380003u;
constexpr std::uint64_t kLoadProjection = 0xDA380007u;

inline void Put(std::uint64_t w0, std::uint64_t w1) {
    Gfx_Put(&gDlCursor, w0, w1);
}

inline std::uint64_t PointerWord(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// A matrix command whose matrix the host resolved; nothing when it cannot be resolved.
inline void PutMatrix(std::uint64_t w0, const void* matrix) {
    if (void* resolved = Port_ResolveMatrix(PointerWord(matrix))) {
        Put(w0, PointerWord(resolved));
    }
}

// A rectangle corner in the 10.2 form of the fill rectangle.
inline std::uint64_t FillCorner(std::int32_t x, std::int32_t y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x * 4) & 0xFFFu) << 12) |
           (static_cast<std::uint32_t>(y * 4) & 0xFFFu);
}

// The fill rectangle of the corners (x0, y0) and (x1, y1), both included, as the command takes them.
inline void PutFillRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    Put(kFillRect | FillCorner(x1, y1), FillCorner(x0, y0));
}

// R in the most significant byte.
inline std::uint32_t Rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return static_cast<std::uint32_t>(r) << 24 | static_cast<std::uint32_t>(g) << 16 |
           static_cast<std::uint32_t>(b) << 8 | a;
}

} // namespace Game
