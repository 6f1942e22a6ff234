// The host's debug entries: their table, the flags a debug battle leaves for the other
// enhancements, the round tables of its battles over a synthetic trainer archive and the battle
// debugger's list.

#include "port/enhancements/PortDebug.h"

#include "game/audio/SoundCues.h"
#include "game/core/BattleMode.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/fragments/battle/BattleState.h"
#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "orro/interpreter/RenderTargets.h"
#include "port/enhancements/Cheats.h"
#include "port/enhancements/Enhancements.h"
#include "port/enhancements/EnhancementSettings.h"
#include "port/enhancements/WdcCastle.h"
#include "port/runtime/CodeAddresses.h"

#include "TrainerArchive.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using KorvaneTest::ScopedEnv;
using KorvaneTest::TrainerArchive;

// Checks the debug entries by direct calls: a test writes the globals, calls a function and reads
// back its result or the globals it changed. gPortDebug is the shared state: the list builder
// fills its list, the input handlers move its cursor and values, and the table loader and the
// cheats read its flags. These globals outlive a test, so the fixture resets them before and after
// each one. The trainer tables come from a synthetic archive whose rows carry their own table and
// row numbers. A derived fixture records sound cues for the tests of the two screens' input.
class PortDebug : public ::testing::Test {
  protected:
    PortDebug() {
        Port::Enhancements::ResetPortDebugForTests();
        Port::Enhancements::ResetWdcCastleForTests();
        Port::Enhancements::ResetCheatsForTests();
        Port::ResetEnhancementSettingsForTests();
        CVarBridgeSetConsoleVariable(std::make_shared<Kit::ConsoleVariable>(nullptr));
        // mHeap is a member, so its 65536 bytes exist before this body runs.
        Heap_Init(mHeap.data(), mHeap.data() + mHeap.size());
    }
    ~PortDebug() override {
        // The heap is detached here because mHeap is freed right after this body, which would
        // leave the heap pointing into dead storage.
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
        Port::ResetVblobsForTests();
        // A test points this at a local PadState and gBattle into a setup it owns. Both are gone
        // by now, so the pointers are cleared before another test can follow them.
        PadStatePtrs[0] = nullptr;
        gBattle = BattleContext{};
        CVarBridgeSetConsoleVariable(nullptr);
        Port::Enhancements::ResetPortDebugForTests();
        Port::Enhancements::ResetWdcCastleForTests();
        Port::ResetEnhancementSettingsForTests();
    }

    // Sets both flags together: Move Debug counts only within a debug battle, and switching it off
    // ends that battle too. A test that wants a plain debug battle sets battleDebugActive alone.
    static void MoveDebugBattle(bool on) {
        gPortDebug.battleDebugActive = on ? 1 : 0;
        gPortDebug.moveDebug = on ? 1 : 0;
    }

    std::vector<std::uint8_t> mHeap = std::vector<std::uint8_t>(1 << 16);
    // With no value for PORT_CHEATS, the cheats a test sees come from the debug battle and not
    // from the environment it was started in.
    ScopedEnv mCheats{"PORT_CHEATS", std::nullopt};
};

// Valid indices are 0 to 2. The nearest ones outside, 3 and -1, give an empty string rather than
// null, and running them just returns.
TEST_F(PortDebug, ThreeEntriesAfterTheGamesOwn) {
    EXPECT_EQ(PortDebug_GetEntryCount(), 3);
    EXPECT_STREQ(PortDebug_GetEntryName(0), "Battle Debug");
    EXPECT_STREQ(PortDebug_GetEntryName(1), "Move Debug");
    EXPECT_STREQ(PortDebug_GetEntryName(2), "Credits");
    EXPECT_STREQ(PortDebug_GetEntryName(3), "");
    EXPECT_STREQ(PortDebug_GetEntryName(-1), "");
    PortDebug_RunEntry(3);
    PortDebug_RunEntry(-1);
}

