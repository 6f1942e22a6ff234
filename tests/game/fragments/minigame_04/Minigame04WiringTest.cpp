// Mini-game 4 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 4 on the running engine over a field of the test's own, with scripted controllers:
// demo play ended by controller 1, a single game played to its results, played again from the
// after-game menu and left from its opening screen, and a series game of computers whose results
// are booked in the session; the geo lists' callback addresses resolve to the game's callbacks.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"
#include "Mg04Field.h"

#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_04/Minigame04.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kA = 0x8000, kB = 0x4000, kStart = 0x1000;
// Frames enough for a whole match at 30 a second, its screens and fades.
constexpr int kRetraces = 40000;

class Mg04Wiring : public ModeTest {
  protected:
    Mg04Wiring() {
        std::memset(&gMgSession, 0, sizeof gMgSession);
        mOverlays.Link(MG04_NAME, gMinigame04Fragment.entry);
        InstallMg04Field();
        Random_SetSeed(4);
    }
    ~Mg04Wiring() override {
        MgSession_SetDemoIndex(0);
        std::memset(&gMg04, 0, sizeof gMg04);
        ClearMg04Field();
        std::memset(gMgLibraryAddresses, 0, sizeof gMgLibraryAddresses);
        Pad_ResetForTests();
    }

    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(Mg04Wiring, DemoPlayRunsTheGameUntilControllerOneEndsItWithOutcomeThree) {
    std::vector<PadFrame> frames(120, Port1(0));
    frames.resize(400, Port1(kA));
    ScriptedPads pads(frames);
    // The next demo after index 2 is game 4.
    MgSession_SetDemoIndex(2);
    OnGameThread([] {
        Pad_Init();
        MgSession_Dispatch(1);
    });
    EXPECT_EQ(gMg04.run.session, &gMgSession);
    EXPECT_EQ(gMg04.run.outcome, MG_OUTCOME_DEMO_ENDED);
    EXPECT_EQ(gMg04.run.state, MG_RUN_LEAVE);
    EXPECT_EQ(gMg04.players.used, 4) << "the players were placed at once";
    EXPECT_GT(gMg04.balls.used, 0) << "and played";
    EXPECT_LT(pads.Reads(), 300u);
}

// Start on the opening screen; then A and B by turns, which play on (A swings), close the results,
// play again from the after-game menu and leave from the opening screen that follows.
TEST_F(Mg04Wiring, ASingleGameIsPlayedToItsResultsPlayedAgainAndLeftFromItsOpeningScreen) {
    std::vector<PadFrame> frames;
    for (int f = 0; f < 40; ++f) {
        frames.push_back(Port1((f & 1) != 0 ? kStart : 0));
    }
    for (int f = 0; frames.size() < 6000; ++f) {
        const std::uint16_t cycle[4] = {kA, 0, kB, 0};
        frames.push_back(Port1(cycle[f & 3]));
    }
    ScriptedPads pads(frames);
    mOverlays.Script("fragment63", {4, MG_NUMBER_END});
    OnGameThread(
        [] {
            Pad_Init();
            MgSession_Dispatch(0);
        },
        kRetraces);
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
    for (int k = 0; k < MG_ROSTER_ENTRIES; ++k) {
        gMgDefaultSpecies[k] = static_cast<std::uint8_t>(100 + k);
    }
    // The library's routines the dispatcher calls by address: the rosters' reset and the tally.
    gMgLibraryAddresses[MG_LIB_RESET_ROSTERS] =
        mOverlays.AddFunction("fragment64", 0x100, reinterpret_cast<GameFunction>(&MgSession_ResetRosters));
    gMgLibraryAddresses[MG_LIB_COUNT_CREATURE_USE] =
        mOverlays.AddFunction("fragment64", 0x200, reinterpret_cast<GameFunction>(&MgSession_TallySeriesWin));
    mOverlays.OnRun("fragment63", [](std::uint32_t, void* pointer) {
        auto* s = static_cast<MgSession*>(pointer);
        if (s->seriesMode == 2) {
            return static_cast<std::uint32_t>(MG_NUMBER_END);
        }
        MgSession_LoadRosters(s, 0x0F, 0);
        s->kind = 1;
        s->seriesMode = 2;
        s->game = MG04_GAME;
        s->humans = 0;
        MgSession_AssignCreatures(s, 0);
        return static_cast<std::uint32_t>(MG04_GAME);
    });
    bool quiz = false;
    mOverlays.OnRun("fragment45", [&quiz](std::uint32_t, void* pointer) {
        quiz = true;
        static_cast<QuizRequest*>(pointer)->answer = 2;
        return 0u;
    });
    ScriptedPads pads(std::vector<PadFrame>(4000, Port1(0)));
    OnGameThread(
        [] {
            Pad_Init();
            MgSession_Dispatch(0);
        },
        kRetraces);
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
    EXPECT_TRUE(quiz);
    for (int n = 0; n < 4; ++n) {
        int wins = 0;
        for (const auto w : gMgSession.entries[n].winsByCreature) {
            wins += w;
        }
        EXPECT_EQ(wins, n == 2 ? 1 : 0) << n;
    }
    std::memset(gMgDefaultSpecies, 0, sizeof gMgDefaultSpecies);
}

TEST(Mg04CodeAddresses, TheGeoListsCallbackAddressesReachTheGamesDrawCallbacks) {
    Minigame04_BindCodeAddresses();
    GameTables tables{};
    tables.codeAddresses = gMg04CodeAddresses;
    tables.codeAddressCount = MG04_CODE_ADDRESSES;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    // The overlay's window at 0x86300000 is fragment slot 0x53.
    Port_FragmentAssignSlot(0x53, MG04_ROM_START);
    const struct {
        std::uint32_t address;
        int32_t (*callback)(int32_t, SceneNode*);
    } callbacks[] = {
        {0x863004E8u, &Mg04_DrawNothing}, {0x863004F0u, &Mg04_DrawFloor}, {0x863018C4u, &Mg04_DrawTinted},
        {0x86303F50u, &Mg04_DrawPuff},    {0x863040C4u, &Mg04_DrawMarker},
    };
    for (const auto& c : callbacks) {
        EXPECT_EQ(Port_CodeAddressToHost(c.address), reinterpret_cast<std::uintptr_t>(c.callback)) << std::hex << c.address;
    }
    EXPECT_EQ(Port_CodeAddressToHost(0x863004ECu), 0u) << "no callback there";
    Port_InstallGameTables(nullptr);
    Port::ResetOverlaysForTests();
}

} // namespace
} // namespace KorvaneTest
