// The creature list screen over the real Lab widgets, the in-memory storage and the list model:
// the empty table, header focus and its wraps, view changes, the held-item swap refusals, B with a
// saved grouping, the item target choice and its hand-off, and the table's speed at both rates.

#include "ListScreenFixture.h"
#include "../lab_library/LabFixture.h"

#include "game/graphics/AssetSet.h"
#include "game/core/Handles.h"
#include "game/core/ModeHandlers.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/graphics/BitmapFont.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"

#include "game/core/Pads.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabBoxList.h"
#include "game/fragments/storage_pc/LabGroupMenu.h"
#include "game/fragments/storage_pc/LabListMenu.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabPcAnimations.h"
#include "game/fragments/storage_pc/LabListScreen.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/fragments/storage_pc/LabSubScreens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// With no rows there is nothing for A to act on. Comparing the whole cue list shows that 73 is the
// single sound played, and the null menu pointer shows that nothing was opened.
TEST_F(LabListScreenTest, AnEmptyTableRefusesA) {
    Start();
    ASSERT_EQ(gLabListCount, 0);
    Frames(1, kListA);
    EXPECT_EQ(Cues(), (std::vector<std::int32_t>{73}));
    EXPECT_EQ(gLabListMenu, nullptr);
}

// The cursor is put on the second row so that a menu built from the first entry by mistake would
// show: species 25 is in row 0 and species 7 in row 1. The screen's first index and the current
// creature must both follow the cursor.
TEST_F(LabListScreenTest, AOnARowOpensTheCreatureMenu) {
    PutCartridgeMon(0x20, 0, Creature(25));
    PutCartridgeMon(0x20, 0, Creature(7));
    Start();
    ASSERT_EQ(gLabListCount, 2);
    LabLib_ListSetCursor(&gLabList, 0, 1);
    Frames(1, kListA);
    ASSERT_FALSE(Cues().empty());
    EXPECT_EQ(Cues().front(), 71);
    ASSERT_NE(gLabListMenu, nullptr);
    EXPECT_EQ(gLabListMenu->species, 7);
    // The menu's widget is checked by its target, the place it moves to, because one frame after
    // opening it need not have arrived.
    EXPECT_EQ(gLabWidgets[gLabListMenu->slot].target.y, gLabList.cursorY) << "beside the cursor's row";
    EXPECT_EQ(gLabListScreen->firstIndex, 1);
    EXPECT_EQ(gLabPcCurrentMon, gLabListEntries[1]);
}

// Cells 0 and 1 are fixed and a view's own columns start at cell 2, so a view with n columns ends
// at cell n + 1. Focus 0 is the header and focus 1 the rows. The steps build on each other, so
// changing one press shifts the expected values of those after it.
TEST_F(LabListScreenTest, HeaderFocusWrapsItsCellsAndComesBackToTheRows) {
    PutCartridgeMon(0x20, 0, Creature(25));
    PutCartridgeMon(0x20, 0, Creature(7));
    Start();
    LabListScreen& s = *gLabListScreen;
    Frames(1, kListUp);
    EXPECT_EQ(s.listFocus, 0u) << "D-up on the first entry";
    EXPECT_EQ(s.columnCursor, 1);
    // These four flag bits are off while the header has focus and all on again once the rows take
    // it back. If they stayed on, the rows' cursor would move together with the header's.
    EXPECT_EQ(gLabList.flags & 0xF00, 0) << "the header row keeps the D-pad";
    Frames(1, kListLeft);
    EXPECT_EQ(s.columnCursor, 0);
    Frames(1, kListLeft);
    EXPECT_EQ(s.columnCursor, 6) << "from the leave cell to view 0's last column";
    Frames(1, kListRight);
    EXPECT_EQ(s.columnCursor, 0);
    // View 1 has seven columns: its last cell is 8; view 2's is 5.
    Frames(1, kListCRight);
    // The cursor is set straight to view 1's last cell, which the narrower view 2 does not have.
    // Changing the view must pull it back from 8 to 5, or it would point past the last column.
    s.columnCursor = 8;
    Frames(1, kListCRight);
    EXPECT_EQ(gLabListView, 2);
    EXPECT_EQ(s.columnCursor, 5);
    Frames(1, kListA);
    EXPECT_EQ(gLabGroupMenu, nullptr) << "the moves' other columns have no menu";
    // From view 2, three steps to the left pass 1 and 0 and wrap to 3, so this first call moves
    // the view once although it runs two frames.
    Frames(2, kListCLeft);
    Frames(1, kListCLeft);
    Frames(1, kListCLeft);
    EXPECT_EQ(gLabListView, 3) << "back from 0 wraps to 3";
    // The header cell in focus should not matter when D-down is pressed: the cursor goes to the
    // topmost visible row.
    s.columnCursor = 1;
    Frames(1, kListDown);
    EXPECT_EQ(s.listFocus, 1u);
    EXPECT_EQ(gLabList.selected, gLabList.top);
    EXPECT_EQ(gLabList.flags & 0xF00, 0xF00);
    // The shoulder buttons are a second way between the two focuses: here R goes from the rows to
    // the header and L goes back.
    Frames(1, kListR);
    EXPECT_EQ(s.listFocus, 0u);
    Frames(1, kListL);
    EXPECT_EQ(s.listFocus, 1u);
    // The total equals the number of view changes made above, 0 to 1, 2, 1, 0 and 3, which is
    // five.
    EXPECT_EQ(std::count(Cues().begin(), Cues().end(), 75), 5);
}

