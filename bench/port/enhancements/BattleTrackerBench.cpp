#include "port/enhancements/BattleTracker.h"

#include "game/core/Application.h"
#include "game/fragments/battle/BattleState.h"
#include "port/runtime/GameRecords.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// One battle frame of six against six cards after a turn order decided by Speed, with the
// narrowing it leads to. The trainer memory stays out of it (no computer trainer's key).
void BM_BattleTrackerFrame(benchmark::State& state) {
    Game_InstallApplication(nullptr);
    auto setup = std::make_unique<BattleSetup>();
    std::memset(setup.get(), 0, sizeof *setup);
    gBattle = BattleContext{};
    gBattle.setup = setup.get();
    for (int s = 0; s < 2; ++s) {
        BattleSide& side = setup->sides[s];
        side.rosterCount = 6;
        side.memberCount = 6;
        side.computer = static_cast<uint8_t>(s);
        for (int m = 0; m < 6; ++m) {
            side.roster[m].species = static_cast<uint8_t>(10 + m);
            side.roster[m].level = 50;
            side.roster[m].hp = side.roster[m].maxHp = 100;
            side.roster[m].stats[2] = 60;
        }
        side.battler.statStages[2] = 7;
        side.battler.stats[2] = 60;
        side.battler.sentOutStats[2] = 30;
        gBattle.sides[s] = &side;
        gBattle.battlers[s] = &side.battler;
        gBattle.active[s] = &side.roster[0];
        gBattle.shown[s].hp = 50.5f;
    }
    Enh_OnBattleStart();
    Enh_OnSendOut(0, 0);
    Enh_OnSendOut(1, 0);
    for (auto _ : state) {
        gBattleTracker.sides[1].cards[gBattleTracker.memberCard[1][0]].speed = SpeedRange_Make(5, 999);
        Enh_NoteOrderBySpeed();
        Enh_OnTurnOrder(1);
        Enh_OnMoveUsed(0, 1);
        Enh_UpdateBattleFrame();
        benchmark::DoNotOptimize(gBattleTracker.sides[1].cards[0].speed);
    }
    Enh_OnBattleEnd();
    gBattle = BattleContext{};
}
BENCHMARK(BM_BattleTrackerFrame)->Unit(benchmark::kMicrosecond);

} // namespace
