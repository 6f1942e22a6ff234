#pragma once

// The byte order of the enhancement files, little-endian whatever the host.

#include <cstdint>

namespace Port::Enhancements {

inline void PutLe16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void PutLe32(std::uint8_t* p, std::uint32_t v) {
    PutLe16(p, v & 0xFFFF);
    PutLe16(p + 2, v >> 16);
}

inline std::uint16_t GetLe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline std::uint32_t GetLe32(const std::uint8_t* p) {
    return GetLe16(p) | static_cast<std::uint32_t>(GetLe16(p + 2)) << 16;
}

} // namespace Port::Enhancements
