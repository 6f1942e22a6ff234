// Mini-game 3 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 3 on the running engine with the test's table set and scripted controllers: demo
// play ended by controller 1, a single game left from its opening screen, whole rounds of computer
// players through their results to the after-game menu of a single game and to the series' record
// of the winners, the heap as it was afterwards, and an arena without its floor left at once; and
// the scene's callback addresses resolving to the game's callbacks.

#include "../../GameFixtures.h"
#include "../../ModeFixture.h"
#include "../../PadFixtures.h"
#include "Minigame03Tables.h"

#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_03/Minigame03.h"
#include "game/fragments/minigame_library/MgRun.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kA = 0x8000, kB = 0x4000;

class Mg03Wiring : public ModeTest {
  protected:
    Mg03Wiring() {
        std::memset(&gMgSession, 0, sizeof gMgSession);
        mOverlays.Link(MG03_NAME, gMinigame03Fragment.entry);
        InstallMg03Tables();
    }
    ~Mg03Wiring() override {
        MgSession_SetDemoIndex(0);
        std::memset(&gMg03, 0, sizeof gMg03);
        ClearMg03Tables();
        Pad_ResetForTests();
    }
    // The dispatcher's run from the start given; the heap's free bytes are the same after it.
    void Dispatch(std::int32_t start, int maxRetraces = 2000) {
        OnGameThread(
            [this, start] {
                Pad_Init();
                const std::int32_t before = Heap_GetFreeBytes();
                MgSession_Dispatch(start);
                mHeapChange = Heap_GetFreeBytes() - before;
            },
            maxRetraces);
        EXPECT_EQ(mHeapChange, 0);
    }
    // The front end chooses game 3 for four computer players once, in a single game or a series.
    void ChooseRoundOfComputers(std::uint8_t kind) {
        mOverlays.OnRun("fragment63", [this, kind](std::uint32_t, void* pointer) -> std::uint32_t {
            auto* session = static_cast<MgSession*>(pointer);
            if (mChosen++ != 0) {
                return MG_NUMBER_END;
            }
            session->kind = kind;
            session->humans = 0;
            session->level = 3;
            session->seriesMode = kind == 1 ? 2 : 0;
            return MG03_GAME;
        });
    }
    static void ExpectAWholeRound() {
        EXPECT_EQ(gMg03.timer, 0) << "the time ran out";
        for (int p = 0; p < 4; ++p) {
            ASSERT_NE(gMg03.creatureObjs[p], nullptr) << p;
            EXPECT_NE(gMg03.players[p].flags & MG03_PLAYER_COMPUTER, 0u) << p;
        }
        int best = 0, top = 0, winners = 0, gathered = 0;
        for (const Mg03Player& p : gMg03.players) {
            best = std::max(best, p.score);
        }
        for (const Mg03Player& p : gMg03.players) {
            top += p.score == best ? 1 : 0;
            winners += (p.flags & MG03_PLAYER_WINNER) != 0 ? 1 : 0;
            gathered += (p.flags & MG03_PLAYER_GATHERED) != 0 ? 1 : 0;
        }
        EXPECT_EQ(winners, top == 4 ? 0 : top) << "the best scores won";
        EXPECT_EQ(gathered, winners) << "the winners gathered on spot 0 in the results";
    }

    SyntheticSineTable mSines;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
    std::int32_t mHeapChange = -1;
    int mChosen = 0;
};

TEST_F(Mg03Wiring, DemoPlayStartsAtTheCountdownAndControllerOneEndsItWithOutcomeThree) {
    std::vector<PadFrame> frames(40, Port1(0));
    frames.resize(300, Port1(kA));
    ScriptedPads pads(frames);
    // The next demo after index 1 is game 3.
    MgSession_SetDemoIndex(1);
    Dispatch(1);
    EXPECT_EQ(gMg03.run.session, &gMgSession);
    EXPECT_EQ(gMg03.run.outcome, MG_OUTCOME_DEMO_ENDED);
    EXPECT_EQ(gMg03.run.state, MG_RUN_LEAVE);
    EXPECT_NE(gMg03.creatureObjs[0], nullptr) << "demo play starts with the creatures placed";
    EXPECT_LT(pads.Reads(), 200u);
}

