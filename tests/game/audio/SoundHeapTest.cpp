/*
 * Checks how sound memory is handed out, found again and given back, from a plain pool up to the
 * caches built on pools. A pool moves a cursor through one block of memory; the permanent,
 * persistent and temporary stores each use one and add entries with ids. The temporary store has
 * two sides, one at each end of its pool, so a load there may evict an occupant. The stores live
 * in the shared gSoundDriver, and the load status of an id, set through SoundLoad, steers that
 * choice. Changes to the fixture's data come before Start().
 */
#include "SoundFixture.h"

#include "game/audio/SoundDriver.h"
#include "game/audio/SoundHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace KorvaneTest {
namespace {

using SoundHeapTest = SoundFixture;

// The pool holds 64 bytes, and requests of 1, 20 and 16 take 16, 32 and 16 of them. A refused
// request must leave cursor and count alone, or room would be lost that nobody was given.
TEST_F(SoundHeapTest, PoolsRoundTo16AndRefuseWithoutChange) {
    alignas(16) static std::uint8_t memory[256];
    std::memset(memory, 0xFF, sizeof memory);
    SoundHeapPool pool;
    SoundHeap_InitPool(&pool, memory, 64);
    EXPECT_EQ(SoundHeap_Alloc(&pool, 1), memory);
    EXPECT_EQ(SoundHeap_ProbeAlloc(&pool, 8), memory + 16);
    EXPECT_EQ(pool.cursor, memory + 16) << "a probe takes nothing";
    // Twenty bytes round to 32, so offsets 16 to 47 are taken and cleared. The 0xFF fill shows
    // both limits: byte 47 turns to 0 and byte 48 keeps its value.
    EXPECT_EQ(SoundHeap_AllocZeroed(&pool, 20), memory + 16);
    EXPECT_EQ(memory[16 + 31], 0) << "the rounded size is cleared";
    EXPECT_EQ(memory[48], 0xFF);
    EXPECT_EQ(SoundHeap_Alloc(&pool, 17), nullptr) << "16 bytes left";
    EXPECT_EQ(pool.cursor, memory + 48);
    EXPECT_EQ(pool.count, 2);
    EXPECT_EQ(SoundHeap_ProbeAlloc(&pool, 17), nullptr);
    EXPECT_EQ(SoundHeap_Alloc(&pool, 16), memory + 48) << "exactly the rest";
    SoundHeap_ClearPool(&pool);
    EXPECT_EQ(pool.cursor, memory);
    EXPECT_EQ(pool.count, 0);

    // Memory off 16 loses the bytes skipped to align it, so the pool never reaches past it.
    SoundHeap_InitPool(&pool, memory + 4, 64);
    // From offset 4 the next boundary is 16, so 12 bytes go and 64 - 12 = 52 remain, still ending
    // at offset 68.
    EXPECT_EQ(pool.start, memory + 16);
    EXPECT_EQ(pool.size, 52);
    EXPECT_EQ(SoundHeap_Alloc(&pool, 49), nullptr);
    EXPECT_EQ(SoundHeap_Alloc(&pool, 48), memory + 16);

    // A pool whose memory could not be had hands out nothing.
    SoundHeap_InitPool(&pool, nullptr, 64);
    // The size alone looks like free room, so the refusal has to come from the missing start
    // address.
    EXPECT_EQ(pool.size, 64);
    EXPECT_EQ(SoundHeap_Alloc(&pool, 16), nullptr);
}

// A request the external pool can't meet falls back to the pool passed in: first when no external
// pool is set up, then when all 32 of its bytes are taken.
TEST_F(SoundHeapTest, PreferExternalTakesTheExternalPoolWhileItHasRoom) {
    alignas(16) static std::uint8_t external[64];
    alignas(16) static std::uint8_t main[64];
    std::memset(main, 0xEE, sizeof main);
    SoundHeapPool pool;
    SoundHeap_InitPool(&pool, main, 64);
    EXPECT_EQ(SoundHeap_AllocPreferExternal(&pool, 16), main) << "no external pool";
    SoundHeap_InitPool(&gSoundDriver.externalPool, external, 32);
    EXPECT_EQ(SoundHeap_AllocPreferExternal(&pool, 32), external);
    EXPECT_EQ(SoundHeap_AllocZeroedPreferExternal(&pool, 16), main + 16) << "the external pool is full";
    EXPECT_EQ(main[16], 0);
    EXPECT_EQ(main[32], 0xEE);
}

// Two entries of 0x100 occupy the two sides with the statuses given; a third load picks its side.
TEST_F(SoundHeapTest, TemporaryLoadPicksItsSide) {
    // One row gives the cache as it is just before the third load. s0 and s1 are the statuses of
    // ids 1 and 2, and the two flags say whether a player runs that id.
    struct Case {
        const char* name;
        std::int32_t type;
        std::uint8_t s0, s1;
        std::int32_t nextSide;
        bool firstPlaying, secondPlaying;
        // -1: the load fails.
        std::int32_t side;
    };
    const std::int32_t kBanks = SOUND_TABLE_SAMPLE_BANKS, kFonts = SOUND_TABLE_FONTS,
                       kSeqs = SOUND_TABLE_SEQUENCES;
    // The rows show which rule wins. A side with status 1 is passed over even when it is next. A
    // discardable side beats a loaded one. A loaded font or sequence that no player uses is taken
    // as well, side 0 first, even when nextSide is 1. nextSide settles the rest. In the row with
    // status 4, side 1 is already discardable, so side 0 can win only because its unused font
    // becomes discardable too and nextSide 0 breaks the tie.
    const Case cases[] = {
        {"next side", kBanks, 2, 2, 0, false, false, 0},
        {"next side 1", kBanks, 2, 2, 1, false, false, 1},
        {"loading side passed over", kBanks, 1, 2, 0, false, false, 1},
        {"loading side 1 passed over", kBanks, 2, 1, 1, false, false, 0},
        {"both loading", kBanks, 1, 1, 0, false, false, -1},
        {"discardable side", kBanks, 2, 3, 0, false, false, 1},
        {"both discardable: next side", kBanks, 3, 3, 1, false, false, 1},
        {"unused font of status 4 becomes discardable", kFonts, 4, 3, 0, false, false, 0},
        {"loaded font unused on side 0", kFonts, 2, 2, 1, false, false, 0},
        {"loaded font unused on side 1", kFonts, 1, 2, 0, false, false, 1},
        {"sequence nobody plays on side 0", kSeqs, 2, 2, 1, false, false, 0},
        {"playing sequence kept", kSeqs, 2, 2, 0, true, false, 1},
        {"both playing: next side", kSeqs, 2, 2, 0, true, true, 0},
    };
    for (const Case& c : cases) {
        // Entries, statuses and player flags left by the row before would change the choice, so
        // each row begins with a fresh driver.
        Game::ResetSoundDriverForTests();
        Start();
        SCOPED_TRACE(c.name);
        SoundTemporaryCache& cache = (c.type == kBanks   ? gSoundDriver.sampleBankCache
                                      : c.type == kFonts ? gSoundDriver.fontCache
                                                         : gSoundDriver.sequenceCache)
                                         .temporary;
        // A side whose occupant is not loaded counts as free, as the loaders set the status after.
        ASSERT_EQ(SoundHeap_AllocCached(c.type, 0x100, SOUND_CACHE_TEMPORARY, 1), cache.pool.start);
        SoundLoad_SetStatus(c.type, 1, c.s0);
        ASSERT_EQ(SoundHeap_AllocCached(c.type, 0x100, SOUND_CACHE_TEMPORARY, 2),
                  cache.pool.start + cache.pool.size - 0x100);
        SoundLoad_SetStatus(c.type, 2, c.s1);
        cache.nextSide = c.nextSide;
        // Id 1 sits on side 0 and id 2 on side 1. The seqId is set in every row, so a player
        // naming a sequence without the enabled flag must not count as playing it.
        SoundDriver_Player(0)->flags = c.firstPlaying ? SEQ_PLAYER_ENABLED : 0;
        SoundDriver_Player(0)->seqId = 1;
        SoundDriver_Player(3)->flags = c.secondPlaying ? SEQ_PLAYER_ENABLED : 0;
        SoundDriver_Player(3)->seqId = 2;

        void* address = SoundHeap_AllocCached(c.type, 0x100, SOUND_CACHE_TEMPORARY, 3);
        if (c.side < 0) {
            EXPECT_EQ(address, nullptr);
            EXPECT_EQ(cache.entries[0].id, 1);
            EXPECT_EQ(cache.entries[1].id, 2);
            EXPECT_EQ(cache.nextSide, c.nextSide);
            continue;
        }
        const std::uint8_t* expected =
            c.side == 0 ? cache.pool.start : cache.pool.start + cache.pool.size - 0x100;
        EXPECT_EQ(address, expected);
        EXPECT_EQ(cache.entries[c.side].id, 3);
        EXPECT_EQ(cache.entries[1 - c.side].id, 2 - c.side) << "the other side stays";
        EXPECT_EQ(SoundLoad_GetStatus(c.type, 1 + c.side), SOUND_LOAD_NONE) << "the occupant leaves";
        // The turn passes to the side not used, so the next load does not push out the one just
        // made.
        EXPECT_EQ(cache.nextSide, 1 - c.side);
    }
}

// The two sides share one pool with no fixed border, so a load that fits the pool can still
// overlap the other occupant. That one must leave, or its entry would point at overwritten bytes.
TEST_F(SoundHeapTest, ALoadReachingIntoTheOtherSideEvictsIt) {
    data.profiles[0].caches[3] = 0x1000; // temporary sequences
    Start();
    SoundTemporaryCache& cache = gSoundDriver.sequenceCache.temporary;
    std::uint8_t* start = cache.pool.start;
    ASSERT_EQ(SoundHeap_AllocCached(SOUND_TABLE_SEQUENCES, 0x800, SOUND_CACHE_TEMPORARY, 1), start);
    SoundLoad_SetSequenceStatus(1, SOUND_LOAD_DONE);
    // Side 1 of 0xA08 bytes starts at 0x5F0 (16-aligned), below side 0's end.
    EXPECT_EQ(SoundHeap_AllocCached(SOUND_TABLE_SEQUENCES, 0xA08, SOUND_CACHE_TEMPORARY, 2), start + 0x5F0);
    EXPECT_EQ(cache.entries[0].id, -1);
    EXPECT_EQ(cache.pool.cursor, start);
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SEQUENCES, 1), SOUND_LOAD_NONE);
    SoundLoad_SetSequenceStatus(2, SOUND_LOAD_DONE);

    // Side 0 growing over side 1 evicts that and puts its address back at the end.
    EXPECT_EQ(SoundHeap_AllocCached(SOUND_TABLE_SEQUENCES, 0x600, SOUND_CACHE_TEMPORARY, 3), start);
    // Side 0 now ends at 0x600, 0x10 past the start of side 1. An empty side 1 has its address at
    // the very end of the pool, with no bytes in use.
    EXPECT_EQ(cache.entries[1].id, -1);
    EXPECT_EQ(cache.entries[1].address, start + 0x1000);
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SEQUENCES, 2), SOUND_LOAD_NONE);
    EXPECT_EQ(SoundHeap_AllocCached(SOUND_TABLE_SEQUENCES, 0x1001, SOUND_CACHE_TEMPORARY, 4), nullptr)
        << "larger than the pool";
    EXPECT_EQ(cache.entries[0].id, 3);
}

