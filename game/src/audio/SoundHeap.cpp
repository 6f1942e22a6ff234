// The sound driver's heap. Sections: pools; set-up splits; the caches (allocation with the temporary
// side choice, searches, the permanent pool, pops); load statuses; the discards that need the
// players.

#include "game/audio/SoundHeap.h"

#include "game/audio/SampleCache.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundLoad.h"

#include "port/runtime/ConsoleLibrary.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// Carves one block of memory into nested bump pools and keeps sequences, fonts and sample banks in
// them, together with a load status per id. The splits run from the outside in: main pools,
// profile pool, cache pool, then the persistent and temporary caches; redoing an outer split
// rewinds its pool, so the inner ones must be redone too. A cached load goes to a persistent list
// that grows until full, or to one of two temporary sides that evict each other. All state sits in
// the driver's single global record, and eviction calls back into the discards, which can stop
// players.
SoundDriverState& S() {
    return gSoundDriver;
}

// Works in 64 bits so that a size near the 32-bit limit cannot wrap to a small one: 0xFFFFFFFF
// becomes 0x100000000, which no pool can satisfy. 0 stays 0, 1 becomes 16 and 17 becomes 32.
std::uint64_t Round16(std::uint64_t size) {
    return (size + 15) & ~std::uint64_t{15};
}

std::uint8_t* PoolEnd(const SoundHeapPool& pool) {
    return pool.start + pool.size;
}

SoundCache* CacheOf(std::int32_t tableType) {
    switch (tableType) {
    case SOUND_TABLE_SEQUENCES:
        return &S().sequenceCache;
    case SOUND_TABLE_FONTS:
        return &S().fontCache;
    case SOUND_TABLE_SAMPLE_BANKS:
        return &S().sampleBankCache;
    default:
        return nullptr;
    }
}

// Null stands for an id outside the table's range or an unknown table. Readers then see status 0
// and writers do nothing, so callers need no range check of their own.
std::uint8_t* StatusOf(std::int32_t tableType, std::int32_t id) {
    if (id < 0) {
        return nullptr;
    }
    switch (tableType) {
    case SOUND_TABLE_SEQUENCES:
        return id < SOUND_MAX_SEQUENCES ? &S().sequenceStatus[id] : nullptr;
    case SOUND_TABLE_FONTS:
        return id < SOUND_MAX_FONTS ? &S().fontStatus[id] : nullptr;
    case SOUND_TABLE_SAMPLE_BANKS:
        return id < SOUND_MAX_SAMPLE_BANKS ? &S().sampleBankStatus[id] : nullptr;
    default:
        return nullptr;
    }
}

// A permanent status is final: later stores are dropped silently, so evicting or discarding a copy
// cannot mark a permanent entry as unloaded.
void StoreStatus(std::int32_t tableType, std::int32_t id, std::int32_t status) {
    std::uint8_t* slot = StatusOf(tableType, id);
    if (id == SOUND_NO_ID || slot == nullptr || *slot == SOUND_LOAD_PERMANENT) {
        return;
    }
    *slot = static_cast<std::uint8_t>(status);
}

// The status of a temporary side's occupant, 0 for an empty side.
std::int32_t SideStatus(std::int32_t tableType, const SoundCacheEntry& side) {
    return side.id == -1 ? 0 : SoundLoad_GetStatus(tableType, side.id);
}

// What leaving the cache means for the occupant of a temporary side.
void Evict(std::int32_t tableType, const SoundCacheEntry& side, bool stopSequence) {
    if (side.id == -1) {
        return;
    }
    StoreStatus(tableType, side.id, SOUND_LOAD_NONE);
    if (tableType == SOUND_TABLE_SAMPLE_BANKS) {
        SampleBank_Discard(side.id);
    } else if (tableType == SOUND_TABLE_FONTS) {
        SoundHeap_DiscardFont(side.id);
    } else if (stopSequence) {
        SoundHeap_DiscardSequence(side.id);
    }
}

