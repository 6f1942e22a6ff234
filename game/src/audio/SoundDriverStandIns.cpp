// What the driver's state, heap, loads, synthesis and frame call of its modules that are not written
// yet. Each body does the least its callers need until its module replaces it:
// - the speech streams: no stream voice exists, none is pumped and no stream yields samples.
// A module that is written takes its functions out of this file.

#include "game/audio/SpeechStream.h"

extern "C" {

// Speech streams.
int32_t SpeechStream_InitSlots(int32_t /*count*/) {
    return 0;
}

void SpeechStream_PumpAll(void) {}

const int16_t* SpeechStream_ReadSamples(const SampleHeader* /*sample*/, int32_t /*count*/, int32_t /*first*/,
                                        int32_t /*noteIndex*/) {
    return nullptr;
}

} // extern "C"
