#pragma once

/* The sound driver's heap. One buffer, made at start-up, is cut into bump pools; loaded sequences,
 * sound fonts and sample banks live in one cache per kind, with a persistent part that fills up until
 * the next profile set-up and a two-sided temporary part whose halves are evicted in turn. A small
 * permanent pool keeps what never leaves. One load-status byte per sequence, font and sample bank
 * tells the loaders and the players what is present. Audio thread only; nothing here calls the
 * host's allocator. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Table types. */
enum {
    SOUND_TABLE_SEQUENCES = 0,
    SOUND_TABLE_FONTS = 1,
    SOUND_TABLE_SAMPLE_BANKS = 2,
};

/* Load statuses. */
enum {
    SOUND_LOAD_NONE = 0,
    SOUND_LOAD_IN_PROGRESS = 1,
    SOUND_LOAD_DONE = 2,
    SOUND_LOAD_DISCARDABLE = 3,
    /* Fonts: discardable once no note uses them. */
    SOUND_LOAD_DISCARDABLE_UNUSED = 4,
    /* Never reset or overwritten by the set operations. */
    SOUND_LOAD_PERMANENT = 5,
};

/* Cache kinds of the allocation and search. */
enum {
    SOUND_CACHE_TEMPORARY = 0,
    SOUND_CACHE_PERSISTENT = 1,
    /* Persistent, and temporary when that is full (allocation); every part (search). */
    SOUND_CACHE_EITHER = 2,
    /* Search only: the permanent entries alone. */
    SOUND_CACHE_PERMANENT = 3,
};

#define SOUND_MAX_SEQUENCES 140
#define SOUND_MAX_FONTS 100
#define SOUND_MAX_SAMPLE_BANKS 100
#define SOUND_PERSISTENT_ENTRIES 16
#define SOUND_PERMANENT_ENTRIES 32
/* The id that names nothing; never stored. */
#define SOUND_NO_ID 255

/* start is 16-byte aligned; start <= cursor <= start + size. A pool with a null start (its memory
 * could not be had) keeps its nominal size and hands out nothing. */
typedef struct SoundHeapPool {
    uint8_t* start;
    uint8_t* cursor;
    int32_t size;
    /* Allocations made. */
    int32_t count;
} SoundHeapPool;

typedef struct SoundCacheEntry {
    uint8_t* address;
    int32_t size;
    /* Set only in permanent entries. */
    int16_t tableType;
    /* -1: empty. */
    int16_t id;
} SoundCacheEntry;

typedef struct SoundPersistentCache {
    uint32_t count;
    SoundHeapPool pool;
    SoundCacheEntry entries[SOUND_PERSISTENT_ENTRIES];
} SoundPersistentCache;

/* Side 0 grows from the pool's start, side 1 sits at its end. */
typedef struct SoundTemporaryCache {
    /* The side the next load evicts when nothing else decides. */
    int32_t nextSide;
    SoundHeapPool pool;
    SoundCacheEntry entries[2];
} SoundTemporaryCache;

typedef struct SoundCache {
    SoundPersistentCache persistent;
    SoundTemporaryCache temporary;
} SoundCache;

/* Its pool's count is the number of entries. */
typedef struct SoundPermanentPool {
    SoundHeapPool pool;
    SoundCacheEntry entries[SOUND_PERMANENT_ENTRIES];
} SoundPermanentPool;

/* Pool operations. Sizes are rounded up to 16; a pool without room returns null and changes
 * nothing. */
void SoundHeap_InitPool(SoundHeapPool* pool, void* memory, int32_t size);
void SoundHeap_ClearPool(SoundHeapPool* pool);
void* SoundHeap_Alloc(SoundHeapPool* pool, uint32_t size);
void* SoundHeap_AllocZeroed(SoundHeapPool* pool, uint32_t size);
void* SoundHeap_AllocWithWriteback(SoundHeapPool* pool, uint32_t size);
void* SoundHeap_AllocZeroedWithWriteback(SoundHeapPool* pool, uint32_t size);
/* From the external pool when it has a start and room (not cleared), else from the pool. */
void* SoundHeap_AllocPreferExternal(SoundHeapPool* pool, uint32_t size);
void* SoundHeap_AllocZeroedPreferExternal(SoundHeapPool* pool, uint32_t size);
/* The address an allocation would get; cursor and count stay. */
void* SoundHeap_ProbeAlloc(SoundHeapPool* pool, uint32_t size);
void SoundHeap_WritebackRange(void* address, int32_t length);
void SoundHeap_ClearPersistentCache(SoundPersistentCache* cache);
void SoundHeap_ClearTemporaryCache(SoundTemporaryCache* cache);

