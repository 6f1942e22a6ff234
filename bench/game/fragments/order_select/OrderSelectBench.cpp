#include "game/fragments/order_select/OrderSelect.h"

#include <benchmark/benchmark.h>

namespace {

// A frame at a step of 2.0 (twelve sub-steps) of a column whose six tokens are still falling and
// stacking; the column starts afresh whenever the stack has come to rest.
void BM_OrderColumnSimulateFullColumn(benchmark::State& state) {
    OrderColumn column{};
    int frames = 0;
    const auto refill = [&] {
        OrderColumn_Init(&column, 0);
        for (int k = 0; k < ORDER_MEMBERS; ++k) {
            OrderColumn_DropToken(&column, k % 4, k);
        }
        frames = 0;
    };
    refill();
    for (auto _ : state) {
        OrderColumn_Simulate(&column, 2.0f);
        benchmark::DoNotOptimize(column.impact);
        if (++frames == 120) {
            state.PauseTiming();
            refill();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_OrderColumnSimulateFullColumn);

} // namespace

