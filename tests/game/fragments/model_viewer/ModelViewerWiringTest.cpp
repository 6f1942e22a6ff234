// The model viewer reached from the debug select (item 1) through state 11, driven by scripted
// controllers: a page turned, the quit question's B cancelling and its second row leaving, and the
// select's B leading to the main menu.

#include "../debug_select/DebugToolsFixture.h"

#include "../../PadFixtures.h"

#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/fragments/debug_select/DebugSelect.h"
#include "game/fragments/model_viewer/ModelViewer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

class ModelViewerRun : public DebugToolRun {
  protected:
    ModelViewerRun() : DebugToolRun(MODEL_VIEWER_NAME, gModelViewerFragment.entry) {}
    ~ModelViewerRun() override { gModelViewer = ModelViewerState{}; }
};

TEST_F(ModelViewerRun, APageIsTurnedAndTheQuitQuestionLeaves) {
    const std::vector<PadFrame> frames = Port1Presses({{0, 20},
                                                       {PAD_BUTTON_A, 25},
                                                       {PAD_BUTTON_D_UP, 2},
                                                       {PAD_BUTTON_B, 12},
                                                       {PAD_BUTTON_B, 12}, // cancelled
                                                       {PAD_BUTTON_B, 12},
                                                       {PAD_BUTTON_D_DOWN, 2},
                                                       {PAD_BUTTON_A, 20},
                                                       {PAD_BUTTON_B, 20}});
    ScriptedPads pads(frames);
    EXPECT_EQ(RunState11(), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(gModelViewer.loopState, MODEL_VIEWER_DONE);
    EXPECT_EQ(gModelViewer.page, 11);
    EXPECT_EQ(gModelViewer.species, MODEL_VIEWER_START_SPECIES);
    EXPECT_EQ(gModelViewer.popups[MODEL_VIEWER_POPUP_QUIT].cursor, 1);
}

} // namespace
} // namespace KorvaneTest
