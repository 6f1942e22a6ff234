#include "LumoBusyScene.h"

#include "game/fragments/lumo_tower_emulator/LumoCore.h"
#include "game/fragments/lumo_tower_emulator/LumoCpu.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using LumoBench::Scene;

// One retrace's slice of the frame runner: 154 lines.
void BM_LumoCpuRunSlice(benchmark::State& state) {
    Scene scene;
    LumoCpu_Run(scene.machine.get(), 154 * 2); // past the set-up
    for (auto _ : state) {
        LumoCpu_Run(scene.machine.get(), 154);
        benchmark::DoNotOptimize(gLumoCore.frameShades);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["slices_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LumoCpuRunSlice);

// Instructions one at a time through the same loop turn, the LCD and its renderer included.
void BM_LumoCpuInstructions(benchmark::State& state) {
    Scene scene;
    LumoCpu_Run(scene.machine.get(), 154 * 2);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            benchmark::DoNotOptimize(LumoCpu_Step());
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LumoCpuInstructions);

// The processor and timers alone: the LCD off, so no line is rendered.
void BM_LumoCpuInstructionsLcdOff(benchmark::State& state) {
    Scene scene;
    LumoCpu_Run(scene.machine.get(), 154 * 2);
    scene.machine->io[0x40] &= 0x7F;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            benchmark::DoNotOptimize(LumoCpu_Step());
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LumoCpuInstructionsLcdOff);

// The run loop alone: the slice of the busy loop with the LCD off, so no line is rendered and no
// interrupt comes.
void BM_LumoCpuRunSliceLcdOff(benchmark::State& state) {
    Scene scene;
    LumoCpu_Run(scene.machine.get(), 154 * 2);
    scene.machine->io[0x40] &= 0x7F;
    for (auto _ : state) {
        LumoCpu_Run(scene.machine.get(), 154);
    }
    benchmark::DoNotOptimize(gLumoCore.cycleTotal);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LumoCpuRunSliceLcdOff);

} // namespace
