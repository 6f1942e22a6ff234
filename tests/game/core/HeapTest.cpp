/*
 * Pins down the behaviour of the two-sided heap: side 0 grows up from the bottom, side 1 down from
 * the top, and both draw on one free count. Freeing a block also frees the newer ones on its side,
 * and popping a mark frees what both sides took since its push. Most tests allocate through the
 * fixture with Record as the callback, then compare the order of the recorded words and the free
 * bytes before and after. The free counts rest on 16-byte rounding and a 32-byte header per block,
 * and Heap_GetFreeBytes reports what one more block could hold, so it is 32 below the raw
 * freeBytes field.
 */
#include "game/core/Heap.h"

#include "../GameFixtures.h"

#include "port/runtime/CodeAddresses.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

constexpr std::int32_t kGame = GAME_TAG('G', 'A', 'M', 'E');
constexpr std::int32_t kMode = GAME_TAG('M', 'O', 'D', 'E');

// A snapshot taken inside a free callback, so a test can tell in which order blocks went and what
// state the heap was in at that moment.
struct Freed {
    void* data;
    std::uint64_t userWord;
    std::uint64_t freeBytesAtCall;
    std::int32_t lockMessages;
};
std::vector<Freed> sFreed;

// Reads the raw freeBytes field, which has no 32-byte header taken off, so it compares with other
// raw values and not with Heap_GetFreeBytes.
void Record(void* data, std::uint64_t userWord) {
    const GameHeap* g = Heap_GetState();
    sFreed.push_back(Freed{data, userWord, g->freeBytes, g->lock.validCount});
}

std::vector<std::uint64_t> FreedWords() {
    std::vector<std::uint64_t> words;
    for (const Freed& f : sFreed) {
        words.push_back(f.userWord);
    }
    return words;
}

class Heap : public ::testing::Test {
  protected:
    // The list is shared by the whole file, so it is emptied before each test of this fixture.
    Heap() { sFreed.clear(); }

    void* Tagged(std::uint32_t size, std::int32_t side, std::uint64_t word) {
        return Heap_AllocTagged(size, side, word, Record);
    }
    // Leaves fewer than 64 bytes free (no mark fits) and returns the block that took the rest.
    void* Fill() {
        // Heap_GetFreeBytes already leaves out one header. With 1024 reported, 1056 bytes are
        // really free; the request of 1008 costs 1040 with its header and 16 remain, too few for a
        // mark's 64.
        const std::int32_t free = Heap_GetFreeBytes();
        return Heap_Alloc(static_cast<std::uint32_t>((free & ~15) - 16), 0);
    }

    TestHeap mHeap;
};

TEST(HeapInit, LeavesTheAlignedLengthLess96Free) {
    TestHeap heap(4096 + 9, 5);
    // The start is rounded up and the end down to 16. The 96 bytes are 32 below the first data, 32
    // for the top sentinel and 32 for the header that the reported count holds back.
    const auto first = (reinterpret_cast<std::uintptr_t>(heap.Start()) + 15) & ~std::uintptr_t{15};
    const auto last = reinterpret_cast<std::uintptr_t>(heap.End()) & ~std::uintptr_t{15};
    EXPECT_EQ(Heap_GetFreeBytes(), static_cast<std::int32_t>(last - first - 96));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(Heap_GetState()->lowestData), first + 32);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(Heap_GetState()->topSentinel), last - 32);
}

TEST_F(Heap, ABlockCostsItsRoundedSizeAnd32OnEitherSide) {
    struct Case {
        std::uint32_t size;
        std::int32_t side;
        std::int32_t cost;
    };
    // Cost is the size rounded up to 16 plus a 32-byte header: 17 becomes 32 + 32 = 64, and 100
    // becomes 112 + 32 = 144. A size of 0 still costs its header.
    const Case cases[] = {{0, 0, 32}, {1, 0, 48}, {16, 0, 48},  {17, 0, 64},
                          {0, 1, 32}, {1, 1, 48}, {100, 1, 144}};
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + " side " + std::to_string(c.side));
        const std::int32_t before = Heap_GetFreeBytes();
        void* data = Heap_Alloc(c.size, c.side);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % 16, 0u);
        EXPECT_EQ(Heap_GetFreeBytes(), before - c.cost);
        EXPECT_EQ(Heap_GetBlockSize(data), static_cast<std::uint32_t>(c.cost - 32));
        EXPECT_EQ(Heap_GetBlockSizeChecked(data), static_cast<std::uint64_t>(c.cost - 32));
        // The block is alone in the heap, so its side decides which end it lies at.
        const bool nearTop = static_cast<std::uint8_t*>(data) > mHeap.Start() + 32 * 1024;
        EXPECT_EQ(nearTop, c.side == 1);
        Heap_Free(data);
        EXPECT_EQ(Heap_GetFreeBytes(), before);
    }
}

