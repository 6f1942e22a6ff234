// Sample caches, sample-bank relocation and preloading. Sections: bank relocation; the two sample
// caches; unapplying entries; single samples on request; preloads.

#include "game/audio/SampleCache.h"

#include "SoundTables.h"

#include "game/audio/AudioDma.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundLoad.h"

#include "port/runtime/MessageQueues.h"

#include <cstdint>

namespace {

// Keeps sample headers in step with where their bytes lie, on a home medium or in memory. Bank
// relocation shifts the headers of a whole bank, while the two caches hold one entry each, with
// the home address and medium needed to undo the move. Preloading gathers headers in usedSamples;
// CacheListed then either copies them at once or stacks requests, which repeated calls of
// SamplePreload_Process finish from the top down. This state lives in gSoundDriver, and
// SampleCache_Init has to set up the pools before blocks are asked for.
SoundDriverState& S() {
    return gSoundDriver;
}

// Rounds up to a multiple of 16: 16 stays 16 and 17 becomes 32.
std::uint32_t Round16(std::uint32_t size) {
    return static_cast<std::uint32_t>((std::uint64_t{size} + 15) & ~std::uint64_t{15});
}

// Whether a font's records may be touched: it is loaded and a copy of it is in memory.
bool FontPresent(std::int32_t fontId) {
    return SoundLoad_IsFontLoaded(fontId) != 0 && SoundHeap_HoldsCopy(SOUND_TABLE_FONTS, fontId) != 0;
}

// One shift of a bank: headers within size bytes of from move by to - from. In both directions
// medium is the bank's home medium; mode 1 moves headers into memory, any other value moves them
// back.
struct Relocation {
    std::int32_t mode;
    std::uint64_t from;
    std::uint64_t to;
    std::uint64_t size;
    std::uint32_t medium;
};

void RelocateSample(SampleHeader* sample, void* context) {
    const auto& r = *static_cast<const Relocation*>(context);
    const std::uint32_t medium = SampleHeader_Medium(sample);
    // The medium is compared before the address, since an offset on the home medium can have the
    // same number as a memory address.
    if (r.mode == 1 ? medium != r.medium : medium != SOUND_MEDIUM_MEMORY) {
        return;
    }
    // The first comparison keeps the unsigned subtraction from wrapping for addresses below from.
    // The end is exclusive: with from 0x1000 and size 0x200, address 0x11FF moves and 0x1200 does
    // not.
    if (sample->address >= r.from && sample->address - r.from < r.size) {
        // The difference may wrap when to is below from; the unsigned addition wraps back to the
        // right address.
        sample->address += r.to - r.from;
        SampleHeader_SetMedium(sample, r.mode == 1 ? std::uint32_t{SOUND_MEDIUM_MEMORY} : r.medium);
    }
}

// The preload key: a sample that changed since its request is left alone.
std::int32_t KeyOf(const SampleHeader* sample) {
    // The address counts with its low 32 bits and the sum may wrap. Size 0x400, address 0x2000 and
    // medium 2 give 0x2402. Different headers can share a sum, so a key is compared just with a
    // later one of the same header.
    return static_cast<std::int32_t>(SampleHeader_Size(sample) + static_cast<std::uint32_t>(sample->address) +
                                     SampleHeader_Medium(sample));
}

// Ends are exclusive, so blocks that merely touch, such as 0-16 and 16-32, do not overlap.
bool Overlaps(const std::uint8_t* aStart, const std::uint8_t* aEnd, const std::uint8_t* bStart,
              const std::uint8_t* bEnd) {
    return aStart < bEnd && bStart < aEnd;
}

// Carries the cache entry through the untyped context argument of SoundFont_ForEachSample.
struct Unapply {
    SampleCacheEntry* entry;
};

void UnapplyVisit(SampleHeader* sample, void* context) {
    SampleCache_UnapplySample(static_cast<Unapply*>(context)->entry, sample);
}

void NoteVisit(SampleHeader* sample, void* /*context*/) {
    SamplePreload_NoteUsedSample(sample);
}

// Piece size of a preload transfer: one piece below 4 KiB, else about equal pieces of at most 4 KiB.
std::int32_t PreloadPieceSize(std::uint32_t size) {
    if (size < 4096) {
        return static_cast<std::int32_t>(size);
    }
    // Dividing by size / 4096 + 1 keeps the quotient below 4096, so rounding up to 256 cannot pass
    // 4096. For 10000 bytes: three pieces, 10000 / 3 = 3333, rounded to 3584.
    const std::uint32_t piece = size / (size / 4096 + 1);
    return static_cast<std::int32_t>(piece == 0 ? 256 : (piece + 255) & ~255u);
}

// Reads source address, medium and size from the header as it is now, not from the request. The
// header must therefore still point at its home, which SamplePreload_Process checks by the key
// before it calls this.
void StartPreload(const SamplePreloadRequest& request) {
    const SampleHeader* sample = request.sample;
    const std::uint32_t size = SampleHeader_Size(sample);
    AsyncLoad_StartPieces(0, static_cast<std::uint32_t>(sample->address), request.ramAddress,
                          static_cast<std::int32_t>(size),
                          static_cast<std::int32_t>(SampleHeader_Medium(sample)), PreloadPieceSize(size),
                          &S().preloadReplyQueue, static_cast<std::uint32_t>(request.message));
}

// Matches each listed header to a bank by medium, claims a block for it, then loads it now or
// stacks a request. A header on a medium that fits neither bank nor the second device is passed
// over.
void CacheListed(std::int32_t asynchronous, const SampleBankLocation banks[2], bool secondDevice) {
    SoundDriverState& s = S();
    // A stack that already holds requests has a transfer running, and its reply starts the next
    // one. Remembering this keeps the code below from starting a second transfer beside it.
    const bool wasEmpty = s.preloadStackTop == 0;
    for (std::int32_t i = 0; i < s.usedSampleCount && s.preloadStackTop < SAMPLE_PRELOAD_CAPACITY; ++i) {
        SampleHeader* sample = s.usedSamples[i];
        const std::uint32_t medium = SampleHeader_Medium(sample);
        std::int32_t bankId = -1;
        // When both banks are on the same medium, the first one's id is recorded.
        if (medium == banks[0].medium) {
            bankId = banks[0].id;
        } else if (medium == banks[1].medium) {
            bankId = banks[1].id;
        } else if (secondDevice && medium == SOUND_MEDIUM_SECOND) {
            // The header names no bank here, so the entry gets an id that makes
            // SampleCache_DiscardEntry look through every font.
            bankId = SAMPLE_CACHE_SECOND_DEVICE_BANK;
        } else {
            continue;
        }
        const std::uint32_t size = SampleHeader_Size(sample);
        // Synchronous loads claim from the persistent cache, asynchronous ones from the temporary
        // cache. Without a block the header keeps pointing at its home.
        std::uint8_t* block = SampleCache_Alloc(size, bankId, sample->address,
                                                static_cast<std::int32_t>(medium), asynchronous == 0 ? 1 : 0);
        if (block == nullptr) {
            continue;
        }
        if (asynchronous != 0) {
            // The request's index travels in the top byte of the message: index 3 gives
            // 0x03FFFFFF, and SamplePreload_Process shifts right by 24 to get 3 back. The header
            // stays unchanged until that reply arrives.
            const std::int32_t index = s.preloadStackTop++;
            s.preloadRequests[index] = SamplePreloadRequest{
                KeyOf(sample), sample, block, static_cast<std::int32_t>(index << 24 | 0xFFFFFF), 0};
        } else {
            if (medium != SOUND_MEDIUM_UNSERVED) {
                SoundLoad_DmaSync(static_cast<std::uint32_t>(sample->address), block, size,
                                  static_cast<std::int32_t>(medium));
            }
            // The header turns to the block after the copy, because the copy takes its source from
            // this same address.
            sample->address = reinterpret_cast<std::uintptr_t>(block);
            SampleHeader_SetMedium(sample, SOUND_MEDIUM_MEMORY);
        }
    }
    // The list is used up, including headers that got no block; the next caller starts with an
    // empty one.
    s.usedSampleCount = 0;
    if (wasEmpty && s.preloadStackTop > 0) {
        // Just the newest request starts. Those below it wait until SamplePreload_Process has
        // popped what lies above them.
        StartPreload(s.preloadRequests[s.preloadStackTop - 1]);
    }
}

// Visits the persistent entry before the temporary one and skips a cache that has not handed out
// its entry yet.
void ForEachCacheEntry(void (*visit)(SampleCacheEntry* entry, void* context), void* context) {
    SampleCache* caches[2] = {&S().persistentSampleCache, &S().temporarySampleCache};
    for (SampleCache* cache : caches) {
        if (cache->count > 0) {
            visit(&cache->entry, context);
        }
    }
}

} // namespace

