/*
 * Starts the sound driver over made-up tables and profiles and compares its global state,
 * gSoundDriver, with numbers worked out by hand. A test fills the fixture's data first, because
 * Start derives the pools, buffer lengths and rates from it. StartAgain repeats the start on the
 * state left behind, which shows what is kept, cleared or done only once, while
 * Game::ResetSoundDriverForTests gives a case a fresh driver. The last tests drive the staged
 * reset, directly or through FinishReset, to change profiles in a running driver.
 */
#include "SoundFixture.h"

#include "game/audio/AudioDma.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundHeap.h"
#include "game/audio/SoundLoad.h"

#include "port/runtime/MessageQueues.h"
#include "port/runtime/SaveDevices.h"

#include "support/AllocationCount.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

using SoundDriverTest = SoundFixture;

// The milliseconds are compared as bits, so a constant that is off by one rounding step fails. The
// patterns are about 20.030, 16.713 and 16.546: types 1 and 2 share 60 Hz but not the frame time,
// and the unlisted type 7 gets the values of type 1.
TEST_F(SoundDriverTest, TvTypeSetsTheRefreshAndTheMillisecondsPerFrame) {
    struct Case {
        std::int32_t tvType;
        std::int32_t hz;
        std::uint32_t msBits;
    };
    const Case cases[] = {
        {0, 50, 0x41A03E4Du}, {1, 60, 0x4185B439u}, {2, 60, 0x41845E35u}, {7, 60, 0x4185B439u}};
    for (const Case& c : cases) {
        Audio_SetRefreshForTvType(c.tvType);
        EXPECT_EQ(gSoundDriver.refreshRate, c.hz) << c.tvType;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(gSoundDriver.msPerFrame), c.msBits) << c.tvType;
    }
    Start();
    EXPECT_EQ(std::bit_cast<std::uint32_t>(gSoundDriver.msPerFrame), 0x4185B439u)
        << "the game's TV type is 1";
}

