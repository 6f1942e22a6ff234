#pragma once

// The audio thread's share of a game frame, for benchmarks that run the game's frames without it:
// the sound commands the frame queued are taken, as the send at the end of each game frame hands
// them over. Without it a long run fills the command queue and goes on measuring frames whose
// sound commands are dropped, which a brief run never reaches.

#include "game/audio/AudioCmdQueue.h"

namespace KorvaneBench {

inline void TakeFrameSounds() {
    Audio_ResetCmdQueue();
}

} // namespace KorvaneBench
