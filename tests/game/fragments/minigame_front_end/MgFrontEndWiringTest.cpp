// The front end as the program reaches it: the mode's dispatcher runs the overlay's registry entry
// for MG_NUMBER_FRONT_END on the running engine with scripted controllers, over a table set of the
// test's own: the program's own screens played through to their results (a game, the quiz, back),
// and screens of the test's own that choose a game; the controllers are not
// read while the save dialog shows a message; the layers' callbacks resolve through the front end's
// code-address table, which the program binds as it loads the front end.

#include "../minigame_library/MgWiringFixture.h"
#include "FakeScreens.h"
#include "FrontEndTables.h"

#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_00/Minigame00.h"
#include "game/fragments/minigame_05/Minigame05.h"
#include "game/fragments/minigame_08/Minigame08.h"
#include "game/fragments/minigame_front_end/MgFrontEnd.h"
#include "game/fragments/minigame_front_end/MgGameSelect.h"
#include "game/fragments/minigame_front_end/MgGuide.h"
#include "game/fragments/minigame_front_end/MgMenuScreens.h"
#include "game/fragments/minigame_front_end/MgPointer.h"
#include "game/fragments/minigame_front_end/MgSelect.h"
#include "game/fragments/minigame_front_end/MgSeries.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/fragments/minigame_library/MgTween.h"
#include "game/graphics/ModelLoader.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/CrossCheck.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <iterator>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

using Calls = std::vector<std::string>;

constexpr std::uint16_t kA = 0x8000, kB = 0x4000, kDown = 0x0400, kRight = 0x0100;
// Long enough for any screen's panels to arrive or leave and the pointer to stop.
constexpr std::size_t kSettle = 60;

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

// A single game of computers whose overlay is absent ends as the other exit does: the front end
// comes back at its mode menu, where a person is read, not at the game select, whose computer would
// choose the absent game again for ever. One line says what happened.
TEST_F(MgFrontEndWiring, AnAbsentGameOfComputersTakesTheFrontEndBackToItsModeMenu) {
    mScript.reset();
    testing::internal::CaptureStderr();
    ChooseAbsentGameThroughTheScreens(5, "fragment54");
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string line = "[minigame] mini-game 5 (fragment54) is absent: it ends as the other exit\n";
    EXPECT_NE(errors.find(line), std::string::npos) << errors;
    EXPECT_EQ(errors.find(line), errors.rfind(line)) << "one line";
    EXPECT_EQ(gMgSelectState.phase, MG_SELECT_MODE_MENU);
    EXPECT_EQ(gMgSession.seriesMode, 0) << "the single game's mode is over";
    ExpectLetGo();
}

// A game's entry run with room left in the heap for its display-list buffers, not its framebuffers.
template <const FragmentRegistryEntry* Game>
std::uint32_t WithoutRoom(std::uint32_t argument, void* session) {
    void* filler = Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - 0x90000), 1);
    const std::uint32_t outcome = Game->entry(argument, session);
    Heap_Free(filler);
    return outcome;
}

