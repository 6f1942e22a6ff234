// Mini-game 2 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 2 on the running engine with scripted controllers (demo play ended by controller 1,
// a single game left from its opening screen, a single game of four computer players played to its
// after-game menu), and the geo lists' callback addresses resolve to its callbacks.

#include "Mg02Tables.h"

#include "../minigame_library/MgModeFixture.h"

#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_02/Minigame02.h"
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

class Mg02Wiring : public MgModeTest {
  protected:
    Mg02Wiring() : MgModeTest(MG02_NAME, gMinigame02Fragment.entry) {}
    ~Mg02Wiring() override {
        std::memset(&gMg02, 0, sizeof gMg02);
        gMg02Data = Mg02Data{};
    }
};

TEST_F(Mg02Wiring, DemoPlayRunsTheGameUntilControllerOneEndsItWithOutcomeThree) {
    std::vector<PadFrame> frames(20, Port1(0));
    frames.resize(300, Port1(kA));
    ScriptedPads pads(frames);
    // The next demo after index 4 is game 2.
    MgSession_SetDemoIndex(4);
    OnGameThread([] {
        Pad_Init();
        MgSession_Dispatch(1);
    });
    EXPECT_EQ(gMg02.session, &gMgSession);
    EXPECT_EQ(gMg02.outcome, MG_OUTCOME_DEMO_ENDED);
    EXPECT_EQ(gMg02.state, MG02_STATE_DONE);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(gMg02.com[p], 3) << p;
    }
    EXPECT_LT(pads.Reads(), 200u);
}

TEST_F(Mg02Wiring, BOnTheOpeningScreenLeavesASingleGameForTheFrontEnd) {
    std::vector<PadFrame> frames;
    for (int f = 0; f < 400; ++f) {
        frames.push_back(Port1((f & 1) != 0 ? kB : 0));
    }
    ScriptedPads pads(frames);
    mOverlays.Script("fragment63", {2, MG_NUMBER_END});
    OnGameThread([] {
        Pad_Init();
        MgSession_Dispatch(0);
    });
    EXPECT_EQ(gMg02.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg02.leaveDraw, 1);
    EXPECT_EQ(gMg02.round, 0);
    EXPECT_EQ(gMg02.state, MG02_STATE_DONE);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment63 0"}));
}

// A single game of four computer players from the front end, from the opening screen through
// every round and the results to the after-game menu.
TEST_F(Mg02Wiring, FourComputerPlayersPlayASingleGameThroughToTheAfterGameMenu) {
    UseMg02Tables(3);
    PlayForComputers(2);
    EXPECT_EQ(gMg02.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg02.state, MG02_STATE_DONE);
    EXPECT_EQ(gMg02.round, 3) << "every round was played";
    int highest = gMg02.players[0].total;
    for (const Mg02PlayerState& pl : gMg02.players) {
        highest = std::max(highest, pl.total);
    }
    EXPECT_EQ(gMg02.highestTotal, highest);
    EXPECT_GT(highest, 0) << "the computers cut and scored";
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(gMg02.com[p], 3) << p;
    }
}

TEST(Mg02CodeAddresses, TheGeoListsCallbackAddressesReachTheGamesCallbacks) {
    gMg02RomStart = 0x2C0000u;
    const std::uint32_t addresses[MG02_CODE_ADDRESSES] = {0x86500900u, 0x86500200u, 0x86500300u,
                                                          0x86500100u, 0x86500500u, 0x86500A00u,
                                                          0x86500B00u, 0x86500C00u, 0x86500040u};
    std::memcpy(gMg02CallbackAddresses, addresses, sizeof addresses);
    Minigame02_BindCodeAddresses();
    GameTables tables{};
    tables.codeAddresses = gMg02CodeAddresses;
    tables.codeAddressCount = MG02_CODE_ADDRESSES;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    // The overlay's window at 0x86500000 is fragment slot 0x55.
    Port_FragmentAssignSlot(0x55, gMg02RomStart);
    const GameFunction callbacks[MG02_CODE_ADDRESSES] = {
        reinterpret_cast<GameFunction>(&Minigame02_CameraCallback),
        reinterpret_cast<GameFunction>(&Minigame02_LightCallbackA),
        reinterpret_cast<GameFunction>(&Minigame02_LightCallbackB),
        reinterpret_cast<GameFunction>(&Minigame02_DrawTargetBand),
        reinterpret_cast<GameFunction>(&Minigame02_DrawPlayerBand),
        reinterpret_cast<GameFunction>(&Minigame02_DrawCutBand),
        reinterpret_cast<GameFunction>(&Minigame02_DrawShadow),
        reinterpret_cast<GameFunction>(&Minigame02_DrawAnimatedQuads),
        reinterpret_cast<GameFunction>(&Minigame02_DrawCutLine),
    };
    for (int i = 0; i < MG02_CODE_ADDRESSES; ++i) {
        EXPECT_EQ(Port_CodeAddressToHost(addresses[i]), reinterpret_cast<std::uintptr_t>(callbacks[i])) << i;
    }
    EXPECT_EQ(Port_CodeAddressToHost(0x86500104u), 0u) << "no callback there";
    Port_InstallGameTables(nullptr);
    gMg02RomStart = 0;
    std::memset(gMg02CallbackAddresses, 0, sizeof gMg02CallbackAddresses);
}

} // namespace
} // namespace KorvaneTest
