// Mini-game 0 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 0 on the running engine over game data of the test's own, with scripted controllers:
// demo play ended by controller 1, a single game raced to its results, played again from the
// after-game menu and left from its opening screen, a single game of computers chosen through the
// front end's screens, and a series game of computers whose results are booked in the session; the
// geo lists' callback addresses resolve to the game's callbacks.

#include "../../MgSeriesScript.h"
#include "../minigame_library/MgWiringFixture.h"
#include "Minigame00Tables.h"

#include "game/core/MgSession.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_00/Minigame00.h"
#include "game/fragments/minigame_library/MgMenus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace KorvaneTest {
namespace {

// Frames enough for a race, its end and the screens and fades around it.
constexpr int kRetraces = 40000;

class Mg00Wiring : public MgWiringTest {
  protected:
    Mg00Wiring() : MgWiringTest(MG00_NAME, gMinigame00Fragment.entry) {
        InstallMg00Tables();
        Random_SetSeed(0);
    }
    ~Mg00Wiring() override {
        std::memset(&gMg00, 0, sizeof gMg00);
        ClearMg00Tables();
    }
};

TEST_F(Mg00Wiring, DemoPlayStartsAtTheCountdownAndControllerOneEndsItWithOutcomeThree) {
    // The next demo after index 0 is game 0.
    EXPECT_LT(PlayDemoEndedByA(0, 200, 400), 300u);
    ExpectDemoEnded(gMg00.run);
    EXPECT_EQ(gMg00.level, 1);
    EXPECT_EQ(gMg00.playerPool.used, 4) << "the players were placed at once";
    EXPECT_EQ(gMg00.flyerPool.used, 0) << "no opening screen";
    EXPECT_LT(gMg00.tuning.raceTime, 1200) << "and raced";
}

// Start on the opening screen; then A and B by turns, which flap through the race, close the
// results, play again from the after-game menu and leave from the opening screen that follows.
TEST_F(Mg00Wiring, ASingleGameIsRacedToItsResultsPlayedAgainAndLeftFromItsOpeningScreen) {
    EXPECT_GT(PlayByPeople(MG00_GAME, 6000, 0, kRetraces), 1300u) << "the race ran past its time";
    EXPECT_EQ(gMg00.run.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg00.run.state, MG_RUN_LEAVE);
    // The replay's reset: the race's objects gone, the clock full, the course moving again.
    EXPECT_EQ(gMg00.playerPool.used, 0);
    EXPECT_EQ(gMg00.goalPool.used, 0);
    EXPECT_EQ(gMg00.tuning.raceTime, 1200);
    EXPECT_FLOAT_EQ(gMg00.tuning.scrollSpeed, -8.0f);
}

// Nobody plays: the game chosen through the front end's screens races its computers to the goal
// and leaves by its after-game menu.
TEST_F(Mg00Wiring, FourComputersRaceASingleGameChosenThroughTheProgramsScreens) {
    PlayForComputersThroughTheScreens(MG00_GAME, kRetraces);
    EXPECT_EQ(gMg00.run.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg00.run.state, MG_RUN_LEAVE);
    EXPECT_NE(gMg00.run.drawFlags & MG_RUN_DRAW_END_MENU, 0u) << "the after-game menu was shown";
    EXPECT_FLOAT_EQ(gMg00.tuning.scrollSpeed, 0.0f) << "the race ran to the goal";
}

// Nobody plays: the opening screen and the results go on by themselves, the level-3 computers race
// to the goal, the game ends with outcome 2 and the session keeps who won; the quiz settles the
// series' leader, whose creature is credited with the win.
TEST_F(Mg00Wiring, ASeriesGameOfComputersBooksItsWinnersInTheSession) {
    bool quiz = false;
    ScriptMgComputerSeries(mOverlays, MG00_GAME, 2, quiz, 3);
    ScriptedPads pads(std::vector<PadFrame>(4000, Port1(0)));
    Dispatch(0, kRetraces);
    EXPECT_EQ(gMg00.run.outcome, MG_OUTCOME_SERIES_DONE);
    EXPECT_FLOAT_EQ(gMg00.tuning.scrollSpeed, 0.0f) << "the race ran to the goal";
    std::int32_t best = 0;
    for (const Mg00PlayerEntry& entry : gMg00.players) {
        best = std::max(best, entry.score);
    }
    int winners = 0;
    for (const Mg00PlayerEntry& entry : gMg00.players) {
        winners += entry.score == best ? 1 : 0;
    }
    EXPECT_GT(best, 0) << "the computers took items";
    const bool nobody = winners == 4;
    for (int n = 0; n < 4; ++n) {
        const bool won = !nobody && gMg00.players[n].score == best;
        EXPECT_EQ(gMgSession.entries[n].flags & 1, won ? 1 : 0) << n;
    }
    // The results name the winners with their own flag; no leader is marked yet, so the quiz
    // settles one, whose creature is credited with the win.
    ExpectSeriesWinCreditedTo(quiz, 2);
}

TEST(Mg00CodeAddresses, TheGeoListsCallbackAddressesReachTheGamesCallbacks) {
    // The overlay's window at 0x86100000 is fragment slot 0x51.
    ExpectCallbacksReached({gMg00CodeAddresses, &gMg00RomStart, gMg00CallbackAddresses,
                            MG00_CODE_ADDRESSES},
                           0x51, 0x1E0000u,
                           {0x86100900u, 0x86100200u, 0x86100300u, 0x86100100u, 0x86100500u, 0x86100600u, 0x86100700u},
                           {MgCode(&Mg00_FaceCameraA), MgCode(&Mg00_FaceCameraB), MgCode(&Mg00_SetScissor),
                            MgCode(&Mg00_DrawEnemy), MgCode(&Mg00_DrawTile), MgCode(&Mg00_DrawItem), MgCode(&Mg00_DrawGlow)},
                           0x86100104u);
}

} // namespace
} // namespace KorvaneTest
