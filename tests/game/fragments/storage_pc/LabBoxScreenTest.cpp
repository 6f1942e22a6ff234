// The box arrange screen and the box view over the real Lab widgets, transitions and the in-memory
// storage: the commands' refusals, the names that follow their contents or stay, renaming, the
// pool sized for this host, and the box view's cursor.

#include "PcScreenFixture.h"

#include "game/audio/SoundCues.h"
#include "game/core/Application.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/Video.h"
#include "game/fragments/creature_info_panel/CreatureInfoPanel.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/storage_pc/LabBoxScreen.h"
#include "game/fragments/storage_pc/LabBoxView.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcDialogs.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabPcStorage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kBoxA = 0x8000;
constexpr std::uint16_t kBoxB = 0x4000;
constexpr std::uint16_t kBoxUp = 0x0800;
constexpr std::uint16_t kBoxDown = 0x0400;
constexpr std::uint16_t kBoxLeft = 0x0200;

// Side 0 is the cartridge's pane and side 1 the game save's, while the storage calls and box names
// count them as sources 1 and 2. A command given on side 0 therefore shows its result under source
// 1.
class LabBoxScreenTest : public PcScreenTest {
  protected:
    // This body runs before the base destructors, so the screen is left while the fixture beneath
    // it still stands. The pointer is null when the screen did not open, as in the test without
    // room.
    ~LabBoxScreenTest() override {
        if (gLabBoxScreen != nullptr) {
            LabBoxScreen_OnExit();
        }
    }
    void Start() {
        LabBoxScreen_Init();
        ASSERT_NE(gLabBoxScreen, nullptr);
        Frames(60);
        ASSERT_EQ(gLabPcPanels[LAB_PANE_LEFT].state, static_cast<std::uint32_t>(LAB_WIDGET_OPEN));
        // Cues from the opening are dropped, so a test sees those of its own presses.
        Cues().clear();
    }
    void Frames(int n, std::uint16_t press = 0) {
        PcScreenTest::Frames(n, press, [] {
            LabLib_UpdateWidgets();
            LabBoxScreen_Update();
            // The panels may not exist yet, so the pointer is tested before the state. While the
            // left pane is not open the screen is not drawn, and the transition gets its step here
            // instead, one per frame.
            if (gLabPcPanels != nullptr && gLabPcPanels[LAB_PANE_LEFT].state == LAB_WIDGET_OPEN) {
                LabBoxScreen_Draw();
                LabLib_DrawWidgets();
            } else {
                LabLib_StepTransition();
            }
        });
    }
    static LabBoxScreen& S() { return *gLabBoxScreen; }
    // The pane has the focus with the command and its cursor on a box.
    static void Focus(std::uint8_t side, std::int16_t command, std::int16_t box = 0) {
        S().side = side;
        S().command = command;
        LabTwoPane_SetMenuMode(0, &S().menuFocus, &S().paneList[0], &S().paneList[1]);
        LabLib_ListSetCursor(&S().paneList[side], 0, box);
        gLabPcStep = 0;
    }
    static void Name(std::uint32_t source, int box, const char* name) {
        // The copy has no length check, so the name and its terminator must fit a LabBoxName. The
        // names exist once Start has run.
        std::strcpy(gLabBoxNames[source][box], name);
    }
    static std::string NameOf(std::uint32_t source, int box) { return gLabBoxNames[source][box]; }
    // The trainer id and name match those that UseGame gives the cartridge, so the creature
    // belongs to that trainer.
    static MonRecord Own(std::uint8_t species, std::uint8_t held = 0) {
        MonRecord mon = Creature(species, held);
        mon.trainerId = kTrainerId;
        std::strcpy(reinterpret_cast<char*>(mon.trainerName), "RED");
        return mon;
    }
};

TEST_F(LabBoxScreenTest, CommandsAreRefusedWithTheirMessages) {
    PutCartridgeMon(0x21, 0, Own(10, kMailItem));
    PutCartridgeMon(0x21, 1, Own(11));
    PutSaveMon(0, Own(12));
    Start();
    struct Case {
        const char* name;
        std::uint8_t side;
        std::int16_t command;
        std::int16_t box;
        std::int32_t message;
    };
    // Each case follows from the three creatures above: cartridge box 0 holds one with mail, and
    // in the save just box 0 is filled, so its boxes 1 and 3 are empty. Moving and swapping the
    // same mail box give different messages, 13 and 14.
    for (const Case c : {Case{"move a box with mail", 0, LAB_BOX_MOVE, 0, 13},
                         Case{"swap a box with mail", 0, LAB_BOX_SWAP, 0, 14},
                         Case{"move an empty box", 1, LAB_BOX_MOVE, 1, 5},
                         Case{"view an empty box", 1, LAB_BOX_VIEW_COMMAND, 3, 8}}) {
        SCOPED_TRACE(c.name);
        // Clears away the previous case's message by hand. The blocked and done flags go back too,
        // so that the screen takes the next A.
        MsgPanel_ResetForTests();
        LabLib_InitWidgets();
        S().blocked = 0;
        gLabPcDialogDone = 1;
        Focus(c.side, c.command, c.box);
        // One message of the forty reads REFUSED, so the text on show proves which number was
        // asked for.
        for (int i = 0; i < 40; ++i) {
            SetMessage(34, i, i == c.message ? "REFUSED" : "OTHER");
        }
        Frames(1, kBoxA);
        EXPECT_EQ(Shown(), "REFUSED");
        // The step stays at 0: a refused command does not go on to ask for a destination, as an
        // accepted move does with step 1.
        EXPECT_EQ(gLabPcStep, 0u);
        EXPECT_EQ(Cues().back(), 73);
    }
}

