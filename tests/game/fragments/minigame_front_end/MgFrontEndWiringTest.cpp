// The front end as the program reaches it: the mode's dispatcher runs the overlay's registry entry
// for MG_NUMBER_FRONT_END on the running engine with scripted controllers, with the program's own
// screens (those not built yet answer their way back) and with screens of the test's own that
// choose a game; the controllers are not read while the save dialog shows a message; the layers'
// callbacks resolve through the front end's code-address table.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"
#include "FakeScreens.h"

#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_front_end/MgFrontEnd.h"
#include "game/fragments/minigame_front_end/MgGuide.h"
#include "game/fragments/minigame_front_end/MgPointer.h"
#include "game/fragments/minigame_front_end/MgSelect.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

using Calls = std::vector<std::string>;

class MgFrontEndWiring : public ModeTest {
  protected:
    MgFrontEndWiring() {
        std::memset(&gMgSession, 0, sizeof gMgSession);
        mOverlays.Link(MG_FRONT_END_NAME, gMgFrontEndFragment.entry);
    }
    ~MgFrontEndWiring() override {
        std::memset(&gMgSelectState, 0, sizeof gMgSelectState);
        Pad_ResetForTests();
    }

    void Run() {
        OnGameThread([] {
            Pad_Init();
            MgSession_Dispatch(0);
        });
    }

    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
    ScriptedPads mScript{std::vector<PadFrame>(400, Port1(0))};
};

// The program's own screens: the mode menu answers back at once, which ends the mode with 255 after
// the front end's fade; nothing else runs, and the front end's globals are let go.
TEST_F(MgFrontEndWiring, TheDispatcherRunsTheFrontEndToTheEndOfTheMode) {
    Run();
    EXPECT_EQ(Log(), (std::vector<std::string>{}));
    EXPECT_EQ(gMgSelectState.result, MG_NUMBER_END);
    EXPECT_EQ(gMgSelectState.phase, MG_SELECT_MODE_MENU);
    EXPECT_EQ(gMgSelectState.session, &gMgSession);
    EXPECT_EQ(gMgSelect, nullptr);
    EXPECT_EQ(gMgGuide, nullptr);
    EXPECT_EQ(gMgPointer, nullptr);
    EXPECT_GT(mScript.Reads(), 0u);
}

// A single game chosen through the screens: the dispatcher runs mini-game 5, comes back to the front
// end, which resumes at the game select (MG_mode 1) and goes back through the level menu, the player
// entry and the mode menu to the end of the mode.
TEST_F(MgFrontEndWiring, AChosenGameRunsAndTheFrontEndResumesAtTheGameSelect) {
    UsingFakeScreens screens;
    ScriptScreen("ModeMenu", {MG_MODE_MENU_BUSY, MG_MODE_MENU_SINGLE});
    ScriptScreen("PlayerEntry", {MG_PLAYER_ENTRY_DONE});
    ScriptScreen("LevelMenu", {1});
    ScriptScreen("GameSelect", {MG_GAME_SELECT_BUSY, MG_GAME_SELECT_CHOSEN});
    Run();
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment54 0"}));
    const Calls menus = {"ModeMenu.Init", "PlayerEntry.Init", "LevelMenu.Init"};
    Calls want = menus;
    for (const char* step :
         {"ModeMenu.Enter", "PlayerEntry.Enter", "PlayerEntry.Leave", "LevelMenu.Enter", "LevelMenu.Leave",
          "GameSelect.Init", "GameSelect.Start 0", "GameSelect.Init", "GameSelect.Start 0", "GameSelect.End"}) {
        want.push_back(step);
    }
    want.insert(want.end(), menus.begin(), menus.end());
    for (const char* step : {"LevelMenu.Enter", "LevelMenu.Leave", "PlayerEntry.Enter", "PlayerEntry.Leave",
                             "ModeMenu.Enter"}) {
        want.push_back(step);
    }
    EXPECT_EQ(gFakeScreens.log, want);
    EXPECT_EQ(gMgSession.seriesMode, 1);
    EXPECT_EQ(gMgSelectState.result, MG_NUMBER_END);
}

