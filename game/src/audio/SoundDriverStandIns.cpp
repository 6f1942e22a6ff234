// What the driver's state, heap, loads and synthesis call of its modules that are not written yet.
// Each body does the least its callers need until its module replaces it:
// - the audio frame (the command queue's execution, the sequences and the synthesis): no frame
//   runs and no task is made;
// - the sequence players, channels and layers: no player runs; an update of the sequences is the
//   note pass alone; a channel stops by its flags and hands its notes back;
// - the speech streams: no stream voice exists and no stream yields samples.
// A module that is written takes its functions out of this file.

#include "game/audio/AudioFrame.h"
#include "game/audio/Notes.h"
#include "game/audio/SeqPlayer.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SpeechStream.h"

extern "C" {

// The audio frame.
AudioTask* Audio_RunFrame(void) {
    return nullptr;
}

// Sequence players, channels and layers.
void SeqPlayer_Disable(SeqPlayer* /*player*/) {}
void SeqPlayer_Init(SeqPlayer* /*player*/) {}
void Audio_InitSequencePlayers(void) {}

void Audio_ProcessSequences(int32_t update) {
    SoundDriverState& s = gSoundDriver;
    s.noteSubRecordBase = (s.updatesPerTask - 1 - update) * s.noteCount;
    Audio_ProcessNotes();
}

// Without layers of its own to free yet.
void SeqChannel_Disable(SeqChannel* channel) {
    channel->flags = static_cast<uint8_t>((channel->flags | SEQ_CHANNEL_FINISHED) & ~SEQ_CHANNEL_ENABLED);
    NotePool_Clear(&channel->notePool);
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
