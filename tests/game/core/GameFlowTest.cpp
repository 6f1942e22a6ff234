// The main game thread's state loop on the running engine core, with the program's overlays played
// by scripted test functions.

#include "game/core/GameFlow.h"

#include "../DebugToolOverlays.h"
#include "../EngineFixture.h"
#include "../PadFixtures.h"
#include "../ScriptedOverlays.h"

#include "game/core/Application.h"
#include "game/core/BattleRules.h"
#include "game/core/BattleVisuals.h"
#include "game/core/EffectPhases.h"
#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"
#include "game/core/Video.h"
#include "game/fragments/battle/BattleActor.h"
#include "game/fragments/battle/BattleLoop.h"
#include "game/fragments/battle/BattleState.h"
#include "game/fragments/battle/CameraPrograms.h"
#include "game/fragments/battle/RandomTeams.h"
#include "game/save/SaveBanks.h"

#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/runtime/ConsoleLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Every overlay the state loop itself may run or load.
const std::vector<std::string> kOverlays = {
    "fragment1",  "fragment3",  "fragment9",  "fragment15", "fragment16", "fragment22", "fragment23",
    "fragment27", "fragment29", "fragment39", "fragment41", "fragment42", "fragment43", "fragment46",
    "fragment57", "fragment58", "fragment64", "fragment66", "fragment67", "fragment68", "fragment69",
    "fragment70", "fragment71", "fragment72", "fragment73", "fragment74", "fragment75", "fragment76",
    "fragment77", "fragment78", "fragment79", "fragment84", "fragment85", "fragment86",
};

// The application functions below carry no context argument, so they reach the fixture's log
// through this pointer. The fixture sets it in its constructor and clears it in its destructor, so
// it is valid only while a GameFlow test runs.
ScriptedOverlays* sOverlays = nullptr;

// Writes into the same log as the overlay runs, so a test can check that the aspect is forced
// before a tool starts and released after it ends.
void ForceAspect(std::int32_t on) {
    sOverlays->Note("aspect " + std::to_string(on));
}

std::int32_t HostEntries() {
    return 2;
}

void RunHostEntry(std::int32_t entry) {
    sOverlays->Note("host entry " + std::to_string(entry));
}

// Packs a title answer: the kind in bits 0 to 7, the type in bits 8 to 15 and the argument from
// bit 16 up. Command(2, 1, 5) is 0x00050102. A type above 255 would run into the argument.
std::uint32_t Command(std::uint32_t kind, std::uint32_t type, std::uint32_t argument) {
    return kind | type << 8 | argument << 16;
}

class GameFlow : public EngineTest {
  protected:
    // The record starts zeroed, so functions that are not set here stay null. A test that installs
    // its own record has to give these three again.
    GameFlow() {
        GameFlow_ResetForTests();
        sOverlays = &mOverlays;
        GameApplication app{};
        app.Port_SetForcedAspect = ForceAspect;
        app.PortDebug_GetEntryCount = HostEntries;
        app.PortDebug_RunEntry = RunHostEntry;
        Game_InstallApplication(&app);
    }
    // The body runs before the members are destroyed, so the application and the variable store
    // are detached while mOverlays and mVariables still exist. The store is detached in every
    // test, whether or not EnableDebugMenu was called.
    ~GameFlow() override {
        Game_InstallApplication(nullptr);
        CVarBridgeSetConsoleVariable(nullptr);
        GameFlow_ResetForTests();
        sOverlays = nullptr;
    }

    // Turns of the state loop from the state; the state at the start of each turn and after the
    // last. The heap is as it was after every run.
    std::vector<std::int32_t> Turns(std::int32_t from, int count) {
        // Holds count + 1 entries, since the state is read before each step and once more after
        // the last. One turn from the title to the main menu gives {1, 2}.
        std::vector<std::int32_t> states;
        RunGame([&] {
            // Naming the blank image's pixels makes a swap to it appear as "swap blank" in the
            // events, which is the text BlankSwaps looks for.
            NameBuffer(Video_GetBlankImage()->pixels, "blank");
            const std::int32_t before = Heap_GetFreeBytes();
            GameState_Set(from);
            for (int i = 0; i < count; ++i) {
                states.push_back(GameState_Get());
                GameMain_Step();
            }
            states.push_back(GameState_Get());
            EXPECT_EQ(Heap_GetFreeBytes(), before);
        });
        return states;
    }

