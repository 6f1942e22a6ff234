#pragma once

/* The three levels of a playing sequence. A sequence player runs the top-level script of one
 * sequence: tempo, up to 16 channels, eight I/O ports shared with the game, and the fade, mute and
 * volume state of the whole sequence. A channel is one instrument part with up to six layers; a
 * layer is one voice line, whose notes are played on the driver's notes (Notes.h). The driver's
 * state holds players 0 to 4; player 5 lives beside it. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct SeqChannel;
struct SeqLayer;
struct SeqPlayer;
struct NotePool;
struct Note;
struct Instrument;
struct SoundFontSample;

/* A member of one of the driver's circular lists; in a list head the owner slot holds the count. */
typedef struct AudioListItem {
    struct AudioListItem* prev;
    struct AudioListItem* next;
    union {
        void* owner;
        int32_t count;
    } u;
    struct NotePool* pool;
} AudioListItem;

/* Free notes, notes that keep sounding after their layer moved on, notes releasing, notes active. */
typedef struct NotePool {
    AudioListItem disabled;
    AudioListItem decaying;
    AudioListItem releasing;
    AudioListItem active;
} NotePool;

/* Shared by players, channels and layers. */
typedef struct SeqScriptState {
    uint8_t* pc;
    uint8_t* stack[4];
    uint8_t remainingLoopIters[4];
    uint8_t depth;
    /* The working register; -1 means none for the table commands. */
    int8_t value;
} SeqScriptState;

/* A vibrato ramp: a channel's, or a layer's own. */
typedef struct VibratoRamp {
    uint16_t rateStart;
    uint16_t extentStart;
    uint16_t rateTarget;
    uint16_t extentTarget;
    uint16_t rateChangeDelay;
    uint16_t extentChangeDelay;
    uint16_t delay;
} VibratoRamp;

/* The envelope choice a channel hands its layers (16 bytes). */
typedef struct AdsrSettings {
    uint8_t releaseRate;
    uint8_t sustain;
    /* Big-endian s16 pairs {delay, argument} in the sound data. */
    const uint8_t* envelope;
} AdsrSettings;

typedef struct Portamento {
    /* Low 7 bits: 0 off, 1-5 kinds; bit 7: the speed follows the tempo. */
    uint8_t mode;
    uint16_t cur;
    uint16_t speed;
    float extent;
} Portamento;

/* SeqChannel flags. */
enum {
    SEQ_CHANNEL_ENABLED = 0x01,
    SEQ_CHANNEL_FINISHED = 0x02,
    SEQ_CHANNEL_STOPPED = 0x04,
    SEQ_CHANNEL_MUTED = 0x08,
    SEQ_CHANNEL_HAS_INSTRUMENT = 0x10,
    SEQ_CHANNEL_STEREO_HEADSET = 0x20,
    SEQ_CHANNEL_LARGE_NOTES = 0x40,
};

/* The channel's change bits. */
enum {
    SEQ_CHANGE_PAN = 0x20,
    SEQ_CHANGE_VOLUME = 0x40,
    SEQ_CHANGE_FREQUENCY = 0x80,
};

#define SEQ_CHANNEL_LAYERS 6

typedef struct SeqChannel {
    uint8_t flags;
    uint8_t changes;
    uint8_t noteAllocPolicy;
    /* Bit 7 halt the script, 6 and 4 no new notes while the player is muted, 5 soften, 3 the notes
     * stop sounding while muted. */
    uint8_t muteBehavior;
    uint8_t reverb;
    /* 2-15. */
    uint8_t notePriority;
    /* The priority of its notes once released. */
    uint8_t secondPriority;
    uint8_t fontId;
    uint8_t reverbIndex;
    uint8_t bookOffset;
    uint8_t pan;
    uint8_t panChannelWeight;
    uint8_t gain;
    uint8_t velocityRandomVariance;
    uint8_t gateTimeRandomVariance;
    uint8_t combFilterSize;
    /* 255: none. */
    uint8_t surroundEffectIndex;
    uint8_t channelIndex;
    uint8_t lastKey;
    /* Rate start, extent start, rate target, extent target, their change delays, the delay. */
    VibratoRamp vibrato;
    uint16_t delay;
    uint16_t combFilterGain;
    uint16_t value16;
    /* 0 drums, 1 sound effects, 2-127 instrument + 2, 128-255 synthetic wave. */
    uint16_t instOrWave;
    int16_t transposition;
    float volumeScale;
    float volume;
    int32_t panProduct;
    float appliedVolume;
    float freqScale;
    /* Big-endian u16 offsets into the sequence data. */
    const uint8_t* dynTable;
    struct Note* lastNote;
    struct SeqLayer* lastNoteLayer;
    /* For drums and effects the codes 1 and 2 instead of a record. */
    struct Instrument* instrument;
    struct SeqPlayer* player;
    struct SeqLayer* layers[SEQ_CHANNEL_LAYERS];
    SeqScriptState scriptState;
    AdsrSettings adsr;
    NotePool notePool;
    /* 255: empty. */
    uint8_t ioPorts[8];
    uint8_t* dataBuffer;
    int16_t* filter;
    uint8_t stereoBits;
    uint32_t startSamplePos;
} SeqChannel;