// A game that cannot run, without room for its screen (its own opening or the run pattern's) or
// refusing its data (the race without its scene), is booked as an absent one is: a single game of
// computers comes back to the mode menu rather than to the game select, whose computer would choose
// it again for ever. The game's own line says why.
TEST_F(MgFrontEndWiring, AGameOfComputersThatCannotRunTakesTheFrontEndBackToItsModeMenu) {
    mScript.reset();
    const struct {
        std::int32_t game;
        const char* overlay;
        FragmentEntryFunction entry;
        const char* line;
    } cases[] = {
        {5, "fragment54", &WithoutRoom<&gMinigame05Fragment>,
         "[minigame] mini-game 5 found no room for its screen; it is left\n"},
        {0, "fragment49", &WithoutRoom<&gMinigame00Fragment>,
         "[minigame] mini-game 0 found no room for its screen; it is left\n"},
        {8, "fragment55", gMinigame08Fragment.entry,
         "[minigame] the four-lane race's scene or speeds are missing from the game data; it cannot run\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overlay);
        testing::internal::CaptureStderr();
        ChooseAbsentGameThroughTheScreens(c.game, c.overlay, 6000, c.entry);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find(c.line), std::string::npos) << errors;
        EXPECT_EQ(errors.find(c.line), errors.rfind(c.line)) << "one line";
        EXPECT_EQ(gMgSelectState.phase, MG_SELECT_MODE_MENU);
        EXPECT_EQ(gMgSession.seriesMode, 0) << "the single game's mode is over";
        ExpectLetGo();
    }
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

// A heap without room for the front end's screen, or for its display-list buffers, ends the mode
// with a message rather than wait for a fade that cannot come: 0x90000 bytes hold the buffers but
// not the framebuffers, 0x7F000 the framebuffers but not the buffers' 0x80000.
TEST_F(MgFrontEndWiring, WithoutRoomForItsScreenTheFrontEndEndsTheMode) {
    for (const std::int32_t room : {0x90000, 0x7F000}) {
        SCOPED_TRACE(room);
        mOverlays.Clear();
        testing::internal::CaptureStderr();
        OnGameThread([room] {
            Pad_Init();
            void* filler = Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - room), 1);
            MgSession_Dispatch(0);
            Heap_Free(filler);
        });
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::string line = "[minigame] the front end found no room for its screen\n";
        EXPECT_NE(errors.find(line), std::string::npos) << errors;
        EXPECT_EQ(errors.find(line), errors.rfind(line)) << "one line";
        EXPECT_EQ(gMgSelectState.result, MG_NUMBER_END);
        EXPECT_EQ(Log(), (std::vector<std::string>{}));
    }
}

// The series' tables as a table set gives them: every card gives its 3 tokens to the game's
// winners and the game is picked by the roulette, a die of side 100, stage entries for the default
// creatures, and the library's session routines at their console addresses (the series tally
// counts the winners' creatures). Cleared again at the end.
class SeriesTables {
  public:
    explicit SeriesTables(ScriptedOverlays& overlays) {
        for (MgCardSet& set : gMgEventCardSets) {
            for (MgCardTriple& card : set.cards) {
                card = MgCardTriple{3, MG_CARD_GIVE, 0};
            }
        }
        for (int k = 0; k < MG_DIE8_CORNERS; ++k) {
            gMgDie8RestCorners[k] = Vec3f{k & 1 ? 50.0f : -50.0f, k & 2 ? 50.0f : -50.0f, k & 4 ? 50.0f : -50.0f};
        }
        const std::int32_t faces[MG_DIE8_FACES][4] = {{0, 2, 4, 6}, {1, 3, 5, 7}, {0, 1, 4, 5},
                                                       {2, 3, 6, 7}, {0, 1, 2, 3}, {4, 5, 6, 7}};
        std::memcpy(gMgDie8Faces, faces, sizeof faces);
        for (int k = 0; k < MG_ROSTER_ENTRIES; ++k) {
            gMgDefaultSpecies[k] = static_cast<std::uint8_t>(100 + k);
            gMgStageEntries[k].species = static_cast<std::uint32_t>(100 + k);
            gMgStageEntries[k].scale = 1.0f;
        }
        const struct {
            MgLibraryRoutine routine;
            GameFunction function;
        } routines[] = {{MG_LIB_LOAD_ROSTERS, reinterpret_cast<GameFunction>(&MgSession_LoadRosters)},
                        {MG_LIB_SET_HUMANS, reinterpret_cast<GameFunction>(&MgSession_AssignCreatures)},
                        {MG_LIB_RESET_ROSTERS, reinterpret_cast<GameFunction>(&MgSession_ResetRosters)},
                        {MG_LIB_COUNT_CREATURE_USE, reinterpret_cast<GameFunction>(&MgSession_TallySeriesWin)}};
        for (const auto& r : routines) {
            gMgLibraryAddresses[r.routine] = overlays.AddFunction("fragment64", 0x100u * (r.routine + 1), r.function);
        }
    }
    ~SeriesTables() {
        std::memset(gMgEventCardSets, 0, sizeof gMgEventCardSets);
        std::memset(gMgDie8RestCorners, 0, sizeof gMgDie8RestCorners);
        std::memset(gMgDie8Faces, 0, sizeof gMgDie8Faces);
        std::memset(gMgDefaultSpecies, 0, sizeof gMgDefaultSpecies);
        std::memset(gMgStageEntries, 0, sizeof gMgStageEntries);
        std::memset(gMgLibraryAddresses, 0, sizeof gMgLibraryAddresses);
    }
    SeriesTables(const SeriesTables&) = delete;
    SeriesTables& operator=(const SeriesTables&) = delete;
};

