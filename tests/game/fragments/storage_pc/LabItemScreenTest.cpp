// The item arrange screen over the real Lab widgets, transitions and the in-memory item lists of
// both generations: the commands' refusals, moves through the quantity chooser, machines kept in id
// order, swaps that would overfill a machine, and the pockets' reorder rules.

#include "PcScreenFixture.h"

#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabItemScreen.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcDialogs.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabSubScreens.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// Drives the item arrange screen with button presses and checks the lists, steps, sounds and
// messages that follow. A test usually opens the screen with Start, fills the global item store
// with SetList and SetBag, points the two panes at lists with Show and picks a command and cursor
// row with Focus. Frames then runs the screen and List reads the outcome back. List 0 is the bag,
// list 1 the PC, and lists 2 and 3 are boxes 0 and 1. Screen, store and item table are globals, so
// the fixture's destructor closes and clears them.
constexpr std::uint16_t kItemA = 0x8000;
constexpr std::uint16_t kItemB = 0x4000;
constexpr std::uint16_t kItemDown = 0x0400;
// Pocket codes of the item table: balls, machines.
constexpr std::uint8_t kBall = 40;
// The three ids ascend, 191 < 195 < 199, and the machine tests depend on it: B has to land between
// A and C.
constexpr std::uint8_t kMachineA = 191;
constexpr std::uint8_t kMachineB = 195;
constexpr std::uint8_t kMachineC = 199;

using Pairs = std::vector<std::pair<int, int>>;

