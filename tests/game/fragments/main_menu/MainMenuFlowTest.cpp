// The main menu run whole on the engine core, as the program's own entry of "fragment17", with
// scripted controllers, a save of the test's own and the spot table of the fixture: through the
// game flow's handler from the title (the check screen, the figure falling in, the continue), and
// entered with each code (start spots, item 0's choice, the alternative switch, backing out).

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"
#include "MainMenuFixture.h"

#include "game/core/Fragments.h"
#include "game/core/GameFlow.h"
#include "game/core/GameFlowValues.h"
#include "game/core/Heap.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/core/Video.h"
#include "game/fragments/main_menu/CheckScreen.h"
#include "game/fragments/main_menu/MainMenu.h"
#include "game/fragments/main_menu/MainMenuDialogs.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveTeams.h"
#include "port/runtime/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::int32_t kSaveTag = GAME_TAG('T', 'S', 'A', 'V');

std::int32_t sMobile = 0;

// Frames of nothing, then the buttons pressed in one frame each, with a free frame after each.
std::vector<PadFrame> Presses(std::size_t wait, std::initializer_list<std::uint16_t> buttons) {
    std::vector<PadFrame> frames(wait, Port1(0));
    for (const std::uint16_t b : buttons) {
        frames.push_back(Port1(b));
        frames.push_back(Port1(0));
    }
    return frames;
}

// The buttons pressed on every other frame for a while: the first A that meets the idle figure
// selects, a later one answers the dialog that opened.
std::vector<PadFrame> KeepPressing(std::uint16_t buttons = kA) {
    std::vector<PadFrame> frames;
    for (int i = 0; i < 160; ++i) {
        frames.push_back(Port1(i % 2 == 0 ? 0 : buttons));
    }
    return frames;
}

class MainMenuFlow : public ModeTest {
  protected:
    MainMenuFlow() {
        // The menu's graphics segment lies in the image.
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        mOverlays.Link(MAIN_MENU_NAME, gMainMenuFragment);
        sMobile = 0;
        mApp.Enh_GetMobileVelodra = [] { return sMobile; };
        InstallApplication();
        MainMenu_ResetForTests();
        FillMenuSpots();
        gMenuFigureFallAcceleration = 1.5f;
        gContinueOpeningFrames = 4;
        gContinueClosingFrames = 4;
        // The check screen's panels slide in after 3 frames and leave 20 pixels a frame.
        gCheckSlideInDelay = 3;
        gCheckSlideInFrames = 4;
        gCheckCurve[0] = -20.0f;
        gCheckSlideOutLimit = -100;
    }
    ~MainMenuFlow() override {
        MainMenu_ResetForTests();
        for (MenuSpot& s : gMenuSpots) {
            s = MenuSpot{};
        }
        gMenuFigureFallAcceleration = 0;
        gContinueOpeningFrames = gContinueClosingFrames = 0;
        gCheckSlideInDelay = gCheckSlideInFrames = 0;
        gCheckCurve[0] = 0;
        gCheckSlideOutLimit = 0;
        GameFlow_ClearContinuePending();
    }

