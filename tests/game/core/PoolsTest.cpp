/*
 * Drives the pool and arena allocators over a small test heap and compares their bookkeeping with
 * sizes worked out by hand. The pool tests walk the free list itself after allocations and frees,
 * so they see splits and merges as well as the returned pointers. The arena tests follow the used
 * count, the cursor and the capacity, down to the bytes a shrink gives back to the heap. Both also
 * lay an address window over allocated memory and expect it to be gone once that memory is handed
 * out again or reset.
 */
#include "game/core/Pools.h"

#include "game/core/Heap.h"
#include "../GameFixtures.h"

#include "port/runtime/CodeAddresses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

struct FreeBlock {
    std::uintptr_t at;
    std::uint32_t size;
};

// Takes a snapshot of the list in link order. The addresses are those of the block headers, 16
// bytes before the data a caller gets.
std::vector<FreeBlock> FreeList(const MemPool* pool) {
    std::vector<FreeBlock> list;
    for (const PoolBlock* b = pool->freeHead; b != nullptr; b = b->next) {
        list.push_back({reinterpret_cast<std::uintptr_t>(b), b->size});
    }
    return list;
}

// The list stays in address order, inside the data area, with no two free blocks touching.
void ExpectOrderedAndCoalesced(const MemPool* pool) {
    const std::vector<FreeBlock> list = FreeList(pool);
    const auto start = reinterpret_cast<std::uintptr_t>(pool->dataStart);
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_GE(list[i].at, start);
        EXPECT_LE(list[i].at + list[i].size, start + static_cast<std::uint32_t>(pool->capacity));
        if (i > 0) {
            // Strictly greater: equality would mean two free blocks that touch and should have
            // been merged.
            EXPECT_GT(list[i].at, list[i - 1].at + list[i - 1].size) << "blocks " << i - 1 << " and " << i;
        }
    }
}

class Pools : public ::testing::Test {
  protected:
    TestHeap mHeap{256 * 1024};
};

TEST_F(Pools, AFreshPoolIsOneFreeBlockAndASmallRequestSplitsIt) {
    MemPool* pool = Pool_Create(0x10000, 0);
    ASSERT_NE(pool, nullptr);
    // The pool's own header takes 80 bytes of the request: 65536 - 80 = 65456.
    EXPECT_EQ(pool->capacity, 65456);
    EXPECT_EQ(Heap_GetBlockSize(pool), 0x10000u);
    ASSERT_EQ(FreeList(pool).size(), 1u);
    EXPECT_EQ(FreeList(pool)[0].size, 65456u);

    auto* data = static_cast<std::uint8_t*>(Pool_Alloc(pool, 56));
    EXPECT_EQ(data, pool->dataStart + 16);
    ASSERT_EQ(FreeList(pool).size(), 1u);
    // The block takes 56 bytes plus its 16-byte header, 72 in all, and the free rest starts right
    // behind it: 65456 - 72 = 65384.
    EXPECT_EQ(FreeList(pool)[0].at, reinterpret_cast<std::uintptr_t>(pool->dataStart) + 72);
    EXPECT_EQ(FreeList(pool)[0].size, 65384u);
    EXPECT_EQ(pool->lock.validCount, 1) << "the lock is free again";
}

TEST_F(Pools, FreeingInAnyOrderCoalescesBackToOneBlock) {
    MemPool* pool = Pool_Create(4096, 1);
    ASSERT_NE(pool, nullptr);
    const std::uint32_t sizes[] = {1, 24, 7, 100, 16, 300, 40, 3, 64, 8, 200, 12};
    // Seeded once, outside the loop, so the rounds free in different orders while a rerun of the
    // same build repeats them.
    std::mt19937 random(45);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<void*> taken;
        for (std::uint32_t size : sizes) {
            void* p = Pool_Alloc(pool, size);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u) << "room for a host pointer";
            taken.push_back(p);
        }
        std::shuffle(taken.begin(), taken.end(), random);
        for (std::size_t i = 0; i < taken.size(); ++i) {
            Pool_Free(pool, taken[i]);
            ExpectOrderedAndCoalesced(pool);
            // Holes left by early frees are used again, first fit.
            if (i == taken.size() / 2) {
                void* again = Pool_Alloc(pool, 8);
                ASSERT_NE(again, nullptr);
                Pool_Free(pool, again);
            }
        }
        const std::vector<FreeBlock> list = FreeList(pool);
        ASSERT_EQ(list.size(), 1u);
        // The full capacity in one block shows that neither rounding nor merging lost a byte over
        // the round.
        EXPECT_EQ(list[0].size, static_cast<std::uint32_t>(pool->capacity));
    }
    Pool_Free(pool, nullptr);
}

