// Mini-game 7 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 7 on the running engine with the test's table set and scripted controllers: a single
// game of four computer players played through its five rounds, results and after-game menu back
// to the front end, drawn frame by frame, demo play ended by controller 1, and a single game left
// from its opening screen; and the geo lists' callback addresses resolve to its callbacks. No
// player has a creature of the game's two species: nobody's figure has a model.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"
#include "Mg07Tables.h"

#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_07/Minigame07.h"
#include "game/fragments/minigame_library/MgResults.h"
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

constexpr std::uint16_t kA = 0x8000, kB = 0x4000;

class Mg07Wiring : public ModeTest {
  protected:
    Mg07Wiring() {
        std::memset(&gMgSession, 0, sizeof gMgSession);
        mOverlays.Link(MG07_NAME, gMinigame07Fragment.entry);
    }
    ~Mg07Wiring() override {
        MgSession_SetDemoIndex(0);
        std::memset(static_cast<void*>(&gCount), 0, sizeof gCount);
        Pad_ResetForTests();
    }

    Mg07Tables mTables;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

// The front end picks game 7 for four computer players and, once it is back, leaves the mode.
// Nobody presses anything: without a human player the library's screens move on by themselves and
// the after-game menu's cursor starts on leaving. What an earlier series left is reset after it.
TEST_F(Mg07Wiring, FourComputerPlayersPlayASingleGameThroughItsResultsAndAfterGameMenu) {
    ScriptedPads pads({});
    int frontEndRuns = 0;
    mOverlays.OnRun("fragment63", [&frontEndRuns](std::uint32_t, void* pointer) -> std::uint32_t {
        auto* session = static_cast<MgSession*>(pointer);
        if (frontEndRuns++ != 0) {
            return MG_NUMBER_END;
        }
        session->humans = 0;
        session->level = 2;
        session->goal = 3;
        for (MgScore& score : session->entries) {
            score.tokens = 2;
            score.flags = MG_FLAG_LEADER;
        }
        return MG07_GAME;
    });
    OnGameThread(
        [] {
            Pad_Init();
            MgSession_Dispatch(0);
        },
        60000);
    EXPECT_EQ(frontEndRuns, 2) << "back to the front end once";
    const CountWork& g = gCount;
    EXPECT_EQ(g.run.session, &gMgSession);
    EXPECT_EQ(g.run.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(g.run.state, COUNT_PHASE_EXIT);
    EXPECT_EQ(g.vars.round, MG07_ROUNDS - 1) << "all five rounds were played";
    EXPECT_EQ(g.run.panel.inputFrames, 60) << "the results rested and were closed";
    EXPECT_EQ(g.endMenuVisible, 1) << "then left from the after-game menu";
    // The winners took their columns to 100, everybody else to nothing.
    const std::int32_t winners = static_cast<std::int32_t>(std::count(std::begin(g.winner), std::end(g.winner), 1));
    EXPECT_GE(winners, 1);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(g.vars.total[p], g.winner[p] != 0 ? 100 : 0) << p;
        EXPECT_EQ(g.speciesA[p], -1) << "no figure";
        EXPECT_EQ(g.vars.loser[p], g.winner[p] != 0 ? 0 : 1) << p;
    }
    EXPECT_EQ(g.run.markers.pool.capacity, 4) << "the markers went into the shared group";
    // A single game resets the series values.
    EXPECT_EQ(gMgSession.goal, 7);
    for (const MgScore& score : gMgSession.entries) {
        EXPECT_EQ(score.tokens, 0);
        EXPECT_EQ(score.flags & MG_FLAG_LEADER, 0);
    }
}

TEST_F(Mg07Wiring, DemoPlayStartsAtTheSwingAndEndsWithOutcomeThreeWhenControllerOnePressesA) {
    std::vector<PadFrame> frames(40, Port1(0));
    frames.resize(400, Port1(kA));
    ScriptedPads pads(frames);
    // The next demo after index 8 is game 7.
    MgSession_SetDemoIndex(8);
    OnGameThread([] {
        Pad_Init();
        MgSession_Dispatch(1);
    });
    const CountWork& g = gCount;
    EXPECT_EQ(g.run.session, &gMgSession);
    EXPECT_EQ(g.run.outcome, MG_OUTCOME_DEMO_ENDED);
    EXPECT_EQ(g.run.state, COUNT_PHASE_EXIT);
    EXPECT_EQ(g.vars.openingMusic, 1) << "the swing ran";
    EXPECT_EQ(g.introVisible, 0);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(CountGame_IsComputer(p), 1) << p;
    }
    EXPECT_LT(pads.Reads(), 300u);
}

TEST_F(Mg07Wiring, BOnTheOpeningScreenLeavesASingleGameForTheFrontEnd) {
    std::vector<PadFrame> frames;
    for (int f = 0; f < 400; ++f) {
        frames.push_back(Port1((f & 1) != 0 ? kB : 0));
    }
    ScriptedPads pads(frames);
    mOverlays.Script("fragment63", {MG07_GAME, MG_NUMBER_END});
    OnGameThread([] {
        Pad_Init();
        MgSession_Dispatch(0);
    });
    EXPECT_EQ(gCount.run.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gCount.introVisible, 1);
    EXPECT_EQ(gCount.run.state, COUNT_PHASE_EXIT);
    EXPECT_EQ(gCount.vars.openingMusic, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment63 0"}));
}

TEST(Mg07CodeAddresses, TheGeoListsCallbackAddressesReachTheGamesCallbacks) {
    gMg07RomStart = 0x2E0000u;
    const std::uint32_t addresses[MG07_CODE_ADDRESSES] = {0x86B00900u, 0x86B00200u, 0x86B00300u,
                                                          0x86B00100u, 0x86B00500u, 0x86B00400u};
    std::memcpy(gMg07CallbackAddresses, addresses, sizeof addresses);
    Minigame07_BindCodeAddresses();
    GameTables tables{};
    tables.codeAddresses = gMg07CodeAddresses;
    tables.codeAddressCount = MG07_CODE_ADDRESSES;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    // The overlay's window at 0x86B00000 is fragment slot 0x5B.
    Port_FragmentAssignSlot(0x5B, gMg07RomStart);
    const GameFunction callbacks[MG07_CODE_ADDRESSES] = {
        reinterpret_cast<GameFunction>(&CountCam_Update),
        reinterpret_cast<GameFunction>(&CountBillboard_FaceCameraA),
        reinterpret_cast<GameFunction>(&CountBillboard_FaceCameraB),
        reinterpret_cast<GameFunction>(&CountCreature_DrawSprite),
        reinterpret_cast<GameFunction>(&CountDigit_Draw),
        reinterpret_cast<GameFunction>(&CountBigObj_Draw),
    };
    for (int i = 0; i < MG07_CODE_ADDRESSES; ++i) {
        EXPECT_EQ(Port_CodeAddressToHost(addresses[i]), reinterpret_cast<std::uintptr_t>(callbacks[i])) << i;
    }
    EXPECT_EQ(Port_CodeAddressToHost(0x86B00104u), 0u) << "no callback there";
    Port_InstallGameTables(nullptr);
    gMg07RomStart = 0;
    std::memset(gMg07CallbackAddresses, 0, sizeof gMg07CallbackAddresses);
}

} // namespace
} // namespace KorvaneTest
