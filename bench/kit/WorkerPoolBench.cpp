/*
 * Each iteration queues the whole batch before the first wait, on a pool built ahead of the loop,
 * so building it is not timed.
 */
#include "kit/utils/WorkerPool.h"

#include <benchmark/benchmark.h>

#include <future>
#include <vector>

// Submitting 100,000 empty tasks and waiting on every future: the pool's own overhead per task.
static void BM_WorkerPoolSubmitAndWait100k(benchmark::State& state) {
    constexpr int kTasks = 100000;
    Kit::WorkerPool pool(static_cast<std::size_t>(state.range(0)));
    std::vector<std::future<void>> futures;
    futures.reserve(kTasks);
    for (auto _ : state) {
        for (int i = 0; i < kTasks; ++i) {
            // The low byte of i spreads the priorities over 0 to 255, so task 256 has priority 0
            // again.
            futures.push_back(pool.Submit([] {}, static_cast<Kit::TaskPriority>(i & 0xFF)));
        }
        for (auto& future : futures) {
            future.wait();
        }
        futures.clear();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kTasks);
}
BENCHMARK(BM_WorkerPoolSubmitAndWait100k)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