bool InUse(std::int32_t tableType, std::int32_t id) {
    return tableType == SOUND_TABLE_FONTS ? SoundHeap_IsFontInUse(id) != 0
                                          : SoundHeap_IsSequencePlaying(id) != 0;
}

// Which side a temporary load takes; -1 when both are still loading.
std::int32_t ChooseSide(std::int32_t tableType, SoundTemporaryCache& cache) {
    const SoundCacheEntry* sides = cache.entries;
    // Fonts marked discardable-but-unused are downgraded here once no one uses them, so that the
    // checks below can treat them as plain discardable. This must come before s0 and s1 are read.
    if (tableType == SOUND_TABLE_FONTS) {
        for (int side = 0; side < 2; ++side) {
            if (SideStatus(tableType, sides[side]) == SOUND_LOAD_DISCARDABLE_UNUSED &&
                SoundHeap_IsFontInUse(sides[side].id) == 0) {
                SoundLoad_SetFontStatus(sides[side].id, SOUND_LOAD_DISCARDABLE);
            }
        }
    }
    const std::int32_t s0 = SideStatus(tableType, sides[0]);
    const std::int32_t s1 = SideStatus(tableType, sides[1]);
    if (s0 == SOUND_LOAD_NONE) {
        return 0;
    }
    if (s1 == SOUND_LOAD_NONE) {
        return 1;
    }
    // With both sides equally free, nextSide decides, so loads alternate instead of replacing the
    // same side again and again.
    if (s0 == SOUND_LOAD_DISCARDABLE && s1 == SOUND_LOAD_DISCARDABLE) {
        return cache.nextSide;
    }
    if (s0 == SOUND_LOAD_DISCARDABLE) {
        return 0;
    }
    if (s1 == SOUND_LOAD_DISCARDABLE) {
        return 1;
    }
    if (tableType == SOUND_TABLE_SEQUENCES) {
        if (s0 == SOUND_LOAD_DONE && !InUse(tableType, sides[0].id)) {
            return 0;
        }
        if (s1 == SOUND_LOAD_DONE && !InUse(tableType, sides[1].id)) {
            return 1;
        }
    } else if (tableType == SOUND_TABLE_FONTS) {
        if (s0 == SOUND_LOAD_DONE && !InUse(tableType, sides[0].id)) {
            return 0;
        }
        if (s1 == SOUND_LOAD_DONE) {
            if (!InUse(tableType, sides[1].id)) {
                return 1;
            }
            // Side 1 is finished but in use here. It is still the fallback when side 0's turn has
            // come while side 0 is loading, which is the same answer the general rule below would
            // give.
            return cache.nextSide == 0 && s0 == SOUND_LOAD_IN_PROGRESS ? 1 : cache.nextSide;
        }
    }
    // Nothing decided: the next side, unless it is still loading.
    const std::int32_t next = cache.nextSide;
    // Being in use no longer protects a side at this point; only a load in progress does, because
    // its buffer is still being filled. With nextSide 0 and side 0 loading, a finished side 1 is
    // taken.
    const std::int32_t statuses[2] = {s0, s1};
    if (statuses[next] != SOUND_LOAD_IN_PROGRESS) {
        return next;
    }
    if (statuses[1 - next] != SOUND_LOAD_IN_PROGRESS) {
        return 1 - next;
    }
    return -1;
}

