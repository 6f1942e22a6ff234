/*
 * Checks small helpers against worked results: pointer handles, two random generators, a
 * table-driven arctangent, string, memory and colour routines, a debug bar and the ordering of
 * names. The handle table, the generator seeds and the arctangent table are global, so the tests
 * reset, seed or load them before use. The arctangent fixture builds a big-endian table image,
 * lifts it into the game's array and zeroes that array afterwards. Several buffers extend past the
 * range under test to show where writing stops.
 */
#include "game/core/Utilities.h"
#include "game/core/Arctangent.h"
#include "game/core/Handles.h"
#include "game/core/Random.h"
#include "../GameFixtures.h"

#include "port/runtime/GameLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

TEST(Handles, APointerKeepsItsHandleAndTheTableEndsAfterHandle65535) {
    Handle_ResetForTests();
    // Only the addresses matter here: one distinct pointer per handle and some to spare for the
    // full table.
    std::vector<std::uint8_t> bytes(HANDLE_TABLE_CELLS + 1);
    // Handle 0 stands for no pointer, both as the answer for null and as the sign of a full table.
    // Cell 0 is therefore never given out, leaving 65535 usable handles.
    EXPECT_EQ(Handle_Register(nullptr), 0u);
    EXPECT_EQ(Handle_Register(&bytes[0]), 1u) << "the first handle is 1";
    EXPECT_EQ(Handle_Register(&bytes[1]), 2u);
    EXPECT_EQ(Handle_Register(&bytes[0]), 1u) << "found again";
    EXPECT_EQ(Handle_Get(2), &bytes[1]);
    EXPECT_EQ(Handle_Get(0), nullptr);
    EXPECT_EQ(Handle_Get(3), nullptr) << "not given out yet";
    // Two pointers are already registered, so the loop goes on at index 2 and pointer i gets
    // handle i + 1, ending with index 65534 and handle 65535.
    for (std::uint32_t i = 2; i < HANDLE_TABLE_CELLS - 1; ++i) {
        ASSERT_EQ(Handle_Register(&bytes[i]), i + 1);
    }
    EXPECT_EQ(Handle_Get(65535), &bytes[65534]) << "the last cell";
    EXPECT_EQ(Handle_Register(&bytes[65535]), 0u) << "full";
    EXPECT_EQ(Handle_Register(&bytes[40000]), 40001u) << "known pointers are still found";
    EXPECT_EQ(Handle_Get(65536), nullptr);
    EXPECT_EQ(Handle_Get(0xFFFFFFFFu), nullptr);
    // The table still holds addresses in the vector, which is about to be freed; a later object at
    // one of them would be found under its old handle.
    Handle_ResetForTests();
}

TEST(Random, TheGameGeneratorIsItsCongruenceAndTheLibrarysIsSeenThrough16Bits) {
    Random_SetSeed(0);
    // The step is seed * 1664525 + 1013904223 modulo 2^32, so seed 0 leaves the increment alone.
    EXPECT_EQ(Random_Next(), 1013904223u);
    EXPECT_EQ(Random_Next(), 1013904223u * 1664525u + 1013904223u);
    Random_SetSeed(0xFFFFFFFFu);
    // 0xFFFFFFFF acts as -1 modulo 2^32, so the multiplier is subtracted once from the increment.
    EXPECT_EQ(Random_Next(), 1013904223u - 1664525u) << "wraps";

    Random_LibSetSeed(12345);
    const std::uint32_t first = Random_LibNext();
    const std::uint32_t second = Random_LibNext();
    Random_LibSetSeed(12345);
    // Seeding again replays the sequence: the 16-bit call uses up the first draw and the float
    // call the second, one draw each.
    EXPECT_EQ(Random_NextU16(), first & 0xFFFFu);
    // The largest result is 65535 / 65536, which a float holds exactly, so 1.0 is never reached.
    EXPECT_EQ(Random_NextFloat(), static_cast<float>(second & 0xFFFFu) / 65536.0f);
    Random_LibSetSeed(0);
    for (int i = 0; i < 100; ++i) {
        const float f = Random_NextFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
}

// The table is the cartridge's: lifted from a synthetic image into the game's array, as at start.
class Arctangent : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<std::uint8_t> rom(0x1000 + 2 * ATAN_TABLE_ENTRIES);
        for (int i = 0; i < ATAN_TABLE_ENTRIES; ++i) {
            // Entry i is the arctangent of i / 1024 in units of 65536 to a full turn. Entry 1024
            // is 45 degrees, an eighth of a turn: 0x2000.
            const auto angle = static_cast<std::uint16_t>(
                std::lround(std::atan(i / 1024.0) * 65536.0 / (2 * std::numbers::pi)));
            // The high byte goes first, as in the cartridge image, so the lift has to convert each
            // entry to host order.
            rom[0x1000 + 2 * i] = static_cast<std::uint8_t>(angle >> 8);
            rom[0x1000 + 2 * i + 1] = static_cast<std::uint8_t>(angle);
        }
        mLifted = std::make_unique<LiftedScalars>(
            rom, 0x1000, 2, std::vector<LiftedScalars::Table>{{gAtanTable, ATAN_TABLE_ENTRIES}});
    }
    void TearDown() override {
        mLifted.reset();
        std::memset(gAtanTable, 0, sizeof gAtanTable);
    }

    std::unique_ptr<LiftedScalars> mLifted;
};

