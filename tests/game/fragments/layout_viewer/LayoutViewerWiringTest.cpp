// The layout viewer reached from the debug select (item 2) through state 11, driven by scripted
// controllers, with no layout archive in the cartridge: the index stays, R reopens the screen at
// the other resolution, B leaves, and the select's B leads to the main menu.

#include "../debug_select/DebugToolsFixture.h"

#include "../../PadFixtures.h"

#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/fragments/debug_select/DebugSelect.h"
#include "game/fragments/layout_viewer/LayoutViewer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

class LayoutViewerRun : public DebugToolRun {
  protected:
    LayoutViewerRun() : DebugToolRun(LAYOUT_VIEWER_NAME, gLayoutViewerFragment.entry) {}
    ~LayoutViewerRun() override { gLayoutViewer = LayoutViewerState{}; }
};

TEST_F(LayoutViewerRun, TheViewerChangesResolutionAndLeavesWithB) {
    const std::vector<PadFrame> frames = Port1Presses({{0, 20},
                                                       {PAD_BUTTON_D_DOWN, 2},
                                                       {PAD_BUTTON_A, 25},
                                                       {PAD_BUTTON_D_LEFT, 2},
                                                       {PAD_BUTTON_R, 20},
                                                       {PAD_BUTTON_B, 20},
                                                       {PAD_BUTTON_B, 20}});
    ScriptedPads pads(frames);
    EXPECT_EQ(RunState11(), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(gLayoutViewer.index, 0);
    // Opened high, reopened low by R, and switched back as the last screen closed.
    EXPECT_EQ(gLayoutViewer.highRes, 1);
    EXPECT_EQ(gLayoutViewer.root, nullptr);
}

} // namespace
} // namespace KorvaneTest
