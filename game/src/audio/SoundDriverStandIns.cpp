// What the driver's state, heap and loads call of its modules that are not written yet. Each body
// does nothing (no note and no player counts as in use) until its module replaces it:
// - the audio frame (the command queue's execution, the sequences and the synthesis),
// - the notes, their pools and envelopes,
// - the sequence players,
// - the speech streams.
// A module that is written takes its functions out of this file.

#include "game/audio/AudioFrame.h"
#include "game/audio/Notes.h"
#include "game/audio/SeqPlayer.h"
#include "game/audio/SoundHeap.h"
#include "game/audio/SpeechStream.h"

extern "C" {

// The audio frame: not written yet, so no frame runs and no task is made.
AudioTask* Audio_RunFrame(void) {
    return nullptr;
}

// Notes.
void Audio_InitNotes(void) {}
void Audio_ReleaseNotesForReset(void) {}
void SoundHeap_DiscardFont(int32_t /*id*/) {}
void SoundHeap_ReleaseFontNotes(int32_t /*id*/) {}
int32_t SoundHeap_IsFontInUse(int32_t /*id*/) {
    return 0;
}

// Sequence players.
void SeqPlayer_Disable(SeqPlayer* /*player*/) {}
void SeqPlayer_Init(SeqPlayer* /*player*/) {}
void Audio_InitSequencePlayers(void) {}

// Speech streams.
int32_t SpeechStream_InitSlots(int32_t /*count*/) {
    return 0;
}

} // extern "C"