TEST_F(Arctangent, TheAxesAndOriginHaveTheirQuarterTurns) {
    // Left unconverted on a little-endian host, this entry would read 0x0020. Asserting it first
    // keeps a bad lift from showing up as many wrong angles.
    ASSERT_EQ(gAtanTable[1024], 0x2000) << "lifted into host order";
    struct Case {
        float x, y;
        std::uint16_t angle;
    };
    // x comes before y, the reverse of std::atan2. Angles run from 0 at +x through 0x4000 at +y,
    // and the origin, which has no direction, gives 0.
    const Case cases[] = {
        {1, 0, 0},      {0, 1, 0x4000},  {-1, 0, 0x8000},  {0, -1, 0xC000}, {0, 0, 0},
        {1, 1, 0x2000}, {-1, 1, 0x6000}, {-1, -1, 0xA000}, {1, -1, 0xE000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Math_Atan2S(c.x, c.y), c.angle) << c.x << ", " << c.y;
    }
}

// Every octant against the true angle: the table is indexed in steps of 1/1024, which is worth up
// to about 5 units, and each entry is rounded.
TEST_F(Arctangent, DirectionsAllRoundTheCircleComeOutNearTheTrueAngle) {
    for (int step = 0; step < 360; ++step) {
        // The 0.37 keeps the directions off the axes and diagonals. Expected angles run from about
        // 67 to 65421, far enough from both ends that a tolerance of 6 never meets the wrap to 0.
        const double radians = (step + 0.37) * std::numbers::pi / 180.0;
        const auto x = static_cast<float>(3.0 * std::cos(radians));
        const auto y = static_cast<float>(3.0 * std::sin(radians));
        EXPECT_NEAR(Math_Atan2S(x, y), radians / (2 * std::numbers::pi) * 65536.0, 6.0) << step << " degrees";
    }
    // The smaller side comes first: 1 / 2 * 1024 is index 512.
    EXPECT_EQ(Math_AtanLookup(1, 2), gAtanTable[512]);
    EXPECT_EQ(Math_AtanLookup(1, 0), gAtanTable[0]) << "no divisor";
    EXPECT_EQ(Math_AtanLookup(3, 1), gAtanTable[1024]) << "past the table: its end";
    // Comparing the call with itself asks for no particular angle, only that a NaN gives the same
    // one twice.
    EXPECT_EQ(Math_Atan2S(NAN, 1), Math_Atan2S(NAN, 1)) << "stays inside the table";
}

TEST(Strings, CopyAppendAndCompareAsTheGameDoes) {
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(String_Copy(buffer, "ab"), buffer);
    // A string comparison would stop at the NUL; comparing four bytes also shows that the filler
    // after it is untouched.
    EXPECT_EQ(std::memcmp(buffer, "ab\0x", 4), 0) << "up to and including the NUL";
    EXPECT_EQ(String_Append(buffer, "cd"), buffer);
    EXPECT_STREQ(buffer, "abcd");
    struct Case {
        const char* a;
        const char* b;
        std::int32_t result;
    };
    // The result is the difference of the first unequal characters, taken as signed: "ab" against
    // "abc" gives 0 - 'c', and 0x90 counts as -112, so the last row gives -112 - 97 = -209.
    const Case cases[] = {
        {"ab", "ab", 0}, {"ab", "abc", -'c'}, {"abd", "abc", 1}, {"", "", 0}, {"\x90", "a", -0x70 - 'a'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String_Compare(c.a, c.b), c.result) << c.a << " / " << c.b;
    }
}

