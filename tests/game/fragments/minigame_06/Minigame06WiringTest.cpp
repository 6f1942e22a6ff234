// Mini-game 6 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 6 on the running engine with a table set and scripted controllers: demo play ended
// by controller 1, a single game left from its opening screen, the two single games every mini-game
// plays (a person's, played again and left, and a whole nine-lap race of computer runners to the
// after-game menu), a series race whose winners the session records, the heap as it was
// afterwards; and the geo lists' callback addresses resolving to its callbacks.

#include "../minigame_library/MgPlayerPaths.h"
#include "Mg06PlayerPath.h"
#include "Minigame06Tables.h"

#include "game/core/MgSession.h"
#include "game/fragments/minigame_06/Minigame06.h"
#include "game/fragments/minigame_library/MgRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace KorvaneTest {
namespace {

INSTANTIATE_TEST_SUITE_P(Mg06, MgPlayerPaths, ::testing::Values(Mg06PlayerPath()), MgPlayerPathName);

class Mg06Wiring : public MgWiringTest {
  protected:
    Mg06Wiring() : MgWiringTest(MG06_NAME, gMinigame06Fragment.entry) {}

    std::unique_ptr<MgGameData> mData = Mg06PlayerPath().install(mOverlays);
};

TEST_F(Mg06Wiring, DemoPlayRunsTheRaceUntilControllerOneEndsItWithOutcomeThree) {
    // The next demo after index 3 is game 6.
    EXPECT_LT(PlayDemoEndedByA(3, 40, 300), 200u);
    ExpectDemoEnded(gMg06.run);
    EXPECT_NE(gMg06.runnerObjs[0], nullptr) << "demo play starts on the grid";
    EXPECT_GT(gMg06.run.frame, 40);
}

TEST_F(Mg06Wiring, BOnTheOpeningScreenLeavesASingleGameForTheFrontEnd) {
    LeaveWithB(6);
    EXPECT_EQ(gMg06.run.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg06.runnerObjs[0], nullptr) << "nobody reached the grid";
}

TEST_F(Mg06Wiring, ARaceOfASeriesEndsWithItsResultsAndTheSessionRecordsItsWinners) {
    ScriptedPads pads({});
    ChooseGameOfComputers(MG06_GAME, 1, 2);
    Dispatch(0, 8000);
    Mg06PlayerPath().expectPlayedOut();
    ExpectSeriesRoundDone(gMg06.run);
    int winners = 0;
    for (int i = 0; i < 4; ++i) {
        winners += (gMg06.runnerObjs[i]->flags & MG06_RUNNER_WINNER) != 0 ? 1 : 0;
    }
    ASSERT_GE(winners, 1);
    for (int i = 0; i < 4; ++i) {
        const bool won = winners < 4 && (gMg06.runnerObjs[i]->flags & MG06_RUNNER_WINNER) != 0;
        EXPECT_EQ(gMgSession.entries[i].flags & 1, won ? 1 : 0) << i;
    }
}

TEST(Mg06CodeAddresses, TheGeoListsCallbackAddressesReachTheGamesCallbacks) {
    // The overlay's window at 0x86400000 is fragment slot 0x54.
    ExpectCallbacksReached({gMg06CodeAddresses, &gMg06RomStart, gMg06CallbackAddresses,
                            MG06_CODE_ADDRESSES},
                           0x54, 0x2B0000u, {0x86400900u, 0x86400200u, 0x86400300u, 0x86400100u, 0x86400500u},
                           {MgCode(&Mg06_CameraCallback), MgCode(&Mg06_DrawTrap), MgCode(&Mg06_DrawDust),
                            MgCode(&Mg06_DrawShadow), MgCode(&Mg06_DrawIcon)},
                           0x86400104u);
}

} // namespace
} // namespace KorvaneTest