// The two sides share one pool from opposite ends: side 0 grows up from the start, side 1 is
// placed down from the end. Both survive as long as they do not meet; otherwise the new load
// evicts its neighbour. The pool's cursor marks the end of side 0 rather than a bump position.
void* AllocTemporary(std::int32_t tableType, SoundTemporaryCache& cache, std::uint32_t size,
                     std::int32_t id) {
    SoundHeapPool& pool = cache.pool;
    // The sign is tested before the cast, since a negative size would turn into a huge unsigned
    // one and let any request through.
    if (pool.start == nullptr || pool.size < 0 ||
        std::uint64_t{size} > static_cast<std::uint64_t>(pool.size)) {
        return nullptr;
    }
    const std::int32_t side = ChooseSide(tableType, cache);
    if (side < 0) {
        return nullptr;
    }
    SoundCacheEntry* sides = cache.entries;
    // The chosen side's old sequence is only marked as not loaded, while a neighbour that gets
    // overrun below also has its players stopped.
    Evict(tableType, sides[side], false);

    std::uint8_t* end = PoolEnd(pool);
    std::uint8_t* address = nullptr;
    if (side == 1) {
        const auto top = reinterpret_cast<std::uintptr_t>(end) - size;
        // Rounding down keeps the block 16-byte aligned. With the end at 0x1400 and a size of
        // 0x105, the top is 0x12FB and the block starts at 0x12F0. It cannot fall below the pool's
        // start, because that is aligned itself and the size was checked against the pool.
        address = reinterpret_cast<std::uint8_t*>(top & ~std::uintptr_t{15});
        sides[1] =
            SoundCacheEntry{address, static_cast<std::int32_t>(size), 0, static_cast<std::int16_t>(id)};
        // The cursor is one past side 0's last byte, so the two sides may touch without
        // overlapping; hence the strict comparison.
        if (sides[0].id != -1 && pool.cursor > address) {
            Evict(tableType, sides[0], true);
            sides[0].id = -1;
            pool.cursor = pool.start;
        }
    } else {
        address = pool.start;
        sides[0] =
            SoundCacheEntry{address, static_cast<std::int32_t>(size), 0, static_cast<std::int16_t>(id)};
        // The end is left unrounded, as it serves only for the overlap test against side 1.
        pool.cursor = pool.start + size;
        if (sides[1].id != -1 && sides[1].address < pool.cursor) {
            Evict(tableType, sides[1], true);
            sides[1].id = -1;
            sides[1].address = end;
        }
    }
    cache.nextSide = 1 - side;
    return address;
}

// One pool serves all tables, so both type and id must match. The pool's allocation count doubles
// as the number of entries, which holds because SoundHeap_AllocPermanent records one entry per
// allocation.
SoundCacheEntry* FindPermanentEntry(std::int32_t tableType, std::int32_t id) {
    SoundPermanentPool& permanent = S().permanentPool;
    for (std::int32_t i = 0; i < permanent.pool.count && i < SOUND_PERMANENT_ENTRIES; ++i) {
        SoundCacheEntry& e = permanent.entries[i];
        if (e.tableType == tableType && e.id == id) {
            return &e;
        }
    }
    return nullptr;
}

SoundCacheEntry* FindInCachesEntry(std::int32_t tableType, std::int32_t kind, std::int32_t id) {
    SoundCache* cache = CacheOf(tableType);
    // An empty temporary side carries id -1, so searching for -1 would otherwise return a side
    // that holds nothing.
    if (cache == nullptr || id == -1) {
        return nullptr;
    }
    if (kind == SOUND_CACHE_PERSISTENT || kind == SOUND_CACHE_EITHER) {
        SoundPersistentCache& persistent = cache->persistent;
        for (std::uint32_t i = 0; i < persistent.count; ++i) {
            if (persistent.entries[i].id == id) {
                return &persistent.entries[i];
            }
        }
    }
    if (kind == SOUND_CACHE_EITHER) {
        if (SoundCacheEntry* e = FindPermanentEntry(tableType, id)) {
            return e;
        }
    }
    if (kind == SOUND_CACHE_TEMPORARY || kind == SOUND_CACHE_EITHER) {
        SoundTemporaryCache& temporary = cache->temporary;
        for (int side = 0; side < 2; ++side) {
            if (temporary.entries[side].id == id) {
                // The side just used is the last to be evicted.
                temporary.nextSide = 1 - side;
                return &temporary.entries[side];
            }
        }
    }
    return nullptr;
}

} // namespace

