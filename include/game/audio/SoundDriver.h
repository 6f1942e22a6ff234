#pragma once

/* The game's sound driver keeps all of its state in one record and runs under a profile: one row of
 * the game's profile table (output rate, notes, players, reverbs and the division of the audio
 * heap). Start-up runs once; a profile change runs a staged reset, one step per audio task, whose
 * last step sets the new profile up. Audio thread only. */

#include "game/audio/AudioCmdQueue.h"
#include "game/audio/AudioDma.h"
#include "game/audio/Reverb.h"
#include "game/audio/SampleCache.h"
#include "game/audio/SeqPlayer.h"
#include "game/audio/SoundHeap.h"
#include "game/audio/SoundLoad.h"

#include "port/runtime/AudioTask.h"
#include "port/runtime/OsRecords.h"
#include "port/runtime/SaveDevices.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One row of the profile table in host form. */
typedef struct SoundProfileParams {
    /* Asked output rate; only the low 16 bits are used. */
    uint32_t sampleRate;
    /* R: display retraces one audio task covers. */
    uint8_t retracesPerTask;
    uint8_t noteCount;
    /* 0..4 that many players, above 4 six. */
    uint8_t sequencePlayerCount;
    /* Low 3 bits: speech streams. */
    uint8_t streamCount;
    uint8_t unused;
    uint8_t reverbCount;
    /* Console address of the row's ReverbSettings array. */
    uint32_t reverbSettings;
    uint16_t sampleDmaSize1;
    uint16_t sampleDmaSize2;
    uint16_t profileValue;
    uint32_t persistentSequenceCacheSize;
    uint32_t persistentFontCacheSize;
    uint32_t persistentSampleBankCacheSize;
    uint32_t temporarySequenceCacheSize;
    uint32_t temporaryFontCacheSize;
    uint32_t temporarySampleBankCacheSize;
    uint32_t persistentSampleCacheSize;
    uint32_t temporarySampleCacheSize;
} SoundProfileParams;

#define SOUND_AI_BUFFER_BYTES 2688
#define SOUND_DECAY_TABLE_ENTRIES 256
#define SOUND_MAX_REVERBS 3
#define SOUND_USED_SAMPLE_CAPACITY 128
/* Audio frames after a stop during which transfers still start. */
#define SOUND_STOP_FRAMES_WITH_TRANSFERS 16

struct SampleHeader;
struct Note;
struct NoteSampleState;

/* Set through the command queue; cleared at start-up. */
typedef void (*AudioFrameHook)(void);
/* May append commands after an update's mix; returns the new list position. */
typedef AudioListCmd* (*AudioPostMixHook)(AudioListCmd* list, int32_t bytes, int32_t update, uint32_t word);