// Sizes whose rounding wraps in 32 bits must not come back as tiny blocks.
TEST_F(Heap, RequestsBeyondTheFreeBytesOrOnNoSideAreRefused) {
    const std::int32_t free = Heap_GetFreeBytes();
    struct Case {
        std::uint32_t size;
        std::int32_t side;
    };
    // 0xFFFFFFF1 + 15 wraps to 0 when rounded, while 0xFFFFFFE0 is already a multiple of 16 and
    // wraps only when the 32-byte header is added. One byte over the free count rounds up to 16
    // over. Sides other than 0 and 1 are refused even though 16 bytes would fit.
    const Case cases[] = {{0xFFFFFFFFu, 0},
                          {0xFFFFFFF1u, 1},
                          {0xFFFFFFE0u, 0},
                          {std::uint32_t(free) + 1, 0},
                          {std::uint32_t(free) + 1, 1},
                          {16, 2},
                          {16, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + " side " + std::to_string(c.side));
        EXPECT_EQ(Heap_Alloc(c.size, c.side), nullptr);
        EXPECT_EQ(Heap_GetFreeBytes(), free);
    }
    // With a free count that is no multiple of 16, the request below would round up past the end
    // and be refused.
    ASSERT_EQ(free % 16, 0);
    EXPECT_NE(Heap_Alloc(static_cast<std::uint32_t>(free), 1), nullptr) << "the last byte still fits";
    EXPECT_EQ(Heap_GetFreeBytes(), 0);
}

TEST_F(Heap, FreeingASide0BlockFreesItAndEveryLaterOneNewestFirstEachCallbackBeforeItsSpaceReturns) {
    void* top = Tagged(64, 1, 9);
    void* first = Tagged(40, 0, 1);
    Tagged(8, 0, 2);
    Tagged(100, 0, 3);
    const std::uint64_t before = Heap_GetState()->freeBytes;
    Heap_Free(first);
    EXPECT_EQ(FreedWords(), (std::vector<std::uint64_t>{3, 2, 1}));
    ASSERT_EQ(sFreed.size(), 3u);
    EXPECT_EQ(sFreed[0].freeBytesAtCall, before);
    // The blocks cost 80, 48 and 144 bytes in order of allocation. The newest goes first, so the
    // second callback sees 144 more bytes free and the third 192; a block's own space is not yet
    // counted while its callback runs.
    EXPECT_EQ(sFreed[1].freeBytesAtCall, before + 144);
    EXPECT_EQ(sFreed[2].freeBytesAtCall, before + 144 + 48);
    EXPECT_EQ(sFreed[2].data, first);
    EXPECT_EQ(sFreed[0].lockMessages, 0) << "callbacks run under the heap lock";
    // The lock's queue holds one message when the lock is free and none while it is held, so the
    // message must be back after the call.
    EXPECT_EQ(Heap_GetState()->lock.validCount, 1);
    // All three blocks are back, 272 bytes; the 32 taken off turns the raw count into the reported
    // one.
    EXPECT_EQ(Heap_GetFreeBytes(), static_cast<std::int32_t>(before + 144 + 48 + 80 - 32));
    EXPECT_EQ(Heap_FindBlock(top, nullptr), top) << "side 1 untouched";
    // Freeing null does nothing and calls no callback.
    Heap_Free(nullptr);
    EXPECT_EQ(sFreed.size(), 3u);
}

TEST_F(Heap, FreeingASide1BlockFreesItAndEveryNewerSide1BlockOnly) {
    void* bottom = Tagged(32, 0, 7);
    void* oldest = Tagged(16, 1, 1);
    void* middle = Tagged(16, 1, 2);
    Tagged(16, 1, 3);
    const std::int32_t withAll = Heap_GetFreeBytes();
    Heap_Free(middle);
    EXPECT_EQ(FreedWords(), (std::vector<std::uint64_t>{3, 2}));
    // Two blocks of 16 + 32 bytes return. The oldest stays, since it was allocated before the
    // freed one.
    EXPECT_EQ(Heap_GetFreeBytes(), withAll + 2 * 48);
    EXPECT_EQ(Heap_FindBlock(oldest, nullptr), oldest);
    EXPECT_EQ(Heap_FindBlock(bottom, nullptr), bottom);
    EXPECT_EQ(Heap_FindBlock(middle, nullptr), nullptr);
}

