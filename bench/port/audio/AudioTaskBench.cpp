#include "port/runtime/AudioAddressRegistry.h"
#include "port/runtime/AudioTaskInterpreter.h"
#include "port/runtime/RomImage.h"

#include "AllocationCounter.h"
#include "support/AudioSyntheticFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace {

using KorvaneTest::AudioSyntheticFrame;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The synthetic 8-voice frame (support/AudioSyntheticFrame.h), over and over.
void BM_AudioTaskSyntheticFrame8Voices(benchmark::State& state) {
    static AudioSyntheticFrame frame;
    Port_SetRomImageForTests(frame.rom.data(), frame.rom.size());
    const AudioListCmd* commands = frame.list.Commands();
    const uint32_t bytes = frame.list.Bytes();
    Port_RunAudioTask(commands, bytes); // the resampler-table search happens once, here

    const int64_t allocationsBefore = AllocationCount();
    const double cpuBefore = ThreadCpuSeconds();
    for (auto _ : state) {
        Port_RunAudioTask(commands, bytes);
        benchmark::DoNotOptimize(frame.output.data());
        benchmark::ClobberMemory();
    }
    const double cpuSeconds = ThreadCpuSeconds() - cpuBefore;
    const int64_t allocations = AllocationCount() - allocationsBefore;

    state.counters["commands"] = static_cast<double>(frame.list.Size());
    // Seconds of audio made per second of processor time (17 ms of audio / CPU time per task).
    state.counters["realtime_x"] = cpuSeconds > 0 ? AudioSyntheticFrame::kFrameSeconds *
                                                        static_cast<double>(state.iterations()) / cpuSeconds
                                                  : 0.0;
    state.counters["allocs_per_task"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_AudioTaskSyntheticFrame8Voices)->Unit(benchmark::kMicrosecond);

// The registry's share of a frame: two command lists of a 24-note profile prepared once, then per
// frame the host commands of one list written (one in five of its commands) and looked up in
// batches of 32, as the writer and the task do.
void BM_AudioAddressRegistryFrame(benchmark::State& state) {
    Port_ResetAudioAddressesForTests();
    constexpr uint32_t kCapacity = 3 * 30 + 24 * 3 * 20 + 400;
    static AudioListCmd lists[2][kCapacity];
    static int16_t host[64];
    for (auto& list : lists) {
        for (AudioListCmd& cmd : list) {
            Port_RegisterAudioAddress(&cmd, nullptr, 0);
        }
    }
    constexpr uint32_t kUsed = 820;
    const void* keys[32];
    AudioAddressEntry entries[32];
    uint32_t frame = 0;
    const int64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        AudioListCmd* list = lists[frame++ & 1];
        for (uint32_t i = 0; i < kUsed; i += 5) {
            list[i].w1 = Port_RegisterAudioAddress(&list[i], host + (i & 63), 1);
        }
        for (uint32_t first = 0; first < kUsed; first += 32) {
            uint32_t count = 0;
            for (uint32_t i = first; i < std::min(first + 32, kUsed); i += 5) {
                keys[count++] = &list[i];
            }
            Port_LookupAudioAddresses(keys, count, entries);
            benchmark::DoNotOptimize(entries);
        }
    }
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - allocationsBefore) /
                                         static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    Port_ResetAudioAddressesForTests();
}
BENCHMARK(BM_AudioAddressRegistryFrame)->Unit(benchmark::kMicrosecond);

} // namespace
