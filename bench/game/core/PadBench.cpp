#include "game/core/Application.h"
#include "game/core/Pads.h"

#include "libtessaro/libkelvo/os.h"
#include "port/runtime/ControllerRequests.h"
#include "port/runtime/PadStates.h"
#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/Threads.h"

#include <benchmark/benchmark.h>
#include <SDL3/SDL_init.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

constexpr int kReadsPerRun = 1000;

std::uint8_t BothAxes() {
    return 3;
}

// A game thread that starts the four controllers once (the benchmark's host thread serves the
// start-up as the main loop does) and then times a run of reads whenever the benchmark asks:
// Pad_StartRead and Pad_ReadAll, each updating four records with their sticks turned into d-pad
// presses.
struct PadReads {
    ThreadRecord thread{};
    std::atomic<int> asked{0};
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::chrono::steady_clock::duration elapsed{};

    static void Body(void* argument) {
        auto* reads = static_cast<PadReads*>(argument);
        Pad_Init();
        for (int run = 1;; ++run) {
            while (reads->asked.load() < run) {
                if (reads->stop.load()) {
                    return;
                }
                std::this_thread::yield();
            }
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kReadsPerRun; ++i) {
                Pad_StartRead();
                Pad_ReadAll();
            }
            reads->elapsed = std::chrono::steady_clock::now() - start;
            benchmark::DoNotOptimize(PadStatePtrs[3]->repeated);
            reads->done.store(run);
        }
    }

    void Start() {
        Port::ResetRuntimeForTests();
        port_osCreateThread(&thread, 6, Body, this, nullptr, 20);
        port_osStartThread(&thread);
        while (!Port::WaitForControllerRequestForTests(std::chrono::milliseconds(100))) {
        }
        Port_ServiceControllerRequests();
    }

    std::chrono::steady_clock::duration Run() {
        const int run = asked.fetch_add(1) + 1;
        while (done.load() < run) {
            std::this_thread::yield();
        }
        return elapsed;
    }

    bool Stop() {
        stop.store(true);
        return Port::WaitForHostThreadsToEnd(std::chrono::minutes(1));
    }
};

void BM_PadReadAllFourPads(benchmark::State& state) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "korvane-pad-bench";
    std::filesystem::create_directories(home);
    ::setenv("KIT_HOME", home.c_str(), 1);
    ::setenv("PORT_PADS", "4", 1);
    GameApplication app{};
    app.Enh_GetAnalogToDigitalMask = BothAxes;
    Game_InstallApplication(&app);
    const struct {
        std::uint16_t button;
        std::int8_t x;
        std::int8_t y;
    } held[4] = {{0x8800, 90, -20}, {0x0100, -50, 60}, {0x0000, 3, -4}, {0x0F0F, 127, 127}};
    ControllerPad pads[4] = {};
    for (int i = 0; i < 4; ++i) {
        pads[i].button = held[i].button;
        pads[i].stickX = held[i].x;
        pads[i].stickY = held[i].y;
    }
    Port::PublishPacedPads(pads);
    PadReads reads;
    reads.Start();
    double seconds = 0;
    for (auto _ : state) {
        const double run = std::chrono::duration<double>(reads.Run()).count();
        seconds += run;
        state.SetIterationTime(run);
    }
    if (!reads.Stop()) {
        state.SkipWithError("the game thread did not end");
    }
    if (state.iterations() > 0) {
        state.counters["ns_per_read"] = seconds * 1e9 / (static_cast<double>(state.iterations()) * kReadsPerRun);
    }
    Game_InstallApplication(nullptr);
    Port::ResetPadStatesForTests();
    ConsoleResetForTests();
    SDL_Quit();
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_PadReadAllFourPads)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