// B works in two stages here: the first press only gives up the saved grouping, and a later one
// starts to leave the screen.
TEST_F(LabListScreenTest, BRestoresASavedGroupingBeforeLeaving) {
    PutCartridgeMon(0x20, 0, Creature(25));
    Start();
    gLabListState.hasSaved = 1;
    Frames(1, kListB);
    EXPECT_EQ(Cues(), (std::vector<std::int32_t>{311}));
    EXPECT_EQ(gLabListState.hasSaved, 0);
    // This press falls in the frames right after the grouping was restored. The cue list stays as
    // it was, which shows that the press was dropped and not kept for later.
    Frames(1, kListB);
    EXPECT_EQ(Cues(), (std::vector<std::int32_t>{311})) << "no input while the mark is redrawn";
    // Four idle frames let the redraw run out. The cues are cleared afterwards so that the front
    // of the list belongs to the next press.
    Frames(4);
    Cues().clear();
    Frames(1, kListB);
    ASSERT_FALSE(Cues().empty());
    EXPECT_EQ(Cues().front(), 72) << "without one, B leads to the leave prompt";
}

// One row of the held-item swap table: where both creatures are, which of them hold mail, whether
// the mail table is full, and the outcome.
struct SwapCase {
    std::uint8_t game;
    // Source of the first creature (0 party, 1 cartridge box, 2 game-save box) and whether it holds
    // mail; the same for the partner.
    int firstSource;
    bool firstMail;
    int partnerSource;
    bool partnerMail;
    // When set, every entry of the mail table is marked as used before the swap is tried.
    bool mailFull;
    // Number of the expected refusal in message group 31, or 0 when the swap must go through.
    int message;
};

// Joins the screen fixture with the table, so the test body runs once for each row with a newly
// built fixture.
class LabListSwap : public LabListScreenTest, public testing::WithParamInterface<SwapCase> {};

// Species 20 and 21 serve as tags: the rows are looked up by species, since the order in the list
// depends on where each creature is stored.
TEST_P(LabListSwap, HeldItemSwapsThatWouldMisplaceMailAreRefused) {
    const SwapCase& c = GetParam();
    UseGame(c.game);
    // Places a creature by source number. A creature without mail still holds item 1, so both
    // sides have something to swap and the cases differ only in the mail.
    const auto put = [&](int source, std::uint8_t species, bool mail) {
        const MonRecord mon = Creature(species, mail ? kMailItem : 1);
        if (source == 0) {
            PutCartridgeMon(0x20, 0, mon);
        } else if (source == 1) {
            PutCartridgeMon(0x21, 0, mon);
        } else {
            PutSaveMon(0, mon);
        }
    };
    put(c.firstSource, 20, c.firstMail);
    put(c.partnerSource, 21, c.partnerMail);
    // Each of the three refusals gets its own text, so the text shown tells which rule stopped the
    // swap and not merely that one did.
    for (int i = 15; i <= 17; ++i) {
        SetMessage(31, i, ("REFUSED " + std::to_string(i)).c_str());
    }
    Start();
    // Both creatures must be rows before IndexOf can find them, and some cases keep them in boxes,
    // so the list is widened first.
    ListAll();
    if (c.mailFull) {
        std::fill(std::begin(gLabMailUsed), std::end(gLabMailUsed), 1);
    }
    ASSERT_GE(IndexOf(20), 0);
    ASSERT_GE(IndexOf(21), 0);
    // The first creature is fixed by starting the swap on its row. Only then does the cursor go to
    // the partner, which A confirms.
    StartSwap(IndexOf(20));
    LabLib_ListSetCursor(&gLabList, 0, IndexOf(21));
    Frames(1, kListA);
    if (c.message != 0) {
        EXPECT_EQ(Shown(), "REFUSED " + std::to_string(c.message));
        EXPECT_EQ(Cues(), (std::vector<std::int32_t>{71}));
        // A refusal must leave no transfer behind, so the transition kind stays 0.
        EXPECT_EQ(gLabTransition.kind, 0);
    } else {
        EXPECT_EQ(Shown(), "");
        ASSERT_GE(Cues().size(), 2u);
        // Only the first two sounds are compared, because more may follow once the transfer is
        // under way.
        EXPECT_EQ(std::vector<std::int32_t>(Cues().begin(), Cues().begin() + 2), (std::vector<std::int32_t>{93, 99}));
        // The kind is asserted before the cast below: the target pointer does not carry its own
        // type, and kind 14 is what marks it as a held-item swap.
        ASSERT_EQ(gLabTransition.kind, 14);
        const auto* swap = static_cast<const LabHeldSwapTransfer*>(gLabTransition.target);
        ASSERT_NE(swap, nullptr);
        EXPECT_EQ(swap->first, gLabListEntries[IndexOf(20)]);
        EXPECT_EQ(swap->second, gLabListEntries[IndexOf(21)]);
        EXPECT_EQ(swap->firstRow, IndexOf(20));
        EXPECT_EQ(swap->secondRow, IndexOf(21));
        EXPECT_EQ(gLabPcCurrentMon, gLabListEntries[IndexOf(21)]);
        // Browsing resumes as soon as the transfer is set up, while the transition is still
        // running.
        EXPECT_EQ(gLabListMode, static_cast<std::uint32_t>(LAB_LIST_BROWSE));
    }
}

