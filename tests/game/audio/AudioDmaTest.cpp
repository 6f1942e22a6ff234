/*
 * Runs a real sound driver over generated table data and checks how its loads and sample fetches
 * move bytes from the cartridge into memory. Each test fills in the data and profile first, calls
 * Start, and then steps the driver with LoadFrames or by calling the DMA functions directly. Where
 * transfers matter, RecordingDmaHook is installed and the recorded pieces show how many went out,
 * in which order and how large. Asynchronous loads answer through a message queue, slow loads
 * through a status byte, and flagged loads by clearing a flag. Copied data is compared with the
 * byte the builder generates for that table, entry and offset.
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
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

using AudioDmaTest = SoundFixture;

// A message queue with its own storage. Loads keep using its address until they have answered, so
// it has to stay in place and outlive the loads that were given it.
struct ReplyQueue {
    ReplyQueue() { port_osCreateMesgQueue(&queue, cells, 8); }
    // The next message, or -2 when none is there.
    std::int64_t Take() {
        std::uint64_t message = 0;
        // The flag 0 makes the receive return at once on an empty queue. The result is 64 bits
        // wide so that a 32-bit answer of 0xFFFFFFFF stays positive and cannot be mistaken for the
        // -2.
        return Port_RecvMesg64(&queue, &message, 0) == 0 ? static_cast<std::int64_t>(message) : -2;
    }
    MessageQueue queue;
    std::uint64_t cells[8];
};

// Compares a copy with the generated bytes of a table entry, starting at offset from within that
// entry. A sample that lies at 0x30 in its bank is checked with from = 0x30. A size of 0 compares
// nothing and gives true.
bool HoldsEntryBytes(const void* copy, int tableType, int id, std::uint32_t from, std::uint32_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(copy);
    for (std::uint32_t i = 0; i < size; ++i) {
        if (bytes[i] != SoundDataBuilder::DataByte(tableType, id, from + i)) {
            return false;
        }
    }
    return true;
}

// Sizes in the order the pieces were recorded, so one comparison covers their number, their order
// and the shorter last piece.
std::vector<std::uint64_t> PieceSizes() {
    std::vector<std::uint64_t> sizes;
    for (const DmaPiece& p : RecordedDmaPieces()) {
        sizes.push_back(p.size);
    }
    return sizes;
}

// Follows each load frame by frame: two frames without a transfer, one piece in each frame after
// that, and the answer in the frame after the last piece. The 10000-byte entry copies in frames 3,
// 4 and 5 and answers in frame 6.
TEST_F(AudioDmaTest, AsynchronousLoadsCopyOnePieceAFrameFromTheThirdFrame) {
    struct Case {
        std::int32_t pieces;
        std::uint32_t size;
        std::vector<std::uint64_t> expected;
    };
    // The size is rounded up to 16 and divided by the wanted number of pieces, and the quotient is
    // rounded up to 256. The last piece takes what is left, so there can be fewer pieces than
    // asked for: 0x300 in 2 gives 384, hence 512 and then 256.
    const Case cases[] = {
        {1, 1000, {1008}},              // the whole entry, rounded up to 16
        {3, 1000, {512, 496}},          // 1008 / 3 rounded up to 256
        {0, 10000, {4096, 4096, 1808}}, // 4 KiB pieces
        {2, 0x300, {512, 256}},
        {8, 0x100, {256}}, // 32 rounded up to 256
    };
    data.sequences.clear();
    // One sequence for each case, in the same order, so that the case's index is also the sequence
    // id and no case finds its entry loaded by an earlier one.
    for (const Case& c : cases) {
        data.sequences.push_back(SoundEntry{});
        data.sequences.back().size = c.size;
        data.sequences.back().policy = SOUND_POLICY_PERSISTENT;
    }
    data.profiles[0].caches[0] = 0x8000;
    Start();
    SoundDma_SetHook(RecordingDmaHook);
    for (int id = 0; id < static_cast<int>(std::size(cases)); ++id) {
        const Case& c = cases[id];
        SCOPED_TRACE(testing::Message() << c.pieces << " pieces of " << c.size);
        // The record is shared by all cases; without clearing it the piece counts below would
        // include the previous load's.
        RecordedDmaPieces().clear();
        ReplyQueue replies;
        void* block = SoundLoad_AsyncLoad(SOUND_TABLE_SEQUENCES, id, c.pieces, 0x42, &replies.queue);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SEQUENCES, id), SOUND_LOAD_IN_PROGRESS);
        // The refused call must not answer either: the queue is still empty when it is looked at
        // after the last piece.
        EXPECT_EQ(SoundLoad_AsyncLoad(SOUND_TABLE_SEQUENCES, id, c.pieces, 0, &replies.queue), nullptr)
            << "an entry being loaded is not loaded twice";
        LoadFrames(2);
        EXPECT_TRUE(RecordedDmaPieces().empty());
        for (std::size_t piece = 0; piece < c.expected.size(); ++piece) {
            LoadFrames(1);
            EXPECT_EQ(RecordedDmaPieces().size(), piece + 1) << "one piece a frame";
        }
        // All bytes have been handed over by now, but the load is only reported in the next frame.
        EXPECT_EQ(replies.Take(), -2);
        EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SEQUENCES, id), SOUND_LOAD_IN_PROGRESS);
        LoadFrames(1);
        // The answer packs the caller's tag, the table type (0 for sequences), the entry id and
        // the final status into one byte each. For id 2 that is 0x42000200 with the status in the
        // low byte.
        EXPECT_EQ(replies.Take(), 0x42 << 24 | 0 << 16 | id << 8 | SOUND_LOAD_DONE);
        EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SEQUENCES, id), SOUND_LOAD_DONE);
        EXPECT_EQ(PieceSizes(), c.expected);
        // Only the entry's own bytes are compared, not the padding that rounds the transfer up to
        // 16.
        EXPECT_TRUE(HoldsEntryBytes(block, SOUND_TABLE_SEQUENCES, id, 0, c.size));
        for (const DmaPiece& p : RecordedDmaPieces()) {
            EXPECT_EQ(p.priority, 0);
            EXPECT_EQ(p.handleType, PORT_PI_TYPE_ROM) << "the kind never goes into the type";
            EXPECT_EQ(p.transferKind, 2u);
        }
        // Slot 0 must be handed out again, otherwise later cases would use up the slots one by
        // one.
        EXPECT_EQ(AsyncLoad_FreeSlot(), &gSoundDriver.asyncSlots[0]) << "the slot is free again";
    }
}

// A bank applies itself to the fonts that use it, a font is built (and preloads), a permanent entry
// answers status 5, and an entry in memory answers at once.
TEST_F(AudioDmaTest, AFinishedLoadTakesEffectByItsKind) {
    SoundFontBuilder f(1);
    // The sample lies 0x10 into bank 0. That offset is what the header's address is checked
    // against, first from the bank's place on the cartridge and later from its block in memory.
    const std::uint32_t sample = f.Sample({.medium = 0, .size = 0x40, .data = 0x10});
    f.SetInstrument(0, f.Instrument(0, 127, 0, f.Envelope(), {}, {sample, 1.0f}, {}));
    data.fonts = {SoundEntry::FontBytes(f.bytes, SOUND_POLICY_TEMPORARY, 1, 0, 0, 0)};
    data.banks.assign(1, SoundEntry{});
    data.banks[0].policy = SOUND_POLICY_EITHER_NOT_FOR_FONTS;
    data.sequences.assign(1, SoundEntry{});
    data.sequences[0].policy = SOUND_POLICY_PERMANENT;
    Start();
    ReplyQueue replies;

    // Both loads are started before any frame runs and are asked for as a single piece, so they
    // advance side by side and both finish in the fourth frame. Their answers arrive in the order
    // they were started.
    ASSERT_NE(SoundLoad_AsyncLoad(SOUND_TABLE_FONTS, 0, 1, 1, &replies.queue), nullptr);
    ASSERT_NE(SoundLoad_AsyncLoad(SOUND_TABLE_SEQUENCES, 0, 1, 2, &replies.queue), nullptr);
    LoadFrames(4);
    EXPECT_EQ(replies.Take(), 1 << 24 | 1 << 16 | 0 << 8 | SOUND_LOAD_DONE);
    EXPECT_EQ(replies.Take(), 2 << 24 | 0 << 16 | 0 << 8 | SOUND_LOAD_PERMANENT);
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SEQUENCES, 0), SOUND_LOAD_PERMANENT);
    ASSERT_NE(SoundFont_GetInstrument(0, 0), nullptr) << "the font was built";
    SampleHeader* header = SoundFont_GetInstrument(0, 0)->normalSample.sample;
    const std::uint32_t home = data.RomAddressOf(SOUND_TABLE_SAMPLE_BANKS, 0) + 0x10;
    // Loading the font leaves its bank out of memory, so the built header still points at the
    // cartridge.
    EXPECT_EQ(header->address, home);

    void* bank = SoundLoad_AsyncLoad(SOUND_TABLE_SAMPLE_BANKS, 0, 0, 3, &replies.queue);
    ASSERT_NE(bank, nullptr);
    LoadFrames(4);
    EXPECT_EQ(replies.Take(), 3 << 24 | 2 << 16 | 0 << 8 | SOUND_LOAD_DONE);
    // The font was built before the bank arrived, so the finished bank load has to move the
    // existing header from the cartridge address to the new block and set its medium to memory.
    EXPECT_EQ(header->address, reinterpret_cast<std::uintptr_t>(bank) + 0x10) << "the bank applied itself";
    EXPECT_EQ(SampleHeader_Medium(header), 0u);

    EXPECT_EQ(SoundLoad_AsyncLoad(SOUND_TABLE_SAMPLE_BANKS, 0, 0, 4, &replies.queue), bank);
    // No frame runs between the call and the answer. It carries only the tag in the top byte;
    // type, id and status are all 0, unlike the answer of a load that had to copy.
    EXPECT_EQ(replies.Take(), 4 << 24) << "in memory: answered at once";
}

// With every slot busy a load takes no block and leaves its status: a block taken for a load that
// never runs would be found as loaded later.
TEST_F(AudioDmaTest, WithEverySlotBusyALoadTakesNothing) {
    data.sequences.assign(1, SoundEntry{});
    data.sequences[0].policy = SOUND_POLICY_PERSISTENT;
    Start();
    // Every slot's load writes to these same 16 bytes, whose content is not looked at.
    alignas(16) static std::uint8_t scratch[16];
    // Loads of no table entry (type, id and status 255).
    for (int i = 0; i < SOUND_ASYNC_SLOTS; ++i) {
        ASSERT_NE(AsyncLoad_Start(0, 0, scratch, 16, SOUND_MEDIUM_CARTRIDGE, 1, nullptr, 0xFFFFFF), nullptr);
    }
    // One load more than there are slots is refused.
    EXPECT_EQ(AsyncLoad_Start(0, 0, scratch, 16, SOUND_MEDIUM_CARTRIDGE, 1, nullptr, 0xFFFFFF), nullptr);
    ReplyQueue replies;
    EXPECT_EQ(SoundLoad_AsyncLoadOrFail(SOUND_TABLE_SEQUENCES, 0, 0, 5, &replies.queue), nullptr);
    // The failure is reported during the call, as -1 in 32 bits, without a frame having run.
    EXPECT_EQ(replies.Take(), 0xFFFFFFFF);
    // The refusal must leave no trace in any of three places: the entry's status, the persistent
    // cache's count and the lookup of loaded entries.
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SEQUENCES, 0), SOUND_LOAD_NONE);
    EXPECT_EQ(gSoundDriver.sequenceCache.persistent.count, 0u);
    EXPECT_EQ(SoundLoad_FindLoaded(SOUND_TABLE_SEQUENCES, 0), nullptr);

    // A load of 16 bytes is one piece and ends in its fourth frame, so five frames free the slots.
    LoadFrames(5);
    EXPECT_NE(SoundLoad_AsyncLoadOrFail(SOUND_TABLE_SEQUENCES, 0, 0, 5, &replies.queue), nullptr)
        << "once the slots are free again";
}

// A piece that cannot start (the driver stopping, a medium without a handle) is never waited for:
// the load runs to its end over the frames instead of hanging the audio thread.
TEST_F(AudioDmaTest, PiecesThatDoNotStartAreNotWaitedFor) {
    struct Case {
        const char* what;
        std::int32_t stopCounter;
        std::uint8_t medium;
    };
    const Case cases[] = {{"stopping", 17, SOUND_MEDIUM_CARTRIDGE}, {"no handle", 0, SOUND_MEDIUM_SECOND}};
    // Two equal sequences apart from their medium: id 0 serves the stopping case, id 1 the one
    // without a handle.
    data.sequences.assign(2, SoundEntry{});
    data.sequences[0].size = 0x800;
    data.sequences[0].policy = SOUND_POLICY_PERSISTENT;
    data.sequences[1] = data.sequences[0];
    data.sequences[1].medium = SOUND_MEDIUM_SECOND;
    data.banks.assign(1, SoundEntry{});
    data.banks[0].size = 0x800;
    Start();
    SoundDma_SetHook(RecordingDmaHook);
    for (int id = 0; id < 2; ++id) {
        const Case& c = cases[id];
        SCOPED_TRACE(c.what);
        // Set only after Start, and put back to 0 at the end of each round so that the stop does
        // not carry over into the next case.
        gSoundDriver.stopCounter = c.stopCounter;
        ReplyQueue replies;
        ASSERT_NE(SoundLoad_AsyncLoad(SOUND_TABLE_SEQUENCES, id, 0, 1, &replies.queue), nullptr);
        alignas(16) static std::uint8_t buffer[0x800];
        std::int8_t done = 0;
        // A slow load of the same entry runs beside the asynchronous one, so both kinds have to
        // get through the same eight frames.
        SlowLoad_StartSequence(id, buffer, &done);
        LoadFrames(8);
        // Both loads report completion although nothing was copied; the empty record after the
        // loop shows that no piece reached the hook in either case.
        EXPECT_EQ(replies.Take(), 1 << 24 | id << 8 | SOUND_LOAD_DONE);
        EXPECT_EQ(done, 1);
        gSoundDriver.stopCounter = 0;
    }
    EXPECT_TRUE(RecordedDmaPieces().empty());

    // A reset takes the answer of a piece in flight and drops the load.
    ReplyQueue replies;
    SoundLoad_AsyncLoad(SOUND_TABLE_SAMPLE_BANKS, 0, 0, 1, &replies.queue);
    // 0x800 bytes are a single piece, which goes out in the third frame. The reset therefore meets
    // a load whose piece has started but whose end has not been processed.
    LoadFrames(3);
    ASSERT_EQ(RecordedDmaPieces().size(), 1u);
    LoadFrames(1, 1);
    EXPECT_EQ(AsyncLoad_FreeSlot(), &gSoundDriver.asyncSlots[0]);
    // The dropped load frees its slot but sends its caller no answer.
    EXPECT_EQ(replies.Take(), -2);
}

// Covers a slow sample load that has to copy, three requests settled without a frame, and a slow
// sequence load into a buffer of the caller's.
TEST_F(AudioDmaTest, SlowLoadsCopyOneKibibyteAFrame) {
    SoundFontBuilder f(2);
    const std::uint32_t envelope = f.Envelope();
    const std::uint32_t streamed = f.Sample({.medium = 0, .size = 2500, .data = 0x30});
    const std::uint32_t resident = f.Sample({.medium = 1, .size = 0x40});
    // 0x2000 bytes fit its role as the effect that is too large for the temporary sample cache.
    const std::uint32_t huge = f.Sample({.medium = 0, .size = 0x2000});
    f.SetInstrument(0, f.Instrument(0, 127, 0, envelope, {}, {streamed, 1.0f}, {}));
    f.SetInstrument(1, f.Instrument(0, 127, 0, envelope, {}, {resident, 1.0f}, {}));
    f.SetEffects({{huge, 1.0f}});
    data.fonts = {SoundEntry::FontBytes(f.bytes, SOUND_POLICY_PERSISTENT, 2, 0, 1, 0, 1)};
    data.banks.assign(2, SoundEntry{});
    data.banks[0].size = 0x1000;
    data.banks[0].policy = SOUND_POLICY_EITHER_NOT_FOR_FONTS;
    data.banks[1].policy = SOUND_POLICY_PERSISTENT;
    data.sequences.assign(1, SoundEntry{});
    data.sequences[0].size = 0x500;
    Start();
    // The font is loaded before the hook is installed, so its own transfers stay out of the
    // record. The load also brings in the sample of bank 1, which the cases below expect to be in
    // memory.
    ASSERT_NE(SoundLoad_SyncLoadFont(0), nullptr);
    SoundDma_SetHook(RecordingDmaHook);

    // -1 is none of the values the loads write here, so an untouched status byte can be told from
    // a written one.
    std::int8_t done = -1;
    ASSERT_EQ(SlowLoad_StartSample(0, 0, &done), 0);
    for (int frame = 0; frame < 3; ++frame) {
        LoadFrames(1);
        EXPECT_EQ(done, -1);
    }
    LoadFrames(1);
    EXPECT_EQ(done, 1);
    // 2500 bytes round up to 2512, which is 1024 + 1024 + 464.
    EXPECT_EQ(PieceSizes(), (std::vector<std::uint64_t>{1024, 1024, 464}));
    // The slow load works on its own copy of the sample header, redirected to the block in the
    // temporary cache.
    const SampleHeader& copy = gSoundDriver.slowLoads[0].sample;
    const std::uint8_t* block = gSoundDriver.temporarySampleCache.pool.start;
    EXPECT_EQ(copy.address, reinterpret_cast<std::uintptr_t>(block));
    EXPECT_EQ(SampleHeader_Medium(&copy), 0u);
    EXPECT_EQ(SampleHeader_Size(&copy), 2500u);
    EXPECT_TRUE(HoldsEntryBytes(block, SOUND_TABLE_SAMPLE_BANKS, 0, 0x30, 2500));
    EXPECT_EQ(SampleHeader_Medium(SoundFont_GetInstrument(0, 0)->normalSample.sample), 2u)
        << "the font's own header stays streamed";

    struct Case {
        std::int32_t instrument;
        std::int32_t result;
        std::int8_t done;
    };
    const Case cases[] = {
        {1, 0, 2},    // in memory already
        {5, -1, 0},   // no such instrument
        {256, -1, 3}, // the effect's sample does not fit the temporary sample cache
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instrument);
        // Each of these requests is settled inside the call, so the status byte is checked without
        // running a frame.
        done = -1;
        EXPECT_EQ(SlowLoad_StartSample(0, c.instrument, &done), c.result);
        EXPECT_EQ(done, c.done);
    }

    alignas(16) static std::uint8_t buffer[0x500];
    done = -1;
    // The record still holds the sample's three pieces.
    RecordedDmaPieces().clear();
    EXPECT_EQ(SlowLoad_StartSequence(0, buffer, &done), 0);
    LoadFrames(3);
    EXPECT_EQ(done, 1);
    // 0x500 bytes are 1280, so 1024 and then 256, with the status byte set in the third frame.
    EXPECT_EQ(PieceSizes(), (std::vector<std::uint64_t>{1024, 256}));
    EXPECT_TRUE(HoldsEntryBytes(buffer, SOUND_TABLE_SEQUENCES, 0, 0, 0x500));
}

TEST_F(AudioDmaTest, FlaggedLoadsClearTheirCallersFlagWhenTheyFinish) {
    data.sequences.assign(2, SoundEntry{});
    // With this medium the second load fails, while the first one goes through as usual.
    data.sequences[1].medium = SOUND_MEDIUM_RUNTIME;
    Start();
    // The caller sets its flag to 1 beforehand and waits for the 0. Only a load that succeeds
    // writes it, so the failed one leaves its flag at 1.
    std::int8_t loaded = 1;
    std::int8_t failed = 1;
    SoundLoad_AsyncLoadWithFlag(SOUND_TABLE_SEQUENCES, 0, &loaded);
    SoundLoad_AsyncLoadWithFlag(SOUND_TABLE_SEQUENCES, 1, &failed);
    EXPECT_EQ(gSoundDriver.flaggedLoadCursor, 2);
    SoundLoad_PollFlaggedLoads(); // the failure's -1 names no slot
    for (int frame = 0; frame < 4; ++frame) {
        // Checked before each frame: the flag has to hold through three frames and polls, and only
        // the poll after the fourth frame, when the load's answer arrives, clears it.
        EXPECT_EQ(loaded, 1);
        LoadFrames(1);
        SoundLoad_PollFlaggedLoads();
    }
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(failed, 1);
}

// Profile: 2 notes, R = 1: six small windows of 0x2D0 bytes, then two large ones of 0x1000.
TEST_F(AudioDmaTest, AFetchInsideItsWindowNeedsNoTransfer) {
    data.profiles[0].noteCount = 2;
    Start();
    const SoundDriverState& s = gSoundDriver;
    ASSERT_EQ(s.sampleDmaSmallCount, 6);
    ASSERT_EQ(s.sampleDmaBufferCount, 8);
    // The index goes both ways: the fetch reads it as the window to try and writes back the window
    // it used.
    std::uint8_t index = 0;
    std::uint8_t* first = SampleDma_Fetch(0x1003, 0x100, 0, &index, SOUND_MEDIUM_CARTRIDGE);
    ASSERT_NE(first, nullptr);
    // The transfer starts at the address rounded down to 16, 0x1000, so the wanted byte lies 3
    // into the window.
    EXPECT_EQ(first, s.sampleDmaBuffers[0].ramAddress + 3);
    EXPECT_EQ(s.sampleDmaBuffers[0].deviceAddress, 0x1000u);
    EXPECT_EQ(s.sampleDmaRequestCount, 1);

    struct Case {
        std::uint32_t address;
        std::uint32_t length;
        bool hit;
    };
    const Case cases[] = {
        {0x1000 + 0x2D0 - 0x100, 0x100, true},      // ends on the window's last byte
        {0x1000 + 0x2D0 - 0x100 + 1, 0x100, false}, // one byte beyond
        {0x1000, 0x2D0, true},
        {0x0FFF, 0x10, false}, // before the window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Each case starts from window 0 again, as a miss has just moved the index to another
        // window.
        index = 0;
        const std::int32_t requests = s.sampleDmaRequestCount;
        std::uint8_t* p = SampleDma_Fetch(c.address, c.length, 0, &index, SOUND_MEDIUM_CARTRIDGE);
        if (c.hit) {
            EXPECT_EQ(p, s.sampleDmaBuffers[0].ramAddress + (c.address - 0x1000));
            EXPECT_EQ(index, 0);
            EXPECT_EQ(s.sampleDmaRequestCount, requests);
        } else {
            EXPECT_NE(index, 0) << "a new window";
            // The pointer makes up for the rounding: 0x11D1 is fetched from 0x11D0 and found at
            // offset 1, 0x0FFF from 0x0FF0 and found at offset 15.
            EXPECT_EQ(p, s.sampleDmaBuffers[index].ramAddress + (c.address & 15));
            EXPECT_EQ(s.sampleDmaRequestCount, requests + 1);
            EXPECT_EQ(s.sampleDmaRequests[requests].deviceAddress, c.address & ~15u);
        }
    }

    // A note's first fetch looks at the large windows and takes one.
    index = 0;
    std::uint8_t* large = SampleDma_Fetch(0x8008, 0x20, 1, &index, SOUND_MEDIUM_CARTRIDGE);
    // Windows 0 to 5 are the small ones, so 6 is the first large one.
    EXPECT_EQ(index, 6);
    EXPECT_EQ(large, s.sampleDmaBuffers[6].ramAddress + 8);
    // The index is still 6, and 0x8800 lies 0x800 into the 0x1000 bytes that were fetched from
    // 0x8000.
    EXPECT_EQ(SampleDma_Fetch(0x8800, 0x100, 0, &index, SOUND_MEDIUM_CARTRIDGE),
              s.sampleDmaBuffers[6].ramAddress + 0x800);
    EXPECT_EQ(s.sampleDmaBuffers[6].timeToLive, 32);
}

TEST_F(AudioDmaTest, AnUnusedWindowReturnsToItsRingOnce) {
    data.profiles[0].noteCount = 1; // three small windows, one large
    Start();
    SoundDriverState& s = gSoundDriver;
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    ASSERT_NE(SampleDma_Fetch(0x1000, 0x10, 0, &a, SOUND_MEDIUM_CARTRIDGE), nullptr);
    ASSERT_NE(SampleDma_Fetch(0x2000, 0x10, 0, &b, SOUND_MEDIUM_CARTRIDGE), nullptr);
    // The ring of free windows starts with all three in it, so two fetches move the read position
    // to 2 while the write position stays at 3.
    EXPECT_EQ(s.sampleDmaReadA, 2);
    EXPECT_EQ(s.sampleDmaWriteA, 3);
    for (int frame = 0; frame < 3; ++frame) {
        SampleDma_Tick();
        if (frame < 2) {
            // Each fetch renews b's lifetime, so after the third tick a has run out and b has not.
            SampleDma_Fetch(0x2000, 0x10, 0, &b, SOUND_MEDIUM_CARTRIDGE); // b stays in use
        }
    }
    EXPECT_EQ(s.sampleDmaBuffers[a].timeToLive, 0);
    EXPECT_EQ(s.sampleDmaWriteA, 4) << "a is back, b is not";
    EXPECT_EQ(s.sampleDmaRingA[3], a);
    // More ticks than b needs to run out: a window that was put back on every further tick would
    // push the write position past 5.
    for (int i = 0; i < 4; ++i) {
        SampleDma_Tick();
    }
    EXPECT_EQ(s.sampleDmaWriteA, 5) << "each returns once";
    EXPECT_EQ(s.sampleDmaRingA[4], b);

    // A hit on a window in the ring takes it out again, by changing places with the ring's next.
    std::uint8_t again = a;
    ASSERT_EQ(SampleDma_Fetch(0x1004, 0x08, 0, &again, SOUND_MEDIUM_CARTRIDGE),
              s.sampleDmaBuffers[a].ramAddress + 4);
    EXPECT_EQ(s.sampleDmaBuffers[a].timeToLive, 2);
    EXPECT_EQ(s.sampleDmaReadA, 3);
    EXPECT_EQ(s.sampleDmaRingA[2], a);
    EXPECT_EQ(s.sampleDmaRingA[3], 2) << "the window that sat at the read position";
    EXPECT_EQ(s.sampleDmaBuffers[2].ringPosition, 3);
    std::uint8_t next = 0;
    // No window covers this address, so the next free one is taken from ring position 3, where the
    // swap put window 2.
    SampleDma_Fetch(0x9000, 0x10, 0, &next, SOUND_MEDIUM_CARTRIDGE);
    EXPECT_EQ(next, 2);
}

// At most 64 requests a frame; the frame waits for the answers of exactly those handed over.
TEST_F(AudioDmaTest, AtMost64RequestsAFrameAndOnlyIssuedOnesAreCounted) {
    data.profiles[0].noteCount = 24; // 72 small windows
    Start();
    SoundDriverState& s = gSoundDriver;
    SoundDma_SetHook(RecordingDmaHook);
    // The addresses are 0x1000 apart, more than a small window covers, so no fetch can share
    // another's window. All 70 find one among the 72, but only the first 64 requests are queued.
    for (std::uint32_t i = 0; i < 70; ++i) {
        std::uint8_t index = 0;
        ASSERT_NE(SampleDma_Fetch(0x10000 + 0x1000 * i, 0x10, 0, &index, SOUND_MEDIUM_CARTRIDGE), nullptr);
    }
    EXPECT_EQ(s.sampleDmaRequestCount, 64);
    // The frame collects last frame's answers (none), then the requests go out.
    Audio_RunFrameAndDma();
    EXPECT_EQ(s.pendingDmaCount, 64);
    ASSERT_EQ(RecordedDmaPieces().size(), 64u);
    EXPECT_EQ(RecordedDmaPieces()[0].size, 0x2D0u);
    EXPECT_EQ(RecordedDmaPieces()[0].reply, &s.externalLoadReplyQueue);
    // The requests go out in the order they were queued, so the last one belongs to the 64th
    // fetch.
    EXPECT_EQ(RecordedDmaPieces()[63].device, 0x10000u + 0x1000 * 63);
    EXPECT_EQ(s.sampleDmaRequestCount, 0);

    RecordedDmaPieces().clear();
    SampleDma_QueueRequest(0x100, s.sampleDmaBuffers[0].ramAddress, 0x20, SOUND_MEDIUM_CARTRIDGE);
    SampleDma_QueueRequest(0x200, s.sampleDmaBuffers[1].ramAddress, 0x20, SOUND_MEDIUM_SECOND);
    SampleDma_QueueRequest(0x300, s.sampleDmaBuffers[2].ramAddress, 0x20, SOUND_MEDIUM_UNSERVED);
    SampleDma_IssueRequests();
    // Of the three requests only the cartridge's is handed over. The count is set anew from that,
    // not added to the earlier 64; counting the other two would leave the frame waiting for
    // answers that do not come.
    EXPECT_EQ(s.pendingDmaCount, 1);
    EXPECT_EQ(RecordedDmaPieces().size(), 1u);
    s.stopCounter = 17;
    SampleDma_QueueRequest(0x100, s.sampleDmaBuffers[0].ramAddress, 0x20, SOUND_MEDIUM_CARTRIDGE);
    SampleDma_IssueRequests();
    // While the driver stops nothing is handed over, so there is nothing to wait for.
    EXPECT_EQ(s.pendingDmaCount, 0);
}

} // namespace
} // namespace KorvaneTest
