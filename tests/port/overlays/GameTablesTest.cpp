/*
 * Checks the lookups that start from the game tables: from an address to its segment, from a
 * segment to its image in the ROM, and from there to data bytes or host functions. The fixture
 * installs the synthetic tables, and a test then fills a Rom and hands its bytes to
 * SetRomImageForTests before it asks for an image. Raw images are used where they lie in the ROM,
 * while compressed ones are expanded once and kept. Damaged containers and ranges outside an image
 * are tried as well.
 */
#include "SyntheticTables.h"

#include "port/runtime/RomImage.h"

#include "support/BlockEncoder.h"
#include "support/ConsoleCode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using KorvaneTest::PutBe32;
using Bytes = std::vector<std::uint8_t>;

// A ROM of 0x4000 bytes: resident data at 0, fragment2 raw at 0x1000, fragment25 compressed at 0x3000.
struct Rom {
    Bytes bytes = Bytes(0x4000, 0);

    // Writes a compressed container at ROM offset at: the 8-byte mark, then the stream's offset,
    // the maximum, the image size and the fix-up count as big-endian words, then (value, image
    // offset) pairs and the stream. With two fix-ups the stream starts at 24 + 8 * 2 = 40. Nothing
    // here checks bounds, so the container has to end within the 0x4000 bytes.
    void Container(std::uint32_t at, const Bytes& image, std::uint32_t maximum,
                   std::vector<std::pair<std::uint32_t, std::uint32_t>> fixups) {
        const Bytes stream = KorvaneTest::EncodeBlock(image);
        const std::uint32_t streamOffset = 24 + 8 * static_cast<std::uint32_t>(fixups.size());
        std::memcpy(bytes.data() + at, "PERS-SZP", 8);
        PutBe32(bytes, at + 8, streamOffset);
        PutBe32(bytes, at + 12, maximum);
        PutBe32(bytes, at + 16, static_cast<std::uint32_t>(image.size()));
        PutBe32(bytes, at + 20, static_cast<std::uint32_t>(fixups.size()));
        for (std::size_t i = 0; i < fixups.size(); ++i) {
            PutBe32(bytes, at + 24 + 8 * i, fixups[i].first);
            PutBe32(bytes, at + 28 + 8 * i, fixups[i].second);
        }
        std::memcpy(bytes.data() + at + streamOffset, stream.data(), stream.size());
    }
};

class GameTables : public ::testing::Test {
  protected:
    KorvaneTest::SyntheticTables mTables;
};

TEST_F(GameTables, SegmentIndexOfAddresses) {
    struct Case {
        std::uint32_t address;
        int segment;
    };
    // An overlay segment covers its whole megabyte, so 0x812FFFFF still belongs to segment 3. No
    // segment starts at 0x81500000, the megabyte after the last entry.
    const Case cases[] = {{0x00080000, 1}, {0x000FFFFF, 1}, {0x81100010, 2}, {0x812FFFFF, 3},
                          {0x80001000, 0}, {0x80FFFFFF, 0}, {0x90000000, -1}, {0x81500000, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Port_SegmentIndexOf(c.address), c.segment) << std::hex << c.address;
    }
}

TEST_F(GameTables, RawAndCompressedImages) {
    // Starts at 99 so that the 0 expected below must have been written by the failing call.
    std::uint64_t length = 99;
    EXPECT_EQ(Port_LoadSegmentImage(2, &length), nullptr) << "no ROM yet";
    EXPECT_EQ(length, 0u);

    Rom rom;
    Bytes image(600);
    // Runs of 25 counting bytes alternate with 25 sevens, giving the encoder both varied and
    // repeating input. Neither side of the cut at 500 is zero: image[499] is 7 and image[500] is
    // 500 & 0xFF = 0xF4, so a zero there can only come from the maximum.
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i % 50 < 25 ? i : 7);
    }
    // Expanded only up to the maximum of 500; the fix-up at 0x10 applies, the one past the image not.
    rom.Container(0x3000, image, 500, {{0xAABBCCDD, 0x10}, {0x11223344, 598}});
    rom.bytes[0x1000] = 0x5A;
    Port::SetRomImageForTests(rom.bytes);

    const std::uint8_t* raw = Port_LoadSegmentImage(2, &length);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw, Port_RomData() + 0x1000) << "raw images point into the ROM";
    // A raw image reaches to the ROM's end, 0x4000 - 0x1000, and not just to the next segment at
    // 0x2000.
    EXPECT_EQ(length, 0x3000u);

    testing::internal::CaptureStderr();
    const std::uint8_t* expanded = Port_LoadSegmentImage(4, &length);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(expanded, nullptr);
    EXPECT_EQ(length, 600u);
    EXPECT_EQ(expanded[0x10], 0xAA);
    EXPECT_EQ(expanded[0x13], 0xDD);
    EXPECT_EQ(expanded[499], image[499]);
    EXPECT_EQ(expanded[500], 0) << "past the maximum stays zero";
    // Fix-ups are counted from 0, and 0x256 is 598: its four bytes would end at 602 in an image of
    // 600.
    EXPECT_NE(err.find("fix-up 1 at 0x256 lies outside the image"), std::string::npos) << err;
    EXPECT_EQ(Port_LoadSegmentImage(4, &length), expanded) << "cached";
}

