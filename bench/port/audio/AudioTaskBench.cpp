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

} // namespace