class LabItemScreenTest : public PcScreenTest {
  protected:
    // The pocket code in the item table is what marks these ids as a ball or as machines, so it
    // has to be in place before a test opens the screen.
    LabItemScreenTest() {
        gItemData[kBall].pocket = 3;
        for (const std::uint8_t id : {kMachineA, kMachineB, kMachineC}) {
            gItemData[id].pocket = 4;
        }
    }
    ~LabItemScreenTest() override {
        // The pool test ends with no screen open, so the exit runs only when there is one to
        // close.
        if (gLabItemScreen != nullptr) {
            LabItemScreen_OnExit();
        }
        // The item table outlives the fixture; without this the pocket codes would leak into the
        // next test.
        std::memset(gItemData, 0, sizeof gItemData);
    }
    // A failed ASSERT here returns from Start alone, not from the calling test, which would then
    // go on with a screen that is not ready.
    void Start() {
        LabItemScreen_Init();
        ASSERT_NE(gLabItemScreen, nullptr);
        ASSERT_NE(gLabItemStore, nullptr);
        Frames(60);
        ASSERT_EQ(gLabPcPanels[LAB_PANE_LEFT].state, static_cast<std::uint32_t>(LAB_WIDGET_OPEN));
        // Drops the sounds of the opening, so that a test sees only the cues of its own presses.
        Cues().clear();
    }
    // Frames in the storage PC's order: the screen, then the widgets, then the drawing.
    void Frames(int n, std::uint16_t press = 0) {
        PcScreenTest::Frames(n, press, [] {
            LabItemScreen_Update();
            LabLib_UpdateWidgets();
            // Until the left pane is open the drawing is skipped and the transition is stepped
            // directly instead, which is how the 60 frames in Start bring the pane to its open
            // state.
            if (gLabPcPanels != nullptr && gLabPcPanels[LAB_PANE_LEFT].state == LAB_WIDGET_OPEN) {
                LabItemScreen_Draw();
                LabLib_DrawWidgets();
            } else {
                LabLib_StepTransition();
            }
        });
    }
    static LabItemScreen& S() { return *gLabItemScreen; }
    // The panes show these lists, the pane has the focus with its cursor on the index.
    static void Show(std::uint32_t left, std::uint32_t right) {
        LabItemScreen_ShowList(0, left);
        LabItemScreen_ShowList(1, right);
    }
    // Puts the screen where the player has already picked a command: the step is back at 0 and the
    // next A press acts on the row at index. Call it after Show, so that the cursor is set on the
    // list the pane now holds.
    static void Focus(std::uint8_t side, std::int16_t command, std::int16_t index = 0) {
        S().side = side;
        S().command = command;
        LabTwoPane_SetMenuMode(0, &S().menuFocus, &S().paneList[0], &S().paneList[1]);
        LabLib_ListSetCursor(&S().paneList[side], 0, index);
        gLabPcStep = 0;
    }
    // A list 1..3 holds the pairs.
    static void SetList(std::uint32_t list, const Pairs& pairs) {
        LabItemStore& s = *gLabItemStore;
        // Any number other than 1 or 2 falls through to list 3, so 0 does not reach the bag here;
        // SetBag fills that.
        std::uint8_t* to = list == 1 ? s.pairs1 : list == 2 ? s.pairs2 : s.pairs3;
        std::uint8_t& count = list == 1 ? s.count1 : list == 2 ? s.count2 : s.count3;
        count = static_cast<std::uint8_t>(pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            // A pair takes two bytes, the id and then the quantity. For {5, 1}, {6, 3} the bytes
            // are 5, 1, 6, 3, and the end mark goes to offset 4.
            to[2 * i] = static_cast<std::uint8_t>(pairs[i].first);
            to[2 * i + 1] = static_cast<std::uint8_t>(pairs[i].second);
        }
        to[2 * pairs.size()] = LAB_ITEM_END;
    }
    // The bag's pockets in their order: items, balls, machines, key items.
    static void SetBag(const std::vector<Pairs>& pockets) {
        LabItemStore& s = *gLabItemStore;
        // The pockets lie back to back in one array, and this index runs on across them. One item,
        // no balls and two machines give the starts 0, 1, 1, 3, the counts 1, 0, 2, 0 and a total
        // of 3.
        std::uint8_t at = 0;
        for (std::size_t p = 0; p < 4; ++p) {
            s.pocketStart[p] = at;
            // Pockets left out of the argument get a count of 0 and start where the previous
            // pocket ended.
            s.pocketCount[p] = static_cast<std::uint8_t>(p < pockets.size() ? pockets[p].size() : 0);
            for (std::size_t i = 0; p < pockets.size() && i < pockets[p].size(); ++i, ++at) {
                s.bagPairs[at][0] = static_cast<std::uint8_t>(pockets[p][i].first);
                s.bagPairs[at][1] = static_cast<std::uint8_t>(pockets[p][i].second);
            }
        }
        s.bagTotal = at;
        s.bagPairs[at][0] = LAB_ITEM_END;
    }
    // Reads through the storage accessors, so the bag comes back as one flat list in pocket order
    // and compares the same way as the other lists.
    static Pairs List(std::uint32_t list) {
        Pairs pairs;
        for (std::uint32_t i = 0; i < LabStorage_GetItemCount(list); ++i) {
            const std::uint8_t* p = LabStorage_GetItemPair(list, i);
            pairs.emplace_back(p[0], p[1]);
        }
        return pairs;
    }
    // Every message of the screen's group reads OTHER but this one.
    static void Expect(std::int32_t message) {
        // With -1 no index matches and every text reads OTHER, which suits the cases that expect
        // no refusal.
        for (int i = 0; i < 40; ++i) {
            SetMessage(33, i, i == message ? "REFUSED" : "OTHER");
        }
    }
    // Clears what a refusal leaves behind, the message panel, the blocked flag and the open
    // dialog, so the next case of a loop can take input in the same screen.
    static void Dismiss() {
        MsgPanel_ResetForTests();
        LabLib_InitWidgets();
        S().blocked = 0;
        gLabPcDialogDone = 1;
        gLabPcStep = 0;
    }
    // A pane's move: step 1 reached, the target row is taken and the transition runs out.
    void Drop() {
        // The first A press must already have brought the screen to the choice of a target row;
        // the press below confirms that row.
        ASSERT_EQ(gLabPcStep, 1u);
        Frames(1, kItemA);
        ASSERT_EQ(gLabTransition.kind, 5);
        Frames(40);
        ASSERT_EQ(gLabPcStep, 0u);
    }
};

