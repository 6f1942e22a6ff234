/*
 * Checks the LZ and sprite decoders against streams written by hand, where the expected bytes can
 * be worked out on paper, and against the test encoders over many sizes and modes. The sprite
 * tests go from single planes of packed two-bit values, through the delta step, to whole sprites
 * with header and mode. Failure cases matter as much as good ones: a stream that is cut short, too
 * long or out of range must return false and leave an empty result.
 */
#include "port/launcher/LumoPictureDecoding.h"

#include "support/LumoCoverRomBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace L = Port::Launcher;
using Bytes = std::vector<std::uint8_t>;

Bytes Repeat(Bytes piece, int times) {
    Bytes all;
    for (int i = 0; i < times; ++i) {
        all.insert(all.end(), piece.begin(), piece.end());
    }
    return all;
}

Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(LumoLz, EachCommandExpandsAsWritten) {
    const Bytes kilobyte = KorvaneTest::LumoPictureBytes(1024, 3);
    // 0xEF is the long form: 111, then command 011 for zeros, then the two top bits of the count.
    // With 0xFF below them the count is 0x3FF + 1 = 1,024.
    const Bytes fill = Repeat({0xEF, 0xFF}, 8); // eight long zero fills of 1,024 bytes
    // In the short form the top three bits are the command and the low five the count less one, so
    // 0x22 is command 1, three times. For copies, an operand with bit 7 set counts back from the
    // end of the output, 0x80 meaning the last byte; otherwise two bytes, high one first, give an
    // absolute start. A copy may read bytes it has just written, which is how one 0x0C becomes
    // six.
    const struct {
        const char* name;
        Bytes stream;
        bool ok;
        Bytes out;
    } cases[] = {
        {"the end alone", {0xFF}, true, {}},
        {"literal", {0x01, 0x41, 0x42, 0xFF}, true, {0x41, 0x42}},
        {"one byte three times", {0x22, 0x7A, 0xFF}, true, {0x7A, 0x7A, 0x7A}},
        {"two bytes in turn", {0x44, 0x01, 0x02, 0xFF}, true, {0x01, 0x02, 0x01, 0x02, 0x01}},
        {"zeros", {0x61, 0xFF}, true, {0, 0}},
        {"copy of the last byte, five more times",
         {0x02, 0x0A, 0x0B, 0x0C, 0x84, 0x80, 0xFF},
         true,
         {0x0A, 0x0B, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C}},
        {"copy from an absolute start",
         {0x02, 0x0A, 0x0B, 0x0C, 0x81, 0x00, 0x01, 0xFF},
         true,
         {0x0A, 0x0B, 0x0C, 0x0B, 0x0C}},
        {"absolute start at the end", {0x02, 0x0A, 0x0B, 0x0C, 0x80, 0x00, 0x03, 0xFF}, false, {}},
        {"relative start before the first byte", {0x00, 0x41, 0x81, 0x81, 0xFF}, false, {}},
        {"copy with reversed bits", {0x01, 0x01, 0xC3, 0xA1, 0x81, 0xFF}, true, {0x01, 0xC3, 0x80, 0xC3}},
        {"copy backward",
         {0x02, 0x01, 0x02, 0x03, 0xC2, 0x80, 0xFF},
         true,
         {0x01, 0x02, 0x03, 0x03, 0x02, 0x01}},
        {"copy backward below the start", {0x02, 0x01, 0x02, 0x03, 0xC3, 0x80, 0xFF}, false, {}},
        {"long literal of 1,024", Join(Join({0xE3, 0xFF}, kilobyte), {0xFF}), true, kilobyte},
        {"long command 7", {0xFC, 0x00, 0xFF}, false, {}},
        {"exactly 8,192 bytes", Join(fill, {0xFF}), true, Bytes(8192, 0)},
        {"one byte over 8,192", Join(fill, {0x60, 0xFF}), false, {}},
        {"a long command over the limit at once",
         {0xEF, 0xFF, 0xEF, 0xFF, 0xEF, 0xFF, 0xEF, 0xFF, 0xEF, 0xFF, 0xEF, 0xFF, 0xEF, 0xFF, 0xEC, 0x00,
          0xEF, 0xFF, 0xFF},
         false,
         {}},
        {"no end command", {0x00, 0x41}, false, {}},
        {"literal cut off", {0x02, 0x0A}, false, {}},
        {"operand cut off", {0x22}, false, {}},
        {"long count cut off", {0xE0}, false, {}},
        {"absolute start cut off", {0x00, 0x41, 0x80, 0x00}, false, {}},
    };
    for (const auto& c : cases) {
        // The two leftover bytes show that the decoder replaces what the vector held, on failure
        // too.
        Bytes out{9, 9};
        EXPECT_EQ(L::DecompressLumoLz(c.stream, 0, out), c.ok) << c.name;
        EXPECT_EQ(out, c.out) << c.name;
    }
}