// A debug battle turns the castle's cup format off; a Move Debug battle forces four cheats for
// both sides, and lets L + R end it.
TEST_F(PortDebug, DebugBattlesSetTheOtherEnhancementsAside) {
    // Turns the cup format on first, so that the 0 read during the debug battle can only come from
    // the battle flag.
    ScopedEnv continues("PORT_WDC_CONTINUES", "2");
    EXPECT_EQ(Enh_IsWdcCupMode(), 1);
    gPortDebug.battleDebugActive = 1;
    EXPECT_EQ(PortDebug_IsBattleDebugActive(), 1);
    EXPECT_EQ(Enh_IsWdcCupMode(), 0);
    EXPECT_EQ(Cheats_IsDebugForced(), 0) << "only a Move Debug battle forces cheats";

    // Every pointer placed in gBattle leads into this one zeroed setup, so it has to stay alive
    // for as long as the cheats are called.
    auto setup = std::make_unique<BattleSetup>();
    std::memset(setup.get(), 0, sizeof *setup);
    gBattle.setup = setup.get();
    for (int s = 0; s < 2; ++s) {
        gBattle.sides[s] = &setup->sides[s];
        gBattle.battlers[s] = &setup->sides[s].battler;
        gBattle.active[s] = &setup->sides[s].roster[0];
    }
    // Side 1 becomes the computer's while side 0 stays the player's, so the loop shows the cheats
    // forced on both kinds of side.
    setup->sides[1].computer = 1;
    MoveDebugBattle(true);
    EXPECT_EQ(Cheats_IsDebugForced(), 1);
    for (int side : {0, 1}) {
        EXPECT_EQ(Cheats_IsInfiniteHp(side, 10), 1) << side;
        EXPECT_EQ(Cheats_IsInfinitePp(side), 1) << side;
        EXPECT_EQ(Cheats_IsNeverMiss(side), 1) << side;
    }
    // The query does the healing itself: it writes 0 to the active member's status. The test
    // therefore reads the field and ignores the return value.
    gBattle.active[1]->status = 0x08;
    Cheats_IsStatusGood(1);
    EXPECT_EQ(gBattle.active[1]->status, 0);
    // These two are not forced: the first answers 0 and the second gives back the 2 it was passed.
    EXPECT_EQ(Cheats_IsFoeNeverHits(1, 0), 0);
    EXPECT_EQ(Cheats_IsMoveFirst(2), 2);

    PadState pad{};
    PadStatePtrs[0] = &pad;
    struct Case {
        std::uint16_t held, pressed;
        int leave;
    };
    // Leaving needs L and R both held and one of them newly pressed. Holding both without a new
    // press gives 0, as does L alone; an extra button such as A does not get in the way.
    for (const Case c : {Case{PAD_BUTTON_L | PAD_BUTTON_R, PAD_BUTTON_R, 1}, Case{PAD_BUTTON_L | PAD_BUTTON_R, 0, 0},
                         Case{PAD_BUTTON_L, PAD_BUTTON_L, 0}, Case{PAD_BUTTON_L | PAD_BUTTON_R | PAD_BUTTON_A, PAD_BUTTON_L, 1}}) {
        pad.held = c.held;
        pad.pressed = c.pressed;
        EXPECT_EQ(PortDebug_LeaveRequested(), c.leave) << c.held << " " << c.pressed;
    }
    // The pad still holds the last case, which asked to leave, so the 0 that follows comes from
    // the cleared flags alone.
    MoveDebugBattle(false);
    EXPECT_EQ(PortDebug_LeaveRequested(), 0);
}

// Taking the flag clears it, and it follows the last category noted: 28 and then 27 leaves nothing
// to take.
TEST_F(PortDebug, TheCategory28FlagIsTakenOnce) {
    Enh_NoteBattleCategory(28);
    EXPECT_EQ(Enh_TakeArena28Flag(), 1);
    EXPECT_EQ(Enh_TakeArena28Flag(), 0);
    Enh_NoteBattleCategory(28);
    Enh_NoteBattleCategory(27);
    EXPECT_EQ(Enh_TakeArena28Flag(), 0);
}

