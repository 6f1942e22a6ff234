// Mini-game 7's round set-up as its hardest round has it: round 5's parade of 39 creatures of
// every moving kind over a table that packs them tightly (a field 1440 wide and 1000 deep that creatures
// must keep 20 apart in depth within 640 along it), so that many places are drawn again, with the
// computer answers, the sort and the spawn of 78 objects; on a heap of the bench's own.

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/fragments/minigame_07/Minigame07.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "port/runtime/GameLibrary.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

void InstallPackedTable() {
    CountData& d = gCountData;
    d = CountData{};
    for (int k = 0; k < COUNT_KINDS; ++k) {
        d.kinds[k] = CountKindInfo{1.0f, {0, 0}, 6, 2, 0, 1000, 300, 1440};
        d.shadows[k] = CountKindShadow{0.5f, 5.0f, 10.0f};
    }
    // Every moving kind: 0 to 2 and 5 to 16.
    for (int i = 0; i < 15; ++i) {
        d.pool5[i] = i < 3 ? i : i + 2;
    }
    for (int& gap : d.depthGap) {
        gap = 400;
    }
    for (auto& block : d.cpuThresholds) {
        for (auto& row : block) {
            const int thresholds[7] = {20, 50, 90, 130, 170, 190, 200};
            std::memcpy(row, thresholds, sizeof thresholds);
        }
    }
    d.vars.paradeBase = 19;
}

void BM_Mg07RoundFiveSetupOf39PackedCreatures(benchmark::State& state) {
    std::vector<unsigned char> heap(8 << 20);
    Heap_Init(heap.data(), heap.data() + heap.size());
    Gfx_CreateDynamicBuffers(0x20000, 0);
    InstallPackedTable();
    auto session = std::make_unique<MgSession>();
    session->level = 2;
    std::memset(static_cast<void*>(&gCount), 0, sizeof gCount);
    gCount.run.session = session.get();
    MgObj_InitSharedGroup();
    MgEndMenu_Init(session.get());
    CountGame_Setup(&gCount.run);
    Random_LibSetSeed(7);
    std::int64_t creatures = 0;
    for (auto _ : state) {
        gCount.round = CountRound{};
        gCount.vars.round = MG07_ROUNDS - 1;
        gCount.vars.level = 2;
        CountRound_Setup();
        creatures += gCount.round.count;
        benchmark::DoNotOptimize(gCount.parade.used);
    }
    state.counters["creatures"] = benchmark::Counter(static_cast<double>(creatures), benchmark::Counter::kAvgIterations);
    std::memset(static_cast<void*>(&gCount), 0, sizeof gCount);
    gCountData = CountData{};
    gMgEndMenuState = nullptr;
    Gfx_FreeDynamicBuffers();
}
BENCHMARK(BM_Mg07RoundFiveSetupOf39PackedCreatures)->Unit(benchmark::kMicrosecond);

} // namespace
