// The out-of-view notice of the creature list: the message each reason picks, the coloured place
// labels (a name cannot open tags of its own) and the capacity notice that follows it.

#include "PcScreenFixture.h"

#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/fragments/storage_pc/LabSubScreens.h"
#include "game/fragments/storage_pc/ListHiddenNotice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace KorvaneTest {
namespace {

// Shows the notice for each reason a creature can drop out of the list's view and follows it until
// it closes. The reason and filter sit in gLabListState and the creature in gLabPcCurrentMon, so
// tests set these globals before calling ListHiddenNotice_Show. The notice reports back through
// gLabPcDialogDone, or passes on to the capacity notice when gLabPcHeldMailNotice is set.
class ListHiddenNoticeTest : public PcScreenTest {
  protected:
    ListHiddenNoticeTest() {
        for (int i = 118; i <= 129; ++i) {
            // Each text carries its own number, so the text shown reveals which message was
            // picked.
            SetMessage(37, i, ("NOTICE " + std::to_string(i)).c_str());
        }
        mSlot.mon.level = 31;
        gLabPcCurrentMon = &mSlot;
    }
    ~ListHiddenNoticeTest() override {
        gLabPcCurrentMon = nullptr;
        gLabListState = LabListState{};
        std::memset(gLabSourceColours, 0, sizeof gLabSourceColours);
        gLabPcHeldMailNotice = 0;
    }
    void Frames(int n, std::uint16_t press = 0) {
        PcScreenTest::Frames(n, press, [] {
            LabLib_UpdateWidgets();
            LabLib_DrawWidgets();
        });
    }
    LabMonSlot mSlot{};
};

TEST_F(ListHiddenNoticeTest, EachReasonTellsItsOwnMessage) {
    struct Case {
        std::uint16_t reason;
        std::int32_t transferClass;
        std::uint8_t species;
        const char* message;
    };
    // Under transfer class 1 the species decides: 151 still gets message 126, while 152 gets 125.
    // Class 2 gives 127 even for species 1.
    for (const Case c : {Case{LAB_GROUP_LEVEL, 0, 1, "NOTICE 119"}, Case{LAB_GROUP_TYPE_PAIR, 0, 1, "NOTICE 121"},
                         Case{LAB_GROUP_TRANSFER, 1, 151, "NOTICE 126"}, Case{LAB_GROUP_TRANSFER, 1, 152, "NOTICE 125"},
                         Case{LAB_GROUP_TRANSFER, 2, 1, "NOTICE 127"}, Case{LAB_HIDDEN_NOT_LISTED, 0, 1, "NOTICE 118"},
                         Case{LAB_GROUP_GENDER, 0, 1, "NOTICE 129"}}) {
        SCOPED_TRACE(c.message);
        LabLib_InitWidgets();
        gLabListState.hiddenReason = c.reason;
        gLabListState.filter.transferClass = c.transferClass;
        mSlot.mon.species = c.species;
        gLabPcDialogDone = 1;
        ListHiddenNotice_Show("NAME");
        ASSERT_NE(gListHiddenNotice, nullptr);
        EXPECT_STREQ(gListHiddenNotice->text, c.message);
        // Showing the notice uses up the reason, which is why the call after the loop, with no new
        // reason set, shows nothing.
        EXPECT_EQ(gLabListState.hiddenReason, 0);
        EXPECT_EQ(gLabPcDialogDone, 0);
        Pool_FreeSystem(gListHiddenNotice);
        // The notice is freed by hand here instead of closing itself, so its pointer has to be
        // cleared as well.
        gListHiddenNotice = nullptr;
    }
    // Nothing removed: no notice.
    ListHiddenNotice_Show("NAME");
    EXPECT_EQ(gListHiddenNotice, nullptr);
}

TEST_F(ListHiddenNoticeTest, PlaceLabelsAreColouredAndCannotOpenTags) {
    const std::uint8_t colours[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    std::memcpy(gLabSourceColours, colours, sizeof colours);
    SetMessage(37, 9, "PARTY");
    SetMessage(37, 11, "BOX<COL1,POP>");
    char label[LIST_HIDDEN_LABEL_BYTES];
    ListHiddenNotice_Label(label, LAB_SOURCE_PARTY, 3);
    // The party label takes the first colour row and ignores the box number 3.
    EXPECT_STREQ(label, "<COL1,PUSH,1,2,3,255>PARTY<COL1,POP>");
    ListHiddenNotice_Label(label, LAB_SOURCE_SAVE_BOXES, 4);
    // Box 4 is shown as 5, since boxes count from 0. The name loses its angle brackets but keeps
    // the text between them, so the label's own closing tag is the one that ends the colour.
    EXPECT_STREQ(label, "<COL1,PUSH,7,8,9,255>BOXCOL1,POP 5<COL1,POP>");
}

TEST_F(ListHiddenNoticeTest, ClosingHandsBackOrShowsThePendingCapacityNotice) {
    SetMessage(31, 19, "PLACES LEFT");
    for (const bool pending : {false, true}) {
        SCOPED_TRACE(pending);
        LabLib_InitWidgets();
        gLabPcHeldMailNotice = pending ? 1 : 0;
        gLabListState.hiddenReason = LAB_GROUP_LEVEL;
        ListHiddenNotice_Show("NAME");
        // Gives the notice time to open before the press; the 20 frames after the press let it
        // close.
        Frames(20);
        EXPECT_EQ(gLabPcScreenFocus, 0);
        Frames(1, 0x8000);
        Frames(20);
        EXPECT_EQ(gListHiddenNotice, nullptr);
        EXPECT_EQ(Shown(), pending ? "PLACES LEFT" : "");
        // With a capacity notice pending the dialog is not over yet, so the flag stays 0 while
        // that text is on screen.
        EXPECT_EQ(gLabPcDialogDone, pending ? 0 : 1);
        MsgPanel_ResetForTests();
    }
}

} // namespace
} // namespace KorvaneTest