TEST(LumoLz, StartsAtItsOffsetAndRoundTripsTheTestEncoder) {
    for (const std::size_t size :
         {std::size_t{1}, std::size_t{16}, std::size_t{784}, std::size_t{4000}, L::kLumoLzLimit}) {
        const Bytes data = KorvaneTest::LumoPictureBytes(size, static_cast<std::uint32_t>(size));
        // 0xFC opens a long command 7, which fails, so decoding from offset 0 instead of 3 would
        // be noticed.
        const Bytes rom = Join({0xFC, 0xFC, 0xFC}, KorvaneTest::EncodeLumoLz(data));
        Bytes out;
        ASSERT_TRUE(L::DecompressLumoLz(rom, 3, out)) << size;
        EXPECT_EQ(out, data) << size;
        // Cut before its end command, the stream runs out.
        EXPECT_FALSE(L::DecompressLumoLz(std::span(rom).first(rom.size() - 1), 3, out)) << size;
    }
    Bytes out;
    // A start at or past the end of the data must fail, even though the one byte present is a
    // valid end command.
    EXPECT_FALSE(L::DecompressLumoLz(Bytes{0xFF}, 1, out));
    EXPECT_FALSE(L::DecompressLumoLz(Bytes{0xFF}, 1000, out));
}

// A plane of two-bit values, read from bits the test writes itself.
bool Plane(const KorvaneTest::LumoBitWriter& bits, std::size_t planeSize, int widthTiles, int rows,
           Bytes& plane, std::size_t cut = 0) {
    Bytes bytes = bits.Bytes();
    // The cut is in whole bytes and must not exceed the size, since the subtraction is unsigned.
    bytes.resize(bytes.size() - cut);
    L::LumoBitReader reader(bytes, 0);
    return L::DecodeLumoSpritePlane(reader, planeSize, widthTiles, rows, plane);
}