TEST_F(SoundDriverTest, ProfileSetUpDerivesTheBuffersFromTheGrantedRate) {
    struct Case {
        const char* name;
        std::uint32_t rate;
        std::uint8_t retraces;
        std::uint8_t players;
        std::uint16_t target;
        std::int16_t shortest, longest, updates, perUpdate;
        std::int16_t playerCount;
        // Updates per frame before the multiplication by the retraces. The inverses, the quarter
        // and the tempo use this value, so two retraces give 6 updates per task but leave 3.0 and
        // the tempo of 10770 as they were.
        float updatesBeforeR;
        std::int16_t tempo;
        std::int32_t capacity;
    };
    // The target is the samples per frame rounded up to a multiple of 16: 533 becomes 544 and 800
    // stays. The capacity is reverbs x 30 + notes x updates x 20 + 400, so 670 for the first row.
    // A profile with 5 players comes out with 6, while 4 and 0 are kept.
    const Case cases[] = {
        // 32000 / 60 = 533: T = 544, U = 560 / 208 + 1 = 3, S = 181 & ~7 = 176.
        {"worked example", 32000, 1, 4, 544, 528, 560, 3, 176, 4, 3.0f, 10770, 1 * 30 + 4 * 3 * 20 + 400},
        // R = 2 doubles T, the limits and the updates, and takes 16 more off the longest.
        {"two retraces", 32000, 2, 5, 1088, 1056, 1104, 6, 176, 6, 3.0f, 10770, 1 * 30 + 4 * 6 * 20 + 400},
        // 48000 / 60 = 800: U = 816 / 208 + 1 = 4, S = 200; tempo 2880000 x 4 / 48 / 16.713.
        {"48 kHz", 48000, 1, 0, 800, 784, 816, 4, 200, 0, 4.0f, 14360, 1 * 30 + 4 * 4 * 20 + 400},
    };
    for (const Case& c : cases) {
        // Each case needs a driver without the previous profile's results, and an empty list of
        // asked rates so that the check below proves exactly one request per start.
        Game::ResetSoundDriverForTests();
        App().askedRates.clear();
        data.profiles[0].sampleRate = c.rate;
        data.profiles[0].retracesPerTask = c.retraces;
        data.profiles[0].players = c.players;
        data.profiles[0].profileValue = 0x1234;
        Start();
        const SoundDriverState& s = gSoundDriver;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(App().askedRates, std::vector<std::uint32_t>{c.rate});
        EXPECT_EQ(s.askedSampleRate, c.rate);
        // The fixture grants 6 Hz more than was asked, which tells the two rates apart. The
        // resample ratio below must use the asked rate and the tempo factor the granted one.
        EXPECT_EQ(s.outputSampleRate, c.rate + 6);
        EXPECT_EQ(s.targetSamplesPerFrame, c.target);
        EXPECT_EQ(s.minSamplesPerFrame, c.shortest);
        EXPECT_EQ(s.maxSamplesPerFrame, c.longest);
        EXPECT_EQ(s.updatesPerTask, c.updates);
        EXPECT_EQ(s.samplesPerUpdate, c.perUpdate);
        EXPECT_EQ(s.samplesPerUpdateMax, c.perUpdate + 8);
        EXPECT_EQ(s.samplesPerUpdateMin, c.perUpdate - 8);
        EXPECT_EQ(s.sequencePlayerCount, c.playerCount);
        EXPECT_FLOAT_EQ(s.resampleRatio, 32000.0f / static_cast<float>(c.rate));
        EXPECT_FLOAT_EQ(s.updatesPerFrameInverse, 1.0f / c.updatesBeforeR);
        EXPECT_FLOAT_EQ(s.updatesPerFrameInverseScaled, 1.0f / 256.0f / c.updatesBeforeR);
        EXPECT_FLOAT_EQ(s.updatesPerFrameQuarter, c.updatesBeforeR / 4.0f);
        EXPECT_EQ(s.tempoConversion, c.tempo);
        EXPECT_FLOAT_EQ(s.tempoToTimeFactor, 60.0f * c.updatesBeforeR / static_cast<float>(c.rate + 6) /
                                                 static_cast<float>(c.tempo));
        EXPECT_EQ(s.commandListCapacity, c.capacity);
        EXPECT_EQ(s.retracesPerTask, c.retraces);
        EXPECT_EQ(s.profileValue, 0x1234);
        EXPECT_EQ(s.sampleDmaSize1, 0x2D0u);
        EXPECT_EQ(s.sampleDmaSize2, 0x1000u);
        EXPECT_EQ(s.noteCount, 4);
        EXPECT_EQ(s.maxCommandCount, 8);
        EXPECT_EQ(s.synthesisValue, 4096);
        EXPECT_EQ(s.reverbCount, 1);
        // The reset that ran the set-up left the three AI buffers at the longest length.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s.aiBufferLengths[i], c.longest);
        }
    }
}

