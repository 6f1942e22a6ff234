#include "game/core/DisplayBuffers.h"
#include "game/core/Dma.h"
#include "game/core/Game.h"
#include "game/core/Heap.h"
#include "game/core/Jpeg.h"
#include "game/core/Pools.h"
#include "game/core/Scheduler.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"

#include "orro/interpreter/RenderTargets.h"
#include "port/runtime/FrameHooks.h"
#include "port/runtime/GameInterface.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/RetraceManager.h"
#include "port/runtime/RomImage.h"
#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/TaskRunner.h"
#include "port/runtime/Threads.h"

#include "support/GameRomBuilder.h"
#include "support/JpegBuilder.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kMiB = 1024 * 1024;

// The game's side of one frame on the real pipeline: the main game thread ends a frame each time the
// benchmark asks, the video thread and the scheduler hand its list to the host's task queue, the
// benchmark's thread plays the host's main loop (with drawing that does nothing), and the retrace
// driver runs at speed max, so nothing waits for a clock.
struct FramePipeline {
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(16 * kMiB);
    ThreadRecord main{};
    MessageQueue commands{};
    std::uint64_t commandCells[4] = {};
    std::atomic<std::uint64_t> framesEnded{0};
    std::atomic<bool> ready{false};
    std::thread retraces;
    std::uint64_t stamp = 0;

    static FramePipeline* sPipeline;

    FramePipeline() {
        sPipeline = this;
        ::setenv("PORT_SPEED", "max", 1);
        Port::ResetRuntimeForTests();
        Video_ResetForTests();
        Sched_ResetForTests();
        Screen_ResetForTests();
        Dma_ResetForTests();
        KorvaneTest::GameRomBuilder rom;
        rom.Put(VIDEO_BOOT_CODE_ROM_START, KorvaneTest::Pattern(0x100));
        Port::SetRomImageForTests(rom.Image());
        Heap_Init(heap.data(), heap.data() + heap.size());
        gSystemPool = Pool_Create(0x10000, 0);
        Game_InstallInterface();
        Port::SetFrameHooksForTests(Port::FrameHooks{
            [](Orro::DisplayCommand*, bool) {}, [] {}, [](Orro::DisplayCommand*) { return false; },
            [](Orro::DisplayCommand*) { return true; }, [](std::uint64_t) {},
            [](const void*) { return ++sPipeline->stamp; }, [] { return false; }, [](JpegTaskParams*) {},
            [](const AudioListCmd*, std::uint32_t) {}});
        port_osCreateMesgQueue(&commands, commandCells, 4);
        port_osCreateThread(&main, 6, Main, this, nullptr, 20);
        port_osStartThread(&main);
        retraces = std::thread(Port_RetraceDriver);
        while (!ready) {
            Port_RunPendingTasks();
        }
    }

    ~FramePipeline() {
        Port_SendMesgNoBlock(&commands, 0);
        while (framesEnded != ~std::uint64_t{0}) {
            Port_RunPendingTasks();
        }
        Port_RequestQuit();
        retraces.join();
        Port::WaitForHostThreadsToEnd(std::chrono::seconds(10));
        Port::ResetFrameHooksForTests();
        Port_InstallGameInterface(nullptr);
        gSystemPool = nullptr;
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
        Port::SetRomImageForTests({});
        ::unsetenv("PORT_SPEED");
        Port::ResetRuntimeForTests();
    }

    static void Main(void* argument) {
        auto* p = static_cast<FramePipeline*>(argument);
        Dma_InitLoaderQueue();
        Dma_StartThread();
        Sched_Start();
        Video_Start();
        Gfx_CreateDynamicBuffers(0x8000, 1);
        Screen_Activate(Screen_Create(0, 1, 2, 0, 1, 1));
        p->ready = true;
        for (;;) {
            std::uint64_t frames = 0;
            Port_RecvMesg64(&p->commands, &frames, 1);
            if (frames == 0) {
                break;
            }
            for (std::uint64_t i = 0; i < frames; ++i) {
                Screen_EndFrame();
            }
            p->framesEnded += frames;
        }
        Video_StopThreadForTests();
        Sched_StopThreadForTests();
        Dma_StopThreadForTests();
        p->framesEnded = ~std::uint64_t{0};
    }

    void EndFrame() {
        const std::uint64_t target = framesEnded + 1;
        Port_SendMesgNoBlock(&commands, 1);
        while (framesEnded < target) {
            Port_RunPendingTasks();
        }
    }
};

FramePipeline* FramePipeline::sPipeline = nullptr;

// An empty frame from the mode's frame end to the next list opened: the list closed, the hand-over
// to the video thread, its graphics task through the scheduler and the host's queue, the swap and
// one retrace.
void BM_ScreenEndFrameEmptyAtSpeedMax(benchmark::State& state) {
    FramePipeline pipeline;
    for (auto _ : state) {
        pipeline.EndFrame();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_ScreenEndFrameEmptyAtSpeedMax)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The game's side of decoding a 320 x 240 picture: the Huffman decoding of its 300 MCUs (the
// coprocessor task's conversion is the host's).
void BM_JpegMcuDecode320x240(benchmark::State& state) {
    KorvaneTest::JpegPicture picture = KorvaneTest::SimplePicture(320, 240);
    std::uint32_t seed = 7;
    for (KorvaneTest::JpegBlock& block : picture.blocks) {
        for (int k = 0; k < 64; ++k) {
            seed = seed * 1103515245u + 12345u;
            // A photograph's spread: a DC, a few low frequencies, zeros after.
            const int limit = k == 0 ? 400 : k < 10 ? 60 : k < 20 ? 6 : 0;
            block[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(
                limit == 0 ? 0 : static_cast<int>(seed >> 16) % (2 * limit + 1) - limit);
        }
    }
    const KorvaneTest::JpegBytes stream = KorvaneTest::EncodeJpeg(picture);
    JpegDecoder decoder{};
    if (Jpeg_ParseHeader(&decoder.header, stream.data(), stream.data() + stream.size()) != 0) {
        state.SkipWithError("the stream did not parse");
        return;
    }
    Jpeg_CopyQuantTables(decoder.header.quantSegment, decoder.quant, 2);
    std::uint8_t sizes[272];
    std::uint16_t codes[264];
    if (Huff_ParseTables(decoder.header.huffmanSegment, decoder.header.huffmanEnd, decoder.tables, sizes,
                         codes, 4) != 0) {
        state.SkipWithError("the tables did not parse");
        return;
    }
    decoder.reader.end = stream.data() + stream.size();
    const int mcus = KorvaneTest::McuCount(320, 240);
    std::vector<std::int16_t> out(static_cast<std::size_t>(mcus) * 6 * 64);
    for (auto _ : state) {
        if (Jpeg_DecodeMcus(&decoder, out.data(), mcus, 0) != 0) {
            state.SkipWithError("a decoding error");
            return;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * mcus);
    state.counters["stream bytes"] = static_cast<double>(stream.size());
}
BENCHMARK(BM_JpegMcuDecode320x240)->Unit(benchmark::kMicrosecond);

} // namespace
