/*
 * Measures how fast two runtime threads hand control to each other through a pair of one-slot
 * queues, and what one clock read costs. Each ping-pong iteration resets the runtime, builds fresh
 * queues and threads around a shared PingPong, and waits for both threads to end before it reads
 * the time Pinger left there.
 */
#include "port/runtime/MessageQueues.h"
#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/Threads.h"
#include "port/runtime/Timers.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace {

// Two game threads of equal priority pass one message back and forth; each blocking receive hands
// the token to the other thread, so every round trip is two hand-overs.
constexpr int kRoundTrips = 20000;

// Lives on the benchmark's stack while both threads hold pointers to it. Each queue has a single
// message slot, its own buffer field.
struct PingPong {
    MessageQueue ping{};
    MessageQueue pong{};
    std::uint64_t pingBuffer = 0;
    std::uint64_t pongBuffer = 0;
    ThreadRecord first{};
    ThreadRecord second{};
    std::chrono::steady_clock::duration elapsed{};
};

// Takes the time inside the thread, so the reset, thread creation and start of each iteration stay
// out of the result.
void Pinger(void* argument) {
    auto* game = static_cast<PingPong*>(argument);
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t message = 0;
    for (int i = 0; i < kRoundTrips; ++i) {
        port_osSendMesg(&game->ping, static_cast<std::uint64_t>(i), 1);
        Port_RecvMesg64(&game->pong, &message, 1);
    }
    game->elapsed = std::chrono::steady_clock::now() - start;
}

// Mirrors Pinger in the opposite order, receive then send, for the same number of rounds; with
// unequal counts one side would be left blocked in its receive.
void Ponger(void* argument) {
    auto* game = static_cast<PingPong*>(argument);
    std::uint64_t message = 0;
    for (int i = 0; i < kRoundTrips; ++i) {
        Port_RecvMesg64(&game->ping, &message, 1);
        port_osSendMesg(&game->pong, message, 1);
    }
}

} // namespace

static void BM_RunTokenHandOverPingPong(benchmark::State& state) {
    for (auto _ : state) {
        Port::ResetRuntimeForTests();
        PingPong game;
        port_osCreateMesgQueue(&game.ping, &game.pingBuffer, 1);
        port_osCreateMesgQueue(&game.pong, &game.pongBuffer, 1);
        port_osCreateThread(&game.second, 11, Ponger, &game, nullptr, 10);
        port_osCreateThread(&game.first, 10, Pinger, &game, nullptr, 10);
        port_osStartThread(&game.second);
        port_osStartThread(&game.first);
        if (!Port::WaitForHostThreadsToEnd(std::chrono::minutes(1))) {
            state.SkipWithError("the ping-pong threads did not end");
            return;
        }
        // The iteration's time is Pinger's own measurement, which is why the benchmark is
        // registered with UseManualTime.
        state.SetIterationTime(std::chrono::duration<double>(game.elapsed).count());
    }
    // One iteration counts 20000 * 2 = 40000 hand-overs, and kIsRate divides the sum by the
    // measured time: 20 ms per iteration would show as 2 million a second.
    state.counters["handovers"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kRoundTrips * 2, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunTokenHandOverPingPong)->UseManualTime()->Unit(benchmark::kMillisecond);

// The game's busy waits loop on the clock: one lock and two additions per read.
static void BM_DeterministicClockRead(benchmark::State& state) {
    Port::ResetRuntimeForTests();
    for (auto _ : state) {
        benchmark::DoNotOptimize(port_osGetTime());
    }
}
BENCHMARK(BM_DeterministicClockRead);