    // The save the menu finds: the unlock flag word at offset 2, player entry 0's flag byte (the
    // C-right switch) and the continue's mode code (0xFFFF: none).
    void PrepareSave(std::uint16_t unlockWord, std::uint8_t entryFlag, std::uint16_t continueMode) {
        OnGameThread([&] {
            Heap_PushTag(kSaveTag);
            ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
            std::uint8_t flags[SAVE_UNLOCK_FLAGS_SIZE];
            Save_GetUnlockFlags(flags);
            std::memcpy(flags + 2, &unlockWord, 2);
            Save_SetUnlockFlags(flags);
            std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE];
            Save_GetPlayerEntry(entry, 0);
            entry[10] = entryFlag;
            Save_SetPlayerEntry(entry, 0);
            std::uint8_t header[SAVE_CONTINUE_STATE_SIZE] = {};
            std::memcpy(header, &continueMode, 2);
            Save_WriteContinueTeam(header, nullptr, 0);
            Save_SealRecord(SAVE_KIND_PROGRESS, 0);
            Save_SealRecord(SAVE_KIND_CONTINUE, 0);
            EXPECT_EQ(Save_WriteBank(3), 1);
            Heap_PopTag(kSaveTag);
        });
    }

    std::uint16_t StoredUnlockWord() {
        std::uint16_t word = 0;
        OnGameThread([&] {
            Heap_PushTag(kSaveTag);
            Save_EnsureBankLoaded(3);
            std::uint8_t flags[SAVE_UNLOCK_FLAGS_SIZE];
            Save_GetUnlockFlags(flags);
            std::memcpy(&word, flags + 2, 2);
            Heap_PopTag(kSaveTag);
        });
        return word;
    }

    // The body on the game thread with the controllers started and the pads scripted.
    void WithPads(std::vector<PadFrame> pads, const std::function<void()>& body) {
        ControllerServer controllers;
        ScopedEnv env{"PORT_PADS", mControllers};
        ScriptedPads scripted(std::move(pads));
        OnGameThread([&] {
            Pad_Init();
            body();
            mBlank = Video_GetBlankColour();
            Pad_ResetForTests();
        });
    }

    // The overlay run by name with the entry code; its result code.
    std::uint32_t RunMenu(std::uint32_t code, std::vector<PadFrame> pads) {
        std::uint32_t result = 0;
        WithPads(std::move(pads), [&] { result = Fragment_RunNamed(MAIN_MENU_NAME, code, &mResult); });
        return result;
    }

    // One turn of the game flow in the main menu, entered from the state; the state after it.
    std::int32_t Turn(std::int32_t previous, std::vector<PadFrame> pads) {
        std::int32_t after = 0;
        WithPads(std::move(pads), [&] {
            GameState_Set(previous);
            GameState_Set(GAME_STATE_MAIN_MENU);
            GameMain_Step();
            after = GameState_Get();
        });
        return after;
    }

    MainMenuResult mResult{};
    // How many controllers are plugged in.
    const char* mControllers = "1";
    std::uint16_t mBlank = 0;
    CueLog mCues;
};

// From the title the check screen runs first; B there, once its prompt is up, leaves for the title
// without the menu.
TEST_F(MainMenuFlow, BOnTheCheckScreenReturnsToTheTitleWithoutTheMenu) {
    PrepareSave(0, 0, MAIN_MENU_NO_CONTINUE);
    EXPECT_EQ(Turn(GAME_STATE_TITLE, KeepPressing(kB)), GAME_STATE_TITLE);
    EXPECT_EQ(GameFlow_GetMainMenuCursor(), 0);
    EXPECT_EQ(gMenuFigureObjects[0].node.callback, nullptr) << "the menu was never set up";
    EXPECT_EQ(mCues.Take(), std::vector<std::int32_t>{3});
}

// From the title, past the check screen, the figure falls in above item 1 once the opening is over
// (cue 52); A there
// selects item 1. With a continue stored its dialog opens: A goes on with the run, down and A start
// anew; the continue header in the result record decides where a continue goes.
TEST_F(MainMenuFlow, FromTheTitleItemOneStartsAnewOrContinuesTheStoredRun) {
    struct Case {
        std::uint16_t mode;
        std::uint16_t buttons;
        std::int32_t state;
        bool pending;
    };
    const Case cases[] = {
        {MAIN_MENU_NO_CONTINUE, kA, GAME_STATE_HUB, false},
        {0x0300, kA | kDown, GAME_STATE_HUB, false}, // "start anew"
        {0x0300, kA, GAME_STATE_CASTLE, true},
        {0x0005, kA, GAME_STATE_CUP, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.buttons);
        MainMenu_ResetForTests();
        GameFlow_ClearContinuePending();
        PrepareSave(0, 0, c.mode);
        EXPECT_EQ(Turn(GAME_STATE_TITLE, KeepPressing(c.buttons)), c.state);
        EXPECT_EQ(GameFlow_GetContinuePending() != 0, c.pending);
        EXPECT_EQ(gMainMenuScene.dialogOpened, c.mode != MAIN_MENU_NO_CONTINUE ? 1 : 0);
        const std::vector<std::int32_t> cues = mCues.Take();
        ASSERT_GE(cues.size(), 4u);
        EXPECT_EQ((std::vector<std::int32_t>(cues.begin(), cues.begin() + 4)),
                  (std::vector<std::int32_t>{51, 52, 54, 55}))
            << "A on the check screen, the opening, the landing, A on spot 1";
        EXPECT_EQ(mBlank, 0xFFFF) << "every exit but B fades to white";
    }
}