TEST_F(LabBoxScreenTest, AMoveNeedsAnEmptyDestinationAndTakesTheNameWhenAsked) {
    PutCartridgeMon(0x21, 0, Own(10));
    PutSaveMon(1, Own(12));
    Start();
    Name(1, 0, "MINE");
    for (const bool yes : {true}) {
        // The first A takes cartridge box 0 as the source. The step goes to 1 and the focus
        // crosses to the save's pane, where the destination is chosen.
        Focus(0, LAB_BOX_MOVE, 0);
        Frames(1, kBoxA);
        ASSERT_EQ(gLabPcStep, 1u);
        EXPECT_EQ(S().side, 1);
        // A full destination is refused.
        LabLib_ListSetCursor(&S().paneList[1], 0, 1);
        SetMessage(34, 12, "FULL");
        Frames(1, kBoxA);
        EXPECT_EQ(Shown(), "FULL");
        MsgPanel_ResetForTests();
        LabLib_InitWidgets();
        S().blocked = 0;
        gLabPcDialogDone = 1;
        // Save box 2 is empty, so the move is accepted; the question comes up because the source
        // box is called MINE.
        LabLib_ListSetCursor(&S().paneList[1], 0, 2);
        Frames(1, kBoxA);
        ASSERT_NE(gLabBoxConfirm, nullptr) << "a custom name asks";
        // The question needs some frames to open before it takes the answer.
        Frames(20);
        Frames(1, yes ? kBoxA : static_cast<std::uint16_t>(kBoxDown));
        Frames(60);
        // The one creature has left source 1, box 0 for source 2, box 2, and the focus is back on
        // the pane where the command began.
        EXPECT_EQ(LabPc_GetBox(2, 2)->count, 1);
        EXPECT_EQ(LabPc_GetBox(1, 0)->count, 0);
        EXPECT_EQ(NameOf(2, 2), "MINE") << "the name followed its contents";
        EXPECT_EQ(NameOf(1, 0), "") << "the source takes its default name";
        EXPECT_EQ(gLabPcStep, 0u);
        EXPECT_EQ(S().side, 0);
    }
}

// Two reorders of the same pair of boxes: species 10 and 11 trade places, then trade back. The
// second round differs in having a custom name.
TEST_F(LabBoxScreenTest, AReorderAsksOnlyForCustomNamesAndNoKeepsThemInPlace) {
    PutSaveMon(0, Own(10));
    PutSaveMon(1, Own(11));
    Start();
    // Default names: no question.
    Focus(1, LAB_BOX_REORDER, 0);
    Frames(1, kBoxA);
    LabLib_ListSetCursor(&S().paneList[1], 0, 1);
    Frames(1, kBoxA);
    // Without a question the second A starts the transition at once, and the boxes have changed
    // places when it is over.
    EXPECT_EQ(gLabBoxConfirm, nullptr);
    EXPECT_EQ(gLabTransition.kind, 11);
    Frames(40);
    EXPECT_EQ(LabPc_GetBox(2, 0)->entries[0]->mon.species, 11);
    // A custom name asks; no leaves each position's name.
    Name(2, 0, "KEEP");
    Focus(1, LAB_BOX_REORDER, 0);
    Frames(1, kBoxA);
    LabLib_ListSetCursor(&S().paneList[1], 0, 1);
    Frames(1, kBoxA);
    ASSERT_NE(gLabBoxConfirm, nullptr);
    Frames(20);
    // Down goes from yes to no, and A on the next frame confirms it.
    Frames(1, kBoxDown);
    Frames(1, kBoxA);
    Frames(60);
    // The contents still move when the answer is no: box 0 held species 11 after the first reorder
    // and has 10 again, while KEEP stays on box 0 and box 1 keeps its default name.
    EXPECT_EQ(LabPc_GetBox(2, 0)->entries[0]->mon.species, 10);
    EXPECT_EQ(NameOf(2, 0), "KEEP");
    EXPECT_EQ(NameOf(2, 1), "");
}

