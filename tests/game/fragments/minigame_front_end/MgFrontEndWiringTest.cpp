// The front end as the program reaches it: the mode's dispatcher runs the overlay's registry entry
// for MG_NUMBER_FRONT_END on the running engine with scripted controllers, over a table set of the
// test's own: the program's own screens played through to their results (a game, the quiz, back),
// and screens of the test's own that choose a game; the controllers are not
// read while the save dialog shows a message; the layers' callbacks resolve through the front end's
// code-address table.

#include "../minigame_library/MgWiringFixture.h"
#include "FakeScreens.h"

#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/graphics/ModelLoader.h"
#include "game/fragments/minigame_front_end/MgFrontEnd.h"
#include "game/fragments/minigame_front_end/MgGameSelect.h"
#include "game/fragments/minigame_front_end/MgGuide.h"
#include "game/fragments/minigame_front_end/MgMenuScreens.h"
#include "game/fragments/minigame_front_end/MgPointer.h"
#include "game/fragments/minigame_front_end/MgSelect.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/fragments/minigame_library/MgTween.h"


#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

using Calls = std::vector<std::string>;

constexpr std::uint16_t kA = 0x8000, kB = 0x4000, kDown = 0x0400, kRight = 0x0100;
// Long enough for any screen's panels to arrive or leave and the pointer to stop.
constexpr std::size_t kSettle = 60;

// The front end's data as a table set gives it: the library's angle factors (degrees) and panel
// places of the test's own, each panel elsewhere so that the pointer glides between them. Cleared
// again at the end.
class FrontEndTables {
  public:
    FrontEndTables() {
        gMgTweenConstants = MgTweenConstants{360.0f / 65536.0f, 182.04167f, 182.04167f, 0.25f, 0.5f};
        for (int i = 0; i < MG_MODE_PANELS; ++i) {
            gMgModeMenuStartPositions[i] = Vec3f{0.0f, 300.0f, 0.0f};
            gMgModeMenuRestPositions[i] = Vec3f{i < 2 ? -60.0f : 60.0f, i % 2 == 0 ? 30.0f : -30.0f, 0.0f};
        }
        for (int k = 0; k < MG_ENTRY_PANELS; ++k) {
            gMgPlayerEntryRestPositions[k] = Vec3f{0.0f, k == 0 ? 40.0f : -40.0f, 0.0f};
        }
        for (int k = 0; k < 2 * MG_LEVEL_PANELS; ++k) {
            gMgLevelMenuRestPositions[k] = Vec3f{0.0f, 60.0f - 30.0f * static_cast<float>(k % 4), 0.0f};
        }
    }
    ~FrontEndTables() {
        gMgTweenConstants = MgTweenConstants{};
        std::memset(gMgModeMenuStartPositions, 0, sizeof gMgModeMenuStartPositions);
        std::memset(gMgModeMenuRestPositions, 0, sizeof gMgModeMenuRestPositions);
        std::memset(gMgPlayerEntryRestPositions, 0, sizeof gMgPlayerEntryRestPositions);
        std::memset(gMgLevelMenuRestPositions, 0, sizeof gMgLevelMenuRestPositions);
    }
    FrontEndTables(const FrontEndTables&) = delete;
    FrontEndTables& operator=(const FrontEndTables&) = delete;
};

class MgFrontEndWiring : public MgWiringTest {
  protected:
    MgFrontEndWiring() : MgWiringTest(MG_FRONT_END_NAME, gMgFrontEndFragment.entry) {}
    ~MgFrontEndWiring() override { std::memset(&gMgSelectState, 0, sizeof gMgSelectState); }

    void Script(std::vector<PadFrame> frames) {
        mScript.reset();
        mScript = std::make_unique<ScriptedPads>(std::move(frames));
    }
    void Run() {
        OnGameThread([] {
            Pad_Init();
            MgSession_Dispatch(0);
        });
    }
    // The front end let its globals go when it returned.
    static void ExpectLetGo() {
        EXPECT_EQ(gMgSelect, nullptr);
        EXPECT_EQ(gMgGuide, nullptr);
        EXPECT_EQ(gMgPointer, nullptr);
    }

    FrontEndTables mTables;
    std::unique_ptr<ScriptedPads> mScript = std::make_unique<ScriptedPads>(std::vector<PadFrame>(400, Port1(0)));
};

