// Mini-game 5 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 5 on the running engine with scripted controllers (demo play ended by controller 1,
// a single game left from its opening screen, a single game of four computer players played to its
// after-game menu), and the geo lists' callback addresses resolve to its callbacks.

#include "../minigame_library/MgModeFixture.h"

#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_05/Minigame05.h"
#include "game/fragments/minigame_library/MgRun.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/CrossCheck.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kA = 0x8000, kB = 0x4000;

class Mg05Wiring : public MgModeTest {
  protected:
    Mg05Wiring() : MgModeTest(MG05_NAME, gMinigame05Fragment.entry) {}
    ~Mg05Wiring() override {
        std::memset(&gMg05, 0, sizeof gMg05);
    }
};

TEST_F(Mg05Wiring, DemoPlayRunsTheGameUntilControllerOneEndsItWithOutcomeThree) {
    std::vector<PadFrame> frames(20, Port1(0));
    frames.resize(300, Port1(kA));
    ScriptedPads pads(frames);
    // The next demo after index 5 is game 5.
    MgSession_SetDemoIndex(5);
    OnGameThread([] {
        Pad_Init();
        MgSession_Dispatch(1);
    });
    EXPECT_EQ(gMg05.session, &gMgSession);
    EXPECT_EQ(gMg05.outcome, MG_OUTCOME_DEMO_ENDED);
    EXPECT_EQ(gMg05.mode, MG05_MODE_DONE);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(gMg05.com[p], 3) << p;
    }
    EXPECT_LT(pads.Reads(), 200u);
}

TEST_F(Mg05Wiring, BOnTheOpeningScreenLeavesASingleGameForTheFrontEnd) {
    std::vector<PadFrame> frames;
    for (int f = 0; f < 400; ++f) {
        frames.push_back(Port1((f & 1) != 0 ? kB : 0));
    }
    ScriptedPads pads(frames);
    mOverlays.Script("fragment63", {5, MG_NUMBER_END});
    OnGameThread([] {
        Pad_Init();
        MgSession_Dispatch(0);
    });
    EXPECT_EQ(gMg05.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg05.leaveDraw, 1);
    EXPECT_EQ(gMg05.mode, MG05_MODE_DONE);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment63 0"}));
}

// A single game of four computer players from the front end, from the opening screen through
// the play and the results to the after-game menu.
TEST_F(Mg05Wiring, FourComputerPlayersPlayASingleGameThroughToTheAfterGameMenu) {
    PlayForComputers(5);
    EXPECT_EQ(gMg05.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg05.mode, MG05_MODE_DONE);
    int winners = 0;
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(gMg05.com[p], 3) << p;
        winners += gMg05.winners[p];
        EXPECT_EQ(gMg05.winners[p] != 0, gMg05.players[p].power >= gMg05.goal) << p;
    }
    EXPECT_GE(winners, 1) << "a player reached the goal";

    // The state snapshot prints the game's own values while it is the last overlay mapped, as
    // during its run; the front end was mapped after it.
    const std::uint32_t slot = mOverlays.SlotOf(MG05_NAME);
    Port_FragmentAssignSlot(slot, Port_FragmentSlotRom(slot));
    const auto list = [](const char* key, std::initializer_list<int> values) {
        std::string text = std::string("\"") + key + "\":[";
        for (const int v : values) {
            text += std::to_string(v) + ",";
        }
        text.back() = ']';
        return text;
    };
    const Mg05PlayerState* pl = gMg05.players;
    char snapshot[4096];
    const std::string text(snapshot, Snapshot_Write(snapshot, sizeof snapshot));
    for (const std::string& member :
         {"\"P_mode\":" + std::to_string(gMg05.mode) + ",\"P_tick\":" + std::to_string(gMg05.tick) +
              ",\"P_goal\":80,",
          list("P_com", {3, 3, 3, 3}),
          list("P_power", {pl[0].power, pl[1].power, pl[2].power, pl[3].power}),
          list("P_anim", {pl[0].anim, pl[1].anim, pl[2].anim, pl[3].anim})}) {
        EXPECT_NE(text.find(member), std::string::npos) << member << " in " << text;
    }
}

TEST(Mg05CodeAddresses, TheGeoListsCallbackAddressesReachTheGamesCallbacks) {
    gMg05RomStart = 0x2D0000u;
    const std::uint32_t addresses[MG05_CODE_ADDRESSES] = {0x86600900u, 0x86600200u, 0x86600300u, 0x86600100u,
                                                          0x86600500u};
    std::memcpy(gMg05CallbackAddresses, addresses, sizeof addresses);
    Minigame05_BindCodeAddresses();
    GameTables tables{};
    tables.codeAddresses = gMg05CodeAddresses;
    tables.codeAddressCount = MG05_CODE_ADDRESSES;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    // The overlay's window at 0x86600000 is fragment slot 0x56.
    Port_FragmentAssignSlot(0x56, gMg05RomStart);
    const GameFunction callbacks[MG05_CODE_ADDRESSES] = {
        reinterpret_cast<GameFunction>(&Minigame05_CameraCallback),
        reinterpret_cast<GameFunction>(&Minigame05_LightCallbackA),
        reinterpret_cast<GameFunction>(&Minigame05_LightCallbackB),
        reinterpret_cast<GameFunction>(&Minigame05_DrawFlashQuadA),
        reinterpret_cast<GameFunction>(&Minigame05_DrawFlashQuadB),
    };
    for (int i = 0; i < MG05_CODE_ADDRESSES; ++i) {
        EXPECT_EQ(Port_CodeAddressToHost(addresses[i]), reinterpret_cast<std::uintptr_t>(callbacks[i])) << i;
    }
    EXPECT_EQ(Port_CodeAddressToHost(0x86600104u), 0u) << "no callback there";
    Port_InstallGameTables(nullptr);
    gMg05RomStart = 0;
    std::memset(gMg05CallbackAddresses, 0, sizeof gMg05CallbackAddresses);
}

} // namespace
} // namespace KorvaneTest