/* Set-up: each split resets the parent's cursor and takes the children in order; a child that does
 * not fit gets a null start and its nominal size. */
void SoundHeap_SplitMainPools(uint32_t initSize);
void SoundHeap_SplitProfilePool(int64_t miscSize, int64_t cacheSize);
void SoundHeap_SplitCachePool(uint32_t persistentSize, uint32_t temporarySize);
void SoundHeap_InitPersistentCaches(uint32_t sequenceSize, uint32_t fontSize, uint32_t sampleBankSize);
void SoundHeap_InitTemporaryCaches(uint32_t sequenceSize, uint32_t fontSize, uint32_t sampleBankSize);

/* Caches. Allocation kinds 0 temporary, 1 persistent, 2 persistent then temporary. A 17th persistent
 * entry fails as a full pool does. */
void* SoundHeap_AllocCached(int32_t tableType, uint32_t size, int32_t kind, int32_t id);
/* Kinds 3 permanent only, 1 permanent then persistent, 2 permanent, persistent, temporary, 0
 * permanent then temporary. A temporary hit makes the other side the next to evict. */
void* SoundHeap_FindCached(int32_t tableType, int32_t kind, int32_t id);
void* SoundHeap_FindPermanent(int32_t tableType, int32_t id);
/* Persistent for kinds 1 and 2, permanent for 2, temporary for 0 and 2. */
void* SoundHeap_FindInCaches(int32_t tableType, int32_t kind, int32_t id);
/* The entry a search would return, with the same side effect; null when none. */
SoundCacheEntry* SoundHeap_FindCachedEntry(int32_t tableType, int32_t kind, int32_t id);
/* Whether any part holds a copy; unlike a search it leaves the temporary sides' order alone. */
int32_t SoundHeap_HoldsCopy(int32_t tableType, int32_t id);
/* Null when the pool is full or holds 32 entries (nothing is added then). */
void* SoundHeap_AllocPermanent(int32_t tableType, int32_t id, uint32_t size);
/* Drops the newest persistent entry of the kind; returns its id, 0 when there was none. */
int32_t SoundHeap_PopPersistent(int32_t tableType);

/* Load statuses. Ids outside the kind's range read as not loaded and are never stored. */
/* The aliased id for an entry of size 0, else the id. */
int32_t SoundLoad_RealIndex(int32_t tableType, int32_t id);
/* The status byte, 0 for ids outside the range. */
uint8_t SoundLoad_GetStatus(int32_t tableType, int32_t id);
int32_t SoundLoad_IsFontLoaded(int32_t id);
int32_t SoundLoad_IsSequenceLoaded(int32_t id);
int32_t SoundLoad_IsSampleBankLoaded(int32_t id);
void SoundLoad_SetFontStatus(int32_t id, int32_t status);
void SoundLoad_SetSequenceStatus(int32_t id, int32_t status);
void SoundLoad_SetSampleBankStatus(int32_t id, int32_t status);
/* Also points the loaded fonts that use the bank at its copy when the new status is 2 or 5 or the old
 * one was 5. */
void SoundLoad_SetSampleBankStatusAndApply(int32_t id, int32_t status);
/* The set operation of the kind (sample banks with the apply). */
void SoundLoad_SetStatus(int32_t tableType, int32_t id, int32_t status);
void SoundHeap_ResetLoadStatus(void);

/* Discards an eviction triggers. */
/* Every note of the font stops at once. */
void SoundHeap_DiscardFont(int32_t id);
/* Every sounding note of the font is released. */
void SoundHeap_ReleaseFontNotes(int32_t id);
/* Every enabled player of the sequence is disabled. */
void SoundHeap_DiscardSequence(int32_t id);
int32_t SoundHeap_IsFontInUse(int32_t id);
/* Whether an enabled player plays the sequence. */
int32_t SoundHeap_IsSequencePlaying(int32_t id);

#ifdef __cplusplus
}
#endif
