#pragma once

// How the handheld-style engine and its chip read the game's resident data: one console address
// at a time, through the game's address conversion, so that a script or table that is not mapped
// is seen as such instead of being read from a stray pointer.

#include "game/core/Segments.h"

#include <cstdint>

namespace Game::Sound {

// Null when the address does not convert to host memory.
inline const std::uint8_t* LumoConsoleByte(std::uint32_t address) {
    const std::uint64_t host = Addr_ToHost(address);
    return host > 0xFFFFFFFFull ? reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(host))
                                : nullptr;
}

// Big-endian fields of resident records; false when any byte is unreadable.
inline bool LumoReadBytes(std::uint32_t address, std::uint8_t* out, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* p = LumoConsoleByte(address + i);
        if (p == nullptr) {
            return false;
        }
        out[i] = *p;
    }
    return true;
}

} // namespace Game::Sound
