/*
 * Checks where a sample header points, by address and medium, as its data moves between the
 * cartridge and memory through loaded banks, the temporary and persistent sample caches and
 * asynchronous preloads. A test describes banks and fonts in the fixture's data before Start, then
 * loads fonts and reads the live headers through NormalSample. Expected cartridge addresses come
 * from RomAddressOf and expected contents from HoldsBankBytes, so position and bytes are checked
 * apart. The tests share the global driver state, so those that loop over cases put caches,
 * headers or the whole driver back between rounds.
 */
#include "SoundFixture.h"

#include "game/audio/AudioDma.h"
#include "game/audio/SampleCache.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundFont.h"
#include "game/audio/SoundHeap.h"
#include "game/audio/SoundLoad.h"

#include "port/runtime/MessageQueues.h"

#include "support/SoundFontBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

using SampleCacheTest = SoundFixture;

// Returns the record inside the loaded font, not a copy, so a test that writes through it changes
// what the driver sees. The font must have been loaded first and the instrument must have a normal
// sample.
SampleHeader* NormalSample(int font, int instrument) {
    return SoundLoad_GetFontInfo(font)->instruments[instrument]->normalSample.sample;
}

// A header's address is an integer that may be a cartridge address or a host pointer, so pointers
// are turned into integers to be compared with it.
std::uintptr_t Address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// A font of one instrument per spec (normal sample only).
SoundEntry OneSamplePerInstrument(const std::vector<FontSampleSpec>& samples, std::uint8_t policy,
                                  std::uint8_t bank1, std::uint8_t bank2 = 0xFF) {
    // The slot number of each instrument is the position of its spec, which lets a test name a
    // sample by its index in the list.
    SoundFontBuilder f(static_cast<int>(samples.size()));
    const std::uint32_t envelope = f.Envelope();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        f.SetInstrument(static_cast<int>(i),
                        f.Instrument(0, 127, 0, envelope, {}, {f.Sample(samples[i]), 1.0f}, {}));
    }
    // The counts passed here must match what the builder holds: one instrument per sample, no
    // drums and no effects.
    return SoundEntry::FontBytes(f.bytes, policy, static_cast<std::uint8_t>(samples.size()), 0, 0, bank1,
                                 bank2);
}

// Works out each expected byte from the bank number and the offset in the bank, so it also notices
// a copy that was read from the wrong bank or the wrong place. A size of zero gives true.
bool HoldsBankBytes(const void* copy, int bank, std::uint32_t from, std::uint32_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(copy);
    for (std::uint32_t i = 0; i < size; ++i) {
        if (bytes[i] != SoundDataBuilder::DataByte(SOUND_TABLE_SAMPLE_BANKS, bank, from + i)) {
            return false;
        }
    }
    return true;
}

