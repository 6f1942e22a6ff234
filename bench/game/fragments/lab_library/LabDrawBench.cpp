// The Lab library's largest drawings into a frame's display list: a 264 x 210 16-bit picture in
// strips of texture loads, and the pulsing background mirrored over the 640 x 480 screen.

#include "LabBenchFrame.h"

#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/graphics/TexturedRects.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using KorvaneBench::BenchFrame;

void BM_LabDrawImageStrips264x210(benchmark::State& state) {
    BenchFrame frame;
    std::vector<std::uint16_t> pixels(264 * 210);
    for (auto _ : state) {
        gDlCursor = frame.start;
        LabLib_DrawImageStrips(188, 130, 264, 210, pixels.data(), TEX_FMT_RGBA, TEX_SIZ_16BIT, 0);
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["commands"] = static_cast<double>(gDlCursor - frame.start);
}
BENCHMARK(BM_LabDrawImageStrips264x210);

void BM_LabDrawMirroredBackground640x480(benchmark::State& state) {
    BenchFrame frame;
    std::vector<std::uint8_t> image(8 + 160 * 120 * 2);
    const ImageRecord record{160, 120, TEX_FMT_RGBA, TEX_SIZ_16BIT, 0};
    std::memcpy(image.data(), &record, sizeof record);
    gLabImages.background = reinterpret_cast<ImageRecord*>(image.data());
    LabLib_InitBackgroundPulse();
    for (auto _ : state) {
        gDlCursor = frame.start;
        LabLib_DrawMirroredBackground(0, 640, 480);
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["commands"] = static_cast<double>(gDlCursor - frame.start);
}
BENCHMARK(BM_LabDrawMirroredBackground640x480);

} // namespace
