// Mini-game 8 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 8 on the running engine over a course and scene layout of the test's own, with
// scripted controllers: a demo race run to its end, a single game raced to its results, played
// again from the after-game menu and left from its opening screen, and a series race of computers
// whose results are booked in the session; the scene's callback addresses resolve to the game's
// callbacks.

#include "../../MgSeriesScript.h"
#include "../minigame_library/MgWiringFixture.h"
#include "Mg08Course.h"

#include "game/core/MgSession.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_08/Minigame08.h"
#include "game/fragments/minigame_library/MgMenuSteps.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgRun.h"

#include "port/runtime/CrossCheck.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace KorvaneTest {
namespace {

// Frames enough for a race, its screens and fades.
constexpr int kRetraces = 40000;

class Mg08Wiring : public MgWiringTest {
  protected:
    Mg08Wiring() : MgWiringTest(MG08_NAME, gMinigame08Fragment.entry) {
        mCourse.InstallLayout();
        Random_SetSeed(8);
    }
    ~Mg08Wiring() override { std::memset(&gMg08, 0, sizeof gMg08); }

    Mg08Course mCourse;
};

// Nobody touches controller 1: the computers race to the goal and the finish ends the demo.
TEST_F(Mg08Wiring, DemoPlayRunsTheRaceToItsEndWithOutcomeThree) {
    ScriptedPads pads(std::vector<PadFrame>(1000, Port1(0)));
    // The next demo after index 6 is game 8.
    MgSession_SetDemoIndex(6);
    Dispatch(1, kRetraces);
    EXPECT_EQ(gMg08.session, &gMgSession);
    EXPECT_EQ(gMg08.outcome, MG_OUTCOME_DEMO_ENDED);
    EXPECT_EQ(gMg08.mode, MG08_MODE_DONE);
    EXPECT_EQ(gMg08.finished, 4) << "every runner reached the goal";
    EXPECT_NE(gMg08.winner, -1);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(gMg08.level[n], 3) << n;
        EXPECT_NE(gMg08.runners[n].finishRank, 0) << n;
    }
    // The snapshot shows the race of the overlay while it is the last one mapped.
    const GameTables& tables = *Port_GetGameTables();
    for (std::uint32_t i = 0; i < tables.fragmentCount; ++i) {
        if (tables.fragments[i].name != nullptr && std::strcmp(tables.fragments[i].name, MG08_NAME) == 0) {
            Port_FragmentAssignSlot(0x57, tables.fragments[i].romOffset);
        }
    }
    char text[4096];
    const std::string snapshot(text, Snapshot_Write(text, sizeof text));
    EXPECT_NE(snapshot.find("\"FRAG\":\"fragment55\""), std::string::npos) << snapshot;
    const std::string race = "\"T_mode\":3,\"T_winner\":" + std::to_string(gMg08.winner) + ",\"T_time\":0";
    EXPECT_NE(snapshot.find(race), std::string::npos) << snapshot;
    EXPECT_NE(snapshot.find("\"T_rank\":["), std::string::npos) << snapshot;
}

TEST_F(Mg08Wiring, BOnTheOpeningScreenLeavesASingleGameForTheFrontEnd) {
    LeaveWithB(MG08_GAME);
    EXPECT_EQ(gMg08.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg08.leaveDraw, MG_LEAVE_DRAW_OPENING);
    EXPECT_EQ(gMg08.mode, MG08_MODE_DONE);
}

