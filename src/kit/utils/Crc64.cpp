/*
 * Computes 64-bit CRCs one byte at a time, highest bit first, through a 256-entry table built at
 * compile time. Crc64 and Crc64String both start from an all-ones register, but only the buffer
 * functions invert it at the end, so the same bytes give complementary values in the two forms.
 */
#include "kit/utils/Crc64.h"

#include <array>

namespace Kit {
namespace {

constexpr std::uint64_t kPolynomial = 0x42F0E1EBA9EA3693ULL;

constexpr std::array<std::uint64_t, 256> MakeTable() {
    std::array<std::uint64_t, 256> table{};
    for (std::uint64_t i = 0; i < 256; ++i) {
        // The index sits in the top byte, and eight shifts push it out. For i = 1 the bit leaves
        // on the eighth shift, so entry 1 is the polynomial itself.
        std::uint64_t reg = i << 56;
        for (int bit = 0; bit < 8; ++bit) {
            reg = (reg & (1ULL << 63)) != 0 ? (reg << 1) ^ kPolynomial : reg << 1;
        }
        table[i] = reg;
    }
    return table;
}

constexpr std::array<std::uint64_t, 256> kTable = MakeTable();

static_assert(kTable[1] == 0x42F0E1EBA9EA3693ULL && kTable[2] == 0x85E1C3D753D46D26ULL &&
              kTable[3] == 0xC711223CFA3E5BB5ULL);

inline std::uint64_t Step(std::uint64_t reg, std::uint8_t byte) {
    return (reg << 8) ^ kTable[static_cast<std::uint8_t>(reg >> 56) ^ byte];
}

} // namespace

std::uint64_t Crc64String(const char* path) noexcept {
    std::uint64_t reg = ~0ULL;
    // Stops at the terminator, so path must not be null; an empty string returns all ones.
    for (const char* p = path; *p != '\0'; ++p) {
        reg = Step(reg, static_cast<std::uint8_t>(*p));
    }
    return reg;
}

// Takes crc as the raw register and returns it inverted; from all ones, a length of 0 gives 0.
std::uint64_t Crc64Update(const std::uint8_t* data, std::uint32_t length, std::uint64_t crc) noexcept {
    for (std::uint32_t i = 0; i < length; ++i) {
        crc = Step(crc, data[i]);
    }
    return ~crc;
}

std::uint64_t Crc64(const std::uint8_t* data, std::uint32_t length) noexcept {
    return Crc64Update(data, length, ~0ULL);
}

} // namespace Kit
