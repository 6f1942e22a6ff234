// The castle's spreading blot: one growth pass over the whole grid, empty but for the seeds and
// nearly full, and one frame's drawing of a half-covered grid into a display list of its own.

#include "game/fragments/warden_castle/Castle.h"

#include "game/core/DisplayBuffers.h"
#include "port/runtime/GameLibrary.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

void SetTable() {
    // The eight neighbours of a cell in a grid 160 cells wide: -161 to -159 is the row above, -1
    // and 1 the same row, 159 to 161 the row below. They fill the first half of the table, the
    // loop the second.
    const std::int16_t offsets[8] = {-161, -160, -159, -1, 1, 159, 160, 161};
    std::memcpy(gBlotGrowthTable, offsets, sizeof offsets);
    for (int e = 0; e < 8; ++e) gBlotGrowthTable[8 + e] = 1;
}

void BM_BlotGrowEmpty(benchmark::State& state) {
    SetTable();
    Random_LibSetSeed(7);
    Blot_Reset();
    Blot_StartCover();
    Blot_Update();
    BlotTransition seeded = gBlot;
    for (auto _ : state) {
        // A growth pass changes the grid, so each one starts from the saved copy; the copying is
        // not timed.
        state.PauseTiming();
        gBlot = seeded;
        state.ResumeTiming();
        benchmark::DoNotOptimize(Blot_Grow());
    }
}
BENCHMARK(BM_BlotGrowEmpty);

void BM_BlotGrowNearlyFull(benchmark::State& state) {
    SetTable();
    Random_LibSetSeed(7);
    Blot_Reset();
    gBlot.state = BLOT_COVERING;
    // Multiples of 97 are 0, other multiples of 7 are 1 and the rest 2: cell 7 gets 1, cell 8 gets
    // 2, and cell 679 = 7 * 97 gets 0.
    for (std::int32_t c = 0; c < BLOT_CELLS; ++c) Blot_SetCell(c, c % 97 == 0 ? 0 : c % 7 == 0 ? 1 : 2);
    BlotTransition start = gBlot;
    for (auto _ : state) {
        state.PauseTiming();
        gBlot = start;
        state.ResumeTiming();
        benchmark::DoNotOptimize(Blot_Grow());
    }
}
BENCHMARK(BM_BlotGrowNearlyFull);

void BM_BlotDrawHalfCovered(benchmark::State& state) {
    Blot_Reset();
    gBlot.state = BLOT_COVERING;
    Random_LibSetSeed(11);
    for (std::int32_t c = 0; c < BLOT_CELLS; ++c) Blot_SetCell(c, (Random_LibNext() & 1) != 0 ? 1 : 0);
    std::vector<DisplayCommand> list(BLOT_CELLS + 64);
    DisplayCommand* saved = gDlCursor;
    for (auto _ : state) {
        gDlCursor = list.data();
        Blot_DrawFrame();
        benchmark::DoNotOptimize(gDlCursor);
    }
    // The cursor must not go on pointing into list, which ends with the function.
    gDlCursor = saved;
}
BENCHMARK(BM_BlotDrawHalfCovered);

} // namespace
