#pragma once

// The run length a benchmark fixes for itself: its iterations or its minimum time, as its
// measurement needs them; or the least there is in the test tree's brief run of every binary
// (KORVANE_BENCH_BRIEF set, as CTest sets it), which asks only whether each benchmark still runs
// to its end without an error.

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace KorvaneBench {

inline bool BriefRun() {
    static const bool brief = [] {
        const char* value = std::getenv("KORVANE_BENCH_BRIEF");
        return value != nullptr && *value != '\0' && *value != '0';
    }();
    return brief;
}

inline benchmark::IterationCount Iterations(benchmark::IterationCount count) {
    return BriefRun() ? 1 : count;
}

inline double MinTime(double seconds) {
    return BriefRun() ? 0.001 : seconds;
}

} // namespace KorvaneBench