extern "C" {

// ---- Bank relocation ----

void SampleBank_RelocateFonts(std::int32_t mode, std::int32_t bankId) {
    // Needs both the cached copy and the bank's table entry, because the shift runs between the
    // two addresses. If either is missing, no header changes.
    SoundDriverState& s = S();
    const void* copy = SoundHeap_FindCached(SOUND_TABLE_SAMPLE_BANKS, SOUND_CACHE_EITHER, bankId);
    const SoundTableEntry* entry = SoundLoad_GetEntry(SOUND_TABLE_SAMPLE_BANKS, bankId);
    if (copy == nullptr || entry == nullptr || s.fontTable == nullptr) {
        return;
    }
    const auto copyAddress = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(copy));
    // Mode 1 maps home to copy; otherwise the same two addresses swap places.
    Relocation r{mode, mode == 1 ? entry->romAddress : copyAddress,
                 mode == 1 ? copyAddress : entry->romAddress, entry->size, entry->medium};
    for (std::int32_t font = 0; font < s.fontTable->count; ++font) {
        const SoundFontInfo* info = SoundLoad_GetFontInfo(font);
        // Goes on with fonts that name this bank in either slot and whose records are in memory.
        // RelocateSample then sorts out the samples of the font's other bank by medium and
        // address.
        if (info == nullptr || (info->sampleBank1 == SOUND_NO_ID && info->sampleBank2 == SOUND_NO_ID) ||
            (info->sampleBank1 != bankId && info->sampleBank2 != bankId) || !FontPresent(font)) {
            continue;
        }
        SoundFont_ForEachSample(font, RelocateSample, &r);
    }
}