    // Counts over the whole event log, so a test that calls Turns more than once has to call
    // ClearEvents in between to get the number for one run.
    int BlankSwaps() const {
        int n = 0;
        for (const std::string& e : Events()) {
            n += e == "swap blank" ? 1 : 0;
        }
        return n;
    }

    // The new store has to be on the bridge before the variable is set, because CVarSetInteger
    // names no store itself. Call this before Turns, since the state loop reads the setting while
    // it runs.
    void EnableDebugMenu() {
        mVariables = std::make_shared<Kit::ConsoleVariable>(nullptr);
        CVarBridgeSetConsoleVariable(mVariables);
        CVarSetInteger("gEnhancements.DebugMenu", 1);
    }

    ScriptedOverlays mOverlays{mRom, kOverlays};
    std::shared_ptr<Kit::ConsoleVariable> mVariables;
};

// Runs without the fixture, so it resets the state itself on both sides. Had the refused second
// set still moved the current state to the previous one, GameState_GetPrevious would answer 17
// instead of 0.
TEST(GameState, SettingTheCurrentStateChangesNothing) {
    GameFlow_ResetForTests();
    EXPECT_EQ(GameState_Set(17), 1);
    EXPECT_EQ(GameState_Set(17), 0);
    EXPECT_EQ(GameState_Get(), 17);
    EXPECT_EQ(GameState_GetPrevious(), 0) << "kept by the refused set";
    EXPECT_EQ(GameState_Set(1), 1);
    EXPECT_EQ(GameState_GetPrevious(), 17);
    GameFlow_ResetForTests();
}

// With no overlay linked the intro and the title answer 0: the game reaches the main menu and
// waits there one frame a turn.
TEST_F(GameFlow, WithoutOverlaysTheIntroAndTitleLeadToTheMainMenu) {
    ScriptedOverlays none(mRom, {});
    testing::internal::CaptureStderr();
    // The five turns run from 17 (intro) to 1 (title) to 2 (main menu), then stay there for three
    // more. Only those last three show a blank frame, hence the count of 3 below.
    EXPECT_EQ(Turns(GAME_STATE_INTRO, 5), (std::vector<std::int32_t>{17, 1, 2, 2, 2, 2}));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[fragment] this build has no overlay fragment15"), std::string::npos) << err;
    EXPECT_NE(err.find("[fragment] this build has no overlay fragment16"), std::string::npos) << err;
    EXPECT_EQ(GameState_GetPrevious(), 1);
    EXPECT_EQ(BlankSwaps(), 3) << "one frame for each main-menu turn";
}

// A turn that runs no handler waits a frame: under the run token, a loop that only read the state
// again would hang every game thread.
TEST_F(GameFlow, TurnsWithoutAHandlerWaitAFrameEach) {
    // Each state is expected to stay as it was, including 0 and the negative one, so an unhandled
    // number neither moves the game on nor is corrected.
    for (const std::int32_t state : {12, 0, 20, -3}) {
        SCOPED_TRACE(state);
        ClearEvents();
        EXPECT_EQ(Turns(state, 3), (std::vector<std::int32_t>{state, state, state, state}));
        EXPECT_EQ(BlankSwaps(), 3);
    }
}