// Mail between the party and a cartridge box gives 15 in either order, and between a game-save box
// and the party in game 1 it gives 16. In game 5, party mail going to a save box passes, unless
// the mail table is full, which gives 17. A full table does not matter when neither holds mail,
// and two save boxes may swap mail freely.
INSTANTIATE_TEST_SUITE_P(Mail, LabListSwap,
                         testing::Values(SwapCase{5, 0, true, 1, false, false, 15},
                                         SwapCase{5, 1, false, 0, true, false, 15},
                                         SwapCase{1, 2, true, 0, false, false, 16},
                                         SwapCase{1, 0, false, 2, true, false, 16},
                                         SwapCase{5, 0, true, 2, false, true, 17},
                                         SwapCase{5, 0, true, 2, false, false, 0},
                                         SwapCase{5, 0, false, 2, false, true, 0},
                                         SwapCase{1, 2, true, 2, false, false, 0}),
                         [](const testing::TestParamInfo<SwapCase>& info) {
                             // Parameterized test names must be unique and made of letters and
                             // digits. The index is needed because messages repeat: the first two
                             // rows become Case0Message15 and Case1Message15.
                             return "Case" + std::to_string(info.index) + "Message" +
                                    std::to_string(info.param.message);
                         });

TEST_F(LabListScreenTest, TheFirstCreatureOrAnEggCannotBeTheSwapPartner) {
    MonRecord egg = Creature(21);
    // This flag bit is what makes the record count as an egg for the list.
    egg.flags |= 0x01;
    PutCartridgeMon(0x20, 0, Creature(20));
    PutCartridgeMon(0x20, 0, egg);
    Start();
    StartSwap(0);
    // Row 0 is the creature the swap began with and row 1 is the egg. Each try plays 73 and leaves
    // the swap running, as B can still cancel it afterwards.
    for (const std::int16_t at : {0, 1}) {
        LabLib_ListSetCursor(&gLabList, 0, at);
        Frames(1, kListA);
    }
    EXPECT_EQ(Cues(), (std::vector<std::int32_t>{73, 73}));
    Frames(1, kListB);
    EXPECT_EQ(gLabListMode, static_cast<std::uint32_t>(LAB_LIST_SWAP_CANCELLED)) << "B cancels the swap";
    // Cancelling has a stage of its own: the mode stays at cancelled while the swap's panel
    // closes, and only after that is the panel pointer null and browsing back.
    Frames(30);
    EXPECT_EQ(gLabSwapItems, nullptr);
    EXPECT_EQ(gLabListMode, static_cast<std::uint32_t>(LAB_LIST_BROWSE));
    EXPECT_EQ(gLabTransition.kind, 0);
}

// B does not end the choice at once. It stores a result and starts a short count, and the drawing
// hands the result over when the count reaches zero, so focus must not be expected to change on
// the frame of the press.
TEST_F(LabListScreenTest, ChoosingAnItemTargetHandsBackAfterTheSettle) {
    PutCartridgeMon(0x20, 0, Creature(20));
    Start();
    gLabListMode = LAB_LIST_ITEM_TARGET;
    Frames(1, kListB);
    EXPECT_EQ(Cues(), (std::vector<std::int32_t>{72}));
    // The frame's drawing counted the settle once.
    EXPECT_EQ(gLabListScreen->pendingItemResult, 2);
    // One draw has already taken the count down to 1, so the next one ends it.
    EXPECT_EQ(gLabPcSettle, 1);
    EXPECT_EQ(gLabPcDialogDone, 0);
    // Drawing is called alone, without an update, which shows that the draw routine itself
    // finishes the hand-off.
    LabListScreen_Draw();
    EXPECT_EQ(gLabListScreen->pendingItemResult, 0);
    EXPECT_EQ(gLabListMode, static_cast<std::uint32_t>(LAB_LIST_BROWSE)) << "resumed";
    EXPECT_EQ(gLabPcScreenFocus, 0);
}

TEST_F(LabListScreenTest, TheTableScrollsByTheVideoRate) {
    // The speed grows as the frame rate drops: 60 times 8 is 480 and 50 times 10 is 500, so a held
    // direction scrolls at nearly the same pace on both.
    for (const auto& [fps, speed] : {std::pair{60, 8}, std::pair{50, 10}}) {
        Video_SetFramesPerSecondForTests(fps);
        LabListScreen_Init();
        ASSERT_NE(gLabListScreen, nullptr);
        EXPECT_EQ(gLabList.rowSpeedRepeat, speed) << fps;
        EXPECT_EQ(gLabList.rowHeight, 20);
        EXPECT_EQ(gLabMessageBox.centreX, 380);
        // Each round ends by leaving the screen and then freeing its panels, so the next Init
        // starts from nothing and takes the new rate.
        LabListScreen_OnExit();
        LabPanel_FreeSet();
    }
}

// A on the section's heading acts on all of its boxes: if even one is listed, all go off, and if
// none is, all go on. The panel works on its own copy of the choice, which B throws away.
TEST_F(LabListScreenTest, ABoxSectionSwitchesAllItsBoxesOffThenOnWithAPulse) {
    PutCartridgeMon(0x21, 0, Creature(20));
    // Only box 0 starts out listed, so the section is partly on.
    StartAtBoxList({0});
    LabBoxListPanel& p = *gLabBoxList;
    ASSERT_GE(p.cartBoxCount, 2);
    EXPECT_EQ(p.cartListed[0], 1);
    EXPECT_EQ(p.cartListed[1], 0);
    // The panel opens on confirm. The first press goes to the section before it and the second to
    // the cartridge boxes.
    Frames(1, kListUp);
    Frames(1, kListUp);
    ASSERT_EQ(p.section, LAB_BOX_LIST_CART);
    std::vector<int> values;
    // The pulse is sampled on the press and on each of the three frames after it. Box 1 was
    // already off, yet it pulses like the others. Switching off counts down to -2 and back to 0.
    Frames(1, kListA);
    values.push_back(p.cartPulse[1].value);
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        values.push_back(p.cartPulse[1].value);
    }
    EXPECT_EQ(values, (std::vector<int>{-1, -2, -1, 0})) << "partly listed: all go off";
    EXPECT_EQ(LabBoxList_AnyCartListed(), 0);
    EXPECT_EQ(LabBoxList_IsPulsing(), 0);
    Frames(1, kListA);
    Frames(1);
    // Switching on runs the pulse the other way, so the second frame gives 2 where switching off
    // gave -2.
    EXPECT_EQ(p.cartPulse[0].value, 2);
    EXPECT_TRUE(std::all_of(p.cartListed, p.cartListed + p.cartBoxCount, [](std::uint8_t f) { return f == 1; }));
    EXPECT_EQ(std::count(Cues().begin(), Cues().end(), 308), 2);
    // B leaves the boxes as they were.
    Frames(4);
    Frames(1, kListB);
    Frames(30);
    EXPECT_EQ(gLabBoxList, nullptr);
    // The boxes themselves still hold the choice from before the panel opened, 1 and 0, although
    // every box was on in the panel when B was pressed.
    EXPECT_EQ(gLabMonSources[1].boxes[0]->listed, 1u);
    EXPECT_EQ(gLabMonSources[1].boxes[1]->listed, 0u);
}