void SampleBank_Apply(std::int32_t bankId) {
    SampleBank_RelocateFonts(1, bankId);
}

// Has to run while the bank's copy can still be found in a cache, since the copy's address tells
// which headers to send home.
void SampleBank_Discard(std::int32_t bankId) {
    SampleBank_RelocateFonts(0, bankId);
}

// ---- The two sample caches ----

void SampleCache_Init(std::uint32_t persistentSize, std::uint32_t temporarySize) {
    SoundDriverState& s = S();
    SampleCache* caches[2] = {&s.persistentSampleCache, &s.temporarySampleCache};
    const std::uint32_t sizes[2] = {persistentSize, temporarySize};
    for (int i = 0; i < 2; ++i) {
        void* memory = SoundHeap_AllocPreferExternal(&s.miscPool, sizes[i]);
        // When the allocation fails, the pool is set up with size 0 instead of the size asked for.
        SoundHeap_InitPool(&caches[i]->pool, memory,
                           memory != nullptr ? static_cast<std::int32_t>(sizes[i]) : 0);
        caches[i]->entry = SampleCacheEntry{};
        caches[i]->count = 0;
    }
}

// Hands out one block: the first success sets count to 1, and later calls return null until
// SampleCache_Init sets it back to 0.
SampleCacheEntry* SampleCache_AllocPersistent(std::uint32_t size) {
    SampleCache& cache = S().persistentSampleCache;
    auto* block = static_cast<std::uint8_t*>(SoundHeap_Alloc(&cache.pool, size));
    if (block == nullptr || cache.count >= 1) {
        return nullptr;
    }
    // Bank id, home medium and home address are 0 for now; SampleCache_Alloc fills them in.
    cache.entry = SampleCacheEntry{1, 0, 0, block, 0, static_cast<std::int32_t>(size)};
    cache.count = 1;
    return &cache.entry;
}

