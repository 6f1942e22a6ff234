#include "kit/utils/Crc64.h"

#include <benchmark/benchmark.h>

#include <string>

// A resource path of 64 bytes, the typical length of the paths hashed at every lookup.
static void BM_Crc64String64BytePath(benchmark::State& state) {
    const std::string path = "textures/launcher/background_widescreen_variant_0123456789ab.png";
    static_assert(sizeof("textures/launcher/background_widescreen_variant_0123456789ab.png") == 65);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Kit::Crc64String(path.c_str()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(path.size()));
}
BENCHMARK(BM_Crc64String64BytePath);