TEST_F(SoundDriverTest, SetUpCutsTheProfilePoolIntoMiscAndCachePools) {
    data.profiles[0].caches[0] = 0x2000; // persistent sequences
    data.profiles[0].caches[1] = 0x3000; // persistent fonts
    data.profiles[0].caches[2] = 0x4000; // persistent banks
    data.profiles[0].caches[3] = 0x1000;
    data.profiles[0].caches[4] = 0x1100;
    data.profiles[0].caches[5] = 0x1200;
    Start();
    const SoundDriverState& s = gSoundDriver;
    // The sums of the three persistent sizes, 0x2000 + 0x3000 + 0x4000, and of the three temporary
    // ones, 0x1000 + 0x1100 + 0x1200. Each common pool gets 16 bytes on top.
    const std::int32_t persistent = 0x9000 + 16;
    const std::int32_t temporary = 0x3300 + 16;
    EXPECT_EQ(s.cachePool.size, persistent + temporary);
    // The misc pool takes what the caches leave, less 256 bytes. The cache pool starts at the misc
    // size rounded up to 16, which moves it by at most 15 bytes, so that reserve keeps it inside
    // the profile pool.
    EXPECT_EQ(s.miscPool.size, s.profilePool.size - (persistent + temporary) - 256);
    EXPECT_EQ(s.miscPool.start, s.profilePool.start);
    EXPECT_EQ(s.cachePool.start, s.profilePool.start + ((s.miscPool.size + 15) & ~15));
    EXPECT_EQ(s.persistentCommonPool.start, s.cachePool.start);
    EXPECT_EQ(s.temporaryCommonPool.start, s.cachePool.start + persistent);
    EXPECT_EQ(s.sequenceCache.persistent.pool.start, s.persistentCommonPool.start);
    EXPECT_EQ(s.fontCache.persistent.pool.start, s.persistentCommonPool.start + 0x2000);
    EXPECT_EQ(s.sampleBankCache.persistent.pool.size, 0x4000);
    EXPECT_EQ(s.sampleBankCache.temporary.pool.start, s.temporaryCommonPool.start + 0x2100);
    EXPECT_EQ(s.fontCache.temporary.entries[0].id, -1);
    // The second temporary entry starts out at the far end of its pool, 0x1100 bytes past the
    // start, and not next to the first entry.
    EXPECT_EQ(s.fontCache.temporary.entries[1].address, s.fontCache.temporary.pool.start + 0x1100);
    // The command lists and the decay table come from the misc pool.
    for (AudioListCmd* list : s.commandLists) {
        ASSERT_NE(list, nullptr);
        EXPECT_GE(reinterpret_cast<std::uint8_t*>(list), s.miscPool.start);
        EXPECT_LT(reinterpret_cast<std::uint8_t*>(list), s.miscPool.start + s.miscPool.size);
    }
    // A command takes 8 bytes. The two lists and the decay table lie back to back, so writing past
    // a list's capacity would run into the next block.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(s.commandLists[1]) -
                  reinterpret_cast<std::uint8_t*>(s.commandLists[0]),
              s.commandListCapacity * 8);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(s.decayRates),
              reinterpret_cast<std::uint8_t*>(s.commandLists[1]) + s.commandListCapacity * 8);
}

TEST_F(SoundDriverTest, OwnHeapIsMadeOnceAndClearedAgainByTheNextStart) {
    data.heapSize = 0x30000;
    data.initPoolSize = 0x1000;
    data.permanentPoolSize = 0x800;
    Start();
    SoundDriverState& s = gSoundDriver;
    std::uint8_t* heap = s.heapBuffer;
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(heap) % 16, 0u);
    // The driver's own heap is twice the size in the data plus 16384, here 0x64000 bytes. The init
    // pool takes 0x5000 of them and the profile pool the remaining 0x5F000, so together they cover
    // the heap to its last byte.
    EXPECT_EQ(s.heapSize, 2u * 0x30000 + 16384);
    EXPECT_EQ(s.initPool.start, heap);
    EXPECT_EQ(s.initPool.size, 0x1000 + 16384);
    EXPECT_EQ(s.profilePool.start, heap + 0x1000 + 16384);
    EXPECT_EQ(s.profilePool.size, static_cast<std::int32_t>(s.heapSize) - (0x1000 + 16384));
    // AI buffers, font infos and the permanent pool come from the init pool.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(s.aiBuffers[0]), heap);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(s.aiBuffers[2]), heap + 2 * SOUND_AI_BUFFER_BYTES);
    EXPECT_EQ(s.permanentPool.pool.size, 0x800);
    EXPECT_EQ(s.cartHandle, port_osCartRomInit());
    EXPECT_EQ(s.started, 1);
    // Starts at 99 so that the 0 checked below can only come from the queue.
    std::uint64_t frame = 99;
    EXPECT_EQ(Port_RecvMesg64(&s.frameQueue, &frame, 0), 0);
    EXPECT_EQ(frame, 0u) << "the start posts the frame counter";

    // Marks the last byte of the heap and one AI sample, so the next start has to clear the whole
    // block and not just its beginning.
    heap[s.heapSize - 1] = 0xAB;
    s.aiBuffers[1][5] = 77;
    StartAgain();
    EXPECT_EQ(gSoundDriver.heapBuffer, heap) << "kept for later starts";
    EXPECT_EQ(heap[gSoundDriver.heapSize - 1], 0);
    EXPECT_EQ(gSoundDriver.aiBuffers[1][5], 0);

    // Static because gSoundDriver still points into this block after the test body has returned. A
    // heap handed in is used at exactly its own size, without the doubling, and is cleared as
    // well: the 0x5A at its end must be gone.
    alignas(16) static std::uint8_t own[0x80000];
    std::memset(own, 0x5A, sizeof own);
    StartAgain(own, sizeof own);
    EXPECT_EQ(gSoundDriver.heapBuffer, own);
    EXPECT_EQ(gSoundDriver.heapSize, sizeof own);
    EXPECT_EQ(own[sizeof own - 1], 0);
}