// Start on the opening screen; the course scrolls by itself, so that the person's runner races too.
// Then A and B by turns: nothing in the race, A closes the results and plays again from the
// after-game menu, and B leaves from the opening screen that follows.
TEST_F(Mg08Wiring, ASingleGameIsRacedToItsResultsPlayedAgainAndLeftFromItsOpeningScreen) {
    gMg08Data.autoScroll = 1;
    const std::vector<PadFrame> frames = StartThenAAndB(4000, 300);
    ScriptedPads pads(frames);
    mOverlays.Script("fragment63", {MG08_GAME, MG_NUMBER_END});
    Dispatch(0, kRetraces);
    EXPECT_EQ(gMg08.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg08.mode, MG08_MODE_DONE);
    EXPECT_EQ(gMg08.leaveDraw, MG_LEAVE_DRAW_OPENING);
    EXPECT_EQ(gMgEndMenuState->cursor, 1) << "play again was chosen";
    // The replay's reset: a race that has not begun.
    EXPECT_EQ(gMg08.finished, 0);
    EXPECT_EQ(gMg08.winner, -1);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(gMg08.runners[n].finished, -1) << n;
        EXPECT_EQ(gMg08.runners[n].patternsSpawned, 0) << n;
    }
    EXPECT_EQ(gMg08.level[0], 0) << "player 1 is a person";
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment63 0"}));
    EXPECT_LT(pads.Reads(), frames.size());
}

// Nobody plays: the opening screen and the results go on by themselves, the race ends with
// outcome 2 and the session keeps who won; the leader's creature is credited with the win.
TEST_F(Mg08Wiring, ASeriesRaceOfComputersBooksItsWinnersInTheSession) {
    bool quiz = false;
    ScriptMgComputerSeries(mOverlays, MG08_GAME, 2, quiz);
    ScriptedPads pads(std::vector<PadFrame>(4000, Port1(0)));
    Dispatch(0, kRetraces);
    EXPECT_EQ(gMg08.outcome, MG_OUTCOME_SERIES_DONE);
    EXPECT_EQ(gMg08.finished, 4);
    int winners = 0;
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(gMgSession.entries[n].flags & 1, gMg08.runners[n].finished) << n;
        winners += gMg08.runners[n].finished;
    }
    EXPECT_EQ(gMg08.noWinner, winners == 0 ? 1 : 0);
    // The results name the winners with their own flag; no leader is marked yet, so the quiz
    // settles one, whose creature is credited with the win.
    ExpectSeriesWinCreditedTo(quiz, 2);
}

TEST(Mg08CodeAddresses, TheScenesCallbackAddressesReachTheGamesCallbacks) {
    gMg08RomStart = 0x2E0000u;
    const std::uint32_t runner = 0x86701000u, arrow = 0x86701100u, icon = 0x86701200u;
    gMg08CallbackAddresses[0] = runner;
    gMg08CallbackAddresses[1] = arrow;
    gMg08CallbackAddresses[2] = icon;
    // The overlay's window at 0x86700000 is fragment slot 0x57.
    ExpectCodeAddressesReached(gMg08CodeAddresses, MG08_CODE_ADDRESSES, 0x57, gMg08RomStart,
                               {{0x8670675Cu, MgCode(&Mg08_UpdateCamera)},
                                {0x86706874u, MgCode(&Mg08_FaceCamera)},
                                {0x86700020u, MgCode(&Mg08_DrawFigure)},
                                {0x867000C8u, MgCode(&Mg08_DrawTinted)},
                                {0x8670018Cu, MgCode(&Mg08_DrawTrap)},
                                {0x86700318u, MgCode(&Mg08_DrawAnimatedSprite)},
                                {0x86700418u, MgCode(&Mg08_DrawPlayerSign)},
                                {0x86700588u, MgCode(&Mg08_DrawRankSign)},
                                {0x867006C4u, MgCode(&Mg08_DrawPlayerNumber)},
                                {0x867007B4u, MgCode(&Mg08_DrawLaneFloor)},
                                {runner, MgCode(&Mg08_UpdateRunner)},
                                {arrow, MgCode(&Mg08_FollowRunnerArrow)},
                                {icon, MgCode(&Mg08_UpdateBoardIcon)}},
                               0x86700024u);
    gMg08RomStart = 0;
    std::memset(gMg08CallbackAddresses, 0, sizeof gMg08CallbackAddresses);
}

} // namespace
} // namespace KorvaneTest
