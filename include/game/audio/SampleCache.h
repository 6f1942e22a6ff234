#pragma once

/* Where a sample's data is. A sample header names an address and a medium (0 in memory, else the
 * cartridge image); three mechanisms move that pointer. When a whole sample bank is loaded (or
 * leaves memory), every sample of every loaded font that lives in the bank is rebased. Single
 * samples a font marks for preloading, or that the game asks for, are copied into one of two sample
 * caches and pointed there, and pointed back when the cache's entry goes. The preloads of an
 * asynchronously loaded font run as a stack of requests, one transfer at a time. Audio thread
 * only. */

#include "game/audio/SoundFont.h"
#include "game/audio/SoundHeap.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SAMPLE_PRELOAD_CAPACITY 120
/* Cache entries with these bank ids belong to every font. */
#define SAMPLE_CACHE_ANY_BANK 0
#define SAMPLE_CACHE_SECOND_DEVICE_BANK 254

typedef struct SampleCacheEntry {
    uint8_t inUse;
    uint8_t homeMedium;
    uint8_t bankId;
    uint8_t* allocatedAddress;
    /* Where the sample's data is when the cache does not hold it. */
    uint64_t homeAddress;
    int32_t size;
} SampleCacheEntry;

/* Each cache holds at most one entry. */
typedef struct SampleCache {
    SoundHeapPool pool;
    SampleCacheEntry entry;
    int32_t count;
} SampleCache;

typedef struct SamplePreloadRequest {
    /* Size + device address + medium when requested: a sample that changed since is left alone. */
    int32_t key;
    SampleHeader* sample;
    uint8_t* ramAddress;
    /* index << 24 | 0xFFFFFF. */
    int32_t message;
    /* 1 once done or cancelled. */
    int32_t isFree;
} SamplePreloadRequest;

/* Points the samples of every loaded font that uses the bank at its copy in memory. */
void SampleBank_Apply(int32_t bankId);
/* Points them back at the bank's place in the cartridge image. */
void SampleBank_Discard(int32_t bankId);
/* 1 applies (image to copy), 0 discards (copy to image). */
void SampleBank_RelocateFonts(int32_t mode, int32_t bankId);

/* At each profile set-up, with the profile's two sample cache sizes. */
void SampleCache_Init(uint32_t persistentSize, uint32_t temporarySize);
/* A block for a sample whose data is at home (address, medium) otherwise; null when none. */
uint8_t* SampleCache_Alloc(uint32_t size, int32_t bankId, uint64_t homeAddress, int32_t homeMedium,
                           int32_t persistent);
/* The temporary cache is a ring: a claim cancels the preloads and discards the entries it
 * overlaps. */
SampleCacheEntry* SampleCache_AllocTemporary(uint32_t size);
/* Fails once the one entry is taken, though the pool's bytes are spent. */
SampleCacheEntry* SampleCache_AllocPersistent(uint32_t size);
/* Copies a relocated sample that is not in memory into the persistent cache; -1 when no block. */
int32_t SampleCache_LoadSample(SampleHeader* sample, int32_t fontId);
/* Index 0..126 an instrument's samples, 127 the drum's; -1 when it does not exist or the high sample
 * got no block. */
int32_t SampleCache_LoadInstrumentSamples(int32_t fontId, int32_t instrument, int32_t drum);
/* Samples of every font of the entry's bank (all fonts for bank ids 0 and 254) that point at the
 * entry go home. */
void SampleCache_DiscardEntry(SampleCacheEntry* entry);
void SampleCache_UnapplyForFont(SampleCacheEntry* entry, int32_t fontId);
void SampleCache_UnapplySample(SampleCacheEntry* entry, SampleHeader* sample);
void SampleCache_UnapplyIfBankMatches(SampleCacheEntry* entry, int32_t bank1, int32_t bank2, int32_t fontId);
/* Before a profile change: the permanent fonts' samples leave the sample caches. */
void SampleCache_UnapplyPermanentFonts(void);

/* At each profile set-up: empty preload stack, used-sample list and preload replies. */
void SamplePreload_Clear(void);
/* Lists a sample a font marks for preloading (not in memory, not empty); the list holds 128. */
void SamplePreload_NoteUsedSample(SampleHeader* sample);
/* Caches the font's marked samples (the media of its two banks only). */
void SamplePreload_CacheFontSamples(int32_t fontId, int32_t asynchronous, const SampleBankLocation banks[2]);
/* Caches the listed samples of a font just built; medium 3 samples too. */
void SamplePreload_CacheUsedSamples(int32_t asynchronous, const SampleBankLocation banks[2]);
/* At each profile set-up: the preload samples of every permanent font, synchronously. */
void SamplePreload_CachePermanentFonts(void);
/* Each audio frame: one completion, then the next request; 1 when nothing is pending. */
int32_t SamplePreload_Process(int32_t reset);
/* Cancels the requests whose sample lies in [start, end): their records are gone. */
void SamplePreload_CancelWithin(const void* start, const void* end);

#ifdef __cplusplus
}
#endif
