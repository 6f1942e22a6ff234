/*
 * Times controller reads for four pads whose buttons and sticks are held at fixed values. The
 * benchmark installs an application with a stick hook and publishes the pad states before it
 * starts a game thread. That thread performs the reads in batches and hands back each batch's
 * duration, which is reported as manual time. The thread is stopped before the application and the
 * pad states are reset.
 */
#include "game/core/Application.h"
#include "game/core/Pads.h"

#include "../TimedGameThread.h"

#include "libtessaro/libkelvo/os.h"
#include "port/runtime/PadStates.h"

#include <benchmark/benchmark.h>
#include <SDL3/SDL_init.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kReadsPerRun = 1000;

std::uint8_t BothAxes() {
    return 3;
}

// A run of reads: Pad_StartRead and Pad_ReadAll, each updating four records with their sticks
// turned into d-pad presses.
void ReadPads() {
    for (int i = 0; i < kReadsPerRun; ++i) {
        Pad_StartRead();
        Pad_ReadAll();
    }
    benchmark::DoNotOptimize(PadStatePtrs[3]->repeated);
}

void BM_PadReadAllFourPads(benchmark::State& state) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "korvane-pad-bench";
    std::filesystem::create_directories(home);
    ::setenv("KIT_HOME", home.c_str(), 1);
    ::setenv("PORT_PADS", "4", 1);
    GameApplication app{};
    app.Enh_GetAnalogToDigitalMask = BothAxes;
    Game_InstallApplication(&app);
    // The loads differ on purpose: the third pad rests near the centre with no buttons, and the
    // fourth is at the positive limit of both axes.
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
    KorvaneBench::TimedGameThread reads(ReadPads);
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
    // Without iterations the division would be by zero. Ten runs totalling 0.02 s give 0.02 * 1e9
    // / (10 * 1000) = 2000 ns per read.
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
