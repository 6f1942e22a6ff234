/*
 * Runs ROM, SRAM and flash transfers through the transfer service and checks the data, the pieces
 * it was read in, and what is left taken afterwards. A helper called on a game thread takes a
 * request from the system pool, queues it for the service and waits for the reply; the request
 * then goes back to the pool. The fixture supplies a ROM image that logs each read and a directory
 * for the save files. Calls that need the service therefore run inside RunOnGameThread, and the
 * last test leaves that out to see them refused.
 */
#include "game/core/Dma.h"

#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/RomLoader.h"
#include "../LoaderFixture.h"

#include "port/runtime/MessageQueues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Adds up the sizes along the pool's free list; an equal sum before and after a transfer means
// that no request stayed taken.
std::uint32_t PoolFreeBytes() {
    std::uint32_t n = 0;
    for (const PoolBlock* b = gSystemPool->freeHead; b != nullptr; b = b->next) {
        n += b->size;
    }
    return n;
}

// A file that cannot be opened reads as empty, so the callers check the size before they look at
// the contents.
Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

using Dma = LoaderTest;

TEST_F(Dma, RomReadsGoInPiecesOfAtMost4096BytesAndGiveEveryRequestBack) {
    const Bytes data = Pattern(10000);
    const std::uint32_t at = mRom.Add(data);
    struct Case {
        const char* name;
        std::uint32_t start;
        std::uint32_t end;
        std::vector<RomRead> reads;
    };
    // Pieces are counted from the start address, not from a 4096-byte boundary: the range from at
    // + 1 to at + 4097 is still one read. 10000 bytes split into 4096 + 4096 + 1808.
    const Case cases[] = {
        {"three pieces", at, at + 10000, {{at, 4096}, {at + 4096, 4096}, {at + 8192, 1808}}},
        {"one whole piece", at + 1, at + 4097, {{at + 1, 4096}}},
        {"empty", at, at, {}},
        {"end before start", at + 8, at, {}},
    };
    const std::uint32_t poolBefore = PoolFreeBytes();
    RunOnGameThread([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // One byte longer than the longest range, so the byte after the data can be checked in
            // each case.
            Bytes out(10001, 0xEE);
            EXPECT_EQ(Dma_ReadRom(out.data(), c.start, c.end, 0), 0);
            EXPECT_EQ(TakeRomReads(), c.reads);
            // A reversed range counts as 0 bytes; a plain unsigned subtraction would wrap to a
            // huge length.
            const std::size_t n = c.end > c.start ? c.end - c.start : 0;
            EXPECT_TRUE(std::equal(out.begin(), out.begin() + n, data.begin() + (c.start - at)));
            EXPECT_EQ(out[n], 0xEE) << "nothing past the range";
            EXPECT_EQ(PoolFreeBytes(), poolBefore) << "every request back in the pool";
        }
    });
}

// A thread above the service's priority queues four reads before it waits: the service then takes
// the urgent one first and the others in their order, and answers each with 0.
TEST_F(Dma, AnUrgentRequestIsServedBeforeTheOnesWaiting) {
    const std::uint32_t at = mRom.Add(Pattern(64));
    std::vector<std::uint64_t> replies;
    RunOnGameThread(
        [&] {
            MessageQueue replyQueue{};
            std::uint64_t cells[4] = {};
            // Four cells, one for each reply. The queue and the buffers are on this thread's
            // stack, so the thread has to collect all four replies before it returns.
            port_osCreateMesgQueue(&replyQueue, cells, 4);
            std::uint8_t out[4][16] = {};
            for (std::uint32_t i = 0; i < 3; ++i) {
                ASSERT_EQ(Dma_QueueRomRead(0, out[i], at + 16 * i, 16, &replyQueue, 0), 0);
            }
            ASSERT_EQ(Dma_QueueRomRead(0, out[3], at + 48, 16, &replyQueue, 1), 0);
            for (int i = 0; i < 4; ++i) {
                // Starts at a value other than 0, so a 0 in the list really came from the service.
                std::uint64_t message = 99;
                Port_RecvMesg64(&replyQueue, &message, 1);
                replies.push_back(message);
            }
        },
        100);
    EXPECT_EQ(TakeRomReads(), (std::vector<RomRead>{{at + 48, 16}, {at, 16}, {at + 16, 16}, {at + 32, 16}}));
    EXPECT_EQ(replies, (std::vector<std::uint64_t>{0, 0, 0, 0}));
}

