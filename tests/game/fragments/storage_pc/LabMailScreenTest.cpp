// The mail screen over the real Lab widgets, transitions and the in-memory mail lists: the
// commands' refusals, a move inserting at the gap, giving mail to a creature, storing received mail,
// the stationery repair and the scrolling rate.

#include "PcScreenFixture.h"

#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_pc/LabChoosers.h"
#include "game/fragments/storage_pc/LabItemChooser.h"
#include "game/fragments/storage_pc/LabMailScreen.h"
#include "game/fragments/storage_pc/LabMailWriter.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/fragments/storage_pc/LabSubScreens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kMailA = 0x8000;

// Runs the mail screen frame by frame and lets a test set its state directly: Fill gives a mailbox
// its mails, Focus chooses the side, command and row, and Marks reads the order back as a string.
class LabMailScreenTest : public PcScreenTest {
  protected:
    // A test may already have left the screen, so the pointer is checked before leaving it here.
    ~LabMailScreenTest() override {
        if (gLabMailScreen != nullptr) {
            LabMailScreen_OnExit();
        }
    }
    // Waits until the left pane is open, because the screen is not drawn before that. A failed
    // assertion ends only this helper and not the calling test.
    void Start() {
        LabMailScreen_Init();
        ASSERT_NE(gLabMailScreen, nullptr);
        ASSERT_NE(gLabMailLists[LAB_MAIL_CARTRIDGE_BOX].entries, nullptr);
        Frames(60);
        ASSERT_EQ(gLabPcPanels[LAB_PANE_LEFT].state, static_cast<std::uint32_t>(LAB_WIDGET_OPEN));
        Cues().clear();
    }
    void Frames(int n, std::uint16_t press = 0) {
        PcScreenTest::Frames(n, press, [] {
            LabMailScreen_Update();
            LabLib_UpdateWidgets();
            // While the pane is not open, drawing is skipped and the transition is stepped
            // directly, so it still moves on.
            if (gLabPcPanels != nullptr && gLabPcPanels[LAB_PANE_LEFT].state == LAB_WIDGET_OPEN) {
                LabMailScreen_Draw();
                LabLib_DrawWidgets();
            } else {
                LabLib_StepTransition();
            }
        });
    }
    static LabMailScreen& S() { return *gLabMailScreen; }
    // The mailboxes are the odd entries of the shared lists: pane 0 uses list 1 and pane 1 uses
    // list 3.
    static LabMailList& Box(int pane) { return gLabMailLists[2 * pane + 1]; }
    // Mails marked by their first letter, by an author, in the pane's mailbox.
    static void Fill(int pane, const std::string& marks) {
        LabMailList& box = Box(pane);
        box.count = static_cast<std::uint8_t>(marks.size());
        for (std::size_t i = 0; i < marks.size(); ++i) {
            LabMailRecord& mail = box.entries[i];
            std::memset(mail.bytes, 0, sizeof mail.bytes);
            mail.bytes[0] = static_cast<std::uint8_t>(marks[i]);
            // Seven bytes are the six letters and the ending zero.
            std::memcpy(mail.bytes + LAB_MAIL_AUTHOR_AT, "AUTHOR", 7);
            mail.bytes[LAB_MAIL_STATIONERY_AT] = kMailItem;
        }
        // The pane's list keeps its own count, which must follow the mailbox or the cursor would
        // be limited by the old number.
        LabLib_ListSetCount(&S().paneList[pane], box.count, LAB_MAIL_SCREEN_ROWS);
    }
    static std::string Marks(int pane) {
        std::string marks;
        for (int i = 0; i < Box(pane).count; ++i) {
            marks += static_cast<char>(Box(pane).entries[i].bytes[0]);
        }
        return marks;
    }
    // Puts the screen at the first step of a command, so that the next A acts on the given row.
    static void Focus(std::uint8_t side, std::int16_t command, std::int16_t index = 0) {
        S().side = side;
        S().command = command;
        LabTwoPane_SetMenuMode(0, &S().menuFocus, &S().paneList[0], &S().paneList[1]);
        LabLib_ListSetCursor(&S().paneList[side], 0, index);
        gLabPcStep = 0;
    }
    // Gives all 30 messages of the group the same text except the expected one, so seeing REFUSED
    // proves which number was shown.
    static void Expect(std::int32_t message) {
        for (int i = 0; i < 30; ++i) {
            SetMessage(35, i, i == message ? "REFUSED" : "OTHER");
        }
    }
    // Takes away the message and its widgets and lifts the block, so that the next press is
    // accepted. It also sets the step to 0, so a test in the middle of a command must set its step
    // again.
    static void Dismiss() {
        MsgPanel_ResetForTests();
        LabLib_InitWidgets();
        S().blocked = 0;
        gLabPcDialogDone = 1;
        gLabPcStep = 0;
    }
};