TEST_F(SoundDriverTest, TablesArePatchedAndConvertedOncePerProcess) {
    data.fonts = {SoundEntry::Font(0x40, SOUND_POLICY_TEMPORARY, 3, 0xFF), SoundEntry::Font(0x40, 1)};
    data.fonts[0].word12 = 0x0710; // 7 instruments, 16 drums
    data.fonts[0].word14 = 0x0123;
    data.sequences = {SoundEntry{}};
    data.banks = {SoundEntry{}, SoundEntry{}, SoundEntry{}, SoundEntry{}};
    data.banks[1].medium = SOUND_MEDIUM_UNSERVED;
    data.banks[2] = SoundEntry::Alias(0, SOUND_POLICY_TEMPORARY);
    Start();
    // The second start finds tables that are already converted. Swapping them again would turn the
    // words back to big-endian, and adding the base again would move each address past its data.
    StartAgain();
    EXPECT_EQ(App().patchCalls, 1);
    EXPECT_EQ(App().patchedFontCount, 2) << "the patch sees the tables big-endian";

    const SoundTable* fonts = SoundLoad_GetTable(SOUND_TABLE_FONTS);
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(fonts->count, 2);
    EXPECT_EQ(fonts->mediumParameter, 0);
    EXPECT_EQ(fonts->romBase, SOUND_FONT_ROM_BASE);
    const SoundTableEntry& font = SoundTable_Entries(const_cast<SoundTable*>(fonts))[0];
    EXPECT_EQ(font.romAddress, data.RomAddressOf(SOUND_TABLE_FONTS, 0)) << "the base is added once";
    EXPECT_EQ(font.size, 0x40u);
    EXPECT_EQ(font.medium, SOUND_MEDIUM_CARTRIDGE);
    EXPECT_EQ(font.cachePolicy, SOUND_POLICY_TEMPORARY);
    EXPECT_EQ(font.shortData1, 0x03FF);
    // Only medium 2 entries with a size get the base.
    EXPECT_EQ(SoundLoad_GetEntry(SOUND_TABLE_SAMPLE_BANKS, 1)->romAddress,
              data.OffsetOf(SOUND_TABLE_SAMPLE_BANKS, 1));
    EXPECT_EQ(SoundLoad_GetEntry(SOUND_TABLE_SAMPLE_BANKS, 2)->romAddress, 0u);
    EXPECT_EQ(SoundLoad_GetEntry(SOUND_TABLE_SEQUENCES, 0)->romAddress,
              data.RomAddressOf(SOUND_TABLE_SEQUENCES, 0));
    EXPECT_EQ(gSoundDriver.sequenceCount, 1);

    const SoundFontInfo* info = SoundLoad_GetFontInfo(0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->sampleBank1, 3);
    EXPECT_EQ(info->sampleBank2, 0xFF);
    EXPECT_EQ(info->instrumentCount, 7);
    EXPECT_EQ(info->drumCount, 16);
    EXPECT_EQ(info->soundEffectCount, 0x0123);
    // The counts come from the table entry alone; no font has been loaded yet, so there are no
    // instruments to point to.
    EXPECT_EQ(info->instruments, nullptr);
}