/* The fields groups of later modules add to sit where their comments say. */
typedef struct SoundDriverState {
    /* Reverbs and synthesis. */
    uint8_t reverbCount;
    uint16_t profileValue;
    /* 4096 after every profile set-up. */
    uint16_t synthesisValue;
    /* Updates per task x note count records: each update's snapshot of every note. */
    struct NoteSampleState* noteSynthesisRecords;
    ReverbState reverbs[SOUND_MAX_REVERBS];

    /* Preloads. */
    struct SampleHeader* usedSamples[SOUND_USED_SAMPLE_CAPACITY];
    SamplePreloadRequest preloadRequests[SAMPLE_PRELOAD_CAPACITY];
    int32_t usedSampleCount;
    int32_t preloadStackTop;

    /* Asynchronous and slow loads. */
    AsyncLoadSlot asyncSlots[SOUND_ASYNC_SLOTS];
    /* Loads from a device this driver does not serve wait here; the host never serves them. */
    MessageQueue medium1Queue;
    uint64_t medium1Messages[SOUND_ASYNC_SLOTS];
    uint64_t medium1Pending;
    int32_t slowLoadIndex;
    SlowLoad slowLoads[SOUND_SLOW_LOADS];
    /* Loads of the sequence scripts, each clearing its caller's flag byte when it finishes. */
    int8_t* flaggedLoads[SOUND_FLAGGED_LOADS];
    int32_t flaggedLoadCursor;
    MessageQueue flaggedLoadQueue;
    uint64_t flaggedLoadMessages[SOUND_FLAGGED_LOADS];

    /* Transfers. */
    PiHandle* cartHandle;
    /* Medium 3: never set on the host. */
    PiHandle* secondHandle;
    MessageQueue preloadReplyQueue;
    uint64_t preloadReplyMessages[32];
    /* Completions of the sample DMA. */
    MessageQueue externalLoadReplyQueue;
    uint64_t externalLoadReplyMessages[64];
    IoRequest externalLoadRequests[64];
    MessageQueue syncDmaQueue;
    uint64_t syncDmaMessage;
    IoRequest syncDmaRequest;

    /* Sample DMA windows: the small buffers first, then the large ones. */
    SampleDmaBuffer* sampleDmaBuffers;
    int32_t sampleDmaBufferCount;
    int32_t sampleDmaSmallCount;
    /* Free buffers: ring A the small ones, ring B the large ones. */
    uint8_t sampleDmaRingA[256];
    uint8_t sampleDmaRingB[256];
    uint8_t sampleDmaReadA;
    uint8_t sampleDmaWriteA;
    uint8_t sampleDmaReadB;
    uint8_t sampleDmaWriteB;
    SampleDmaRequest sampleDmaRequests[SAMPLE_DMA_REQUESTS];
    int32_t sampleDmaRequestCount;

    /* Tables. */
    SoundTable* sequenceTable;
    SoundTable* fontTable;
    SoundTable* sampleBankTable;
    const uint8_t* seqFontMap;
    uint16_t sequenceCount;
    SoundFontInfo* fontInfo;

    /* Buffer parameters. */
    int16_t retracesPerTask;
    uint16_t askedSampleRate;
    uint16_t outputSampleRate;
    /* Samples per audio task and its limits: the AI buffer lengths. */
    uint16_t targetSamplesPerFrame;
    int16_t maxSamplesPerFrame;
    int16_t minSamplesPerFrame;
    int16_t updatesPerTask;
    int16_t samplesPerUpdate;
    int16_t samplesPerUpdateMax;
    int16_t samplesPerUpdateMin;
    int16_t sequencePlayerCount;
    /* From the updates per frame before they are multiplied by R. */
    float resampleRatio;
    float updatesPerFrameInverse;
    float updatesPerFrameInverseScaled;
    float updatesPerFrameQuarter;
    float tempoToTimeFactor;
    uint32_t sampleDmaSize1;
    uint32_t sampleDmaSize2;
    uint32_t currentSampleDmaSize;
    /* Commands. */
    int32_t commandListCapacity;
    int32_t noteCount;
    int16_t tempoConversion;
    uint8_t spareByte;
    int32_t frameCounter;
    /* Sample DMA requests issued in the last frame. */
    int32_t pendingDmaCount;
    int32_t taskBufferToggle;
    int32_t aiBufferIndex;
    AudioListCmd* commandLists[2];
    /* (the command-list state of the frame) */
    AudioTask taskRecords[2];
    float msPerFrame;
    int32_t refreshRate;
    int16_t* aiBuffers[3];
    int16_t aiBufferLengths[3];
    uint32_t randomSeed;
    /* 0 while running; counts audio frames once the driver is told to stop. */
    int32_t stopCounter;
    int32_t maxCommandCount;

    /* The heap. */
    SoundHeapPool profilePool;
    SoundHeapPool externalPool;
    SoundHeapPool initPool;
    SoundHeapPool miscPool;
    SoundHeapPool cachePool;
    SoundHeapPool persistentCommonPool;
    SoundHeapPool temporaryCommonPool;
    SoundCache sequenceCache;
    SoundCache fontCache;
    SoundCache sampleBankCache;
    SoundPermanentPool permanentPool;
    SampleCache persistentSampleCache;
    SampleCache temporarySampleCache;
    uint32_t miscPoolSize;
    uint32_t cachePoolSize;
    uint32_t persistentCommonPoolSize;
    uint32_t temporaryCommonPoolSize;
    uint32_t persistentSequenceCacheSize;
    uint32_t persistentFontCacheSize;
    uint32_t persistentSampleBankCacheSize;
    uint32_t temporarySequenceCacheSize;
    uint32_t temporaryFontCacheSize;
    uint32_t temporarySampleBankCacheSize;
    uint8_t sampleBankStatus[SOUND_MAX_SAMPLE_BANKS];
    uint8_t fontStatus[SOUND_MAX_FONTS];
    uint8_t sequenceStatus[SOUND_MAX_SEQUENCES];

    /* Reset, players and commands. */
    /* 0 running, 5 down to 1 while a reset runs. */
    uint8_t resetStatus;
    uint8_t resetTargetProfile;
    int32_t resetTimer;
    float* decayRates;
    uint8_t* heapBuffer;
    uint32_t heapSize;
    struct Note* notes;
    SeqPlayer players[5];
    /* 1 once the start-up has finished. */
    int32_t started;
    AudioCmdQueue cmdQueue;
    MessageQueue frameQueue;
    uint64_t frameMessage;
    MessageQueue resetReplyQueue;
    uint64_t resetReplyMessage;
    /* The notes no player or channel holds, and the lists every pool falls back on. */
    NotePool globalNotePool;
    /* 0 stereo, 1 headset, 2 and others plain, 3 mono, 4 surround. */
    uint8_t soundMode;
    /* (updates - 1 - update) x note count for the update the sequences run. */
    int32_t noteSubRecordBase;
    /* The codebook the frame's list loaded last; null at the start of every frame. */
    const void* currentCodebook;
    /* The built-in codebook in host order. */
    int16_t defaultCodebook[256];

    /* Sequences. */
    SeqLayer layers[SEQ_LAYER_COUNT];
    /* Free layers, taken last in, first out. */
    AudioListItem layerFreeList;
    /* Every slot without a channel of its own points here. */
    SeqChannel disabledChannel;
    /* Runs the game's built-in script after all other players; owns internalChannel as its
     * channel 0. */
    SeqPlayer internalPlayer;
    SeqChannel internalChannel;
    /* The port's gain each of players 0-5 saw last (32768: full). */
    uint32_t playerGains[6];
    /* The last failed font lookup (never cleared by the lookups). */
    uint32_t errorCode;

    /* The command queue and the frame. */
    /* Per player: the channels a channel command for channel 255 reaches (set by op 0x90). */
    uint16_t cmdChannelMasks[6];
    /* Where the answers of the loads that commands start go (Audio_PollLoadReply). */
    MessageQueue loadReplyQueue;
    uint64_t loadReplyMessages[32];
    /* This frame's task record and the end of its command list. */
    AudioTask* currentTask;
    AudioListCmd* currentListEnd;
} SoundDriverState;