TEST_F(LabMailScreenTest, CommandsAreRefusedWithTheirMessages) {
    Start();
    const std::string full(Box(1).capacity, 'F');
    struct Case {
        const char* name;
        std::int16_t command;
        const char* left;
        bool rightFull;
        std::int32_t message;
    };
    for (const Case c : {Case{"move nothing", LAB_MAIL_MOVE, "", false, 10},
                         Case{"reorder one", LAB_MAIL_REORDER, "A", false, 12},
                         Case{"give nothing", LAB_MAIL_GIVE, "", false, 15},
                         Case{"erase nothing", LAB_MAIL_ERASE, "", false, 14},
                         Case{"exchange with an empty mailbox", LAB_MAIL_EXCHANGE, "A", false, 13},
                         Case{"move into a full mailbox", LAB_MAIL_MOVE, "A", true, 11}}) {
        SCOPED_TRACE(c.name);
        Dismiss();
        Fill(0, c.left);
        Fill(1, c.rightFull ? full : "");
        Focus(0, c.command);
        Expect(c.message);
        Cues().clear();
        Frames(1, kMailA);
        EXPECT_EQ(Shown(), "REFUSED");
        // The refused command has not begun: its first step would have changed this from 0.
        EXPECT_EQ(gLabPcStep, 0u);
        EXPECT_EQ(Cues().back(), 73);
    }
}

// A move takes two presses: the first picks the mail and opens a gap on the other side, the second
// drops it there. With the gap at 1, B goes between X and Y.
TEST_F(LabMailScreenTest, AMovedMailIsInsertedAtTheGap) {
    Start();
    Fill(0, "AB");
    Fill(1, "XY");
    Focus(0, LAB_MAIL_MOVE, 1);
    Frames(1, kMailA);
    ASSERT_EQ(gLabPcStep, 1u);
    EXPECT_EQ(S().side, 1);
    EXPECT_EQ(S().gap[1], 1);
    LabLib_ListSetCursor(&S().paneList[1], 0, 1);
    Frames(1, kMailA);
    ASSERT_EQ(gLabTransition.kind, 15);
    // The lists change during the transition, so they are read only after it has had time to end.
    Frames(40);
    EXPECT_EQ(Marks(1), "XBY");
    EXPECT_EQ(Marks(0), "A") << "the source closes up";
    EXPECT_EQ(S().side, 0);
    EXPECT_EQ(S().gap[1], 0);
    EXPECT_EQ(S().paneList[0].count, 1);
    EXPECT_EQ(Box(0).changed, 1);
    EXPECT_EQ(Box(1).changed, 1);
}

// The first press leads to step 2, where a second mail is awaited. The same row plays 73 and keeps
// waiting, while another row exchanges the two, so AB becomes BA.
TEST_F(LabMailScreenTest, PickingTheSameMailTwiceInAReorderOnlySounds) {
    Start();
    Fill(0, "AB");
    Focus(0, LAB_MAIL_REORDER, 0);
    Frames(1, kMailA);
    ASSERT_EQ(gLabPcStep, 2u);
    Cues().clear();
    Frames(1, kMailA);
    EXPECT_EQ(Cues(), std::vector<std::int32_t>{73});
    EXPECT_EQ(gLabPcStep, 2u);
    LabLib_ListSetCursor(&S().paneList[0], 0, 1);
    Frames(1, kMailA);
    Frames(40);
    EXPECT_EQ(Marks(0), "BA");
}