// With a continue stored, item 1 opens its dialog and A goes on with it; where the save cannot be
// read on a later visit the menu knows of no continue: item 1 starts anew, with no dialog and no
// continue's header left in the result record.
TEST_F(MainMenuFlow, ASaveThatCannotBeReadShowsNoContinue) {
    PrepareSave(0, 0, 0x0300);
    const struct {
        bool readable;
        std::uint32_t result;
        std::uint16_t mode;
    } visits[] = {{true, 7, 0x0300}, {false, 2, MAIN_MENU_NO_CONTINUE}};
    for (const auto& v : visits) {
        SCOPED_TRACE(v.readable);
        MainMenu_ResetForTests();
        if (!v.readable) {
            Save_SetFlashDeviceForTests(UnreadableFlash());
        }
        EXPECT_EQ(RunMenu(2, KeepPressing(kA)), v.result);
        Save_SetFlashDeviceForTests(nullptr);
        EXPECT_EQ(gMainMenuScene.dialogOpened, v.readable ? 1 : 0);
        std::uint16_t mode = 0;
        std::memcpy(&mode, mResult.continueHeader, 2);
        EXPECT_EQ(mode, v.mode);
        EXPECT_TRUE(std::all_of(mResult.continueHeader, std::end(mResult.continueHeader),
                                [&](std::uint8_t b) { return v.readable || b == 0xFF; }))
            << "the whole header says none";
    }
}

// Item 0's choice with two controllers: one player goes on to the difficulty, which starts on 1;
// two players end the choice; B in the difficulty goes back to the players.
TEST_F(MainMenuFlow, ThePlayersAndDifficultyChoice) {
    struct Case {
        std::initializer_list<std::uint16_t> presses;
        std::int16_t players, difficulty;
    };
    const Case cases[] = {
        {{kA, kA, kA}, 0, 1},
        {{kA, kA, kRight, kA}, 0, 2},
        {{kA, kA, kLeft, kLeft, kB, kA, kA}, 0, 1}, // back in level 1 and on again: 1 once more
        {{kA, kRight, kA}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses.size());
        MainMenu_ResetForTests();
        PrepareSave(0, 0, MAIN_MENU_NO_CONTINUE);
        mControllers = "2";
        EXPECT_EQ(RunMenu(1, Presses(12, c.presses)), 1u);
        EXPECT_EQ(mResult.players, c.players);
        EXPECT_EQ(mResult.difficulty, c.difficulty);
        const std::vector<std::int32_t> cues = mCues.Take();
        EXPECT_EQ(cues.front(), 163);
        EXPECT_EQ(std::count(cues.begin(), cues.end(), 57), 1) << "the confirmation starts the jump";
    }
}