TEST_F(GameTables, DamagedContainersStayInsideTheirBuffers) {
    Rom rom;
    const std::uint32_t at = 0x3000;
    // Written by hand because Rom::Container would make the fields agree. The fix-up count alone
    // asks for 0x10000000 * 8 = 0x80000000 bytes.
    std::memcpy(rom.bytes.data() + at, "PERS-SZP", 8);
    PutBe32(rom.bytes, at + 8, 24);
    PutBe32(rom.bytes, at + 12, 0xFFFFFFFF);  // maximum far beyond the image
    PutBe32(rom.bytes, at + 16, 64);          // a small image
    PutBe32(rom.bytes, at + 20, 0x10000000);  // fix-ups that cannot fit the ROM
    // The stream claims a huge size and is all literals running off the ROM's end.
    PutBe32(rom.bytes, at + 24 + 4, 0x7FFFFFFF);
    PutBe32(rom.bytes, at + 24 + 8, 0x10);
    PutBe32(rom.bytes, at + 24 + 12, 0x20);
    PutBe32(rom.bytes, at + 24 + 16, 0xFFFFFFFF);
    Port::SetRomImageForTests(rom.bytes);
    std::uint64_t length = 0;
    testing::internal::CaptureStderr();
    EXPECT_NE(Port_LoadSegmentImage(4, &length), nullptr); // under ASan: no write past 64 + 16 bytes
    EXPECT_NE(testing::internal::GetCapturedStderr().find("fix-ups do not fit"), std::string::npos);
    // The length follows the image size field, whatever the maximum and the stream claim.
    EXPECT_EQ(length, 64u);

    mTables.segments[3].romOffset = 0x9000; // past the ROM
    mTables.Install();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Port_LoadSegmentImage(3, &length), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("lies past the ROM"), std::string::npos);
}

TEST_F(GameTables, SegmentDataPointers) {
    Rom rom;
    // fragment2's raw image is an overlay whose initialised data ends at 0x100.
    std::memcpy(rom.bytes.data() + 0x1008, "FRAGMENT", 8);
    // The word at offset 20 of the overlay header gives the end of its initialised data.
    PutBe32(rom.bytes, 0x1000 + 20, 0x100);
    rom.bytes[0x1000 + 0x80] = 0x42;
    rom.bytes[0x1000] = 0x99; // resident address 0x80000400 lies at image offset 0x1000 by the map
    Port::SetRomImageForTests(rom.bytes);

    EXPECT_EQ(*Port_SegmentDataPointer(0x81100080, 4), 0x42);
    // Four bytes from 0xFC end exactly at 0x100 and are served; from 0xFD they would end at 0x101.
    EXPECT_NE(Port_SegmentDataPointer(0x811000FC, 4), nullptr);
    EXPECT_EQ(Port_SegmentDataPointer(0x811000FD, 4), nullptr) << "cut at the end of the initialised data";
    EXPECT_EQ(*Port_SegmentDataPointer(0x80000400, 1), 0x99) << "the resident image follows the segment map";
    EXPECT_EQ(Port_SegmentDataPointer(0x90000000, 1), nullptr);
}

TEST_F(GameTables, FunctionsAndOneJump) {
    Rom rom;
    // In fragment2's image: a jump to FunctionA at 0x40, a jump to that jump at 0x44.
    PutBe32(rom.bytes, 0x1000 + 0x40, KorvaneTest::Insn::J(0x80001000));
    // Port_GameFunctionToHost takes a single jump, unlike Port_CodeAddressToHost, which follows up
    // to four. The word at 0x44 needs two to reach FunctionA.
    PutBe32(rom.bytes, 0x1000 + 0x44, KorvaneTest::Insn::J(0x81100040));
    PutBe32(rom.bytes, 0x1000 + 0x48, KorvaneTest::Insn::Jal(0x80001000));
    Port::SetRomImageForTests(rom.bytes);

    EXPECT_EQ(Port_FindGameFunction(0x80001000), reinterpret_cast<void*>(&KorvaneTest::FunctionA));
    EXPECT_EQ(Port_FindGameFunction(0x80001004), nullptr);
    EXPECT_EQ(Port_GameFunctionToHost(0x81100040), reinterpret_cast<void*>(&KorvaneTest::FunctionA));
    EXPECT_EQ(Port_GameFunctionToHost(0x81100044), nullptr) << "a jump to a jump is not followed";
    EXPECT_EQ(Port_GameFunctionToHost(0x81100048), nullptr) << "a jump-and-link is no jump";
}

// A plain TEST without the fixture, so no synthetic tables are installed. The getter still returns
// a set that can be read, and lookups in it find nothing.
TEST(GameTablesEmpty, TheProgramCarriesAnEmptySet) {
    const ::GameTables* t = Port_GetGameTables();
    EXPECT_EQ(t->segmentCount, 0u);
    EXPECT_EQ(t->codeAddressCount, 0u);
    EXPECT_EQ(Port_SegmentIndexOf(0x81100000), -1);
    std::uint64_t length = 0;
    EXPECT_EQ(Port_LoadSegmentImage(0, &length), nullptr);
}

} // namespace
