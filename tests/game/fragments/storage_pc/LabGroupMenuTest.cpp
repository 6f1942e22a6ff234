// The creature list's header menus, the level range, transfer class and cup dialogs and the type and
// move pickers over the list screen, a synthetic move order and type table and the real Lab widgets.

#include "ListScreenFixture.h"

#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/storage_pc/LabItemChooser.h"
#include "game/fragments/storage_pc/LabGroupMenu.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

namespace KorvaneTest {
namespace {

class LabGroupMenuTest : public LabListScreenTest {
  protected:
    // The move order and type table are globals that some tests fill, so both are blanked for the
    // next test.
    ~LabGroupMenuTest() override {
        std::memset(gListMoveAt, 0, sizeof gListMoveAt);
        std::memset(gLabTypeOrder, 0, sizeof gLabTypeOrder);
    }
    // A dialog opened and taking input.
    void Settle() {
        // Dropping the opening's cues lets a test compare the whole cue list with the one cue it
        // expects.
        Frames(20);
        Cues().clear();
    }
};

TEST_F(LabGroupMenuTest, AOnAHeaderCellOpensItsMenuOrPicker) {
    PutCartridgeMon(0x20, 0, Creature(20));
    Start();
    LabListScreen_SetListFocus(0);
    // Column 3 opens the gender menu, while column 5 further down opens the type picker instead of
    // a menu.
    gLabListScreen->columnCursor = 3;
    Frames(1, kListA);
    ASSERT_NE(gLabGroupMenu, nullptr);
    EXPECT_EQ(gLabGroupMenu->selector.count, 3) << "one toggle per gender";
    // The menu heads for the x position of the column it belongs to.
    EXPECT_EQ(gLabWidgets[gLabGroupMenu->slot].target.x, LabListScreen_ColumnX(0, 3));
    Frames(20);
    // The first A opened the menu; this one picks the toggle under its cursor, which closes the
    // menu and sets the filter's gender bit.
    Frames(1, kListA);
    Frames(20);
    EXPECT_EQ(gLabGroupMenu, nullptr);
    EXPECT_NE(gLabListState.filter.bits & LAB_GROUP_GENDER, 0) << "the first gender grouped";
    gLabListScreen->columnCursor = 5;
    Frames(1, kListA);
    EXPECT_NE(gLabTypeGroup, nullptr);
}

// Entry 7 is the cancel entry. It is disabled while the list is plain and becomes available once a
// sort is active.
TEST_F(LabGroupMenuTest, TheNameColumnsCancelEntryUndoesAGroupingAndCanBeUndoneItself) {
    PutCartridgeMon(0x20, 0, Creature(20));
    PutCartridgeMon(0x20, 0, Creature(21));
    Start();
    ListAll();
    LabGroupMenu_Open(0, 1);
    ASSERT_NE(gLabGroupMenu, nullptr);
    EXPECT_EQ(gLabGroupMenu->disabled[7], 1) << "a plain table has nothing to cancel";
    Settle();
    Frames(1, kListB);
    Frames(20);
    ASSERT_EQ(gLabGroupMenu, nullptr);
    // Sorts by a direct call, since the menu's own path to it is not the point here; the list is
    // then no longer plain.
    LabGroupMenu_Sort(LAB_SORT_NICKNAME, 1);
    ASSERT_EQ(LabList_IsPlain(), 0);
    // The menu opens on the entry used last, so presetting 7 puts the cursor on cancel.
    gLabGroupMenuLast = 7;
    LabGroupMenu_Open(0, 1);
    ASSERT_NE(gLabGroupMenu, nullptr);
    EXPECT_EQ(gLabGroupMenu->disabled[7], 0);
    EXPECT_EQ(gLabGroupMenu->selector.current, 7);
    Settle();
    Frames(1, kListA);
    Frames(20);
    // The cancel is itself a change that can be undone, which is why B brings back the nickname
    // sort below.
    EXPECT_EQ(LabList_IsPlain(), 1);
    EXPECT_EQ(gLabGroupMenuLast, 7);
    EXPECT_EQ(gLabPcDialogDone, 1);
    // B in the list brings the sort back.
    Frames(1, kListB);
    EXPECT_EQ(LabList_IsPlain(), 0);
}

// A dialog of the name column without room does not open: the input goes back to the list once
// the menu has closed.
TEST_F(LabGroupMenuTest, AnOptionWhoseDialogHasNoRoomHandsTheInputBack) {
    PutCartridgeMon(0x20, 0, Creature(20));
    Start();
    ListAll();
    for (const int option : {3, 5, 6}) {
        SCOPED_TRACE(option);
        // Presetting the last entry opens the menu on the option under test, without steering
        // there.
        gLabGroupMenuLast = option;
        LabGroupMenu_Open(0, 1);
        ASSERT_NE(gLabGroupMenu, nullptr);
        ASSERT_EQ(gLabGroupMenu->selector.current, option);
        Settle();
        PressAWithoutRoom();
        EXPECT_EQ(gLabGroupMenu, nullptr);
        // All three dialogs are checked after each option, so a wrong one opening would show as
        // well.
        EXPECT_EQ(gLabClassGroup, nullptr);
        EXPECT_EQ(gLabItemDialog, nullptr);
        EXPECT_EQ(gLabBoxList, nullptr);
        EXPECT_EQ(gLabPcDialogDone, 1) << "the list takes the input again";
    }
}

// The order of the two levels chooses the sort direction: low 90 over high 20 is kept as entered,
// not swapped, and sorts by level from high to low.
TEST_F(LabGroupMenuTest, ALevelRangeTakenBackwardsGroupsAndSortsDescending) {
    Start();
    gLabListState.filter.levelLow = 90;
    gLabListState.filter.levelHigh = 20;
    LabLevelRange_Open();
    ASSERT_NE(gLabLevelRange, nullptr);
    Settle();
    // From the last digit of low over high to the buttons, then A on "group".
    for (int i = 0; i < 4; ++i) {
        Frames(1, kListRight);
    }
    ASSERT_EQ(gLabLevelRange->cursor, 6);
    Cues().clear();
    Frames(1, kListA);
    ASSERT_FALSE(Cues().empty());
    EXPECT_EQ(Cues().front(), 92);
    EXPECT_EQ(gLabListState.filter.levelLow, 90);
    EXPECT_EQ(gLabListState.filter.levelHigh, 20);
    EXPECT_EQ(LabList_HasLevelGrouping(), 1);
    EXPECT_EQ(gLabListState.sortKey, LAB_SORT_LEVEL);
    EXPECT_EQ(gLabListState.sortAscending, 0);
    // The state from before the grouping was saved.
    EXPECT_EQ(gLabListState.hasSaved, 1);
}

TEST_F(LabGroupMenuTest, LevelDigitsWrapAtTheEndsAndHoldWithinOneToAHundred) {
    Start();
    gLabListState.filter.levelLow = 50;
    gLabListState.filter.levelHigh = 100;
    LabLevelRange_Open();
    Settle();
    LabLevelRange& r = *gLabLevelRange;
    // Two steps left from position 2 reach the hundreds digit of low.
    Frames(1, kListLeft);
    Frames(1, kListLeft);
    ASSERT_EQ(r.cursor, 0);
    // 50 + 100 would be 150 and is held at 100. From 100, up wraps to 1, and from 1, down wraps to
    // 100.
    Frames(1, kListUp);
    EXPECT_EQ(r.low, 100) << "+100 on 50";
    Frames(1, kListUp);
    EXPECT_EQ(r.low, 1) << "up on 100";
    Frames(1, kListDown);
    EXPECT_EQ(r.low, 100) << "down on 1";
    // On the tens digit, down takes 10 away: 100 becomes 90.
    Frames(1, kListRight);
    Frames(1, kListDown);
    EXPECT_EQ(r.low, 90);
    // The first step left goes from the tens to the hundreds, the second wraps from there to the
    // buttons.
    Frames(1, kListLeft);
    Frames(1, kListLeft);
    ASSERT_EQ(r.cursor, 6) << "left from the first digit goes to the buttons";
}

TEST_F(LabGroupMenuTest, WithoutRegisteredRulesTheRulesOptionRefuses) {
    Start();
    ASSERT_NE(gLabListRules, nullptr);
    // With no registered sets there is nothing to choose from, so option 3 must refuse and not
    // enter the rules list.
    gLabListRules->registeredCount = 0;
    LabCupGroup_Open();
    ASSERT_NE(gLabCupGroup, nullptr);
    EXPECT_EQ(gLabCupGroup->disabled[4], 1) << "no cup grouping to cancel";
    Settle();
    gLabCupGroup->block.current = 3;
    Frames(1, kListA);
    // The refusal is the one cue heard since Settle cleared the list.
    EXPECT_EQ(Cues(), (std::vector<std::int32_t>{73}));
    EXPECT_EQ(gLabCupGroup->inRules, 0);
}

// The dialog's entries 0 to 2 are the standard cups, 3 leads to the registered rules and 4 cancels
// the cup grouping.
TEST_F(LabGroupMenuTest, ACupGroupsByItsRulesAndColoursByItsLevels) {
    PutCartridgeMon(0x20, 0, Creature(20));
    Start();
    ASSERT_NE(gLabListRules, nullptr);
    BattleRules cup{};
    cup.minLevel = 30;
    cup.maxLevel = 50;
    // The table keeps a pointer to this local, so the entry is set back to null before the test
    // ends.
    gLabListRules->standard[1] = &cup;
    gLabListRules->registeredCount = 2;
    std::strcpy(reinterpret_cast<char*>(gLabListRules->registered[0].name), "FIRST");
    std::strcpy(reinterpret_cast<char*>(gLabListRules->registered[1].name), "SECOND");
    gLabListRules->registered[1].minLevel = 5;
    gLabListRules->registered[1].maxLevel = 15;
    // A standard cup.
    LabCupGroup_Open();
    Settle();
    gLabCupGroup->block.current = 1;
    Frames(1, kListA);
    Frames(20);
    ASSERT_EQ(gLabCupGroup, nullptr);
    // A reference to the live filter, so the checks after the second choice read the new values.
    const LabListFilter& f = gLabListState.filter;
    EXPECT_NE(f.bits & LAB_GROUP_CUP, 0);
    EXPECT_EQ(f.cup, 1u);
    EXPECT_EQ(f.colourLevelLow, 30);
    EXPECT_EQ(f.colourLevelHigh, 50);
    // The active cup cannot be chosen again; a registered set replaces it.
    LabCupGroup_Open();
    EXPECT_EQ(gLabCupGroup->disabled[1], 1);
    EXPECT_EQ(gLabCupGroup->disabled[4], 0);
    Settle();
    gLabCupGroup->block.current = 3;
    Frames(1, kListA);
    ASSERT_EQ(gLabCupGroup->inRules, 1);
    Frames(1, kListDown);
    // One step down selects the second registered set, index 1, whose levels are 5 to 15.
    ASSERT_EQ(gLabCupGroup->rulesCursor, 1);
    Frames(1, kListA);
    Frames(20);
    // Registered sets are numbered after the three standard cups: 3 + 1 = 4. The colour levels
    // follow the new set.
    EXPECT_EQ(f.cup, 4u);
    EXPECT_EQ(f.colourLevelLow, 5);
    EXPECT_EQ(f.colourLevelHigh, 15);
    gLabListRules->standard[1] = nullptr;
}

TEST_F(LabGroupMenuTest, TheTypePickerMovesAPickFromTheOtherSlotAndASecondPickEmptiesIt) {
    PutCartridgeMon(0x20, 0, Creature(20));
    Start();
    // An identity order makes a row number equal to its type, so list cursor 5 picks type 5.
    std::iota(std::begin(gLabTypeOrder), std::end(gLabTypeOrder), std::uint8_t{0});
    LabTypeGroup_Open();
    ASSERT_NE(gLabTypeGroup, nullptr);
    LabTypeGroup& g = *gLabTypeGroup;
    g.picks[0] = 3;
    g.picks[1] = 5;
    Settle();
    // Slot 0 takes type 5 from slot 1.
    g.cursor = 0;
    g.slotsActive = 0;
    LabLib_ListSetCursor(&g.list, 0, 5);
    // A type can be in one slot at a time: the picks go from 3 and 5 to 5 and none. The cursor
    // then moves on to slot 1, now empty.
    LabTypeGroup_Pick();
    EXPECT_EQ(g.picks[0], 5);
    EXPECT_EQ(g.picks[1], LAB_LIST_NO_TYPE);
    EXPECT_EQ(g.cursor, 1);
    EXPECT_EQ(g.slotsActive, 1);
    // The same type again on slot 0 empties it and the cursor stays.
    g.cursor = 0;
    Cues().clear();
    // The list cursor is still on type 5, which slot 0 already holds, so picking it again takes it
    // out.
    LabTypeGroup_Pick();
    EXPECT_EQ(g.picks[0], LAB_LIST_NO_TYPE);
    EXPECT_EQ(g.cursor, 0);
    EXPECT_EQ(Cues(), (std::vector<std::int32_t>{72}));
    // Group with both slots empty: no type grouping.
    gLabListState.filter.bits |= LAB_GROUP_TYPE;
    g.cursor = 2;
    Frames(1, kListA);
    EXPECT_EQ(LabList_HasTypeGrouping(), 0);
    EXPECT_EQ(gLabListState.filter.types[0], LAB_LIST_NO_TYPE);
}

TEST_F(LabGroupMenuTest, TheMoveListKeepsTheMovesTheCartridgeKnows) {
    Start();
    for (int i = 0; i < LIST_ORDER_MOVES; ++i) {
        // Fills the order backwards, from LIST_ORDER_MOVES down to 1, so each move appears once
        // and the order differs from the numbering.
        gListMoveAt[i] = static_cast<std::uint8_t>(LIST_ORDER_MOVES - i);
    }
    for (const std::uint8_t game : {std::uint8_t{1}, std::uint8_t{5}}) {
        // The game must be chosen before the dialog opens, because the list is made for that
        // cartridge on opening.
        UseGame(game);
        LabMoveGroup_Open();
        ASSERT_NE(gLabMoveGroup, nullptr);
        const LabMoveGroup& g = *gLabMoveGroup;
        const std::vector<std::uint8_t> moves(g.moves, g.moves + g.count);
        // Game 1 lists 164 moves and none above 164. Game 5 lists 250, with move 165 left out.
        if (game == 1) {
            EXPECT_EQ(g.count, 164);
            EXPECT_EQ(*std::max_element(moves.begin(), moves.end()), 164);
        } else {
            EXPECT_EQ(g.count, 250);
            EXPECT_EQ(std::count(moves.begin(), moves.end(), 165), 0);
        }
        EXPECT_EQ(g.list.count, g.count);
        // Drops the open dialog, so the second game's list is built afresh and not read from the
        // first.
        LabGroupMenu_ResetForTests();
        LabLib_InitWidgets();
    }
}

} // namespace
} // namespace KorvaneTest
