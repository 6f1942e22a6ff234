// Mini-game 4 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 4 on the running engine over a field and sines of the test's own, with scripted
// controllers: demo play ended by controller 1, the two single games every mini-game plays (a
// person's, played to its results, played again from the after-game menu and left from its opening
// screen, and a match of computers to its end), and a series game of computers whose goals and
// winners are booked in the session; the geo lists' callback addresses resolve to the game's
// callbacks.

#include "../../MgSeriesScript.h"
#include "../minigame_library/MgPlayerPaths.h"
#include "Mg04PlayerPath.h"
#include "Mg04Field.h"

#include "game/core/MgSession.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_04/Minigame04.h"
#include "port/runtime/GameLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace KorvaneTest {
namespace {

INSTANTIATE_TEST_SUITE_P(Mg04, MgPlayerPaths, ::testing::Values(Mg04PlayerPath()), MgPlayerPathName);

class Mg04Wiring : public MgWiringTest {
  protected:
    Mg04Wiring() : MgWiringTest(MG04_NAME, gMinigame04Fragment.entry) {}

    std::unique_ptr<MgGameData> mData = Mg04PlayerPath().install(mOverlays);
};

TEST_F(Mg04Wiring, DemoPlayRunsTheGameUntilControllerOneEndsItWithOutcomeThree) {
    // The next demo after index 2 is game 4.
    EXPECT_LT(PlayDemoEndedByA(2, 120, 400), 300u);
    ExpectDemoEnded(gMg04.run);
    EXPECT_EQ(gMg04.players.used, 4) << "the players were placed at once";
    EXPECT_GT(gMg04.balls.used, 0) << "and played";
}

// Nobody plays: the opening screen and the results go on by themselves, the match of computers is
// played out, goals credited to their hitters, and ends with outcome 2; the session keeps who won,
// the quiz names the leader and the leader's creature is credited with the win.
TEST_F(Mg04Wiring, ASeriesGameOfComputersBooksItsWinnersInTheSession) {
    bool quiz = false;
    ScriptMgComputerSeries(mOverlays, MG04_GAME, 2, quiz);
    // On this field the computers send few balls back; under these seeds some of their goals are
    // credited to a hitter.
    Random_SetSeed(1);
    Random_LibSetSeed(1);
    ScriptedPads pads(std::vector<PadFrame>(4000, Port1(0)));
    Dispatch(0, kMg04Retraces);
    EXPECT_EQ(gMg04.run.outcome, MG_OUTCOME_SERIES_DONE);
    Mg04PlayerPath().expectPlayedOut();
    std::int32_t top = 0;
    Mg04_CountLeaders(&top);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(gMgSession.entries[n].flags & 1, gMg04Players[n].score == top ? 1 : 0) << n;
    }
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
