// Mini-game 11 as the program reaches it: the mode's dispatcher runs the overlay's registry entry
// for game number 11 on the running engine with a table set and scripted controllers: a single game
// of four computers through its five throws, the count-up, the results and the after-game menu,
// with the controllers' input modes reset afterwards, and the same chosen through the front end's
// screens; a single game played by player 1 to its results and again; a series game whose results
// close into the session's record of its winners; demo play; B on the opening screen; a game data
// set without the game's data; the heap as it was after each; and the callbacks' code addresses.

#include "../../GameFixtures.h"
#include "../minigame_library/MgWiringFixture.h"
#include "Mg11TableSet.h"
#include "Minigame11Tables.h"

#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_11/Minigame11.h"
#include "game/fragments/minigame_library/MgRun.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace KorvaneTest {
namespace {

class Mg11Wiring : public MgWiringTest {
  protected:
    Mg11Wiring() : MgWiringTest(CATCH_NAME, gMinigame11Fragment.entry) {}
    // The front end chooses game 11 for four computers once, in a single game or a series, with the
    // stick of controller 1 left pressing the d-pad.
    void ChooseCatchForComputers(std::uint8_t kind) {
        mOverlays.OnRun("fragment63", [this, kind](std::uint32_t, void* pointer) -> std::uint32_t {
            auto* session = static_cast<MgSession*>(pointer);
            if (mChosen++ != 0) {
                return MG_NUMBER_END;
            }
            session->kind = kind;
            session->humans = 0;
            session->level = 2;
            session->seriesMode = kind == 1 ? 2 : 0;
            gPadStates[0].flags |= PAD_FLAG_STICK_AS_DPAD;
            return CATCH_GAME;
        });
    }
    // All five throws thrown, the totals counted up to the scores and the winners the best.
    static void ExpectAWholeGame() {
        const CatchVars& v = gCatchVars;
        EXPECT_EQ(v.throwIndex, CATCH_THROWS);
        EXPECT_EQ(v.countDone, 1);
        EXPECT_TRUE(std::equal(std::begin(v.shownTotal), std::end(v.shownTotal), std::begin(v.score)));
        const std::int32_t best = *std::max_element(std::begin(v.score), std::end(v.score));
        EXPECT_GT(best, 0) << "the computers caught something";
        const bool allEqual =
            std::all_of(std::begin(v.score), std::end(v.score), [best](std::int32_t s) { return s == best; });
        for (int p = 0; p < CATCH_PLAYERS; ++p) {
            EXPECT_EQ(v.winner[p], !allEqual && v.score[p] == best ? 1 : 0) << p;
        }
    }

