// Mini-game 1 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 1 on the running engine with scripted controllers over a synthetic table set, and
// the arena's callback address resolves to its camera callback.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"
#include "Mg01Tables.h"

#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_01/Minigame01.h"
#include "game/fragments/minigame_library/MgRun.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

class Mg01Wiring : public ModeTest {
  protected:
    Mg01Wiring() {
        std::memset(&gMgSession, 0, sizeof gMgSession);
        mOverlays.Link(MG01_NAME, gMinigame01Fragment.entry);
    }
    ~Mg01Wiring() override {
        MgSession_SetDemoIndex(0);
        std::memset(&gMg01, 0, sizeof gMg01);
        std::memset(&gMg01Scene, 0, sizeof gMg01Scene);
        Pad_ResetForTests();
    }

    Mg01Tables mTables;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(Mg01Wiring, DemoPlayRunsUntilItsTimeLimitWithOutcomeThree) {
    ScriptedPads pads(std::vector<PadFrame>(2000, Port1(0)));
    // The next demo after index 11 is game 1.
    MgSession_SetDemoIndex(11);
    OnGameThread(
        [&] {
            Pad_Init();
            MgSession_Dispatch(1);
        },
        4000);
    EXPECT_EQ(gMg01Scene.session, &gMgSession);
    EXPECT_EQ(Minigame01_Outcome(&gMgSession, gMg01.flags), MG_OUTCOME_DEMO_ENDED);
    EXPECT_EQ(gMg01.flags & (MG01_FLAG_LEAVE | MG01_FLAG_DEMO_FADED), MG01_FLAG_LEAVE | MG01_FLAG_DEMO_FADED);
    // Ten seconds of demo and its fade, no more.
    EXPECT_GT(pads.Reads(), 600u);
    EXPECT_LT(pads.Reads(), 700u);
}

TEST(Mg01CodeAddresses, TheArenasCallbackAddressReachesTheCameraCallback) {
    gMg01RomStart = 0x2A0000u;
    gMg01CallbackAddresses[0] = 0x86000400u;
    Minigame01_BindCodeAddresses();
    GameTables tables{};
    tables.codeAddresses = gMg01CodeAddresses;
    tables.codeAddressCount = MG01_CODE_ADDRESSES;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    // The overlay's window at 0x86000000 is fragment slot 0x50.
    Port_FragmentAssignSlot(0x50, gMg01RomStart);
    EXPECT_EQ(Port_CodeAddressToHost(0x86000400u), reinterpret_cast<std::uintptr_t>(&Mg01_CameraCallback));
    EXPECT_EQ(Port_CodeAddressToHost(0x86000404u), 0u) << "no callback there";
    Port_InstallGameTables(nullptr);
    gMg01RomStart = 0;
    std::memset(gMg01CallbackAddresses, 0, sizeof gMg01CallbackAddresses);
}

} // namespace
} // namespace KorvaneTest
