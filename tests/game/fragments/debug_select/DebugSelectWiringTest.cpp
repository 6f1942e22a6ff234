// State 11 with the debug menu on: the handler dispatches every item through the tool tables (the
// debug select and the tools scripted), and the debug select itself, driven by scripted controllers,
// runs a tool, reopens on its row and leaves to the main menu with B.

#include "DebugToolsFixture.h"

#include "../../PadFixtures.h"

#include "game/core/DebugTools.h"
#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/fragments/debug_select/DebugSelect.h"
#include "game/fragments/debug_select/DebugToolFrame.h"

#include "port/runtime/BootScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

using DebugTools = DebugToolTest;

// The select answers the items in turn (scripted); each item's tool runs as the tables say and the
// select reappears with the item as its previous one.
TEST_F(DebugTools, EveryItemRunsItsToolAndTheSelectReturnsOnItsRow) {
    const struct {
        std::int32_t item;
        std::uint32_t present;
        std::vector<std::string> runs;
    } cases[] = {
        {1, 0, {"fragment69 0"}},  {2, 0, {"fragment70 0"}},  {3, 0, {"fragment77 0"}},
        {4, 0, {}},                {4, 1, {"fragment78 0"}},  {5, 0, {"fragment75 0"}},
        {6, 0, {"fragment76 0"}},  {7, 0, {"fragment71 0"}},  {8, 0, {"fragment72 0"}},
        {9, 0, {"fragment73 0"}},  {10, 0, {"fragment74 0"}}, {11, 0, {"fragment9 0"}},
        {12, 0, {"fragment84 0"}}, {13, 0, {"fragment85 0"}}, {14, 1, {}},
        {15, 0, {"fragment41 0"}}, {16, 0, {}},
        {16, 1, {"fragment42 0", "libraries loaded inside item"}},
        {17, 0, {"host entry 0"}}, {19, 0, {"host entry 2"}}, {20, 1, {}},
    };
    mOverlays.OnRun("fragment42", [&](std::uint32_t, void*) {
        const bool loaded = mOverlays.Loaded("fragment29") && mOverlays.Loaded("fragment39");
        const HeapTagMarkBody* mark = Heap_GetState()->latestMark;
        const bool item = mark != nullptr &&
                          reinterpret_cast<const HeapTagMark*>(reinterpret_cast<const std::uint8_t*>(mark) -
                                                               sizeof(HeapBlockHeader))
                                  ->header.userWord == static_cast<std::uint64_t>(GAME_TAG('i', 't', 'e', 'm'));
        mOverlays.Note(loaded && item ? "libraries loaded inside item" : "libraries missing");
        return 0u;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " cartridge " << c.present);
        mOverlays.Clear();
        mPresent = c.present;
        mOverlays.Script("fragment68", {static_cast<std::uint32_t>(c.item), 0});
        EXPECT_EQ(Turn(GAME_STATE_DEBUG_OR_OPTIONS), GAME_STATE_MAIN_MENU);
        std::vector<std::string> expected{"fragment68 0"};
        expected.insert(expected.end(), c.runs.begin(), c.runs.end());
        expected.push_back("fragment68 " + std::to_string(c.item));
        EXPECT_EQ(Log(), expected);
    }
}

// A boot-scene item is taken once in place of the select's first answer: item 4 without a cartridge
// runs nothing, and the select then opens on its row.
TEST_F(DebugTools, ABootSceneItemStandsInForTheFirstAnswer) {
    ScopedEnv scene("PORT_BOOT_SCENE", "debug:4");
    Port::ResetBootSceneForTests();
    mOverlays.Script("fragment68", {0});
    testing::internal::CaptureStderr();
    EXPECT_EQ(Turn(GAME_STATE_DEBUG_OR_OPTIONS, 0), GAME_STATE_MAIN_MENU) << "not armed before the title";
    mOverlays.Clear();
    mOverlays.Script("fragment68", {0});
    std::int32_t after = 0;
    OnGameThread([&] {
        BootScene_Enter();
        GameState_Set(GAME_STATE_DEBUG_OR_OPTIONS);
        GameMain_Step();
        after = GameState_Get();
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(after, GAME_STATE_MAIN_MENU);
    EXPECT_EQ(Log(), std::vector<std::string>{"fragment68 4"}) << "no select before the item";
    EXPECT_NE(err.find("debug menu choice 4"), std::string::npos) << err;
    Port::ResetBootSceneForTests();
}

// The program's own select: up from row 0 reaches "Credits" (host entry 2), A runs it, the select
// reopens on that row so A runs it again; then a stand-in tool leaves at once with its notice, which
// the select shows on its next visit, and B leaves to the main menu.
TEST_F(DebugTools, TheSelectRunsAToolReopensOnItsRowAndLeavesWithB) {
    mOverlays.Link(DEBUG_SELECT_NAME, gDebugSelectFragment.entry);
    // A tool this build lacks answers as the stand-ins do.
    mOverlays.Link("fragment69", [](std::uint32_t, void*) -> std::uint32_t {
        DebugTool_ReportUnavailable("Model and animation viewer");
        return 0;
    });
    ControllerServer controllers;
    ScopedEnv pads("PORT_PADS", "2");
    ScriptedPads script(Port1Presses({{0, 20},
                                      {PAD_BUTTON_D_UP, 2},
                                      {PAD_BUTTON_A, 25},
                                      {PAD_BUTTON_A, 25},
                                      {PAD_BUTTON_D_DOWN, 2},
                                      {PAD_BUTTON_A, 25},
                                      {PAD_BUTTON_B, 25}}));
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunState11(), GAME_STATE_MAIN_MENU);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Log(), (std::vector<std::string>{"host entry 2", "host entry 2"}));
    EXPECT_NE(err.find("[debug] Model and animation viewer: not available in this version"), std::string::npos)
        << err;
    ASSERT_NE(gDebugSelect.notice, nullptr) << "shown on the select's next visit";
    EXPECT_STREQ(gDebugSelect.notice, "Model and animation viewer: not available in this version");
    EXPECT_EQ(gDebugSelect.cursor, -1);
    EXPECT_LT(script.Reads(), 200u);
}

// Every 150 frames the wallpaper asks for the next species, 251 followed by 0; a missing model never
// holds the screen up.
TEST_F(DebugTools, TheWallpaperAsksForTheNextSpeciesEvery150FramesAndWraps) {
    mOverlays.Link(DEBUG_SELECT_NAME, gDebugSelectFragment.entry);
    ControllerServer controllers;
    ScopedEnv pads("PORT_PADS", "2");
    ScriptedPads script(Port1Presses({{0, 305}, {PAD_BUTTON_B, 20}}));
    EXPECT_EQ(RunState11([] { gDebugSelect.species = 250; }), GAME_STATE_MAIN_MENU);
    // Asked at frames 0, 150 and 300: 250, 251 and 0.
    EXPECT_EQ(gDebugSelect.species, 1);
}

} // namespace
} // namespace KorvaneTest