TEST(LumoSprite, PlanePacketsFillTheColumnsOfTwoBitValues) {
    Bytes plane;
    // A data packet that fills the plane needs no closing pair.
    KorvaneTest::LumoBitWriter data;
    // The first bit, 1, says that a data packet comes first; the values 1, 2, 3, 1 then pack into
    // 0x6D.
    data.Put(0b1'01'10'11'01, 9);
    ASSERT_TRUE(Plane(data, 1, 1, 1, plane));
    EXPECT_EQ(plane, Bytes{0x6D});

    // Two rows: each byte takes one value from each of the four pixel-pair columns.
    KorvaneTest::LumoBitWriter rows;
    rows.PutBit(1);
    // Values go down a pair column before moving right: 1, 2 fill the first column and 3, 1 the
    // second, so the top row is 1, 3, 2, 1.
    for (const unsigned value : {1, 2, 3, 1, 2, 3, 1, 2}) {
        rows.Put(value, 2);
    }
    ASSERT_TRUE(Plane(rows, 2, 1, 2, plane));
    EXPECT_EQ(plane, (Bytes{0b01'11'10'01, 0b10'01'11'10}));

    // Run packets of 2^(k+1) - 1 + v zeros, alternating with data packets.
    KorvaneTest::LumoBitWriter runs;
    // k is the number of ones before a 0, and v follows in k + 1 bits. Here 2^2 - 1 + 1 = 4 zeros
    // fill the first two pair columns.
    runs.Put(0b0'10'01, 5); // run: k = 1, v = 1: four zeros
    runs.Put(0b11'00, 4);   // data: one 3, then the end pair
    runs.Put(0b0'0, 2);     // run: k = 0, v = 0: one zero
    runs.Put(0b01'01, 4);   // data: 1, 1 fills the eight values
    ASSERT_TRUE(Plane(runs, 2, 1, 2, plane));
    EXPECT_EQ(plane, (Bytes{0b00'00'11'01, 0b00'00'00'01}));

    KorvaneTest::LumoBitWriter sixteenOnes;
    sixteenOnes.PutBit(0);
    sixteenOnes.Put(0xFFFF, 16);
    sixteenOnes.Put(0, 17);
    EXPECT_FALSE(Plane(sixteenOnes, 2, 1, 2, plane));
    KorvaneTest::LumoBitWriter tooManyZeros;
    tooManyZeros.Put(0b0'110'000, 7); // seven zeros for a plane of four values
    EXPECT_FALSE(Plane(tooManyZeros, 1, 1, 1, plane));
    // The reader running out of bytes fails the plane even where the bits it gave would do.
    KorvaneTest::LumoBitWriter cut;
    // These 15 bits take two bytes. Dropping the second leaves the values 1, 2, 3 and half of the
    // fourth.
    cut.Put(0b1'01'10'11'01'00'00'00, 15);
    EXPECT_FALSE(Plane(cut, 2, 1, 2, plane, 1));
    EXPECT_TRUE(plane.empty());
}

TEST(LumoSprite, DeltaRowsRunAcrossTheWholeWidth) {
    // Stored (still delta-coded) planes written as they are, in mode 0 both decode.
    const int width = 2;
    const int rows = 8;
    Bytes stored(16, 0);
    // Each stored 1 flips the current pixel value, which starts at 0 in every row. 0x12 is
    // 00010010, so the row turns on at the fourth pixel and off at the seventh, giving 0x1C. 0x80
    // turns it on at once and leaves it on, so the zero byte beside it in the second column
    // decodes to 0xFF.
    const Bytes firstColumn = {0x12, 0x80, 0x01, 0xFF};
    std::copy(firstColumn.begin(), firstColumn.end(), stored.begin());
    KorvaneTest::LumoBitWriter bits;
    // The header holds the width in the high four bits and the height in the low four, so 0x21 is
    // two tiles by one.
    bits.Put(0x21, 8);
    bits.PutBit(0);
    KorvaneTest::PutLumoPlane(bits, stored, width, rows);
    bits.PutBit(0);
    KorvaneTest::PutLumoPlane(bits, Bytes(16, 0x80), width, rows);
    L::LumoSprite sprite;
    ASSERT_TRUE(L::DecodeLumoSprite(bits.Bytes(), 0, sprite));
    EXPECT_EQ(sprite.widthTiles, 2);
    EXPECT_EQ(sprite.heightTiles, 1);
    // The second column carries on from the first column's last bit in the same row.
    EXPECT_EQ(sprite.planes[0],
              (Bytes{0x1C, 0xFF, 0x01, 0xAA, 0, 0, 0, 0, 0x00, 0xFF, 0xFF, 0x00, 0, 0, 0, 0}));
    EXPECT_EQ(sprite.planes[1], Join(Bytes(8, 0xFF), Bytes(8, 0x00)));
}

TEST(LumoSprite, EverySizeAndModeRoundTrips) {
    const struct {
        int width;
        int height;
    } sizes[] = {{1, 1}, {7, 7}, {6, 5}, {3, 7}, {7, 1}};
    for (const auto& size : sizes) {
        for (int mode = 0; mode < 3; ++mode) {
            for (int first = 0; first < 2; ++first) {
                const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height) +
                                         " mode " + std::to_string(mode) + " first " + std::to_string(first);
                const std::size_t planeSize = static_cast<std::size_t>(size.width * size.height * 8);
                // The seeds are 1 to 3 for one plane and 5 or 6 for the other, so the planes never
                // share a seed.
                const std::array<Bytes, 2> planes = {KorvaneTest::LumoPictureBytes(planeSize, 1 + mode),
                                                     KorvaneTest::LumoPictureBytes(planeSize, 5 + first)};
                const Bytes rom = Join({0xAB, 0xCD}, KorvaneTest::EncodeLumoSprite(size.width, size.height,
                                                                                   planes, mode, first));
                L::LumoSprite sprite;
                ASSERT_TRUE(L::DecodeLumoSprite(rom, 2, sprite)) << name;
                EXPECT_EQ(sprite.widthTiles, size.width) << name;
                EXPECT_EQ(sprite.heightTiles, size.height) << name;
                EXPECT_EQ(sprite.planes, planes) << name;
                // Every byte of the stream is needed: cut short, the reader runs out.
                EXPECT_FALSE(L::DecodeLumoSprite(std::span(rom).first(rom.size() - 1), 2, sprite)) << name;
                // The sprite still held the good result, so a width of 0 shows that failure clears
                // it.
                EXPECT_EQ(sprite.widthTiles, 0) << name;
            }
        }
    }
}

TEST(LumoSprite, SizesOutsideOneToSevenTilesFailAtOnce) {
    // The widths and heights tried are 0, 8 and 15, either side of the range: 0x85 is eight tiles
    // wide and 0x58 eight high.
    for (const std::uint8_t header : {0x05, 0x85, 0x50, 0x58, 0xF1, 0x00}) {
        const Bytes rom = {header, 0xFF, 0xFF, 0xFF};
        L::LumoSprite sprite;
        EXPECT_FALSE(L::DecodeLumoSprite(rom, 0, sprite)) << int{header};
    }
    L::LumoSprite sprite;
    // 0x11 would be a valid size, but offset 1 lies past it and leaves no header to read.
    EXPECT_FALSE(L::DecodeLumoSprite(Bytes{0x11}, 1, sprite));
}

} // namespace
