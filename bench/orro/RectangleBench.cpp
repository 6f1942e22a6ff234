// A 2D frame on the null rendering API: a picture drawn into a render target and read back, then
// 2,500 texture rectangles on screen, the last 10 of them filtered and split in nine.

#include "orro/interpreter/HostRuntimeServices.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/RunLoop.h"

#include "AllocationCounter.h"
#include "support/DisplayListBuilder.h"
#include "support/FakeWindowBackend.h"
#include "support/NullRenderingAPI.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using KorvaneTest::DisplayListBuilder;

constexpr int kRectangles = 2500;
constexpr int kSplit = 10;
constexpr std::uint32_t kTarget = 64;

std::vector<std::uint8_t>& Screens() {
    static std::vector<std::uint8_t> screens(2 * 320 * 240 * 2, 0);
    return screens;
}

// Both screens are known to the video interface; other memory is not one of them.
std::int32_t ScreenQuery(const void* pointer) {
    const auto* p = static_cast<const std::uint8_t*>(pointer);
    const std::uint8_t* base = Screens().data();
    return p == base || p == base + 320 * 240 * 2 ? 1 : 0;
}

std::uint64_t Ptr(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

void BM_RectangleFrameWithTargetReadBack(benchmark::State& state) {
    KorvaneTest::NullRenderingAPI api;
    KorvaneTest::FakeWindowBackend window;
    window.LogCalls = false;
    auto interpreter = std::make_shared<Orro::Interpreter>();
    Orro::SetCurrentInterpreter(interpreter);
    interpreter->Init(&window, &api, "bench", false, 640, 480, 0, 0, nullptr, nullptr);
    interpreter->mOutputWidth = 640;
    interpreter->mOutputHeight = 480;
    interpreter->mAspect = 640.0f / 480.0f;
    Orro::SetViFrameBufferQuery(&ScreenQuery);

    std::vector<std::uint8_t> target(kTarget * kTarget * 2, 0);
    std::vector<std::uint8_t> texture(16 * 16 * 2, 0x5A);
    alignas(8) static const std::int16_t viewport[8] = {640, 480, 511, 0, 640, 480, 511, 0};

    DisplayListBuilder list;
    // The picture in the target: one fill over it.
    list.Op(0xFF, 2u << 19 | (kTarget - 1), Ptr(target.data()));
    list.Op(0xED, 0, (kTarget * 4) << 12 | (kTarget * 4));
    list.Op(0xEF, 3u << 20, 0);
    list.Op(0xF7, 0, 0xF801F801u);
    list.Op(0xF6, (kTarget * 4 - 4) << 12 | (kTarget * 4 - 4), 0);
    // On screen: leaving the target requests its read-back.
    list.Op(0xFF, 2u << 19 | 319, Ptr(Screens().data()));
    list.Op(0xED, 0, (320 * 4) << 12 | (240 * 4));
    // The full-screen viewport games set for their 2D screens.
    list.MoveMem(8, 0, viewport);
    list.Op(0xEF, 0, 0); // one cycle, point sampling
    list.Op(0xFC, 15u << 20 | 31u << 15 | 7u << 12 | 7u << 9, 15ull << 28 | 1u << 15 | 7u << 12 | 1u << 9);
    // A 16 x 16 RGBA16 texture in tile 0.
    list.Op(0xFD, 2u << 19 | 15, Ptr(texture.data()));
    list.Op(0xF5, 2u << 19, 7u << 24);
    list.Op(0xF3, 0, 7u << 24 | 255u << 12 | 0x100);
    list.Op(0xF5, 2u << 19 | 4u << 9, 0);
    list.Op(0xF2, 0, 60u << 12 | 60u);
    for (int i = 0; i < kRectangles; ++i) {
        if (i == kRectangles - kSplit) {
            list.Op(0xEF, 2u << 12, 0); // bilinear: the rest are split in nine
        }
        const std::uint32_t x = static_cast<std::uint32_t>((i * 17) % 300) * 4;
        const std::uint32_t y = static_cast<std::uint32_t>((i * 7) % 220) * 4;
        list.Op(0xE4, (x + 64) << 12 | (y + 64), x << 12 | y);
        list.Cmd(0, 0);
        list.Cmd(0, 1024u << 16 | 1024u);
    }
    list.EndDl();

    std::size_t readBacks = 0;
    api.PixelReader = [&readBacks](int, std::uint32_t, std::uint32_t, std::uint16_t*) { ++readBacks; };
    auto frame = [&] {
        interpreter->StartFrame();
        Orro::gfx_step(interpreter.get(), list.Data(), nullptr);
        interpreter->EndFrame();
    };
    // The first frames size the tables and texture memory; the ones measured reuse them.
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    const std::size_t trianglesBefore = api.DrawnTriangles;
    const std::size_t callsBefore = api.DrawCalls;
    const std::size_t readBacksBefore = readBacks;
    const std::int64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        frame();
    }
    // Taken before the counters below are stored: storing them allocates.
    const std::int64_t allocations = AllocationCount() - allocationsBefore;
    const double frames = static_cast<double>(state.iterations());
    state.counters["triangles_per_frame"] =
        static_cast<double>(api.DrawnTriangles - trianglesBefore) / frames;
    state.counters["draw_calls_per_frame"] = static_cast<double>(api.DrawCalls - callsBefore) / frames;
    state.counters["read_backs_per_frame"] = static_cast<double>(readBacks - readBacksBefore) / frames;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
    Orro::SetViFrameBufferQuery(nullptr);
    Orro::SetCurrentInterpreter(nullptr);
}
BENCHMARK(BM_RectangleFrameWithTargetReadBack)->Unit(benchmark::kMillisecond);

} // namespace
