#pragma once

/* The driver's notes (voices). A layer that wants to sound asks for a note; the allocator takes one
 * from the channel's, the player's or the global pool by the channel's policy, or steals one of
 * lower priority, which fades out first and is handed to the waiting layer when its release ends.
 * Once per update the note pass advances every note's envelope, portamento and vibrato and writes
 * its 40-byte sample state, which the synthesis snapshots and turns into commands (Synthesis.h).
 * Audio thread only. */

#include "game/audio/SeqPlayer.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct SoundFontSample;

/* NoteSampleState flags. */
enum {
    NOTE_SAMPLE_ENABLED = 0x01,
    NOTE_SAMPLE_NEEDS_INIT = 0x02,
    NOTE_SAMPLE_FINISHED = 0x04,
    /* Bits 4-7: the mixer's complement flags (dry left, dry right, wet left, wet right). */
    NOTE_SAMPLE_STEREO_MASK = 0xF0,
};

/* NoteSampleState mode bits. */
enum {
    NOTE_MODE_REVERB_INDEX_MASK = 0x07,
    NOTE_MODE_BOOK_SHIFT = 3,
    NOTE_MODE_BOOK_MASK = 0x18,
    NOTE_MODE_SYNTHETIC_WAVE = 0x20,
    NOTE_MODE_TWO_PARTS = 0x40,
    NOTE_MODE_STEREO_DELAY = 0x80,
};

/* What the synthesis plays of a note in one update. The note holds the live copy; the synthesis
 * takes a snapshot per update. */
typedef struct NoteSampleState {
    uint8_t flags;
    uint8_t mode;
    /* 0: none; else the gain command's factor (at least 16). */
    uint8_t gain;
    /* Bytes of 16-bit samples; at most one side is used. */
    uint8_t leftDelay;
    uint8_t rightDelay;
    /* Bit 7 reaches the mixer as a flag. */
    uint8_t reverbSend;
    /* Cleared at each snapshot. */
    uint8_t changeFlags;
    uint8_t unused7;
    /* 12-bit. */
    uint16_t targetVolLeft;
    uint16_t targetVolRight;
    /* 0x8000: one input sample per output sample. */
    uint16_t pitch;
    uint16_t unused14;
    struct SoundFontSample* sound;
    /* Coefficients of a per-note filter, or null. */
    int16_t* filter;
    /* 255: none. */
    uint8_t surroundIndex;
    uint8_t unused33[7];
} NoteSampleState;

/* NoteSynthesisState flags. */
enum {
    NOTE_SYNTH_LOOP_RESTART = 0x01,
    NOTE_SYNTH_STOP_LOOPING = 0x02,
};

/* Offsets into a note's 480-byte synthesis buffer (host memory the commands name). */
enum {
    NOTE_BUFFER_DECODER = 0,
    NOTE_BUFFER_RESAMPLER = 32,
    NOTE_BUFFER_FILTER = 64,
    NOTE_BUFFER_DELAY_TAIL = 160,
    NOTE_BUFFER_SURROUND = 224,
    NOTE_BUFFER_BYTES = 480,
};

/* Where playback of a note stands, kept from update to update. */
typedef struct NoteSynthesisState {
    uint8_t flags;
    uint8_t sampleDmaIndex;
    uint8_t prevLeftDelay;
    uint8_t prevRightDelay;
    uint8_t curReverbVolume;
    uint8_t partCount;
    /* The note's start flags at init: bit 7 starts at the target volumes. */
    uint8_t startFlags;
    uint16_t samplePosFrac;
    int32_t samplePos;
    uint8_t* synthesisBuffer;
    /* 16 x the 12-bit volumes, as the mixer's unsigned 16-bit values. */
    uint16_t curVolLeft;
    uint16_t curVolRight;
    uint16_t surroundGain;
} NoteSynthesisState;

/* What a note keeps of its layer when the layer lets it go. */
typedef struct NoteAttributes {
    uint8_t reverb;
    uint8_t gain;
    uint8_t pan;
    uint8_t surroundEffectIndex;
    uint8_t stereoBits;
    float freqScale;
    float velocity;
    int16_t* filter;
} NoteAttributes;

/* Envelope states (bits 0-3 of AdsrState.action). */
enum {
    ADSR_DISABLED = 0,
    ADSR_INITIAL = 1,
    ADSR_START_LOOP = 2,
    ADSR_LOOP = 3,
    ADSR_FADE = 4,
    ADSR_HANG = 5,
    ADSR_DECAY = 6,
    ADSR_RELEASE = 7,
    ADSR_SUSTAIN = 8,
    ADSR_STATE_MASK = 0x0F,
    ADSR_RELEASE_REQUESTED = 0x10,
    ADSR_DECAY_REQUESTED = 0x20,
    ADSR_HANG_AT_START = 0x40,
};

/* Special delays of the envelope format; every other delay is a segment. */
enum {
    ADSR_POINT_END = 0,
    ADSR_POINT_HANG = -1,
    ADSR_POINT_GOTO = -2,
    ADSR_POINT_RESTART = -3,
    ADSR_POINT_SKIP = -4,
};