    Mg11TableSet mTables;
};

TEST_F(Mg11Wiring, FourComputersPlayASingleGameThroughItsResultsToTheAfterGameMenu) {
    ScriptedPads pads({});
    ChooseCatchForComputers(0);
    Dispatch(0, 20000);
    ExpectAWholeGame();
    EXPECT_EQ(gCatchWork.endMenuVisible, 1) << "the after-game menu was shown";
    // Nobody to choose: the menu goes back to the front end by itself.
    EXPECT_EQ(gCatchWork.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gCatchWork.phase, CATCH_PHASE_EXIT);
    EXPECT_EQ(mChosen, 2);
    EXPECT_EQ(gPadStates[0].flags & PAD_FLAG_STICK_AS_DPAD, 0) << "the controllers as the game found them";
}

// Player 1 with three computers: Start, then A and B by turns (jumps and hops) through the five
// throws, the count-up and the results, the after-game menu's replay and B on the opening screen
// that follows.
TEST_F(Mg11Wiring, ASingleGameIsPlayedToItsResultsPlayedAgainAndLeftFromItsOpeningScreen) {
    EXPECT_GT(PlayByPeople(CATCH_GAME, 10000, 0, 20000), 1000u);
    EXPECT_EQ(gCatchWork.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gCatchWork.phase, CATCH_PHASE_EXIT);
    EXPECT_EQ(gCatchWork.introVisible, 1) << "left from the opening screen";
    // The replay's reset: the throws to come again.
    EXPECT_EQ(gCatchVars.throwIndex, 0);
    EXPECT_EQ(gCatchVars.countDone, 0);
}

// Nobody plays: the game chosen through the front end's screens throws its five throws for the
// computers and leaves by its after-game menu.
TEST_F(Mg11Wiring, FourComputersPlayASingleGameChosenThroughTheProgramsScreens) {
    PlayForComputersThroughTheScreens(CATCH_GAME, 20000);
    ExpectAWholeGame();
    EXPECT_EQ(gCatchWork.endMenuVisible, 1) << "the after-game menu was shown";
    EXPECT_EQ(gCatchWork.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gCatchWork.phase, CATCH_PHASE_EXIT);
}

TEST_F(Mg11Wiring, AGameOfASeriesEndsWithItsResultsAndTheSessionRecordsItsWinners) {
    ScriptedPads pads({});
    ChooseCatchForComputers(1);
    Dispatch(0, 20000);
    ExpectAWholeGame();
    EXPECT_EQ(gCatchWork.outcome, MG_OUTCOME_SERIES_DONE);
    EXPECT_EQ(gCatchWork.endMenuVisible, 0) << "a series shows no after-game menu";
    // The results panel marks each winner in the session's player entry.
    for (int p = 0; p < CATCH_PLAYERS; ++p) {
        EXPECT_EQ(gMgSession.entries[p].flags & 1, gCatchVars.winner[p]) << p;
    }
}

TEST_F(Mg11Wiring, DemoPlayStartsAtTheCountdownAndEndsWithOutcomeThree) {
    ScriptedPads pads({});
    // The demo after index 10 is game 11.
    MgSession_SetDemoIndex(10);
    Dispatch(1);
    EXPECT_EQ(gCatchWork.session, &gMgSession);
    EXPECT_EQ(gCatchWork.outcome, MG_OUTCOME_DEMO_ENDED);
    EXPECT_EQ(gCatchWork.phase, CATCH_PHASE_EXIT);
    EXPECT_GT(gCatchVars.throwFrame, 0) << "the throws had begun";
    EXPECT_EQ(gCatchWork.endMenuVisible, 0);
}

TEST_F(Mg11Wiring, BOnTheOpeningScreenLeavesASingleGameForTheFrontEnd) {
    std::vector<PadFrame> frames;
    for (int f = 0; f < 400; ++f) {
        frames.push_back(Port1((f & 1) != 0 ? kMgButtonB : 0));
    }
    ScriptedPads pads(frames);
    mOverlays.Script("fragment63", {CATCH_GAME, MG_NUMBER_END});
    Dispatch(0);
    EXPECT_EQ(gCatchWork.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gCatchWork.introVisible, 1);
    EXPECT_EQ(gCatchVars.throwFrame, 0) << "no throw was set up";
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment63 0"}));
}

TEST_F(Mg11Wiring, WithoutTheGamesDataTheFrontEndComesBackAtOnce) {
    ClearMg11Tables();
    ScriptedPads pads({});
    mOverlays.Script("fragment63", {CATCH_GAME, MG_NUMBER_END});
    testing::internal::CaptureStderr();
    Dispatch(0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        err.find("[minigame] the quick-draw catch game's data is missing from the game data; it cannot run"),
        std::string::npos);
    EXPECT_EQ(gCatchWork.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment63 0"}));
}

TEST(Mg11CodeAddresses, TheCallbacksCodeAddressesReachTheGamesCallbacks) {
    // The overlay's window at 0x86D00000 is fragment slot 0x5D.
    ExpectCallbacksReached({gCatchCodeAddresses, &gCatchRomStart, gCatchCallbackAddresses,
                            CATCH_CODE_ADDRESSES},
                           0x5D, 0x2C0000u,
                           {0x86D00400u, 0x86D00100u, 0x86D00900u, 0x86D00200u, 0x86D00280u, 0x86D002C0u, 0x86D00600u,
                            0x86D00700u, 0x86D00800u, 0x86D00840u},
                           {MgCode(&CatchPlayer_NodeUpdate), MgCode(&CatchThrower_NodeUpdate),
                            MgCode(&CatchMarker_NodeUpdate), MgCode(&CatchCam_Update), MgCode(&CatchBillboard_FaceCameraA),
                            MgCode(&CatchBillboard_FaceCameraB), MgCode(&CatchHud_DrawCaughtRows), MgCode(&CatchSign_Draw),
                            MgCode(&CatchShadow_Draw), MgCode(&CatchShadow_DrawAlpha)},
                           0x86D00104u);
}

} // namespace
} // namespace KorvaneTest
