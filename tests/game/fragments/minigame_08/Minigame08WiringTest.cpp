// Mini-game 8 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 8 on the running engine over a course and scene layout of the test's own, with
// scripted controllers: a demo race run to its end, a single game raced to its results, played
// again from the after-game menu and left from its opening screen, and a series race of computers
// whose results are booked in the session; the scene's callback addresses resolve to the game's
// callbacks.

#include "../../MgSeriesScript.h"
#include "../../ModeFixture.h"
#include "../../PadFixtures.h"
#include "Mg08Course.h"

#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_08/Minigame08.h"
#include "game/fragments/minigame_library/MgMenuSteps.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgRun.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/CrossCheck.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kA = 0x8000, kB = 0x4000, kStart = 0x1000;
// Frames enough for a race, its screens and fades.
constexpr int kRetraces = 40000;

class Mg08Wiring : public ModeTest {
  protected:
    Mg08Wiring() {
        std::memset(&gMgSession, 0, sizeof gMgSession);
        mOverlays.Link(MG08_NAME, gMinigame08Fragment.entry);
        mCourse.InstallLayout();
        Random_SetSeed(8);
    }
    ~Mg08Wiring() override {
        MgSession_SetDemoIndex(0);
        std::memset(&gMg08, 0, sizeof gMg08);
        ClearMgSeriesScript();
        Pad_ResetForTests();
    }

    Mg08Course mCourse;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

// Nobody touches controller 1: the computers race to the goal and the finish ends the demo.
TEST_F(Mg08Wiring, DemoPlayRunsTheRaceToItsEndWithOutcomeThree) {
    ScriptedPads pads(std::vector<PadFrame>(1000, Port1(0)));
    // The next demo after index 6 is game 8.
    MgSession_SetDemoIndex(6);
    OnGameThread(
        [] {
            Pad_Init();
            MgSession_Dispatch(1);
        },
        kRetraces);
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
    std::vector<PadFrame> frames;
    for (int f = 0; f < 400; ++f) {
        frames.push_back(Port1((f & 1) != 0 ? kB : 0));
    }
    ScriptedPads pads(frames);
    mOverlays.Script("fragment63", {MG08_GAME, MG_NUMBER_END});
    OnGameThread([] {
        Pad_Init();
        MgSession_Dispatch(0);
    });
    EXPECT_EQ(gMg08.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg08.leaveDraw, MG_LEAVE_DRAW_OPENING);
    EXPECT_EQ(gMg08.mode, MG08_MODE_DONE);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment63 0"}));
}

// Start on the opening screen; the course scrolls by itself, so that the person's runner races too.
// Then A and B by turns: nothing in the race, A closes the results and plays again from the
// after-game menu, and B leaves from the opening screen that follows.
TEST_F(Mg08Wiring, ASingleGameIsRacedToItsResultsPlayedAgainAndLeftFromItsOpeningScreen) {
    gMg08Data.autoScroll = 1;
    std::vector<PadFrame> frames;
    for (int f = 0; f < 40; ++f) {
        frames.push_back(Port1((f & 1) != 0 ? kStart : 0));
    }
    for (int f = 0; frames.size() < 4000; ++f) {
        const std::uint16_t cycle[4] = {kA, 0, kB, 0};
        frames.push_back(Port1(f < 300 ? 0 : cycle[f & 3]));
    }
    ScriptedPads pads(frames);
    mOverlays.Script("fragment63", {MG08_GAME, MG_NUMBER_END});
    OnGameThread(
        [] {
            Pad_Init();
            MgSession_Dispatch(0);
        },
        kRetraces);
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
    OnGameThread(
        [] {
            Pad_Init();
            MgSession_Dispatch(0);
        },
        kRetraces);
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
    EXPECT_TRUE(quiz);
    for (int n = 0; n < 4; ++n) {
        int wins = 0;
        for (const auto w : gMgSession.entries[n].winsByCreature) {
            wins += w;
        }
        EXPECT_EQ(wins, n == 2 ? 1 : 0) << n;
    }
}

TEST(Mg08CodeAddresses, TheScenesCallbackAddressesReachTheGamesCallbacks) {
    gMg08RomStart = 0x2E0000u;
    const std::uint32_t runner = 0x86701000u, arrow = 0x86701100u, icon = 0x86701200u;
    gMg08CallbackAddresses[0] = runner;
    gMg08CallbackAddresses[1] = arrow;
    gMg08CallbackAddresses[2] = icon;
    Minigame08_BindCodeAddresses();
    GameTables tables{};
    tables.codeAddresses = gMg08CodeAddresses;
    tables.codeAddressCount = MG08_CODE_ADDRESSES;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    // The overlay's window at 0x86700000 is fragment slot 0x57.
    Port_FragmentAssignSlot(0x57, gMg08RomStart);
    const struct {
        std::uint32_t address;
        GameFunction callback;
    } callbacks[] = {
        {0x8670675Cu, reinterpret_cast<GameFunction>(&Mg08_UpdateCamera)},
        {0x86706874u, reinterpret_cast<GameFunction>(&Mg08_FaceCamera)},
        {0x86700020u, reinterpret_cast<GameFunction>(&Mg08_DrawFigure)},
        {0x867000C8u, reinterpret_cast<GameFunction>(&Mg08_DrawTinted)},
        {0x8670018Cu, reinterpret_cast<GameFunction>(&Mg08_DrawTrap)},
        {0x86700318u, reinterpret_cast<GameFunction>(&Mg08_DrawAnimatedSprite)},
        {0x86700418u, reinterpret_cast<GameFunction>(&Mg08_DrawPlayerSign)},
        {0x86700588u, reinterpret_cast<GameFunction>(&Mg08_DrawRankSign)},
        {0x867006C4u, reinterpret_cast<GameFunction>(&Mg08_DrawPlayerNumber)},
        {0x867007B4u, reinterpret_cast<GameFunction>(&Mg08_DrawLaneFloor)},
        {runner, reinterpret_cast<GameFunction>(&Mg08_UpdateRunner)},
        {arrow, reinterpret_cast<GameFunction>(&Mg08_FollowRunnerArrow)},
        {icon, reinterpret_cast<GameFunction>(&Mg08_UpdateBoardIcon)},
    };
    for (const auto& c : callbacks) {
        EXPECT_EQ(Port_CodeAddressToHost(c.address), reinterpret_cast<std::uintptr_t>(c.callback)) << std::hex
                                                                                                   << c.address;
    }
    EXPECT_EQ(Port_CodeAddressToHost(0x86700024u), 0u) << "no callback there";
    Port_InstallGameTables(nullptr);
    Port::ResetOverlaysForTests();
    gMg08RomStart = 0;
    std::memset(gMg08CallbackAddresses, 0, sizeof gMg08CallbackAddresses);
}

} // namespace
} // namespace KorvaneTest