// The twelve mini-games' overlays.
constexpr const char* kGameOverlays[MG_GAME_COUNT] = {"fragment49", "fragment47", "fragment53", "fragment50",
                                                      "fragment51", "fragment54", "fragment52", "fragment59",
                                                      "fragment55", "fragment60", "fragment56", "fragment61"};

class MgSeriesWiring : public MgFrontEndWiring {
  protected:
    // Every mini-game of the series is won by the players of the next entry of the list (a bit
    // mask), as its results would mark them, and ends with outcome 2; each run notes the tokens and
    // the winners' creature wins the session held when it started.
    void WinnersOfEachGame(std::vector<std::uint8_t> winners) {
        mWinners = std::move(winners);
        for (const char* name : kGameOverlays) {
            mOverlays.OnRun(name, [this](std::uint32_t, void* pointer) {
                auto* s = static_cast<MgSession*>(pointer);
                const std::uint8_t mask = mGames < mWinners.size() ? mWinners[mGames] : 1;
                ++mGames;
                std::string note = "tokens";
                for (const MgScore& score : s->entries) {
                    note += " " + std::to_string(score.tokens);
                }
                int wins = 0;
                for (const MgScore& score : s->entries) {
                    wins = std::accumulate(std::begin(score.winsByCreature), std::end(score.winsByCreature), wins);
                }
                mOverlays.Note(note + " wins " + std::to_string(wins));
                for (int p = 0; p < MG_PLAYERS; ++p) {
                    auto& flags = s->entries[p].flags;
                    flags = static_cast<std::uint8_t>((mask >> p & 1) != 0 ? flags | MG_FLAG_LEADER : flags & ~MG_FLAG_LEADER);
                }
                return 2u;
            });
        }
    }
    // The menus to a series with player 1 and three computers at level 0; then controller 1 takes
    // the goal down twice to 5 and confirms, presses A every 8 frames through the series (a human
    // answering every prompt), and once the front end is back at its mode menu presses B until the
    // mode ends.
    void PlaySeries() {
        std::vector<PadFrame> menus = Port1Presses({{0, kSettle}, {kDown, kSettle}, {kA, kSettle}, {kDown, kSettle},
                                                    {kA, kSettle}, {kDown, kSettle}, {kA, kSettle}});
        std::size_t goalReads = 0;
        mScript.reset();
        mScript = std::make_unique<ScriptedPads>(
            std::move(menus),
            [&goalReads](std::size_t read) {
                const MgSelectState& s = gMgSelectState;
                if (s.phase == MG_SELECT_SERIES && s.series.state == MG_SERIES_GOAL) {
                    ++goalReads;
                    return Port1(goalReads == 40 || goalReads == 50 ? kDown : goalReads == 70 ? kA : 0);
                }
                if (s.phase == MG_SELECT_MODE_MENU && goalReads > 0) {
                    return Port1(read % 40 == 0 ? kB : 0);
                }
                return Port1(read % 8 == 0 ? kA : 0);
            },
            30000);
        OnGameThread(
            [] {
                Pad_Init();
                MgSession_Dispatch(0);
            },
            40000);
    }

    SeriesTables mSeriesTables{mOverlays};
    std::vector<std::uint8_t> mWinners;
    std::size_t mGames = 0;
};