TEST_F(Pools, ABlockWithSixteenBytesOrLessToSpareIsHandedOutWhole) {
    MemPool* pool = Pool_Create(80 + 16 + 64 + 16 + 400, 0);
    ASSERT_NE(pool, nullptr);
    void* first = Pool_Alloc(pool, 64);
    // Keeps the hole from merging with the free space behind it; without it the hole would be far
    // larger than 80 bytes and each request would split it.
    void* wall = Pool_Alloc(pool, 8);
    Pool_Free(pool, first); // an 80-byte hole before the wall
    struct Case {
        std::uint32_t size;
        std::uint32_t taken;
    };
    // Each request adds a 16-byte header. 56 needs 72 and leaves 8, 48 needs 64 and leaves 16, and
    // both still get all 80 bytes. 40 needs 56 and leaves 24, enough for a free block of its own,
    // so the hole is split.
    const Case cases[] = {{64, 80}, {57, 80}, {56, 80}, {48, 80}, {40, 56}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        auto* p = static_cast<std::uint8_t*>(Pool_Alloc(pool, c.size));
        ASSERT_EQ(p, first);
        EXPECT_EQ(reinterpret_cast<PoolBlock*>(p - 16)->size, c.taken);
        Pool_Free(pool, p);
    }
    Pool_Free(pool, wall);
    EXPECT_EQ(FreeList(pool).size(), 1u);
}

TEST_F(Pools, RequestsLargerThanTheFreeSpaceAreRefused) {
    MemPool* pool = Pool_Create(1024, 0);
    const std::int32_t capacity = pool->capacity;
    // Sizes whose sum wraps in 32 bits: 0xFFFFFFFF + 16 gives 15, 0xFFFFFFF0 + 16 gives 0, and
    // 0xFFFFFFE9 + 16 wraps to 0 once rounded up to 8. The last one needs just one byte more than
    // the capacity.
    for (std::uint32_t size : {0xFFFFFFFFu, 0xFFFFFFF0u, 0xFFFFFFE9u, std::uint32_t(capacity) - 15}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(Pool_Alloc(pool, size), nullptr);
        ASSERT_EQ(FreeList(pool).size(), 1u);
        EXPECT_EQ(FreeList(pool)[0].size, static_cast<std::uint32_t>(capacity));
    }
    EXPECT_NE(Pool_Alloc(pool, static_cast<std::uint32_t>(capacity) - 16), nullptr) << "the whole area fits";
    EXPECT_EQ(Pool_Alloc(pool, 1), nullptr);
    EXPECT_EQ(Pool_Alloc(nullptr, 8), nullptr);
    EXPECT_EQ(Pool_Create(0x7FFFFFFF, 0), nullptr) << "more than the heap";
    EXPECT_EQ(Pool_Create(64, 0), nullptr) << "no room for a block";
}

TEST_F(Pools, TheSystemPoolServesOnceTheBootMadeIt) {
    ASSERT_EQ(gSystemPool, nullptr);
    EXPECT_EQ(Pool_AllocSystem(16), nullptr);
    Pool_FreeSystem(nullptr);
    gSystemPool = Pool_Create(0x10000, 0);
    void* p = Pool_AllocSystem(16);
    EXPECT_EQ(p, gSystemPool->dataStart + 16);
    Pool_FreeSystem(p);
    EXPECT_EQ(FreeList(gSystemPool)[0].size, 65456u);
    // The pool lives in this test's heap, so the global must not outlast it.
    gSystemPool = nullptr;
}

TEST_F(Pools, ATakenPoolBlockDropsTheBlobWindowsOverIt) {
    MemPool* pool = Pool_Create(1024, 0);
    void* earlier = Pool_Alloc(pool, 256);
    const std::uint32_t link = Port_VblobAlloc(earlier, 256, 0x80400000);
    ASSERT_NE(link, 0u);
    Pool_Free(pool, earlier);
    // Getting the same address back is what puts the new block over the old window; elsewhere the
    // last check would prove nothing.
    ASSERT_EQ(Pool_Alloc(pool, 256), earlier);
    EXPECT_EQ(Port_VblobToHost(link), nullptr);
}

