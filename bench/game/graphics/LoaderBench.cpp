#include "game/core/Dma.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/RomLoader.h"
#include "game/core/DisplayBuffers.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/Objects.h"
#include "game/core/RomAssetTable.h"
#include "game/graphics/SceneGraph.h"

#include "orro/interpreter/RenderTargets.h"
#include "port/runtime/CodeAddresses.h"
#include "port/runtime/RomImage.h"
#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/Threads.h"

#include "support/GameRomBuilder.h"

#include "BenchRuns.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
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

// ---- The model loader ----------------------------------------------------------------------------

namespace model {

using KorvaneTest::Bytes;

constexpr std::uint32_t kModelBytes = 200 * 1024;
constexpr std::uint32_t kSlot = 3;

// A data fragment for slot 3 of `size` bytes whose code hands out a model header at 0x100 (model
// id = species, no parts); the body is runs and noise, like model data.
Bytes ModelBlob(std::uint16_t species, std::uint32_t size) {
    KorvaneTest::OverlayBlockSpec spec;
    spec.jumpSlot = kSlot;
    spec.imageSize = size;
    spec.sizeInMemory = size + 0x40;
    spec.relocationOffset = size;
    spec.dataFragment = true;
    Bytes blob = KorvaneTest::OverlayBlock(spec);
    std::uint32_t seed = 99;
    for (std::size_t i = 0x200; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        blob[i] = (i / 64) % 4 == 0 ? static_cast<std::uint8_t>(seed >> 24) : static_cast<std::uint8_t>(i / 512);
    }
    blob.resize(size + 4);
    KorvaneTest::PutBe32(blob, size, 0);
    std::fill(blob.begin() + 0x100, blob.begin() + 0x120, 0);
    KorvaneTest::PutBe32(blob, 0x20, KorvaneTest::Insn::Lui(2, 0x8130));
    KorvaneTest::PutBe32(blob, 0x24, KorvaneTest::Insn::Addiu(2, 2, 0x100));
    KorvaneTest::PutBe16(blob, 0x100, species);
    return blob;
}

// A cartridge image with the archive table and a model archive of `count` species.
struct ModelRom {
    KorvaneTest::GameRomBuilder rom;
    std::uint32_t compressed = 0;

    ModelRom(std::uint16_t count, std::uint32_t size) {
        std::vector<Bytes> models;
        for (std::uint16_t s = 0; s < count; ++s) {
            const Bytes blob = ModelBlob(s, size);
            models.push_back(KorvaneTest::PersFile(blob, static_cast<std::uint32_t>(blob.size()) + 16));
            compressed = std::max(compressed, static_cast<std::uint32_t>(models.back().size()));
        }
        Bytes table(ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START);
        KorvaneTest::PutBe32(table, 4 * 6, rom.Add(KorvaneTest::ArchiveFile(models, kSlot)));
        rom.Put(ROM_ASSET_TABLE_ROM_START, table);
    }
};

// The operation runs with the model system set up and the loader thread serving it.
void WithModelSystem(GameLoad& load, const std::function<void()>& operation) {
    load.operation = [operation] {
        RomAssetTable_Load();
        Model_InitSystem();
        ModelLoader_StartThread();
        operation();
        ModelLoader_StopThreadForTests();
    };
}

// One model request answered by the thread: the compressed entry read through the work block,
// expanded to 200 KiB in the model buffer, bound and its header built.
void BM_ModelLoaderLoadModel200KiB(benchmark::State& state) {
    ModelRom rom(2, kModelBytes);
    GameLoad load(rom.rom.Image());
    std::chrono::steady_clock::duration loadTime{};
    WithModelSystem(load, [&] {
        ModelLoader* loader = ModelLoader_Create(MODEL_LOADER_MODELS);
        const auto start = std::chrono::steady_clock::now();
        ModelLoader_RequestModel(loader, 1, 0);
        ModelLoader_Wait(loader);
        loadTime = std::chrono::steady_clock::now() - start;
        if (loader->currentModel == nullptr) {
            loadTime = {};
        }
    });
    for (auto _ : state) {
        if (!load.Run() || loadTime.count() == 0) {
            state.SkipWithError("the model did not load");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(loadTime).count());
        Model_ResetForTests();
        ModelHeaderCache_ResetForTests();
    }
    state.counters["compressed bytes"] = static_cast<double>(rom.compressed);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kModelBytes);
}
// Each iteration starts and ends the game threads: a fixed count keeps the run short.
BENCHMARK(BM_ModelLoaderLoadModel200KiB)->UseManualTime()->Iterations(KorvaneBench::Iterations(20))->Unit(benchmark::kMillisecond);

