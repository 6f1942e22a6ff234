/*
 * Times the game's cup flow over scripted overlays. BM_CupRoundTrip builds one CupTrips and calls
 * Run for each iteration; Run starts a game thread on Body, which makes a batch of trips and
 * leaves its time in elapsed and its verdict in left. The benchmark's thread reads both only after
 * Run has seen the threads end. The flow and its handlers are global state, so they are reset
 * before the fixture is built and again after the loop.
 */
#include "game/Dma.h"
#include "game/GameFlow.h"
#include "game/GameFlowValues.h"
#include "game/Heap.h"
#include "game/MatchSession.h"
#include "game/ModeHandlers.h"
#include "game/Pools.h"
#include "game/Screens.h"

#include "orro/interpreter/RenderTargets.h"
#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/Threads.h"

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

// A cup from its choice to its round result, every overlay scripted: the cup choice takes cup 1,
// the entry goes on, the line-up, order and battle run, and the result leaves to the title. Timed
// on a game thread with the DMA service running and no retrace ever waited for.
struct CupTrips {
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(16 * kMiB);
    KorvaneTest::GameRomBuilder rom;
    // Built from rom, so it has to stay declared after it.
    KorvaneTest::ScriptedOverlays overlays{rom, OverlayNames()};
    ThreadRecord thread{};
    std::chrono::steady_clock::duration elapsed{};
    // Once a trip ends wrongly this stays false for every later trip and run.
    bool left = true;

    CupTrips() {
        overlays.OnRun("fragment19", [](std::uint32_t, void*) { return 1u; });
        overlays.OnRun("fragment14", [](std::uint32_t, void*) { return 1u; });
        overlays.OnRun("fragment12", [](std::uint32_t, void*) { return 1u; });
        overlays.OnRun("fragment20", [](std::uint32_t mode, void*) { return mode == 2 ? 7u : 0u; });
        rom.Install();
        Heap_Init(heap.data(), heap.data() + heap.size());
        gSystemPool = Pool_Create(0x10000, 0);
    }
    ~CupTrips() {
        gSystemPool = nullptr;
        // The members are destroyed after this body, so the game's heap lets go of the buffer
        // while it still exists.
        Heap_Init(nullptr, nullptr);
        Screen_ResetForTests();
        Orro::ResetRenderTargetQueueForTests();
        Port::SetRomImageForTests({});
    }

    static void Body(void* argument) {
        auto* trips = static_cast<CupTrips*>(argument);
        Dma_InitLoaderQueue();
        Dma_StartThread();
        // The clock covers the trips alone, without the start and stop of the DMA service.
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kTripsPerRun; ++i) {
            GameState_Set(GAME_STATE_HUB);
            GameFlow_RunCup();
            trips->left = trips->left && GameState_Get() == GAME_STATE_TITLE && MatchSession_Get() == nullptr;
        }
        trips->elapsed = std::chrono::steady_clock::now() - start;
        // The service thread has to end too, or the wait in Run would last its full minute and
        // fail.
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

void BM_CupRoundTrip(benchmark::State& state) {
    GameFlow_ResetForTests();
    GameFlow_ResetHandlersForTests();
    CupTrips trips;
    // Taken once the fixture's heap and pool are set up, so a difference at the end comes from the
    // trips.
    const std::int32_t freeBefore = Heap_GetFreeBytes();
    for (auto _ : state) {
        if (!trips.Run()) {
            state.SkipWithError("the game threads did not end");
            return;
        }
        // An iteration is a whole batch, so its time is shared out: 5 ms for 100 trips is reported
        // as 50 microseconds.
        state.SetIterationTime(std::chrono::duration<double>(trips.elapsed).count() / kTripsPerRun);
    }
    if (!trips.left || Heap_GetFreeBytes() != freeBefore) {
        state.SkipWithError("a trip did not leave to the title with its heap and match record cleared");
    }
    GameFlow_ResetHandlersForTests();
    GameFlow_ResetForTests();
}
BENCHMARK(BM_CupRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
