// Mini-game 8 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 8 on the running engine over a course of the test's own, with scripted controllers,
// and the scene's callback addresses resolve to the game's callbacks.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"
#include "Mg08Course.h"

#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_08/Minigame08.h"
#include "game/fragments/minigame_library/MgMenuSteps.h"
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

constexpr std::uint16_t kA = 0x8000, kB = 0x4000;

class Mg08Wiring : public ModeTest {
  protected:
    Mg08Wiring() {
        std::memset(&gMgSession, 0, sizeof gMgSession);
        mOverlays.Link(MG08_NAME, gMinigame08Fragment.entry);
        Random_SetSeed(8);
    }
    ~Mg08Wiring() override {
        MgSession_SetDemoIndex(0);
        std::memset(&gMg08, 0, sizeof gMg08);
        Pad_ResetForTests();
    }

    Mg08Course mCourse;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(Mg08Wiring, DemoPlayRunsTheRaceUntilControllerOneEndsItWithOutcomeThree) {
    std::vector<PadFrame> frames(200, Port1(0));
    frames.resize(500, Port1(kA));
    ScriptedPads pads(frames);
    // The next demo after index 6 is game 8.
    MgSession_SetDemoIndex(6);
    OnGameThread([] {
        Pad_Init();
        MgSession_Dispatch(1);
    });
    EXPECT_EQ(gMg08.session, &gMgSession);
    EXPECT_EQ(gMg08.outcome, MG_OUTCOME_DEMO_ENDED);
    EXPECT_EQ(gMg08.mode, MG08_MODE_DONE);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(gMg08.level[n], 3) << n;
    }
    EXPECT_LT(pads.Reads(), 400u);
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
    EXPECT_NE(snapshot.find("\"T_mode\":3,\"T_winner\":-1,\"T_time\":0"), std::string::npos) << snapshot;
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