// The header build of a loaded blob and the colour shift of a part's 3,200-byte colour block.
void BM_ModelHeaderBuildAndColourShift(benchmark::State& state) {
    std::vector<std::uint8_t> heap(4 * kMiB);
    Heap_Init(heap.data(), heap.data() + heap.size());
    std::vector<std::uint8_t> arenaMemory(64 * 1024);
    std::vector<std::uint8_t> blob(0x2000);
    std::memcpy(blob.data() + 4, "STRP", 4);
    const std::uint32_t size = static_cast<std::uint32_t>(blob.size());
    std::memcpy(blob.data() + 28, &size, 4);
    KorvaneTest::PutBe32(blob, 0x20, KorvaneTest::Insn::Lui(2, 0x8100));
    KorvaneTest::PutBe32(blob, 0x24, KorvaneTest::Insn::Addiu(2, 2, 0x100));
    const std::uint32_t link = Port_VblobAlloc(blob.data(), size, 0x81000000u);
    // One texture entry of 1,600 colours at 0x400.
    std::uint8_t* texture = blob.data() + 0x200;
    texture[1] = 2;
    texture[6] = 1600 >> 8;
    texture[7] = 1600 & 0xFF;
    KorvaneTest::PutBe32(blob, 0x208, link + 0x400);
    SceneModelPart part{};
    SceneModelPart_Create(nullptr, &part, 1, texture, 0, nullptr, 0, nullptr, 0);
    for (auto _ : state) {
        Arena_Init(arenaMemory.data(), static_cast<std::uint32_t>(arenaMemory.size()));
        benchmark::DoNotOptimize(
            ModelHeader_Build(reinterpret_cast<Arena*>(arenaMemory.data()), blob.data(), 0x2D000000u, 0, 0));
        Model_ApplyColourShift(&part.node, 0x2D000000u);
        benchmark::ClobberMemory();
    }
    Port_VblobFree(blob.data());
    ModelHeaderCache_ResetForTests();
    Heap_Init(nullptr, nullptr);
}
BENCHMARK(BM_ModelHeaderBuildAndColourShift)->Unit(benchmark::kMicrosecond);

// Six portraits requested, loaded, rendered and settled one after the other.
void BM_PortraitSetSixEntries(benchmark::State& state) {
    ModelRom rom(7, 0x4000);
    GameLoad load(rom.rom.Image());
    std::vector<DisplayCommand> list(8192);
    std::chrono::steady_clock::duration setTime{};
    WithModelSystem(load, [&] {
        gDlCursor = list.data();
        gPortraitSettleFrames = 1;
        ModelLoader* loader = ModelLoader_Create(MODEL_LOADER_MODELS);
        PortraitSet* set = PortraitSet_Create(loader, 6, 64, 64);
        const auto start = std::chrono::steady_clock::now();
        for (std::int32_t i = 0; i < 6; ++i) {
            PortraitSet_SetSpecies(set, i, i + 1);
        }
        for (int frame = 0; frame < 100 && !PortraitSet_IsIdle(set); ++frame) {
            PortraitSet_Update(set, 1);
        }
        setTime = PortraitSet_IsIdle(set) ? std::chrono::steady_clock::now() - start
                                          : std::chrono::steady_clock::duration{};
        gDlCursor = nullptr;
    });
    for (auto _ : state) {
        if (!load.Run() || setTime.count() == 0) {
            state.SkipWithError("the portraits did not finish");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(setTime).count());
        Model_ResetForTests();
        ModelHeaderCache_ResetForTests();
    }
}
BENCHMARK(BM_PortraitSetSixEntries)->UseManualTime()->Iterations(KorvaneBench::Iterations(20))->Unit(benchmark::kMillisecond);

} // namespace model

} // namespace