// Uses the pool as a ring. With 256 bytes and the cursor at 192, a request for 100 rounds to 112,
// does not fit in the 64 left and starts over at the pool's start, which leaves the cursor at 112.
SampleCacheEntry* SampleCache_AllocTemporary(std::uint32_t size) {
    SoundDriverState& s = S();
    SampleCache& cache = s.temporarySampleCache;
    SoundHeapPool& pool = cache.pool;
    const std::uint32_t rounded = Round16(size);
    // A request larger than the whole pool would not fit even from the start. The sign is tested
    // first because a negative size would turn into a huge unsigned one.
    if (pool.start == nullptr || pool.size < 0 || rounded > static_cast<std::uint32_t>(pool.size)) {
        return nullptr;
    }
    std::uint8_t* end = pool.start + pool.size;
    std::uint8_t* start = static_cast<std::uint32_t>(end - pool.cursor) >= rounded ? pool.cursor : pool.start;
    pool.cursor = start + rounded;
    std::uint8_t* claimEnd = pool.cursor;

    // Preloads still to land in the claimed bytes would overwrite the new occupant.
    for (std::int32_t i = 0; i < s.preloadStackTop; ++i) {
        SamplePreloadRequest& request = s.preloadRequests[i];
        if (request.isFree == 0 &&
            Overlaps(request.ramAddress, request.ramAddress + SampleHeader_Size(request.sample), start,
                     claimEnd)) {
            // The request is marked, not removed: replies name requests by index, so the others
            // must keep their places. SamplePreload_Process pops it later.
            request.isFree = 1;
        }
    }
    SampleCacheEntry* chosen = nullptr;
    // Three ways to get the single entry: evict an occupant that overlaps the claimed bytes, reuse
    // an idle entry, or take it for the first time. An occupant outside the claimed bytes stays,
    // and the call returns null.
    if (cache.count > 0 && cache.entry.inUse != 0 &&
        Overlaps(cache.entry.allocatedAddress, cache.entry.allocatedAddress + cache.entry.size, start,
                 claimEnd)) {
        // Headers that point at the old block must go home before the block is reused, or they
        // would play the new occupant's bytes.
        SampleCache_DiscardEntry(&cache.entry);
        cache.entry.inUse = 0;
        chosen = &cache.entry;
    } else if (cache.count > 0 && cache.entry.inUse == 0) {
        chosen = &cache.entry;
    } else if (cache.count == 0) {
        cache.count = 1;
        chosen = &cache.entry;
    }
    if (chosen == nullptr) {
        return nullptr;
    }
    chosen->inUse = 1;
    chosen->allocatedAddress = start;
    // The rounded size is stored, so later overlap tests cover the padding too.
    chosen->size = static_cast<std::int32_t>(rounded);
    return chosen;
}

// Claims a block and records where its sample came from. SampleCache_UnapplySample depends on this
// home address and medium to restore the header. Returns null, with nothing recorded, when the
// chosen cache gives no entry.
std::uint8_t* SampleCache_Alloc(std::uint32_t size, std::int32_t bankId, std::uint64_t homeAddress,
                                std::int32_t homeMedium, std::int32_t persistent) {
    SampleCacheEntry* entry =
        persistent != 0 ? SampleCache_AllocPersistent(size) : SampleCache_AllocTemporary(size);
    if (entry == nullptr) {
        return nullptr;
    }
    entry->bankId = static_cast<std::uint8_t>(bankId);
    entry->homeAddress = homeAddress;
    entry->homeMedium = static_cast<std::uint8_t>(homeMedium);
    return entry->allocatedAddress;
}

// ---- Unapplying entries ----