extern "C" {

// ---- Pools ----

void SoundHeap_InitPool(SoundHeapPool* pool, void* memory, std::int32_t size) {
    pool->count = 0;
    if (memory == nullptr) {
        pool->start = pool->cursor = nullptr;
        pool->size = size;
        return;
    }
    const auto raw = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t aligned = (raw + 15) & ~std::uintptr_t{15};
    // The bytes skipped to align the start leave the pool; less would reach past the memory.
    const auto skipped = static_cast<std::int32_t>(aligned - raw);
    pool->start = pool->cursor = reinterpret_cast<std::uint8_t*>(aligned);
    pool->size = size > skipped ? size - skipped : 0;
}

// Rewinds without touching the contents. Blocks handed out earlier will be handed out again, so
// nobody may still rely on them.
void SoundHeap_ClearPool(SoundHeapPool* pool) {
    pool->cursor = pool->start;
    pool->count = 0;
}

// Bumps the cursor by the rounded size and counts the block. There is no freeing of a single
// block; space returns only by rewinding the cursor. A size of 0 succeeds, leaving the cursor in
// place but still raising the count.
void* SoundHeap_Alloc(SoundHeapPool* pool, std::uint32_t size) {
    if (pool->start == nullptr || pool->size < 0) {
        return nullptr;
    }
    const std::uint64_t rounded = Round16(size);
    const auto used = static_cast<std::uint64_t>(pool->cursor - pool->start);
    // Compares against what is left instead of adding to the cursor, so nothing can overflow. As
    // the rounded size must fit, an odd tail is lost: a fresh pool of 100 bytes refuses a request
    // for 100, which needs 112, but grants 96.
    if (rounded > static_cast<std::uint64_t>(pool->size) - used) {
        return nullptr;
    }
    std::uint8_t* block = pool->cursor;
    pool->cursor += rounded;
    pool->count += 1;
    return block;
}

void* SoundHeap_AllocZeroed(SoundHeapPool* pool, std::uint32_t size) {
    void* block = SoundHeap_Alloc(pool, size);
    if (block != nullptr) {
        // Clears the padding as well; the rounded length stays inside the block because
        // SoundHeap_Alloc reserved that much.
        std::memset(block, 0, Round16(size));
    }
    return block;
}

void* SoundHeap_AllocWithWriteback(SoundHeapPool* pool, std::uint32_t size) {
    void* block = SoundHeap_Alloc(pool, size);
    if (block != nullptr) {
        SoundHeap_WritebackRange(block, static_cast<std::int32_t>(Round16(size)));
    }
    return block;
}

void* SoundHeap_AllocZeroedWithWriteback(SoundHeapPool* pool, std::uint32_t size) {
    void* block = SoundHeap_AllocZeroed(pool, size);
    if (block != nullptr) {
        SoundHeap_WritebackRange(block, static_cast<std::int32_t>(Round16(size)));
    }
    return block;
}

// The caller cannot tell from the result which pool the block came from. SoundHeap_SplitMainPools
// clears the external pool's start, so this acts like a plain allocation until that pool is set up
// again.
void* SoundHeap_AllocPreferExternal(SoundHeapPool* pool, std::uint32_t size) {
    if (S().externalPool.start != nullptr) {
        if (void* block = SoundHeap_Alloc(&S().externalPool, size)) {
            return block;
        }
    }
    return SoundHeap_Alloc(pool, size);
}

void* SoundHeap_AllocZeroedPreferExternal(SoundHeapPool* pool, std::uint32_t size) {
    void* block = SoundHeap_AllocPreferExternal(pool, size);
    if (block != nullptr) {
        std::memset(block, 0, Round16(size));
    }
    return block;
}

// Returns the address the next allocation of this size would get, or null if it would not fit, and
// then undoes the reservation. The block does not belong to the caller, and the next real
// allocation may take it.
void* SoundHeap_ProbeAlloc(SoundHeapPool* pool, std::uint32_t size) {
    std::uint8_t* cursor = pool->cursor;
    const std::int32_t count = pool->count;
    void* block = SoundHeap_Alloc(pool, size);
    pool->cursor = cursor;
    pool->count = count;
    return block;
}

void SoundHeap_WritebackRange(void* address, std::int32_t length) {
    port_CacheWriteback(address, length);
}

// The entry count and the pool's own count are separate, so both are reset. Old entries stay in
// the array but lie beyond count, where searches do not look. Load statuses are left alone.
void SoundHeap_ClearPersistentCache(SoundPersistentCache* cache) {
    cache->count = 0;
    SoundHeap_ClearPool(&cache->pool);
}

// Needs an initialised pool, as the entry addresses come from its start and end. The ids of -1 are
// what mark the sides as empty.
void SoundHeap_ClearTemporaryCache(SoundTemporaryCache* cache) {
    cache->nextSide = 0;
    SoundHeap_ClearPool(&cache->pool);
    cache->entries[0].address = cache->pool.start;
    cache->entries[1].address = PoolEnd(cache->pool);
    cache->entries[0].id = -1;
    cache->entries[1].id = -1;
}

// ---- Set-up splits ----

void SoundHeap_SplitMainPools(std::uint32_t initSize) {
    SoundDriverState& s = S();
    SoundHeapPool heap{};
    SoundHeap_InitPool(&heap, s.heapBuffer, static_cast<std::int32_t>(s.heapSize));
    SoundHeap_InitPool(&s.initPool, SoundHeap_Alloc(&heap, initSize), static_cast<std::int32_t>(initSize));
    // The profile pool gets all that remains after the rounded init block: an aligned heap of
    // 0x1000 bytes with an initSize of 0x105 gives up 0x110 and leaves 0xEF0.
    const auto rest = static_cast<std::int32_t>(PoolEnd(heap) - heap.cursor);
    SoundHeap_InitPool(&s.profilePool, rest > 0 ? heap.cursor : nullptr, rest > 0 ? rest : 0);
    s.externalPool.start = nullptr;
}

void SoundHeap_SplitProfilePool(std::int64_t miscSize, std::int64_t cacheSize) {
    SoundDriverState& s = S();
    SoundHeap_ClearPool(&s.profilePool);
    // A negative size (a profile whose caches outgrow the pool) can be had no more than a huge one.
    auto take = [&](SoundHeapPool& child, std::int64_t size) {
        const bool fits = size >= 0 && size <= INT32_MAX;
        const auto nominal = fits ? static_cast<std::int32_t>(size) : 0;
        void* memory = fits ? SoundHeap_Alloc(&s.profilePool, static_cast<std::uint32_t>(size)) : nullptr;
        SoundHeap_InitPool(&child, memory, nominal);
    };
    s.miscPoolSize = static_cast<std::uint32_t>(miscSize);
    s.cachePoolSize = static_cast<std::uint32_t>(cacheSize);
    take(s.miscPool, miscSize);
    take(s.cachePool, cacheSize);
}

void SoundHeap_SplitCachePool(std::uint32_t persistentSize, std::uint32_t temporarySize) {
    SoundDriverState& s = S();
    SoundHeap_ClearPool(&s.cachePool);
    s.persistentCommonPoolSize = persistentSize;
    s.temporaryCommonPoolSize = temporarySize;
    SoundHeap_InitPool(&s.persistentCommonPool, SoundHeap_Alloc(&s.cachePool, persistentSize),
                       static_cast<std::int32_t>(persistentSize));
    SoundHeap_InitPool(&s.temporaryCommonPool, SoundHeap_Alloc(&s.cachePool, temporarySize),
                       static_cast<std::int32_t>(temporarySize));
}

void SoundHeap_InitPersistentCaches(std::uint32_t sequenceSize, std::uint32_t fontSize,
                                    std::uint32_t sampleBankSize) {
    SoundDriverState& s = S();
    SoundHeap_ClearPool(&s.persistentCommonPool);
    s.persistentSequenceCacheSize = sequenceSize;
    s.persistentFontCacheSize = fontSize;
    s.persistentSampleBankCacheSize = sampleBankSize;
    // The two arrays are matched by position, so their order must agree; it also fixes the order
    // in which the caches lie in the common pool.
    SoundCache* caches[3] = {&s.sequenceCache, &s.fontCache, &s.sampleBankCache};
    const std::uint32_t sizes[3] = {sequenceSize, fontSize, sampleBankSize};
    for (int i = 0; i < 3; ++i) {
        SoundPersistentCache& p = caches[i]->persistent;
        SoundHeap_InitPool(&p.pool, SoundHeap_Alloc(&s.persistentCommonPool, sizes[i]),
                           static_cast<std::int32_t>(sizes[i]));
        SoundHeap_ClearPersistentCache(&p);
    }
}

void SoundHeap_InitTemporaryCaches(std::uint32_t sequenceSize, std::uint32_t fontSize,
                                   std::uint32_t sampleBankSize) {
    SoundDriverState& s = S();
    SoundHeap_ClearPool(&s.temporaryCommonPool);
    s.temporarySequenceCacheSize = sequenceSize;
    s.temporaryFontCacheSize = fontSize;
    s.temporarySampleBankCacheSize = sampleBankSize;
    SoundCache* caches[3] = {&s.sequenceCache, &s.fontCache, &s.sampleBankCache};
    const std::uint32_t sizes[3] = {sequenceSize, fontSize, sampleBankSize};
    for (int i = 0; i < 3; ++i) {
        SoundTemporaryCache& t = caches[i]->temporary;
        SoundHeap_InitPool(&t.pool, SoundHeap_Alloc(&s.temporaryCommonPool, sizes[i]),
                           static_cast<std::int32_t>(sizes[i]));
        // Must follow SoundHeap_InitPool, because the side addresses are taken from the new pool's
        // bounds.
        SoundHeap_ClearTemporaryCache(&t);
    }
}

// ---- Caches ----

void* SoundHeap_AllocCached(std::int32_t tableType, std::uint32_t size, std::int32_t kind, std::int32_t id) {
    SoundCache* cache = CacheOf(tableType);
    if (cache == nullptr) {
        return nullptr;
    }
    if (kind == SOUND_CACHE_PERSISTENT || kind == SOUND_CACHE_EITHER) {
        SoundPersistentCache& persistent = cache->persistent;
        // A full entry list fails as a full pool does.
        void* block =
            persistent.count < SOUND_PERSISTENT_ENTRIES ? SoundHeap_Alloc(&persistent.pool, size) : nullptr;
        if (block != nullptr) {
            // The table type stays 0 in cache entries, since each table has its own cache; only
            // permanent entries need it.
            persistent.entries[persistent.count] =
                SoundCacheEntry{static_cast<std::uint8_t*>(block), static_cast<std::int32_t>(size), 0,
                                static_cast<std::int16_t>(id)};
            persistent.count += 1;
            return block;
        }
        if (kind == SOUND_CACHE_PERSISTENT) {
            return nullptr;
        }
    } else if (kind != SOUND_CACHE_TEMPORARY) {
        return nullptr;
    }
    return AllocTemporary(tableType, cache->temporary, size, id);
}

// A permanent copy wins whatever kind was asked for. A hit on a temporary side also changes which
// side is evicted next, so this lookup is not a pure query.
SoundCacheEntry* SoundHeap_FindCachedEntry(std::int32_t tableType, std::int32_t kind, std::int32_t id) {
    if (SoundCacheEntry* e = FindPermanentEntry(tableType, id)) {
        return e;
    }
    if (kind == SOUND_CACHE_PERMANENT) {
        return nullptr;
    }
    return FindInCachesEntry(tableType, kind, id);
}

void* SoundHeap_FindCached(std::int32_t tableType, std::int32_t kind, std::int32_t id) {
    SoundCacheEntry* e = SoundHeap_FindCachedEntry(tableType, kind, id);
    return e != nullptr ? e->address : nullptr;
}

void* SoundHeap_FindPermanent(std::int32_t tableType, std::int32_t id) {
    SoundCacheEntry* e = FindPermanentEntry(tableType, id);
    return e != nullptr ? e->address : nullptr;
}

void* SoundHeap_FindInCaches(std::int32_t tableType, std::int32_t kind, std::int32_t id) {
    SoundCacheEntry* e = FindInCachesEntry(tableType, kind, id);
    return e != nullptr ? e->address : nullptr;
}

// Repeats the search by hand instead of calling the finder, so that asking does not alter the
// temporary cache's eviction order.
std::int32_t SoundHeap_HoldsCopy(std::int32_t tableType, std::int32_t id) {
    SoundCache* cache = CacheOf(tableType);
    if (cache == nullptr || id == -1) {
        return 0;
    }
    if (FindPermanentEntry(tableType, id) != nullptr) {
        return 1;
    }
    for (std::uint32_t i = 0; i < cache->persistent.count; ++i) {
        if (cache->persistent.entries[i].id == id) {
            return 1;
        }
    }
    return cache->temporary.entries[0].id == id || cache->temporary.entries[1].id == id ? 1 : 0;
}

void* SoundHeap_AllocPermanent(std::int32_t tableType, std::int32_t id, std::uint32_t size) {
    SoundPermanentPool& permanent = S().permanentPool;
    if (permanent.pool.count >= SOUND_PERMANENT_ENTRIES) {
        return nullptr;
    }
    void* block = SoundHeap_Alloc(&permanent.pool, size);
    if (block == nullptr) {
        return nullptr;
    }
    // The allocation has already raised the count, so the new entry's index is count - 1: the
    // first block makes the count 1 and fills entry 0.
    permanent.entries[permanent.pool.count - 1] =
        SoundCacheEntry{static_cast<std::uint8_t*>(block), static_cast<std::int32_t>(size),
                        static_cast<std::int16_t>(tableType), static_cast<std::int16_t>(id)};
    return block;
}

// Removes the newest entry only, since a bump pool can give back space just from its top. Returns
// the id removed, or 0 if there was nothing to pop.
std::int32_t SoundHeap_PopPersistent(std::int32_t tableType) {
    SoundCache* cache = CacheOf(tableType);
    if (cache == nullptr || cache->persistent.count == 0) {
        return 0;
    }
    SoundPersistentCache& persistent = cache->persistent;
    const SoundCacheEntry newest = persistent.entries[persistent.count - 1];
    // Moving the cursor back to the block's start frees the block along with its padding. The
    // entry was copied beforehand, so its id stays available for the discards below.
    persistent.pool.cursor = newest.address;
    persistent.pool.count -= 1;
    if (tableType == SOUND_TABLE_FONTS) {
        SoundHeap_DiscardFont(newest.id);
    } else if (tableType == SOUND_TABLE_SAMPLE_BANKS) {
        SampleBank_Discard(newest.id);
    }
    StoreStatus(tableType, newest.id, SOUND_LOAD_NONE);
    persistent.count -= 1;
    return newest.id;
}

// ---- Load statuses ----

std::int32_t SoundLoad_RealIndex(std::int32_t tableType, std::int32_t id) {
    const SoundTableEntry* e = SoundLoad_GetEntry(tableType, id);
    if (e == nullptr || e->size != 0) {
        return id;
    }
    return static_cast<std::int32_t>(e->romAddress);
}

std::uint8_t SoundLoad_GetStatus(std::int32_t tableType, std::int32_t id) {
    const std::uint8_t* slot = StatusOf(tableType, id);
    return slot != nullptr ? *slot : 0;
}

} // extern "C"