TEST_F(PortDebug, RoundTablesOfDebugBattles) {
    std::vector<int> rows(130, 3);
    rows[20] = 1;
    TrainerArchive archive(rows);
    // Outside debug battles: exactly the castle's loader, table 126 too.
    for (int index : {20, 126, 73}) {
        // The archive returns the same pointer for an entry each time, so equal pointers mean the
        // table came through unreplaced. That holds for 20 and 126; table 73 is replaced even
        // outside debug battles.
        EXPECT_EQ(PortDebug_LoadTrainerTable(archive.Get(), index) == AssetArchive_LoadEntry(archive.Get(), index),
                  index != 73)
            << index;
    }
    // An extra castle trainer of the battle debugger in table 126.
    gPortDebug.battleDebugActive = 1;
    gPortDebug.current.extra = 1;
    gPortDebug.round2 = 1;
    // The table is built, not loaded: one row for extra trainer 1 in round 2, then a row with
    // class 0xFF as the end mark, so it needs space for rowCount + 1 rows. Since expected starts
    // uninitialised, the bytewise comparison also relies on the row builder writing every byte.
    RoundTable* extra = PortDebug_LoadTrainerTable(archive.Get(), 126);
    ASSERT_NE(extra, nullptr);
    RoundTrainer expected;
    Enh_BuildExtraTrainerRow(1, 1, &expected);
    EXPECT_EQ(extra->rowCount, 1);
    EXPECT_EQ(std::memcmp(&extra->rows[0], &expected, sizeof expected), 0);
    EXPECT_EQ(extra->rows[1].classText, 0xFF);
    // -1 means no extra trainer, and table 126 is again the archive's own, even with the battle
    // flag still set.
    gPortDebug.current.extra = -1;
    EXPECT_EQ(PortDebug_LoadTrainerTable(archive.Get(), 126), AssetArchive_LoadEntry(archive.Get(), 126));

    // Move Debug: a table of one trainer stays as it is; of more, the first two fight with the
    // chosen creature, one move each.
    MoveDebugBattle(true);
    gPortDebug.species = 42;
    gPortDebug.move = 99;
    EXPECT_EQ(PortDebug_LoadTrainerTable(archive.Get(), 20), AssetArchive_LoadEntry(archive.Get(), 20));
    // The edits are made in the archive's loaded entry, which the loader is handed again below.
    // Row 1 uses four of its six member slots, and all six are filled with 7 so that an untouched
    // slot stands out.
    auto* source = static_cast<RoundTable*>(AssetArchive_LoadEntry(archive.Get(), 30));
    source->rows[1].memberCount = 4;
    for (int m = 0; m < 6; ++m) {
        std::memset(source->rows[1].members[m], 7, 24);
    }
    RoundTable* pair = PortDebug_LoadTrainerTable(archive.Get(), 30);
    ASSERT_NE(pair, nullptr);
    EXPECT_NE(pair, source);
    EXPECT_EQ(pair->rowCount, 2);
    // A synthetic row has its table number as class and its row number as name, so 30 and 1 show
    // the first two rows copied in order. The source's third row is dropped and the end mark takes
    // its place.
    EXPECT_EQ(pair->rows[0].classText, 30);
    EXPECT_EQ(pair->rows[1].nameText, 1);
    EXPECT_EQ(pair->rows[2].classText, 0xFF);
    for (int m = 0; m < 6; ++m) {
        const std::uint8_t* member = pair->rows[1].members[m];
        const bool changed = m < 4;
        // Byte 1 takes the species, byte 2 is zeroed and bytes 4 to 7 hold the moves, here 99 and
        // three empty ones. Slots from memberCount on, 4 and 5, keep their 7s.
        EXPECT_EQ(member[1], changed ? 42 : 7) << m;
        EXPECT_EQ(member[2], changed ? 0 : 7) << m;
        EXPECT_EQ((std::vector<int>{member[4], member[5], member[6], member[7]}),
                  changed ? (std::vector<int>{99, 0, 0, 0}) : (std::vector<int>{7, 7, 7, 7}))
            << m;
    }
    EXPECT_EQ(source->rows[1].members[0][1], 7) << "the archive's table is not edited";
}