// The start spot of each entry code, and A there.
TEST_F(MainMenuFlow, EachEntryCodeStartsOnItsItemAndAChoosesIt) {
    struct Case {
        std::uint32_t code;
        std::int32_t mobile;
        std::int16_t spot;
        std::uint32_t result;
        std::int32_t firstCue;
    };
    const Case cases[] = {
        {2, 0, 1, 2, 55}, {7, 0, 1, 2, 55}, {3, 0, 2, 3, 56}, {4, 0, 3, 4, 55},
        {5, 0, 4, 5, 55}, {6, 0, 4, 5, 55}, {6, 1, 5, 6, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 10 + c.mobile);
        MainMenu_ResetForTests();
        PrepareSave(0, 0, MAIN_MENU_NO_CONTINUE);
        sMobile = c.mobile;
        EXPECT_EQ(RunMenu(c.code, Presses(3, {kA})), c.result);
        EXPECT_EQ(gCursorFigure.startSpot, c.spot);
        EXPECT_EQ(MenuFigure_GetCurrentSpot(), c.spot);
        const std::vector<std::int32_t> cues = mCues.Take();
        ASSERT_FALSE(cues.empty());
        EXPECT_EQ(cues.front(), c.firstCue);
    }
}

// C-right toggles the alternative switch only when player entry 0's flag allows it; the save's flag
// word changes only when the switch ended up changed.
TEST_F(MainMenuFlow, TheAlternativeSwitchIsStoredOnlyWhenItChanged) {
    struct Case {
        std::uint8_t entryFlag;
        int presses;
        std::uint16_t stored;
        std::int16_t switchAtEnd;
    };
    const Case cases[] = {{1, 1, 0x1234 ^ 1, 1}, {1, 2, 0x1234, 0}, {0, 1, 0x1234, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entryFlag * 10 + c.presses);
        MainMenu_ResetForTests();
        PrepareSave(0x1234, c.entryFlag, MAIN_MENU_NO_CONTINUE);
        std::vector<PadFrame> pads = Presses(14, {});
        for (int i = 0; i < c.presses; ++i) {
            pads.push_back(Port1(kCRight));
            pads.push_back(Port1(0));
        }
        pads.push_back(Port1(kA));
        EXPECT_EQ(RunMenu(3, pads), 3u);
        EXPECT_EQ(mResult.alternativeSwitch, c.switchAtEnd);
        EXPECT_EQ(StoredUnlockWord(), c.stored);
        const std::vector<std::int32_t> cues = mCues.Take();
        EXPECT_EQ(std::count(cues.begin(), cues.end(), 18), c.entryFlag != 0 ? c.presses : 0);
    }
}

// A switch the flash chip cannot take is told to the player as not recorded once the menu has given
// its save back, where before it went with the menu's heap without a word.
TEST_F(MainMenuFlow, ASwitchTheFlashCannotTakeIsToldAsNotRecorded) {
    MainMenu_ResetForTests();
    PrepareSave(0x1234, 1, MAIN_MENU_NO_CONTINUE);
    (void)Port::TakeSaveFailure();
    std::vector<PadFrame> pads = Presses(14, {});
    pads.push_back(Port1(kCRight));
    pads.push_back(Port1(0));
    pads.push_back(Port1(kA));
    Save_SetFlashDeviceForTests(UnwritableFlash());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunMenu(3, pads), 3u);
    (void)::testing::internal::GetCapturedStderr();
    Save_SetFlashDeviceForTests(nullptr);
    EXPECT_EQ(mResult.alternativeSwitch, 1);
    EXPECT_EQ(
        Port::TakeSaveFailure(),
        "The game's save could not be written to the flash memory (bank 3). The progress was not recorded.");
    EXPECT_EQ(StoredUnlockWord(), 0x1234) << "the flash kept what it held";
}

// B backs out of the menu: result 0 (the title), faded to black.
TEST_F(MainMenuFlow, BBacksOutToBlack) {
    PrepareSave(0, 0, MAIN_MENU_NO_CONTINUE);
    EXPECT_EQ(RunMenu(4, Presses(3, {kB})), 0u);
    EXPECT_EQ(gMainMenuScene.selectedItem, -1);
    EXPECT_EQ(mBlank, 1);
    EXPECT_EQ(mCues.Take(), (std::vector<std::int32_t>{3}));
}

} // namespace
} // namespace KorvaneTest
