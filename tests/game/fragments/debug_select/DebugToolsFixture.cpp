/*
 * Sets up the debug-tool tests' surroundings and takes them down again. The constructor publishes
 * the fixture through sCurrent, because the fake Cartlink and host callbacks are functions without
 * captures and can reach the running test only through a static pointer; so one fixture may live
 * at a time. The noted calls land in the overlay log, where a test compares their order.
 * RunState11 starts pads, asset table and model loader on the game thread, takes a single
 * GameMain_Step in state 11 and returns the state left behind.
 */
#include "DebugToolsFixture.h"

#include "game/core/DebugTools.h"
#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"
#include "game/fragments/debug_select/DebugSelect.h"
#include "game/graphics/ModelLoader.h"

#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"

#include <string>
#include <vector>

namespace KorvaneTest {

DebugToolTest* DebugToolTest::sCurrent = nullptr;

namespace {

void NoteCall(const std::string& line) {
    DebugToolTest::sCurrent->NoteCall(line);
}

const DebugToolCartlink kCartlink = {
    [] { return DebugToolTest::sCurrent->mPresent; },
    [](std::int32_t port) -> std::uint32_t {
        NoteCall("require " + std::to_string(port));
        return 1;
    },
    [](std::int32_t port) { NoteCall("release " + std::to_string(port)); },
    [](std::int32_t) -> std::uint32_t { return 4660; },
    [](std::int32_t) -> std::int32_t { return 5; },
    [](std::int32_t, char* out) {
        out[0] = 'A';
        out[1] = 0;
        return out;
    },
    [](std::int32_t) -> std::int32_t { return 1; },
    [](std::int32_t) -> std::int32_t { return 1; },
};

const char* const kHostNames[] = {"Battle Debug", "Move Debug", "Credits"};

} // namespace

DebugToolTest::DebugToolTest() {
    sCurrent = this;
    mRom.Put(0x446E30, std::vector<std::uint8_t>(0x447D00 - 0x446E30, 0));
    PlaceDebugTools(mOverlays);
    mApp.PortDebug_GetEntryCount = [] { return 3; };
    mApp.PortDebug_GetEntryName = [](std::int32_t i) { return i >= 0 && i < 3 ? kHostNames[i] : ""; };
    mApp.PortDebug_RunEntry = [](std::int32_t i) { sCurrent->NoteCall("host entry " + std::to_string(i)); };
    InstallApplication();
    DebugTools_SetCartlinkForTests(&kCartlink);
    mVariables = std::make_shared<Kit::ConsoleVariable>(nullptr);
    CVarBridgeSetConsoleVariable(mVariables);
    CVarSetInteger("gEnhancements.DebugMenu", 1);
    Pad_ResetForTests();
}

DebugToolTest::~DebugToolTest() {
    CVarBridgeSetConsoleVariable(nullptr);
    DebugTools_SetCartlinkForTests(nullptr);
    Pad_ResetForTests();
    // The select's state is global, so a cursor, notice or species left by one test would
    // otherwise greet the next.
    gDebugSelect = DebugSelectState{};
    sCurrent = nullptr;
}

std::int32_t DebugToolTest::RunState11(const std::function<void()>& before) {
    std::int32_t after = 0;
    OnGameThread([&] {
        Pad_Init();
        RomAssetTable_Load();
        ModelLoader_StartThread();
        // Runs after the boot calls but before the state change, so a value it sets, such as
        // species 250, is in place when the turn starts.
        if (before) {
            before();
        }
        GameState_Set(0);
        GameState_Set(GAME_STATE_DEBUG_OR_OPTIONS);
        GameMain_Step();
        after = GameState_Get();
        ModelLoader_StopThreadForTests();
    });
    return after;
}

} // namespace KorvaneTest
