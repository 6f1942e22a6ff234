// Mini-game 10 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 10 on the running engine with the test's table set and scripted controllers (demo
// play ended by controller 1 and played to its end, a single game left from its opening screen, a
// single game played by player 1 to its results and again, single games of four computer players
// played to the after-game menu, one of them chosen through the front end's screens, a series game
// whose results record its winners in the session, and data without patterns, which the game
// leaves at once), and its callback addresses resolve to its callbacks.

#include "Mg10Tables.h"

#include "../minigame_library/MgWiringFixture.h"

#include "game/core/MgSession.h"
#include "game/fragments/minigame_10/Minigame10.h"
#include "game/fragments/minigame_library/MgRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace KorvaneTest {
namespace {

class Mg10Wiring : public MgWiringTest {
  protected:
    Mg10Wiring() : MgWiringTest(MG10_NAME, gMinigame10Fragment.entry) { UseMg10Tables(12); }
    ~Mg10Wiring() override {
        std::memset(&gMg10, 0, sizeof gMg10);
        ClearMg10Tables();
    }
    // The winners are the players with the highest score, nobody when all four have it.
    static void ExpectWinnersOfTheScores() {
        std::int32_t best = 0;
        for (const Mg10Player& pl : gMg10.players) {
            best = std::max(best, pl.score);
        }
        const auto top = std::count_if(std::begin(gMg10.players), std::end(gMg10.players),
                                       [best](const Mg10Player& pl) { return pl.score == best; });
        for (const Mg10Player& pl : gMg10.players) {
            EXPECT_EQ(pl.winner, top < 4 && pl.score == best ? 1 : 0);
        }
    }
    // A single game of computers played through every fruit row and left by its after-game menu.
    static void ExpectComputersLeftByTheAfterGameMenu() {
        EXPECT_EQ(gMg10.outcome, MG_OUTCOME_LEFT);
        EXPECT_EQ(gMg10.state, MG10_STATE_DONE);
        EXPECT_EQ(gMg10.fadeMode, 2) << "left from the after-game menu";
        EXPECT_EQ(gMg10.rowsSpawned, 12);
        EXPECT_EQ(gMg10.remaining, 0);
        ExpectWinnersOfTheScores();
    }
};

TEST_F(Mg10Wiring, DemoPlayRunsTheGameUntilControllerOneEndsItWithOutcomeThree) {
    // The next demo after index 7 is game 10.
    EXPECT_LT(PlayDemoEndedByA(7, 60, 300, 40000), 200u);
    EXPECT_EQ(gMg10.session, &gMgSession);
    EXPECT_EQ(gMg10.outcome, MG_OUTCOME_DEMO_ENDED);
    EXPECT_EQ(gMg10.state, MG10_STATE_DONE);
    for (const Mg10Player& pl : gMg10.players) {
        EXPECT_EQ(pl.level, 3);
    }
}

// Nobody presses: the round of computers plays to its end, whose results fade the demo out.
TEST_F(Mg10Wiring, ADemoPlaysItsRoundToTheEndAndFadesOutWithOutcomeThree) {
    ScriptedPads pads({});
    MgSession_SetDemoIndex(7);
    Dispatch(1, 40000);
    EXPECT_EQ(gMg10.outcome, MG_OUTCOME_DEMO_ENDED);
    EXPECT_EQ(gMg10.rowsSpawned, 12);
    EXPECT_EQ(gMg10.remaining, 0);
    EXPECT_EQ(gMg10.panel.flags & MG_RESULT_SHOWN, 0u) << "no results panel in demo play";
}

TEST_F(Mg10Wiring, BOnTheOpeningScreenLeavesASingleGameForTheFrontEnd) {
    LeaveWithB(MG10_GAME);
    EXPECT_EQ(gMg10.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg10.fadeMode, 1);
    EXPECT_EQ(gMg10.rowsSpawned, 0);
}

// Four computer players from the front end, from the opening screen through every fruit row and
// the results to the after-game menu, which goes back by itself with nobody to choose.
TEST_F(Mg10Wiring, FourComputerPlayersPlayASingleGameThroughToTheAfterGameMenu) {
    PlayForComputers(MG10_GAME);
    ExpectComputersLeftByTheAfterGameMenu();
    std::int32_t caught = 0;
    for (const Mg10Player& pl : gMg10.players) {
        EXPECT_EQ(pl.level, 3);
        caught += pl.score;
    }
    EXPECT_GT(caught, 0) << "the computers caught fruit";
}

// Player 1 with three computers: Start, then A and B by turns (player 1 stays in the centre)
// through every fruit row and the results, the after-game menu's replay and B on the opening screen
// that follows.
TEST_F(Mg10Wiring, ASingleGameIsPlayedToItsResultsPlayedAgainAndLeftFromItsOpeningScreen) {
    EXPECT_GT(PlayByPeople(MG10_GAME, 6000), 200u);
    EXPECT_EQ(gMg10.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg10.state, MG10_STATE_DONE);
    EXPECT_EQ(gMg10.fadeMode, 1) << "left from the opening screen";
    EXPECT_EQ(gMg10.players[0].level, 0) << "player 1 played";
    // The replay's reset: every fruit row to come again.
    EXPECT_EQ(gMg10.rowsSpawned, 0);
    EXPECT_EQ(gMg10.remaining, 12);
}

// Nobody plays: the game chosen through the front end's screens drops every fruit row for the
// computers and leaves by its after-game menu.
TEST_F(Mg10Wiring, FourComputersPlayASingleGameChosenThroughTheProgramsScreens) {
    PlayForComputersThroughTheScreens(MG10_GAME);
    ExpectComputersLeftByTheAfterGameMenu();
    for (const Mg10Player& pl : gMg10.players) {
        EXPECT_NE(pl.level, 0);
    }
}

TEST_F(Mg10Wiring, AGameOfASeriesEndsWithItsResultsAndTheSessionRecordsItsWinners) {
    ScriptedPads pads({});
    ChooseGameOfComputers(MG10_GAME, 1, 3);
    Dispatch(0, 40000);
    EXPECT_EQ(gMg10.outcome, MG_OUTCOME_SERIES_DONE);
    EXPECT_EQ(gMg10.fadeMode, 0) << "left from the results";
    for (const Mg10Player& pl : gMg10.players) {
        EXPECT_EQ(pl.level, 1);
    }
    ExpectWinnersOfTheScores();
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(gMgSession.entries[p].flags & 1, gMg10.players[p].winner) << p;
    }
}

