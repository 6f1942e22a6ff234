/*
 * Decodes hand-made coefficient blocks and checks the resulting samples and 16-bit pixels.
 * Port_RunJpegTask works in place: the buffer that holds the coefficients is overwritten with the
 * pixels, so a test builds a new buffer for each run it expects to write. Blocks with only a DC
 * term and tables of ones keep every expected colour simple to work out. A pixel has five bits
 * each of red, green and blue, with a lowest bit that is set in every expected value.
 */
#include "port/runtime/JpegTask.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

// With a table of ones the quantisation step leaves the coefficients as they are.
std::array<std::uint16_t, 64> Ones() {
    std::array<std::uint16_t, 64> t;
    t.fill(1);
    return t;
}

// A macroblock whose blocks hold only DC terms: a DC term of 8v decodes to v everywhere.
std::vector<std::int16_t> DcMacroblock(std::initializer_list<int> dcTerms) {
    // There is room for six blocks whatever the mode, and blocks without a term stay zero. The
    // list must not hold more than six terms, since the loop below does not check.
    std::vector<std::int16_t> buffer(64 * 6, 0);
    int block = 0;
    for (int dc : dcTerms) {
        buffer[64 * block++] = static_cast<std::int16_t>(dc);
    }
    return buffer;
}

TEST(JpegTask, LoneDcTermDecodesFlat) {
    // The remaining 63 coefficients are zero, so the output is 1024 / 8 = 128 throughout.
    std::int16_t coefficients[64] = {1024};
    const auto table = Ones();
    float out[64];
    Port_JpegDecodeBlock(coefficients, table.data(), out);
    for (float v : out) {
        EXPECT_NEAR(v, 128.0f, 1e-3f);
    }
}

TEST(JpegTask, ColourExtremes) {
    struct Case {
        const char* name;
        int y, cb, cr;
        std::uint16_t pixel;
    };
    // The terms are eight times the sample: 2040 is 255, and 1024 is 128, the neutral chroma
    // value.
    const Case cases[] = {
        {"white", 2040, 1024, 1024, 0xFFFF},
        {"black", 0, 1024, 1024, 0x0001},
        // R = 255 + 1.402 x 127 clips to 31; G = 255 - 0.714136 x 127 = 164.3 gives 20.
        {"red clips above 255 to 31", 2040, 1024, 2040, static_cast<std::uint16_t>(31 << 11 | 20 << 6 | 31 << 1 | 1)},
        // Cb' = Cr' = -128: R and B fall below 0; G = (0.344136 + 0.714136) x 128 = 135.5 gives 16.
        {"negative channels give 0", 0, 0, 0, static_cast<std::uint16_t>(16 << 6 | 1)},
    };
    const auto table = Ones();
    for (const Case& c : cases) {
        auto buffer = DcMacroblock({c.y, c.y, c.y, c.y, c.cb, c.cr});
        JpegTaskParams params{buffer.data(), 1, 2, table.data(), table.data(), table.data()};
        Port_RunJpegTask(&params);
        const auto* pixels = reinterpret_cast<const std::uint16_t*>(buffer.data());
        for (int i = 0; i < 256; ++i) {
            // An assertion ends the test at the first wrong pixel instead of reporting up to 256
            // of them.
            ASSERT_EQ(pixels[i], c.pixel) << c.name << " pixel " << i;
        }
    }
}

TEST(JpegTask, QuadrantsAndChromaPlacement) {
    // 4:2:0: Y0 top left ... Y3 bottom right.
    const auto table = Ones();
    auto buffer = DcMacroblock({0, 8 * 64, 8 * 128, 8 * 192, 1024, 1024});
    JpegTaskParams params{buffer.data(), 1, 1, table.data(), table.data(), table.data()};
    Port_RunJpegTask(&params);
    const auto* pixels = reinterpret_cast<const std::uint16_t*>(buffer.data());
    // The sample loses its low three bits and is repeated in the three channels: 64 becomes 8 in
    // each.
    auto gray = [](int v) { return static_cast<std::uint16_t>((v >> 3) << 11 | (v >> 3) << 6 | (v >> 3) << 1 | 1); };
    // Rows are 16 pixels long, so index 15 ends the first row in Y1, 8 x 16 starts row 8 in Y2,
    // and 255 is the last pixel of Y3.
    EXPECT_EQ(pixels[0], gray(0));
    EXPECT_EQ(pixels[15], gray(64));
    EXPECT_EQ(pixels[8 * 16], gray(128));
    EXPECT_EQ(pixels[15 * 16 + 15], gray(192));
}

TEST(JpegTask, ModeZeroWritesHalfTheBytesAndBadBlocksNothing) {
    const auto table = Ones();
    auto buffer = DcMacroblock({2040, 2040, 1024, 1024});
    // Mode 0 has Y0, Y1, Cb, Cr at 0, 64, 128, 192; what follows must stay.
    for (int i = 256; i < 384; ++i) {
        buffer[i] = 0x5555;
    }
    const std::vector<std::int16_t> before = buffer;
    JpegTaskParams params{buffer.data(), 1, 0, table.data(), table.data(), table.data()};
    Port_RunJpegTask(&params);
    const auto* pixels = reinterpret_cast<const std::uint16_t*>(buffer.data());
    // Two luma blocks make 16 x 8 = 128 pixels, or 256 bytes.
    for (int i = 0; i < 128; ++i) {
        ASSERT_EQ(pixels[i], 0xFFFF) << i;
    }
    // The comparison starts right behind the pixels, so it covers the two chroma blocks, which are
    // read but not written, as well as the filler.
    EXPECT_TRUE(std::equal(buffer.begin() + 128, buffer.end(), before.begin() + 128)) << "only 256 bytes written";

    auto untouched = DcMacroblock({2040});
    const auto copy = untouched;
    // A count of zero, a missing table and missing parameters each have to return before the
    // buffer is touched.
    JpegTaskParams noCount{untouched.data(), 0, 1, table.data(), table.data(), table.data()};
    Port_RunJpegTask(&noCount);
    JpegTaskParams noTable{untouched.data(), 1, 1, table.data(), nullptr, table.data()};
    Port_RunJpegTask(&noTable);
    Port_RunJpegTask(nullptr);
    EXPECT_EQ(untouched, copy);
}

} // namespace