TEST_F(Pools, ArenaAllocationsAreAlignedAndRefuseNothingOrTooMuch) {
    Arena* arena = Arena_Create(1024, 0);
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(arena->capacity, 1024 - 32);
    EXPECT_EQ(arena->base, reinterpret_cast<std::uint8_t*>(arena) + 32);
    EXPECT_EQ(Arena_Alloc(arena, 0, 1), nullptr) << "nothing is taken";
    EXPECT_EQ(arena->used, 0);

    // Alignments are of the absolute address, and the heap's blocks are only 16-aligned: where the
    // base falls against 64 depends on where the tree's allocator put the heap's buffer. The rows
    // count from the first 64-aligned byte, `lead` bytes past the base.
    const auto lead = static_cast<std::int64_t>((64 - reinterpret_cast<std::uintptr_t>(arena->base) % 64) % 64);
    Arena_SetUsed(arena, lead + 4); // 4 past a 64-byte boundary
    auto* p = static_cast<std::uint8_t*>(Arena_Alloc(arena, 10, 16));
    EXPECT_EQ(p, arena->base + lead + 16);
    EXPECT_EQ(arena->used, lead + 4 + 22);
    EXPECT_EQ(arena->cursor, arena->base + lead + 26);

    struct Case {
        std::uint32_t size;
        std::int32_t alignment;
        std::int64_t usedAfter; // past the 64-aligned byte; -1: refused
    };
    const auto room = static_cast<std::uint32_t>(1024 - 32 - 80 - lead); // what is left after the 0-byte row
    // The rows build on each other, starting at 26. Alignments of 0 and below add no padding: 26 +
    // 1 = 27, then 30. Alignment 8 pads 30 to 32 and ends at 34; 64 pads to 64 and ends at 72. A
    // 0-byte request at 72 with alignment 4 would take nothing and is refused, but with 16 it
    // takes 8 bytes of padding and succeeds at 80.
    const Case cases[] = {
        {1, 0, 27},
        {3, -4, 30},
        {2, 8, 34},
        {8, 64, 72},
        {0, 4, -1},
        {0, 16, 80},
        {0xFFFFFFFFu, 1, -1},
        // 64 bits: the padding must not turn a request of nearly 4 GiB into 32 bytes.
        {0xFFFFFFF0u, 64, -1},
        {room + 1, 1, -1},
        {room, 1, 1024 - 32 - lead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + " alignment " + std::to_string(c.alignment));
        const std::int64_t before = arena->used;
        void* q = Arena_Alloc(arena, c.size, c.alignment);
        if (c.usedAfter < 0) {
            EXPECT_EQ(q, nullptr);
            EXPECT_EQ(arena->used, before);
            continue;
        }
        ASSERT_NE(q, nullptr);
        // Also keeps the remainder below from dividing by zero.
        if (c.alignment > 0) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(q) % static_cast<std::uint32_t>(c.alignment), 0u);
        }
        EXPECT_EQ(arena->used, lead + c.usedAfter);
    }
}

TEST_F(Pools, AnArenaShrinksToTheBytesUsedAndResetsToEmpty) {
    Arena* arena = Arena_Create(4096, 0);
    ASSERT_NE(arena, nullptr);
    Arena_SetUsed(arena, 5000);
    EXPECT_EQ(arena->used, 0) << "beyond the capacity: ignored";
    Arena_SetUsed(arena, 100);
    const std::int32_t free = Heap_GetFreeBytes();
    Arena_ShrinkToFit(arena);
    // The 32-byte header and 100 used bytes make 132, which the heap rounds up to 144; the
    // capacity becomes 144 - 32 = 112, a little more than was used.
    EXPECT_EQ(Heap_GetBlockSize(arena), 144u);
    EXPECT_EQ(arena->capacity, 112);
    EXPECT_EQ(Heap_GetFreeBytes(), free + 4096 - 144);

    Heap_Alloc(16, 0); // no longer the newest block
    Arena_ShrinkToFit(arena);
    EXPECT_EQ(arena->capacity, 112);

    const std::uint32_t link = Port_VblobAlloc(arena->base, 64, 0x80400000);
    Arena_Reset(arena);
    EXPECT_EQ(arena->used, 0);
    EXPECT_EQ(arena->cursor, arena->base);
    EXPECT_EQ(Port_VblobToHost(link), nullptr);

    alignas(8) std::uint8_t buffer[70];
    Arena_Init(buffer, sizeof buffer);
    // The 70 bytes are cut down to 68, a multiple of 4, before the 32-byte header is taken off.
    EXPECT_EQ(reinterpret_cast<Arena*>(buffer)->capacity, 68 - 32);
}

} // namespace
} // namespace KorvaneTest