TEST_F(GameFlow, TheAttractSequenceAlternatesBattlesAndMiniGamesAndReplaysTheIntro) {
    const std::uint8_t arenas[ATTRACT_ARENA_COUNT] = {11, 12, 13, 14, 15, 16};
    std::memcpy(gAttractArenas, arenas, sizeof arenas);
    // One answer for each run of the title. The first starts a battle with title argument 7, each
    // 1 is the same kind with argument 0 and moves the sequence on one step, and the final 0
    // leaves for the main menu. Seven answers match the seven "fragment16 0" lines expected below.
    mOverlays.Script("fragment16", {Command(1, 0, 7), 1, 1, 1, 1, 1, 0});
    std::int32_t titleArgument = -1;
    mOverlays.OnRun("fragment79", [&](std::uint32_t, void* pointer) {
        const auto* setup = static_cast<const BattleSetup*>(pointer);
        // Steps back 952 bytes from the record to where the block holding the team pair begins.
        // The size check then shows that the record lies inside a heap block large enough for a
        // TeamPairRecord and does not stand alone.
        const auto* pair = reinterpret_cast<const std::uint8_t*>(setup->record) - 952;
        mOverlays.Note("battle demo " + std::to_string(setup->demonstration) +
                       (setup->rules == BattleRules_Get(12) ? " rules 12" : " other rules") +
                       (Heap_GetBlockSize(pair) >= sizeof(TeamPairRecord) ? " pair" : " no pair") +
                       (mOverlays.Loaded("fragment27") ? " 27" : "") +
                       (mOverlays.Loaded("fragment86") ? " 86" : ""));
        // Keeps only what the first battle sees, because the later title answers carry argument 0.
        if (titleArgument < 0) {
            titleArgument = GameFlow_GetTitleArgument();
        }
        return 0u;
    });
    // The whole sequence passes inside a single turn: the title's handler goes round until the
    // title answers 0, so only the states 1 and 2 are seen.
    EXPECT_EQ(Turns(GAME_STATE_TITLE, 1), (std::vector<std::int32_t>{1, 2}));
    const std::string battle = "battle demo 1 rules 12 pair 27 86";
    // The mini-game steps leave no line of their own, so two title runs stand side by side where
    // one of them lies between. The battles of steps 0, 2 and 4 take the first three arenas, 11,
    // 12 and 13.
    EXPECT_EQ(mOverlays.Log(), (std::vector<std::string>{
                                   "fragment16 0",
                                   "fragment79 11",
                                   battle,         // 0
                                   "fragment16 0", // 1: mini-games
                                   "fragment16 0",
                                   "fragment79 12",
                                   battle,         // 2
                                   "fragment16 0", // 3
                                   "fragment16 0",
                                   "fragment79 13",
                                   battle, // 4
                                   "fragment16 0",
                                   "fragment15 0",
                                   "fragment67 0", // 5: the intro again
                                   "fragment16 0",
                               }));
    EXPECT_EQ(titleArgument, 7);
    // The arena list is global and the fixture does not reset it, so it would otherwise carry over
    // into later tests.
    std::memset(gAttractArenas, 0, sizeof gAttractArenas);
}

