// One area map frame in the overview with all 56 places lit, the legend and the details panel
// left out: the markers' matrices and colours are what grows with the places.

#include "../lab_library/LabBenchFrame.h"

#include "game/fragments/zantdex_area_map/AreaMap.h"
#include "game/fragments/zantdex_area_map/AreaMapScreen.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DrawFrameWith56Markers(benchmark::State& state) {
    KorvaneBench::BenchFrame frame;
    gAreaMap = AreaMapState{};
    gAreaMapView = AreaMapView{};
    gAreaMapScreen = AreaMapScreenState{};
    SceneCamera camera{};
    camera.eye = Vec3f{0.0f, 1000.0f, 1333.0f};
    gAreaMapView.cameras[0] = &camera;
    for (std::int32_t i = 0; i < AREA_MAP_MARKERS; ++i) {
        AreaMarker& m = gAreaMap.markers[i];
        m.area = static_cast<std::int16_t>(i + 1);
        m.flags = 1u << (i % 8);
        m.a = static_cast<std::int16_t>(20 * i);
        m.b = static_cast<std::int16_t>(-15 * i);
        m.c = 40;
    }
    gAreaMap.foundCount = AREA_MAP_MARKERS;
    gAreaMap.selectedArea = 7;
    const DlBufferPair buffers = gDlBuffers;
    for (auto _ : state) {
        gDlBuffers = buffers;
        gDlCursor = frame.start;
        AreaMap_DrawFrame();
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["commands"] = static_cast<double>(gDlCursor - frame.start);
    gAreaMap = AreaMapState{};
    gAreaMapView = AreaMapView{};
}
BENCHMARK(BM_DrawFrameWith56Markers);

} // namespace
