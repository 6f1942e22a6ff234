// The viewer run whole by name as the program's own entry of "fragment83", on the engine core with
// scripted controllers: down twice, A opens the third item's window, B closes it, B leaves.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/rules_viewer/RulesViewer.h"

#include <gtest/gtest.h>

#include <vector>

namespace KorvaneTest {
namespace {

class RulesViewRun : public ModeTest {
  protected:
    RulesViewRun() {
        mOverlays.Link(RULES_VIEW_NAME, gRulesViewerFragment.entry);
        Pad_ResetForTests();
        RulesView_ResetForTests();
        gRulesViewData.inputEnable = 1;
        gRulesViewData.openFrames = 3;
    }
    ~RulesViewRun() override {
        Pad_ResetForTests();
        RulesView_ResetForTests();
    }

    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "1"};
};

TEST_F(RulesViewRun, TheViewerRunsByNameShowsAnItemAndLeavesOnB) {
    EXPECT_EQ(gRulesViewerFragment.romOffset, 0x429850u);
    EXPECT_EQ(gRulesViewerFragment.consoleBase, 0x82C00000u);
    BattleRules rules{};
    rules.minLevel = 50;
    rules.maxLevel = 50;
    std::vector<PadFrame> frames(8, Port1(0));
    for (const std::uint16_t button : {PAD_BUTTON_D_DOWN, PAD_BUTTON_D_DOWN, PAD_BUTTON_A, PAD_BUTTON_B, PAD_BUTTON_B}) {
        frames.push_back(Port1(button));
        frames.resize(frames.size() + 6, Port1(0));
    }
    ScriptedPads pads(frames);
    std::uint32_t result = 1;
    std::uint32_t nullResult = 1;
    OnGameThread([&] {
        Pad_Init();
        // The calling screen's display lists and screen, in a heap region of their own.
        Heap_PushTag(GAME_TAG('C', 'A', 'L', 'L'));
        Gfx_CreateDynamicBuffers(0x20000, 0);
        GameScreen* screen = Screen_Create(0, 0, 3, 1, 2, 1);
        Screen_Activate(screen);
        nullResult = Fragment_RunNamed(RULES_VIEW_NAME, 0, nullptr);
        result = Fragment_RunNamed(RULES_VIEW_NAME, 512, &rules);
        Screen_Close();
        Gfx_FreeDynamicBuffers();
        Heap_PopTag(GAME_TAG('C', 'A', 'L', 'L'));
    });
    EXPECT_EQ(nullResult, 0u);
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(gRulesView.state, RULES_VIEW_LEAVE);
    EXPECT_EQ(gRulesView.cursor, 2);
    EXPECT_EQ(gRulesView.modeCode, 512);
    // The third item's window opened and closed again before the viewer left.
    EXPECT_EQ(gRulesView.items[2].current.h, gRulesView.items[2].stored.h / 3);
    EXPECT_GE(pads.Reads(), frames.size() - 6);
}

} // namespace
} // namespace KorvaneTest
