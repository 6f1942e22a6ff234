// The message panel's hand-back through the caller's flags or the storage PC's focus flag, and a
// creature's move slots.

#include "../lab_library/LabFixture.h"

#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace KorvaneTest {
namespace {

// Drives the message panel and the move-slot helpers through global state, one widget frame at a
// time. A panel is opened, held buttons are fed to the widget update, and the result is read back
// from the caller's flags or, without them, from the storage PC's focus and settle values. The
// closing callback counts its calls in this counter, which the fixture clears before each test.
// The move tests work on a local record and on the shared move table.
int sPanelClosedCalls = 0;

void CountPanelClosed() {
    ++sPanelClosedCalls;
    EXPECT_EQ(gMsgPanel, nullptr) << "the record is freed before the callback";
}

class PanelHelpers : public LabTest {
  protected:
    PanelHelpers() {
        UseText();
        LabLib_InitWidgets();
        sPanelClosedCalls = 0;
    }
    // The move table is global and two tests write to it, so it is zeroed here along with the
    // panel, list and PC state.
    ~PanelHelpers() override {
        MsgPanel_ResetForTests();
        LabList_ResetForTests();
        LabPc_ResetForTests();
        std::memset(gMoveData, 0, sizeof gMoveData);
    }
    // Frames of the widgets with the buttons held.
    static void Frames(int n, std::uint16_t buttons = 0) {
        for (int i = 0; i < n; ++i) {
            Hold(buttons);
            LabLib_UpdateWidgets();
        }
    }
};

TEST_F(PanelHelpers, MessagePanelHandsBackThroughTheCallersFlagsOrTheFocus) {
    for (const bool ownFlags : {true, false}) {
        SCOPED_TRACE(ownFlags ? "with flags" : "without flags");
        // 7 is neither 0 nor 1, so the later checks prove that the panel itself wrote the flags.
        std::int32_t closed = 7;
        std::int32_t dismissed = 7;
        gLabPcScreenFocus = 0;
        gLabPcSettle = 0;
        MsgPanel_Open("AB\nBA", 320, 240, 4, 255, 170, 140, 0, 0, &closed, ownFlags ? &dismissed : nullptr,
                      MsgPanel_OnOpenedDefault, CountPanelClosed);
        ASSERT_NE(gMsgPanel, nullptr);
        EXPECT_EQ(closed, 0);
        // Without a dismissed flag the panel takes list mode 4 and raises the screen focus to 1;
        // with one, both stay at 0.
        EXPECT_EQ(gLabListMode, ownFlags ? 0u : 4u);
        EXPECT_EQ(gLabPcScreenFocus, ownFlags ? 0 : 1);

        Frames(3, 0x8000);
        EXPECT_EQ(gLabWidgets[0].state, LAB_WIDGET_OPENING) << "A while opening does nothing";
        Frames(10);
        ASSERT_EQ(gLabWidgets[0].state, LAB_WIDGET_OPEN);
        EXPECT_EQ(ownFlags ? dismissed : gLabPcScreenFocus, 0) << "the screen below stops taking input";

        // B reports the dismissal at once, while the closed flag stays 0 until the closing frames
        // have run and the widget is free.
        Frames(1, 0x4000);
        EXPECT_EQ(ownFlags ? dismissed : gLabPcScreenFocus, 1);
        EXPECT_EQ(closed, 0);
        Frames(12);
        EXPECT_EQ(gLabWidgets[0].state, LAB_WIDGET_FREE);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(gLabPcSettle, ownFlags ? 0 : 2);
        EXPECT_EQ(gLabListMode, 0u);
        EXPECT_EQ(sPanelClosedCalls, 1);
        sPanelClosedCalls = 0;
    }
}

TEST_F(PanelHelpers, MessagePanelGrowsWithItsLines) {
    MsgPanel_Open("AB", 320, 240, 4, 255, 170, 140, 0, 0, nullptr, nullptr, LabLib_NoOp, nullptr);
    // The target height is set on opening, so it can be read before the window has grown to it.
    const std::uint16_t oneLine = gLabWidgets[0].target.h;
    Frames(20);
    Frames(1, 0x8000);
    Frames(20);
    ASSERT_EQ(gMsgPanel, nullptr);
    MsgPanel_Open("AB\nAB", 320, 240, 4, 255, 170, 140, 0, 0, nullptr, nullptr, LabLib_NoOp, nullptr);
    EXPECT_EQ(gLabWidgets[0].target.h, oneLine + Text_GetCurrentFontHeight(8) + 6);
    EXPECT_EQ(std::string(gMsgPanel->text), "AB\nAB");
}

TEST_F(PanelHelpers, MoveSlots) {
    // The move table is indexed by move id less one, so move 33 lives in entry 32.
    gMoveData[33 - 1].pp = 35;
    MonRecord mon{};
    const std::uint8_t gap[4] = {33, 0, 45, 0};
    std::memcpy(mon.moves, gap, 4);
    EXPECT_EQ(Mon_CountMoves(&mon), 1) << "counting stops at the first empty slot";
    EXPECT_EQ(Mon_HasMove(&mon, 45), 1);
    // 256 + 33 is 289, or 0x121, whose low byte is 33.
    EXPECT_EQ(Mon_HasMove(&mon, 256 + 33), 1) << "the low byte is compared";
    EXPECT_EQ(Mon_HasMove(&mon, 46), 0);

    // Slot 1 is the first empty one. 0xC5 has its two top bits set, so the 35 expected afterwards
    // shows the whole byte is replaced, not just the count.
    mon.pp[1] = 0xC5;
    Mon_LearnMove(&mon, 33);
    EXPECT_EQ(mon.moves[1], 33);
    EXPECT_EQ(mon.pp[1], 35) << "base PP, no PP-ups";

    const std::uint8_t full[4] = {1, 2, 3, 4};
    std::memcpy(mon.moves, full, 4);
    // The chosen index matters only when no slot is empty; here it sends move 33 over the 3 in
    // slot 2.
    gLabPcMoveIndex = 2;
    Mon_LearnMove(&mon, 33);
    EXPECT_EQ(mon.moves[2], 33) << "a full set replaces the chosen slot";
    EXPECT_EQ(Mon_CountMoves(&mon), 4);
}

TEST_F(PanelHelpers, ColouredMoveNamesUseTheTypeColour) {
    gMoveData[33 - 1].type = 5;
    // The type is searched for among the colour ids: type 5 is found at index 2, so colour 2 is
    // used. Move 252 takes colour 0.
    gLabColorIds[2] = 5;
    const std::uint8_t typeColour[3] = {10, 20, 30};
    std::memcpy(gLabLookupColors[2], typeColour, 3);
    const std::uint8_t placeholderColour[3] = {1, 2, 3};
    std::memcpy(gLabLookupColors[0], placeholderColour, 3);
    SetMessage(6, 32, "AB");
    SetMessage(69, 19, "BA");
    char buffer[128];
    EXPECT_EQ(std::string(Move_FormatColoured(buffer, 33)), "<COL1,PUSH,10,20,30,255>AB<COL1,POP>");
    EXPECT_EQ(std::string(Move_FormatColoured(buffer, 252)), "<COL1,PUSH,1,2,3,255>BA<COL1,POP>");
}

} // namespace
} // namespace KorvaneTest