/* SeqLayer flags. */
enum {
    SEQ_LAYER_ENABLED = 0x01,
    SEQ_LAYER_FINISHED = 0x02,
    /* No note sounds in this step: a rest, a skipped note or a note already released. */
    SEQ_LAYER_NO_NOTE = 0x04,
    SEQ_LAYER_LEGATO = 0x08,
    SEQ_LAYER_NOTE_ON = 0x10,
    SEQ_LAYER_IGNORE_DRUM_PAN = 0x20,
    SEQ_LAYER_NOTE_ENDED = 0x40,
    SEQ_LAYER_NEEDS_INIT = 0x80,
};

/* SeqLayer follow flags. */
enum {
    SEQ_FOLLOW_VOLUME = 0x8000,
    SEQ_FOLLOW_FREQUENCY = 0x4000,
    SEQ_FOLLOW_REVERB = 0x2000,
    SEQ_FOLLOW_VIBRATO = 0x1000,
    SEQ_FOLLOW_TRANSPOSITION = 0x0800,
    SEQ_FOLLOW_PAN_WEIGHT = 0x0080,
};

typedef struct SeqLayer {
    uint8_t flags;
    /* 0: the channel's. */
    uint8_t stereoBits;
    /* 0 drums, 1 sound effects, 2-127 instrument + 2, 128-254 synthetic wave, 255 the channel's. */
    uint8_t instOrWave;
    /* In 1/256. */
    uint8_t gate;
    uint8_t key;
    uint8_t portamentoTargetKey;
    uint8_t pan;
    uint8_t notePan;
    /* 128: the channel's. */
    uint8_t surroundEffectIndex;
    uint8_t reverb;
    uint16_t followFlags;
    VibratoRamp vibrato;
    int16_t delay;
    int16_t gateDelay;
    uint16_t noteDuration;
    uint16_t portamentoTime;
    uint8_t transposition;
    uint16_t shortNoteDefaultDelay;
    uint16_t lastDelay;
    AdsrSettings adsr;
    Portamento portamento;
    struct Note* note;
    float freqScale;
    float bend;
    float velocitySquare2;
    float velocitySquare;
    float noteVelocity;
    float noteFreqScale;
    struct Instrument* instrument;
    /* A sample and its tuning; for waves from 192 up a reverb's sound. */
    struct SoundFontSample* sound;
    SeqChannel* channel;
    SeqScriptState scriptState;
    AudioListItem listNode;
} SeqLayer;

/* A note's layer links hold this when they name no layer; null is not "none". */
#define SEQ_LAYER_NONE ((SeqLayer*)UINTPTR_MAX)

/* SeqPlayer flags. */
enum {
    SEQ_PLAYER_ENABLED = 0x01,
    SEQ_PLAYER_FINISHED = 0x02,
    SEQ_PLAYER_MUTED = 0x04,
    SEQ_PLAYER_RECALCULATE_VOLUME = 0x20,
    SEQ_PLAYER_STOPPED = 0x40,
    SEQ_PLAYER_FREQUENCY_SCALE = 0x80,
};

typedef struct SeqPlayer {
    uint8_t flags;
    /* Fade: 0 normal, 1 fading in, 2 fading out. */
    uint8_t state;
    uint8_t noteAllocPolicy;
    uint8_t muteBehavior;
    /* 255: none. */
    uint8_t seqId;
    uint8_t defaultFontId;
    uint8_t playerIndex;
    uint16_t tempo;
    uint16_t tempoAcc;
    int16_t tempoChange;
    int16_t transposition;
    uint16_t delay;
    uint16_t fadeTimer;
    uint16_t storedFadeTimer;
    uint16_t scriptCounter;
    /* Every script address is an offset from here. */
    uint8_t* seqData;
    float fadeVolume;
    float fadeVelocity;
    float savedVolume;
    float muteVolumeScale;
    float fadeVolumeScale;
    float appliedVolume;
    float freqScale;
    /* A slot without a channel points at the shared disabled channel. */
    struct SeqChannel* channels[16];
    SeqScriptState scriptState;
    const uint8_t* shortNoteVelocityTable;
    const uint8_t* shortNoteGateTable;
    NotePool notePool;
    int32_t skipTicks;
    uint32_t tickCount;
    /* 255: empty. */
    uint8_t ioPorts[8];
} SeqPlayer;

/* Players 0 to 5, null for other indexes. */
SeqPlayer* SoundDriver_Player(int32_t index);

/* One update of every player, then the note pass; the update's note sub-record base is
 * (updates - 1 - update) x note count. */
void Audio_ProcessSequences(int32_t update);
/* Finished, its layers freed, its notes back to the global pool, not enabled. */
void SeqChannel_Disable(SeqChannel* channel);

/* Disables the channels, releases the player's notes and marks its sequence and font
 * discardable. */
void SeqPlayer_Disable(SeqPlayer* player);
/* The set-up of one player record, then its reset. */
void SeqPlayer_Init(SeqPlayer* player);
/* At each profile set-up: the layer free list, every player and the internal player. */
void Audio_InitSequencePlayers(void);

#ifdef __cplusplus
}
#endif