TEST_F(PortDebug, TheBattleListHoldsEveryComputerTrainer) {
    // Every table two rows; the pair tables 69..71 four (two trainers each).
    std::vector<int> rows(130, 2);
    for (int t : {69, 70, 71}) rows[static_cast<std::size_t>(t)] = 4;
    TrainerArchive archive(rows);
    PortDebug_BuildBattleList(archive.Get());
    // A reference, so s shows the new state after each rebuild further down.
    const PortDebugState& s = gPortDebug;
    // Castle rooms 5 to 24 with two rows each fill 20 * 2 = 40 entries, 0 to 39. The extra
    // trainers take 40 and 41, so the other modes start at 42.
    ASSERT_GE(s.count, 42);
    EXPECT_EQ(s.list[0].mode, 0x0300);
    EXPECT_EQ(s.list[0].room, 5);
    EXPECT_EQ(s.list[0].trainerClass, 13) << "room 5's round-1 table";
    EXPECT_EQ(s.list[39].room, 24);
    EXPECT_EQ(s.list[39].row, 1);
    EXPECT_EQ(s.list[40].extra, 0);
    EXPECT_EQ(s.list[41].extra, 1);
    EXPECT_EQ(s.list[41].rowCount, 1);
    EXPECT_EQ(s.list[40].trainerClass, [] {
        RoundTrainer row;
        Enh_BuildExtraTrainerRow(0, 0, &row);
        return row.classText;
    }());
    // The other modes in order, each from the table the game gives it.
    int expected = 42;
    struct ModeRooms {
        std::uint16_t mode;
        int first, last;
    };
    for (const ModeRooms m : {ModeRooms{0x0400, 25, 27}, ModeRooms{0x0600, 0, 0}, ModeRooms{0x0000, 1, 1},
                              ModeRooms{0x0001, 1, 4}, ModeRooms{0x0003, 1, 1}, ModeRooms{0x0002, 1, 4}}) {
        for (int room = m.first; room <= m.last; ++room) {
            // A room whose table lies outside the archive's 0 to 129 adds no entries, so expected
            // must not advance for it.
            const int table = BattleMode_GetTable(m.mode, room, 0);
            if (table < 0 || table >= 130) {
                continue;
            }
            // A pair table spends two rows on each trainer, so its four rows also make two entries
            // of rowCount 2. The first entry takes its name from row 1, not row 0.
            const bool pair = table >= 69 && table <= 71;
            ASSERT_LT(expected, s.count);
            EXPECT_EQ(s.list[expected].mode, m.mode) << room;
            EXPECT_EQ(s.list[expected].rowCount, 2) << room;
            EXPECT_EQ(s.list[expected].trainerClass, table) << m.mode << " " << room;
            if (pair) {
                EXPECT_EQ(s.list[expected].trainerName, 1) << "the pair's second row names it";
            }
            expected += 2;
        }
    }
    EXPECT_EQ(s.count, expected);

    // Round 2 takes the castle's tables room + 35; the cursor stays within the new count.
    gPortDebug.round2 = 1;
    // With 20 rows a table the castle alone offers 20 * 20 = 400 trainers, more than the list
    // holds. The count stops at the maximum and the cursor drops from 300 to the last entry.
    gPortDebug.cursor = 300;
    std::vector<int> many(130, 20);
    TrainerArchive big(many);
    PortDebug_BuildBattleList(big.Get());
    EXPECT_EQ(s.count, PORT_DEBUG_MAX_BATTLES);
    EXPECT_EQ(s.cursor, PORT_DEBUG_MAX_BATTLES - 1);
    EXPECT_EQ(s.list[0].trainerClass, 40);
    PortDebug_BuildBattleList(nullptr);
    EXPECT_EQ(s.count, 2) << "without an archive only the extra trainers";
    EXPECT_EQ(s.cursor, 1);
}

// Values run in a ring from 1 to 251 and 0 is never a result: 245 + 10 = 255 becomes 255 - 251 =
// 4, and 5 - 10 = -5 becomes -5 + 251 = 246.
TEST_F(PortDebug, MoveDebugValuesWrap) {
    struct Case {
        int value, step, result;
    };
    for (const Case c : {Case{1, -1, 251}, Case{245, 10, 4}, Case{251, 1, 1}, Case{5, -10, 246}, Case{25, 1, 26}}) {
        EXPECT_EQ(PortDebug_StepValue(c.value, c.step), c.result) << c.value << " " << c.step;
    }
}

// Kept at namespace scope so that the listener, a lambda without captures, can reach it.
std::vector<int> gCues;

// Adds a listener that records each cue, which lets a test tell input that did something from
// input that was ignored. It is removed before the base fixture tears down.
class DebugScreens : public PortDebug {
  protected:
    DebugScreens() {
        gCues.clear();
        Sound_SetCueListenerForTests([](std::int32_t cue) { gCues.push_back(cue); });
    }
    ~DebugScreens() override { Sound_SetCueListenerForTests(nullptr); }

