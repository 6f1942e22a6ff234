#pragma once

// The run length a benchmark fixes for itself: its iterations or its minimum time, as its
// measurement needs them; or the least there is in the test tree's brief run of every binary
// (KORVANE_BENCH_BRIEF set, as CTest sets it), which asks only whether each benchmark still runs
// to its end without an error. And the states a benchmark's loop goes through, met to their end in
// every run however brief.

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

// The frames of a benchmark whose loop goes through states to an end and starts them again (a race
// run to its finish and started anew, a stream played out and opened again). A brief run stops
// before that end, and a run of slow frames (a sanitized tree's) after fewer frames than one of fast
// frames, so what follows the end would first run in a long measurement: every run goes past it
// instead. The loop calls its work between frames (a reset, a refill) through Untimed and counts the
// ends it meets; after the loop, RunOnPastAnEnd drives the same frames, untimed, past an end.
class StateCycle {
  public:
    explicit StateCycle(benchmark::State& state) : mState(state) {}

    // Work between frames: outside the timing while the loop times.
    template <typename Work>
    void Untimed(Work&& work) {
        if (mTimed) {
            mState.PauseTiming();
        }
        work();
        if (mTimed) {
            mState.ResumeTiming();
        }
    }

    // After the loop: `frame` again until `ends`, the ends the frames have met, is above 0, then once
    // more, the first frame of the states started again. A run that meets none within `most` frames
    // ends in the error `what`.
    template <typename Frame>
    void RunOnPastAnEnd(const long& ends, long most, Frame&& frame, const char* what) {
        mTimed = false;
        for (long n = 0; n < most && ends == 0; ++n) {
            frame();
        }
        if (ends == 0) {
            mState.SkipWithError(what);
            return;
        }
        frame();
    }

  private:
    benchmark::State& mState;
    bool mTimed = true;
};

} // namespace KorvaneBench
