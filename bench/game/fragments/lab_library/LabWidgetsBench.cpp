// The Lab's widget drawing pass with all six windows open, and its pointer sort of 10,000 records.

#include "LabBenchFrame.h"

#include "game/core/ModeHandlers.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using KorvaneBench::BenchFrame;
using KorvaneBench::OwnImage;

// Opens a window in every slot, lets them settle, then times the drawing pass alone.
void BM_LabDrawWidgetsSixOpen(benchmark::State& state) {
    BenchFrame frame;
    OwnImage background(32, 4), tile(32, 8);
    gLabImages.windowBackground = background.Get();
    gLabImages.frameTile = tile.Get();
    GameFlow_SetLabScreen(0);
    LabLib_InitWidgets();
    for (int i = 0; i < LAB_WIDGET_SLOTS; ++i) {
        // Windows start 90 pixels apart, at x = 20, 110 and so on up to 470, and are 80 wide,
        // which leaves gaps of 10. The style alternates between 1 and 2, and the last argument
        // cycles through 0 to 3.
        const std::uint8_t slot = LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, static_cast<std::int16_t>(20 + 90 * i),
                                                    40, 0, i % 2 == 0 ? 1 : 2, 200, 200, 200, &LabLib_NoOp,
                                                    &LabLib_NoOp, &LabLib_NoOp, &LabLib_NoOp, 0,
                                                    static_cast<std::uint8_t>(i % 4));
        // Indexed by the returned slot, which need not equal i.
        gLabWidgets[slot].target.w = 80;
        gLabWidgets[slot].target.h = 120;
    }
    while (LabLib_CountAnimatingWidgets() != 0) {
        LabLib_UpdateWidgets();
    }
    for (auto _ : state) {
        gDlCursor = frame.start;
        LabLib_DrawWidgets();
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["commands"] = static_cast<double>(gDlCursor - frame.start);
    GameFlow_ResetHandlersForTests();
}
BENCHMARK(BM_LabDrawWidgetsSixOpen);

// Receives the stored pointers themselves, not the addresses of array elements as a qsort
// comparator would. Comparing instead of subtracting keeps the sign right for unsigned keys: 1 - 2
// would wrap to 0xFFFFFFFF.
std::int32_t ByKey(const void* a, const void* b) {
    const std::uint32_t x = *static_cast<const std::uint32_t*>(a);
    const std::uint32_t y = *static_cast<const std::uint32_t*>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

void BM_LabSortPointers10000(benchmark::State& state) {
    // The fixed seed gives the same keys in every run, so timings can be compared.
    std::mt19937 random(7);
    std::vector<std::uint32_t> keys(10000);
    for (std::uint32_t& k : keys) {
        // 10,000 keys over 2000 possible values make about five of each, so the equal case is
        // exercised too.
        k = random() % 2000;
    }
    std::vector<void*> shuffled;
    for (std::uint32_t& k : keys) {
        // These point into keys, which must not be resized from here on.
        shuffled.push_back(&k);
    }
    std::vector<void*> pointers(shuffled.size());
    for (auto _ : state) {
        // The sort works in place, so the shuffled order is restored first; otherwise later
        // iterations would sort sorted input. The copy is timed, but the sizes match and nothing
        // is allocated.
        pointers = shuffled;
        LabLib_SortPointers(pointers.data(), static_cast<std::int32_t>(pointers.size()), &ByKey);
        benchmark::DoNotOptimize(pointers.data());
    }
}
BENCHMARK(BM_LabSortPointers10000)->Unit(benchmark::kMicrosecond);

} // namespace