// The registry's battle overlay is the battle's own entry: the attract demonstration draws its
// teams from the arena's pool and plays two turns of its rules, each once its command clock has
// run out. The rules' thread ends with the battle.
TEST_F(GameFlow, TheAttractDemonstrationRunsTheBattleOverlaysEntry) {
    const std::uint8_t arenas[ATTRACT_ARENA_COUNT] = {11, 12, 13, 14, 15, 16};
    std::memcpy(gAttractArenas, arenas, sizeof arenas);
    // Linked entries run the real code and leave no line in the log. That is why the log expected
    // at the end holds only the two title runs, although the battle ran between them.
    mOverlays.Link("fragment79", Battle_OverlayEntry);
    mOverlays.Link("fragment86", RandomTeam_OverlayEntry);
    // Gives the battle's asset range its full length in zero bytes, so that reads of it find data
    // in the test cartridge.
    mRom.Put(BATTLE_ASSET_ROM_START,
             std::vector<std::uint8_t>(BATTLE_ASSET_ROM_END - BATTLE_ASSET_ROM_START));
    mOverlays.Script("fragment16", {Command(1, 0, 7), 0});
    // Arena 11 draws from pool 2.
    std::uint8_t pool[] = {6, 21, 22, 23, 24, 25, 26};
    // The pool is a count byte followed by its members, and drawing changes it: the count goes
    // from 6 to 0 over the battle. The array therefore has to be writable, and the global pointer
    // has to be cleared before this local array goes out of scope.
    gRandomTeamPools[2] = pool;
    // The rules play whole turns; the application hears of each turn's order.
    static int turns;
    // The counter is static because the listener is a lambda without captures. A static keeps its
    // value when the test is repeated in one process, so it is set to zero here; the same holds
    // for the actors list below.
    turns = 0;
    GameApplication app{};
    app.Port_SetForcedAspect = ForceAspect;
    app.PortDebug_GetEntryCount = HostEntries;
    app.PortDebug_RunEntry = RunHostEntry;
    app.Enh_OnTurnOrder = [](std::int32_t) { ++turns; };
    Game_InstallApplication(&app);
    // The scene loads once and is updated and drawn in every frame of the battle.
    static std::vector<std::int32_t> actors; // the camera commands, one a frame after the load
    actors.clear();
    Game::Battle::SetCameraCommandListenerForTests([](std::int32_t command) { actors.push_back(command); });
    // The clock has 16 bits and may wrap during the battle, so the difference is cut back to 16
    // bits below. From 0xFFFE to 0x0003 it still gives 5.
    const std::uint16_t clock = gEffectClock;
    ControllerServer controllers;
    ScopedEnv pads{"PORT_PADS", "2"};
    std::int32_t after = 0;
    // Goes to RunGame directly and not through Turns, because this battle needs the scheduler and
    // video options and the pads set up on the game's thread before the first turn.
    RunGame(
        [&] {
            Pad_Init();
            GameState_Set(GAME_STATE_TITLE);
            GameMain_Step();
            after = GameState_Get();
        },
        kScheduler | kVideo, 6000);
    Game::Battle::SetCameraCommandListenerForTests(nullptr);
    gRandomTeamPools[2] = nullptr;
    std::memset(gAttractArenas, 0, sizeof gAttractArenas);
    // Guards the two indexed reads that follow and asks for at least one frame. The commands must
    // be 0, then 3, then nothing but 2, so the frames number two fewer than the list.
    ASSERT_GE(actors.size(), 3u);
    EXPECT_EQ(actors[0], 0);
    EXPECT_EQ(actors[1], 3);
    const auto frames = static_cast<std::uint16_t>(std::count(actors.begin(), actors.end(), 2));
    EXPECT_EQ(frames, actors.size() - 2) << "nothing but frames after the load";
    EXPECT_EQ(static_cast<std::uint16_t>(gEffectClock - clock), frames) << "one draw a frame";
    EXPECT_EQ(gBattleSceneActive, 0u) << "inactive once the battle is over";
    EXPECT_EQ(pool[0], 0) << "six members drawn";
    EXPECT_EQ(turns, 2);
    EXPECT_EQ(after, GAME_STATE_MAIN_MENU);
    EXPECT_EQ(mOverlays.Log(), (std::vector<std::string>{"fragment16 0", "fragment16 0"}));
}

