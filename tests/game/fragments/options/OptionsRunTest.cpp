// The options screen run by the options state's turn through the program's registry: without the
// bars' image group the list cannot be built, and the pass leaves without saving instead of staying
// open for good; the saver's monster is asked of the model loader meanwhile.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/fragments/options/Options.h"
#include "game/graphics/ModelLoader.h"

#include <gtest/gtest.h>

#include <vector>

namespace KorvaneTest {
namespace {

class OptionsRun : public ModeTest {
  protected:
    OptionsRun() {
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        mOverlays.Link(OPTIONS_NAME, gOptionsFragment.entry);
        Pad_ResetForTests();
    }
    ~OptionsRun() override {
        Pad_ResetForTests();
        gOptions = OptionsScreen{};
    }

    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(OptionsRun, WithoutTheBarsThePassLeavesWithoutSavingAndTheGameGoesToTheMainMenu) {
    ScriptedPads pads(std::vector<PadFrame>(200, Port1(0)));
    std::int32_t after = 0;
    // The model loader's thread runs from the boot on; the saver's monster is asked of it.
    OnGameThread([&] {
        Pad_Init();
        ModelLoader_StartThread();
        GameState_Set(0);
        GameState_Set(GAME_STATE_DEBUG_OR_OPTIONS);
        GameMain_Step();
        after = GameState_Get();
        ModelLoader_StopThreadForTests();
    });
    EXPECT_EQ(after, GAME_STATE_MAIN_MENU);
    EXPECT_EQ(gOptions.exitCode, OPTIONS_EXIT_LEAVE);
    EXPECT_EQ(gOptions.flags & OPTIONS_BUILT, 0);
    // The fade-out's five frames, then the end.
    EXPECT_GE(pads.Reads(), 5u);
    EXPECT_LT(pads.Reads(), 60u);
    EXPECT_EQ(Log(), std::vector<std::string>{}) << "no rules editor";
}

} // namespace
} // namespace KorvaneTest
