#include "game/Dma.h"
#include "game/Handles.h"
#include "game/Heap.h"
#include "game/Pools.h"
#include "game/RomLoader.h"

#include "orro/interpreter/RenderTargets.h"
#include "port/runtime/RomImage.h"
#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/Threads.h"

#include "support/GameRomBuilder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

constexpr std::uint32_t kMiB = 1024 * 1024;

// A heap with the system pool, a cartridge image, and a game thread that starts the DMA service,
// times one call of the operation and stops the service again.
struct GameLoad {
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(16 * kMiB);
    ThreadRecord thread{};
    std::function<void()> operation;
    std::chrono::steady_clock::duration elapsed{};

    explicit GameLoad(const std::vector<std::uint8_t>& rom) {
        Port::SetRomImageForTests(rom);
        Heap_Init(heap.data(), heap.data() + heap.size());
        gSystemPool = Pool_Create(0x10000, 0);
    }
    ~GameLoad() {
        gSystemPool = nullptr;
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
        Port::SetRomImageForTests({});
    }

    static void Body(void* argument) {
        auto* load = static_cast<GameLoad*>(argument);
        Dma_InitLoaderQueue();
        Dma_StartThread();
        const auto start = std::chrono::steady_clock::now();
        load->operation();
        load->elapsed = std::chrono::steady_clock::now() - start;
        Dma_StopThreadForTests();
    }

    // False when the threads did not end.
    bool Run() {
        Port::ResetRuntimeForTests();
        Dma_ResetForTests();
        port_osCreateThread(&thread, 6, Body, this, nullptr, 20);
        port_osStartThread(&thread);
        return Port::WaitForHostThreadsToEnd(std::chrono::minutes(1));
    }
};

void RunTimed(benchmark::State& state, GameLoad& load) {
    for (auto _ : state) {
        if (!load.Run()) {
            state.SkipWithError("the game threads did not end");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(load.elapsed).count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kMiB);
}

// 256 requests of 4,096 bytes through the service thread, each answered on the loader queue.
void BM_DmaReadRom1MiB(benchmark::State& state) {
    GameLoad load(KorvaneTest::Pattern(kMiB + 0x1000));
    std::vector<std::uint8_t> destination(kMiB);
    load.operation = [&] { Dma_ReadRom(destination.data(), 0x1000, 0x1000 + kMiB, 0); };
    RunTimed(state, load);
}
BENCHMARK(BM_DmaReadRom1MiB)->UseManualTime()->Unit(benchmark::kMillisecond);

// A file that expands to 1 MiB: read whole into a staging block, expanded, freed again.
void BM_RomLoadFileCompressed1MiB(benchmark::State& state) {
    // Something like model data: runs, repeats and noise.
    std::vector<std::uint8_t> data(kMiB);
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < data.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        data[i] =
            (i / 64) % 3 == 0 ? static_cast<std::uint8_t>(seed >> 24) : static_cast<std::uint8_t>(i / 256);
    }
    KorvaneTest::GameRomBuilder rom;
    const KorvaneTest::Bytes file = KorvaneTest::PersFile(data, kMiB + 64);
    const std::uint32_t at = rom.Add(file);
    GameLoad load(rom.Image());
    load.operation = [&] {
        void* block = Rom_LoadFile(at, at + static_cast<std::uint32_t>(file.size()), 0, 0);
        benchmark::DoNotOptimize(block);
        Heap_Free(block);
    };
    RunTimed(state, load);
    state.counters["compressed bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_RomLoadFileCompressed1MiB)->UseManualTime()->Unit(benchmark::kMillisecond);

// 10,000 blocks registered one after another, each looked up first.
void BM_HandleRegister10000(benchmark::State& state) {
    std::vector<std::uint8_t> blocks(10000 * 16);
    for (auto _ : state) {
        state.PauseTiming();
        Handle_ResetForTests();
        state.ResumeTiming();
        for (std::size_t i = 0; i < 10000; ++i) {
            benchmark::DoNotOptimize(Handle_Register(&blocks[16 * i]));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 10000);
    Handle_ResetForTests();
}
BENCHMARK(BM_HandleRegister10000)->Unit(benchmark::kMillisecond);

} // namespace