TEST_F(GameFlow, DebugCommandsOfTheTitleRunTheirToolsOrSetTheirState) {
    mOverlays.OnRun("fragment79", [&](std::uint32_t, void* pointer) {
        const auto* setup = static_cast<const BattleSetup*>(pointer);
        mOverlays.Note("battle demo " + std::to_string(setup->demonstration) +
                       (setup->rules == BattleRules_Get(12) ? " rules 12" : "") +
                       (mOverlays.Loaded("fragment27") ? " 27" : "") +
                       (mOverlays.Loaded("fragment86") ? " 86" : ""));
        return 0u;
    });
    // fragment43 has to be in memory by the time fragment46 runs, so the check is made from inside
    // the run; afterwards it could no longer be seen.
    mOverlays.OnRun("fragment46", [&](std::uint32_t, void*) {
        mOverlays.Note(mOverlays.Loaded("fragment43") ? "43 loaded" : "43 missing");
        return 0u;
    });
    mOverlays.OnRun("fragment58", [&](std::uint32_t, void* pointer) {
        // The present reads its round flag's 16 bits.
        mOverlays.Note("value " + std::to_string(*static_cast<const std::int16_t*>(pointer)));
        return 0u;
    });
    mOverlays.OnRun("fragment57", [&](std::uint32_t, void*) {
        mOverlays.Note(mOverlays.Loaded("fragment3") && mOverlays.Loaded("fragment64") ? "3 64 loaded"
                                                                                       : "missing");
        return 0u;
    });
    // The expected first word, 65537, is 0x00010001: both of its 16-bit halves are 1. The second
    // word is 0.
    mOverlays.OnRun("fragment1", [&](std::uint32_t, void* pointer) {
        const auto* words = static_cast<const std::uint32_t*>(pointer);
        mOverlays.Note("record " + std::to_string(words[0]) + " " + std::to_string(words[1]));
        return 0u;
    });
    mOverlays.OnRun("fragment67", [&](std::uint32_t argument, void* pointer) {
        // fragment67 is also run with arguments 2, 3 and 4. Its pointer is read as a credits
        // record only for argument 1, so that the other runs are not taken for one.
        if (argument == 1) {
            mOverlays.Note("credits mode " +
                           std::to_string(static_cast<const CreditsRecord*>(pointer)->mode));
        }
        return 0u;
    });
    // A command either sets a state and leaves the title at once, or runs its tool and brings the
    // title up again. In the second case the title's next answer, 0, leads to the main menu.
    struct Case {
        std::uint32_t type;
        std::uint32_t argument;
        std::vector<std::string> runs;
        std::int32_t state; // 0: the title goes on (to the main menu)
    };
    // Command 1 starts a battle in arena 5 that is no demonstration and has no fragment86 loaded,
    // unlike the attract battles. Commands 13 and 15 force the aspect around their tool. Command
    // 19 runs nothing, and the title simply comes up again.
    const Case cases[] = {
        {0, 0, {}, 12},
        {1, 5, {"fragment79 5", "battle demo 0 rules 12 27"}, 0},
        {2, 0, {}, 5},
        {3, 0, {}, 6},
        {4, 0, {}, 8},
        {5, 0, {}, 9},
        {6, 0, {}, 19},
        {7, 0, {"fragment46 0", "43 loaded"}, 0},
        {8, 0, {}, 10},
        {9, 0, {}, 4},
        {10, 0, {"fragment67 4"}, 0},
        {11, 0, {"fragment58 0", "value 0"}, 0},
        {12, 0, {"fragment67 1", "credits mode 3"}, 0},
        {13, 0, {"aspect 1", "fragment66 0", "aspect 0"}, 0},
        {14, 0, {}, 18},
        {15, 0, {"aspect 1", "fragment67 2", "aspect 0"}, 0},
        {16, 0, {"fragment67 3"}, 0},
        {17, 0, {"fragment57 0", "3 64 loaded"}, 0},
        {18, 0, {"fragment1 0", "record 65537 0"}, 0},
        {19, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("debug command " + std::to_string(c.type));
        // Empties the log between cases. The functions set with OnRun stay in place, as the later
        // cases still depend on them.
        mOverlays.Clear();
        mOverlays.Script("fragment16", {Command(2, c.type, c.argument), 0});
        std::vector<std::string> expected{"fragment16 0"};
        expected.insert(expected.end(), c.runs.begin(), c.runs.end());
        // The second title run is expected only where no state is set. After a state command the
        // scripted 0 is left unused.
        if (c.state == 0) {
            expected.push_back("fragment16 0");
        }
        const std::vector<std::int32_t> states = Turns(GAME_STATE_TITLE, 1);
        EXPECT_EQ(states.back(), c.state != 0 ? c.state : GAME_STATE_MAIN_MENU);
        EXPECT_EQ(mOverlays.Log(), expected);
    }
}

TEST_F(GameFlow, TheDebugSelectScreenRunsEachChoiceAndReturnsToIt) {
    EnableDebugMenu();
    PlaceDebugTools(mOverlays);
    // Choices 4 and 16 need a known cartridge in port 1, which there is not; 14 runs nothing; 17
    // and 18 are the host's two entries, 20 is past them.
    mOverlays.Script("fragment68", {3, static_cast<std::uint32_t>(-1), 4, 16, 14, 17, 18, 20, 0});
    EXPECT_EQ(Turns(GAME_STATE_DEBUG_OR_OPTIONS, 1), (std::vector<std::int32_t>{11, 2}));
    EXPECT_EQ(mOverlays.Log(),
              (std::vector<std::string>{"fragment68 0", "fragment77 0", "fragment68 3", "fragment68 3",
                                        "fragment68 4", "fragment68 16", "fragment68 14", "host entry 0",
                                        "fragment68 17", "host entry 1", "fragment68 18", "fragment68 20"}));

    const struct {
        std::uint32_t choice;
        const char* tool;
    } tools[] = {{1, "fragment69"},  {2, "fragment70"}, {3, "fragment77"},  {5, "fragment75"},
                 {6, "fragment76"},  {7, "fragment71"}, {8, "fragment72"},  {9, "fragment73"},
                 {10, "fragment74"}, {11, "fragment9"}, {12, "fragment84"}, {13, "fragment85"},
                 {15, "fragment41"}};
    for (const auto& t : tools) {
        SCOPED_TRACE(t.tool);
        mOverlays.Clear();
        // Each tool gets one choice and then the 0 that leaves. The second run of the screen must
        // show the choice just made, which proves that control came back after the tool.
        mOverlays.Script("fragment68", {t.choice, 0});
        Turns(GAME_STATE_DEBUG_OR_OPTIONS, 1);
        EXPECT_EQ(mOverlays.Log(), (std::vector<std::string>{"fragment68 0", std::string(t.tool) + " 0",
                                                             "fragment68 " + std::to_string(t.choice)}));
    }
}

TEST_F(GameFlow, WithoutTheDebugMenuStateElevenIsTheOptions) {
    for (const std::uint32_t result : {1u, 0u}) {
        SCOPED_TRACE(result);
        mOverlays.Clear();
        // The overlay's answer picks the next state: 1 goes back to the title (state 1) and 0 goes
        // on to the main menu (state 2).
        mOverlays.Script("fragment22", {result});
        EXPECT_EQ(Turns(GAME_STATE_DEBUG_OR_OPTIONS, 1).back(), result != 0 ? 1 : 2);
        EXPECT_EQ(mOverlays.Log(), std::vector<std::string>{"fragment22 0"});
    }
}

TEST_F(GameFlow, TheFatalErrorReturnsTheHeapToItsGameMarkAndRunsItsScreen) {
    int marker = 0;
    std::int32_t freeAtScreen = 0;
    // The free size is taken while the screen runs, since that moment cannot be seen from outside.
    // It starts at 0, so the check for more than 0 also fails if the screen never ran.
    mOverlays.OnRun("fragment23", [&](std::uint32_t, void*) {
        freeAtScreen = Heap_GetFreeBytes();
        return 0u;
    });
    RunGame([&] {
        NameBuffer(Video_GetBlankImage()->pixels, "blank");
        Heap_PushTag(GAME_TAG('G', 'A', 'M', 'E'));
        const std::int32_t atMark = Heap_GetFreeBytes();
        // The two allocations and the "loop" mark stand for what a game has open when the error
        // strikes. All of it has to go, down to the GAME mark but not the mark itself. A failed
        // ASSERT here leaves only the lambda, and the checks after RunGame still run.
        ASSERT_NE(Heap_Alloc(1000, 0), nullptr);
        Heap_PushTag(GAME_TAG('l', 'o', 'o', 'p'));
        ASSERT_NE(Heap_Alloc(500, 1), nullptr);
        GameFlow_RunFatalError(7, &marker);
        EXPECT_EQ(Heap_GetFreeBytes(), atMark);
        EXPECT_EQ(Video_GetBlankColour(), 1);
        const HeapTagMarkBody* mark = Heap_GetState()->latestMark;
        ASSERT_NE(mark, nullptr);
        // latestMark points at the body of the mark, which lies after the block header. Stepping
        // back by the header's size reaches the whole mark, whose userWord holds the tag.
        EXPECT_EQ(reinterpret_cast<const HeapTagMark*>(reinterpret_cast<const std::uint8_t*>(mark) -
                                                       sizeof(HeapBlockHeader))
                      ->header.userWord,
                  static_cast<std::uint64_t>(GAME_TAG('G', 'A', 'M', 'E')));
        Heap_PopTag(GAME_TAG('G', 'A', 'M', 'E'));
    });
    ASSERT_EQ(mOverlays.Runs().size(), 1u);
    EXPECT_EQ(mOverlays.Runs()[0].name, "fragment23");
    EXPECT_EQ(mOverlays.Runs()[0].argument, 7u);
    EXPECT_EQ(mOverlays.Runs()[0].pointer, &marker);
    EXPECT_GT(freeAtScreen, 0);
    EXPECT_GE(BlankSwaps(), 10) << "ten video frames first";
}

// The front end's one-time start-up reads the options bank, both copies, and checks that bank
// itself; the bank goes again with the "BKUP" mark, the Cartlink scan has its own, and a second call
// does nothing.
TEST_F(GameFlow, TheOptionsBankIsReadOnceFromItsOwnPages) {
    struct Transfer {
        std::uint32_t page;
        std::uint32_t count;
        std::int32_t write;
    };
    static std::vector<Transfer> sTransfers;
    sTransfers.clear();
    // A flash that records each transfer, reads as zeros and drops what is written. The list is
    // static because the device's functions take no context.
    const SaveFlashDevice device{
        [](void* buffer, std::uint32_t page, std::uint32_t count, std::int32_t write) {
            sTransfers.push_back({page, count, write});
            if (write == 0) {
                std::memset(buffer, 0, count * SAVE_FLASH_PAGE_SIZE);
            }
            return 0;
        },
        [](std::uint32_t) { return 0; }, [] {}, [] { return 0; }};
    Save_SetFlashDeviceForTests(&device);
    RunGame([&] {
        const std::int32_t before = Heap_GetFreeBytes();
        // The second call must add no transfers. If it repeated the work, the count of six below
        // would not hold.
        Game_InitOnce();
        Game_InitOnce();
        EXPECT_EQ(Heap_GetFreeBytes(), before);
        EXPECT_EQ(gSaveBanks[SAVE_BANK_OPTIONS].working, nullptr);
    });
    Save_SetFlashDeviceForTests(nullptr);
    Save_ResetForTests();
    // The options read the bank, then the Cartlink scan reads it again in its own region and writes
    // it once (the blank flash left its records reset).
    ASSERT_EQ(sTransfers.size(), 6u);
    // The transfers come in pairs, one for each copy of the bank, at pages 384 and 896. Transfers
    // 0 and 1 are the options' read, 2 and 3 the scan's read, and 4 and 5 the scan's write.
    for (std::size_t i = 0; i < sTransfers.size(); ++i) {
        EXPECT_EQ(sTransfers[i].page, i % 2 == 0 ? 384u : 896u) << i;
        EXPECT_EQ(sTransfers[i].count, SAVE_BANK3_SIZE / SAVE_FLASH_PAGE_SIZE) << i;
        EXPECT_EQ(sTransfers[i].write, i < 4 ? 0 : 1) << i;
    }
}

// The start-up of the main thread, then its first turns without overlays.
TEST_F(GameFlow, TheStartUpPreparesTheRunAndTheLoopStartsWithTheIntro) {
    ControllerServer controllers;
    ScopedEnv pads{"PORT_PADS", "2"};
    Bytes table;
    // Fills the table with big-endian words whose value tells their index: entry i holds 0x100000
    // + i, so entry 18 must come back as 0x100012.
    for (std::uint32_t i = 0; 4 * i < ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START; ++i) {
        PutBe32(table, 4 * i, 0x100000u + i);
    }
    mRom.Put(ROM_ASSET_TABLE_ROM_START, table);
    RunGame([&] {
        const std::int32_t before = Heap_GetFreeBytes();
        Game_Init();
        // Setting the control word answers the one that was in force, so this call reads what
        // Game_Init left. It also replaces it with 0.
        EXPECT_EQ(Port_SetFpuControl(0), 0x01000C01u);
        EXPECT_EQ(Pad_GetConnectedMask(), 0x3);
        EXPECT_EQ(RomAssetTable_GetOffset(18), 0x100012u);
        EXPECT_EQ(GameState_Get(), GAME_STATE_INTRO);
        EXPECT_EQ(Heap_GetFreeBytes(), before - static_cast<std::int32_t>(sizeof(HeapTagMark)))
            << "only the GAME mark stays";
        GameMain_Step();
        GameMain_Step();
        EXPECT_EQ(GameState_Get(), GAME_STATE_MAIN_MENU);
        // Game_Init leaves its mark on the heap, and the test has to take it off again before the
        // run ends.
        Heap_PopTag(GAME_TAG('G', 'A', 'M', 'E'));
        Pad_ResetForTests();
    });
    EXPECT_EQ(mOverlays.Log(), (std::vector<std::string>{"fragment15 0", "fragment67 0", "fragment16 0"}));
}

} // namespace
} // namespace KorvaneTest
