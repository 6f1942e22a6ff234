// Whole frames of triangles on the null rendering API: StartFrame, one run, EndFrame.

#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/RunLoop.h"

#include "support/DisplayListBuilder.h"
#include "support/FakeWindowBackend.h"
#include "support/NullRenderingAPI.h"
#include "support/TriangleFrame.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using KorvaneTest::DisplayListBuilder;

constexpr int kGroups = KorvaneTest::TriangleFrame::kGroups; // 32 triangles each: 5,024 a frame

// One-cycle combiners: shade alone, or primitive x shade (another program).
void SetCombine(DisplayListBuilder& list, bool primTimesShade) {
    if (!primTimesShade) {
        list.Op(0xFC, 15u << 20 | 31u << 15 | 7u << 12 | 7u << 9,
                15ull << 28 | 4u << 15 | 7u << 12 | 4u << 9);
    } else {
        list.Op(0xFC, 3u << 20 | 4u << 15 | 3u << 12 | 4u << 9, 15ull << 28 | 7u << 15 | 7u << 12 | 7u << 9);
    }
}

// An interpreter at 640 x 480 on the null API, and the lit strip of the synthetic frame.
struct Scene {
    Scene() {
        Orro::SetCurrentInterpreter(interpreter);
        interpreter->Init(&window, &api, "bench", false, 640, 480, 0, 0, nullptr, nullptr);
        interpreter->mOutputWidth = 640;
        interpreter->mOutputHeight = 480;
        interpreter->mAspect = 640.0f / 480.0f;
    }
    ~Scene() { Orro::SetCurrentInterpreter(nullptr); }

    void Begin(DisplayListBuilder& list) const { frame.Begin(list); }
    void Strip(DisplayListBuilder& list) const { frame.Strip(list); }

    KorvaneTest::NullRenderingAPI api;
    KorvaneTest::FakeWindowBackend window;
    std::shared_ptr<Orro::Interpreter> interpreter = std::make_shared<Orro::Interpreter>();
    const KorvaneTest::TriangleFrame frame;
};

void Frames(benchmark::State& state, bool switchCombiner) {
    Scene scene;
    auto& interpreter = scene.interpreter;
    auto& api = scene.api;

    DisplayListBuilder list;
    scene.Begin(list);
    SetCombine(list, false);
    for (int g = 0; g < kGroups; ++g) {
        if (switchCombiner) {
            SetCombine(list, g % 2 == 1);
        }
        scene.Strip(list);
    }
    list.EndDl();

    auto frame = [&] {
        interpreter->StartFrame();
        Orro::gfx_step(interpreter.get(), list.Data(), nullptr);
        interpreter->EndFrame();
    };
    frame();
    const std::size_t callsBefore = api.DrawCalls;
    const std::size_t trianglesBefore = api.DrawnTriangles;
    for (auto _ : state) {
        frame();
    }
    const double frames = static_cast<double>(state.iterations());
    const double triangles = static_cast<double>(api.DrawnTriangles - trianglesBefore);
    state.counters["draw_calls_per_frame"] = static_cast<double>(api.DrawCalls - callsBefore) / frames;
    state.counters["triangles_per_frame"] = triangles / frames;
    state.counters["triangles_per_s"] = benchmark::Counter(triangles, benchmark::Counter::kIsRate);
}

// A damaged list that never ends, loading and drawing a 32 x 32 texture on every pass: the run
// stops at its command cap, and this is what such a frame costs.
void BM_EndlessTexturedListStopsAtTheCap(benchmark::State& state) {
    Scene scene;
    std::vector<std::uint16_t> texels(32 * 32, 0xF801);
    DisplayListBuilder list;
    scene.Begin(list);
    list.Op(0xFC, 0x121824, 0xFF33FFFF) // texel x shade
        .Op(0xE3, 0x001001, 0x8000)     // one cycle, bilinear
        .Op(0xFD, 0x100000, reinterpret_cast<std::uintptr_t>(texels.data()))
        .Op(0xF5, 0x100000, 0x07000000)  // load tile
        .Op(0xF3, 0, 0x073FF100)         // load 1,024 texels
        .Op(0xF5, 0x101000, 0x00014050)  // render tile
        .Op(0xF2, 0, 0x0007C07C)         // 32 x 32
        .Op(0xD7, 0x000002, 0xFFFFFFFF); // texture on
    scene.Strip(list);
    // Calling itself twice: a branch back would end at the nesting bound, this only at the cap.
    list.Dl(nullptr).Dl(nullptr).EndDl();
    list[list.Size() - 3].w1 = list[list.Size() - 2].w1 = reinterpret_cast<std::uintptr_t>(list.Data());

    auto frame = [&] {
        scene.interpreter->StartFrame();
        Orro::gfx_step(scene.interpreter.get(), list.Data(), nullptr);
        scene.interpreter->EndFrame();
    };
    frame();
    const std::size_t trianglesBefore = scene.api.DrawnTriangles;
    for (auto _ : state) {
        frame();
    }
    state.counters["triangles_per_frame"] = static_cast<double>(scene.api.DrawnTriangles - trianglesBefore) /
                                            static_cast<double>(state.iterations());
}

void BM_TriangleFrame(benchmark::State& state) {
    Frames(state, false);
}
void BM_TriangleFrameCombinerSwitchEvery32(benchmark::State& state) {
    Frames(state, true);
}
BENCHMARK(BM_TriangleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangleFrameCombinerSwitchEvery32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndlessTexturedListStopsAtTheCap)->Unit(benchmark::kMillisecond);

} // namespace