// A list with no free entry refuses as a full pool does. The cursor must not move then, or bytes
// would be taken with no entry to find them by.
TEST_F(SoundHeapTest, FullEntryListsFailLikeFullPools) {
    Start();
    SoundPersistentCache& persistent = gSoundDriver.fontCache.persistent;
    for (int id = 0; id < SOUND_PERSISTENT_ENTRIES; ++id) {
        ASSERT_NE(SoundHeap_AllocCached(SOUND_TABLE_FONTS, 16, SOUND_CACHE_PERSISTENT, id), nullptr);
    }
    std::uint8_t* cursor = persistent.pool.cursor;
    EXPECT_EQ(SoundHeap_AllocCached(SOUND_TABLE_FONTS, 16, SOUND_CACHE_PERSISTENT, 16), nullptr);
    EXPECT_EQ(persistent.pool.cursor, cursor);
    EXPECT_EQ(persistent.count, 16u);
    EXPECT_EQ(SoundHeap_AllocCached(SOUND_TABLE_FONTS, 16, SOUND_CACHE_EITHER, 16),
              gSoundDriver.fontCache.temporary.pool.start)
        << "either kind goes on to the temporary part";

    SoundPermanentPool& permanent = gSoundDriver.permanentPool;
    for (int i = 0; i < SOUND_PERMANENT_ENTRIES; ++i) {
        ASSERT_NE(SoundHeap_AllocPermanent(SOUND_TABLE_SEQUENCES, i, 16), nullptr);
    }
    cursor = permanent.pool.cursor;
    EXPECT_EQ(SoundHeap_AllocPermanent(SOUND_TABLE_SEQUENCES, 40, 16), nullptr);
    EXPECT_EQ(permanent.pool.cursor, cursor);
    EXPECT_EQ(permanent.pool.count, SOUND_PERMANENT_ENTRIES);
    EXPECT_EQ(SoundHeap_FindPermanent(SOUND_TABLE_SEQUENCES, 31), cursor - 16);
}

