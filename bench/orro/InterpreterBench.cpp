/*
 * Times how fast gfx_step works through ready-made display lists, once for nested state commands
 * and twice for vertex loads, unlit and lit. Each benchmark makes a Harness, whose interpreter
 * becomes the current one, writes its lists, runs them once untimed and then times repeated runs
 * of the same list. The allocation count is read after the untimed run and again after the loop,
 * and the difference is divided by the iterations. The item totals are constants worked out by
 * hand from the loop bounds, so a changed bound needs a changed constant.
 */
#include "AllocationCounter.h"

#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/RunLoop.h"

#include "support/DisplayListBuilder.h"
#include "support/NullRenderingAPI.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using KorvaneTest::DisplayListBuilder;

struct Harness {
    Harness() {
        // The interpreter is given the address of the member api, so a Harness has to stay where
        // it was built.
        interpreter = std::make_shared<Orro::Interpreter>();
        Orro::SetCurrentInterpreter(interpreter);
        interpreter->SetRenderingApi(&api);
        // Picture, window and output sizes are equal, so the ratio between them is 1.
        interpreter->mPictureWidth = interpreter->mWindowWidth = interpreter->mOutputWidth = 320;
        interpreter->mPictureHeight = interpreter->mWindowHeight = interpreter->mOutputHeight = 240;
    }
    KorvaneTest::NullRenderingAPI api;
    std::shared_ptr<Orro::Interpreter> interpreter;
};

// Ten leaf lists of state commands called from a hundred middle lists: 100,000 state commands
// and about 1,100 list calls a run.
void BM_StateCommandsWithNestedLists(benchmark::State& state) {
    Harness h;
    DisplayListBuilder leaf;
    // Five commands twenty times make 100 commands in the leaf. The lists are finished from the
    // inside out: the leaf is closed before the middle list refers to it, and the middle list
    // before the root does.
    for (int i = 0; i < 20; ++i) {
        leaf.Op(0xFC, 0x123456, 0x789ABCDE) // G_SETCOMBINE
            .Op(0xFA, 0x00FF, 0x11223344)   // G_SETPRIMCOLOR
            .Op(0xE2, 3 << 8 | 1, 0x8)      // G_SETOTHERMODE_L
            .Op(0xD9, 0xFFFFFE, 0x20000)    // G_GEOMETRYMODE
            .Op(0xDB, 8 << 16, 0x01000200); // G_MOVEWORD fog
    }
    leaf.EndDl();
    DisplayListBuilder middle;
    for (int i = 0; i < 10; ++i) {
        middle.Dl(leaf.Data());
    }
    middle.EndDl();
    DisplayListBuilder root;
    for (int i = 0; i < 100; ++i) {
        root.Dl(middle.Data());
    }
    root.EndDl();
    // This untimed run lets tables grow to their working size, so one-time allocations stay out of
    // the count taken next.
    Orro::gfx_step(h.interpreter.get(), root.Data(), nullptr);
    const std::int64_t before = AllocationCount();
    for (auto _ : state) {
        Orro::gfx_step(h.interpreter.get(), root.Data(), nullptr);
    }
    state.counters["allocations_per_run"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
    // 100 commands x 10 leaf calls x 100 middle calls = 100,000. The list calls themselves are not
    // counted as items.
    state.SetItemsProcessed(state.iterations() * 100000);
    state.SetLabel("commands/s");
}
BENCHMARK(BM_StateCommandsWithNestedLists)->Unit(benchmark::kMillisecond);

void Vertices(benchmark::State& state, bool lit) {
    Harness h;
    const auto projection = KorvaneTest::IdentityConsoleMatrix();
    const float view[4][4] = {{0.01f, 0, 0, 0}, {0, 0.01f, 0, 0}, {0, 0, 0.01f, 0.01f}, {0, 0, 0, 1}};
    const auto modelview = KorvaneTest::ConsoleMatrix(view);
    std::vector<KorvaneTest::ConsoleVertex> vertices(32);
    // The last vertex, i = 31, gets 310, -217 and 31 as its first three values and 992 as its
    // fifth.
    for (int i = 0; i < 32; ++i) {
        vertices[i] = {static_cast<std::int16_t>(i * 10),
                       static_cast<std::int16_t>(-i * 7),
                       static_cast<std::int16_t>(i),
                       0,
                       static_cast<std::int16_t>(i * 32),
                       64,
                       40,
                       80,
                       100,
                       255};
    }
    // These arrays, the matrices and the vertices go into the list by address, and as locals of
    // this function they outlive every run of it.
    alignas(8) const std::uint8_t light[16] = {200, 150, 100, 0, 200, 150, 100, 0, 20, 90, 90, 0};
    alignas(8) const std::uint8_t ambient[16] = {30, 30, 30, 0, 30, 30, 30, 0};
    DisplayListBuilder list;
    list.Mtx(projection.data(), 0x4 | 0x2).Mtx(modelview.data(), 0x2);
    list.Op(0xD7, 1 << 1, 0x80008000); // G_TEXTURE
    if (lit) {
        list.Op(0xD9, 0xFFFFFF, 0x20000 | 0x10000 | 0x40000) // lighting, fog, texture generation
            .MoveWord(8, 0, 0x01000200)
            .MoveMem(10, (48 / 8) << 8, light)
            .MoveMem(10, (72 / 8) << 8, ambient)
            .MoveWord(2, 0, 24);
    }
    for (int i = 0; i < 1000; ++i) {
        list.Vtx(vertices.data(), 32, 0);
        // True for i = 0, 4, ... 996, so 250 of the 1,000 vertex loads are followed by a matrix
        // load.
        if (lit && i % 4 == 0) {
            list.Mtx(modelview.data(), 0x0); // a modelview change makes the lights recompute
        }
    }
    list.EndDl();
    Orro::gfx_step(h.interpreter.get(), list.Data(), nullptr);
    const std::int64_t before = AllocationCount();
    for (auto _ : state) {
        Orro::gfx_step(h.interpreter.get(), list.Data(), nullptr);
    }
    state.counters["allocations_per_run"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
    // 1,000 loads of 32 vertices each, the same for lit and unlit, so the two rates compare
    // directly.
    state.SetItemsProcessed(state.iterations() * 32000);
    state.SetLabel("vertices/s");
}

void BM_VerticesUnlit(benchmark::State& state) {
    Vertices(state, false);
}
void BM_VerticesLit(benchmark::State& state) {
    Vertices(state, true);
}
BENCHMARK(BM_VerticesUnlit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerticesLit)->Unit(benchmark::kMillisecond);

} // namespace