TEST_F(Mg03Wiring, BOnTheOpeningScreenLeavesASingleGameForTheFrontEnd) {
    std::vector<PadFrame> frames;
    for (int f = 0; f < 400; ++f) {
        frames.push_back(Port1((f & 1) != 0 ? kB : 0));
    }
    ScriptedPads pads(frames);
    mOverlays.Script("fragment63", {MG03_GAME, MG_NUMBER_END});
    Dispatch(0);
    EXPECT_EQ(gMg03.run.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg03.creatureObjs[0], nullptr) << "nobody was placed";
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment63 0"}));
}

TEST_F(Mg03Wiring, ASingleRoundOfComputersPlaysItsMinuteThroughItsResultsToTheAfterGameMenu) {
    ScriptedPads pads({});
    ChooseRoundOfComputers(0);
    Dispatch(0, 8000);
    ExpectAWholeRound();
    EXPECT_NE(gMg03.run.drawFlags & MG_RUN_DRAW_END_MENU, 0u) << "the after-game menu was shown";
    // Nobody to choose: the menu goes back to the front end by itself.
    EXPECT_EQ(gMg03.run.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(mChosen, 2);
}

TEST_F(Mg03Wiring, ARoundOfASeriesEndsWithItsResultsAndTheSessionRecordsItsWinners) {
    ScriptedPads pads({});
    ChooseRoundOfComputers(1);
    Dispatch(0, 8000);
    ExpectAWholeRound();
    EXPECT_EQ(gMg03.run.outcome, MG_OUTCOME_SERIES_DONE);
    EXPECT_EQ(gMg03.run.drawFlags & MG_RUN_DRAW_END_MENU, 0u) << "a series shows no after-game menu";
    for (int i = 0; i < 4; ++i) {
        const bool won = (gMg03.players[i].flags & MG03_PLAYER_WINNER) != 0;
        EXPECT_EQ(gMgSession.entries[i].flags & 1, won ? 1 : 0) << i;
    }
}

TEST_F(Mg03Wiring, WithoutItsFloorTheGameLeavesAtOnceForTheFrontEnd) {
    ScriptedPads pads({});
    ClearMg03Tables();
    mOverlays.Script("fragment63", {MG03_GAME, MG_NUMBER_END});
    Dispatch(0);
    EXPECT_EQ(gMg03.run.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg03.run.game, nullptr) << "the run never started";
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment63 0"}));
}

TEST(Mg03CodeAddresses, TheScenesCallbackAddressesReachTheGamesCallbacks) {
    gMg03RomStart = 0x2A0000u;
    std::uint32_t addresses[MG03_CODE_ADDRESSES];
    for (int i = 0; i < MG03_CODE_ADDRESSES; ++i) {
        // Out of order, as the overlay's code lays them out.
        addresses[i] = 0x86200100u + 0x40u * static_cast<std::uint32_t>((i * 7) % MG03_CODE_ADDRESSES);
    }
    std::memcpy(gMg03CallbackAddresses, addresses, sizeof addresses);
    Minigame03_BindCodeAddresses();
    GameTables tables{};
    tables.codeAddresses = gMg03CodeAddresses;
    tables.codeAddressCount = MG03_CODE_ADDRESSES;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    // The overlay's window at 0x86200000 is fragment slot 0x52.
    Port_FragmentAssignSlot(0x52, gMg03RomStart);
    const GameFunction empty = reinterpret_cast<GameFunction>(&Mg03_EmptyCallback);
    const GameFunction callbacks[MG03_CODE_ADDRESSES] = {
        reinterpret_cast<GameFunction>(&Mg03_CameraCallback),
        reinterpret_cast<GameFunction>(&Mg03_FacingCallbackA),
        reinterpret_cast<GameFunction>(&Mg03_FacingCallbackB),
        reinterpret_cast<GameFunction>(&Mg03_DrawGround),
        reinterpret_cast<GameFunction>(&Mg03_DrawShadow),
        reinterpret_cast<GameFunction>(&Mg03_DrawMarker),
        reinterpret_cast<GameFunction>(&Mg03_DrawListCallback),
        empty,
        empty,
        empty,
        empty,
    };
    for (int i = 0; i < MG03_CODE_ADDRESSES; ++i) {
        EXPECT_EQ(Port_CodeAddressToHost(addresses[i]), reinterpret_cast<std::uintptr_t>(callbacks[i])) << i;
    }
    EXPECT_EQ(Port_CodeAddressToHost(0x86200104u), 0u) << "no callback there";
    Port_InstallGameTables(nullptr);
    gMg03RomStart = 0;
    std::memset(gMg03CallbackAddresses, 0, sizeof gMg03CallbackAddresses);
}

} // namespace
} // namespace KorvaneTest