TEST_F(Heap, OnlyTheNewestSide0BlockIsResizedKeepingItsBytesCallbackAndWord) {
    struct Case {
        const char* name;
        int block; // 0 older side 0, 1 newest side 0, 2 side 1, 3 outside the heap
        std::uint32_t size;
        bool resized;
    };
    const Case cases[] = {
        {"shrinks", 1, 20, true},
        {"grows into free space", 1, 4000, true},
        {"older block", 0, 20, false},
        {"side-1 block", 2, 20, false},
        {"outside the heap", 3, 20, false},
        {"beyond the free bytes", 1, 70000, false},
        {"near 4 GiB", 1, 0xFFFFFFF8u, false},
    };
    // The pointer passed is 32 bytes in, so a read of a header in front of it would still land
    // inside the array.
    std::uint8_t outside[64] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resizes in a heap of its own, so no earlier resize changes its free count.
        TestHeap heap;
        void* older = Heap_Alloc(48, 0);
        void* top = Heap_Alloc(48, 1);
        auto* newest = static_cast<std::uint8_t*>(Tagged(48, 0, 0x44594E30));
        std::memset(newest, 0x5A, 48);
        void* const blocks[] = {older, newest, top, outside + 32};
        const std::int32_t free = Heap_GetFreeBytes();

        void* result = Heap_ResizeLast(blocks[c.block], c.size);
        if (!c.resized) {
            // A refused resize returns null and leaves the block and the free count as they were.
            EXPECT_EQ(result, nullptr);
            EXPECT_EQ(Heap_GetFreeBytes(), free);
            EXPECT_EQ(Heap_GetBlockSize(newest), 48u);
            continue;
        }
        const std::uint32_t rounded = (c.size + 15) & ~15u;
        EXPECT_EQ(result, newest);
        EXPECT_EQ(Heap_GetBlockSize(newest), rounded);
        // Only the change in data size counts, as the header stays: shrinking 48 to 32 (20 rounded
        // up) gives 16 bytes back, growing to 4000 takes 3952.
        EXPECT_EQ(Heap_GetFreeBytes(), free + 48 - static_cast<std::int32_t>(rounded));
        EXPECT_EQ(newest[0], 0x5A);
        // The last byte that both sizes share: offset 31 after the shrink, 47 after the growth.
        EXPECT_EQ(newest[std::min(rounded, 48u) - 1], 0x5A);
        std::uint32_t word = 0;
        EXPECT_EQ(Heap_FindBlock(newest + rounded - 1, &word), newest);
        EXPECT_EQ(word, 0x44594E30u);
        // Freeing the older block takes the resized one with it. The older has no callback, so the
        // single word recorded shows that the resize kept the callback as well as the word.
        Heap_Free(older);
        EXPECT_EQ(FreedWords(), (std::vector<std::uint64_t>{0x44594E30}));
        sFreed.clear();
    }
}

TEST_F(Heap, PoppingAnOuterMarkFreesBothSidesSinceItsPushWithEveryCallback) {
    void* kept = Tagged(32, 0, 100);
    const std::int32_t beforeFirst = Heap_GetFreeBytes();
    Heap_PushTag(kGame);
    Tagged(16, 0, 1);
    Tagged(16, 1, 2);
    Heap_PushTag(kMode);
    Tagged(16, 0, 3);
    Tagged(16, 1, 4);
    // The count was taken before the GAME push, so the marks' own space must come back too. MODE
    // lies above GAME and is popped along with it.
    EXPECT_EQ(Heap_PopTag(kGame), beforeFirst);
    EXPECT_EQ(Heap_GetFreeBytes(), beforeFirst);
    EXPECT_EQ(FreedWords(), (std::vector<std::uint64_t>{4, 2, 3, 1}))
        << "top side, then bottom, newest first";
    EXPECT_EQ(Heap_GetState()->latestMark, nullptr);
    EXPECT_EQ(Heap_FindBlock(kept, nullptr), kept);
}

TEST_F(Heap, PopZeroPopsTheLatestMarkAndAnUnknownTagPopsToTheOldest) {
    const std::int32_t empty = Heap_GetFreeBytes();
    Heap_PushTag(kGame);
    const std::int32_t inGame = Heap_GetFreeBytes();
    Heap_PushTag(kMode);
    Heap_Alloc(100, 1);
    EXPECT_EQ(Heap_PopTag(0), inGame);
    ASSERT_NE(Heap_GetState()->latestMark, nullptr);
    // A mark is a heap block of its own: its header sits just before its data and carries the tag
    // as the user word.
    EXPECT_EQ(reinterpret_cast<const HeapBlockHeader*>(Heap_GetState()->latestMark)[-1].userWord,
              static_cast<std::uint64_t>(kGame));

    Heap_PushTag(kMode);
    Heap_Alloc(100, 0);
    // No mark has this tag, so the walk goes on through MODE and GAME and stops only when no mark
    // is left.
    EXPECT_EQ(Heap_PopTag(GAME_TAG('n', 'o', 'n', 'e')), empty);
    EXPECT_EQ(Heap_GetState()->latestMark, nullptr);
}

