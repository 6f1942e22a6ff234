// Mini-game 7 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 7 on the running engine with the test's table set and scripted controllers: a single
// game of four computer players played through its five rounds, results and after-game menu back
// to the front end, drawn frame by frame, the same chosen through the front end's screens, a single
// game played by player 1 to its results and again, demo play ended by controller 1, and a single
// game left from its opening screen; and the geo lists' callback addresses resolve to its
// callbacks. No player has a creature of the game's two species: nobody's figure has a model.

#include "../minigame_library/MgWiringFixture.h"
#include "Mg07Tables.h"

#include "game/core/MgSession.h"
#include "game/fragments/minigame_07/Minigame07.h"
#include "game/fragments/minigame_library/MgResults.h"
#include "game/fragments/minigame_library/MgRun.h"
#include "game/fragments/pulse_highlights/MgPulse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace KorvaneTest {
namespace {

class Mg07Wiring : public MgWiringTest {
  protected:
    Mg07Wiring() : MgWiringTest(MG07_NAME, gMinigame07Fragment.entry) {}
    ~Mg07Wiring() override { std::memset(static_cast<void*>(&gCount), 0, sizeof gCount); }

    Mg07Tables mTables;
};

// Four computer players of level 2 from the front end, through all five rounds, the results and the
// after-game menu back to it.
TEST_F(Mg07Wiring, FourComputerPlayersPlayASingleGameThroughItsResultsAndAfterGameMenu) {
    PlayForComputers(MG07_GAME, 2, 60000);
    const CountWork& g = gCount;
    EXPECT_EQ(g.run.session, &gMgSession);
    EXPECT_EQ(g.run.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(g.run.state, COUNT_PHASE_EXIT);
    EXPECT_EQ(g.vars.round, MG07_ROUNDS - 1) << "all five rounds were played";
    EXPECT_EQ(g.run.panel.inputFrames, 60) << "the results rested and were closed";
    EXPECT_EQ(g.endMenuVisible, 1) << "then left from the after-game menu";
    // The highest totals won; the columns moved while the totals stayed, and only a total of 100
    // is highlighted.
    const std::int32_t best = *std::max_element(std::begin(g.vars.total), std::end(g.vars.total));
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(g.winner[p], g.vars.total[p] == best ? 1 : 0) << p;
        EXPECT_EQ(g.speciesA[p], -1) << "no figure";
        EXPECT_EQ(g.vars.loser[p], g.winner[p] != 0 ? 0 : 1) << p;
        EXPECT_EQ(gMgPulse.shown[p], g.vars.total[p] == 100 ? 1 : 0) << p;
    }
    EXPECT_EQ(g.run.markers.pool.capacity, 4) << "the markers went into the shared group";
}

// Player 1 with three computers: Start, then A and B by turns through the five rounds (A counts),
// the results, the after-game menu's replay and B on the opening screen that follows.
TEST_F(Mg07Wiring, ASingleGameIsPlayedToItsResultsPlayedAgainAndLeftFromItsOpeningScreen) {
    EXPECT_GT(PlayByPeople(MG07_GAME, 20000, 0, 60000), 2000u) << "five rounds were played";
    const CountWork& g = gCount;
    EXPECT_EQ(g.run.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(g.run.state, COUNT_PHASE_EXIT);
    EXPECT_EQ(g.introVisible, 1) << "left from the opening screen";
    // The replay's reset: a fresh game.
    EXPECT_EQ(g.vars.round, 0);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(g.vars.total[p], 0) << p;
        EXPECT_EQ(g.vars.loser[p], 0) << p;
    }
}

// Nobody plays: the game chosen through the front end's screens plays its five rounds for the
// computers and leaves by its after-game menu.
TEST_F(Mg07Wiring, FourComputersPlayASingleGameChosenThroughTheProgramsScreens) {
    PlayForComputersThroughTheScreens(MG07_GAME, 60000);
    const CountWork& g = gCount;
    EXPECT_EQ(g.run.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(g.run.state, COUNT_PHASE_EXIT);
    EXPECT_EQ(g.vars.round, MG07_ROUNDS - 1) << "all five rounds were played";
    EXPECT_EQ(g.endMenuVisible, 1) << "left from the after-game menu";
    const std::int32_t best = *std::max_element(std::begin(g.vars.total), std::end(g.vars.total));
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(g.winner[p], g.vars.total[p] == best ? 1 : 0) << p;
    }
}

TEST_F(Mg07Wiring, DemoPlayStartsAtTheSwingAndEndsWithOutcomeThreeWhenControllerOnePressesA) {
    // The next demo after index 8 is game 7.
    EXPECT_LT(PlayDemoEndedByA(8, 40, 400), 300u);
    const CountWork& g = gCount;
    EXPECT_EQ(g.run.session, &gMgSession);
    EXPECT_EQ(g.run.outcome, MG_OUTCOME_DEMO_ENDED);
    EXPECT_EQ(g.run.state, COUNT_PHASE_EXIT);
    EXPECT_EQ(g.vars.openingMusic, 1) << "the swing ran";
    EXPECT_EQ(g.introVisible, 0);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(CountGame_IsComputer(p), 1) << p;
    }
}

TEST_F(Mg07Wiring, BOnTheOpeningScreenLeavesASingleGameForTheFrontEnd) {
    LeaveWithB(MG07_GAME);
    EXPECT_EQ(gCount.run.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gCount.introVisible, 1);
    EXPECT_EQ(gCount.run.state, COUNT_PHASE_EXIT);
    EXPECT_EQ(gCount.vars.openingMusic, 0);
}

TEST(Mg07CodeAddresses, TheGeoListsCallbackAddressesReachTheGamesCallbacks) {
    // The overlay's window at 0x86B00000 is fragment slot 0x5B.
    ExpectCallbacksReached({gMg07CodeAddresses, &gMg07RomStart, gMg07CallbackAddresses,
                            MG07_CODE_ADDRESSES},
                           0x5B, 0x2E0000u,
                           {0x86B00900u, 0x86B00200u, 0x86B00300u, 0x86B00100u, 0x86B00500u, 0x86B00400u},
                           {MgCode(&CountCam_Update), MgCode(&CountBillboard_FaceCameraA),
                            MgCode(&CountBillboard_FaceCameraB), MgCode(&CountCreature_DrawSprite),
                            MgCode(&CountDigit_Draw), MgCode(&CountBigObj_Draw)},
                           0x86B00104u);
}

} // namespace
} // namespace KorvaneTest
