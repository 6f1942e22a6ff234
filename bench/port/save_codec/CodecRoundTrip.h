#pragma once

// What every save codec benchmark measures: one decode and one encode of the same bytes, as a
// document's round trip does it.

#include "port/save_codec/Codec.h"

#include <benchmark/benchmark.h>

namespace SaveCodecBench {

inline void RoundTrip(benchmark::State& state, const velodra_save::Codec& codec,
                      const velodra_save::Bytes& bytes) {
    for (auto _ : state) {
        const velodra_save::Document value = codec.Decode(bytes.data());
        velodra_save::Bytes again = codec.Encode(value);
        benchmark::DoNotOptimize(again);
    }
    if (codec.Encode(codec.Decode(bytes.data())) != bytes) {
        state.SkipWithError("the bytes did not come back");
    }
}

} // namespace SaveCodecBench