TEST_F(SoundDriverTest, WithoutTablesTheDriverStartsLoadsNothingAndSaysSoOnce) {
    data.sequences.clear();
    ::testing::internal::CaptureStderr();
    Start();
    StartAgain();
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string line = "[audio] the game's data has no sound tables: the game runs without sound\n";
    // This check has to come with the next one: if the line were missing, find and rfind would
    // both give npos and compare equal. Together they prove that two starts print it exactly once.
    EXPECT_NE(said.find(line), std::string::npos);
    EXPECT_EQ(said.find(line), said.rfind(line)) << said;
    EXPECT_EQ(gSoundDriver.started, 1);
    EXPECT_EQ(SoundLoad_SyncLoadPtr(SOUND_TABLE_SEQUENCES, 0), nullptr);
    EXPECT_EQ(SoundLoad_SyncLoadFont(0), nullptr);
}

TEST_F(SoundDriverTest, DecayTableHoldsTheRatesOfItsRows) {
    Start(); // U = 3: rate(x) = 1 / (3 x)
    const float* rates = gSoundDriver.decayRates;
    ASSERT_NE(rates, nullptr);
    // The rows sit where the table changes its step. The value x does not fall steadily: it goes
    // up from 480 to 508 between 15 and 16, and from 64 to 123 between 127 and 128. From 251 on it
    // is below 1, so those rates are the fastest.
    const struct {
        int index;
        float x;
    } rows[] = {{1, 1320},    {15, 480},    {16, 508},   {127, 64},    {128, 123},  {250, 1},
                {251, 0.75f}, {252, 0.66f}, {253, 0.5f}, {254, 0.33f}, {255, 0.25f}};
    EXPECT_EQ(rates[0], 0.0f);
    for (const auto& row : rows) {
        EXPECT_FLOAT_EQ(rates[row.index], 1.0f / (3.0f * row.x)) << row.index;
    }
    EXPECT_FLOAT_EQ(Audio_DecayRateFor(2.0f), 1.0f / 6.0f);
}

// A reset from status 5 runs its steps one call at a time; the set-up comes last.
TEST_F(SoundDriverTest, StagedResetRunsTheSetUpOnItsLastCall) {
    struct Case {
        std::uint8_t retraces;
        // Calls spent at statuses 5, 4, 3, 2 and 1.
        int calls[5];
    };
    // With one retrace the reset takes 17 calls, with two it takes 11. The longer stages shrink to
    // half, rounded up: 3 to 2 and 9 to 5.
    const Case cases[] = {{1, {1, 3, 9, 3, 1}}, {2, {1, 2, 5, 2, 1}}};
    for (const Case& c : cases) {
        Game::ResetSoundDriverForTests();
        data.profiles.resize(2);
        data.profiles[0].retracesPerTask = c.retraces;
        data.profiles[1].retracesPerTask = c.retraces;
        data.profiles[1].sampleRate = 22050;
        Start();
        SoundDriverState& s = gSoundDriver;
        // A current buffer other than 0 shows that status 2 follows the index.
        s.aiBufferIndex = 1;
        s.resetTargetProfile = 1;
        s.resetStatus = 5;
        std::vector<int> statuses;
        std::vector<int> results;
        // The limit of 100 ends the loop with a failed comparison if the status never reaches 0.
        while (s.resetStatus != 0 && statuses.size() < 100) {
            statuses.push_back(s.resetStatus);
            if (s.resetStatus == 1) {
                EXPECT_EQ(s.askedSampleRate, 32000) << "the set-up waits for the last call";
            }
            // The sample is set again before each call at status 2, so every one of those calls
            // has to clear the buffer, not just the first.
            if (s.resetStatus == 2) {
                s.aiBuffers[1][0] = 123;
            }
            results.push_back(Audio_StepReset());
            if (statuses.back() == 2) {
                EXPECT_EQ(s.aiBuffers[1][0], 0) << "status 2 clears the current AI buffer";
                EXPECT_EQ(s.aiBufferLengths[1], s.minSamplesPerFrame);
            }
        }
        std::vector<int> expected;
        std::vector<int> expectedResults;
        for (int i = 0; i < 5; ++i) {
            for (int n = 0; n < c.calls[i]; ++n) {
                expected.push_back(5 - i);
                // 1 while the status after the call is still 3 or more.
                const bool last = n + 1 == c.calls[i];
                // The last call of a stage returns the result for the next status. At status 3
                // with one retrace, eight calls give 1 and the ninth, which moves to 2, gives 0;
                // over the whole reset that makes twelve ones and then five zeros.
                expectedResults.push_back((last ? 4 - i : 5 - i) >= 3 ? 1 : 0);
            }
        }
        EXPECT_EQ(statuses, expected) << "R = " << int{c.retraces};
        EXPECT_EQ(results, expectedResults) << "R = " << int{c.retraces};
        EXPECT_EQ(s.askedSampleRate, 22050);
        // Status 2 had cut the length of buffer 1 to the shortest, so this also shows that the
        // set-up restores it.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s.aiBufferLengths[i], s.maxSamplesPerFrame);
        }
    }
}

