// The storage PC in the game flow: the Lab's screen 0 runs the registry's entry of its overlay, the
// program's own LabPc_Main, which shows the select screen until B and hands back to the front.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/core/ModeHandlers.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabPcStorage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class LabPcWiring : public ModeTest {
  protected:
    LabPcWiring() { mOverlays.Link("fragment31", &LabPc_Main); }
    ~LabPcWiring() override {
        LabPanel_ResetForTests();
        LabPc_ResetScreenForTests();
        LabPc_ResetForTests();
        LabLib_ResetForTests();
    }
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(LabPcWiring, TheLabsStorageScreenRunsTheStoragePcUntilBLeavesIt) {
    mOverlays.Script("fragment10", {1});
    mOverlays.Script("fragment30", {0, 8});
    // B every fourth frame: the presses before the select screen takes input change nothing.
    std::vector<PadFrame> frames;
    for (int i = 0; i < 240; ++i) {
        frames.push_back(Port1(i % 4 == 0 ? 0x4000 : 0));
    }
    frames.insert(frames.end(), 120, Port1(0));
    ScriptedPads pads(frames);
    std::int32_t after = 0;
    OnGameThread([&] {
        Pad_Init();
        GameState_Set(0);
        GameState_Set(GAME_STATE_LAB);
        GameMain_Step();
        after = GameState_Get();
    });
    EXPECT_EQ(after, GAME_STATE_HUB);
    // The linked entry runs unlogged between the two front screens; its own state tells it ran.
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment10 -1", "fragment30 8", "fragment30 0"}));
    EXPECT_EQ(gLabPcScreen, static_cast<std::uint32_t>(LAB_PC_SCREEN_LEAVE));
    EXPECT_GT(pads.Reads(), 40u) << "it ran frames of its own";
}

} // namespace
} // namespace KorvaneTest