TEST_F(LabMailScreenTest, GivingMailToACartridgeBoxCreatureKeepsNoRecord) {
    PutCartridgeMon(0x21, 0, Creature(10));
    Start();
    Fill(0, "AB");
    Focus(0, LAB_MAIL_GIVE, 1);
    Frames(1, kMailA);
    ASSERT_NE(gLabItemDialog, nullptr);
    EXPECT_EQ(gLabItemDialog->mode, static_cast<std::uint32_t>(LAB_CHOOSER_RECEIVER)) << "the receiver is chosen";
    ASSERT_NE(gLabPcItem, nullptr);
    EXPECT_EQ(*gLabPcItem, kMailItem);
    EXPECT_EQ(gLabPcPromptOpen, 1u);
    // The chooser settled on a creature of a cartridge box.
    LabMonSlot* slot = LabPc_GetBox(LAB_SOURCE_CARTRIDGE_BOXES, 0)->entries[0];
    gLabPcCurrentMon = slot;
    Frames(20);
    // As the chooser's pick closes it.
    gLabItemDialog->picked = 1;
    LabLib_CloseWidget(gLabItemDialog->slot, 0);
    gLabPcScreenFocus = 1;
    // The wait is limited to 30 frames, so a chooser that does not close fails the assertion below
    // instead of hanging the test.
    for (int i = 0; i < 30 && gLabItemDialog != nullptr; ++i) {
        Frames(1);
    }
    ASSERT_EQ(gLabItemDialog, nullptr);
    ASSERT_EQ(gLabTransition.kind, 18);
    Frames(40);
    EXPECT_EQ(slot->mon.heldItem, kMailItem);
    // The creature holds the mail item but gets no mail number, so asking for its mail leads to
    // the shared scratch record.
    EXPECT_EQ(slot->mon.mailNumber, 0);
    EXPECT_EQ(slot->box->changed, 1);
    EXPECT_EQ(Marks(0), "A");
    EXPECT_EQ(LabMonSlot_GetMail(slot), gLabScratchMail) << "no record of its own";
    EXPECT_EQ(gLabPcPromptOpen, 0u);
    EXPECT_NE(gLabHoldNotice, nullptr);
}

TEST_F(LabMailScreenTest, AReceivedMailGoesWhereTheGapIsUnlessTheMailboxIsFull) {
    Start();
    Fill(0, std::string(Box(0).capacity, 'F'));
    Fill(1, "XY");
    LabMailScreen_BeginStore();
    EXPECT_EQ(gLabPcStep, 4u);
    EXPECT_EQ(S().gap[0], 1);
    Expect(17);
    Frames(1, kMailA);
    EXPECT_EQ(Shown(), "REFUSED");
    Dismiss();
    // Dismiss has set the step to 0, so storing is put back at step 4 before the next press.
    gLabPcStep = 4;
    // R takes the gap to the other mailbox.
    Frames(1, 0x0010);
    EXPECT_EQ(S().side, 1);
    EXPECT_EQ(S().gap[0], 0);
    EXPECT_EQ(S().gap[1], 1);
}

// Looking up the stationery can write: a known item leaves the mailbox as it was, but an unknown
// one is replaced in the record. The list is then marked as changed.
TEST_F(LabMailScreenTest, AMailOfUnknownStationeryIsRepaired) {
    Start();
    Fill(1, "AB");
    Box(1).changed = 0;
    LabMailRecord* mail = &Box(1).entries[1];
    EXPECT_EQ(LabMailScreen_StationeryOf(mail), 1u) << "the first mail item of the stationery run";
    EXPECT_EQ(Box(1).changed, 0);
    mail->bytes[LAB_MAIL_STATIONERY_AT] = 50;
    EXPECT_EQ(LabMailScreen_StationeryOf(mail), 6u);
    EXPECT_EQ(mail->bytes[LAB_MAIL_STATIONERY_AT], LAB_MAIL_REPAIR_STATIONERY);
    EXPECT_EQ(Box(1).changed, 1);
}

TEST_F(LabMailScreenTest, PanesScrollAtTheRateOfTheVideo) {
    // The products match: 60 times 10 and 50 times 12 are both 600, so a held direction covers the
    // same distance per second.
    for (const auto [fps, speed] : {std::pair{60, 10}, std::pair{50, 12}}) {
        Video_SetFramesPerSecondForTests(fps);
        Start();
        EXPECT_EQ(S().paneList[0].rowSpeedRepeat, speed) << fps;
        EXPECT_EQ(LabMailScreen_GetChooserList(4), LabPc_GetChooserList(4));
        LabMailScreen_OnExit();
        EXPECT_EQ(LabPc_GetChooserList(4), nullptr) << "nothing left pointing into the screen's pool";
        LabPanel_FreeSet();
    }
}

} // namespace
} // namespace KorvaneTest