void SampleCache_UnapplySample(SampleCacheEntry* entry, SampleHeader* sample) {
    // A header belongs to the entry if it points exactly at the block's start. Other headers are
    // left as they are, so whole fonts can be run through this.
    if (sample->address == reinterpret_cast<std::uintptr_t>(entry->allocatedAddress)) {
        sample->address = entry->homeAddress;
        SampleHeader_SetMedium(sample, entry->homeMedium);
    }
}

void SampleCache_UnapplyForFont(SampleCacheEntry* entry, std::int32_t fontId) {
    Unapply context{entry};
    SoundFont_ForEachSample(fontId, UnapplyVisit, &context);
}

void SampleCache_DiscardEntry(SampleCacheEntry* entry) {
    SoundDriverState& s = S();
    if (s.fontTable == nullptr) {
        return;
    }
    // Under these two ids the entry does not tell which fonts use it, so the bank test is
    // bypassed.
    const bool everyFont =
        entry->bankId == SAMPLE_CACHE_ANY_BANK || entry->bankId == SAMPLE_CACHE_SECOND_DEVICE_BANK;
    for (std::int32_t font = 0; font < s.fontTable->count; ++font) {
        const SoundFontInfo* info = SoundLoad_GetFontInfo(font);
        if (info == nullptr) {
            continue;
        }
        // An unset bank slot is ruled out first, so that SOUND_NO_ID cannot match an entry that
        // stores the same number.
        const bool ofBank = (info->sampleBank1 != SOUND_NO_ID && info->sampleBank1 == entry->bankId) ||
                            (info->sampleBank2 != SOUND_NO_ID && info->sampleBank2 == entry->bankId);
        if ((everyFont || ofBank) && FontPresent(font)) {
            SampleCache_UnapplyForFont(entry, font);
        }
    }
}

// The counterpart of SampleCache_DiscardEntry for one font: the caller supplies the font's banks,
// and the two general ids match whatever they are.
void SampleCache_UnapplyIfBankMatches(SampleCacheEntry* entry, std::int32_t bank1, std::int32_t bank2,
                                      std::int32_t fontId) {
    if (entry->bankId == SAMPLE_CACHE_ANY_BANK || entry->bankId == SAMPLE_CACHE_SECOND_DEVICE_BANK ||
        entry->bankId == bank1 || entry->bankId == bank2) {
        SampleCache_UnapplyForFont(entry, fontId);
    }
}

void SampleCache_UnapplyPermanentFonts(void) {
    SoundDriverState& s = S();
    const SoundPermanentPool& permanent = s.permanentPool;
    // Bounded by the array as well as by the stored count, so a larger count does not read past
    // entries.
    for (std::int32_t i = 0; i < permanent.pool.count && i < SOUND_PERMANENT_ENTRIES; ++i) {
        const SoundCacheEntry& e = permanent.entries[i];
        // Entries of other tables get a null info, and the test below drops them together with
        // fonts that have no info.
        const SoundFontInfo* info = e.tableType == SOUND_TABLE_FONTS ? SoundLoad_GetFontInfo(e.id) : nullptr;
        if (info == nullptr || e.address == nullptr ||
            (info->sampleBank1 == SOUND_NO_ID && info->sampleBank2 == SOUND_NO_ID) ||
            SoundLoad_IsFontLoaded(e.id) == 0) {
            continue;
        }
        // The visitor is a plain function pointer, so its lambda cannot capture; the banks and
        // font travel through the context.
        struct Match {
            std::int32_t bank1, bank2, font;
        } match{info->sampleBank1, info->sampleBank2, e.id};
        ForEachCacheEntry(
            [](SampleCacheEntry* entry, void* context) {
                const auto& m = *static_cast<const Match*>(context);
                SampleCache_UnapplyIfBankMatches(entry, m.bank1, m.bank2, m.font);
            },
            &match);
    }
}

// ---- Single samples on request ----