// Nothing can be queued: the helpers say so and return instead of waiting for a reply that never
// comes, and a load gives back what it took.
TEST_F(Dma, WithTheSystemPoolFullNothingIsQueuedAndNothingWaits) {
    const std::uint32_t at = mRom.Add(Pattern(100));
    RunOnGameThread([&] {
        std::vector<void*> taken;
        // Takes request-sized blocks until the pool has none left, so not one more request can be
        // made.
        while (void* p = Pool_AllocSystem(DMA_REQUEST_SIZE)) {
            taken.push_back(p);
        }
        std::uint8_t out[128] = {};
        const std::int32_t heapBefore = Heap_GetFreeBytes();
        testing::internal::CaptureStderr();
        // Queueing reports failure with 1, the waiting helpers with -1, and a file load with null.
        EXPECT_EQ(Dma_QueueRomRead(0, out, at, 16, Dma_LoaderQueue(), 0), 1);
        EXPECT_EQ(Dma_ReadRom(out, at, at + 100, 0), -1);
        EXPECT_EQ(Sram_Transfer(out, 0, 16, 1), -1);
        EXPECT_EQ(Flash_TransferPages(out, 0, 1, 0), -1);
        EXPECT_EQ(Rom_LoadFile(at, at + 100, 0, 0), nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("[dma] system pool full"), std::string::npos) << err;
        EXPECT_EQ(Heap_GetFreeBytes(), heapBefore) << "the load freed its blocks";
        for (void* p : taken) {
            Pool_FreeSystem(p);
        }
    });
    EXPECT_TRUE(TakeRomReads().empty());
}

TEST_F(Dma, SramTransfersInPiecesReachTheSaveFileAndReadBack) {
    const Bytes data = Pattern(10000, 3);
    Bytes back(10000);
    RunOnGameThread([&] {
        // The transfer takes a writable pointer, so it works on a copy and the original stays good
        // for comparing. The last argument is 1 for writing and 0 for reading back.
        Bytes copy = data;
        EXPECT_EQ(Sram_Transfer(copy.data(), 0x100, 10000, 1), 0);
        EXPECT_EQ(Sram_Transfer(back.data(), 0x100, 10000, 0), 0);
    });
    EXPECT_EQ(back, data);
    const Bytes file = ReadFile(mDir / "game.sra");
    ASSERT_EQ(file.size(), 32768u);
    // The save file holds the bytes at the same offset as in SRAM, here 0x100.
    EXPECT_TRUE(std::equal(data.begin(), data.end(), file.begin() + 0x100));
}

// Sector 3 holds pages 384..511; the two pages land in page order in the buffer and in the file.
TEST_F(Dma, FlashPagesAreErasedProgrammedAndReadPageByPage) {
    const Bytes data = Pattern(256, 9);
    Bytes back(256);
    RunOnGameThread([&] {
        // The sector is erased before its pages are programmed; 3 x 128 = 384 is its first page.
        EXPECT_EQ(Flash_EraseSectorOf(3), 0);
        Bytes copy = data;
        EXPECT_EQ(Flash_TransferPages(copy.data(), 384, 2, 1), 0);
        EXPECT_EQ(Flash_TransferPages(back.data(), 384, 2, 0), 0);
        // A count of 0 succeeds and leaves the buffer alone, as the comparison below confirms.
        EXPECT_EQ(Flash_TransferPages(back.data(), 384, 0, 0), 0) << "no pages";
    });
    EXPECT_EQ(back, data);
    const Bytes file = ReadFile(mDir / "game.flash");
    ASSERT_EQ(file.size(), 131072u);
    // A page is 128 bytes, so page 384 starts at byte 49152 of the file.
    EXPECT_TRUE(std::equal(data.begin(), data.end(), file.begin() + 384 * 128));
}

TEST_F(Dma, HelpersRefuseWhileTheServiceIsNotRunning) {
    // The ROM is in place, so the refusal comes from the service alone.
    mRom.Install();
    testing::internal::CaptureStderr();
    std::uint8_t out[16] = {};
    EXPECT_EQ(Dma_ReadRom(out, 0, 16, 0), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[dma] the transfer service is not running"),
              std::string::npos);
}

} // namespace
} // namespace KorvaneTest