TEST_F(Heap, SixtyFourNestedMarksPopBackToEachFreeCount) {
    std::vector<std::int32_t> before;
    for (int i = 0; i < 64; ++i) {
        before.push_back(Heap_GetFreeBytes());
        Heap_PushTag(GAME_TAG('N', 'S', 'T', i));
        // Odd rounds allocate at the top and even ones at the bottom, so every pop has to restore
        // the side its block was on.
        Tagged(static_cast<std::uint32_t>(i * 3), i % 2, static_cast<std::uint64_t>(i));
    }
    for (int i = 63; i >= 0; --i) {
        // Every third pop uses 0 and the others their tag; both must take just the newest mark,
        // which frees one block and adds one record.
        EXPECT_EQ(Heap_PopTag(i % 3 == 0 ? 0 : GAME_TAG('N', 'S', 'T', i)),
                  before[static_cast<std::size_t>(i)]);
        ASSERT_EQ(sFreed.size(), static_cast<std::size_t>(64 - i));
        EXPECT_EQ(sFreed.back().userWord, static_cast<std::uint64_t>(i));
    }
    EXPECT_EQ(Heap_GetState()->latestMark, nullptr);
}

TEST_F(Heap, APushWithoutRoomIsSaidAndItsPopPopsNothing) {
    Heap_PushTag(kGame);
    void* filler = Fill();
    ASSERT_NE(filler, nullptr);
    // The raw count is 16, so taking off the header would give -16; the reported count stops at 0.
    EXPECT_EQ(Heap_GetFreeBytes(), 0) << "16 bytes left: never a negative count";

    CaptureStderr();
    EXPECT_EQ(Heap_PushTag(kMode), 0);
    EXPECT_EQ(GetCapturedStderr(), "[heap] no room for mark MODE\n");
    // The failed push is remembered by its tag. Without that, MODE would count as unknown, and its
    // pop would run to the oldest mark and free the filler.
    EXPECT_EQ(Heap_PopTag(kMode), 0);
    EXPECT_EQ(Heap_FindBlock(filler, nullptr), filler) << "the game's blocks live on";

    // Pop 0 takes a failed push made after the latest mark, not the mark.
    CaptureStderr();
    Heap_PushTag(kMode);
    GetCapturedStderr();
    EXPECT_EQ(Heap_PopTag(0), 0);
    EXPECT_EQ(Heap_FindBlock(filler, nullptr), filler);

    // A failed push below a later mark is passed over by pop 0 and found by its tag.
    CaptureStderr();
    Heap_PushTag(kMode);
    GetCapturedStderr();
    // With the filler gone there is room again, so the next push makes a real mark above the
    // failed one.
    Heap_Free(filler);
    const std::int32_t inGame = Heap_GetFreeBytes();
    Heap_PushTag(GAME_TAG('m', 'e', 'n', 'u'));
    void* menuBlock = Heap_Alloc(64, 1);
    EXPECT_EQ(Heap_PopTag(0), inGame);
    EXPECT_EQ(Heap_FindBlock(menuBlock, nullptr), nullptr);
    void* gameBlock = Heap_Alloc(64, 0);
    // This pop uses up the failed push's record and frees nothing, so it returns the current free
    // count.
    EXPECT_EQ(Heap_PopTag(kMode), Heap_GetFreeBytes());
    EXPECT_EQ(Heap_FindBlock(gameBlock, nullptr), gameBlock);
    ASSERT_NE(Heap_GetState()->latestMark, nullptr) << "GAME still stands";
    EXPECT_EQ(Heap_GetState()->failedPushCount, 0u);
}

TEST_F(Heap, FailedPushesAboveAPoppedMarkGoWithIt) {
    Heap_PushTag(kGame);
    void* filler = Fill();
    CaptureStderr();
    Heap_PushTag(kMode);
    GetCapturedStderr();
    // The failed MODE push came after GAME, so popping GAME must drop its record; a leftover one
    // would swallow a later pop of MODE.
    Heap_PopTag(kGame);
    EXPECT_EQ(Heap_GetState()->failedPushCount, 0u);
    EXPECT_EQ(Heap_FindBlock(filler, nullptr), nullptr);

    // Now MODE was never pushed: its pop keeps walking to the oldest mark.
    Heap_PushTag(kGame);
    Heap_Alloc(64, 0);
    // Adds back what the pop must free: 64 bytes of data, the block's 32-byte header and 64 bytes
    // for the GAME mark.
    const std::int32_t empty = Heap_GetFreeBytes() + 64 + 32 + 64;
    EXPECT_EQ(Heap_PopTag(kMode), empty);
}