// After the start-up the driver takes nothing from the host's allocator: profile changes, loads
// of every kind, evictions, copies and the sample DMA windows all run in its own heap and queues.
// The font arenas are the one exception: each font's two generations are made by its first two
// builds and reused after that.
TEST_F(SoundDriverTest, NoHostAllocationAfterStartUp) {
    if (!AllocationCount::Available()) {
        GTEST_SKIP() << "allocations are counted only under a sanitizer";
    }
    data.sequences.assign(4, SoundEntry{});
    data.fonts.assign(4, SoundEntry::Font(0x200, SOUND_POLICY_TEMPORARY, 0, 0xFF));
    data.banks.assign(2, SoundEntry{});
    data.banks[0].size = 0x800;
    data.seqFonts = {{0, 1}, {2}, {3}, {}};
    data.profiles.resize(2);
    Start();
    // The fixture's own list grows when a reset asks for a rate. Without room set aside, that
    // growth would be counted against the driver.
    App().askedRates.reserve(16);
    MessageQueue replies;
    std::uint64_t cells[8];
    port_osCreateMesgQueue(&replies, cells, 8);
    std::int8_t flag = 1;
    alignas(16) static std::uint8_t sequence[0x100];
    auto round = [&](int r) {
        gSoundDriver.resetTargetProfile = static_cast<std::uint8_t>(r % 2);
        gSoundDriver.resetStatus = 5;
        FinishReset();
        for (int seq = 0; seq < 4; ++seq) {
            SoundLoad_StartSeqPlayer(seq % 4, seq);
        }
        SoundHeap_AllocCached(SOUND_TABLE_SAMPLE_BANKS, 0x100, SOUND_CACHE_TEMPORARY, 1);
        SoundLoad_AsyncLoadFont(r % 4, 1, &replies);
        SoundLoad_AsyncLoadWithFlag(SOUND_TABLE_SAMPLE_BANKS, 1, &flag);
        SlowLoad_StartSequence(3, sequence, &flag);
        LoadFrames(6);
        SoundLoad_PollFlaggedLoads();
        // Replies are taken out in each round, so the eight cells do not fill up over the five
        // rounds.
        while (Port_RecvMesg64(&replies, nullptr, 0) == 0) {
        }
        std::uint8_t window = 0;
        SampleDma_Fetch(0x1000, 0x80, 1, &window, SOUND_MEDIUM_CARTRIDGE);
        SampleDma_Fetch(0x2000, 0x80, 0, &window, SOUND_MEDIUM_CARTRIDGE);
        SampleDma_Tick();
        SampleDma_IssueRequests();
        while (Port_RecvMesg64(&gSoundDriver.externalLoadReplyQueue, nullptr, 0) == 0) {
        }
    };
    // Two rounds come before the count because a font's first two builds may allocate its arenas.
    // The sequences started in each round name all four fonts between them, and the rounds use
    // both profiles, so the counted ones bring in no new font or profile.
    round(0);
    round(1);
    AllocationCount count;
    for (int r = 0; r < 3; ++r) {
        round(r);
    }
    EXPECT_EQ(count.Count(), 0);
}

} // namespace
} // namespace KorvaneTest