// A whole series through the program's own screens: the goal set to 5, the turns thrown by the
// human and the computers, each game won by player 1 and booked by the dispatcher (the tally counts
// the creature's win), his tokens given by the cards (3, then up to the goal), the human winner
// without a cartridge shown and seen off, the scores reset and the front end back at its mode menu,
// where B ends the mode.
TEST_F(MgSeriesWiring, AHumanWinsASeriesToTheGoal) {
    WinnersOfEachGame({0x1, 0x1});
    PlaySeries();
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 4u) << ::testing::PrintToString(log);
    EXPECT_EQ(log[1], "tokens 0 0 0 0 wins 0");
    EXPECT_EQ(log[3], "tokens 3 0 0 0 wins 1");
    EXPECT_EQ(gMgSelectState.result, MG_NUMBER_END);
    EXPECT_EQ(gMgSelectState.phase, MG_SELECT_MODE_MENU);
    EXPECT_EQ(gMgSelectState.series.state, MG_SERIES_LEAVE);
    EXPECT_EQ(gMgSelectState.series.outcome, MG_SERIES_NO_CARTRIDGE);
    EXPECT_EQ(gMgSession.goal, 5);
    EXPECT_EQ(gMgSession.seriesStarted, 0);
    EXPECT_EQ(gMgSession.humans, 0x1);
    for (const MgScore& score : gMgSession.entries) {
        EXPECT_EQ(score.tokens, 0);
        EXPECT_EQ(score.flags & (MG_SCORE_GOAL_REACHED | MG_SCORE_TOP | MG_FLAG_LEADER), 0);
    }
    EXPECT_EQ(std::popcount(static_cast<unsigned>(gMgSession.played)), 2) << "two games of the roulette";
    ExpectLetGo();
}

// Two winners of the first game: the dispatcher's tie-break quiz makes player 3 the only one; player
// 3, a computer, wins the series and the award goes straight to the closing wait, which controller 1
// ends.
TEST_F(MgSeriesWiring, AComputerWinsAfterATieBreak) {
    WinnersOfEachGame({0x5, 0x4});
    mOverlays.OnRun("fragment45", [this](std::uint32_t, void*) {
        mOverlays.Note("quiz " + std::to_string(gQuizRequest.kind) + " players " + std::to_string(gQuizRequest.players));
        gQuizRequest.answer = 2;
        return 0u;
    });
    PlaySeries();
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 6u) << ::testing::PrintToString(log);
    EXPECT_EQ(log[2], "fragment45 0");
    EXPECT_EQ(log[3], "quiz 8 players 65") << "the human player 1 and the computer player 3";
    EXPECT_EQ(log[5], "tokens 0 0 3 0 wins 1");
    EXPECT_EQ(gMgSelectState.series.outcome, MG_SERIES_COMPUTER);
    EXPECT_EQ(gMgSelectState.series.state, MG_SERIES_LEAVE);
    EXPECT_EQ(gMgSelectState.result, MG_NUMBER_END);
    EXPECT_EQ(gMgSession.seriesStarted, 0);
    ExpectLetGo();
}