std::int32_t SampleCache_LoadSample(SampleHeader* sample, std::int32_t fontId) {
    const std::uint32_t medium = SampleHeader_Medium(sample);
    // Nothing to load here counts as success. The result is -1 just when the persistent cache
    // gives no block.
    if ((sample->flags & SAMPLE_FLAG_RELOCATED) == 0 || medium == SOUND_MEDIUM_MEMORY) {
        return 0;
    }
    const std::uint32_t size = SampleHeader_Size(sample);
    std::uint8_t* block =
        SampleCache_Alloc(size, fontId, sample->address, static_cast<std::int32_t>(medium), 1);
    if (block == nullptr) {
        return -1;
    }
    if (medium != SOUND_MEDIUM_UNSERVED) {
        SoundLoad_DmaSync(static_cast<std::uint32_t>(sample->address), block, size,
                          static_cast<std::int32_t>(medium));
    }
    SampleHeader_SetMedium(sample, SOUND_MEDIUM_MEMORY);
    sample->address = reinterpret_cast<std::uintptr_t>(block);
    return 0;
}

// Instruments 0-126 load up to three key-range samples, 127 loads the one sample of the given
// drum, and other numbers do nothing and return 0. A missing record returns -1.
std::int32_t SampleCache_LoadInstrumentSamples(std::int32_t fontId, std::int32_t instrument,
                                               std::int32_t drum) {
    if (instrument >= 0 && instrument < 127) {
        Instrument* record = SoundFont_GetInstrument(fontId, instrument);
        if (record == nullptr) {
            return -1;
        }
        // Only the high sample's failure is told.
        if (record->lowRangeTop != 0 && record->lowSample.sample != nullptr) {
            SampleCache_LoadSample(record->lowSample.sample, fontId);
        }
        if (record->normalSample.sample != nullptr) {
            SampleCache_LoadSample(record->normalSample.sample, fontId);
        }
        // A bottom of 127 means there is no high range, as a top of 0 means no low one. The result
        // is then 0, even if a sample above failed to load.
        if (record->highRangeBottom != 127 && record->highSample.sample != nullptr) {
            return SampleCache_LoadSample(record->highSample.sample, fontId);
        }
        return 0;
    }
    if (instrument == 127) {
        Drum* record = SoundFont_GetDrum(fontId, drum);
        if (record == nullptr) {
            return -1;
        }
        return record->sound.sample != nullptr ? SampleCache_LoadSample(record->sound.sample, fontId) : 0;
    }
    return 0;
}

// ---- Preloads ----

void SamplePreload_Clear(void) {
    SoundDriverState& s = S();
    s.preloadStackTop = 0;
    s.usedSampleCount = 0;
    // Throws away waiting replies until the queue gives no more. Their index would otherwise be
    // taken for that of a later request.
    while (Port_RecvMesg64(&s.preloadReplyQueue, nullptr, 0) == 0) {
    }
}

void SamplePreload_NoteUsedSample(SampleHeader* sample) {
    SoundDriverState& s = S();
    // Samples already in memory, empty ones and those not flagged for preloading need no transfer.
    if (SampleHeader_Medium(sample) == SOUND_MEDIUM_MEMORY || SampleHeader_Size(sample) == 0 ||
        (sample->flags & SAMPLE_FLAG_PRELOAD) == 0) {
        return;
    }
    // Several instruments may share a header; listed twice, it would ask for two blocks.
    for (std::int32_t i = 0; i < s.usedSampleCount; ++i) {
        if (s.usedSamples[i] == sample) {
            return;
        }
    }
    // A font that marks more leaves the rest streamed from the image.
    if (s.usedSampleCount < SOUND_USED_SAMPLE_CAPACITY) {
        s.usedSamples[s.usedSampleCount++] = sample;
    }
}

void SamplePreload_CacheUsedSamples(std::int32_t asynchronous, const SampleBankLocation banks[2]) {
    // Works on the list that earlier SamplePreload_NoteUsedSample calls have gathered, and also
    // serves samples on the second device.
    CacheListed(asynchronous, banks, true);
}

void SamplePreload_CacheFontSamples(std::int32_t fontId, std::int32_t asynchronous,
                                    const SampleBankLocation banks[2]) {
    // Emptied first, so that the run covers this font's samples alone.
    S().usedSampleCount = 0;
    SoundFont_ForEachSample(fontId, NoteVisit, nullptr);
    CacheListed(asynchronous, banks, false);
}

