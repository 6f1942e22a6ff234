#pragma once

/* Every byte of sound data reaches memory through one DMA hook: a function that copies from the
 * cartridge image and posts a completion message (by default the runtime's ROM DMA, which copies at
 * once). On top of it run five kinds of transfer: synchronous copies in 1 KiB pieces; up to 32
 * asynchronous loads of whole table entries, one piece per audio frame; two slow loads of one sample
 * or sequence, 1 KiB a frame; the preloads of the sample caches; and the sample DMA windows, small
 * per-note windows onto sample data in the image that the synthesis fetches every update. A
 * transfer starts only from media 2 and 3 with a handle and not while the driver is stopping, and
 * only a transfer that started is ever waited for. Audio thread only. */

#include "game/audio/SoundFont.h"

#include "port/runtime/AudioTask.h"
#include "port/runtime/OsRecords.h"
#include "port/runtime/SaveDevices.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SOUND_ASYNC_SLOTS 32
#define SOUND_SLOW_LOADS 2
#define SOUND_FLAGGED_LOADS 16
#define SAMPLE_DMA_REQUESTS 64
/* One byte indexes a buffer in the rings. */
#define SAMPLE_DMA_MAX_BUFFERS 255

typedef int32_t (*SoundDmaHook)(PiHandle* handle, IoRequest* request, int32_t direction);

typedef struct AsyncLoadSlot {
    uint8_t inUse;
    /* Frames before the first piece. */
    uint8_t delay;
    uint8_t medium;
    /* 1 while a started piece has not answered. */
    uint8_t pieceInFlight;
    uint8_t* ramStart;
    uint32_t deviceAddress;
    uint8_t* currentRam;
    int32_t bytesRemaining;
    int32_t pieceSize;
    int32_t mediumParameter;
    /* data << 24 | table type << 16 | id << 8 | status to set. */
    uint32_t replyMessage;
    MessageQueue* replyQueue;
    MessageQueue queue;
    uint64_t queueMessage;
    IoRequest request;
} AsyncLoadSlot;

/* Slow-load status. */
enum {
    SLOW_LOAD_IDLE = 0,
    SLOW_LOAD_START = 1,
    SLOW_LOAD_LOADING = 2,
    SLOW_LOAD_DONE = 3,
};

typedef struct SlowLoad {
    uint8_t medium;
    uint8_t fontId;
    /* Below 128 an instrument's normal sample, 128..255 drum index - 128, from 256 effect
     * index - 256. */
    uint16_t instrument;
    /* 0 for a sequence. */
    uint8_t hasSample;
    uint8_t pieceInFlight;
    int32_t mediumParameter;
    uint32_t deviceAddress;
    uint8_t* currentRam;
    uint8_t* ramStart;
    int32_t status;
    int32_t bytesRemaining;
    /* The caller's byte: 1 when the data is there. */
    int8_t* done;
    /* A copy of the sample's header, pointed at the data once it is there. */
    SampleHeader sample;
    MessageQueue queue;
    uint64_t queueMessage;
    IoRequest request;
} SlowLoad;

typedef struct SampleDmaBuffer {
    uint8_t* ramAddress;
    /* 16-aligned. */
    uint32_t deviceAddress;
    uint16_t validLength;
    uint16_t bufferSize;
    uint8_t unused;
    uint8_t ringPosition;
    /* 0 while the buffer sits in its free ring. */
    uint8_t timeToLive;
} SampleDmaBuffer;

typedef struct SampleDmaRequest {
    uint32_t deviceAddress;
    uint8_t* ramAddress;
    uint32_t length;
    uint32_t medium;
} SampleDmaRequest;

/* Null restores the runtime's ROM DMA. */
void SoundDma_SetHook(SoundDmaHook hook);
SoundDmaHook SoundDma_GetHook(void);
/* The handle of a medium (2 the cartridge, 3 the second device, which has none here), null for the
 * others. */
PiHandle* SoundDma_HandleFor(int32_t medium);
/* At start-up: the slots', slow loads' and flagged loads' queues, made once. */
void SoundDma_CreateQueues(void);

/* Copies length (rounded up to 16) bytes from the device address in pieces of 1,024 bytes, waiting
 * for each piece it started. */
void SoundLoad_DmaSync(uint32_t deviceAddress, void* ram, uint32_t length, int32_t medium);

/* Asynchronous loads of table entries. The copy's address, null when the entry is being loaded, has
 * no free slot, or cannot be had (nothing changes then). Pieces 0: 4,096 bytes a frame, 1: the whole
 * entry, n: size / n rounded up to 256. A loaded copy answers data << 24 at once. */