// Loading a bank must repoint only the headers whose data lies in that bank, and only in fonts
// that count as loaded; discarding it must undo exactly that.
TEST_F(SampleCacheTest, ABankMovesOnlyTheSamplesItHolds) {
    data.banks.assign(2, SoundEntry{});
    data.banks[0].size = 0x200;
    for (SoundEntry& bank : data.banks) {
        bank.policy = SOUND_POLICY_EITHER_NOT_FOR_FONTS;
    }
    // Asked for before Start because the third sample below stores it as an absolute address,
    // while the first two store offsets within a bank.
    const std::uint32_t romBank0 = data.RomAddressOf(SOUND_TABLE_SAMPLE_BANKS, 0);
    const std::vector<FontSampleSpec> samples = {
        {.medium = 0, .data = 0x10},            // bank 0
        {.medium = 1, .data = 0x10},            // bank 1
        {.medium = 3, .data = romBank0 + 0x20}, // inside bank 0's range, another medium
        {.medium = 2, .data = 0x30},
    };
    // Two equal fonts on the same banks, so that the load status is the one thing that can make
    // their headers differ later.
    data.fonts = {OneSamplePerInstrument(samples, SOUND_POLICY_PERSISTENT, 0, 1),
                  OneSamplePerInstrument(samples, SOUND_POLICY_PERSISTENT, 0, 1)};
    Start();
    ASSERT_NE(SoundLoad_SyncLoadFont(0), nullptr);
    ASSERT_NE(SoundLoad_SyncLoadFont(1), nullptr);
    SoundLoad_SetFontStatus(1, SOUND_LOAD_NONE); // its records stay, but it counts as gone

    // Loading the bank is what repoints the headers; the pointer returned is the base the moved
    // addresses are counted from, so offset 0x10 becomes copy + 0x10.
    const auto* copy = static_cast<std::uint8_t*>(SoundLoad_SyncLoadPtr(SOUND_TABLE_SAMPLE_BANKS, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(NormalSample(0, 0)->address, Address(copy) + 0x10);
    EXPECT_EQ(SampleHeader_Medium(NormalSample(0, 0)), 0u);
    // Font 0 also uses bank 1, but that bank was not loaded, so its sample keeps its cartridge
    // address.
    EXPECT_EQ(NormalSample(0, 1)->address, data.RomAddressOf(SOUND_TABLE_SAMPLE_BANKS, 1) + 0x10);
    EXPECT_EQ(NormalSample(0, 2)->address, romBank0 + 0x20) << "medium 3 is not the bank's";
    EXPECT_EQ(NormalSample(1, 0)->address, romBank0 + 0x10) << "a font that is not loaded";

    // Going back touches only samples in memory.
    SampleHeader* fake = NormalSample(0, 3);
    // The address now lies inside the bank's copy while the medium still says cartridge. This
    // shows that the address range alone does not send a sample back.
    fake->address = Address(copy) + 0x40;
    // Discards the bank's copy. Headers that moved into it must return to the cartridge, or they
    // would point at memory that is free for reuse.
    SoundHeap_PopPersistent(SOUND_TABLE_SAMPLE_BANKS);
    EXPECT_EQ(NormalSample(0, 0)->address, romBank0 + 0x10);
    EXPECT_EQ(SampleHeader_Medium(NormalSample(0, 0)), std::uint32_t{SOUND_MEDIUM_CARTRIDGE});
    EXPECT_EQ(fake->address, Address(copy) + 0x40);
    EXPECT_EQ(SampleHeader_Medium(fake), std::uint32_t{SOUND_MEDIUM_CARTRIDGE});
}

// A temporary claim discards the entry it overlaps; the samples that pointed at it go home, in
// the fonts of the entry's bank, or in every font for bank ids 0 and 254.
TEST_F(SampleCacheTest, AnEntryThatIsClaimedAgainSendsItsSamplesHome) {
    // Four banks, so that ids 2 and 3, one for each font below, both exist.
    data.banks.assign(4, SoundEntry{});
    for (SoundEntry& bank : data.banks) {
        bank.policy = SOUND_POLICY_EITHER_NOT_FOR_FONTS;
    }
    data.fonts = {OneSamplePerInstrument({{.medium = 0, .data = 0x10}}, SOUND_POLICY_PERSISTENT, 2),
                  OneSamplePerInstrument({{.medium = 0, .data = 0x10}}, SOUND_POLICY_PERSISTENT, 3)};
    Start();
    ASSERT_NE(SoundLoad_SyncLoadFont(0), nullptr);
    ASSERT_NE(SoundLoad_SyncLoadFont(1), nullptr);
    SampleHeader* samples[2] = {NormalSample(0, 0), NormalSample(1, 0)};
    // Kept because the loop overwrites both headers by hand and needs the true addresses to
    // restore them after each case.
    const std::uint64_t homes[2] = {samples[0]->address, samples[1]->address};
    const std::uint32_t poolSize = static_cast<std::uint32_t>(gSoundDriver.temporarySampleCache.pool.size);

    struct Case {
        std::uint8_t bankId;
        bool home[2];
    };
    // Font 0 uses bank 2 and font 1 uses bank 3. So id 2 sends back only the first sample, and id
    // 7, which neither font uses, sends back neither, though both point at the block.
    const Case cases[] = {{0, {true, true}}, {254, {true, true}}, {2, {true, false}}, {7, {false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.bankId});
        // The entry remembers homes[0] and the cartridge medium as the origin of its data; these
        // are what a discarded entry writes back into the headers.
        std::uint8_t* block = SampleCache_Alloc(0x100, c.bankId, homes[0], SOUND_MEDIUM_CARTRIDGE, 0);
        ASSERT_NE(block, nullptr);
        for (SampleHeader* sample : samples) {
            // Both headers are pointed at the block, as if each had been cached there. Only the
            // bank id then decides which of them goes home.
            sample->address = Address(block);
            SampleHeader_SetMedium(sample, SOUND_MEDIUM_MEMORY);
        }
        EXPECT_EQ(SampleCache_AllocTemporary(0x100), nullptr) << "the one entry is taken, and not overlapped";
        // Larger than what is left: from the pool's start again, over the entry.
        SampleCacheEntry* reused = SampleCache_AllocTemporary(poolSize);
        ASSERT_EQ(reused, &gSoundDriver.temporarySampleCache.entry);
        for (int i = 0; i < 2; ++i) {
            // Font 1's sample is also expected at homes[0], not homes[1], because the address
            // written back is the one held by the entry, not one worked out from the font.
            EXPECT_EQ(samples[i]->address, c.home[i] ? homes[0] : Address(block)) << "font " << i;
            EXPECT_EQ(SampleHeader_Medium(samples[i]), c.home[i] ? 2u : 0u) << "font " << i;
            samples[i]->address = homes[i];
            SampleHeader_SetMedium(samples[i], SOUND_MEDIUM_CARTRIDGE);
        }
        // Frees the single entry by hand, so that the next case can claim it afresh.
        reused->inUse = 0;
    }
}

// The cache has one entry, and the allocation takes its bytes from the pool before it finds that
// the entry is used. Two requests of 0x80 therefore move the cursor by 0x100 while the count stays
// at 1.
TEST_F(SampleCacheTest, ASecondPersistentSampleFailsThoughItsBytesAreSpent) {
    Start();
    SampleCache& cache = gSoundDriver.persistentSampleCache;
    SampleCacheEntry* first = SampleCache_AllocPersistent(0x80);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->allocatedAddress, cache.pool.start);
    EXPECT_EQ(SampleCache_AllocPersistent(0x80), nullptr);
    EXPECT_EQ(cache.pool.cursor, cache.pool.start + 0x100);
    EXPECT_EQ(cache.count, 1);
}

// An asynchronously loaded font preloads the sample it marks into the temporary sample cache, one
// transfer at a time over the following frames. A completion whose sample changed meanwhile, or
// whose block was claimed again, leaves the sample alone.
TEST_F(SampleCacheTest, PreloadsOfAnAsynchronousFontLandOverFrames) {
    enum class Meddle { None, ChangeSample, ClaimBlock };
    const Meddle cases[] = {Meddle::None, Meddle::ChangeSample, Meddle::ClaimBlock};
    for (Meddle meddle : cases) {
        SCOPED_TRACE(static_cast<int>(meddle));
        // All cases run inside one test, so the driver and the recorded transfers are cleared by
        // hand. Leftover pieces would shift the index used to find the sample's transfer.
        Game::ResetSoundDriverForTests();
        RecordedDmaPieces().clear();
        data.banks.assign(1, SoundEntry{});
        data.banks[0].size = 0x400;
        data.banks[0].policy = SOUND_POLICY_EITHER_NOT_FOR_FONTS;
        data.fonts = {OneSamplePerInstrument({{.medium = 0, .preload = true, .size = 0x200, .data = 0x40}},
                                             SOUND_POLICY_TEMPORARY, 0)};
        Start();
        MessageQueue replies;
        std::uint64_t cells[4];
        port_osCreateMesgQueue(&replies, cells, 4);
        // Installed before the load is requested, so that the font's own transfer is recorded
        // ahead of the sample's.
        SoundDma_SetHook(RecordingDmaHook);
        ASSERT_NE(SoundLoad_AsyncLoad(SOUND_TABLE_FONTS, 0, 0, 9, &replies), nullptr);
        EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_FONTS, 0), SOUND_LOAD_IN_PROGRESS);

        SampleHeader* sample = nullptr;
        std::uint8_t* block = nullptr;
        std::uint64_t changedTo = 0;
        for (int frame = 0; frame < 12; ++frame) {
            LoadFrames(1);
            // The request is popped when its transfer completes, so the header and block are
            // copied while it is still on the stack. The null check makes this, and the meddling,
            // happen once.
            if (sample == nullptr && gSoundDriver.preloadStackTop == 1) {
                sample = gSoundDriver.preloadRequests[0].sample;
                block = gSoundDriver.preloadRequests[0].ramAddress;
                EXPECT_EQ(SampleHeader_Medium(sample), std::uint32_t{SOUND_MEDIUM_CARTRIDGE}) << "not yet";
                if (meddle == Meddle::ChangeSample) {
                    // Moving the address by 0x10 stands for a header that was given another sample
                    // while the transfer was under way; the completion must then not overwrite it.
                    changedTo = sample->address + 0x10;
                    sample->address = changedTo;
                } else if (meddle == Meddle::ClaimBlock) {
                    // Past the pool's end: from its start again, over the preload's block.
                    ASSERT_NE(SampleCache_AllocTemporary(0xF00), nullptr);
                }
            }
        }
        // Fails if no frame ever showed a pending preload, in which case the meddling would not
        // have happened either.
        ASSERT_NE(sample, nullptr);
        std::uint64_t reply = 0;
        ASSERT_EQ(Port_RecvMesg64(&replies, &reply, 0), 0);
        // The 9 passed to SoundLoad_AsyncLoad returns in the top byte, so the whole reply is
        // 0x09010002.
        EXPECT_EQ(reply, 9u << 24 | 1u << 16 | 0u << 8 | 2u);
        EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_FONTS, 0), SOUND_LOAD_DONE);
        EXPECT_EQ(gSoundDriver.preloadStackTop, 0);
        ASSERT_EQ(RecordedDmaPieces().size(), 2u) << "the font, then its sample";
        // Holds in all three cases. Even after the header was moved to offset 0x50, the transfer
        // reads from 0x40, where the sample was when it was requested.
        EXPECT_EQ(RecordedDmaPieces()[1].device, data.RomAddressOf(SOUND_TABLE_SAMPLE_BANKS, 0) + 0x40);
        EXPECT_EQ(RecordedDmaPieces()[1].size, 0x200u) << "one piece below 4 KiB";
        EXPECT_EQ(RecordedDmaPieces()[1].reply, &gSoundDriver.asyncSlots[0].queue);
        switch (meddle) {
        case Meddle::None:
            EXPECT_EQ(sample->address, Address(block));
            EXPECT_EQ(SampleHeader_Medium(sample), 0u);
            EXPECT_TRUE(HoldsBankBytes(block, 0, 0x40, 0x200));
            break;
        case Meddle::ChangeSample:
            EXPECT_EQ(sample->address, changedTo);
            break;
        case Meddle::ClaimBlock:
            // The transfer itself still ran; what must not happen is the header being switched to
            // a block that now belongs to another claim.
            EXPECT_EQ(SampleHeader_Medium(sample), std::uint32_t{SOUND_MEDIUM_CARTRIDGE});
            break;
        }
    }
}

