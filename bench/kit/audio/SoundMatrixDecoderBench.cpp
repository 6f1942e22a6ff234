#include "kit/audio/SoundMatrixDecoder.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// A game-sized buffer of 48 kHz stereo: two tones, a different one on each side.
std::vector<std::int16_t> Buffer(int frames) {
    std::vector<std::int16_t> stereo;
    for (int i = 0; i < frames; ++i) {
        stereo.push_back(
            static_cast<std::int16_t>(12000 * std::sin(2 * std::numbers::pi * 220.0 * i / 48000)));
        stereo.push_back(
            static_cast<std::int16_t>(9000 * std::sin(2 * std::numbers::pi * 1330.0 * i / 48000)));
    }
    return stereo;
}

} // namespace

// Frames decoded per second, and the allocations made once the output buffer has its size (0).
static void BM_SoundMatrixDecoderDecode(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const std::vector<std::int16_t> stereo = Buffer(frames);
    Kit::SoundMatrixDecoder decoder(48000);
    // The first call grows the output buffer.
    benchmark::DoNotOptimize(decoder.Decode(stereo.data(), stereo.size() * 2));
    const std::int64_t before = AllocationCount();
    for (auto _ : state) {
        auto out = decoder.Decode(stereo.data(), stereo.size() * 2);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    const std::int64_t allocations = AllocationCount() - before;
    state.counters["frames/s"] = benchmark::Counter(
        static_cast<double>(frames) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs after first call"] = static_cast<double>(allocations);
}
BENCHMARK(BM_SoundMatrixDecoderDecode)->Arg(800)->Arg(4096);