TEST(Memory, FillsAndCopiesTouchExactlyTheirRange) {
    std::uint8_t bytes[12];
    std::memset(bytes, 7, sizeof bytes);
    EXPECT_EQ(Memory_Fill(bytes + 2, 0xAB, 0), bytes + 2);
    EXPECT_EQ(bytes[2], 7) << "nothing for 0";
    Memory_Fill(bytes + 2, 0xAB, 3);
    EXPECT_EQ((std::vector<std::uint8_t>(bytes, bytes + 6)),
              (std::vector<std::uint8_t>{7, 7, 0xAB, 0xAB, 0xAB, 7}));

    std::uint32_t words[6] = {1, 2, 3, 4, 5, 6};
    std::uint32_t copy[6] = {};
    Memory_CopyWords(copy, words, 0);
    Memory_CopyWords(copy, words, -3);
    EXPECT_EQ(copy[0], 0u) << "nothing for n <= 0";
    Memory_CopyWords(copy, words, 3);
    EXPECT_EQ((std::vector<std::uint32_t>(copy, copy + 4)), (std::vector<std::uint32_t>{1, 2, 3, 0}));
    // The destination is one word ahead of the source, so each word written is the next one read
    // and the first value spreads. A copy that allowed for overlap would leave 1, 1, 2, 3, 4, 6.
    Memory_CopyWords(words + 1, words, 4);
    EXPECT_EQ((std::vector<std::uint32_t>(words, words + 6)), (std::vector<std::uint32_t>{1, 1, 1, 1, 1, 6}))
        << "forward word by word, also over itself";

    std::uint64_t stack[5] = {0x8040000080400000ull, 0x8040000080400000ull, 0x8040000080400000ull, 1, 0};
    // The count is in bytes: three leading 8-byte fill values make 24, and the 1 after them ends
    // the run.
    EXPECT_EQ(Stack_CountFillWords(stack), 24u);
    // Here the count is in 64-bit words, so 2 covers the first two entries and leaves the third
    // alone.
    Memory_FillOnes(stack, 2);
    EXPECT_EQ(stack[1], ~0ull);
    EXPECT_EQ(stack[2], 0x8040000080400000ull);

    std::uint8_t colour[5] = {};
    Color_SetRGB(colour, 1, 2, 3);
    EXPECT_EQ(colour[3], 0);
    Color_SetRGBA(colour, 4, 5, 6, 7);
    EXPECT_EQ((std::vector<std::uint8_t>(colour, colour + 5)), (std::vector<std::uint8_t>{4, 5, 6, 7, 0}));
    float v[3] = {};
    Vec3f_Assign(v, 1.5f, -2.0f, 3.25f);
    EXPECT_EQ(v[2], 3.25f);
    EXPECT_EQ(Stub_ReturnZero(), 0);
}

TEST(DebugBar, APipeSyncAFillColourAndOneRectangleOverRows15To17) {
    DisplayCommand list[4] = {};
    DisplayCommand* cursor = list;
    Debug_DrawBar(&cursor, 10, 100, 0xF801);
    EXPECT_EQ(cursor, list + 3);
    EXPECT_EQ(list[0].w0, 0xE7000000u);
    EXPECT_EQ(list[1].w0, 0xF7000000u);
    // The fill register takes the 16-bit colour twice, once in each half of the word.
    EXPECT_EQ(list[1].w1, 0xF801F801u);
    // The right and bottom edges go in the first word, left and top in the second. Coordinates
    // carry two fraction bits, so row 17 is stored as 68.
    EXPECT_EQ(list[2].w0, 0xF6000000u | (100u << 14) | (17u << 2));
    EXPECT_EQ(list[2].w1, (10u << 14) | (15u << 2));
}

} // namespace
} // namespace KorvaneTest

TEST(TextCompareNames, CapitalsFirstAtTheFirstCaseDifferenceAndPrefixesFirst) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // A difference in letters outranks an earlier one in case: "abc" sorts before "ABD" although
    // its first letter is small. Only when the letters match does the first case difference
    // decide, as in "aB" after "Ab".
    const Case cases[] = {
        {"ABC", "ABC", 0},   {"abc", "ABD", -1}, {"Abc", "abc", -1}, {"abC", "abc", -1}, {"aBc", "Abc", 1},
        {"AB", "ABC", -1},   {"abc", "AB", 1},   {"", "A", -1},      {"Z", "a", 1},      {"", "", 0},
        {"aB", "Ab", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text_CompareNames(c.a, c.b), c.order) << c.a << " / " << c.b;
        // Swapping the arguments must negate the result, or a sort using this order could
        // contradict itself.
        EXPECT_EQ(Text_CompareNames(c.b, c.a), -c.order) << c.b << " / " << c.a;
    }
    // Only the first 128 bytes count.
    const std::string a(128, 'q');
    EXPECT_EQ(Text_CompareNames((a + "x").c_str(), (a + "y").c_str()), 0);
}
