/*
 * Builds a small big-endian ROM with hand-written tables and checks how its data becomes host
 * records, with byte order, pointer width and layout changed. SetUp fills the ROM, describes it in
 * the tables, installs both and then builds images 0 and 2, so each test starts with the host
 * arrays converted. The tests then go both ways between console addresses and host pointers,
 * through named symbols or, where none fits, through blocks made on demand. The installed state
 * outlives a fixture, so TearDown clears it.
 */
#include "port/runtime/GameTables.h"
#include "port/runtime/Lifting.h"
#include "port/runtime/RomImage.h"

#include "support/ConsoleCode.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>


namespace {

using KorvaneTest::PutBe32;

// The values are indexes into kTypes, where a type's third and fourth numbers pick its run in
// kFields: kRecord takes 2 entries from index 2, its scalar and its pointer. Reordering either
// table means renumbering to match.
enum Type { kBytes, kWords, kRecord, kBits, kCommand };

// Types: bytes (plain), 32-bit words, a record {u32; pointer to words}, a 30-bit field at bit 2,
// and the display command {maybe-pointer w0; maybe-pointer w1}.
const DataImageType kTypes[] = {
    {1, 1, 0, 1}, {4, 4, 1, 1}, {8, 16, 2, 2}, {4, 4, 4, 1}, {8, 16, 5, 2},
};
// The second and third numbers are the console and host offsets. A record's pointer moves from 4
// to 8 because it widens from 4 to 8 bytes, which makes the element 16 host bytes instead of 8.
const DataImageField kFields[] = {
    {DATA_FIELD_RAW, 0, 0, 1, 1, 1, 1, -1, 0, 0, 0, 0},
    {DATA_FIELD_SCALAR, 0, 0, 4, 1, 4, 4, -1, 0, 0, 0, 0},
    {DATA_FIELD_SCALAR, 0, 0, 4, 1, 4, 4, -1, 0, 0, 0, 0},
    {DATA_FIELD_DATA_POINTER, 4, 8, 4, 1, 4, 8, kWords, 0, 0, 0, 0},
    {DATA_FIELD_BIT_FIELD, 0, 0, 4, 1, 4, 4, -1, 2, 2, 30, 0},
    {DATA_FIELD_MAYBE_POINTER, 0, 0, 4, 1, 4, 8, -1, 0, 0, 0, 0},
    {DATA_FIELD_MAYBE_POINTER, 4, 8, 4, 1, 4, 8, -1, 0, 0, 0, 0},
};

// Resident data at console 0x80000400 = image offset 0x1000 of a 0x2000-byte ROM; fragment2's
// data (ROM 0x2000 on) maps 0x81100000..0x81100100.
struct LiftFixture : ::testing::Test {
    std::vector<std::uint8_t> rom = std::vector<std::uint8_t>(0x2100, 0);
    // Each array needs its symbol's count times the host element size: commands takes 2 x 16 = 32
    // bytes for 16 console bytes.
    std::uint8_t words[16] = {}, record[16] = {}, bits[4] = {}, commands[32] = {}, bytes[16] = {}, tail[16] = {};
    std::vector<DataImageSymbol> symbols;
    std::vector<SegmentTableEntry> segments{{"resident", 0x80000400, 0}, {"absolute", 0, 0}, {"fragment2", 0x81100000, 0x2000}};
    std::vector<SegmentMapEntry> map{{0x80000400, 0x1000, 0x1000, 0}, {0x81100000, 0x100, 0, 2}};
    // Listed in ascending order. No symbol covers 0x80001200 to 0x80001210, which leaves 16 bytes
    // for the unnamed block.
    std::vector<std::uint32_t> boundaries{0x80001000, 0x80001010, 0x80001020, 0x80001040, 0x80001080,
                                          0x80001090, 0x80001200, 0x80001210, 0x811000F0};
    GameTables tables{};