// Game 5 is refused list 3 and game 1 is refused list 2, in either direction. The box to box case
// goes from 2 to 3 in game 5 and still expects message 16 rather than 13, so that check has to win
// over the generation check.
TEST_F(LabItemScreenTest, MovesAreRefusedByGenerationAndList) {
    Start();
    struct Case {
        const char* name;
        std::uint8_t game;
        std::uint32_t own;
        std::uint32_t destination;
        std::int32_t message;
    };
    for (const Case c : {Case{"second generation to box 1", 5, 0, 3, 13},
                         Case{"second generation from box 1", 5, 3, 1, 15},
                         Case{"first generation to box 0", 1, 0, 2, 12},
                         Case{"first generation from box 0", 1, 2, 1, 14},
                         Case{"box to box", 5, 2, 3, 16},
                         Case{"an empty list", 5, 1, 0, 5},
                         Case{"second generation to box 0", 5, 1, 2, -1},
                         Case{"first generation to box 1", 1, 1, 3, -1}}) {
        SCOPED_TRACE(c.name);
        UseGame(c.game);
        Dismiss();
        SetBag({{{3, 1}}});
        // Message 5 belongs to the empty list case alone, so it doubles as the sign to leave list
        // 1 without pairs.
        SetList(1, c.message == 5 ? Pairs{} : Pairs{{3, 1}});
        SetList(2, {{3, 1}});
        SetList(3, {{3, 1}});
        Show(c.own, c.destination);
        Focus(0, LAB_ITEM_MOVE);
        Expect(c.message);
        Cues().clear();
        Frames(1, kItemA);
        if (c.message < 0) {
            EXPECT_EQ(gLabPcStep, 1u);
            EXPECT_EQ(S().side, 1);
            // An accepted move hands the focus to the other pane and opens a gap there for the
            // incoming pair.
            EXPECT_EQ(S().gap[1], 1);
            // Dismiss does not touch the gap, so it is closed by hand before the next case.
            S().gap[1] = 0;
            S().side = 0;
        } else {
            EXPECT_EQ(Shown(), "REFUSED");
            EXPECT_EQ(gLabPcStep, 0u);
            EXPECT_EQ(Cues().back(), 73);
        }
    }
}

// The single unit of item 5 joins the 2 at the target to make 3. The joined pair stands at the
// chosen row, in front of item 6, and its old second place is gone.
TEST_F(LabItemScreenTest, ASingleItemMovesAtOnceAndMergesWithItsKindAtTheTarget) {
    Start();
    SetList(1, {{5, 1}, {6, 3}});
    SetList(2, {{6, 10}, {5, 2}});
    Show(1, 2);
    Focus(0, LAB_ITEM_MOVE);
    Frames(1, kItemA);
    EXPECT_EQ(gLabQtyChooser, nullptr) << "no quantity for one item";
    Drop();
    EXPECT_EQ(List(1), (Pairs{{6, 3}})) << "the emptied pair goes";
    EXPECT_EQ(List(2), (Pairs{{5, 3}, {6, 10}})) << "joined in place of the first";
    EXPECT_EQ(S().paneList[0].count, 1);
    EXPECT_EQ(S().side, 0);
    // Both lists have to be flagged, the source as well as the target.
    EXPECT_EQ(gLabItemStore->changed[1], 1);
    EXPECT_EQ(gLabItemStore->changed[2], 1);
}