typedef struct AdsrState {
    uint8_t action;
    uint8_t envIndex;
    /* Updates left in the current segment. */
    int16_t delay;
    /* Where a decay stops. */
    float sustain;
    /* Change per update of the current segment. */
    float velocity;
    /* The release or decay rate per update. */
    float fadeOutVel;
    float current;
    float target;
    /* Set by nothing the driver reads. */
    float skipLevel;
    const uint8_t* envelope;
    /* Points that may be read: 256, or for an envelope in the driver's memory those that lie in it. */
    uint16_t envelopePoints;
} AdsrState;

typedef struct VibratoState {
    /* The channel's ramp or the layer's own. */
    const VibratoRamp* params;
    uint32_t time;
    /* The driver's 64-entry s16 curve (big-endian, in its resident data). */
    const uint8_t* curve;
    float extent;
    float rate;
    uint8_t active;
    uint16_t rateChangeTimer;
    uint16_t extentChangeTimer;
    uint16_t delay;
} VibratoState;

/* Release kinds. */
enum {
    NOTE_RELEASE_NONE = 0,
    NOTE_RELEASE_DECAYING = 1,
    NOTE_RELEASE_RELEASED = 2,
};

typedef struct Note {
    AudioListItem listNode;
    NoteSynthesisState synthesis;
    /* 0 free; higher wins when stealing; below 16. */
    uint8_t priority;
    uint8_t waveId;
    uint8_t sampleCountIndex;
    uint8_t fontId;
    uint8_t releaseKind;
    uint8_t stereoHeadsetEffects;
    /* Non-zero: the synthesis stops looping the sample at its end. */
    uint8_t stopLoopRequest;
    /* Bit 7: the first update starts at the target volumes. */
    uint8_t startFlags;
    float portamentoFreqScale;
    float vibratoFreqScale;
    SeqLayer* prevParentLayer;
    SeqLayer* parentLayer;
    SeqLayer* wantedParentLayer;
    NoteAttributes attributes;
    AdsrState adsr;
    Portamento portamento;
    VibratoState vibratoState;
    uint32_t startSamplePos;
    NoteSampleState sampleState;
} Note;

/* What the attribute computation receives per note per update. */
typedef struct NoteSynthesisParams {
    uint8_t reverb;
    uint8_t gain;
    uint8_t pan;
    uint8_t surroundIndex;
    uint8_t stereoBits;
    float frequency;
    float velocity;
    int16_t* filter;
} NoteSynthesisParams;

/* ---- Lists and pools ---- */

void AudioList_Init(AudioListItem* list);
/* Nothing when the item is in a list already; the item takes the list's pool. */
void AudioList_PushBack(AudioListItem* list, AudioListItem* item);
void AudioList_PushFront(AudioListItem* list, AudioListItem* item);
/* The owner of the last item, null when empty. */
void* AudioList_PopBack(AudioListItem* list);
void AudioList_Remove(AudioListItem* item);
void NotePool_Init(NotePool* pool);
/* Every note of the pool to the matching list of the global pool. */
void NotePool_Clear(NotePool* pool);
/* Clears, then takes up to count notes from the global pool: free ones first, then decaying,
 * releasing and active ones. */
void NotePool_Fill(NotePool* pool, int32_t count);
/* The lowest-priority note of the list (the most recently added among equals) when its priority is
 * below priority; null otherwise. */
Note* NotePool_FindLowest(AudioListItem* list, int32_t priority);

/* ---- The profile's notes ---- */

/* At each profile set-up: the profile's notes with their synthesis buffers and per-update records
 * from the misc pool, initialised and put into the global pool's free list. */
void Audio_InitNotes(void);
void Audio_InitNoteLists(void);
/* A profile change: every enabled note with an active envelope fades out over one frame. */
void Audio_ReleaseNotesForReset(void);
void Note_Disable(Note* note);

/* ---- Allocation and release ---- */

/* A note for the layer by its channel's policy; null (and the layer's note-on flag) when none. */
Note* SeqLayer_AllocNote(SeqLayer* layer);
/* Target ADSR_DECAY or ADSR_RELEASE. */
void SeqLayer_ReleaseNote(SeqLayer* layer, int32_t target);
void SeqLayer_DecayNote(SeqLayer* layer);
void SeqLayer_FullReleaseNote(SeqLayer* layer);
/* The waiting layer takes the note over when its release ends. */
void Note_ReleaseForLayer(Note* note, SeqLayer* layer);
/* An active note: its parent lets it go fully, the layer waits for it. */
void Note_StealForLayer(Note* note, SeqLayer* layer);

/* ---- Note processing and envelopes ---- */

/* The per-update pass over every note. */
void Audio_ProcessNotes(void);
void Note_InitForLayer(Note* note, SeqLayer* layer);
/* The envelope, attribute and start parts of Note_InitForLayer for the note's parent layer. */
void Note_InitBasic(Note* note);
void Note_InitVibrato(Note* note);
void Note_InitPortamento(Note* note);
void Note_UpdatePitchModulation(Note* note);
float Vibrato_Update(VibratoState* state);
float Portamento_Update(Note* note);
int16_t Vibrato_GetCurveValue(VibratoState* state);
void Adsr_Init(AdsrState* adsr, const uint8_t* envelope);
/* One update; the level clamped to 0..1. */
float Adsr_Update(AdsrState* adsr);
void Note_SetSynthesisParams(Note* note, const NoteSynthesisParams* params);
void Note_SetResamplingRate(Note* note, float frequency);

#ifdef __cplusplus
}
#endif