// Ids 7, 8 and 9 each sit in one store. The permanent store answers for every kind asked; the
// other two answer for their own kind and for either.
TEST_F(SoundHeapTest, SearchesByKindAndTheTemporaryHitIsKeptLongest) {
    Start();
    void* permanent = SoundHeap_AllocPermanent(SOUND_TABLE_FONTS, 7, 32);
    void* persistent = SoundHeap_AllocCached(SOUND_TABLE_FONTS, 32, SOUND_CACHE_PERSISTENT, 8);
    void* temporary = SoundHeap_AllocCached(SOUND_TABLE_FONTS, 32, SOUND_CACHE_TEMPORARY, 9);
    struct Case {
        std::int32_t kind;
        void* found[3];
    };
    const Case cases[] = {
        {SOUND_CACHE_PERMANENT, {permanent, nullptr, nullptr}},
        {SOUND_CACHE_PERSISTENT, {permanent, persistent, nullptr}},
        {SOUND_CACHE_EITHER, {permanent, persistent, temporary}},
        {SOUND_CACHE_TEMPORARY, {permanent, nullptr, temporary}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(SoundHeap_FindCached(SOUND_TABLE_FONTS, c.kind, 7 + i), c.found[i])
                << c.kind << " " << 7 + i;
        }
    }
    EXPECT_EQ(SoundHeap_FindCached(SOUND_TABLE_SEQUENCES, SOUND_CACHE_EITHER, 7), nullptr) << "another kind";
    SoundTemporaryCache& cache = gSoundDriver.fontCache.temporary;
    // Id 9 is on side 0, where the first load of a fresh cache goes. nextSide is pointed at that
    // side so that the search alone can account for the 1 below.
    cache.nextSide = 0;
    SoundHeap_FindCached(SOUND_TABLE_FONTS, SOUND_CACHE_TEMPORARY, 9);
    EXPECT_EQ(cache.nextSide, 1) << "the side just found is evicted last";
}