// Before a profile change the permanent fonts' samples leave the sample caches; the new profile's
// set-up caches them again in its own.
TEST_F(SampleCacheTest, PermanentFontsCacheTheirMarkedSamplesAtEveryProfileSetUp) {
    data.banks.assign(1, SoundEntry{});
    data.banks[0].policy = SOUND_POLICY_EITHER_NOT_FOR_FONTS;
    data.fonts = {OneSamplePerInstrument({{.medium = 0, .preload = true, .size = 0x80, .data = 0x20}},
                                         SOUND_POLICY_PERMANENT, 0)};
    data.profiles.resize(2);
    // The different note count moves the pools that follow, so a cache set up again starts at
    // another address and a stale pointer can be told from a fresh one.
    data.profiles[1].noteCount = 9; // another layout of the misc pool
    Start();
    ASSERT_NE(SoundLoad_SyncLoadFont(0), nullptr);
    SampleHeader* sample = NormalSample(0, 0);
    // A reference, so it shows the pool of the new profile after the reset, while the pointer
    // taken next keeps the old start.
    const SampleCache& cache = gSoundDriver.persistentSampleCache;
    const std::uint8_t* first = cache.pool.start;
    EXPECT_EQ(sample->address, Address(first));
    EXPECT_TRUE(HoldsBankBytes(first, 0, 0x20, 0x80));

    gSoundDriver.resetTargetProfile = 1;
    gSoundDriver.resetStatus = 5;
    // Stops one step before the end, when the old caches have been given up and the new ones are
    // not set up yet. The header must point at the cartridge in that gap.
    while (gSoundDriver.resetStatus != 1) {
        Audio_StepReset();
    }
    const std::uint32_t home = data.RomAddressOf(SOUND_TABLE_SAMPLE_BANKS, 0) + 0x20;
    EXPECT_EQ(sample->address, home);
    EXPECT_EQ(SampleHeader_Medium(sample), std::uint32_t{SOUND_MEDIUM_CARTRIDGE});
    Audio_StepReset();
    // Without this the next check could pass on an address left from the old profile.
    ASSERT_NE(cache.pool.start, first);
    EXPECT_EQ(sample->address, Address(cache.pool.start));
    EXPECT_TRUE(HoldsBankBytes(cache.pool.start, 0, 0x20, 0x80));
}

