// The passes over a frame that draw nothing, and the replay snapshot, on a frame of 5,024 triangles
// with a full-screen backdrop and 64 HUD rectangles: what they take of the 1 ms frame budget.

#include "orro/interpreter/ElementTables.h"
#include "orro/interpreter/HostRuntimeServices.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/RunLoop.h"

#include "support/DisplayListBuilder.h"
#include "support/FakeWindowBackend.h"
#include "support/NullRenderingAPI.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using KorvaneTest::DisplayListBuilder;

constexpr int kAnalysisGroups = 157; // 32 triangles each
constexpr int kHudRects = 64;

alignas(8) std::uint8_t sTexels[64 * 64 * 2];
// The retrace count the interpreter reads through Retrace. The benchmarks here share it, and only
// BM_CheckRepaintMiss moves it.
std::uint64_t sRetrace = 0;
std::uint64_t Retrace() {
    return sRetrace;
}

// A display list and an interpreter set up to analyse it. The interpreter gets raw pointers to api
// and window, which are declared before it and so are destroyed after this struct's hold on it
// ends. The constructor also registers it globally, so two Frames must not be alive at once.
struct Frame {
    KorvaneTest::NullRenderingAPI api;
    KorvaneTest::FakeWindowBackend window;
    std::shared_ptr<Orro::Interpreter> interpreter = std::make_shared<Orro::Interpreter>();
    std::vector<KorvaneTest::ConsoleVertex> vertices = std::vector<KorvaneTest::ConsoleVertex>(32);
    DisplayListBuilder list;

    Frame() {
        Orro::SetCurrentInterpreter(interpreter);
        interpreter->Init(&window, &api, "bench", false, 640, 480, 0, 0, nullptr, nullptr);
        Orro::SetRetraceCountSource(Retrace);
        // Rectangle and scissor coordinates are in quarter pixels: 1280 by 960 is a picture of 320
        // by 240, whose width is stored less one, as 319.
        list.Op(0xFF, 2u << 19 | 319, 0x80200000).Op(0xED, 0, 1280u << 12 | 960);
        // A textured backdrop over the whole picture, then the 3D scene, then the HUD.
        list.Op(0xEF, 0, 0).Op(0xFD, 2u << 19 | 63, reinterpret_cast<std::uintptr_t>(sTexels));
        list.Op(0xF5, 2u << 19 | 16u << 9, 7u << 24).Op(0xF3, 0, 7u << 24 | 2047u << 12);
        list.Op(0xF5, 2u << 19 | 16u << 9, 0).Op(0xF2, 0, 252u << 12 | 252);
        TexRect(0, 0, 1280, 960);
        for (int g = 0; g < kAnalysisGroups; ++g) {
            list.Vtx(vertices.data(), 32, 0);
            for (std::uint32_t t = 0; t < 32; t += 2) {
                // Each command carries two triangles, a b c and b c c+1, with the indices doubled
                // by the shifts. Taking t modulo 30 keeps c + 1 within the 32 loaded vertices: t =
                // 28 uses 28 to 31, and t = 30 starts again at 0 instead of reaching 33.
                const std::uint32_t a = t % 30, b = a + 1, c = a + 2;
                list.Op(0x06, a << 17 | b << 9 | c << 1, (b << 17 | c << 9 | (c + 1) << 1));
            }
        }
        for (int r = 0; r < kHudRects; ++r) {
            const std::uint32_t x = 64 + (r % 16) * 64, y = 32 + (r / 16) * 64;
            TexRect(x, y, x + 48, y + 48);
        }
        list.EndDl();
    }
    ~Frame() {
        Orro::SetRetraceCountSource(nullptr);
        Orro::SetCurrentInterpreter(nullptr);
    }
    // Each corner packs x above a 12-bit y, so coordinates must stay below 4096.
    void TexRect(std::uint32_t ulx, std::uint32_t uly, std::uint32_t lrx, std::uint32_t lry) {
        list.Op(0xE4, lrx << 12 | lry, ulx << 12 | uly).Op(0xE1, 0, 0).Op(0xF1, 0, 0x04000400);
    }
};

void BM_MustDrawFrame(benchmark::State& state) {
    Frame f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.interpreter->MustDrawFrame(f.list.Data()));
    }
}
BENCHMARK(BM_MustDrawFrame)->Unit(benchmark::kMicrosecond);

void BM_CheckRepaintMiss(benchmark::State& state) {
    Frame f;
    for (auto _ : state) {
        // A new count before each call keeps it from matching the retrace of the previous check.
        ++sRetrace;
        benchmark::DoNotOptimize(f.interpreter->CheckRepaint(f.list.Data()));
    }
}
BENCHMARK(BM_CheckRepaintMiss)->Unit(benchmark::kMicrosecond);

void BM_CheckRepaintHit(benchmark::State& state) {
    Frame f;
    // An untimed first check, so that even the first timed call repeats the same list at the same
    // retrace count.
    f.interpreter->CheckRepaint(f.list.Data());
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.interpreter->CheckRepaint(f.list.Data()));
    }
}
BENCHMARK(BM_CheckRepaintHit)->Unit(benchmark::kMicrosecond);

// Every HUD rectangle moved by a pixel since the last real frame.
void BM_TrackFrameElements(benchmark::State& state) {
    Frame f;
    Orro::ElementTables& tables = Orro::GetElementTables();
    // The keys have to match the rectangles in the list: the texture address, then the size in
    // quarter pixels.
    const Orro::ElementKey hud{reinterpret_cast<std::uintptr_t>(sTexels), 48, 48, 0, 0};
    const Orro::ElementKey backdrop{reinterpret_cast<std::uintptr_t>(sTexels), 1280, 960, 0, 0};
    for (int r = 0; r < kHudRects; ++r) {
        // For r = 0 this stores x = 60 where the list draws at 64, four quarter pixels apart; y is
        // the same.
        tables.current[hud].push_back(
            {static_cast<std::uint32_t>(60 + (r % 16) * 64), static_cast<std::uint32_t>(32 + (r / 16) * 64)});
    }
    tables.current[backdrop].push_back({0, 0});
    f.interpreter->mPreviousRunWasReal = true;
    for (auto _ : state) {
        f.interpreter->TrackFrameElements(f.list.Data());
    }
    state.counters["moving"] = static_cast<double>(tables.moving.size());
    // The tables are reached by reference and outlive this function, so they are emptied for
    // whatever runs next.
    tables = Orro::ElementTables{};
}
BENCHMARK(BM_TrackFrameElements)->Unit(benchmark::kMicrosecond);

// One game frame in three pictures: the snapshot, two replays and the way back, with texture memory
// full of eight loads of 512 bytes.
void BM_ReplaySeries(benchmark::State& state) {
    Frame f;
    Orro::Interpreter& in = *f.interpreter;
    for (std::uint32_t k = 0; k < 8; ++k) {
        Orro::TmemLoadRecord r;
        r.start = k * 512;
        r.length = 512;
        r.source = sTexels;
        r.bytes = std::make_shared<std::uint8_t[]>(512);
        in.mTmemRecords.push_back(std::move(r));
    }
    // Points the display at the bytes of record 3, which covers 1536 to 2047. The pointer is raw;
    // the record keeps the buffer alive.
    in.mDisplay->tmem[0].data = in.mTmemRecords[3].bytes.get();
    for (auto _ : state) {
        in.SaveReplaySnapshot(0);
        in.EnterReplay();
        in.EnterReplay();
        in.ExitReplay();
    }
}
BENCHMARK(BM_ReplaySeries)->Unit(benchmark::kMicrosecond);

} // namespace