TEST_F(LabBoxScreenTest, ARenameWithAnEmptyNameChangesNothing) {
    Start();
    Name(2, 3, "OLD");
    Focus(1, LAB_BOX_NAME, 3);
    Frames(1, kBoxA);
    ASSERT_NE(gLabBoxNaming, nullptr);
    Frames(20);
    // Closes the naming widget through its slot with nothing typed, then gives the screen frames
    // to notice. No transition may start, and the prompt must be gone as well.
    LabLib_CloseWidget(gLabBoxNaming->slot, 0);
    Frames(20);
    EXPECT_EQ(gLabBoxNaming, nullptr);
    EXPECT_EQ(gLabTransition.kind, 0);
    EXPECT_EQ(NameOf(2, 3), "OLD");
    EXPECT_EQ(gLabPcPromptOpen, 0u);
}

TEST_F(LabBoxScreenTest, ThePoolIsSizedForThisHostsRecords) {
    // A second-generation cartridge: 14 boxes of 20 and the party, and the game save's 14 of 20.
    const std::uint32_t bytes = LabBoxScreen_PoolBytes();
    Start();
    EXPECT_NE(gLabMonBoxes, nullptr) << "every box loaded";
    EXPECT_NE(gLabBoxNames[1], nullptr);
    EXPECT_NE(gLabBoxNames[2], nullptr);
    // The pool held everything: its last block is the second list of box names.
    EXPECT_LE(reinterpret_cast<std::uint8_t*>(gLabBoxNames[2]) + sizeof(LabBoxName) * gLabMonSources[2].boxCount,
              reinterpret_cast<std::uint8_t*>(S().pool) + bytes);
    std::printf("[measure] box arrange pool: %u bytes\n", bytes);
}

TEST_F(LabBoxScreenTest, WithoutRoomTheScreenGoesBackToTheSelectScreen) {
    // Leaves roughly 0x8000 bytes of the heap free, less than the screen needs. The filler must be
    // released at the end, since the heap outlives this block.
    void* filler = Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - 0x8000), 0);
    ASSERT_NE(filler, nullptr);
    gLabPcScreen = 2;
    LabBoxScreen_Init();
    EXPECT_EQ(gLabBoxScreen, nullptr);
    EXPECT_EQ(gLabPcScreen, static_cast<std::uint32_t>(LAB_PC_SCREEN_SELECT));
    EXPECT_EQ(gLabBoxView, nullptr);
    Heap_Free(filler);
}

// The save's box 0 holds two creatures, in entries 0 and 1, so the cursor has both filled and
// empty cells to land on.
TEST_F(LabBoxScreenTest, TheBoxViewCursorWrapsAndAnEmptyCellRefuses) {
    PutSaveMon(0, Own(10));
    PutSaveMon(0, Own(11));
    Start();
    Focus(1, LAB_BOX_VIEW_COMMAND, 0);
    Frames(1, kBoxA);
    ASSERT_NE(gLabBoxView, nullptr);
    Frames(30);
    // Focus 0 means that the box view has the input; it is 1 again once the view has closed.
    EXPECT_EQ(gLabPcScreenFocus, 0);
    // From the first cell, up wraps to row 4 and left to column 5; down then wraps row 4 back to
    // 0. That leaves the cursor on row 0, column 5.
    Frames(1, kBoxUp);
    EXPECT_EQ(gLabBoxView->row, 4);
    Frames(1, kBoxLeft);
    EXPECT_EQ(gLabBoxView->column, 5);
    Frames(1, kBoxDown);
    EXPECT_EQ(gLabBoxView->row, 0);
    Cues().clear();
    Frames(1, kBoxA);
    EXPECT_EQ(Cues(), std::vector<std::int32_t>{73}) << "cell 5 is empty";
    // Row 0, column 1 is entry 1, the second creature put in. A shows its info from the storage's
    // own record, not from a copy.
    gLabBoxView->column = 1;
    Frames(1, kBoxA);
    EXPECT_EQ(gLabPcCurrentMon, LabPc_GetBox(2, 0)->entries[1]);
    EXPECT_EQ(MonInfo_Shown, &gLabPcCurrentMon->mon);
    Frames(40);
    // Two layers are open, the creature's info over the box view, so it takes two presses of B to
    // get back. The frames between let each one close.
    Frames(1, kBoxB);
    Frames(40);
    Frames(1, kBoxB);
    Frames(40);
    EXPECT_EQ(gLabPcDialogDone, 1);
    EXPECT_EQ(gLabPcScreenFocus, 1);
}

}  // namespace
}  // namespace KorvaneTest