// Calls the loader on a persistent cache that can hold one sample, so which sample gets the block
// and which result comes back depend on the order in which the samples are tried.
TEST_F(SampleCacheTest, CachingAnInstrumentTellsOnlyTheHighSamplesFailure) {
    SoundFontBuilder f(2);
    const std::uint32_t envelope = f.Envelope();
    // Each sample is 0x40 long and the three lie end to end in the bank, so the cached bytes
    // reveal which one was copied. The parameter hides the fixture's member of the same name.
    auto sample = [&](std::uint32_t data) { return f.Sample({.medium = 0, .size = 0x40, .data = data}); };
    const std::uint32_t low = sample(0x00);
    const std::uint32_t normal = sample(0x40);
    const std::uint32_t high = sample(0x80);
    f.SetInstrument(0, f.Instrument(10, 100, 0, envelope, {low, 1.0f}, {normal, 1.0f}, {high, 1.0f}));
    // The second instrument and the drum reuse sample records of the first, so the three headers
    // of instrument 0 are enough to observe all the cases.
    f.SetInstrument(1, f.Instrument(0, 127, 0, envelope, {}, {normal, 1.0f}, {}));
    f.SetDrums({f.Drum(0, 0, {high, 1.0f}, envelope)});
    data.banks.assign(1, SoundEntry{});
    data.banks[0].policy = SOUND_POLICY_EITHER_NOT_FOR_FONTS;
    data.fonts = {SoundEntry::FontBytes(f.bytes, SOUND_POLICY_PERMANENT, 2, 1, 0, 0)};
    Start();
    // No sample is marked for preload, so loading the font leaves the cache's one block free for
    // the first case.
    ASSERT_NE(SoundLoad_SyncLoadFont(0), nullptr);
    const Instrument* ranged = SoundFont_GetInstrument(0, 0);

    struct Case {
        std::int32_t instrument;
        std::int32_t drum;
        std::int32_t result;
        // The samples that got the persistent cache's one block.
        const SampleHeader* cached;
    };
    // Instrument 127 selects the drum given by the second number, and numbers below it select an
    // instrument. In the first case the low sample takes the block, yet the result is -1 because
    // the high sample found none.
    const Case cases[] = {
        {0, 0, -1, ranged->lowSample.sample}, // normal and high find the entry taken
        {1, 0, 0, ranged->normalSample.sample},
        {127, 0, 0, ranged->highSample.sample},
        {127, 1, -1, nullptr}, // no such drum
        {2, 0, -1, nullptr},   // no such instrument
        {128, 0, 0, nullptr},  // nothing to do
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.instrument << "/" << c.drum);
        EXPECT_EQ(SampleCache_LoadInstrumentSamples(0, c.instrument, c.drum), c.result);
        for (const SampleHeader* s :
             {ranged->lowSample.sample, ranged->normalSample.sample, ranged->highSample.sample}) {
            // Exactly the expected header is in memory, and the other two must still name the
            // cartridge.
            EXPECT_EQ(SampleHeader_Medium(s), s == c.cached ? 0u : 2u);
        }
        if (c.cached != nullptr) {
            EXPECT_TRUE(HoldsBankBytes(reinterpret_cast<const void*>(c.cached->address), 0,
                                       c.cached == ranged->lowSample.sample      ? 0x00
                                       : c.cached == ranged->normalSample.sample ? 0x40
                                                                                 : 0x80,
                                       0x40));
        }
        // The next case starts from empty caches and the samples at home.
        gSoundDriver.resetStatus = 5;
        FinishReset();
    }
}

} // namespace
} // namespace KorvaneTest