TEST_F(LabItemScreenTest, ALargerStackMovesTheQuantityTheTargetHasRoomFor) {
    Start();
    // The PC holds 49 other pairs and 97 of the item: room for 2 more.
    Pairs full;
    for (int id = 10; id < 59; ++id) {
        full.emplace_back(id, 1);
    }
    full.emplace_back(5, 97);
    SetList(1, full);
    SetList(2, {{5, 20}});
    Show(2, 1);
    Focus(0, LAB_ITEM_MOVE);
    Frames(1, kItemA);
    ASSERT_NE(gLabQtyChooser, nullptr);
    // The source holds 20, but a stack ends at 99 and the target has 97, so the chooser stops at
    // 99 - 97 = 2.
    EXPECT_EQ(gLabQtyChooser->maxQty, 2);
    // Gives the chooser time to open before it is sent a press.
    Frames(20);
    Frames(1, kItemA);
    EXPECT_EQ(gLabQtyState, static_cast<std::uint32_t>(LAB_QTY_CHOSEN));
    EXPECT_EQ(gLabPcStep, 1u);
    // B gives the input back to the chooser, which takes the next press again.
    Frames(1, kItemB);
    EXPECT_EQ(gLabPcStep, 0u);
    EXPECT_EQ(gLabQtyState, static_cast<std::uint32_t>(LAB_QTY_CHOOSING));
    Frames(1, kItemA);
    EXPECT_EQ(gLabPcStep, 1u);
    Frames(1, 0);
    Drop();
    EXPECT_EQ(gLabQtyState, static_cast<std::uint32_t>(LAB_QTY_NONE));
    EXPECT_EQ(List(2), (Pairs{{5, 18}}));
    // The count stays at 50: the two units went into the existing stack and needed no new pair.
    EXPECT_EQ(List(1).size(), 50u);
    EXPECT_EQ(List(1).back(), (std::pair<int, int>{5, 99})) << "a full list takes the units into its stack";
    Frames(20);
    EXPECT_EQ(gLabQtyChooser, nullptr) << "closed when the move started";
}

TEST_F(LabItemScreenTest, AMachineGoesToItsPlaceInIdOrderWithoutAskingForARow) {
    Start();
    SetBag({{{5, 1}}, {}, {{kMachineA, 1}, {kMachineC, 2}}});
    SetList(1, {{kMachineB, 1}});
    Show(1, 0);
    Focus(0, LAB_ITEM_MOVE);
    Frames(1, kItemA);
    // One press is enough, because the id order fixes the row: 195 goes between 191 and 199.
    EXPECT_EQ(gLabTransition.kind, 5) << "the move starts at once";
    Frames(40);
    EXPECT_EQ(List(0), (Pairs{{5, 1}, {kMachineA, 1}, {kMachineB, 1}, {kMachineC, 2}}));
    EXPECT_EQ(gLabItemStore->pocketCount[LAB_POCKET_MACHINES], 3);
    EXPECT_TRUE(List(1).empty());
}

TEST_F(LabItemScreenTest, ASwapMayNotBringABagMachineToAHundred) {
    Start();
    struct Case {
        int inBag;
        int coming;
        bool refused;
    };
    // Machine A leaves the bag while more of machine B arrives, and the bag already has 60 of B.
    // 60 + 40 = 100 is refused; 60 + 39 = 99 just fits.
    for (const Case c : {Case{60, 40, true}, Case{60, 39, false}}) {
        SCOPED_TRACE(c.coming);
        Dismiss();
        SetBag({{}, {}, {{kMachineA, 1}, {kMachineB, c.inBag}}});
        SetList(1, {{kMachineB, c.coming}});
        Show(0, 1);
        Focus(0, LAB_ITEM_SWAP, 0);
        Expect(11);
        Frames(1, kItemA);
        // The first press picks the bag's row and waits at step 3 for the partner; the check for
        // room comes with the second press.
        ASSERT_EQ(gLabPcStep, 3u);
        Cues().clear();
        Frames(1, kItemA);
        if (c.refused) {
            EXPECT_EQ(Shown(), "REFUSED");
            EXPECT_EQ(Cues().back(), 73);
            continue;
        }
        ASSERT_EQ(gLabTransition.kind, 4);
        Frames(40);
        EXPECT_EQ(List(0), (Pairs{{kMachineB, 60 + c.coming}})) << "the machines merged";
        EXPECT_EQ(List(1), (Pairs{{kMachineA, 1}}));
    }
}

