#include "game/core/Application.h"
#include "game/core/Pads.h"
#include "game/fragments/battle/BattleCommands.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleLoop.h"
#include "game/fragments/battle/MoveScript.h"
#include "game/fragments/battle/BattleState.h"

#include "../../FrameSounds.h"
#include "../../TimedGameThread.h"

#include "libtessaro/libkelvo/os.h"
#include "port/runtime/GameTables.h"
#include "port/runtime/PadStates.h"

#include "BenchRuns.h"

#include <benchmark/benchmark.h>
#include <SDL3/SDL_init.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

constexpr int kTurnsPerBattle = 100;

std::uint64_t sFrames = 0;
int sTurns = 0;
// The most events the rules had queued at a frame of the loop: what they appended between two waits.
int sMostQueued = 0;

std::int32_t RulesReturned() {
    return gBattle.rulesOver != 0 && gBattle.rulesRunning == 0 ? 1 : 0;
}

// The order queue's look before a side's menu frame: move 0 at once.
void CommandAtOnce(std::int32_t side) {
    if (gBattle.input[side].menuState <= BATTLE_MENU_ASK_COMPUTER) {
        BattleCmd_Set(side, 0);
    }
}

void CountFrame() {
    ++sFrames;
    const int queued = (gBattle.events.writeIndex - gBattle.events.readIndex + BATTLE_EVENT_RING) % BATTLE_EVENT_RING;
    sMostQueued = queued > sMostQueued ? queued : sMostQueued;
}

// The last hook of a frame, before its end: the frame's sound commands are taken, as the send at a
// frame's end hands them over to the audio thread the bench runs without.
void EndFrame() {
    KorvaneBench::TakeFrameSounds();
}

// Every move's script is this one command: the attacker says something and the event is committed
// (nothing once the rules are to stop, so that their last turn needs no more waits).
void MoveEvent() {
    if (gBattle.rulesOver != 0) {
        return;
    }
    BattleEvent_Begin(gMoveContext.attacker, 10);
    BattleEvent_SetMove(1);
    BattleEvent_AddMessage(1);
    BattleEvent_Next();
}

// Told the order of the last turn, the rules show what is queued and stop: the rest of that turn
// queues nothing more, so their thread returns at its end.
void OnTurnOrder(std::int32_t) {
    if (++sTurns >= kTurnsPerBattle) {
        Battle_WaitForShown();
        gBattle.rulesOver = 1;
    }
}

// Battles of 100 whole turns of the rules on the game's main thread, timed from the state's set-up to
// the loop's end: each turn asks both sides for commands (given at once by the order queue's hook),
// and the rules' thread plays the turn (each side's move one event, shown by the loop before the
// rules go on). No screen is current, so no frame waits for a retrace.
struct BattleTurns {
    BattleSetup setup{};
    std::uint8_t script[2] = {1, 0xFF};
    GameAddressEntry function{0x80400004u, 0, reinterpret_cast<void*>(&MoveEvent)};
    GameAddressEntry data{0x80500000u, 0, script};
    GameTables tables{};

    BattleTurns() {
        for (BattleSide& side : setup.sides) {
            side.controlMode = 1;
            side.rosterCount = 3;
            side.memberCount = 3;
            for (int i = 0; i < 3; ++i) {
                side.roster[i].species = static_cast<std::uint8_t>(i + 1);
                side.roster[i].hp = 100;
                side.roster[i].maxHp = 100;
            }
        }
        tables.functions = &function;
        tables.functionCount = 1;
        tables.data = &data;
        tables.dataCount = 1;
        tables.displayCommandType = -1;
    }

    void Battle() {
        std::memset(&gBattle, 0, sizeof gBattle);
        sTurns = 0;
        Port_InstallGameTables(&tables);
        gMoveCommandTable[1] = function.address;
        gMoveEffectTable[0] = data.address;
        Battle_InitState(3, &setup);
        Battle_RunLoop();
    }
};

void BM_BattleTurnsThroughLoopAndThread(benchmark::State& state) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "korvane-battle-bench";
    std::filesystem::create_directories(home);
    ::setenv("KIT_HOME", home.c_str(), 1);
    ::setenv("PORT_PADS", "2", 1);
    GameApplication app{};
    app.PortDebug_LeaveRequested = RulesReturned;
    app.OrderQueue_FeedMenu = CommandAtOnce;
    app.OrderQueue_Update = CountFrame;
    app.Enh_OnTurnOrder = OnTurnOrder;
    app.Enh_DrawCardModels = EndFrame;
    Game_InstallApplication(&app);
    BattleTurns battles;
    sMostQueued = 0;
    const KorvaneBench::FrameSoundDrops drops;
    KorvaneBench::TimedGameThread thread([&] { battles.Battle(); });
    thread.Start();
    double seconds = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        sFrames = 0;
        const double run = std::chrono::duration<double>(thread.Run()).count();
        seconds += run;
        frames += sFrames;
        state.SetIterationTime(run);
    }
    if (!thread.Stop()) {
        state.SkipWithError("the game threads did not end");
    }
    drops.FailOnDrops(state);
    // What the battles queued after their last frame's end.
    KorvaneBench::TakeFrameSounds();
    if (state.iterations() > 0) {
        const double turns = static_cast<double>(state.iterations()) * kTurnsPerBattle;
        state.counters["us_per_turn"] = seconds * 1e6 / turns;
        state.counters["frames_per_turn"] = static_cast<double>(frames) / turns;
        state.counters["turns_per_second"] = turns / seconds;
        state.counters["most_events_between_waits"] = sMostQueued;
    }
    Port_InstallGameTables(nullptr);
    std::memset(gMoveCommandTable, 0, sizeof gMoveCommandTable);
    std::memset(gMoveEffectTable, 0, sizeof gMoveEffectTable);
    Game_InstallApplication(nullptr);
    Port::ResetPadStatesForTests();
    ConsoleResetForTests();
    SDL_Quit();
    std::memset(&gBattle, 0, sizeof gBattle);
}
// 100 battles of 100 turns: a soak of 10,000 turns.
BENCHMARK(BM_BattleTurnsThroughLoopAndThread)->UseManualTime()->Iterations(KorvaneBench::Iterations(100))->Unit(benchmark::kMillisecond);

} // namespace
