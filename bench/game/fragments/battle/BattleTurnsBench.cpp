#include "game/core/Application.h"
#include "game/core/Pads.h"
#include "game/fragments/battle/BattleCommands.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleLoop.h"
#include "game/fragments/battle/BattleStandIns.h"
#include "game/fragments/battle/BattleState.h"

#include "../../TimedGameThread.h"

#include "libtessaro/libkelvo/os.h"
#include "port/runtime/PadStates.h"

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
}

// Battles of 100 turns on the game's main thread, timed from the state's set-up to the loop's end:
// each turn asks both sides for commands (given at once by the order queue's hook), hands the turn to the rules' thread, whose
// one event the loop plays (44 frames without the scene) before it wakes the rules again. No screen
// is current, so no frame waits for a retrace.
struct BattleTurns {
    BattleSetup setup{};
    Game::Battle::StandInFakes fakes;
    int turns = 0;

    BattleTurns() {
        for (BattleSide& side : setup.sides) {
            side.controlMode = 1;
            side.rosterCount = 3;
            for (int i = 0; i < 3; ++i) {
                side.roster[i].species = static_cast<std::uint8_t>(i + 1);
                side.roster[i].hp = 100;
                side.roster[i].maxHp = 100;
            }
        }
        fakes.runTurn = [this] {
            BattleEvent_Begin(0, 10);
            BattleEvent_SetMove(1);
            BattleEvent_Next();
            Battle_WaitForShown();
            if (++turns >= kTurnsPerBattle) {
                gBattle.rulesOver = 1;
            }
        };
    }

    void Battle() {
        std::memset(&gBattle, 0, sizeof gBattle);
        turns = 0;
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
    Game_InstallApplication(&app);
    BattleTurns battles;
    Game::Battle::SetStandInFakesForTests(&battles.fakes);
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
    if (state.iterations() > 0) {
        const double turns = static_cast<double>(state.iterations()) * kTurnsPerBattle;
        state.counters["us_per_turn"] = seconds * 1e6 / turns;
        state.counters["frames_per_turn"] = static_cast<double>(frames) / turns;
    }
    Game::Battle::SetStandInFakesForTests(nullptr);
    Game_InstallApplication(nullptr);
    Port::ResetPadStatesForTests();
    ConsoleResetForTests();
    SDL_Quit();
    std::memset(&gBattle, 0, sizeof gBattle);
}
BENCHMARK(BM_BattleTurnsThroughLoopAndThread)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
