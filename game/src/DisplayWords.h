#pragma once

// Small helpers of the code that writes display lists: a command at the cursor, a pointer as a
// command word, and an RGBA colour word.

#include "game/DisplayBuffers.h"

#include <cstdint>

namespace Game {

inline void Put(std::uint64_t w0, std::uint64_t w1) {
    Gfx_Put(&gDlCursor, w0, w1);
}

inline std::uint64_t PointerWord(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// R in the most significant byte.
inline std::uint32_t Rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return static_cast<std::uint32_t>(r) << 24 | static_cast<std::uint32_t>(g) << 16 |
           static_cast<std::uint32_t>(b) << 8 | a;
}

} // namespace Game
