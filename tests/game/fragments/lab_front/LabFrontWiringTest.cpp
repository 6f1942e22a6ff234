// The front screen in the game flow: the Lab's first screen runs the registry's entry of its
// overlay, the program's own LabFront_Run, whose B leaves the Lab for the hub.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/core/GameFlow.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/fragments/lab_front/LabFront.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/graphics/MenuElements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class LabFrontWiring : public ModeTest {
  protected:
    LabFrontWiring() { mOverlays.Link(LAB_FRONT_NAME, gLabFrontFragment.entry); }
    ~LabFrontWiring() override {
        LabFront_ResetForTests();
        LabLib_ResetForTests();
        Menu_ResetForTests();
    }
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(LabFrontWiring, TheLabsFirstScreenIsTheFrontScreenAndBLeavesTheLab) {
    mOverlays.Script("fragment10", {1});
    // B every fourth frame: the presses in the intro change nothing.
    std::vector<PadFrame> frames;
    for (int i = 0; i < 60; ++i) {
        frames.push_back(Port1(i % 4 == 0 ? 0x4000 : 0));
    }
    frames.insert(frames.end(), 60, Port1(0));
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
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment10 -1"}));
    EXPECT_EQ(gLabNextScreen, LAB_FRONT_LEAVE);
    EXPECT_EQ(gLabCartridgeCard.port, 1) << "the card is the chosen port's";
    EXPECT_EQ(gLabFront, nullptr) << "the state went with the screen";
    EXPECT_GE(pads.Reads(), 7u) << "the intro's six frames, then the menu";
}

} // namespace
} // namespace KorvaneTest
