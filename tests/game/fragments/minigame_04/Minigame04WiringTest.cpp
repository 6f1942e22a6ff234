// Mini-game 4 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 4 on the running engine over a field of the test's own, with scripted controllers:
// demo play ended by controller 1, a single game played to its results, played again from the
// after-game menu and left from its opening screen, and a series game of computers whose results
// are booked in the session; the geo lists' callback addresses resolve to the game's callbacks.

#include "../../MgSeriesScript.h"
#include "../minigame_library/MgWiringFixture.h"
#include "Mg04Field.h"

#include "game/core/MgSession.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_04/Minigame04.h"
#include "game/fragments/minigame_library/MgMenus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace KorvaneTest {
namespace {

// Frames enough for a whole match at 30 a second, its screens and fades.
constexpr int kRetraces = 40000;

class Mg04Wiring : public MgWiringTest {
  protected:
    Mg04Wiring() : MgWiringTest(MG04_NAME, gMinigame04Fragment.entry) {
        InstallMg04Field();
        Random_SetSeed(4);
    }
    ~Mg04Wiring() override {
        std::memset(&gMg04, 0, sizeof gMg04);
        ClearMg04Field();
    }
};

TEST_F(Mg04Wiring, DemoPlayRunsTheGameUntilControllerOneEndsItWithOutcomeThree) {
    // The next demo after index 2 is game 4.
    EXPECT_LT(PlayDemoEndedByA(2, 120, 400), 300u);
    ExpectDemoEnded(gMg04.run);
    EXPECT_EQ(gMg04.players.used, 4) << "the players were placed at once";
    EXPECT_GT(gMg04.balls.used, 0) << "and played";
}

// Start on the opening screen; then A and B by turns, which play on (A swings), close the results,
// play again from the after-game menu and leave from the opening screen that follows.
TEST_F(Mg04Wiring, ASingleGameIsPlayedToItsResultsPlayedAgainAndLeftFromItsOpeningScreen) {
    const std::vector<PadFrame> frames = StartThenAAndB(6000);
    ScriptedPads pads(frames);
    mOverlays.Script("fragment63", {4, MG_NUMBER_END});
    Dispatch(0, kRetraces);
    EXPECT_EQ(gMg04.run.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg04.run.state, MG_RUN_LEAVE);
    EXPECT_EQ(gMg04.run.intro.input.session, &gMgSession);
    // The replay's reset: the match's objects gone, the clock full, the opening's creatures back.
    EXPECT_EQ(gMg04.players.used, 0);
    EXPECT_EQ(gMg04.balls.used, 0);
    EXPECT_EQ(gMg04.timeLeft, gMg04.timeLimit);
    EXPECT_EQ(gMg04.cheers.used, 4);
    EXPECT_EQ(gMgEndMenuState->cursor, 1) << "play again was chosen";
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment63 0"}));
    EXPECT_LT(pads.Reads(), frames.size());
}

// Nobody plays: the opening screen and the results go on by themselves, the game ends with
// outcome 2, and the session keeps who won; the quiz breaks a tie and the leader's creature is
// credited with the win.
TEST_F(Mg04Wiring, ASeriesGameOfComputersBooksItsWinnersInTheSession) {
    bool quiz = false;
    ScriptMgComputerSeries(mOverlays, MG04_GAME, 2, quiz);
    ScriptedPads pads(std::vector<PadFrame>(4000, Port1(0)));
    Dispatch(0, kRetraces);
    EXPECT_EQ(gMg04.run.outcome, MG_OUTCOME_SERIES_DONE);
    std::int32_t top = 0;
    const bool nobody = Mg04_CountLeaders(&top) == 4;
    for (int n = 0; n < 4; ++n) {
        const bool won = !nobody && gMg04Players[n].score == top;
        EXPECT_EQ(gMgSession.entries[n].flags & 1, won ? 1 : 0) << n;
    }
    EXPECT_EQ(gMg04.timeLeft, 0) << "the match ran to its end";
    // The results name the winners with their own flag; no leader is marked yet, so the quiz
    // settles one, whose creature is credited with the win.
    ExpectSeriesWinCreditedTo(quiz, 2);
}

TEST(Mg04CodeAddresses, TheGeoListsCallbackAddressesReachTheGamesDrawCallbacks) {
    // The overlay's window at 0x86300000 is fragment slot 0x53.
    ExpectCodeAddressesReached(gMg04CodeAddresses, MG04_CODE_ADDRESSES, 0x53, MG04_ROM_START,
                               {{0x863004E8u, MgCode(&Mg04_DrawNothing)},
                                {0x863004F0u, MgCode(&Mg04_DrawFloor)},
                                {0x863018C4u, MgCode(&Mg04_DrawTinted)},
                                {0x86303F50u, MgCode(&Mg04_DrawPuff)},
                                {0x863040C4u, MgCode(&Mg04_DrawMarker)}},
                               0x863004ECu);
}

} // namespace
} // namespace KorvaneTest