    // 0x80001000 gives 0x1C00. This holds for the resident data only; fragment2's image offsets
    // start at 0, as in the 0xF0 of tail.
    static std::uint32_t Image(std::uint32_t console) { return console - 0x80000400 + 0x1000; }

    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            PutBe32(rom, Image(0x80001000) + 4 * i, 0x11223340u + i);
        }
        PutBe32(rom, Image(0x80001010), 0xCAFEF00D);
        PutBe32(rom, Image(0x80001014), 0x80001004); // points at the second word
        PutBe32(rom, Image(0x80001020), 0xFFFFFFFF);
        PutBe32(rom, Image(0x80001040), 0x06000000); // a command that carries no address
        // Both commands carry this same second word, so only the first word can decide whether it
        // is lifted.
        PutBe32(rom, Image(0x80001044), 0x80001000);
        PutBe32(rom, Image(0x80001048), 0xDE000000); // one that does
        PutBe32(rom, Image(0x8000104C), 0x80001000);
        for (int i = 0; i < 16; ++i) {
            rom[Image(0x80001080) + i] = static_cast<std::uint8_t>(0xB0 + i);
            rom[Image(0x80001200) + i] = static_cast<std::uint8_t>(0xC0 + i);
        }
        symbols = {
            {0x80001000, 16, 4, kWords, 0, 0, Image(0x80001000), words},
            {0x80001010, 8, 1, kRecord, 0, 0, Image(0x80001010), record},
            {0x80001020, 4, 1, kBits, 0, 0, Image(0x80001020), bits},
            {0x80001040, 16, 2, kCommand, 0, 0, Image(0x80001040), commands},
            {0x80001080, 16, 16, kBytes, 0, 0, Image(0x80001080), bytes},
            {0x811000F0, 16, 16, kBytes, 2, 0, 0xF0, tail},
        };
        tables.segments = segments.data();
        tables.segmentCount = static_cast<std::uint32_t>(segments.size());
        tables.segmentMap = map.data();
        tables.segmentMapCount = static_cast<std::uint32_t>(map.size());
        tables.symbols = symbols.data();
        tables.symbolCount = static_cast<std::uint32_t>(symbols.size());
        tables.types = kTypes;
        tables.typeCount = 5;
        tables.fields = kFields;
        tables.fieldCount = 7;
        tables.boundaries = boundaries.data();
        tables.boundaryCount = static_cast<std::uint32_t>(boundaries.size());
        tables.displayCommandType = kCommand;
        Port::SetRomImageForTests(rom);
        Port_InstallGameTables(&tables);
        Port::ResetLiftingForTests();
        // Building announces word arrays to the registrar, so one that ignores them goes in before
        // the builds.
        Port::SetWordArrayRegistrar([](const void*, std::size_t, int) {});
        Port_BuildLiftImages(0);
        Port_BuildLiftImages(2);
    }
    void TearDown() override {
        Port::ResetLiftingForTests();
        Port_InstallGameTables(nullptr);
        Port::SetRomImageForTests({});
        Port::SetWordArrayRegistrar(nullptr);
    }

    std::uint64_t Host64(const std::uint8_t* p) {
        std::uint64_t v;
        // Copied out because a byte array need not be aligned for a 64-bit read.
        std::memcpy(&v, p, 8);
        return v;
    }
    std::uint32_t Host32(const std::uint8_t* p) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
};

TEST_F(LiftFixture, SymbolsAreConvertedToHostRecords) {
    EXPECT_EQ(Host32(words + 4), 0x11223341u);
    EXPECT_EQ(Host32(record), 0xCAFEF00Du);
    EXPECT_EQ(Host64(record + 8), reinterpret_cast<std::uintptr_t>(words + 4)) << "the pointer names the converted word";
    // The low 30 bits, 0x3FFFFFFF, shifted left by 2; the two lowest host bits stay zero from the
    // array's initial state.
    EXPECT_EQ(Host32(bits), 0xFFFFFFFCu) << "30 bits placed at host bit 2";
    EXPECT_EQ(Host64(commands + 8), 0x80001000u) << "a command without an address keeps its raw word";
    EXPECT_EQ(Host64(commands + 24), reinterpret_cast<std::uintptr_t>(words)) << "G_DL keeps its lifted pointer";
    EXPECT_EQ(bytes[3], 0xB3);
}

TEST_F(LiftFixture, AddressesLiftToTheConvertedObjects) {
    EXPECT_EQ(Port_LiftPointer(0), nullptr);
    EXPECT_EQ(Port_LiftPointer(0x1234), reinterpret_cast<void*>(0x1234)) << "not a data address";
    EXPECT_EQ(Port_LiftPointer(0x80001000), words);
    // Offset 5 is byte 1 of word 1. Byte 1 of a big-endian word sits at 3 - 1 = 2 on the host, so
    // the result is 4 + 2 = 6.
    EXPECT_EQ(Port_LiftPointer(0x80001005), words + 6) << "one byte into a word: its bytes are reversed";
    // Console offset 9 is 8 + 1: element 1, which starts at host byte 16, and byte 1 of its
    // scalar.
    EXPECT_EQ(Port_LiftHostOffset(kRecord, 9), 16 + 2) << "one byte into the second record's word";
    EXPECT_EQ(Port_LiftHostOffset(kRecord, 12), 16 + 8) << "the second record's pointer";
    EXPECT_EQ(Port_LiftPointer(0x81100100), tail + 16) << "one past a symbol where no data follows";

    // Uncovered data gets an unnamed block, reused on the next lift.
    auto* block = static_cast<std::uint8_t*>(Port_LiftPointer(0x80001200));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 0xC0);
    EXPECT_EQ(block[15], 0xCF);
    EXPECT_EQ(Port_LiftPointer(0x80001204), block + 4);
    EXPECT_TRUE(Port_IsPlainData(block));
    EXPECT_EQ(Port_HostToGameAddress(block + 5), 0x80001205u);
}

