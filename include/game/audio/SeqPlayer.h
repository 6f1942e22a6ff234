#pragma once

/* The three levels of a playing sequence. A sequence player runs the top-level script of one
 * sequence: tempo, up to 16 channels, eight I/O ports shared with the game, and the fade, mute and
 * volume state of the whole sequence. A channel is one instrument part with up to six layers; a
 * layer is one voice line, whose notes are played on the driver's notes (Notes.h). The driver's
 * state holds players 0 to 4, the internal player, the shared disabled channel and the 64 layers;
 * player 5 lives beside it. Every script address is an offset into the player's sequence: reads
 * outside its loaded bytes give 0 and writes there are dropped, so damaged data stays in it.
 * Audio thread only.
 *
 * Sections: records; script reading and shared control flow; players; channels; layers and font
 * lookups. */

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
    /* The loaded bytes at seqData. */
    uint32_t seqSize;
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

#define SEQ_PLAYER_CHANNELS 16
#define SEQ_LAYER_COUNT 64
/* The driver's own tempo default: 120 beats of 48 ticks a minute. */
#define SEQ_DEFAULT_TEMPO 5760
#define SEQ_TICKS_PER_BEAT 48

/* What a channel script's command 0xBE calls (set through the command queue): the new value of
 * the script's register. */
typedef int32_t (*SeqCustomFunction)(int32_t value, SeqChannel* channel);

/* Players 0 to 5, null for other indexes. */
SeqPlayer* SoundDriver_Player(int32_t index);

/* ---- Script reading and shared control flow ---- */

/* Read at the state's position in the player's sequence and advance it: a byte, a big-endian u16,
 * a var value (two bytes when the first has bit 7 set), and the arguments of a command as the
 * argument-type table lays them out (up to three; the count is returned). */
uint8_t SeqScript_ReadU8(const SeqPlayer* player, SeqScriptState* state);
uint16_t SeqScript_ReadU16(const SeqPlayer* player, SeqScriptState* state);
uint16_t SeqScript_ReadVar(const SeqPlayer* player, SeqScriptState* state);
int32_t SeqScript_ReadArgs(const SeqPlayer* player, SeqScriptState* state, uint8_t command, uint16_t args[3]);
/* The first argument of the command by the table. */
uint16_t SeqScript_ReadArg(const SeqPlayer* player, SeqScriptState* state, uint8_t command);
/* The shared commands 0xF2-0xFF with their argument: 0 to go on, a delay, or -1 at the end of the
 * script. 0xFD reads its var delay itself. */
int32_t SeqScript_RunControlFlow(const SeqPlayer* player, SeqScriptState* state, uint8_t command,
                                 uint16_t argument);

/* ---- Players ---- */

/* One update of every player, then the internal player, then the note pass; the update's note
 * sub-record base is (updates - 1 - update) x note count. */
void Audio_ProcessSequences(int32_t update);
/* Tempo, and the script and the channels when a tick is due. */
void SeqPlayer_ProcessTick(SeqPlayer* player);
/* The fade step, the port's volume for the player, and the channels' changes. */
void SeqPlayer_UpdateVolume(SeqPlayer* player);
/* The ticks a start asked to skip, each with its volume update. */
void SeqPlayer_SkipTicks(SeqPlayer* player);
/* Disables the channels, releases the player's notes, marks its sequence and font discardable
 * and keeps its font in the temporary cache longest. */
void SeqPlayer_Disable(SeqPlayer* player);
/* Finished first: its notes are released fully, and every note of its font. */
void SeqPlayer_Finish(SeqPlayer* player);
void SeqPlayer_DisableChannels(SeqPlayer* player);
/* Each channel of the mask takes the player's font, mute behaviour and note policy. */
void SeqPlayer_InitChannels(SeqPlayer* player, uint16_t mask);
/* Start values of the player and of every channel; a sequence start runs it. */
void SeqPlayer_Reset(SeqPlayer* player);
/* The set-up of one player record (no channels), then its reset. */
void SeqPlayer_Init(SeqPlayer* player);
/* 16 channels from the misc pool; a slot that gets none keeps the shared disabled channel. */
void SeqPlayer_AllocChannels(SeqPlayer* player);
/* Frames 0 do nothing. */
void SeqPlayer_FadeIn(SeqPlayer* player, int32_t frames);
/* Frames 0 count as 1. */
void SeqPlayer_FadeOut(SeqPlayer* player, int32_t frames);
/* At each profile set-up: the layer free list, players 0 to 5 with their channels, and the
 * internal player with its own channel 0. */
