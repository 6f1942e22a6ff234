#include "game/core/Debug.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"

#include "orro/interpreter/RenderTargets.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kEntries = 50;

// A frame end's flush of 50 one-frame lines of about 20 characters: the display list of their
// characters written and the entries given back to the system pool.
void BM_DebugPrintFlush50(benchmark::State& state) {
    std::vector<std::uint8_t> heap(4 * 1024 * 1024);
    Heap_Init(heap.data(), heap.data() + heap.size());
    gSystemPool = Pool_Create(0x10000, 0);
    Gfx_CreateDynamicBuffers(0x10000, 1);
    DisplayCommand* start = gDlCursor;
    for (auto _ : state) {
        state.PauseTiming();
        gDlCursor = start;
        for (int i = 0; i < kEntries; ++i) {
            DebugPrint_Once(30, 10 + 4 * i, "LINE %02d FREE %6d", i, 123456 + i);
        }
        state.ResumeTiming();
        DebugPrint_Flush(&gDlCursor, 0);
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kEntries);
    DebugPrint_ResetForTests();
    gDlBuffers = DlBufferPair{};
    gDlCursor = nullptr;
    gSystemPool = nullptr;
    Heap_Init(nullptr, nullptr);
    Orro::ResetRenderTargetQueueForTests();
}
BENCHMARK(BM_DebugPrintFlush50)->Unit(benchmark::kMicrosecond);

} // namespace