// The party is the one thing listed at the start, so switching it off leaves an empty choice,
// which must not be confirmed.
TEST_F(LabListScreenTest, ConfirmIsSkippedWhileNothingIsListed) {
    PutCartridgeMon(0x20, 0, Creature(20));
    StartAtBoxList();
    LabBoxListPanel& p = *gLabBoxList;
    Frames(1, kListDown);
    ASSERT_EQ(p.section, LAB_BOX_LIST_PARTY);
    Frames(1, kListA);
    Frames(5);
    EXPECT_EQ(p.noneListed, 1);
    std::vector<int> sections;
    for (int i = 0; i < 4; ++i) {
        // Going down from the party, the sections are 1, 2, then 0 again. Without the skip the
        // third stop would have been confirm.
        Frames(1, kListDown);
        Frames(1);
        sections.push_back(p.section);
    }
    EXPECT_EQ(sections, (std::vector<int>{1, 2, 0, 1}));
}

// Walks the whole panel: into the cartridge section, across to its boxes, one box switched on,
// then back and down to confirm. Until that last press the list keeps its old contents.
TEST_F(LabListScreenTest, ConfirmWritesTheChoiceAndRebuildsTheList) {
    PutCartridgeMon(0x20, 0, Creature(20));
    PutCartridgeMon(0x21, 1, Creature(21));
    PutCartridgeMon(0x21, 1, Creature(22));
    StartAtBoxList();
    EXPECT_EQ(gLabListCount, 1) << "only the party before confirming";
    gLabListState.hasSaved = 1;
    LabBoxListPanel& p = *gLabBoxList;
    // Two presses up reach the cartridge section, and right then moves from the section headings
    // into its boxes, which is section focus 0.
    Frames(1, kListUp);
    Frames(1, kListUp);
    Frames(1, kListRight);
    ASSERT_EQ(p.sectionFocus, 0);
    Frames(1, kListDown);
    Frames(1);
    ASSERT_EQ(p.cartBoxCursor, 1);
    Frames(1, kListA);
    Frames(5);
    // Left returns to the section headings. From there each press down goes one section further,
    // through the one between the cartridge boxes and confirm.
    Frames(1, kListLeft);
    Frames(1, kListDown);
    Frames(1);
    Frames(1, kListDown);
    Frames(1);
    ASSERT_EQ(p.section, LAB_BOX_LIST_CONFIRM);
    Frames(1, kListA);
    EXPECT_NE(std::find(Cues().begin(), Cues().end(), 92), Cues().end());
    EXPECT_EQ(gLabMonSources[1].boxes[1]->listed, 1u);
    EXPECT_EQ(gLabMonSources[1].boxes[0]->listed, 0u);
    // One creature from the party and two from cartridge box 1, now that this box is listed.
    EXPECT_EQ(gLabListCount, 3);
    // A saved grouping goes away together with the list it was made for, and the cursor returns to
    // the first row.
    EXPECT_EQ(gLabListState.hasSaved, 0);
    EXPECT_EQ(gLabList.selected, 0);
    // The list is rebuilt on the press, but the panel needs these frames to close before its
    // pointer is null and the dialog counts as done.
    Frames(30);
    EXPECT_EQ(gLabBoxList, nullptr);
    EXPECT_EQ(gLabPcDialogDone, 1);
}

// The arguments are a view and a cell, not a view and a column: cell 2 is the view's first column.
// Cell 1 ends at 78 + 88 = 166, two pixels before the views' own columns begin at 168.
TEST(LabListScreenColumns, ColumnsFollowTheViewWidths) {
    EXPECT_EQ(LabListScreen_ColumnX(0, 0), 48);
    EXPECT_EQ(LabListScreen_ColumnX(2, 1), 78);
    EXPECT_EQ(LabListScreen_ColumnWidth(0, 1), 88);
    EXPECT_EQ(LabListScreen_ColumnX(3, 2), 168);
    // View 3's held item is its fourth column: 168 + 52 + 88 + 104.
    EXPECT_EQ(LabListScreen_ColumnX(3, 5), 412);
    EXPECT_EQ(LabListScreen_ColumnWidth(3, 5), 120);
    // View 1 has seven columns, so cell 8 is its last and the highest cell that may be asked for
    // there.
    EXPECT_EQ(LabListScreen_ColumnWidth(1, 8), 64);
}

// The fill rectangles of the table's drawing, corners included.
struct Fill {
    // The right and bottom corners belong to the rectangle, so a cell 20 pixels high that starts
    // at 125 ends at 144.
    int x0, y0, x1, y1;
    std::uint16_t colour;
};

