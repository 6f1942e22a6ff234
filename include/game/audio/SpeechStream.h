#pragma once

/* The compressed speech streams of the announcer's voice, and the seven stream voices that play
 * them for the notes of codec 5.
 *
 * A stream: a 12-byte header (the frame count at bytes 4-5, the length of the whole stream in
 * 32-bit words at bytes 9-11, big-endian), then from bit 96 a bit stream read from big-endian words
 * starting at each word's least significant bit. It is a series of runs: a 0 bit, a 7-bit count n
 * and n + 1 coded frames of 260 bits (GsmDecoder.h); or a 1 bit and a 4-bit count n for n + 1
 * silent frames. A decoder reads it in 1 KiB blocks through a read callback and keeps up to 2,400
 * decoded samples ahead of playback. Audio thread only. */

#include "game/audio/GsmDecoder.h"

#include "port/runtime/OsRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct SampleHeader;

#define SPEECH_STREAM_VOICES 7
#define SPEECH_RING_SAMPLES 2560
#define SPEECH_COMPRESSED_BYTES 4096
#define SPEECH_HEADER_BYTES 12
#define SPEECH_BLOCK_BYTES 1024
/* Samples of a voice's buffer for reads that wrap around the ring. */
#define SPEECH_OUTPUT_SAMPLES 320

enum {
    SPEECH_STREAM_CLOSED = 0,
    /* Decoding until 2,240 samples are buffered. */
    SPEECH_STREAM_STARTING = 1,
    SPEECH_STREAM_PRIMED = 2,
    SPEECH_STREAM_PLAYING = 3,
    SPEECH_STREAM_ENDED = 4,
};

/* Reads bytes of the stream at address into destination and posts one message on completion once
 * they are there. */
typedef void (*SpeechStreamReadCallback)(uint32_t address, void* destination, uint32_t bytes,
                                         MessageQueue* completion);

typedef struct SpeechStreamDecoder {
    /* First, so the synthesis may load a 16-byte aligned window of it; the compressed ring behind
     * it takes up a load's rounding past its end. Sample n lives at n mod 2560. */
    int16_t ring[SPEECH_RING_SAMPLES];
    /* Stream byte b lives at b mod 4096. */
    uint8_t compressed[SPEECH_COMPRESSED_BYTES];
    GsmState gsm;
    SpeechStreamReadCallback readCallback;
    uint32_t streamBase;
    /* From the header: frames not yet decoded, and the value beside it, kept unused. */
    int16_t framesLeft;
    uint16_t headerValue;
    /* 32-bit words of the stream still to request. */
    uint32_t wordsRemaining;
    MessageQueue completionQueue;
    uint64_t completionMessage;
    uint32_t bitPos;
    /* Bytes the frame reader has passed: bitPos / 8 rounded down to 4. */
    uint32_t consumedBytes;
    /* Bytes requested and arrived. */
    uint32_t fetchedBytes;
    /* Running totals. */
    uint32_t consumedSamples;
    uint32_t decodedSamples;
    uint8_t pending;
    uint8_t state;
    uint8_t framesPerStep;
} SpeechStreamDecoder;

void SpeechStream_Open(SpeechStreamDecoder* decoder, uint32_t streamBase, SpeechStreamReadCallback readCallback);
/* One refill and decode step; the decoded-sample total. */
uint32_t SpeechStream_Step(SpeechStreamDecoder* decoder);
/* While playing: takes up to n decoded samples (the count taken); the stream ends when that drains
 * it. */
uint32_t SpeechStream_Consume(SpeechStreamDecoder* decoder, uint32_t n);
void SpeechStream_Start(SpeechStreamDecoder* decoder);
void SpeechStream_End(SpeechStreamDecoder* decoder);
/* The stream's next 160 samples: a silent frame or the next coded one. */
void Gsm_ReadStreamFrame(SpeechStreamDecoder* decoder, int16_t out[GSM_FRAME_SAMPLES]);
void Gsm_DecodeFrame(SpeechStreamDecoder* decoder, const GsmFrame* frame, int16_t out[GSM_FRAME_SAMPLES]);
void Gsm_DecodeLarAndSynthesize(SpeechStreamDecoder* decoder, const uint8_t codes[GSM_LAR_COUNT],
                                const int16_t residual[GSM_FRAME_SAMPLES], int16_t out[GSM_FRAME_SAMPLES]);
/* Decodes one frame in the standard's 33-byte layout. */
void Gsm_DecodeStandardFrame(SpeechStreamDecoder* decoder, const uint8_t bytes[GSM_STANDARD_FRAME_BYTES],
                             int16_t out[GSM_FRAME_SAMPLES]);

/* At each profile set-up: the stream voices of the row (at most 7) from the misc pool; the number in
 * use. */
int32_t SpeechStream_InitSlots(int32_t count);
/* Once per audio frame: every stream voice fetches and decodes what its next frames need. */
void SpeechStream_PumpAll(void);
/* count decoded samples of the stream for the note's update (first on its first update), or null:
 * the synthesis then plays silence. */
const int16_t* SpeechStream_ReadSamples(const struct SampleHeader* sample, int32_t count, int32_t first,
                                        int32_t noteIndex);
/* The read callbacks: from a device through the sound driver's DMA, and from the host memory of the
 * voice numbered in the address's top four bits. */
void SpeechStream_DmaCallback(uint32_t address, void* destination, uint32_t bytes, MessageQueue* completion);
void SpeechStream_CopyCallback(uint32_t address, void* destination, uint32_t bytes, MessageQueue* completion);

/* Voice states. */
enum {
    SPEECH_VOICE_IDLE = 0,
    SPEECH_VOICE_OPENING = 1,
    SPEECH_VOICE_PRIMING = 2,
    SPEECH_VOICE_PLAYING = 3,
};

typedef struct SpeechVoice {
    /* Null when the profile has fewer voices. */
    SpeechStreamDecoder* decoder;
    int32_t inUse;
    int32_t state;
    /* SPEECH_OUTPUT_SAMPLES samples. */
    int16_t* output;
    int32_t note;
    /* For the copy callback: the stream in host memory, and its size (0: not known). */
    const uint8_t* base;
    uint32_t baseSize;
    /* For the DMA callback. */
    int32_t medium;
} SpeechVoice;

/* For tests: the voice records and the round-robin counter. */
SpeechVoice* SpeechStream_Voice(int32_t index);
int32_t SpeechStream_UsedVoices(void);

#ifdef __cplusplus
}
#endif
