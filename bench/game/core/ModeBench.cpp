#include "game/core/Dma.h"
#include "game/core/GameFlow.h"
#include "game/core/GameFlowValues.h"
#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"

#include "orro/interpreter/RenderTargets.h"
#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/Threads.h"

#include "../FrameSounds.h"
#include "ScriptedOverlays.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kMiB = 1024 * 1024;
constexpr int kTripsPerRun = 100;

std::vector<std::string> OverlayNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= 88; ++i) {
        names.push_back("fragment" + std::to_string(i));
    }
    return names;
}

// An event battle from its choice to its round result, every overlay scripted: the choice names a
// battle, the line-up, order and battle run, the result goes back to the choice, whose 0 leaves to
// the main menu. Timed on a game thread with the DMA service running and no retrace ever waited
// for; each trip's sound commands are taken at its end, as the sends at its screens' frame ends
// hand them over to the audio thread the bench runs without. (A cup's choice screen waits for the
// video thread's frames and its match record reads the save, both paced by retraces; the event's
// round runs the same step machine without them.)
struct RoundTrips {
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(16 * kMiB);
    KorvaneTest::GameRomBuilder rom;
    KorvaneTest::ScriptedOverlays overlays{rom, OverlayNames()};
    ThreadRecord thread{};
    std::chrono::steady_clock::duration elapsed{};
    bool left = true;
    std::uint32_t choices = 0;

    RoundTrips() {
        overlays.OnRun("fragment24", [this](std::uint32_t, void*) { return (++choices & 1) != 0 ? 0x20000u : 0u; });
        overlays.OnRun("fragment12", [](std::uint32_t, void*) { return 1u; });
        rom.Install();
        Heap_Init(heap.data(), heap.data() + heap.size());
        gSystemPool = Pool_Create(0x10000, 0);
    }
    ~RoundTrips() {
        gSystemPool = nullptr;
        Heap_Init(nullptr, nullptr);
        Screen_ResetForTests();
        Orro::ResetRenderTargetQueueForTests();
        Port::SetRomImageForTests({});
    }

    static void Body(void* argument) {
        auto* trips = static_cast<RoundTrips*>(argument);
        Dma_InitLoaderQueue();
        Dma_StartThread();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kTripsPerRun; ++i) {
            GameState_Set(GAME_STATE_HUB);
            GameFlow_RunEvent();
            KorvaneBench::TakeFrameSounds();
            trips->left = trips->left && GameState_Get() == GAME_STATE_MAIN_MENU && MatchSession_Get() == nullptr;
        }
        trips->elapsed = std::chrono::steady_clock::now() - start;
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

void BM_BattleRoundTrip(benchmark::State& state) {
    GameFlow_ResetForTests();
    GameFlow_ResetHandlersForTests();
    RoundTrips trips;
    const std::int32_t freeBefore = Heap_GetFreeBytes();
    const KorvaneBench::FrameSoundDrops drops;
    for (auto _ : state) {
        if (!trips.Run()) {
            state.SkipWithError("the game threads did not end");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(trips.elapsed).count() / kTripsPerRun);
    }
    if (!trips.left || Heap_GetFreeBytes() != freeBefore) {
        state.SkipWithError("a trip did not leave to the main menu with its heap and match record cleared");
    }
    drops.FailOnDrops(state);
    GameFlow_ResetHandlersForTests();
    GameFlow_ResetForTests();
}
BENCHMARK(BM_BattleRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
