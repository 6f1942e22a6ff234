#pragma once

// The audio thread's share of a game frame, for benchmarks that run the game's frames without it:
// the sound commands the frame queued are taken, as the send at the end of each game frame hands
// them over. Without it a long run fills the command queue and goes on measuring frames whose
// sound commands are dropped, which a brief run never reaches.

#include "game/audio/AudioCmdQueue.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace KorvaneBench {

inline void TakeFrameSounds() {
    Audio_ResetCmdQueue();
}

// The sound commands dropped over a run, from its making to FailOnDrops: a run some frame of
// which left its commands untaken until the queue filled ends in an error, so that such a frame
// cannot come back unseen (the queue's line on standard error is said once in a process).
class FrameSoundDrops {
  public:
    FrameSoundDrops() : mBefore(Audio_DroppedCmdCount()) {}

    void FailOnDrops(benchmark::State& state) const {
        if (Audio_DroppedCmdCount() != mBefore) {
            state.SkipWithError("sound commands were dropped: a frame's sounds were not taken");
        }
    }

  private:
    std::uint32_t mBefore;
};

} // namespace KorvaneBench
