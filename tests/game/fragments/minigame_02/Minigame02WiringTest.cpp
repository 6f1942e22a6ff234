// Mini-game 2 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 2 on the running engine with scripted controllers (demo play ended by controller 1,
// a single game left from its opening screen, a single game of four computer players played to its
// after-game menu), and the geo lists' callback addresses resolve to its callbacks.

#include "Mg02Tables.h"

#include "../minigame_library/MgWiringFixture.h"

#include "game/core/MgSession.h"
#include "game/fragments/minigame_02/Minigame02.h"
#include "game/fragments/minigame_library/MgRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace KorvaneTest {
namespace {

class Mg02Wiring : public MgWiringTest {
  protected:
    Mg02Wiring() : MgWiringTest(MG02_NAME, gMinigame02Fragment.entry) {}
    ~Mg02Wiring() override {
        std::memset(&gMg02, 0, sizeof gMg02);
        gMg02Data = Mg02Data{};
    }
};

TEST_F(Mg02Wiring, DemoPlayRunsTheGameUntilControllerOneEndsItWithOutcomeThree) {
    // The next demo after index 4 is game 2.
    EXPECT_LT(PlayDemoEndedByA(4, 20, 300), 200u);
    EXPECT_EQ(gMg02.session, &gMgSession);
    EXPECT_EQ(gMg02.outcome, MG_OUTCOME_DEMO_ENDED);
    EXPECT_EQ(gMg02.state, MG02_STATE_DONE);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(gMg02.com[p], 3) << p;
    }
}

TEST_F(Mg02Wiring, BOnTheOpeningScreenLeavesASingleGameForTheFrontEnd) {
    LeaveWithB(2);
    EXPECT_EQ(gMg02.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg02.leaveDraw, 1);
    EXPECT_EQ(gMg02.round, 0);
    EXPECT_EQ(gMg02.state, MG02_STATE_DONE);
}

// A single game of four computer players from the front end, from the opening screen through
// every round and the results to the after-game menu.
TEST_F(Mg02Wiring, FourComputerPlayersPlayASingleGameThroughToTheAfterGameMenu) {
    UseMg02Tables(3);
    PlayForComputers(2);
    EXPECT_EQ(gMg02.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg02.state, MG02_STATE_DONE);
    EXPECT_EQ(gMg02.round, 3) << "every round was played";
    int highest = gMg02.players[0].total;
    for (const Mg02PlayerState& pl : gMg02.players) {
        highest = std::max(highest, pl.total);
    }
    EXPECT_EQ(gMg02.highestTotal, highest);
    EXPECT_GT(highest, 0) << "the computers cut and scored";
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(gMg02.com[p], 3) << p;
    }
}

// The results panel learns the fonts its layouts draw with when it is set up, before the text is
// loaded: with results layouts that draw with font 16, font 16 is there while the computers play.
TEST_F(Mg02Wiring, TheTextIsLoadedWithTheResultsPanelsFonts) {
    UseMg02Tables(3);
    const FontReads reads = PlayWithResultsFont(2, [] { return gMg02.state == MG02_STATE_PLAY; });
    EXPECT_NE(gMg02.panel.textFlags & 16, 0u) << "the panel asked for it";
    EXPECT_GT(reads.playing, 0);
    EXPECT_EQ(reads.withFont, reads.playing);
    EXPECT_EQ(mChosen, 2);
}

TEST(Mg02CodeAddresses, TheGeoListsCallbackAddressesReachTheGamesCallbacks) {
    // The overlay's window at 0x86500000 is fragment slot 0x55.
    ExpectCallbacksReached({gMg02CodeAddresses, &gMg02RomStart, gMg02CallbackAddresses,
                            MG02_CODE_ADDRESSES},
                           0x55, 0x2C0000u,
                           {0x86500900u, 0x86500200u, 0x86500300u, 0x86500100u, 0x86500500u, 0x86500A00u, 0x86500B00u,
                            0x86500C00u, 0x86500040u},
                           {MgCode(&Minigame02_CameraCallback), MgCode(&Minigame02_LightCallbackA),
                            MgCode(&Minigame02_LightCallbackB), MgCode(&Minigame02_DrawTargetBand),
                            MgCode(&Minigame02_DrawPlayerBand), MgCode(&Minigame02_DrawCutBand),
                            MgCode(&Minigame02_DrawShadow), MgCode(&Minigame02_DrawAnimatedQuads),
                            MgCode(&Minigame02_DrawCutLine)},
                           0x86500104u);
}

} // namespace
} // namespace KorvaneTest