// Checks the table by what it draws: one frame is run and its display commands are read back as
// rectangles, so the tests need no picture.
class LabListDrawingTest : public LabListScreenTest {
  protected:
    // Walks one frame's commands in order. A fill takes the colour set most recently, so the
    // colour is carried along and stored with each rectangle.
    std::vector<Fill> DrawnFills() {
        Frames(1);
        std::vector<Fill> fills;
        std::uint16_t colour = 0;
        for (const DisplayCommand& c : mFrame.Since(mFrame.Start())) {
            const auto op = static_cast<std::uint8_t>(c.w0 >> 24);
            if (op == 0xF7) {
                colour = static_cast<std::uint16_t>(c.w1);
            } else if (op == 0xF6) {
                // The second word holds the upper left corner and the first word the lower right.
                // Coordinates carry two fraction bits, so the shifts are 14 and 2 instead of 12
                // and 0: an x of 48 is stored as 192 and comes back as 48.
                fills.push_back({static_cast<int>((c.w1 >> 14) & 0x3FF), static_cast<int>((c.w1 >> 2) & 0x3FF),
                                 static_cast<int>((c.w0 >> 14) & 0x3FF), static_cast<int>((c.w0 >> 2) & 0x3FF),
                                 colour});
            }
        }
        return fills;
    }
    // Gives 0 for a frame without fills, so a caller that cares must check for an empty list
    // itself.
    static int RightMost(const std::vector<Fill>& fills) {
        int right = 0;
        for (const Fill& f : fills) {
            right = std::max(right, f.x1);
        }
        return right;
    }
};

TEST_F(LabListDrawingTest, ATargetPickCutsTheTableAtTheItemDialog) {
    Start();
    ListAll();
    gLabListView = 3;
    const std::vector<Fill> browse = DrawnFills();
    ASSERT_FALSE(browse.empty());
    EXPECT_EQ(RightMost(browse), 591);
    // The range follows from the layout: the header starts at 125 and the rows at 147, and 14 rows
    // of 20 pixels end at 147 + 280 - 1 = 426.
    for (const Fill& f : browse) {
        EXPECT_GE(f.y0, 125);
        EXPECT_LE(f.y1, 426);
    }
    gLabListMode = LAB_LIST_ITEM_TARGET;
    const std::vector<Fill> target = DrawnFills();
    EXPECT_EQ(RightMost(target), 252);
    // View 3's first column (168..219) whole, its second (220..307) cut, none starting after 252.
    const auto cells = std::count_if(target.begin(), target.end(), [](const Fill& f) { return f.y0 == 147; });
    // In the first row these are the cells starting at 48, 78, 168 and 220.
    EXPECT_EQ(cells, 4);
    // While a message is up the table is not filled at all.
    gLabListMode = LAB_LIST_MESSAGE;
    EXPECT_TRUE(DrawnFills().empty());
}

// Cells 0 and 1 (number and name) then the view's columns from x 168, in the header and the rows.
TEST_F(LabListDrawingTest, EachViewsColumnsAreFilledAtTheirPlaces) {
    // No creature is placed here, yet the first row's cells are expected: the table fills its
    // cells without needing an entry in the row.
    Start();
    ListAll();
    for (std::uint32_t view = 0; view < LAB_LIST_VIEWS; ++view) {
        SCOPED_TRACE(view);
        gLabListView = static_cast<std::int32_t>(view);
        std::vector<int> want = {48, 78};
        for (std::uint32_t c = 0; c < gLabListViewColumns[view]; ++c) {
            want.push_back(LabListScreen_ColumnX(view, c + 2));
        }
        const std::vector<Fill> fills = DrawnFills();
        for (const int top : {125, 147}) {
            std::vector<int> starts;
            for (const Fill& f : fills) {
                // Matching the exact height as well as the top keeps out other fills that happen
                // to start on the same line.
                if (f.y0 == top && f.y1 == top + 19) {
                    starts.push_back(f.x0);
                }
            }
            // The order of drawing is not part of the rule, only the positions, so the starts are
            // sorted before comparing.
            std::sort(starts.begin(), starts.end());
            EXPECT_EQ(starts, want) << "cells at y " << top;
        }
    }
}

TEST_F(LabListDrawingTest, AHeldItemSwapMarksTheFirstRowAndTheCursorRow) {
    for (std::uint8_t species = 20; species < 23; ++species) {
        PutCartridgeMon(0x20, 0, Creature(species));
    }
    Start();
    ListAll();
    ASSERT_GE(gLabListCount, 3);
    // The mode and the first row are set by hand, so this depends on the drawing alone and not on
    // how a swap is started.
    gLabListMode = LAB_LIST_SWAP_PARTNER;
    gLabListScreen->firstIndex = 0;
    const auto marked = [](const std::vector<Fill>& fills, std::uint16_t colour) {
        std::vector<std::pair<int, int>> at;
        for (const Fill& f : fills) {
            if (f.colour == colour) {
                at.emplace_back(f.x0, f.y0);
            }
        }
        return at;
    };
    std::vector<Fill> fills = DrawnFills();
    // With the cursor still on the first creature's row, only the first mark is drawn, since a
    // creature cannot be its own partner. The x of 412 is the held-item column, cell 5 of view 3.
    EXPECT_EQ(marked(fills, 0x0587), (std::vector<std::pair<int, int>>{{412, 147}}));
    EXPECT_TRUE(marked(fills, 0xDED5).empty());
    // On another row the partner's mark appears in the same column, at the cursor's height.
    LabLib_ListSetCursor(&gLabList, 0, 2);
    ASSERT_EQ(gLabList.selected, 2);
    fills = DrawnFills();
    EXPECT_EQ(marked(fills, 0xDED5), (std::vector<std::pair<int, int>>{{412, gLabList.cursorY}}));
}