TEST_F(Mg10Wiring, WithoutItsPatternsTheGameLeavesAtOnceForTheFrontEnd) {
    ClearMg10Tables();
    ScriptedPads pads({});
    mOverlays.Script("fragment63", {MG10_GAME, MG_NUMBER_END});
    Dispatch(0, 40000);
    EXPECT_EQ(gMg10.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg10.state, MG10_STATE_DONE);
    EXPECT_EQ(pads.Reads(), 0u) << "no frame was played";
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment63 0"}));
}

TEST(Mg10CodeAddresses, TheCallbackAddressesReachTheGamesCallbacks) {
    // The overlay's window at 0x86800000 is fragment slot 0x58.
    ExpectCallbacksReached({gMg10CodeAddresses, &gMg10RomStart, gMg10CallbackAddresses,
                            MG10_CODE_ADDRESSES},
                           0x58, 0x2A0000u,
                           {0x86800700u, 0x86800300u, 0x86800900u, 0x86800100u, 0x86800200u, 0x86800500u},
                           {MgCode(&Mg10_UpdatePlayer), MgCode(&Mg10_DrawSplash), MgCode(&Mg10_CameraCallback),
                            MgCode(&Mg10_LightCallbackA), MgCode(&Mg10_LightCallbackB), MgCode(&Mg10_DrawBackdrop)},
                           0x86800704u);
}

} // namespace
} // namespace KorvaneTest