// The state snapshot reads the session and, while the front end runs, its selection record: the
// series' fields, its game select's and the navigation table.
TEST_F(MgFrontEndWiring, TheSnapshotShowsTheSessionAndTheSelection) {
    UsingFakeScreens screens;
    ScriptScreen("ModeMenu", {MG_MODE_MENU_BUSY});
    std::string during;
    gFakeScreens.onUpdate = [&during](const std::string&) {
        if (!during.empty()) {
            return;
        }
        MgSession& s = gMgSession;
        s.kind = 1;
        s.level = 2;
        s.humans = 0x5;
        s.game = 7;
        s.goal = 6;
        for (int p = 0; p < MG_PLAYERS; ++p) {
            s.entries[p].tokens = p + 1;
        }
        s.played = 0x21;
        const std::uint8_t round[4] = {2, 3, 0, 1};
        std::memcpy(s.round, round, sizeof round);
        s.seriesStarted = 1;
        s.steadyCount = 2;
        MgSeries& series = gMgSelect->series;
        series.state = 3;
        series.sub = 4;
        series.mode = 5;
        series.next = 2;
        series.outcome = 1;
        series.frames = 77;
        series.game = 4;
        series.player = 2;
        series.die.result = 3;
        series.die.state = 5;
        MgGameSelect& menu = series.gameSelect;
        menu.state = 1;
        menu.cursor = 6;
        menu.target = 7;
        menu.mode = 0;
        menu.player = -1;
        menu.roulettePhase = 1;
        menu.flags = 0x80;
        gMgSelectNav[0][1] = 4;
        gMgSelectNav[11][3] = 9;
        char buffer[4096];
        during.assign(buffer, Snapshot_Write(buffer, sizeof buffer));
    };
    Run();
    gMgSelectNav[0][1] = 0;
    gMgSelectNav[11][3] = 0;
    std::string nav = "\"SEL_nav\":[0,4";
    for (int i = 2; i < 47; ++i) {
        nav += ",0";
    }
    nav += ",9]";
    for (const std::string& member :
         {std::string("\"MG_kind\":1,\"MG_level\":2,\"MG_humans\":5,\"MG_game\":7,\"MG_goal\":6,"
                      "\"MG_tokens\":[1,2,3,4],\"MG_played\":33,\"MG_round\":[2,3,0,1,1,2],\"QZ_answer\":"),
          std::string("\"SEL_phase\":0,\"SEL_state\":3,\"SEL_sub\":4,\"SEL_mode\":5,\"SEL_next\":2,"
                      "\"SEL_outcome\":1,\"SEL_frames\":77,\"SEL_game\":4,\"SEL_player\":2,\"SEL_die\":3,"
                      "\"SEL_diephase\":5,\"SEL_menu\":[1,6,7,0,-1,1,128],"),
          nav}) {
        EXPECT_NE(during.find(member), std::string::npos) << member << " in " << during;
    }
    char buffer[4096];
    const std::string after(buffer, Snapshot_Write(buffer, sizeof buffer));
    EXPECT_EQ(after.find("SEL_"), std::string::npos) << "the front end has gone: " << after;
}

// The table the program binds as it loads the front end: while the front end runs, the callbacks'
// addresses in its window (its data's, out of order as the data names them) reach its functions.
TEST_F(MgFrontEndWiring, TheCallbacksAddressesReachTheFrontEndsFunctionsWhileItRuns) {
    FragmentLocation where{};
    ASSERT_EQ(Fragment_Find(MG_FRONT_END_NAME, &where), 1);
    const std::uint32_t window = 0x81000000u + (where.defaultSlot << 20);
    gMgFrontEndRomStart = where.romStart;
    for (std::uint32_t i = 0; i < MG_FE_CALLBACKS; ++i) {
        // Reversed, so the addresses stay apart whatever the count.
        gMgFrontEndCallbackAddresses[i] = window + 0x10000u + 0x100u * (MG_FE_CALLBACKS - 1 - i);
    }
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
        {MG_FE_STAGE_CAMERA, MgCode(&MgStage_CameraCallback)},
        {MG_FE_DIE_DRAW_SPOT_MODEL, MgCode(&MgDie8_DrawSpotModel)},
        {MG_FE_EVENT_CARDS_DRAW_MODEL, MgCode(&MgEventCards_DrawModel)},
    };
    std::vector<std::uint64_t> reached;
    std::uint64_t between = 1;
    UsingFakeScreens screens;
    ScriptScreen("ModeMenu", {MG_MODE_MENU_BUSY});
    gFakeScreens.onUpdate = [&](const std::string&) {
        if (!reached.empty()) {
            return;
        }
        for (const auto& c : cases) {
            reached.push_back(Port_CodeAddressToHost(gMgFrontEndCallbackAddresses[c.index]));
        }
        between = Port_CodeAddressToHost(window + 0x10004u);
    };
    Run();
    ASSERT_EQ(reached.size(), std::size(cases));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(reached[k], reinterpret_cast<std::uintptr_t>(cases[k].function)) << cases[k].index;
    }
    EXPECT_EQ(between, 0u) << "no callback there";
    gMgFrontEndRomStart = 0;
    std::memset(gMgFrontEndCallbackAddresses, 0, sizeof gMgFrontEndCallbackAddresses);
}

} // namespace
} // namespace KorvaneTest
