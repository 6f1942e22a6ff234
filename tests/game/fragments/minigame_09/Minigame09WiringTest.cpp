// Mini-game 9 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 9 on the running engine with a table set and scripted controllers: demo play ended by
// controller 1, a single game left from its opening screen, one played by player 1 to its results
// and again, whole games of computer players (level 3 in the single game; one chosen through the
// front end's screens) through their clock, tally and results to the after-game menu of a single
// game and to the series' record of the winners, the heap as it was afterwards, and the entry
// leaving at once without its tables; and the geo layouts' callback addresses resolving to its
// callbacks.

#include "../minigame_library/MgWiringFixture.h"
#include "Minigame09Tables.h"

#include "game/core/MgSession.h"
#include "game/fragments/minigame_09/Minigame09.h"
#include "game/fragments/minigame_library/MgRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace KorvaneTest {
namespace {

class HaulWiring : public MgWiringTest {
  protected:
    HaulWiring() : MgWiringTest(HAUL_NAME, gMinigame09Fragment.entry) { InstallHaulTables(); }
    ~HaulWiring() override {
        std::memset(&gHaul, 0, sizeof gHaul);
        ClearHaulTables();
    }

    SyntheticSineTable mSines;
    SyntheticAtanTable mAtans;
};

TEST_F(HaulWiring, DemoPlayStartsAtTheCountdownAndControllerOneEndsItWithOutcomeThree) {
    // The next demo after index 9 is game 9.
    EXPECT_LT(PlayDemoEndedByA(9, 120, 400), 300u);
    ExpectDemoEnded(gHaul.run);
    EXPECT_LT(gHaul.state.clock, 60 * gHaul.t) << "play had begun";
    EXPECT_EQ(gHaul.state.level, 1) << "four players who all count as human";
}

TEST_F(HaulWiring, BOnTheOpeningScreenLeavesASingleGameForTheFrontEnd) {
    LeaveWithB(HAUL_GAME);
    EXPECT_EQ(gHaul.run.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gHaul.state.clock, 60 * gHaul.t) << "play never began";
}

TEST_F(HaulWiring, ASingleGameOfLevelThreeComputersRunsItsSixtySecondsThroughTheTallyAndResultsToTheAfterGameMenu) {
    ScriptedPads pads({});
    ChooseGameOfComputers(HAUL_GAME, 0, 3);
    Dispatch(0, 20000);
    EXPECT_LE(gHaul.state.clock, 0) << "the clock ran out";
    std::int32_t delivered = 0, scored = 0;
    for (int p = 0; p < 4; ++p) {
        delivered += gHaul.state.deliveredCount[p];
        scored += gHaul.state.shown[p];
        EXPECT_EQ(gHaul.state.shown[p], gHaul.state.score[p]) << p;
    }
    EXPECT_GT(delivered, 4) << "the computers carried items home";
    EXPECT_GT(scored, 0);
    EXPECT_EQ(gHaul.tally, 2) << "the tally decided the winners";
    EXPECT_EQ(gHaul.state.tallyDone, 1);
    ExpectLeftThroughAfterGameMenu(gHaul.run);
}

// Player 1 with three computers: Start, then A and B by turns through the sixty seconds, the tally
// and the results, the after-game menu's replay and B on the opening screen that follows.
TEST_F(HaulWiring, ASingleGameIsPlayedToItsResultsPlayedAgainAndLeftFromItsOpeningScreen) {
    EXPECT_GT(PlayByPeople(HAUL_GAME, 12000, 0, 20000), static_cast<std::size_t>(60 * gHaul.t))
        << "the clock ran out";
    EXPECT_EQ(gHaul.run.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gHaul.run.state, MG_RUN_LEAVE);
    // The replay's reset: the clock full, nothing delivered.
    EXPECT_EQ(gHaul.state.clock, 60 * gHaul.t);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(gHaul.state.score[p], 0) << p;
    }
}

// Nobody plays: the game chosen through the front end's screens runs its clock out for the
// computers and leaves by its after-game menu.
TEST_F(HaulWiring, FourComputersPlayASingleGameChosenThroughTheProgramsScreens) {
    PlayForComputersThroughTheScreens(HAUL_GAME, 20000);
    EXPECT_LE(gHaul.state.clock, 0) << "the clock ran out";
    EXPECT_EQ(gHaul.tally, 2) << "the tally decided the winners";
    EXPECT_EQ(gHaul.run.outcome, MG_OUTCOME_LEFT);
    EXPECT_NE(gHaul.run.drawFlags & MG_RUN_DRAW_END_MENU, 0u) << "the after-game menu was shown";
}

TEST_F(HaulWiring, AGameOfASeriesEndsWithItsResultsAndTheSessionRecordsItsWinners) {
    ScriptedPads pads({});
    ChooseGameOfComputers(HAUL_GAME, 1, 2);
    Dispatch(0, 20000);
    ExpectSeriesRoundDone(gHaul.run);
    int winners = 0;
    for (int p = 0; p < 4; ++p) {
        winners += gHaul.state.winner[p];
    }
    EXPECT_GE(winners, 1) << "somebody scored most";
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(gMgSession.entries[p].flags & 1, gHaul.state.winner[p]) << p;
    }
}

TEST_F(HaulWiring, WithoutItsTablesTheGameLeavesAtOnceWithAMessage) {
    ClearHaulTables();
    ScriptedPads pads({});
    ChooseGameOfComputers(HAUL_GAME, 0, 2);
    testing::internal::CaptureStderr();
    Dispatch(0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("carrying game's tables are missing"), std::string::npos) << err;
    EXPECT_EQ(gHaul.run.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(mChosen, 2);
}

TEST(HaulCodeAddresses, TheGeoLayoutsCallbackAddressesReachTheGamesCallbacks) {
    // The overlay's window at 0x86D00000 is fragment slot 0x5D.
    ExpectCallbacksReached({gHaulCodeAddresses, &gHaulRomStart, gHaulCallbackAddresses,
                            HAUL_CODE_ADDRESSES},
                           0x5D, 0x2E0000u, {0x86D00400u, 0x86D00100u, 0x86D00200u, 0x86D00800u, 0x86D00300u},
                           {MgCode(&HaulCam_Update), MgCode(&HaulBillboard_FaceCameraA),
                            MgCode(&HaulBillboard_FaceCameraB), MgCode(&HaulShadow_Draw), MgCode(&HaulFullSign_Draw)},
                           0x86D00104u);
}

} // namespace
} // namespace KorvaneTest