// A single game through the program's own screens: A on the mode menu, the go panel, a level one
// further down (MG_level 0), A on the game select (game 5, whose first preview comes through the
// program's model loader). The dispatcher runs mini-game 5 and the front end resumes at the game
// select, and B leaves it, the level menu, the player entry and the mode menu, which ends the mode
// with 255 after the front end's fade.
TEST_F(MgFrontEndWiring, ASingleGameIsChosenPlayedAndLeftThroughTheScreens) {
    const MgPreviewDescriptor preview{7, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 1.0f, 0, 0, 0, Vec3f{}};
    gMgGameSelectPreviews[10] = &preview;
    Script(Port1Presses({{0, kSettle}, {kA, kSettle}, {kDown, kSettle}, {kA, kSettle}, {kDown, kSettle},
                         {kA, kSettle}, {kA, 3 * kSettle}, {kB, kSettle}, {kB, kSettle}, {kB, kSettle},
                         {kB, kSettle}}));
    OnGameThread([] {
        Pad_Init();
        ModelLoader_StartThread();
        MgSession_Dispatch(0);
    });
    gMgGameSelectPreviews[10] = nullptr;
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment54 0"}));
    EXPECT_EQ(gMgSelectState.result, MG_NUMBER_END);
    EXPECT_EQ(gMgSelectState.phase, MG_SELECT_MODE_MENU);
    EXPECT_EQ(gMgSelectState.session, &gMgSession);
    EXPECT_EQ(gMgSession.kind, 0);
    EXPECT_EQ(gMgSession.seriesMode, 1);
    EXPECT_EQ(gMgSession.level, 0);
    EXPECT_EQ(gMgSession.humans, 1);
    EXPECT_EQ(gMgSession.game, 5);
    EXPECT_EQ(gMgSelectState.gameSelect.player, 0);
    EXPECT_EQ(gMgSelectState.gameSelect.state, MG_SCREEN_GOING_BACK);
    EXPECT_EQ(gMgSelectState.levelMenu.cursor, 3) << "entered again at MG_level 0";
    ExpectLetGo();
}

// The first quiz from the mode menu's top right panel: A on its level menu (level 1) starts the
// quiz with controller 1's player; after it the front end resumes at the mode menu (MG_mode 3),
// where B ends the mode.
TEST_F(MgFrontEndWiring, TheFirstQuizIsSetUpAndRun) {
    Script(Port1Presses({{0, kSettle}, {kRight, kSettle}, {kA, kSettle}, {kA, 2 * kSettle}, {kB, kSettle}}));
    Run();
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment45 0"}));
    EXPECT_EQ(gMgSelectState.result, MG_NUMBER_END);
    EXPECT_EQ(gMgSession.kind, 2);
    EXPECT_EQ(gMgSession.seriesMode, 3);
    EXPECT_EQ(gMgSession.placing[0], 1u);
    EXPECT_EQ(gMgSession.placing[2], 1u);
    EXPECT_EQ(gQuizRequest.players, 1);
    EXPECT_EQ(gMgSelectState.modeMenu.cursor, 2);
    ExpectLetGo();
}

// The second quiz goes through the player entry first: B there comes back to the mode menu and B
// ends the mode; no quiz ran.
TEST_F(MgFrontEndWiring, TheSecondQuizsPlayerEntryGoesBack) {
    Script(Port1Presses({{0, kSettle}, {kRight | kDown, kSettle}, {kA, kSettle}, {kB, kSettle}, {kB, kSettle}}));
    Run();
    EXPECT_EQ(Log(), (std::vector<std::string>{}));
    EXPECT_EQ(gMgSelectState.result, MG_NUMBER_END);
    EXPECT_EQ(gMgSession.kind, 3);
    EXPECT_EQ(gMgSession.seriesMode, 0);
    EXPECT_EQ(gMgSession.placing[0], 2u);
    EXPECT_EQ(gMgSelectState.quizSetup.step, MG_QUIZ_SETUP_PLAYERS);
    ExpectLetGo();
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
            readsAtMessage = mScript->Reads();
        } else if (updates == 7) {
            readsAfter = mScript->Reads();
            gMgSaveBox.message = -1;
        }
    };
    Run();
    EXPECT_GT(readsAtMessage, 0u);
    EXPECT_EQ(readsAfter, readsAtMessage);
    EXPECT_GT(mScript->Reads(), readsAfter) << "read again once the message is gone";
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
    const struct {
        std::uint32_t index;
        GameFunction function;
    } cases[] = {
        {MG_FE_POINTER_DRAW_MODEL, MgCode(&MgPointer_DrawModel)},
        {MG_FE_GUIDE_EYES_MOUTH_K, MgCode(&MgGuide_EyesMouthCallbackK)},
        {MG_FE_GUIDE_INLINE_DIGIT, MgCode(&MgGuide_InlineDigitCallback)},
        {MG_FE_GUIDE_DRAW_ICON_MODEL, MgCode(&MgGuide_DrawIconModel)},
        {MG_FE_MODE_MENU_DRAW_PANEL, MgCode(&MgModeMenu_DrawPanel)},
        {MG_FE_PLAYER_ENTRY_DRAW_CARTRIDGE, MgCode(&MgPlayerEntry_DrawCartridge)},
        {MG_FE_LEVEL_MENU_DRAW_PANEL, MgCode(&MgLevelMenu_DrawPanel)},
        {MG_FE_GAME_SELECT_DRAW_BOARD_MODEL, MgCode(&MgGameSelect_DrawBoardModel)},
        {MG_FE_QUIZ_LEVEL_DRAW_PANEL_MODEL, MgCode(&MgQuizLevel_DrawPanelModel)},
    };
    std::vector<MgCodeAddress> expected;
    for (const auto& c : cases) {
        expected.push_back({gMgFrontEndCallbackAddresses[c.index], c.function});
    }
    // The overlay's window at 0x87E00000 is fragment slot 0x6E.
    ExpectCodeAddressesReached(gMgFrontEndCodeAddresses, MG_FE_CALLBACKS, 0x6E, gMgFrontEndRomStart, expected,
                               0x87E10004u);
    gMgFrontEndRomStart = 0;
    std::memset(gMgFrontEndCallbackAddresses, 0, sizeof gMgFrontEndCallbackAddresses);
}

} // namespace
} // namespace KorvaneTest