    // A list of castle trainers, the two extra trainers, then three trainers of cup mode 1.
    static void List(int castle) {
        PortDebugState& s = gPortDebug;
        s.count = 0;
        for (int i = 0; i < castle; ++i) {
            // Two trainers a room: i = 19 gives room 5 + 9 = 14, row 1.
            s.list[s.count++] = DebugBattleSpec{0x0300, static_cast<std::int8_t>(5 + i / 2),
                                                static_cast<std::int8_t>(i % 2), -1, 1, 1, 2};
        }
        // The extra trainers share room 14 with the last castle pair of a 20-trainer list. Only
        // the fourth value separates them: 0 or 1 here, -1 for a trainer from the archive.
        s.list[s.count++] = DebugBattleSpec{0x0300, 14, 0, 0, 1, 1, 1};
        s.list[s.count++] = DebugBattleSpec{0x0300, 14, 0, 1, 1, 1, 1};
        for (int i = 0; i < 3; ++i) {
            s.list[s.count++] = DebugBattleSpec{0x0001, 2, static_cast<std::int8_t>(i), -1, 1, 1, 3};
        }
    }
    // Both button arguments get the same mask, so each press counts as new and as held. The null
    // archive leaves a rebuild with just the extra trainers.
    static int Press(std::uint16_t buttons) { return PortDebug_BattleInput(buttons, buttons, nullptr); }
};

// Up and down move by one and wrap. Left and right move by 12, and left stops at 0 instead of
// wrapping. C-down goes to the next group's first entry, wrapping to 0; C-up goes to the start of
// the cursor's own group first (23 to 22), and from a start to the group before (22 to 20).
TEST_F(DebugScreens, TheBattleListsCursorMovesWrapsAndJumpsByGroup) {
    List(20);
    PortDebugState& s = gPortDebug;
    struct Step {
        std::uint16_t button;
        // Twelve entries are visible, and top moves only as far as it must: cursor 24 needs top
        // 13, while going back to 12 needs top 12.
        int cursor, top;
    };
    // 25 entries: castle 0..19, extra 20..21, mode 1 22..24.
    const Step steps[] = {
        {PAD_BUTTON_D_UP, 24, 13},      {PAD_BUTTON_D_DOWN, 0, 0},     {PAD_BUTTON_D_RIGHT, 12, 1},
        {PAD_BUTTON_D_RIGHT, 24, 13},   {PAD_BUTTON_D_LEFT, 12, 12},   {PAD_BUTTON_C_DOWN, 20, 12},
        {PAD_BUTTON_C_DOWN, 22, 12},    {PAD_BUTTON_C_DOWN, 0, 0},     {PAD_BUTTON_C_UP, 22, 11},
        {PAD_BUTTON_D_DOWN, 23, 12},    {PAD_BUTTON_C_UP, 22, 12},     {PAD_BUTTON_C_UP, 20, 12},
        {PAD_BUTTON_D_LEFT, 8, 8},      {PAD_BUTTON_D_LEFT, 0, 0},     {PAD_BUTTON_D_LEFT, 0, 0},
    };
    // Each step starts from the cursor and top the one before it left, so the order of the table
    // matters.
    for (const Step& step : steps) {
        EXPECT_EQ(Press(step.button), PORT_DEBUG_STAY);
        EXPECT_EQ(s.cursor, step.cursor) << step.button;
        EXPECT_EQ(s.top, step.top) << step.button;
    }
    EXPECT_EQ(gCues, std::vector<int>(14, 1)) << "a cue for each move, none when the cursor stays";
    EXPECT_EQ(Press(PAD_BUTTON_A), PORT_DEBUG_BATTLE);
    EXPECT_EQ(Press(PAD_BUTTON_B), PORT_DEBUG_BACK);
    // Cue 3 goes with B, 2 with A and 1 with a move.
    EXPECT_EQ(gCues.back(), 3);
    EXPECT_EQ(gCues[gCues.size() - 2], 2);
}

// With a count of 0 no index is valid, so the cursor rests at 0, A has nothing to fight and
// neither press makes a sound.
TEST_F(DebugScreens, AnEmptyListIgnoresABackStillLeaves) {
    gPortDebug.count = 0;
    EXPECT_EQ(Press(PAD_BUTTON_A), PORT_DEBUG_STAY);
    EXPECT_EQ(Press(PAD_BUTTON_D_DOWN), PORT_DEBUG_STAY);
    EXPECT_EQ(gPortDebug.cursor, 0);
    EXPECT_TRUE(gCues.empty());
    EXPECT_EQ(Press(PAD_BUTTON_B), PORT_DEBUG_BACK);
}