typedef struct SoundDriverHooks {
    AudioFrameHook frame;
    AudioPostMixHook postMix;
    /* Renders samples the game supplies itself; its caller gives it its type. */
    void* sampleData;
    /* Channel script command 0xBE's functions. */
    SeqCustomFunction customFunctions[4];
} SoundDriverHooks;

extern SoundDriverState gSoundDriver;
extern SoundDriverHooks gSoundDriverHooks;

/* One-time start-up; a null buffer makes the driver use a heap of its own. */
void Audio_StartDriver(void* buffer, uint32_t size);
/* One reset step; 1 while steps remain before the profile set-up (status 3 or more after it). */
int32_t Audio_StepReset(void);
/* The set-up of row resetTargetProfile. */
void Audio_ApplyProfile(void);
void Audio_ClearCurrentAiBuffer(void);
void Audio_BuildDecayTable(void);
float Audio_DecayRateFor(float x);
/* The temporary and every persistent sample-bank entry point their fonts' samples back at the
 * cartridge image. */
void Audio_DiscardTemporarySampleBanks(void);
/* Milliseconds per frame and refresh for a TV type: 0 is 50 Hz, 2 and the others 60 Hz. */
void Audio_SetRefreshForTvType(int32_t tvType);
/* Row id of the profile table; a row outside it reads as zeros. */
void SoundProfile_Read(int32_t id, SoundProfileParams* row);

#ifdef __cplusplus
}

namespace Game {
/* Forgets the driver: state, converted tables, its own heap and the resident arrays (tests only). */
void ResetSoundDriverForTests();
} // namespace Game
#endif
