/*
 * Checks the CRC-64 functions against fixed values and a bitwise reference. Crc64String returns
 * the raw register, while Crc64 and Crc64Update return its complement, so a finished sum must be
 * inverted before it can seed the next update.
 */
#include "kit/utils/Crc64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Bit by bit, without a table: what the table-driven hash must agree with.
std::uint64_t ReferenceRegister(const std::string& bytes) {
    // Starting from all ones is why an empty string hashes to 0xFFFFFFFFFFFFFFFF and not to zero.
    std::uint64_t reg = ~0ULL;
    for (const char c : bytes) {
        reg ^= static_cast<std::uint64_t>(static_cast<unsigned char>(c)) << 56;
        for (int bit = 0; bit < 8; ++bit) {
            // The top bit is tested before the shift that discards it; when set, the polynomial is
            // folded in.
            reg = (reg >> 63) != 0 ? (reg << 1) ^ 0x42F0E1EBA9EA3693ULL : reg << 1;
        }
    }
    return reg;
}

const std::uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

} // namespace

TEST(Crc64, WorkedValues) {
    struct Case {
        const char* text;
        std::uint64_t pathHash;
        std::uint64_t crc;
    };
    const Case cases[] = {
        {"", 0xFFFFFFFFFFFFFFFFULL, 0},
        {"abc", 0xFB747EC5060B68FDULL, ~0xFB747EC5060B68FDULL},
        {"123456789", 0x9D13A61C0E5B0FF5ULL, 0x62EC59E3F1A4F00AULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        EXPECT_EQ(Kit::Crc64String(c.text), c.pathHash);
        EXPECT_EQ(Kit::Crc64(Bytes(text), static_cast<std::uint32_t>(text.size())), c.crc);
    }
}

TEST(Crc64, EveryByteValueHashesAsUnsigned) {
    // Covers every table entry once, including the bytes of 0x80 and above.
    for (int value = 1; value < 256; ++value) {
        // Values start at 1 because a zero byte would end the C string early.
        const std::string path{static_cast<char>(value), 'x'};
        ASSERT_EQ(Kit::Crc64String(path.c_str()), ReferenceRegister(path)) << value;
    }
    const std::string path = "textures/\xC3\xA9t\xE9/\xFF.png";
    EXPECT_EQ(Kit::Crc64String(path.c_str()), ReferenceRegister(path));
    EXPECT_EQ(Kit::Crc64String("ab\0cd"), Kit::Crc64String("ab"));
}

TEST(Crc64, UpdateContinuesFromAGivenRegister) {
    const std::string all = "shaders/opengl/default.shader.glsl";
    const std::string head = all.substr(0, 11);
    const std::string tail = all.substr(11);
    const std::uint64_t headCrc = Kit::Crc64(Bytes(head), static_cast<std::uint32_t>(head.size()));
    // Inverting headCrc restores the register as it stood after the first 11 bytes, so the tail
    // continues as if never cut.
    EXPECT_EQ(Kit::Crc64Update(Bytes(tail), static_cast<std::uint32_t>(tail.size()), ~headCrc),
              Kit::Crc64(Bytes(all), static_cast<std::uint32_t>(all.size())));
    EXPECT_EQ(Kit::Crc64Update(Bytes(all), static_cast<std::uint32_t>(all.size()), ~0ULL),
              Kit::Crc64(Bytes(all), static_cast<std::uint32_t>(all.size())));
    // With no bytes the register is merely complemented, and the null pointer is accepted.
    EXPECT_EQ(Kit::Crc64Update(nullptr, 0, 0x0123456789ABCDEFULL), ~0x0123456789ABCDEFULL);
}
