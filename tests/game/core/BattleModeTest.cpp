/*
 * Checks the lookups that turn a battle mode code and a room into kinds, table indexes,
 * categories, text ids and titles. The high byte of a mode code selects a group and the low byte a
 * variant, and most tests walk a list of inputs with their expected results, including values just
 * outside the valid range. The lookups read global tables, variant masks and the installed
 * application, so the fixture fills the kind tables before a test and resets all of these after
 * it.
 */
#include "game/core/BattleMode.h"

#include "game/core/Application.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace KorvaneTest {
namespace {

// One input row and its expected result. The meaning of third depends on the test: a flag for
// kinds and table indexes, a row for categories, and unused for group indexes.
struct Lookup {
    std::uint16_t mode;
    std::int32_t room, third;
    std::int32_t result;
};

// The two kind tables are the cartridge's: a synthetic pair here.
class BattleModes : public ::testing::Test {
  protected:
    void SetUp() override {
        // The two tables share no value, so a result also tells which one was read. Rooms count
        // from 1: room 3 of variant 2 reads second[2], which is 9.
        const std::int16_t first[4] = {1, 2, 3, 4};
        const std::int16_t second[4] = {7, 8, 9, 10};
        std::memcpy(gBattleKindsOfVariant1, first, sizeof first);
        std::memcpy(gBattleKindsOfVariant2, second, sizeof second);
    }
    void TearDown() override {
        std::memset(gBattleKindsOfVariant1, 0, sizeof gBattleKindsOfVariant1);
        std::memset(gBattleKindsOfVariant2, 0, sizeof gBattleKindsOfVariant2);
        BattleMode_ResetVariantMasks();
        // The hook test installs an application that is local to its body, so it must not stay
        // installed once the test is over.
        Game_InstallApplication(nullptr);
    }
};

TEST_F(BattleModes, Kinds) {
    // The group byte may leave the variant's meaning intact: 0x0102 still reads the second table.
    // Rooms 0 and 5 fall outside the four table entries and give -1, while 0x0003 ignores the
    // room, as 99 shows, and lets the flag choose between 12 and 13.
    const Lookup cases[] = {
        {0x0000, 9, 0, 0},  {0x0001, 1, 0, 1},   {0x0001, 4, 1, 4},   {0x0001, 0, 0, -1}, {0x0001, 5, 0, -1},
        {0x0102, 3, 0, 9},  {0x0003, 99, 0, 12}, {0x0003, 99, 1, 13}, {0x0210, 0, 0, 14}, {0x0220, 0, 0, 5},
        {0x0004, 1, 0, -1}, {0x0300, 5, 0, 6},   {0x0400, 25, 1, 12}, {0x0500, 0, 0, 12}, {0x0500, 0, 1, 13},
        {0x0600, 0, 0, 11}, {0x0700, 1, 0, -1},  {0xFFFF, 1, 0, -1},
    };
    for (const Lookup& c : cases) {
        EXPECT_EQ(BattleMode_GetKind(c.mode, c.room, c.third), c.result)
            << std::hex << c.mode << std::dec << " room " << c.room << " flag " << c.third;
    }
}

TEST_F(BattleModes, TableIndexes) {
    // For several modes the flag adds 27, as in 11 and 38 for mode 0. Mode 0x0300 fits room + 8,
    // so room 24 gives 32, and room 5 with the flag gives 5 + 8 + 27 = 40. Mode 0x0400 maps room
    // 25 to 69 and room 27 to 71, the latter with the flag set.
    const Lookup cases[] = {
        {0x0000, 0, 0, 11},  {0x0000, 0, 1, 38},  {0x0001, 3, 1, 36},  {0x0001, 3, 0, 9},
        {0x0001, 0, 0, -1},  {0x0002, 4, 0, 64},  {0x0002, 1, 1, 65},  {0x0002, 5, 1, -1},
        {0x0003, 0, 0, 12},  {0x0003, 0, 1, 39},  {0x0010, 1, 0, -1},  {0x0100, 1, 0, -1},
        {0x0200, 0, 0, 5},   {0x0220, 0, 1, 6},   {0x0300, 24, 0, 32}, {0x0300, 5, 1, 40},
        {0x0300, 4, 0, -1},  {0x0300, 25, 0, -1}, {0x0400, 25, 0, 69}, {0x0400, 27, 1, 71},
        {0x0400, 24, 0, -1}, {0x0500, 0, 0, 5},   {0x0500, 0, 1, 6},   {0x0600, 0, 0, 33},
        {0x0600, 0, 1, 60},  {0x0700, 0, 0, -1},
    };
    for (const Lookup& c : cases) {
        EXPECT_EQ(BattleMode_GetTable(c.mode, c.room, c.third), c.result)
            << std::hex << c.mode << std::dec << " room " << c.room << " flag " << c.third;
        // The forwarding variant must agree on every row, the -1 results included.
        EXPECT_EQ(BattleMode_GetTableForward(c.mode, c.room, c.third), c.result);
    }
}

TEST_F(BattleModes, TheCastleHookAnswersFirst) {
    GameApplication app{};
    // Answers for a single room and returns -1 elsewhere, which hands the question back to the
    // built-in lookup.
    app.Enh_GetWdcTableIndex = [](std::int32_t mode, std::int32_t room, std::int32_t) {
        return mode == 0x300 && room == 5 ? 72 : -1;
    };
    Game_InstallApplication(&app);
    EXPECT_EQ(BattleMode_GetTable(0x0300, 5, 0), 72);
    EXPECT_EQ(BattleMode_GetTable(0x0300, 6, 0), 14) << "-1: the game's own index";
}

TEST_F(BattleModes, Categories) {
    // The row matters in room 14: row 3 gives 9 + 3 = 12, while rows 5 and -1 are out of range and
    // fall back to 9. In group 3, rooms 4 and 25 give -1, but unlisted modes such as 0x0700 get
    // the general category 28 instead.
    const Lookup cases[] = {
        {0x0300, 5, 0, 0},   {0x0300, 9, 0, 5},   {0x0300, 10, 0, 4},  {0x0300, 11, 0, 8},
        {0x0300, 13, 0, 7},  {0x0300, 14, 0, 9},  {0x0300, 14, 3, 12}, {0x0300, 14, 5, 9},
        {0x0300, 14, -1, 9}, {0x0300, 15, 0, 13}, {0x0300, 18, 0, 18}, {0x0300, 19, 0, 16},
        {0x0300, 24, 0, 22}, {0x0300, 25, 0, -1}, {0x0300, 4, 0, -1},  {0x0400, 0, 0, 27},
        {0x0500, 0, 0, 28},  {0x0600, 0, 0, 29},  {0x0000, 0, 0, 23},  {0x0001, 0, 0, 25},
        {0x0002, 0, 0, 24},  {0x0003, 0, 0, 26},  {0x0004, 0, 0, 28},  {0x0700, 1, 0, 28},
        {0x0200, 0, 0, 28},
    };
    for (const Lookup& c : cases) {
        EXPECT_EQ(BattleMode_GetCategory(c.mode, c.room, c.third), c.result)
            << std::hex << c.mode << std::dec << " room " << c.room << " row " << c.third;
    }
}

TEST_F(BattleModes, GroupIndexesAndCups) {
    const Lookup groups[] = {
        {0x0000, 1, 0, 1},  {0x0001, 1, 0, 2},   {0x0002, 1, 0, -1}, {0x0103, 1, 0, 3},
        {0x0104, 1, 0, -1}, {0x0200, 5, 0, 0},   {0x0203, 5, 0, 0},  {0x0201, 4, 0, 2},
        {0x0300, 5, 0, 4},  {0x0400, 25, 0, -1}, {0x0600, 0, 0, 5},  {0x0700, 0, 0, -1},
    };
    for (const Lookup& c : groups) {
        EXPECT_EQ(BattleMode_GetGroupIndex(c.mode, c.room), c.result)
            << std::hex << c.mode << std::dec << " " << c.room;
    }
    // Cups 3 and 4 map to modes 3 and 2, in swapped order. A bad cup number gives 0xFFFF and not
    // -1, so callers must compare against that value.
    const std::int32_t cups[][2] = {{0, 0xFFFF}, {1, 0}, {2, 1}, {3, 3}, {4, 2}, {5, 0xFFFF}, {-1, 0xFFFF}};
    for (const auto& c : cups) {
        EXPECT_EQ(BattleMode_CupToMode(c[0]), c[1]) << "cup " << c[0];
    }
}

TEST_F(BattleModes, SmallTables) {
    // Kinds outside the table give 0, which is also the result for the valid kind 6, so 0 alone
    // does not signal an error.
    const std::int32_t scene[][2] = {{0, 9}, {5, 16}, {6, 0}, {11, 15}, {14, 17}, {15, 0}, {-1, 0}};
    for (const auto& c : scene) {
        EXPECT_EQ(BattleMode_GetSceneVariant(c[0]), c[1]) << "kind " << c[0];
    }
    // The inputs sit on the group borders: 13 and 14, 15 and 16, and the rooms 4 and 25 just
    // outside.
    const std::int32_t groups[][2] = {{4, -1}, {5, 0}, {13, 0}, {14, 1}, {15, 1}, {16, 2}, {24, 2}, {25, -1}};
    for (const auto& c : groups) {
        EXPECT_EQ(BattleMode_GetRoomGroup(c[0]), c[1]) << "room " << c[0];
    }
    const std::int32_t texts[][2] = {{0, -1}, {1, 90}, {4, 93}, {5, 57}, {15, 79}, {24, 82}, {25, -1}};
    for (const auto& c : texts) {
        EXPECT_EQ(BattleMode_GetRoomTextId(c[0]), c[1]) << "room " << c[0];
    }
    // In group 3 the low byte has no influence, so 0x300 and 0x3FF share a text; in group 0 it
    // selects the text.
    const std::int32_t titles[][2] = {{0x300, 94}, {0x3FF, 94}, {0, 85}, {1, 83},
                                      {2, 84},     {3, 86},     {4, -1}, {0x400, -1}};
    for (const auto& c : titles) {
        EXPECT_EQ(BattleMode_GetTitleTextId(static_cast<std::uint16_t>(c[0])), c[1]) << std::hex << c[0];
    }
    const std::int32_t defaults[][2] = {{0, 0x220}, {3, 3},      {4, 0x300},
                                        {5, 0x600}, {6, 0xFFFF}, {-1, 0xFFFF}};
    for (const auto& c : defaults) {
        EXPECT_EQ(BattleMode_GetDefaultMode(c[0]), c[1]) << "index " << c[0];
    }
    EXPECT_EQ(BattleMode_IsExtraRoom(69), 1);
    EXPECT_EQ(BattleMode_IsExtraRoom(71), 1);
    EXPECT_EQ(BattleMode_IsExtraRoom(72), 0);
    EXPECT_EQ(BattleMode_RoomToIndex(1), 0);
    EXPECT_EQ(BattleMode_RoomToIndex(4), 3);
    EXPECT_EQ(BattleMode_RoomToIndex(5), -1);
    EXPECT_EQ(BattleMode_IsNextOf(3, 4), 1);
    EXPECT_EQ(BattleMode_IsNextOf(4, 3), 0);
    // Adding 1 to INT32_MAX overflows; a sum that wrapped round would wrongly make INT32_MIN its
    // successor.
    EXPECT_EQ(BattleMode_IsNextOf(INT32_MAX, INT32_MIN), 0);
}

TEST_F(BattleModes, VariantMasksPerGroupFromTheLowByte) {
    // A mask is handed out only for a code whose low byte is 0 and whose group is 1 to 7; group n
    // uses element n - 1.
    EXPECT_EQ(BattleMode_GetVariantMask(0x0101), nullptr);
    EXPECT_EQ(BattleMode_GetVariantMask(0x0000), nullptr);
    EXPECT_EQ(BattleMode_GetVariantMask(0x0800), nullptr);
    EXPECT_EQ(BattleMode_GetVariantMask(0x0100), &gBattleVariantMasks[0]);
    EXPECT_EQ(BattleMode_GetVariantMask(0x0700), &gBattleVariantMasks[6]);

    *BattleMode_GetVariantMask(0x0100) = 0x0102;
    // The mask 0x0102 has bits 1 and 8 set. Variant 2 is matched by bit 1, and bit 8 is there to
    // show that the group byte of 0x0100 does not match against it.
    EXPECT_EQ(BattleMode_IsVariantEnabled(0x0102), 1);
    EXPECT_EQ(BattleMode_IsVariantEnabled(0x0101), 0) << "bit 0 is not set";
    EXPECT_EQ(BattleMode_IsVariantEnabled(0x0100), 0) << "only the low byte counts";
    EXPECT_EQ(BattleMode_IsVariantEnabled(0x0202), 0) << "another group's mask";
    EXPECT_EQ(BattleMode_IsVariantEnabled(0x0002), 0);
    EXPECT_EQ(BattleMode_IsVariantEnabled(0x0802), 0);
    BattleMode_ResetVariantMasks();
    EXPECT_EQ(BattleMode_IsVariantEnabled(0x0102), 0);
}

TEST_F(BattleModes, TitleMessagesByRoomAndRow) {
    struct Case {
        std::uint16_t mode;
        std::int32_t room, row, rowCount;
        std::int32_t message, argument;
    };
    // The argument is the row counted from 1, so row 2 gives 3, or -1 where the message takes
    // none. The last row can have a message of its own: in room 5, row 4 of 5 gives 77 where row 1
    // gives 76.
    const Case cases[] = {
        {0x0300, 11, 2, 5, 75, 3},  {0x0300, 14, 0, 5, 78, 1}, {0x0300, 15, 4, 5, 80, -1},
        {0x0300, 24, 0, 1, 81, -1}, {0x0300, 5, 4, 5, 77, -1}, {0x0300, 5, 1, 5, 76, 2},
        {0x0002, 1, 4, 5, 87, -1},  {0x0002, 1, 3, 5, 88, -1}, {0x0000, 1, 0, 5, 75, 1},
        {0x0500, 0, 4, 5, -1, -1},  {0x0100, 1, 4, 5, -1, -1},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so the call must write the argument even when there
        // is no message.
        std::int32_t argument = 99;
        EXPECT_EQ(BattleMode_GetTitleMessage(c.mode, c.room, c.row, c.rowCount, &argument), c.message)
            << std::hex << c.mode << std::dec << " room " << c.room << " row " << c.row << " of "
            << c.rowCount;
        EXPECT_EQ(argument, c.argument)
            << std::hex << c.mode << std::dec << " room " << c.room << " row " << c.row;
    }
}

TEST_F(BattleModes, TitlesStartEmptyAndOnlyCastleAndCupModesHaveOne) {
    char title[16];
    std::memset(title, 'x', sizeof title);
    EXPECT_EQ(BattleMode_FormatTitle(title, sizeof title, 0x0001, 1, 2, 3), title);
    EXPECT_STREQ(title, "") << "no message tables in this build: empty";
    EXPECT_EQ(BattleMode_FormatTitle(title, sizeof title, 0x0300, 11, 0, 3), title);
    // The calls above emptied the buffer, so it is filled again to prove that the failing call
    // clears it itself.
    std::memset(title, 'x', sizeof title);
    EXPECT_EQ(BattleMode_FormatTitle(title, sizeof title, 0x0500, 0, 0, 3), nullptr);
    EXPECT_EQ(title[0], '\0') << "emptied even then";
}

} // namespace
} // namespace KorvaneTest