// L switches the round and rebuilds the list, keeping the cursor within the new count.
TEST_F(DebugScreens, LOrRSwitchesTheRoundAndRebuildsTheList) {
    List(20);
    gPortDebug.cursor = 24;
    // The rebuild shrinks the list from 25 entries to two, so cursor 24 is pulled back to 1 and
    // top to 0.
    EXPECT_EQ(Press(PAD_BUTTON_L), PORT_DEBUG_STAY);
    EXPECT_EQ(gPortDebug.round2, 1);
    EXPECT_EQ(gPortDebug.count, 2) << "without an archive only the extra trainers";
    EXPECT_EQ(gPortDebug.cursor, 1);
    EXPECT_EQ(gPortDebug.top, 0);
    // R flips the round just as L does; neither button stands for a particular round.
    EXPECT_EQ(Press(PAD_BUTTON_R), PORT_DEBUG_STAY);
    EXPECT_EQ(gPortDebug.round2, 0);
    EXPECT_EQ(gCues, (std::vector<int>{1, 1}));
}

TEST_F(DebugScreens, TheListNamesModesRoomsAndDivisions) {
    struct Case {
        DebugBattleSpec spec;
        int place, division;
    };
    // Castle rooms 5 and 13 give room + 33, but in room 14 the row matters: row 2 gives 49 and row
    // 5 gives 47. The extra trainers, also in room 14, give 32 and 37, so the room alone cannot
    // decide the place.
    const Case cases[] = {
        {{0x0300, 5, 0, -1, 1, 1, 2}, 38, -1},  {{0x0300, 13, 0, -1, 1, 1, 2}, 46, -1},
        {{0x0300, 14, 2, -1, 1, 1, 4}, 49, -1}, {{0x0300, 14, 5, -1, 1, 1, 6}, 47, -1},
        {{0x0300, 15, 0, -1, 1, 1, 2}, 51, -1}, {{0x0300, 14, 0, 0, 1, 1, 1}, 32, -1},
        {{0x0300, 14, 0, 1, 1, 1, 1}, 37, -1},  {{0x0000, 1, 0, -1, 1, 1, 2}, 35, -1},
        {{0x0001, 3, 0, -1, 1, 1, 2}, 33, 11},  {{0x0002, 4, 0, -1, 1, 1, 2}, 34, 12},
        {{0x0003, 1, 0, -1, 1, 1, 2}, 36, -1},  {{0x0400, 26, 0, -1, 1, 1, 2}, 37, -1},
        {{0x0600, 0, 0, -1, 1, 1, 2}, 61, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PortDebug_GetPlaceEntry(&c.spec), c.place) << c.spec.mode << " " << int{c.spec.room};
        // In these cases only modes 1 and 2 have a division, room + 8: room 3 gives 11 and room 4
        // gives 12. -1 stands for none.
        EXPECT_EQ(PortDebug_GetDivisionEntry(&c.spec), c.division) << c.spec.mode;
    }
}

TEST_F(DebugScreens, MoveDebugSwitchesRowsAndStepsTheSelectedValue) {
    PortDebugState& s = gPortDebug;
    s.species = 1;
    s.move = 245;
    // Directions are read from the second argument, A and B from the first. Species 1 stepped down
    // wraps to 251.
    EXPECT_EQ(PortDebug_MoveInput(0, PAD_BUTTON_D_LEFT), PORT_DEBUG_STAY);
    EXPECT_EQ(s.species, 251);
    PortDebug_MoveInput(0, PAD_BUTTON_D_DOWN);
    EXPECT_EQ(s.moveRow, 1);
    PortDebug_MoveInput(0, PAD_BUTTON_C_RIGHT);
    EXPECT_EQ(s.move, 4);
    // The C buttons step by ten: 4 - 10 = -6 wraps back to 245, and one step right then makes 246.
    PortDebug_MoveInput(0, PAD_BUTTON_C_LEFT);
    PortDebug_MoveInput(0, PAD_BUTTON_D_RIGHT);
    EXPECT_EQ(s.move, 246);
    EXPECT_EQ(s.species, 251) << "only the selected row's value moves";
    PortDebug_MoveInput(0, PAD_BUTTON_D_UP);
    EXPECT_EQ(s.moveRow, 0);
    EXPECT_EQ(PortDebug_MoveInput(0, 0), PORT_DEBUG_STAY);
    // Six row changes and steps made six cues; the call without buttons made none.
    EXPECT_EQ(gCues, std::vector<int>(6, 1));
    EXPECT_EQ(PortDebug_MoveInput(PAD_BUTTON_A, 0), PORT_DEBUG_BATTLE);
    EXPECT_EQ(PortDebug_MoveInput(PAD_BUTTON_B, 0), PORT_DEBUG_BACK);
    EXPECT_EQ(gCues.size(), 8u);
}

} // namespace
