// Whole frames of triangles on the null rendering API: StartFrame, one run, EndFrame.

#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/RunLoop.h"

#include "support/DisplayListBuilder.h"
#include "support/FakeWindowBackend.h"
#include "support/NullRenderingAPI.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using KorvaneTest::DisplayListBuilder;

constexpr int kGroups = 157; // 32 triangles each: 5,024 a frame

// One-cycle combiners: shade alone, or primitive x shade (another program).
void SetCombine(DisplayListBuilder& list, bool primTimesShade) {
    if (!primTimesShade) {
        list.Op(0xFC, 15u << 20 | 31u << 15 | 7u << 12 | 7u << 9,
                15ull << 28 | 4u << 15 | 7u << 12 | 4u << 9);
    } else {
        list.Op(0xFC, 3u << 20 | 4u << 15 | 3u << 12 | 4u << 9, 15ull << 28 | 7u << 15 | 7u << 12 | 7u << 9);
    }
}

void Frames(benchmark::State& state, bool switchCombiner) {
    KorvaneTest::NullRenderingAPI api;
    KorvaneTest::FakeWindowBackend window;
    auto interpreter = std::make_shared<Orro::Interpreter>();
    Orro::SetCurrentInterpreter(interpreter);
    interpreter->Init(&window, &api, "bench", false, 640, 480, 0, 0, nullptr, nullptr);
    interpreter->mOutputWidth = 640;
    interpreter->mOutputHeight = 480;
    interpreter->mAspect = 640.0f / 480.0f;

    // Perspective with the near plane at 1: w = -z of the view.
    const float n = 1.0f, f = 1000.0f;
    const float perspective[4][4] = {
        {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -(f + n) / (f - n), -1}, {0, 0, -2 * f * n / (f - n), 0}};
    const float view[4][4] = {{0.01f, 0, 0, 0}, {0, 0.01f, 0, 0}, {0, 0, 0.01f, 0}, {0, 0, -5.0f, 1}};
    const auto projection = KorvaneTest::ConsoleMatrix(perspective);
    const auto modelview = KorvaneTest::ConsoleMatrix(view);
    std::vector<KorvaneTest::ConsoleVertex> vertices(32);
    for (int i = 0; i < 32; ++i) {
        // A strip across the view; every eighth vertex lies behind the near plane, some past the
        // guard band, so a share of the triangles is clipped.
        const bool behind = i % 8 == 7;
        vertices[i] = {static_cast<std::int16_t>((i % 2 == 0 ? -1 : 1) * (50 + i * 12)),
                       static_cast<std::int16_t>(i * 9 - 150),
                       static_cast<std::int16_t>(behind ? 460 : -i * 3),
                       0,
                       static_cast<std::int16_t>(i * 32),
                       64,
                       static_cast<std::uint8_t>(i * 8),
                       80,
                       100,
                       255};
    }
    alignas(8) const std::uint8_t light[16] = {200, 150, 100, 0, 200, 150, 100, 0, 20, 90, 90, 0};
    alignas(8) const std::uint8_t ambient[16] = {30, 30, 30, 0, 30, 30, 30, 0};

    DisplayListBuilder list;
    list.Mtx(projection.data(), 0x4 | 0x2).Mtx(modelview.data(), 0x2);
    list.Op(0xD9, 0xFFFFFF, 0x20000) // lighting
        .MoveMem(10, (48 / 8) << 8, light)
        .MoveMem(10, (72 / 8) << 8, ambient)
        .MoveWord(2, 0, 24);
    SetCombine(list, false);
    for (int g = 0; g < kGroups; ++g) {
        if (switchCombiner) {
            SetCombine(list, g % 2 == 1);
        }
        list.Vtx(vertices.data(), 32, 0);
        for (std::uint32_t t = 0; t < 32; t += 2) {
            const std::uint32_t a = t % 30, b = a + 1, c = a + 2;
            list.Op(0x06, a << 17 | b << 9 | c << 1, (b << 17 | c << 9 | (c + 1) << 1));
        }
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
    Orro::SetCurrentInterpreter(nullptr);
}

void BM_TriangleFrame(benchmark::State& state) {
    Frames(state, false);
}
void BM_TriangleFrameCombinerSwitchEvery32(benchmark::State& state) {
    Frames(state, true);
}
BENCHMARK(BM_TriangleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangleFrameCombinerSwitchEvery32)->Unit(benchmark::kMillisecond);

} // namespace
