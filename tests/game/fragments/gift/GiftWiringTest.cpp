// The gift screen in the game flow: the gift state runs the registry's entry of the screen's
// overlay, the program's own SurpriseGift_Main, with the choice overlay mapped; declining the gift
// notes the visit in the game's save.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"
#include "../../save/FakeFlash.h"

#include "game/core/GameFlow.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/fragments/gift/SurpriseGift.h"
#include "game/fragments/gift_choice/GiftChoice.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/graphics/MenuElements.h"
#include "game/save/SaveBanks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class GiftWiring : public ModeTest {
  protected:
    GiftWiring() {
        // A save of its own: both logs empty, a new trainer whose gift is waiting.
        Save_ResetForTests();
        mFlash.Install();
        mOverlays.Link(SURPRISE_GIFT_NAME, gSurpriseGiftFragment.entry);
        mOverlays.Link(GIFT_CHOICE_NAME, gGiftChoiceFragment.entry);
    }
    ~GiftWiring() override {
        Save_ResetForTests();
        SurpriseGift_ResetForTests();
        GiftChoice_ResetForTests();
        LabLib_ResetForTests();
        Menu_ResetForTests();
    }
    FakeFlash mFlash;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(GiftWiring, TheGiftStateTalksThroughTheScreenAndADeclinedGiftIsStillAVisit) {
    mOverlays.Script("fragment10", {1});
    // A new trainer: greeting 23, A to 2, A to the question 6, B declines (7), A ends. Each press
    // comes two frames after the one before, once the scene's text is out.
    std::vector<PadFrame> frames(12, Port1(0));
    for (int i = 0; i < 40; ++i) {
        for (const std::uint16_t buttons : {0x4000, 0, 0, 0x8000, 0, 0}) {
            frames.push_back(Port1(buttons));
        }
    }
    ScriptedPads pads(frames);
    std::int32_t after = 0;
    std::int32_t visits = -1;
    OnGameThread([&] {
        Pad_Init();
        GameState_Set(0);
        GameState_Set(GAME_STATE_GIFT);
        GameMain_Step();
        after = GameState_Get();
        visits = gGiftVisitLogCount;
    });
    EXPECT_EQ(after, GAME_STATE_MAIN_MENU);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment10 -1"}));
    EXPECT_EQ(gGift, nullptr) << "the state went with the screen";
    EXPECT_EQ(gGiftScene, 7);
    EXPECT_EQ(visits, 1) << "the declined visit, on the failed clock's day";
    EXPECT_EQ(gGiftVisitLog[0].day, 1);
    EXPECT_EQ(gGiftDelivered, 1);
    EXPECT_GT(mFlash.programRuns, 0) << "and written with the save's bank";
    EXPECT_LT(pads.Reads(), frames.size()) << "the screen ended on its own";
}

using GiftDirect = ModeTest;

TEST_F(GiftDirect, TheDirectEntryMapsTheChoiceToo) {
    bool mapped = false;
    mOverlays.OnRun(SURPRISE_GIFT_NAME, [&](std::uint32_t port, void*) {
        mapped = mOverlays.Loaded(GIFT_CHOICE_NAME) && mOverlays.Loaded("fragment29") && port == 0;
        return 0u;
    });
    OnGameThread([] { GameFlow_RunGiftDirect(); });
    EXPECT_TRUE(mapped);
}

} // namespace
} // namespace KorvaneTest