// The bitmap font's cells drawn: each glyph's left edge, top and the character its cell shows.
class LabListNumbersTest : public LabListDrawingTest {
  protected:
    // Sets up font 0 with cells 8 pixels wide and the characters of the strip, before a test
    // starts the screen.
    LabListNumbersTest() {
        gBitmapFontCellWidths[0] = 8;
        gBitmapFontChars[0] = kChars;
    }
    // These globals outlive the test, so what the constructor and the tests put there is taken out
    // again for the next one.
    ~LabListNumbersTest() override {
        // The screen goes before the images it holds.
        if (gLabListScreen != nullptr) {
            LabListScreen_OnExit();
        }
        Assets_ResetForTests();
        Handle_ResetForTests();
        gBitmapFontChars[0] = nullptr;
        gBitmapFontCellWidths[0] = 0;
    }
    void InstallFont() {
        // One image holds all eleven characters side by side, each 8 wide and 14 high. The order
        // must match kChars, since a glyph is recognized by its place in the strip.
        InstallImageGroup(mImages, BITMAP_FONT_GROUP, {{8 * 11, 14, 0, 2}});
        Image_LoadGroup(BITMAP_FONT_GROUP);
    }
    struct Glyph {
        int x, y;
        char c;
        bool operator==(const Glyph&) const = default;
    };
    // Reads the numbers back from the texture rectangles. Texture coordinates count 32 steps to a
    // texel, so a cell is 8 * 32 = 256 steps wide and an s of 768 means cell 3, the character 3.
    std::vector<Glyph> DrawnGlyphs() {
        Frames(1);
        std::vector<Glyph> glyphs;
        for (const TexRect& r : TexRects(mFrame.Since(mFrame.Start()))) {
            const int cell = r.s / (8 * 32);
            // The width and the range of cells filter out other pictures and keep the index inside
            // kChars.
            if (r.x1 - r.x0 == 8 && cell >= 0 && cell < 11) {
                glyphs.push_back({r.x0, r.y0, kChars[cell]});
            }
        }
        return glyphs;
    }
    // The texts in rows of glyphs that share a top, left to right, for tops in the range.
    static std::map<int, std::string> Lines(const std::vector<Glyph>& glyphs, int top, int bottom) {
        std::map<int, std::vector<Glyph>> rows;
        for (const Glyph& g : glyphs) {
            if (g.y >= top && g.y <= bottom) {
                rows[g.y].push_back(g);
            }
        }
        std::map<int, std::string> lines;
        for (auto& [y, row] : rows) {
            // Glyphs may be drawn in any order, so each line is sorted by x before its characters
            // are joined.
            std::sort(row.begin(), row.end(), [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
            for (const Glyph& g : row) {
                lines[y] += g.c;
            }
        }
        return lines;
    }
    static constexpr const char* kChars = "0123456789/";
    AssetArchive* mImages = nullptr;
};

TEST_F(LabListNumbersTest, RowsAreNumberedByListPositionAndThePageShowsItsView) {
    // Sixteen creatures are two more than the 14 rows in view, so the table can scroll.
    for (std::uint8_t species = 10; species < 26; ++species) {
        PutCartridgeMon(0x21, 0, Creature(species));
    }
    Start();
    ListAll();
    ASSERT_EQ(gLabListCount, 16);
    InstallFont();
    std::vector<Glyph> glyphs = DrawnGlyphs();
    std::map<int, std::string> rows = Lines(glyphs, 147, 426);
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows.begin()->second, "001");
    // The digits sit 3 pixels below the top of their row: the first row starts at 147 and its
    // digits at 150, the fourteenth at 410.
    EXPECT_EQ(rows.rbegin()->first, 150 + 13 * 20);
    EXPECT_EQ(rows.rbegin()->second, "014");
    EXPECT_EQ(Lines(glyphs, 109, 109), (std::map<int, std::string>{{109, "1/4"}}));
    // The row number's digits 9 pixels apart from x 50.
    const auto first = std::find_if(glyphs.begin(), glyphs.end(), [](const Glyph& g) { return g.y == 150; });
    ASSERT_NE(first, glyphs.end());
    EXPECT_EQ(first->x, 50);
    EXPECT_EQ((first + 1)->x, 59);

    // Scrolled one row down, the top row is the second entry whatever it stores.
    LabLib_ListSetCursor(&gLabList, 1, 1);
    gLabListView = 2;
    glyphs = DrawnGlyphs();
    rows = Lines(glyphs, 147, 426);
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows.begin()->second, "002");
    EXPECT_EQ(rows.rbegin()->second, "015");
    // Views count from 0 but pages from 1, so view 2 of the four shows as 3/4.
    EXPECT_EQ(Lines(glyphs, 109, 109), (std::map<int, std::string>{{109, "3/4"}}));
}

TEST_F(LabListNumbersTest, PageArrowsGreyWhileASwapPartnerIsPickedAndTheLastGoesUnderTheItemDialog) {
    Start();
    InstallImageGroup(mImages, 293, {{10, 10, 0, 2}});
    Image_LoadGroup(293);
    gLabImages.narrowArrow = const_cast<ImageRecord*>(Image_Get(293, 0));
    ASSERT_NE(gLabImages.narrowArrow, nullptr);
    struct Case {
        std::uint32_t mode;
        std::uint32_t colour;
        std::size_t arrows;
    };
    // Outside a swap the arrows are yellow. They are grey while a partner is picked and also while
    // a cancelled swap still closes.
    for (const Case& c : {Case{LAB_LIST_BROWSE, 0xFFFF00FFu, 4}, Case{LAB_LIST_SWAP_PARTNER, 0x646464FFu, 4},
                          Case{LAB_LIST_SWAP_CANCELLED, 0x646464FFu, 4}, Case{LAB_LIST_ITEM_TARGET, 0xFFFF00FFu, 3}}) {
        gLabListMode = c.mode;
        Frames(1);
        const std::vector<DisplayCommand> frame = mFrame.Since(mFrame.Start());
        std::vector<std::pair<int, int>> at;
        for (const TexRect& r : TexRects(frame)) {
            // The arrows are recognized by their width of 10 and by the two lines they sit on,
            // above and below the table.
            if (r.x1 - r.x0 == 10 && (r.y0 == 112 || r.y0 == 431)) {
                at.emplace_back(r.x0, r.y0);
            }
        }
        EXPECT_EQ(at.size(), c.arrows) << c.mode;
        const std::vector<std::uint32_t> colours = EnvColors(frame);
        // This only shows that the colour was set somewhere in the frame, not which arrow was
        // drawn with it.
        EXPECT_NE(std::find(colours.begin(), colours.end(), c.colour), colours.end()) << c.mode;
    }
    // The image is released with the fixture, so the global must not keep pointing to it.
    gLabImages.narrowArrow = nullptr;
}

