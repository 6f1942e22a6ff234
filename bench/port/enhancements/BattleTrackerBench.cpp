#include "port/enhancements/BattleTracker.h"
#include "port/enhancements/Exchange.h"

#include "game/core/Application.h"
#include "game/fragments/battle/BattleState.h"
#include "port/runtime/GameRecords.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// Every name the bars ask for, of a usual length.
const char* AnyText(int32_t /*group*/, int32_t /*index*/) {
    return "THUNDERBOLT";
}

// Six against six cards in play, both sides' first members sent out.
std::unique_ptr<BattleSetup> SixAgainstSix() {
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
            MonRecord& mon = side.roster[m];
            mon.species = static_cast<uint8_t>(10 + m);
            mon.level = 50;
            mon.hp = mon.maxHp = 100;
            mon.stats[2] = 60;
            mon.heldItem = 5;
            std::memcpy(mon.nickname, "NICKNAME", 8);
            for (int k = 0; k < 4; ++k) {
                mon.moves[k] = static_cast<uint16_t>(1 + k);
            }
        }
        gBattle.sides[s] = &side;
        gBattle.battlers[s] = &side.battler;
        gBattle.active[s] = &side.roster[0];
    }
    Enh_OnBattleStart();
    Enh_OnSendOut(0, 0);
    Enh_OnSendOut(1, 0);
    for (int i = 0; i < 6; ++i) {
        gBattleTracker.sides[1].cards[i].item = 5;
    }
    return setup;
}

// One snapshot built from the tracker, with every text converted, and published.
void BM_SummaryBarsSnapshotBuild(benchmark::State& state) {
    GameApplication app{};
    app.Enh_GetMentorText = AnyText;
    Game_InstallApplication(&app);
    const auto setup = SixAgainstSix();
    for (auto _ : state) {
        Enh_PublishBattleSnapshot();
    }
    Enh_OnBattleEnd();
    gBattle = BattleContext{};
    Game_InstallApplication(nullptr);
}
BENCHMARK(BM_SummaryBarsSnapshotBuild)->Unit(benchmark::kMicrosecond);

// The bars' copy-out while a game thread keeps publishing.
void BM_SummaryBarsReadUnderPublisher(benchmark::State& state) {
    auto published = std::make_unique<SummaryBarsSnapshot>();
    std::atomic<bool> stop{false};
    std::thread publisher([&] {
        while (!stop.load(std::memory_order_relaxed)) {
            ++published->viewer;
            Enh_PublishSummaryBars(published.get());
        }
    });
    auto out = std::make_unique<SummaryBarsSnapshot>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Enh_ReadSummaryBars(out.get()));
    }
    stop.store(true);
    publisher.join();
}
BENCHMARK(BM_SummaryBarsReadUnderPublisher)->Unit(benchmark::kMicrosecond);

// One battle frame of six against six cards after a turn order decided by Speed, with the
// narrowing it leads to. The trainer memory stays out of it (no computer trainer's key).
void BM_BattleTrackerFrame(benchmark::State& state) {
    Game_InstallApplication(nullptr);
    const auto setup = SixAgainstSix();
    for (int s = 0; s < 2; ++s) {
        Battler& battler = setup->sides[s].battler;
        battler.statStages[2] = 7;
        battler.stats[2] = 60;
        battler.sentOutStats[2] = 30;
        gBattle.shown[s].hp = 50.5f;
    }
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