void SamplePreload_CachePermanentFonts(void) {
    const SoundPermanentPool& permanent = S().permanentPool;
    for (std::int32_t i = 0; i < permanent.pool.count && i < SOUND_PERMANENT_ENTRIES; ++i) {
        const SoundCacheEntry& e = permanent.entries[i];
        const SoundFontInfo* info = e.tableType == SOUND_TABLE_FONTS ? SoundLoad_GetFontInfo(e.id) : nullptr;
        if (info == nullptr || e.address == nullptr) {
            continue;
        }
        SampleBankLocation banks[2];
        const std::uint8_t ids[2] = {info->sampleBank1, info->sampleBank2};
        for (int b = 0; b < 2; ++b) {
            const std::int32_t real = SoundLoad_RealIndex(SOUND_TABLE_SAMPLE_BANKS, ids[b]);
            const SoundTableEntry* bank = SoundLoad_GetEntry(SOUND_TABLE_SAMPLE_BANKS, real);
            // A bank without a table entry gets SOUND_NO_ID as its medium, since there is no entry
            // to read one from.
            banks[b] = SampleBankLocation{
                static_cast<std::uint8_t>(real),
                bank != nullptr ? bank->medium : static_cast<std::uint8_t>(SOUND_NO_ID), 0};
        }
        // Loads synchronously, so the blocks come from the persistent cache.
        SamplePreload_CacheFontSamples(e.id, 0, banks);
    }
}

// Handles at most one reply per call and has to be called again until it returns 1. The call that
// pops the last request still returns 0; the next one finds the stack empty.
std::int32_t SamplePreload_Process(std::int32_t reset) {
    SoundDriverState& s = S();
    if (s.preloadStackTop == 0) {
        return 1;
    }
    std::uint64_t message = 0;
    const bool arrived = Port_RecvMesg64(&s.preloadReplyQueue, &message, 0) == 0;
    // Tested after the receive, so a reset also takes one waiting reply off the queue.
    if (reset != 0) {
        s.preloadStackTop = 0;
        return 0;
    }
    if (!arrived) {
        return 0;
    }
    const std::uint32_t index = static_cast<std::uint32_t>(message) >> 24;
    if (index < SAMPLE_PRELOAD_CAPACITY) {
        SamplePreloadRequest& done = s.preloadRequests[index];
        // If the request was cancelled or its header changed meanwhile, the loaded bytes are
        // ignored and the header stays as it is.
        if (done.isFree == 0 && KeyOf(done.sample) == done.key) {
            done.sample->address = reinterpret_cast<std::uintptr_t>(done.ramAddress);
            SampleHeader_SetMedium(done.sample, SOUND_MEDIUM_MEMORY);
        }
        done.isFree = 1;
    }
    // Pops finished and stale requests until a live one is on top. With requests 0, 1 and 2
    // stacked, the reply for 2 pops it and starts 1; if 1 was cancelled, it is popped too and 0
    // starts.
    while (s.preloadStackTop > 0) {
        SamplePreloadRequest& top = s.preloadRequests[s.preloadStackTop - 1];
        if (top.isFree == 0 && KeyOf(top.sample) == top.key) {
            StartPreload(top);
            // One transfer at a time; its reply brings control back here.
            break;
        }
        top.isFree = 1;
        s.preloadStackTop -= 1;
    }
    return 0;
}

// Cancels by where the header lies, not by where the data lands, with end exclusive.
// SamplePreload_Process tests isFree before the key, so it does not read the header of a cancelled
// request again.
void SamplePreload_CancelWithin(const void* start, const void* end) {
    SoundDriverState& s = S();
    for (std::int32_t i = 0; i < s.preloadStackTop; ++i) {
        SamplePreloadRequest& request = s.preloadRequests[i];
        if (static_cast<const void*>(request.sample) >= start &&
            static_cast<const void*>(request.sample) < end) {
            request.isFree = 1;
        }
    }
}

} // extern "C"
