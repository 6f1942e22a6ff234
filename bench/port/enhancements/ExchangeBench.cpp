#include "port/enhancements/Exchange.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

namespace {

// A snapshot of a few kilobytes, about what a battle's two sides of cards take.
using Snapshot = std::array<std::uint8_t, 4096>;

// One copy-out while another thread keeps publishing.
void BM_ExchangeReadUnderPublisher(benchmark::State& state) {
    static Port::Enhancements::SnapshotSlot<Snapshot> slot;
    std::atomic<bool> stop{false};
    std::thread publisher([&] {
        Snapshot snapshot{};
        while (!stop.load(std::memory_order_relaxed)) {
            ++snapshot[0];
            slot.Publish(snapshot);
        }
    });
    Snapshot out{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(slot.Read(&out));
    }
    stop.store(true);
    publisher.join();
}
BENCHMARK(BM_ExchangeReadUnderPublisher)->Unit(benchmark::kMicrosecond);

void BM_ExchangePublish(benchmark::State& state) {
    static Port::Enhancements::SnapshotSlot<Snapshot> slot;
    Snapshot snapshot{};
    for (auto _ : state) {
        ++snapshot[0];
        slot.Publish(snapshot);
    }
}
BENCHMARK(BM_ExchangePublish)->Unit(benchmark::kMicrosecond);

} // namespace
