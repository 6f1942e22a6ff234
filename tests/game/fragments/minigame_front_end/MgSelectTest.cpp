// The front end's phase machine over screens of the test's own (FakeScreens.h): each screen's results and where they lead, the fades and
// the music of the three ways out, the rosters' five updates, four players skipping the level menu
// both ways, the start phase by MG_mode, and the background's cross-fade.

#include "../minigame_library/MgScreenFixture.h"
#include "FakeScreens.h"

#include "game/audio/SoundFrontEnd.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_front_end/MgSelect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

using Log = std::vector<std::string>;

const Log kMenuAssets = {"ModeMenu.Init", "PlayerEntry.Init", "LevelMenu.Init"};

Log Cat(std::initializer_list<Log> parts) {
    Log all;
    for (const Log& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

class MgSelectTest : public MgScreenTest {
  protected:
    MgSelectTest() : MgScreenTest(0x20000) {
        UseDistinctEffects();
        std::memset(&gMgSelectState, 0, sizeof gMgSelectState);
        gMgSelect = &gMgSelectState;
        gMgSelectState.session = mSession.get();
        mSession->humans = 0x1;
    }
    ~MgSelectTest() override {
        std::memset(&gMgSelectState, 0, sizeof gMgSelectState);
        gMgSelect = nullptr;
        gMgGuide = nullptr;
        gMgPointer = nullptr;
    }

    static void Script(const std::string& screen, std::vector<int> results) { ScriptScreen(screen, std::move(results)); }
    // In a phase as its entry leaves it, with the log cleared.
    void At(int phase) {
        gMgSelectState.phase = phase;
        gFakeScreens.log.clear();
    }
    void Update(int n = 1) {
        for (int i = 0; i < n; ++i) {
            MgSelect_Update(&mStep);
        }
    }
    static const GameScreen& Screen() { return *Screen_GetCurrent(); }

    UsingFakeScreens mScreens;
    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
    int32_t mStep = MG_SELECT_STEP_RUN;
};

// B on the mode menu ends the mode: result 255, the screen fading out over 15 frames and the music
// with it; a mini-game or the quiz fades out over 5 and leaves the music alone.
TEST_F(MgSelectTest, TheThreeWaysOutAndTheirFades) {
    struct Case {
        const char* name;
        int phase;
        const char* screen;
        int busy, result;
        std::uint8_t kind;
        std::int32_t expected;
        std::uint8_t frames;
        bool music;
    };
    const Case cases[] = {
        {"mode menu back", MG_SELECT_MODE_MENU, "ModeMenu", MG_MODE_MENU_BUSY, MG_MODE_MENU_BACK, 0, 255, 15, true},
        {"a single game", MG_SELECT_GAME_SELECT, "GameSelect", MG_GAME_SELECT_BUSY, MG_GAME_SELECT_CHOSEN, 0, 7, 5, false},
        {"a series game", MG_SELECT_SERIES, "Series", MG_SERIES_RUNNING, MG_SERIES_PLAY, 1, 7, 5, false},
        {"the quiz", MG_SELECT_QUIZ_SETUP, "QuizSetup", MG_QUIZ_SETUP_BUSY, MG_QUIZ_SETUP_START, 0, 254, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen_SetFadeState(SCREEN_FADE_CLEAR);
        mStep = MG_SELECT_STEP_RUN;
        mSession->kind = c.kind;
        mSession->game = 7;
        At(c.phase);
        Script(c.screen, {c.busy, c.result});
        Update();
        EXPECT_EQ(mStep, MG_SELECT_STEP_RUN) << "busy";
        const std::vector<QueuedCmd> sounds = MgSoundsOf([this] { Update(); });
        EXPECT_EQ(mStep, MG_SELECT_STEP_FADE_OUT);
        EXPECT_EQ(gMgSelectState.result, c.expected);
        EXPECT_EQ(Screen().fadeState, SCREEN_FADE_OUT);
        EXPECT_EQ(Screen().fadeLength, c.frames);
        EXPECT_EQ(sounds, c.music ? MgSoundsOf([] { Sound_StopMusic(15); }) : std::vector<QueuedCmd>{});
    }
}

// The mode menu's choices: a single game or a series goes to the player entry with MG_mode 1 or 2;
// the quizzes free the menus and start the quiz set-up where it resumes (0 or 2).
TEST_F(MgSelectTest, TheModeMenuChoicesLeadOn) {
    struct Case {
        int result;
        std::int32_t mode;
        int phase;
        Log log;
        std::uint32_t placing;
    };
    const Case cases[] = {
        {MG_MODE_MENU_SINGLE, 1, MG_SELECT_PLAYER_ENTRY, {"PlayerEntry.Enter"}, 9},
        {MG_MODE_MENU_SERIES, 2, MG_SELECT_PLAYER_ENTRY, {"PlayerEntry.Enter"}, 9},
        {MG_MODE_MENU_QUIZ_A, 0, MG_SELECT_QUIZ_SETUP, {"QuizSetup.Init"}, 0},
        {MG_MODE_MENU_QUIZ_B, 0, MG_SELECT_QUIZ_SETUP, {"QuizSetup.Init"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        mSession->seriesMode = 0;
        mSession->placing[0] = 9;
        At(MG_SELECT_MODE_MENU);
        Script("ModeMenu", {c.result});
        Update();
        EXPECT_EQ(mSession->seriesMode, c.mode);
        EXPECT_EQ(gMgSelectState.phase, c.phase);
        EXPECT_EQ(gFakeScreens.log, c.log);
        EXPECT_EQ(mSession->placing[0], c.placing);
    }
}

// A single game with a computer player: the player entry confirms, the rosters' phase waits its
// five updates (no notice without cartridges), the level menu is entered; a level frees the menus
// and starts the game select for the first human on the mini-game background.
TEST_F(MgSelectTest, ASingleGameGoesThroughTheRostersAndTheLevelMenu) {
    mSession->humans = 0x6;
    At(MG_SELECT_PLAYER_ENTRY);
    Script("PlayerEntry", {MG_PLAYER_ENTRY_BUSY, MG_PLAYER_ENTRY_DONE});
    Update(2);
    EXPECT_EQ(gFakeScreens.log, Log{"PlayerEntry.Leave"});
    EXPECT_EQ(gMgSelectState.phase, MG_SELECT_ROSTERS);
    Update(4);
    EXPECT_EQ(gFakeScreens.log.size(), 1u) << "four updates wait";
    Update();
    EXPECT_EQ(gFakeScreens.log, (Log{"PlayerEntry.Leave", "LevelMenu.Enter"}));
    EXPECT_EQ(gMgSelectState.phase, MG_SELECT_LEVEL_MENU);

    gFakeScreens.log.clear();
    Script("LevelMenu", {MG_LEVEL_MENU_BUSY, 2});
    Update(2);
    EXPECT_EQ(gFakeScreens.log, (Log{"LevelMenu.Leave", "GameSelect.Init", "GameSelect.Start 1"}));
    EXPECT_EQ(gMgSelectState.phase, MG_SELECT_GAME_SELECT);
    EXPECT_EQ(gMgSelectState.bgKind, MG_SELECT_BG_PANEL);
    EXPECT_EQ(gMgSelectState.bgPrev, MG_SELECT_BG_PICTURE);
    EXPECT_EQ(gMgSelectState.bgFade, 0);

    // The player entry's way back goes to the mode menu; the level menu's to the player entry.
    At(MG_SELECT_PLAYER_ENTRY);
    Update();
    EXPECT_EQ(gFakeScreens.log, (Log{"PlayerEntry.Leave", "ModeMenu.Enter"}));
    At(MG_SELECT_LEVEL_MENU);
    Update();
    EXPECT_EQ(gFakeScreens.log, (Log{"LevelMenu.Leave", "PlayerEntry.Enter"}));
}

// With four humans there is no computer level: the rosters' phase goes straight to the game select
// (or the series), and back from the game select goes to the player entry, not the level menu.
TEST_F(MgSelectTest, FourHumansSkipTheLevelMenuBothWays) {
    struct Case {
        std::uint8_t humans;
        std::uint8_t kind;
        Log forward;
        Log back;
    };
    const Case cases[] = {
        {0x0F, 0, {"GameSelect.Init", "GameSelect.Start 0"}, Cat({{"GameSelect.End"}, kMenuAssets, {"PlayerEntry.Enter"}})},
        {0x0F, 1, {"Series.Init"}, Cat({kMenuAssets, {"PlayerEntry.Enter"}})},
        {0x0B, 0, {"LevelMenu.Enter"}, Cat({{"GameSelect.End"}, kMenuAssets, {"LevelMenu.Enter"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.humans) << " kind " << int(c.kind));
        mSession->humans = c.humans;
        mSession->kind = c.kind;
        At(MG_SELECT_ROSTERS);
        gMgSelectState.waitFrames = 0;
        Update(5);
        EXPECT_EQ(gFakeScreens.log, c.forward);
        At(c.kind == 1 ? MG_SELECT_SERIES : MG_SELECT_GAME_SELECT);
        Update();
        EXPECT_EQ(gFakeScreens.log, c.back);
        EXPECT_EQ(gMgSelectState.phase, c.back.back() == "LevelMenu.Enter" ? MG_SELECT_LEVEL_MENU : MG_SELECT_PLAYER_ENTRY);
    }
}

// A game chosen in a series goes back to the series' own control; the series' ways back by kind,
// and its end to the mode menu; the quiz set-up's way back to the mode menu.
TEST_F(MgSelectTest, TheSeriesAndTheQuizSetUpComeBack) {
    mSession->kind = 1;
    At(MG_SELECT_GAME_SELECT);
    Script("GameSelect", {MG_GAME_SELECT_CHOSEN});
    Update();
    EXPECT_EQ(gFakeScreens.log, (Log{"GameSelect.End", "Series.Init"}));
    EXPECT_EQ(mStep, MG_SELECT_STEP_RUN);
    struct Case {
        std::uint8_t kind;
        int result;
        Log log;
    };
    const Case cases[] = {
        {0, MG_SERIES_BACK, Cat({kMenuAssets, {"GameSelect.Init", "GameSelect.Start 0"}})},
        {3, MG_SERIES_BACK, Cat({kMenuAssets, {"ModeMenu.Enter"}})},
        {1, MG_SERIES_OVER, Cat({kMenuAssets, {"ModeMenu.Enter"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        mSession->kind = c.kind;
        At(MG_SELECT_SERIES);
        Script("Series", {c.result});
        Update();
        EXPECT_EQ(gFakeScreens.log, c.log);
    }
    At(MG_SELECT_QUIZ_SETUP);
    Update();
    EXPECT_EQ(gFakeScreens.log, Cat({{"QuizSetup.End"}, kMenuAssets, {"ModeMenu.Enter"}}));
}

// Where the front end starts by MG_mode, and whether it starts the song: the mode menu (the song
// restarted for 0), the game select or the series on the settled mini-game background, the quiz set-up
// where the session has it; any other mode enters nothing.
TEST_F(MgSelectTest, TheStartPhaseFollowsTheMode) {
    struct Case {
        std::int32_t mode;
        int phase;
        Log log;
        int bgKind, bgFade;
        bool music;
    };
    const Log menu = Cat({kMenuAssets, {"ModeMenu.Enter"}});
    const Case cases[] = {
        {0, MG_SELECT_MODE_MENU, menu, 0, 0, true},
        {1, MG_SELECT_GAME_SELECT, {"GameSelect.Init", "GameSelect.Start 0"}, 1, 9, true},
        {2, MG_SELECT_SERIES, {"Series.Init"}, 1, 9, false},
        {3, MG_SELECT_MODE_MENU, menu, 0, 0, true},
        {4, MG_SELECT_MODE_MENU, menu, 0, 0, true},
        {5, MG_SELECT_QUIZ_SETUP, {"QuizSetup.Init"}, 0, 0, true},
        {6, MG_SELECT_QUIZ_SETUP, {"QuizSetup.Init"}, 0, 0, true},
        {7, MG_SELECT_MODE_MENU, {}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        mSession->seriesMode = c.mode;
        mSession->placing[0] = 3;
        MgGuide_Init(&gMgSelectState.guide, mSession.get());
        gMgSelectState.phase = 0;
        gFakeScreens.log.clear();
        const std::vector<QueuedCmd> sounds = MgSoundsOf([] { MgSelect_InitScene(); });
        EXPECT_EQ(gMgSelectState.phase, c.phase);
        EXPECT_EQ(gFakeScreens.log, c.log);
        EXPECT_EQ(gMgSelectState.bgKind, c.bgKind);
        EXPECT_EQ(gMgSelectState.bgFade, c.bgFade);
        EXPECT_EQ(sounds, c.music ? MgSoundsOf([] { Sound_PlayMusic(MG_SELECT_SONG); }) : std::vector<QueuedCmd>{});
        EXPECT_EQ(mSession->placing[0], 3u);
        EXPECT_EQ(gMgPointer, &gMgSelectState.pointer);
        EXPECT_EQ(gMgSelectState.guideOnTop, 1);
        MgObj_DestroyPoolFrom(&gMgGuideGroup, &gMgSelectState.guide.iconPool);
        MgObj_DestroyPoolFrom(&gMgPointerGroup, &gMgSelectState.pointer.pool);
    }
}

// A change of background cross-fades over nine frames at (fade / 9) x 255; a change in the middle
// restarts from the kind then recorded as the current one, not from what is on the screen.
TEST_F(MgSelectTest, TheBackgroundCrossFadesAndRestarts) {
    gMgSelectState.bgFade = MG_SELECT_BG_SETTLED;
    MgSelect_SetBackground(MG_SELECT_BG_PICTURE);
    EXPECT_EQ(gMgSelectState.bgFade, MG_SELECT_BG_SETTLED) << "no change";
    MgSelect_SetBackground(MG_SELECT_BG_PANEL);
    std::vector<int> alphas;
    for (int f = 0; f < 4; ++f) {
        Mark();
        MgSelect_DrawBackground();
        const std::vector<DisplayCommand> env = OpsOf(Written(), 0xFB);
        ASSERT_EQ(env.size(), 1u);
        alphas.push_back(static_cast<int>(env[0].w1 & 0xFF));
    }
    EXPECT_EQ(alphas, (std::vector<int>{0, 28, 56, 85}));
    MgSelect_SetBackground(MG_SELECT_BG_BLACK);
    EXPECT_EQ(gMgSelectState.bgPrev, MG_SELECT_BG_PANEL);
    EXPECT_EQ(gMgSelectState.bgFade, 0);
    for (int f = 0; f < 9; ++f) {
        MgSelect_DrawBackground();
    }
    Mark();
    MgSelect_DrawBackground();
    EXPECT_TRUE(OpsOf(Written(), 0xFB).empty()) << "settled: the kind alone";
    EXPECT_EQ(OpsOf(Written(), 0xF6).size(), 1u) << "black is one fill";
}

TEST(MgSelectHumans, FirstHumanAndCount) {
    const struct {
        std::uint32_t mask;
        int first, count;
    } cases[] = {{0x0, -1, 0}, {0x1, 0, 1}, {0x6, 1, 2}, {0x8, 3, 1}, {0xFF, 0, 4}};
    for (const auto& c : cases) {
        MgSession session{};
        session.humans = static_cast<std::uint8_t>(c.mask);
        EXPECT_EQ(MgSelect_FirstHumanPlayer(c.mask & 0xF), c.first) << c.mask;
        EXPECT_EQ(MgSelect_CountHumans(&session), c.count) << c.mask;
    }
}

} // namespace
} // namespace KorvaneTest