namespace {

// No id counts as loaded, so a caller waiting for everything is not held up by an absent part. The
// test relies on the order of the status values: those above in-progress mean the data is there.
// An alias counts as loaded when its target is.
std::int32_t IsLoaded(std::int32_t tableType, std::int32_t id) {
    if (id == SOUND_NO_ID) {
        return 1;
    }
    if (SoundLoad_GetStatus(tableType, id) > SOUND_LOAD_IN_PROGRESS) {
        return 1;
    }
    return SoundLoad_GetStatus(tableType, SoundLoad_RealIndex(tableType, id)) > SOUND_LOAD_IN_PROGRESS ? 1
                                                                                                       : 0;
}

} // namespace

extern "C" {

std::int32_t SoundLoad_IsFontLoaded(std::int32_t id) {
    return IsLoaded(SOUND_TABLE_FONTS, id);
}

std::int32_t SoundLoad_IsSequenceLoaded(std::int32_t id) {
    return IsLoaded(SOUND_TABLE_SEQUENCES, id);
}

std::int32_t SoundLoad_IsSampleBankLoaded(std::int32_t id) {
    return IsLoaded(SOUND_TABLE_SAMPLE_BANKS, id);
}

void SoundLoad_SetFontStatus(std::int32_t id, std::int32_t status) {
    StoreStatus(SOUND_TABLE_FONTS, id, status);
}

void SoundLoad_SetSequenceStatus(std::int32_t id, std::int32_t status) {
    StoreStatus(SOUND_TABLE_SEQUENCES, id, status);
}

void SoundLoad_SetSampleBankStatus(std::int32_t id, std::int32_t status) {
    StoreStatus(SOUND_TABLE_SAMPLE_BANKS, id, status);
}

void SoundLoad_SetSampleBankStatusAndApply(std::int32_t id, std::int32_t status) {
    // Without the range test, an id that has no status slot would still reach SampleBank_Apply.
    if (id == SOUND_NO_ID || StatusOf(SOUND_TABLE_SAMPLE_BANKS, id) == nullptr) {
        return;
    }
    const std::uint8_t old = SoundLoad_GetStatus(SOUND_TABLE_SAMPLE_BANKS, id);
    StoreStatus(SOUND_TABLE_SAMPLE_BANKS, id, status);
    // The old status was read before the store, which leaves a permanent bank unchanged; such a
    // bank is applied again whatever status was requested.
    if (status == SOUND_LOAD_DONE || status == SOUND_LOAD_PERMANENT || old == SOUND_LOAD_PERMANENT) {
        SampleBank_Apply(id);
    }
}

void SoundLoad_SetStatus(std::int32_t tableType, std::int32_t id, std::int32_t status) {
    if (tableType == SOUND_TABLE_SAMPLE_BANKS) {
        SoundLoad_SetSampleBankStatusAndApply(id, status);
    } else {
        StoreStatus(tableType, id, status);
    }
}

// Permanent entries keep their status, in line with StoreStatus, which never overwrites it either.
void SoundHeap_ResetLoadStatus(void) {
    SoundDriverState& s = S();
    auto reset = [](std::uint8_t* statuses, int count) {
        for (int i = 0; i < count; ++i) {
            if (statuses[i] != SOUND_LOAD_PERMANENT) {
                statuses[i] = SOUND_LOAD_NONE;
            }
        }
    };
    reset(s.sampleBankStatus, SOUND_MAX_SAMPLE_BANKS);
    reset(s.fontStatus, SOUND_MAX_FONTS);
    reset(s.sequenceStatus, SOUND_MAX_SEQUENCES);
}

// ---- Discards that need the players ----

void SoundHeap_DiscardSequence(std::int32_t id) {
    for (std::int32_t i = 0; i < 6; ++i) {
        SeqPlayer* p = SoundDriver_Player(i);
        if ((p->flags & SEQ_PLAYER_ENABLED) != 0 && p->seqId == id) {
            SeqPlayer_Disable(p);
        }
    }
}

std::int32_t SoundHeap_IsSequencePlaying(std::int32_t id) {
    for (std::int32_t i = 0; i < 6; ++i) {
        const SeqPlayer* p = SoundDriver_Player(i);
        // The enabled flag is checked as well as the id, so a sequence id left in a disabled
        // player does not keep a cache side occupied.
        if ((p->flags & SEQ_PLAYER_ENABLED) != 0 && p->seqId == id) {
            return 1;
        }
    }
    return 0;
}

} // extern "C"
