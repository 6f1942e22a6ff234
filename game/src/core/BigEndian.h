#pragma once

// Reading the ROM's big-endian words, and words already converted to host order in place.

#include <cstdint>
#include <cstring>

namespace Game {

inline std::uint32_t ReadBe32(const void* pointer) {
    const auto* p = static_cast<const std::uint8_t*>(pointer);
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

inline std::uint16_t ReadBe16(const void* pointer) {
    const auto* p = static_cast<const std::uint8_t*>(pointer);
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

inline std::uint32_t HostWord(const void* base, std::size_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, static_cast<const std::uint8_t*>(base) + offset, sizeof value);
    return value;
}

// The big-endian word at the offset, rewritten in host order.
inline void SwapWordInPlace(void* base, std::size_t offset) {
    auto* p = static_cast<std::uint8_t*>(base) + offset;
    const std::uint32_t value = ReadBe32(p);
    std::memcpy(p, &value, sizeof value);
}

// The big-endian half-word at the offset, rewritten in host order.
inline void SwapHalfInPlace(void* base, std::size_t offset) {
    auto* p = static_cast<std::uint8_t*>(base) + offset;
    const std::uint16_t value = ReadBe16(p);
    std::memcpy(p, &value, sizeof value);
}

inline void WriteBe32(void* pointer, std::uint32_t value) {
    auto* p = static_cast<std::uint8_t*>(pointer);
    p[0] = static_cast<std::uint8_t>(value >> 24);
    p[1] = static_cast<std::uint8_t>(value >> 16);
    p[2] = static_cast<std::uint8_t>(value >> 8);
    p[3] = static_cast<std::uint8_t>(value);
}

} // namespace Game
