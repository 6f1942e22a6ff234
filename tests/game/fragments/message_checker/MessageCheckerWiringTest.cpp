// The message fit checker reached from the debug select (item 13) through state 11, driven by
// scripted controllers: a message browsed, the menu's leave entry taken with A, and the select's B
// leading to the main menu; without its input switch the tool leaves at once.

#include "../debug_select/DebugToolsFixture.h"

#include "../../PadFixtures.h"

#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/fragments/debug_select/DebugSelect.h"
#include "game/fragments/message_checker/MessageChecker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

class MessageCheckerRun : public DebugToolRun {
  protected:
    MessageCheckerRun() : DebugToolRun(MESSAGE_CHECKER_NAME, gMessageCheckerFragment.entry) {}
    ~MessageCheckerRun() override {
        gMessageChecker = MessageCheckerState{};
        gMessageCheckerData = MessageCheckerData{};
    }

    static void Tap(std::vector<PadFrame>& frames, std::uint16_t button, int times = 1, int after = 2) {
        for (int i = 0; i < times; ++i) {
            frames.push_back(Port1(button));
            frames.resize(frames.size() + after, Port1(0));
        }
    }
};

TEST_F(MessageCheckerRun, AMessageIsBrowsedAndTheLeaveEntryEndsTheTool) {
    gMessageCheckerData.inputSwitch = 1;
    std::vector<PadFrame> frames = Port1Presses({{0, 20}});
    Tap(frames, PAD_BUTTON_D_DOWN, 12);
    Tap(frames, PAD_BUTTON_A, 1, 25);
    Tap(frames, PAD_BUTTON_A);        // browse group 16
    Tap(frames, PAD_BUTTON_D_DOWN);   // message 17
    Tap(frames, PAD_BUTTON_B);        // the menu
    Tap(frames, PAD_BUTTON_B);        // the cursor on the leave entry
    Tap(frames, PAD_BUTTON_A, 1, 20); // leave, without a fade-out
    Tap(frames, PAD_BUTTON_B, 1, 20); // the select's B
    ScriptedPads pads(std::move(frames));
    EXPECT_EQ(RunState11(), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(gMessageChecker.mode, MESSAGE_CHECKER_LEAVING);
    EXPECT_EQ(gMessageChecker.index16, 17);
    EXPECT_EQ(gMessageChecker.cursor, 4);
}

TEST_F(MessageCheckerRun, WithoutItsInputSwitchTheToolLeavesAtOnce) {
    std::vector<PadFrame> frames = Port1Presses({{0, 20}});
    Tap(frames, PAD_BUTTON_D_DOWN, 12);
    Tap(frames, PAD_BUTTON_A, 1, 40);
    Tap(frames, PAD_BUTTON_B, 1, 20);
    ScriptedPads pads(std::move(frames));
    EXPECT_EQ(RunState11(), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(gMessageChecker.mode, MESSAGE_CHECKER_LEAVING);
}

} // namespace
} // namespace KorvaneTest