// While the save dialog shows a message the loop leaves the controllers alone.
TEST_F(MgFrontEndWiring, TheControllersAreNotReadWhileTheSaveDialogShowsAMessage) {
    UsingFakeScreens screens;
    ScriptScreen("ModeMenu", std::vector<int>(8, MG_MODE_MENU_BUSY));
    int updates = 0;
    std::size_t readsAtMessage = 0;
    std::size_t readsAfter = 0;
    gFakeScreens.onUpdate = [&](const std::string&) {
        ++updates;
        if (updates == 2) {
            gMgSaveBox.message = 3;
            readsAtMessage = mScript.Reads();
        } else if (updates == 7) {
            readsAfter = mScript.Reads();
            gMgSaveBox.message = -1;
        }
    };
    Run();
    EXPECT_GT(readsAtMessage, 0u);
    EXPECT_EQ(readsAfter, readsAtMessage);
    EXPECT_GT(mScript.Reads(), readsAfter) << "read again once the message is gone";
}

// A heap without room for the front end's screen ends the mode with a message rather than wait for a
// fade that cannot come.
TEST_F(MgFrontEndWiring, WithoutRoomForItsScreenTheFrontEndEndsTheMode) {
    testing::internal::CaptureStderr();
    OnGameThread([] {
        Pad_Init();
        // Room for the display-list buffers, not for the framebuffers.
        void* filler = Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - 0x90000), 1);
        MgSession_Dispatch(0);
        Heap_Free(filler);
    });
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("[minigame] the front end found no room for its screen\n"), std::string::npos) << errors;
    EXPECT_EQ(gMgSelectState.result, MG_NUMBER_END);
    EXPECT_EQ(Log(), (std::vector<std::string>{}));
}

TEST(MgFrontEndCodeAddresses, TheCallbacksAddressesReachTheFrontEndsFunctions) {
    gMgFrontEndRomStart = 0x2E0000u;
    for (std::uint32_t i = 0; i < MG_FE_CALLBACKS; ++i) {
        // Out of order, as the data names them.
        gMgFrontEndCallbackAddresses[i] = 0x87E10000u + 0x100u * ((i * 7) % MG_FE_CALLBACKS);
    }
    MgFrontEnd_BindCodeAddresses();
    GameTables tables{};
    tables.codeAddresses = gMgFrontEndCodeAddresses;
    tables.codeAddressCount = MG_FE_CALLBACKS;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    // The overlay's window at 0x87E00000 is fragment slot 0x6E.
    Port_FragmentAssignSlot(0x6E, gMgFrontEndRomStart);
    const struct {
        std::uint32_t index;
        GameFunction function;
    } cases[] = {
        {MG_FE_POINTER_DRAW_MODEL, reinterpret_cast<GameFunction>(&MgPointer_DrawModel)},
        {MG_FE_GUIDE_EYES_MOUTH_K, reinterpret_cast<GameFunction>(&MgGuide_EyesMouthCallbackK)},
        {MG_FE_GUIDE_INLINE_DIGIT, reinterpret_cast<GameFunction>(&MgGuide_InlineDigitCallback)},
        {MG_FE_GUIDE_DRAW_ICON_MODEL, reinterpret_cast<GameFunction>(&MgGuide_DrawIconModel)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Port_CodeAddressToHost(gMgFrontEndCallbackAddresses[c.index]),
                  reinterpret_cast<std::uintptr_t>(c.function))
            << c.index;
    }
    EXPECT_EQ(Port_CodeAddressToHost(0x87E10004u), 0u) << "no callback there";
    Port_InstallGameTables(nullptr);
    gMgFrontEndRomStart = 0;
    std::memset(gMgFrontEndCallbackAddresses, 0, sizeof gMgFrontEndCallbackAddresses);
}

} // namespace
} // namespace KorvaneTest
