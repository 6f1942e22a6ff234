// One frame of the zoom view without a model: background, rulers, shades, labels, hint, outlines.

#include "../lab_library/LabBenchFrame.h"

#include "game/fragments/zoom_view/ZoomView.h"

#include <benchmark/benchmark.h>

namespace {

using KorvaneBench::BenchFrame;

void BM_ZoomDrawWithoutModel(benchmark::State& state) {
    BenchFrame frame;
    ZoomView zoom{};
    zoom.view.scale = 1.0f;
    zoom.hint = "";
    zoom.idleReset = 360;
    gZoom = &zoom;
    for (auto _ : state) {
        gDlCursor = frame.start;
        Zoom_Draw();
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["commands"] = static_cast<double>(gDlCursor - frame.start);
    Zoom_ResetForTests();
}
BENCHMARK(BM_ZoomDrawWithoutModel);

} // namespace