// With the header in focus the cursor box frames the highlighted cell, 3 pixels around it.
TEST_F(LabListNumbersTest, TheHeaderCursorFramesItsCell) {
    InstallImageGroup(mImages, MENU_HIGHLIGHT_GROUP, {{16, 15, 0, 2}});
    Image_LoadGroup(MENU_HIGHLIGHT_GROUP);
    Start();
    LabListScreen_SetListFocus(0);
    gLabListView = 3;
    for (const std::uint8_t cell : {0, 1, 2, 4, 6}) {
        SCOPED_TRACE(static_cast<int>(cell));
        gLabListScreen->columnCursor = cell;
        Frames(1);
        // Starts at the screen's width, so a frame without a cursor box fails the comparison
        // instead of matching by chance.
        int left = 640;
        for (const TexRect& r : TexRects(mFrame.Since(mFrame.Start()))) {
            // The box is drawn in several pieces, and those of its upper edge start at 122, so the
            // leftmost of them gives its left side. For cell 2 that is 168 - 3 = 165.
            if (r.y0 == 125 - 3) {
                left = std::min(left, r.x0);
            }
        }
        EXPECT_EQ(left, LabListScreen_ColumnX(3, cell) - 3);
    }
}

TEST_F(LabListNumbersTest, TheBoxListShowsThePartysCountAndCapacity) {
    PutCartridgeMon(0x20, 0, Creature(20));
    PutCartridgeMon(0x20, 0, Creature(21));
    InstallFont();
    StartAtBoxList();
    const std::vector<Glyph> glyphs = DrawnGlyphs();
    // The capacity is read from the box and not written as a number, so the test holds whatever
    // size the party has.
    const std::string capacity = std::to_string(gLabMonSources[0].boxes[0]->capacity);
    EXPECT_EQ(Lines(glyphs, 195, 195), (std::map<int, std::string>{{195, "2/" + capacity}}));
    const auto first = std::find_if(glyphs.begin(), glyphs.end(), [](const Glyph& g) { return g.y == 195; });
    ASSERT_NE(first, glyphs.end());
    EXPECT_EQ(first->x, 214) << "after the party's name, empty here";
}

TEST_F(LabListNumbersTest, TheBannerButtonAndTheSavedMarkOnlyWhileTheirCountersRun) {
    // Image 0 of group 191 the banner button, image 1 the row-number header, image 0 of 192 the mark.
    InstallImageGroup(mImages, 191, {{12, 10, 0, 2}, {20, 16, 0, 2}});
    InstallImageGroup(mImages, 192, {{6, 6, 0, 2}});
    Image_LoadGroup(191);
    Start();
    // Picks out three known places and ignores everything else: the button at 55, 79, the mark at
    // 547, 79 and the row-number header at 55, 127. The results stay in drawing order, which the
    // comparisons rely on.
    const auto at = [&]() {
        std::vector<std::pair<int, int>> out;
        for (const TexRect& r : TexRects(mFrame.Since(mFrame.Start()))) {
            if ((r.x0 == 55 && (r.y0 == 79 || r.y0 == 127)) || (r.x0 == 547 && r.y0 == 79)) {
                out.emplace_back(r.x0, r.y0);
            }
        }
        return out;
    };
    // A counter of 2 covers two frames: the first draws the button and the mark, the second brings
    // it to 0, and the third shows the header alone.
    gLabListBannerRedraw = 2;
    gLabListState.hasSaved = 1;
    Frames(1);
    EXPECT_EQ(at(), (std::vector<std::pair<int, int>>{{55, 79}, {547, 79}, {55, 127}}));
    Frames(1);
    EXPECT_EQ(gLabListBannerRedraw, 0);
    Frames(1);
    EXPECT_EQ(at(), (std::vector<std::pair<int, int>>{{55, 127}}));
    // The mark has a counter of its own, so it can be drawn again without the button.
    gLabListMarkRedraw = 1;
    Frames(1);
    EXPECT_EQ(at(), (std::vector<std::pair<int, int>>{{547, 79}, {55, 127}}));
    gLabListState.hasSaved = 0;
}

