#pragma once

#include <cstdint>

namespace Kit {

// The path hash under which archives, the resource manager and the game's bridges know every file:
// CRC-64 (polynomial 0x42F0E1EBA9EA3693, most significant bit first) over the bytes up to the NUL,
// register started at all ones and not complemented at the end. Allocates nothing.
std::uint64_t Crc64String(const char* path) noexcept;

// CRC-64/WE: register started at all ones, result complemented. A length of 0 gives 0.
std::uint64_t Crc64(const std::uint8_t* data, std::uint32_t length) noexcept;

// Continues from a register value taken as it is; the result is the complemented register.
std::uint64_t Crc64Update(const std::uint8_t* data, std::uint32_t length, std::uint64_t crc) noexcept;

} // namespace Kit