void* SoundLoad_AsyncLoad(int32_t tableType, int32_t id, int32_t pieces, int32_t replyData,
                          MessageQueue* replyQueue);
/* Posts -1 on the reply queue when the load cannot start. */
void* SoundLoad_AsyncLoadOrFail(int32_t tableType, int32_t id, int32_t pieces, int32_t replyData,
                                MessageQueue* replyQueue);
void SoundLoad_AsyncLoadSequence(int32_t id, int32_t replyData, MessageQueue* replyQueue);
void SoundLoad_AsyncLoadSampleBank(int32_t id, int32_t replyData, MessageQueue* replyQueue);
void SoundLoad_AsyncLoadFont(int32_t id, int32_t replyData, MessageQueue* replyQueue);
/* The flag byte becomes 0 when the load has finished. */
void SoundLoad_AsyncLoadWithFlag(int32_t tableType, int32_t id, int8_t* flag);
void SoundLoad_PollFlaggedLoads(void);
void SoundLoad_InitFlaggedLoadQueue(void);

AsyncLoadSlot* AsyncLoad_Start(int32_t mediumParameter, uint32_t deviceAddress, void* ram, int32_t length,
                               int32_t medium, int32_t pieces, MessageQueue* replyQueue,
                               uint32_t replyMessage);
/* The same with the piece size given. */
AsyncLoadSlot* AsyncLoad_StartPieces(int32_t mediumParameter, uint32_t deviceAddress, void* ram,
                                     int32_t length, int32_t medium, int32_t pieceSize,
                                     MessageQueue* replyQueue, uint32_t replyMessage);
/* A device this driver does not serve: the slot waits on the medium-1 queue. */
AsyncLoadSlot* AsyncLoad_StartMedium1(int32_t mediumParameter, uint32_t deviceAddress, void* ram,
                                      int32_t length, int32_t medium, int32_t pieces,
                                      MessageQueue* replyQueue, uint32_t replyMessage);
void AsyncLoad_ClearSlots(void);
void AsyncLoad_ProcessAll(int32_t reset);
void AsyncLoad_Step(AsyncLoadSlot* slot, int32_t reset);
void AsyncLoad_Finish(AsyncLoadSlot* slot);
void AsyncLoad_StartPiece(AsyncLoadSlot* slot, uint32_t length);
void AsyncLoad_CompleteWithoutCopy(AsyncLoadSlot* slot, uint32_t length);
/* The first free slot, null when all 32 are in use. */
AsyncLoadSlot* AsyncLoad_FreeSlot(void);

/* A sample of a font into the temporary sample cache, 1 KiB a frame; done: 1 once there, 2 when it
 * is in memory already, 0 or 3 when it cannot be had (-1). */
int32_t SlowLoad_StartSample(int32_t fontId, int32_t instrument, int8_t* done);
int32_t SlowLoad_StartSequence(int32_t sequenceId, void* ram, int8_t* done);
void SlowLoad_ProcessAll(int32_t reset);
void SlowLoad_Clear(void);
SampleHeader* SlowLoad_GetSample(int32_t fontId, int32_t instrument);
void SlowLoad_Finish(SlowLoad* load);
void SlowLoad_StartPiece(SlowLoad* load, uint32_t length);

/* At each profile set-up: the sample DMA windows for the notes. */
void SampleDma_Init(int32_t noteCount);
/* Bytes [address, address + length) of a sample in the image through a window; index is the note's
 * window in and out. Null when no window is free. */
uint8_t* SampleDma_Fetch(uint32_t deviceAddress, uint32_t length, int32_t first, uint8_t* index,
                         int32_t medium);
/* Once per frame: windows unused long enough return to their free rings. */
void SampleDma_Tick(void);
/* 0, or -1 when 64 are queued. */
int32_t SampleDma_QueueRequest(uint32_t deviceAddress, void* ram, uint32_t length, int32_t medium);
/* After the frame: the queued requests go to the hook; pendingDmaCount is how many did. */
void SampleDma_IssueRequests(void);
/* 1 when the request was handed to the hook. */
int32_t SampleDma_IssueOne(IoRequest* request, MessageQueue* replyQueue, uint32_t deviceAddress, void* ram,
                           uint32_t length, int32_t medium);

/* Once per frame: the announcer switch and the slow loads, the preloads, the asynchronous loads. */
void SoundLoad_ProcessLoads(int32_t reset);
/* The audio thread's frame call: the frame, then its sample DMAs. The frame's task, or null. */
AudioTask* Audio_RunFrameAndDma(void);

#ifdef __cplusplus
}
#endif