TEST_F(LabListNumbersTest, TheBannerIsStretchedWhileItsCountersRunAndTheStripsAlways) {
    OwnImage texture(16, 8);
    gLabImages.windowBackground = texture.Get();
    Start();
    // The left edge of the banner's stretched texture, -1 when it is not drawn.
    const auto banner = [&]() {
        for (const TexRect& r : TexRects(mFrame.Since(mFrame.Start()))) {
            // The step between pixels identifies the banner: 16 texels, at 1024 steps each,
            // stretched over the 550 pixels from 45 to 595. It stays the same when the left side
            // is cut off, so a partial redraw is still recognized.
            if (r.y1 == 105 && r.x1 == 595 && r.dsdx == 16 * 1024 / 550) {
                return r.x0;
            }
        }
        return -1;
    };
    gLabListBannerRedraw = 1;
    Frames(1);
    EXPECT_EQ(banner(), 45);
    std::vector<std::pair<int, int>> strips;
    for (const TexRect& r : TexRects(mFrame.Since(mFrame.Start()))) {
        // The strips are 115 and 421 pixels wide, from 50 to 165 and from 169 to 590, and each
        // width occurs once above the table and once below it.
        if (r.dsdx == 16 * 1024 / 115 || r.dsdx == 16 * 1024 / 421) {
            strips.emplace_back(r.x0, r.y0);
        }
    }
    EXPECT_EQ(strips, (std::vector<std::pair<int, int>>{{50, 110}, {50, 429}, {169, 110}, {169, 429}}));
    Frames(1);
    EXPECT_EQ(banner(), -1);
    // Only the mark's corner of the banner comes back for the mark.
    gLabListMarkRedraw = 1;
    Frames(1);
    EXPECT_EQ(banner(), 547);
    // The texture is a local that ends with this test, while the fixture's destructor still leaves
    // the screen later, so the global pointer is cleared here.
    gLabImages.windowBackground = nullptr;
}

TEST_F(LabListNumbersTest, ScrollArrowsLightTowardsTheRowsOutOfView) {
    for (std::uint8_t species = 10; species < 26; ++species) {
        PutCartridgeMon(0x21, 0, Creature(species));
    }
    OwnImage small(14, 8);
    OwnImage large(16, 8);
    gLabImages.smallArrow = small.Get();
    gLabImages.largeArrow = large.Get();
    // The current Lab screen is global, so it is kept here and put back at the end for the tests
    // that follow.
    const std::int32_t screen = GameFlow_GetLabScreen();
    GameFlow_SetLabScreen(0); // the storage PC lights its large arrows in yellow
    Start();
    ListAll();
    ASSERT_EQ(gLabListCount, 16);
    // The environment colour each arrow of the two pairs is drawn in.
    const auto arrows = [&]() {
        Frames(1);
        const std::vector<DisplayCommand> frame = mFrame.Since(mFrame.Start());
        std::map<std::pair<int, int>, std::uint32_t> lit;
        std::uint32_t colour = 0;
        for (std::size_t i = 0; i + 2 < frame.size(); ++i) {
            if ((frame[i].w0 >> 24) == 0xFB) {
                colour = static_cast<std::uint32_t>(frame[i].w1);
            }
            // One texture rectangle takes three display commands, so every window of three is
            // decoded on its own. That way each arrow can be paired with the environment colour in
            // force when it was drawn.
            const std::vector<TexRect> r = TexRects({frame.begin() + static_cast<long>(i), frame.begin() + static_cast<long>(i) + 3});
            if (!r.empty() && (r[0].y0 == 112 || r[0].y0 == 431) && r[0].x0 < 170) {
                lit[{r[0].x0, r[0].y0}] = colour;
            }
        }
        return lit;
    };
    constexpr std::uint32_t kDark = 0x646464FF;
    constexpr std::uint32_t kGrey = 0xDCDCDCFF;
    constexpr std::uint32_t kYellow = 0xFFFF00FF;
    using Lit = std::map<std::pair<int, int>, std::uint32_t>;
    // At the top nothing is hidden above, so the upper pair is dark, and the lower pair is lit for
    // the two rows below.
    EXPECT_EQ(arrows(), (Lit{{{83, 112}, kDark}, {{99, 112}, kDark}, {{99, 431}, kYellow}, {{117, 431}, kGrey}}));
    // With row 2 on top the 14 visible rows reach 2 + 14 = 16, the end of the list, so the two
    // pairs change places.
    LabLib_ListSetCursor(&gLabList, 2, 2);
    EXPECT_EQ(arrows(), (Lit{{{83, 112}, kGrey}, {{99, 112}, kYellow}, {{99, 431}, kDark}, {{117, 431}, kDark}}));
    gLabImages.smallArrow = gLabImages.largeArrow = nullptr;
    GameFlow_SetLabScreen(screen);
}

TEST_F(LabListNumbersTest, TheBoxListShowsEachBoxsCountBesideItsName) {
    PutCartridgeMon(0x21, 1, Creature(20));
    InstallFont();
    StartAtBoxList({1});
    // Up twice from confirm: the cartridge boxes.
    Frames(1, kListUp);
    Frames(1, kListUp);
    ASSERT_EQ(gLabBoxList->section, LAB_BOX_LIST_CART);
    // The text's place is worked out from where the widget is drawn now, so the panel gets time to
    // settle first.
    Frames(10);
    const LabWidgetSlot& w = gLabWidgets[gLabBoxList->slots[1]];
    const int top = w.drawn.y + 12;
    const std::vector<Glyph> glyphs = DrawnGlyphs();
    std::map<int, std::string> rows = Lines(glyphs, top, top + 20 * gLabBoxList->cartBoxCount);
    // Other text may share this range of heights. The boxes' lines are exactly 20 pixels apart, so
    // lines off that grid are dropped.
    std::erase_if(rows, [top](const auto& row) { return (row.first - top) % 20 != 0; });
    ASSERT_EQ(rows.size(), gLabBoxList->cartBoxCount);
    const std::string capacity = "/" + std::to_string(gLabMonSources[1].boxes[1]->capacity % 100);
    // Box 0 is empty and box 1 holds the single creature, one line lower.
    EXPECT_EQ(rows.at(top), "0" + capacity);
    EXPECT_EQ(rows.at(top + 20), "1" + capacity);
}

} // namespace
} // namespace KorvaneTest