TEST_F(LiftFixture, APointerCarryingHintIntoPointerFreeDataGetsItsOwnBlock) {
    // The symbol here is a byte array with no place for host pointers: its 16 console bytes read
    // as two records need 32 host bytes, and bytes has 16.
    auto* own = static_cast<std::uint8_t*>(Port_LiftPointerTyped(0x80001080, kRecord));
    ASSERT_NE(own, bytes);
    EXPECT_EQ(Host32(own), 0xB0B1B2B3u) << "converted with the hint's type";
    EXPECT_EQ(Port_LiftPointerTyped(0x80001080, kBytes), bytes) << "a plain hint reads the symbol";
}

TEST_F(LiftFixture, QueriesOnHostPointers) {
    EXPECT_FALSE(Port_IsPlainData(words));
    EXPECT_TRUE(Port_IsPlainData(bytes + 3));
    EXPECT_TRUE(Port_IsImageData(record + 15));
    EXPECT_FALSE(Port_IsImageData(&tables));
    EXPECT_EQ(Port_DataScalarSize(words + 8), 4u);
    EXPECT_EQ(Port_DataScalarSize(record), 1u);
    EXPECT_EQ(Port_DataScalarSize(&tables), 0u);
    // Host offset 9 is inside element 0's pointer and maps back to that element's start. In words,
    // offset 8 is exactly where element 2 begins, so the next check gets a precise address.
    EXPECT_EQ(Port_HostToGameAddress(record + 9), 0x80001010u) << "the position within an element is not kept";
    EXPECT_EQ(Port_HostToGameAddress(words + 8), 0x80001008u);
    EXPECT_TRUE(Port_LiftTypeHasPointers(kRecord));
    EXPECT_FALSE(Port_LiftTypeHasPointers(kWords));
    EXPECT_TRUE(Port_LiftTypeIsPlain(kBytes));
    EXPECT_FALSE(Port_LiftTypeIsPlain(kWords));
}

TEST_F(LiftFixture, BitFieldsKeepTheOtherHostBits) {
    const std::uint8_t console[4] = {0x80, 0x00, 0x00, 0x01};
    std::uint8_t host[4] = {0x03, 0, 0, 0};
    // The console word is 0x80000001. Its top bit lies outside the 30-bit field and is dropped,
    // leaving 1, which lands at host bit 2 as 4. The host's own low bits, 3, must survive, so the
    // word ends as 7.
    Port_LiftConvertRange(console, 4, 0, 4, host, kBits, 1);
    EXPECT_EQ(Host32(host), (0x00000001u << 2) | 0x3u | (0x0u << 31)) << std::hex << Host32(host);
}

TEST_F(LiftFixture, ReliftingRestoresInitialDataAndWordArraysAreAnnouncedOnce) {
    // Overwrites the 0x40 of the first host word, so the rebuild has something to undo.
    words[0] = 0;
    Port_BuildLiftImages(0);
    EXPECT_EQ(Host32(words), 0x11223340u);

    // Static because the registrar's lambda captures nothing and could not reach a local; emptied
    // because it keeps its contents if the test runs again.
    static std::vector<std::pair<const void*, std::size_t>> announced;
    announced.clear();
    // SetUp has already built both images, so the lifting state is reset before announcements are
    // counted.
    Port::ResetLiftingForTests();
    Port::SetWordArrayRegistrar([](const void* begin, std::size_t length, int unit) {
        EXPECT_EQ(unit, 4);
        announced.emplace_back(begin, length);
    });
    Port_BuildLiftImages(0);
    Port_BuildLiftImages(2);
    // Of the six symbols only words is announced; records, bit fields, commands and bytes are not.
    // The length is in bytes: 4 words of 4 make 16.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].first, words);
    EXPECT_EQ(announced[0].second, 16u);
}

TEST_F(LiftFixture, TypedBlocksShorterThanAnElementReadZerosPastTheData) {
    // 0x811000FC holds fragment2's last 4 bytes, which are the ROM's last; a record is 8 console
    // bytes.
    PutBe32(rom, 0x2000 + 0xFC, 0xABCDEF01);
    // The ROM bytes changed after SetUp installed them, so the image and tables are installed
    // again before the lift.
    Port::SetRomImageForTests(rom);
    Port_InstallGameTables(&tables);
    auto* block = static_cast<std::uint8_t*>(Port_LiftPointerTyped(0x811000FC, kRecord));
    ASSERT_NE(block, nullptr);
    // Four of the record's 8 console bytes exist, and they fill its scalar. The pointer at host
    // offset 8 has no source bytes.
    EXPECT_EQ(Host32(block), 0xABCDEF01u);
    EXPECT_EQ(Host64(block + 8), 0u) << "the missing pointer reads as zero, not past the ROM";
}

TEST_F(LiftFixture, AddressesOutsideEveryImageAreLeftAsTheyAre) {
    testing::internal::CaptureStderr();
    // This address lies between the resident data, which ends at 0x80001400, and fragment2's start
    // at 0x81100000.
    EXPECT_EQ(Port_LiftPointer(0x80F00000), reinterpret_cast<void*>(0x80F00000));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[lift] pointer 0x80F00000 is not in any image's data; left as is"),
              std::string::npos);
}

} // namespace