TEST_F(Heap, BlocksAreFoundByAnyPointerIntoTheirData) {
    // The word is wider than 32 bits on purpose of the check below: Heap_FindBlock hands back its
    // low half, 0x55667788.
    auto* low = static_cast<std::uint8_t*>(Heap_AllocTagged(40, 0, 0x1122334455667788ull, nullptr));
    auto* high = static_cast<std::uint8_t*>(Heap_AllocTagged(20, 1, 7, nullptr));
    auto* gone = static_cast<std::uint8_t*>(Heap_Alloc(16, 1));
    Heap_Free(gone);
    auto* goneLow = static_cast<std::uint8_t*>(Heap_Alloc(16, 0));
    Heap_Free(goneLow);
    std::uint8_t outside[16] = {};
    struct Case {
        const char* name;
        const std::uint8_t* pointer;
        const void* block;
        std::uint32_t word;
    };
    // Rounding belongs to the block: 40 bytes become 48, so offset 47 is still found, and 20
    // become 32, so offset 31 is. A header byte belongs to no block.
    const Case cases[] = {
        {"side-0 start", low, low, 0x55667788u},  {"side-0 last byte", low + 47, low, 0x55667788u},
        {"side-0 header", low - 1, nullptr, 0},   {"side-1 last byte", high + 31, high, 7},
        {"freed side-1 block", gone, nullptr, 0}, {"freed side-0 block", goneLow, nullptr, 0},
        {"outside", outside, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t word = 0xDEAD;
        EXPECT_EQ(Heap_FindBlock(c.pointer, &word), c.block);
        // On a miss the output word keeps the value it had before the call.
        EXPECT_EQ(word, c.block != nullptr ? c.word : 0xDEADu);
    }
    EXPECT_EQ(Heap_GetBlockSizeChecked(low), 48u);
    EXPECT_EQ(Heap_GetBlockSizeChecked(high), 32u);
    EXPECT_EQ(Heap_GetBlockSizeChecked(goneLow), 0u) << "freed";
    EXPECT_EQ(Heap_GetBlockSizeChecked(outside), 0u);
    // The sentinel lies inside the heap but is no block, so its size is 0 as well.
    EXPECT_EQ(Heap_GetBlockSizeChecked(Heap_GetState()->topSentinel), 0u);
}

// A blob window over memory the heap hands out again would make its new bytes read as console data.
TEST_F(Heap, EveryTakenBlockDropsTheBlobWindowsOverIt) {
    struct Case {
        const char* name;
        std::int32_t side;
        void* (*take)(std::int32_t side);
    };
    const Case cases[] = {
        {"side 0", 0, [](std::int32_t side) { return Heap_Alloc(256, side); }},
        {"side 1", 1, [](std::int32_t side) { return Heap_AllocTagged(256, side, 1, nullptr); }},
        {"mark", 0,
         [](std::int32_t) -> void* {
             Heap_PushTag(kMode);
             return Heap_GetState()->latestMark;
         }},
        {"growth", 0,
         [](std::int32_t) -> void* {
             // A block of size 0 takes only its header and ends where the window begins, so it is
             // the growth that covers the window's 256 bytes.
             void* small = Heap_Alloc(0, 0);
             return Heap_ResizeLast(small, 256);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHeap heap;
        void* earlier = Heap_Alloc(256, c.side);
        const std::uint32_t link = Port_VblobAlloc(earlier, 256, 0x80400000);
        ASSERT_NE(link, 0u);
        Heap_Free(earlier);
        // The window goes when its memory is taken again, not when it is freed; until then the
        // link still leads to the old bytes.
        EXPECT_EQ(Port_VblobToHost(link + 16), static_cast<std::uint8_t*>(earlier) + 16)
            << "freeing keeps it";
        void* taken = c.take(c.side);
        // Each way of taking must land on the earlier block's address, or the lost window below
        // would prove nothing about it.
        ASSERT_EQ(taken, earlier);
        EXPECT_EQ(Port_VblobToHost(link + 16), nullptr);
        EXPECT_FALSE(Port_VblobContains(taken));
    }
}

} // namespace
} // namespace KorvaneTest
