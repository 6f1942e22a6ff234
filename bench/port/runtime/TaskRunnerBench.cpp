#include "port/runtime/MessageQueues.h"
#include "port/runtime/RetraceManager.h"
#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/TaskRunner.h"
#include "port/runtime/Timers.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <thread>

namespace {

// One empty task a round: a submitting thread queues it and waits, the main thread's frame runner
// runs it and posts the coprocessor-done event, and the submitter takes the event.
void BM_EmptyTaskSubmitRunEvent(benchmark::State& state) {
    Port::ResetRuntimeForTests();
    MessageQueue queue{};
    std::uint64_t buffer = 0;
    port_osCreateMesgQueue(&queue, &buffer, 1);
    port_osSetEventMesg(PORT_EVENT_SP_DONE, &queue, 4);
    SpTask task{};
    task.type = 0; // runs as nothing
    std::atomic<std::uint64_t> events{0};
    std::thread submitter([&] {
        while (!Port::QuitRequested()) {
            port_osSpTaskStartGo(&task);
            if (Port_RecvMesg64(&queue, nullptr, 0) == 0) {
                events.fetch_add(1, std::memory_order_relaxed);
            }
        }
    });
    for (auto _ : state) {
        while (!Port_WaitTasks(1000)) {
        }
        Port_RunPendingTasks();
    }
    Port_RequestQuit();
    submitter.join();
    state.SetItemsProcessed(state.iterations());
    state.counters["events"] = static_cast<double>(events.load());
    Port::ResetRuntimeForTests();
}
BENCHMARK(BM_EmptyTaskSubmitRunEvent)->UseRealTime();

// The deterministic driver with no game thread at all and no pacing: how many retraces a second
// the idle wait, the timer check, the pads and the retrace message leave room for.
void BM_RetracesPerSecondIdleAtSpeedMax(benchmark::State& state) {
    setenv("PORT_SPEED", "max", 1);
    Port::ResetRuntimeForTests();
    MessageQueue queue{};
    std::uint64_t buffer = 0;
    port_osCreateMesgQueue(&queue, &buffer, 1);
    port_osViSetEvent(&queue, 1, 1);
    std::thread driver(Port_RetraceDriver);
    const std::uint64_t first = Port_GetRetraceCount();
    for (auto _ : state) {
        const std::uint64_t seen = Port_GetRetraceCount();
        while (Port_GetRetraceCount() == seen) {
            std::this_thread::yield();
        }
    }
    const std::uint64_t retraces = Port_GetRetraceCount() - first;
    Port_RequestQuit();
    driver.join();
    state.SetItemsProcessed(static_cast<std::int64_t>(retraces));
    unsetenv("PORT_SPEED");
    Port::ResetRuntimeForTests();
}
BENCHMARK(BM_RetracesPerSecondIdleAtSpeedMax)->UseRealTime();

} // namespace