void Audio_InitSequencePlayers(void);
/* The player the driver runs after all others, on the game's built-in script. */
SeqPlayer* SoundDriver_InternalPlayer(void);

/* ---- Channels ---- */

void SeqChannel_ProcessTick(SeqChannel* channel);
/* Volume, pan and frequency changes into the note parameters of the layers that have notes. */
void SeqChannel_ApplyChanges(SeqChannel* channel, int32_t recalcVolume, int32_t applyPlayerFreq);
/* Channel index of the player from the address, its layers freed (not the shared disabled
 * channel). */
void SeqChannel_Start(SeqPlayer* player, int32_t index, uint8_t* address);
/* Finished, its layers freed, its notes back to the global pool, not enabled. */
void SeqChannel_Disable(SeqChannel* channel);
/* The defaults; font, mute behaviour and note policy stay. */
void SeqChannel_Reset(SeqChannel* channel);
/* 0, or -1 when no layer is free. */
int32_t SeqChannel_AllocLayer(SeqChannel* channel, int32_t index);
void SeqChannel_FreeLayer(SeqChannel* channel, int32_t index);
/* 128-255 a synthetic wave, 127 drums, 126 sound effects, else an instrument of the font. */
void SeqChannel_SetInstrument(SeqChannel* channel, uint8_t instrument);
/* 1 and the instrument found, else 0 (and null). */
int32_t SeqChannel_LookupInstrument(int32_t fontId, int32_t index, struct Instrument** out);
/* A non-zero low nibble the note priority, the high nibble the released notes' priority; the note
 * priority is never below 2. */
void SeqChannel_SetPriorities(SeqChannel* channel, uint8_t priorities);
void SeqChannel_SetVolume(SeqChannel* channel, uint8_t volume);
/* The record of slots without a channel; never reset, never run. */
SeqChannel* SoundDriver_DisabledChannel(void);

/* ---- Layers and font lookups ---- */

/* All 64 layers free. */
void Audio_InitLayerFreeList(void);
void SeqLayer_ProcessTick(SeqLayer* layer);
/* The release before the next note: by decay unless legato holds it. */
void SeqLayer_PrepareNextNote(SeqLayer* layer);
/* Layer commands until a note command (returned), or -1. */
int32_t SeqLayer_ProcessScript(SeqLayer* layer);
/* Duration, velocity and gate of the note command; the key offset, or -1 for a rest or a note
 * that may not sound. */
int32_t SeqLayer_DecodeNote(SeqLayer* layer, int32_t command);
/* Key, sound and frequency: 1 the sound held already, 0 another, -1 no note. */
int32_t SeqLayer_SetupNote(SeqLayer* layer, int32_t keyOffset);
void SeqLayer_TriggerNote(SeqLayer* layer, int32_t sameSound);
/* Its note released (fully when the player has finished) and the layer finished. */
void SeqLayer_ReleaseAndFinish(SeqLayer* layer);
struct SoundFontSample* Instrument_GetSound(struct Instrument* instrument, int32_t key);
/* Null on failure, which records its code in the driver's error code (0x10000000 + font: the font
 * is not loaded; 0x01, 0x05: an empty instrument or drum entry, 0x03, 0x04: an index out of
 * range, each + font x 256 + index in the low bytes). */
struct Instrument* Font_GetInstrument(int32_t fontId, int32_t index);
struct Drum* Font_GetDrum(int32_t fontId, int32_t index);
struct SoundFontSample* Font_GetSoundEffect(int32_t fontId, int32_t index);
/* Kind 0 a drum pointer, 1 a copy of a sound effect, 2 an instrument pointer: 0, -1 for font 255,
 * -2 for a font not loaded, -3 for an index outside its list. */
int32_t Font_SetEntry(int32_t kind, int32_t fontId, int32_t index, void* pointer);

#ifdef __cplusplus
}
#endif
