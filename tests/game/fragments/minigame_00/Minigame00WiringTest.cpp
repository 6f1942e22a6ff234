// Mini-game 0 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 0 on the running engine over game data of the test's own, with scripted controllers:
// demo play ended by controller 1, a single game raced to its results, played again from the
// after-game menu and left from its opening screen, and a series game of computers whose results
// are booked in the session; the geo lists' callback addresses resolve to the game's callbacks.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"
#include "Minigame00Tables.h"

#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_00/Minigame00.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kA = 0x8000, kB = 0x4000, kStart = 0x1000;
// Frames enough for a race, its end and the screens and fades around it.
constexpr int kRetraces = 40000;

class Mg00Wiring : public ModeTest {
  protected:
    Mg00Wiring() {
        std::memset(&gMgSession, 0, sizeof gMgSession);
        mOverlays.Link(MG00_NAME, gMinigame00Fragment.entry);
        InstallMg00Tables();
        Random_SetSeed(0);
    }
    ~Mg00Wiring() override {
        MgSession_SetDemoIndex(0);
        std::memset(&gMg00, 0, sizeof gMg00);
        ClearMg00Tables();
        std::memset(gMgLibraryAddresses, 0, sizeof gMgLibraryAddresses);
        Pad_ResetForTests();
    }

    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(Mg00Wiring, DemoPlayStartsAtTheCountdownAndControllerOneEndsItWithOutcomeThree) {
    std::vector<PadFrame> frames(200, Port1(0));
    frames.resize(400, Port1(kA));
    ScriptedPads pads(frames);
    // The next demo after index 0 is game 0.
    MgSession_SetDemoIndex(0);
    OnGameThread([] {
        Pad_Init();
        MgSession_Dispatch(1);
    });
    EXPECT_EQ(gMg00.run.session, &gMgSession);
    EXPECT_EQ(gMg00.run.outcome, MG_OUTCOME_DEMO_ENDED);
    EXPECT_EQ(gMg00.run.state, MG_RUN_LEAVE);
    EXPECT_EQ(gMg00.level, 1);
    EXPECT_EQ(gMg00.playerPool.used, 4) << "the players were placed at once";
    EXPECT_EQ(gMg00.flyerPool.used, 0) << "no opening screen";
    EXPECT_LT(gMg00.tuning.raceTime, 1200) << "and raced";
    EXPECT_LT(pads.Reads(), 300u);
}

// Start on the opening screen; then A and B by turns, which flap through the race, close the
// results, play again from the after-game menu and leave from the opening screen that follows.
TEST_F(Mg00Wiring, ASingleGameIsRacedToItsResultsPlayedAgainAndLeftFromItsOpeningScreen) {
    std::vector<PadFrame> frames;
    for (int f = 0; f < 40; ++f) {
        frames.push_back(Port1((f & 1) != 0 ? kStart : 0));
    }
    for (int f = 0; frames.size() < 6000; ++f) {
        const std::uint16_t cycle[4] = {kA, 0, kB, 0};
        frames.push_back(Port1(cycle[f & 3]));
    }
    ScriptedPads pads(frames);
    mOverlays.Script("fragment63", {MG00_GAME, MG_NUMBER_END});
    OnGameThread(
        [] {
            Pad_Init();
            MgSession_Dispatch(0);
        },
        kRetraces);
    EXPECT_EQ(gMg00.run.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg00.run.state, MG_RUN_LEAVE);
    // The replay's reset: the race's objects gone, the clock full, the course moving again.
    EXPECT_EQ(gMg00.playerPool.used, 0);
    EXPECT_EQ(gMg00.goalPool.used, 0);
    EXPECT_EQ(gMg00.tuning.raceTime, 1200);
    EXPECT_FLOAT_EQ(gMg00.tuning.scrollSpeed, -8.0f);
    EXPECT_EQ(gMgEndMenuState->cursor, 1) << "play again was chosen";
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment63 0"}));
    EXPECT_GT(pads.Reads(), 1300u) << "the race ran past its time";
    EXPECT_LT(pads.Reads(), frames.size());
}

// Nobody plays: the opening screen and the results go on by themselves, the level-3 computers race
// to the goal, the game ends with outcome 2 and the session keeps who won; the quiz settles the
// series' leader, whose creature is credited with the win.
TEST_F(Mg00Wiring, ASeriesGameOfComputersBooksItsWinnersInTheSession) {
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
        s->game = MG00_GAME;
        s->humans = 0;
        s->level = 3;
        MgSession_AssignCreatures(s, 0);
        return static_cast<std::uint32_t>(MG00_GAME);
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

TEST(Mg00CodeAddresses, TheGeoListsCallbackAddressesReachTheGamesCallbacks) {
    gMg00RomStart = 0x1E0000u;
    const std::uint32_t addresses[MG00_CODE_ADDRESSES] = {0x86100900u, 0x86100200u, 0x86100300u, 0x86100100u,
                                                          0x86100500u, 0x86100600u, 0x86100700u};
    std::memcpy(gMg00CallbackAddresses, addresses, sizeof addresses);
    Minigame00_BindCodeAddresses();
    GameTables tables{};
    tables.codeAddresses = gMg00CodeAddresses;
    tables.codeAddressCount = MG00_CODE_ADDRESSES;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    // The overlay's window at 0x86100000 is fragment slot 0x51.
    Port_FragmentAssignSlot(0x51, gMg00RomStart);
    using Callback = int32_t (*)(int32_t, SceneNode*);
    const Callback callbacks[MG00_CODE_ADDRESSES] = {&Mg00_FaceCameraA, &Mg00_FaceCameraB, &Mg00_SetScissor,
                                                     &Mg00_DrawEnemy,   &Mg00_DrawTile,    &Mg00_DrawItem,
                                                     &Mg00_DrawGlow};
    for (int i = 0; i < MG00_CODE_ADDRESSES; ++i) {
        EXPECT_EQ(Port_CodeAddressToHost(addresses[i]), reinterpret_cast<std::uintptr_t>(callbacks[i])) << i;
    }
    EXPECT_EQ(Port_CodeAddressToHost(0x86100104u), 0u) << "no callback there";
    Port_InstallGameTables(nullptr);
    Port::ResetOverlaysForTests();
    gMg00RomStart = 0;
    std::memset(gMg00CallbackAddresses, 0, sizeof gMg00CallbackAddresses);
}

} // namespace
} // namespace KorvaneTest