TEST_F(LabItemScreenTest, ASwappedMachineKeepsTheBagInIdOrder) {
    Start();
    SetBag({{}, {}, {{kMachineA, 1}, {kMachineB, 2}}});
    SetList(1, {{kMachineC, 3}});
    Show(0, 1);
    Focus(0, LAB_ITEM_SWAP, 0);
    Frames(1, kItemA);
    Frames(1, kItemA);
    ASSERT_EQ(gLabTransition.kind, 4);
    Frames(40);
    // Machine C does not simply take the row that A left, which would put 199 before 195. It goes
    // behind B, so the cursor has to move from row 0 to row 1.
    EXPECT_EQ(List(0), (Pairs{{kMachineB, 2}, {kMachineC, 3}}));
    EXPECT_EQ(List(1), (Pairs{{kMachineA, 1}}));
    EXPECT_EQ(S().paneList[0].selected, 1) << "the cursor follows the machine it took";
}

TEST_F(LabItemScreenTest, ReorderingIsRefusedForMachinesAndLonePairs) {
    Start();
    struct Case {
        const char* name;
        std::int16_t cursor;
        std::int32_t message;
    };
    // The cursor counts across the whole bag: rows 0 and 1 are items, row 2 the ball, rows 3 and 4
    // machines. The ball is refused because it is alone in its pocket, though the bag holds five
    // pairs.
    for (const Case c : {Case{"in the machines", 3, 10}, Case{"the only ball", 2, 6}, Case{"an item", 0, -1}}) {
        SCOPED_TRACE(c.name);
        Dismiss();
        SetBag({{{5, 1}, {6, 1}}, {{kBall, 3}}, {{kMachineA, 1}, {kMachineB, 1}}});
        Show(0, 1);
        Focus(0, LAB_ITEM_REORDER, c.cursor);
        Expect(c.message);
        Frames(1, kItemA);
        if (c.message < 0) {
            EXPECT_EQ(gLabPcStep, 2u);
            EXPECT_EQ(S().arrangeIndex, 0);
            // A partner in another pocket is only the refusal sound.
            LabLib_ListSetCursor(&S().paneList[0], 0, 2);
            Cues().clear();
            Frames(1, kItemA);
            EXPECT_EQ(Cues(), std::vector<std::int32_t>{73});
            // Row 1 lies in the same pocket as the remembered row 0, so this press is accepted and
            // item 6 comes to the front.
            LabLib_ListSetCursor(&S().paneList[0], 0, 1);
            Frames(1, kItemA);
            ASSERT_EQ(gLabTransition.kind, 3);
            Frames(40);
            EXPECT_EQ(List(0).front(), (std::pair<int, int>{6, 1}));
        } else {
            EXPECT_EQ(Shown(), "REFUSED");
            EXPECT_EQ(gLabPcStep, 0u);
        }
    }
}

// With list 1 in the right pane, the left pane goes from 0 to 2, back to 0, then round to 3.
TEST_F(LabItemScreenTest, ListCyclingSkipsTheOtherPanesList) {
    Start();
    Show(0, 1);
    S().side = 0;
    Frames(1, 0x0001);
    EXPECT_EQ(S().list[0], 2) << "C-right passes over the right pane's list";
    Frames(1, 0x0002);
    Frames(1, 0x0002);
    EXPECT_EQ(S().list[0], 3) << "C-left wraps from 0";
    EXPECT_EQ(Cues(), (std::vector<std::int32_t>{308, 308, 308}));
}

TEST_F(LabItemScreenTest, WithoutRoomForItsPoolTheScreenGoesBackToTheSelectScreen) {
    // Takes the heap down to about 0x8000 free bytes, too little for the screen's pool. Start is
    // not used here because it asserts that the screen exists.
    void* filler = Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - 0x8000), 0);
    ASSERT_NE(filler, nullptr);
    gLabPcScreen = 3;
    LabItemScreen_Init();
    EXPECT_EQ(gLabItemScreen, nullptr);
    EXPECT_EQ(gLabPcScreen, static_cast<std::uint32_t>(LAB_PC_SCREEN_SELECT));
    // The heap is shared with later tests, so the filler has to be given back.
    Heap_Free(filler);
}

} // namespace
} // namespace KorvaneTest