TEST_F(SoundHeapTest, StatusFivePersistsAndAliasesAnswerForTheirTarget) {
    data.sequences.assign(4, SoundEntry{});
    data.sequences[3] = SoundEntry::Alias(1, SOUND_POLICY_TEMPORARY);
    Start();
    SoundLoad_SetSequenceStatus(0, SOUND_LOAD_PERMANENT);
    // Lowering a permanent status is ignored, here and in the reset below, while the reset does
    // clear sequence 2.
    SoundLoad_SetSequenceStatus(0, SOUND_LOAD_NONE);
    SoundLoad_SetSequenceStatus(2, SOUND_LOAD_DISCARDABLE);
    SoundLoad_SetFontStatus(SOUND_NO_ID, SOUND_LOAD_DONE);
    // Valid bank ids end one below this, so the write has to be dropped; the query for the same id
    // still gives 0.
    SoundLoad_SetSampleBankStatus(SOUND_MAX_SAMPLE_BANKS, SOUND_LOAD_DONE);
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SEQUENCES, 0), SOUND_LOAD_PERMANENT);
    SoundHeap_ResetLoadStatus();
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SEQUENCES, 0), SOUND_LOAD_PERMANENT);
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SEQUENCES, 2), SOUND_LOAD_NONE);
    EXPECT_EQ(SoundLoad_IsFontLoaded(SOUND_NO_ID), 1) << "255 names nothing and is always there";
    EXPECT_EQ(SoundLoad_IsSampleBankLoaded(SOUND_MAX_SAMPLE_BANKS), 0);

    EXPECT_EQ(SoundLoad_RealIndex(SOUND_TABLE_SEQUENCES, 3), 1);
    EXPECT_EQ(SoundLoad_IsSequenceLoaded(3), 0);
    SoundLoad_SetSequenceStatus(1, SOUND_LOAD_IN_PROGRESS);
    EXPECT_EQ(SoundLoad_IsSequenceLoaded(3), 0) << "loading is not loaded";
    SoundLoad_SetSequenceStatus(1, SOUND_LOAD_DONE);
    EXPECT_EQ(SoundLoad_IsSequenceLoaded(3), 1);
}

// Popping undoes the newest allocation: entry, both counts, cursor and load status go back
// together. The cursor lands on the start of id 6's block, and the 0x40 bytes of id 4 stay in
// place.
TEST_F(SoundHeapTest, PopPersistentDropsTheNewestEntry) {
    Start();
    SoundPersistentCache& persistent = gSoundDriver.fontCache.persistent;
    EXPECT_EQ(SoundHeap_PopPersistent(SOUND_TABLE_FONTS), 0) << "empty";
    SoundHeap_AllocCached(SOUND_TABLE_FONTS, 0x40, SOUND_CACHE_PERSISTENT, 4);
    void* second = SoundHeap_AllocCached(SOUND_TABLE_FONTS, 0x40, SOUND_CACHE_PERSISTENT, 6);
    SoundLoad_SetFontStatus(6, SOUND_LOAD_DONE);
    EXPECT_EQ(SoundHeap_PopPersistent(SOUND_TABLE_FONTS), 6);
    EXPECT_EQ(persistent.pool.cursor, second);
    EXPECT_EQ(persistent.pool.count, 1);
    EXPECT_EQ(persistent.count, 1u);
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_FONTS, 6), SOUND_LOAD_NONE);
    EXPECT_EQ(SoundHeap_FindCached(SOUND_TABLE_FONTS, SOUND_CACHE_EITHER, 6), nullptr);
}

} // namespace
} // namespace KorvaneTest
