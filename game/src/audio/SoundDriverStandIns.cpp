// What the driver's state, heap, loads and synthesis call of its modules that are not written yet.
// Each body does the least its callers need until its module replaces it:
// - the audio frame (the command queue's execution, the sequences and the synthesis): no frame
//   runs and no task is made;
// - the speech streams: no stream voice exists and no stream yields samples.
// A module that is written takes its functions out of this file.

#include "game/audio/AudioFrame.h"
#include "game/audio/SpeechStream.h"

extern "C" {

// The audio frame.
AudioTask* Audio_RunFrame(void) {
    return nullptr;
}

// Speech streams.
int32_t SpeechStream_InitSlots(int32_t /*count*/) {
    return 0;
}

const int16_t* SpeechStream_ReadSamples(const SampleHeader* /*sample*/, int32_t /*count*/, int32_t /*first*/,
                                        int32_t /*noteIndex*/) {
    return nullptr;
}

} // extern "C"
