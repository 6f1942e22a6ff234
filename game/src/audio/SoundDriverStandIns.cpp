// What the driver's state, heap and loads call of its modules that are not written yet. Each body
// does nothing (no note and no player counts as in use) until its module replaces it:
// - the sample caches and bank relocation (with the font records and the DMA queues),
// - the sound font records,
// - the audio DMA and load queues,
// - the reverbs,
// - the notes, their pools and envelopes,
// - the sequence players,
// - the speech streams.
// A module that is written takes its functions out of this file.

#include "game/audio/AudioDma.h"
#include "game/audio/Notes.h"
#include "game/audio/Reverb.h"
#include "game/audio/SampleCache.h"
#include "game/audio/SeqPlayer.h"
#include "game/audio/SoundFont.h"
#include "game/audio/SoundHeap.h"
#include "game/audio/SpeechStream.h"

extern "C" {

// Sample caches and sample-bank relocation.
void SampleBank_Apply(int32_t /*bankId*/) {}
void SampleBank_Discard(int32_t /*bankId*/) {}
void SampleCache_Init(uint32_t /*persistentSize*/, uint32_t /*temporarySize*/) {}
void SampleCache_UnapplyPermanentFonts(void) {}
void SamplePreload_Clear(void) {}
void SamplePreload_CachePermanentFonts(void) {}

// Sound font records.
void SoundFont_Relocate(int32_t /*fontId*/, void* /*fontData*/, const SampleBankLocation* /*banks*/,
                        int32_t /*asynchronous*/) {}
void SoundFont_Build(int32_t /*fontId*/, void* /*fontData*/, const SampleBankLocation* /*banks*/) {}

// Audio DMA and load queues.
void SampleDma_Init(int32_t /*noteCount*/) {}
void AsyncLoad_ClearSlots(void) {}
void SlowLoad_Clear(void) {}
void SoundLoad_InitFlaggedLoadQueue(void) {}

// Reverbs.
void Reverb_SetUpProfile(const SoundProfileParams* /*row*/) {}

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
