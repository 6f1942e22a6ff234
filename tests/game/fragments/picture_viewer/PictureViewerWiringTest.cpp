// The picture viewer reached from the debug select (item 10) through state 11, driven by scripted
// controllers, with no picture archive in the cartridge: the rows answer without reading anything,
// the low resolution is chosen and the screen reopened, B leaves and the select's B leads to the
// main menu.

#include "../debug_select/DebugToolsFixture.h"

#include "../../PadFixtures.h"

#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/fragments/debug_select/DebugSelect.h"
#include "game/fragments/picture_viewer/PictureViewer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

class PictureViewerRun : public DebugToolRun {
  protected:
    PictureViewerRun() : DebugToolRun(PICTURE_VIEWER_NAME, gPictureViewerFragment.entry) {}
    ~PictureViewerRun() override { gPictureViewer = PictureViewerState{}; }
};

TEST_F(PictureViewerRun, TheLowResolutionIsChosenAndBLeaves) {
    std::vector<PadFrame> frames = Port1Presses({{0, 20}});
    for (int i = 0; i < 9; ++i) {
        frames.push_back(Port1(PAD_BUTTON_D_DOWN));
        frames.resize(frames.size() + 2, Port1(0));
    }
    const std::vector<PadFrame> viewer = Port1Presses({{PAD_BUTTON_A, 25},
                                                       {PAD_BUTTON_D_DOWN, 2},
                                                       {PAD_BUTTON_D_RIGHT, 2},
                                                       {PAD_BUTTON_A, 2},
                                                       {PAD_BUTTON_D_UP, 2},
                                                       {PAD_BUTTON_D_LEFT, 2},
                                                       {PAD_BUTTON_A, 25},
                                                       {PAD_BUTTON_B, 20},
                                                       {PAD_BUTTON_B, 20}});
    frames.insert(frames.end(), viewer.begin(), viewer.end());
    ScriptedPads pads(std::move(frames));
    EXPECT_EQ(RunState11(), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(gPictureViewer.currentRes, 0);
    EXPECT_EQ(gPictureViewer.group, 0);
    EXPECT_EQ(gPictureViewer.loadedGroup, -1);
}

} // namespace
} // namespace KorvaneTest
