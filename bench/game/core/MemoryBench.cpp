/*
 * Times heap block pairs, nested heap marks, pool block pairs and the translation of game
 * addresses to host pointers. The heap and pool benchmarks each hold a BenchHeap, which sets up
 * the global heap over its own buffer and takes it down at scope exit. Their loops also pass a
 * counter to the queue-emptying helper, because the renderer is told of the blocks they take. The
 * address benchmark uses no heap; it installs segments, slots and overlay tables and removes them
 * at its end.
 */
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/Segments.h"

#include "orro/interpreter/RenderTargets.h"
#include "port/runtime/GameTables.h"
#include "port/runtime/Overlays.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t kHeapBytes = 16 * 1024 * 1024;

// Every taken block is told to the renderer, whose queue the interpreter empties once a frame; with
// no interpreter here it is emptied every few thousand blocks instead.
void EmptyTheRenderersQueue(std::size_t& counter) {
    // Acts only when the count lands exactly on a multiple of 4096, so callers that add to the
    // counter themselves must not step over those values.
    if (++counter % 4096 == 0) {
        Orro::ResetRenderTargetQueueForTests();
    }
}

struct BenchHeap {
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(kHeapBytes);
    BenchHeap() { Heap_Init(buffer.data(), buffer.data() + buffer.size()); }
    // The destructor body runs before the members are destroyed, so the heap loses its bounds
    // while the buffer still exists.
    ~BenchHeap() {
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
    }
};

void BM_HeapAllocFreePair(benchmark::State& state) {
    BenchHeap heap;
    const auto side = static_cast<std::int32_t>(state.range(0));
    // A few live blocks below, as the game keeps its resident ones.
    for (int i = 0; i < 16; ++i) {
        Heap_Alloc(256, side);
    }
    std::size_t counter = 0;
    for (auto _ : state) {
        void* block = Heap_Alloc(96, side);
        benchmark::DoNotOptimize(block);
        // Freeing inside the loop brings the heap back to the same 16 live blocks before the next
        // iteration.
        Heap_Free(block);
        EmptyTheRenderersQueue(counter);
    }
}
BENCHMARK(BM_HeapAllocFreePair)->Arg(0)->Arg(1)->ArgName("side");

// 64 nested marks pushed and popped again; one iteration is 64 pairs.
void BM_HeapPushPopNestedMarks(benchmark::State& state) {
    BenchHeap heap;
    std::size_t counter = 0;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) {
            Heap_PushTag(GAME_TAG('N', 'S', 'T', i));
        }
        // Marks nest, so they are popped in the reverse order of the pushes, 63 down to 0.
        for (int i = 63; i >= 0; --i) {
            benchmark::DoNotOptimize(Heap_PopTag(GAME_TAG('N', 'S', 'T', i)));
        }
        // With the increment in the call below, each iteration adds 64. As 64 divides 4096, the
        // queue is emptied every 64 iterations.
        counter += 63;
        EmptyTheRenderersQueue(counter);
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_HeapPushPopNestedMarks);

// 200 live blocks of mixed sizes with holes between them; each pair walks the free list.
void BM_PoolAllocFreeWith200LiveBlocks(benchmark::State& state) {
    BenchHeap heap;
    MemPool* pool = Pool_Create(0x10000, 0);
    std::vector<void*> blocks;
    for (int i = 0; i < 400; ++i) {
        // Sizes run from 8 to 103 bytes: block 3 asks for 8 + 111 % 96 = 23.
        blocks.push_back(Pool_Alloc(pool, static_cast<std::uint32_t>(8 + (i * 37) % 96)));
    }
    for (std::size_t i = 0; i < blocks.size(); i += 2) {
        Pool_Free(pool, blocks[i]);
    }
    const std::uint32_t sizes[] = {16, 48, 24, 72, 8, 96, 40, 64};
    std::size_t counter = 0;
    for (auto _ : state) {
        // The counter also picks the size. EmptyTheRenderersQueue advances it by one each
        // iteration, so the eight sizes are used in turn.
        void* p = Pool_Alloc(pool, sizes[counter % 8]);
        benchmark::DoNotOptimize(p);
        Pool_Free(pool, p);
        EmptyTheRenderersQueue(counter);
    }
}
BENCHMARK(BM_PoolAllocFreeWith200LiveBlocks);

std::uint32_t NoEntry(std::uint32_t, void*) {
    return 0;
}

// Segmented addresses, then overlay addresses of a statically linked overlay among 88.
void BM_AddrToHost(benchmark::State& state) {
    // Holds 16 ranges of 1 MiB, so SEGMENT_COUNT may not exceed 16. The slots below reuse the
    // first eight ranges.
    static std::vector<std::uint8_t> memory(16 * 0x100000);
    for (std::uint32_t i = 1; i < SEGMENT_COUNT; ++i) {
        Segment_Set(i, memory.data() + i * 0x100000, 0x100000);
    }
    std::vector<FragmentRegistryEntry> fragments;
    for (std::uint32_t i = 0; i < 88; ++i) {
        fragments.push_back({0x100000 + i * 0x10000, 0x81000000 + i * 0x100000, NoEntry, "fragment"});
    }
    // A closing record of zeros and nulls, left out of the count of 88.
    fragments.push_back({0, 0, nullptr, nullptr});
    GameTables tables{};
    tables.fragments = fragments.data();
    tables.fragmentCount = 88;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    for (std::uint32_t slot = 0; slot < 8; ++slot) {
        FragmentSlot_Set(slot, memory.data() + slot * 0x100000, 0x100000);
        // Slots 0 to 7 take entries 80 to 87: slot 3 gets the ROM offset 0x100000 + 83 * 0x10000 =
        // 0x630000.
        Port_FragmentAssignSlot(slot, fragments[80 + slot].romOffset);
    }
    const bool overlays = state.range(0) == 1;
    std::uint32_t i = 0;
    for (auto _ : state) {
        // The step is odd, so the low 16 bits pass through all 65536 offsets before one repeats.
        // The first value, 0x9E37, gives the overlay address 0x81309E37 or the segmented address
        // 0x08009E37.
        i += 0x9E37;
        const std::uint32_t address = overlays ? 0x81000000u + ((i >> 4) & 7) * 0x100000 + (i & 0xFFFF)
                                               : ((1 + (i & 7)) << 24) + (i & 0xFFFF);
        benchmark::DoNotOptimize(Addr_ToHost(address));
    }
    for (std::uint32_t s = 0; s < SEGMENT_COUNT; ++s) {
        Segment_Clear(s);
    }
    for (std::uint32_t slot = 0; slot < 8; ++slot) {
        FragmentSlot_Clear(slot);
    }
    // The tables and the fragment list are locals, so they are uninstalled before they go out of
    // scope.
    Port_InstallGameTables(nullptr);
    Port::ResetOverlaysForTests();
}
BENCHMARK(BM_AddrToHost)->Arg(0)->Arg(1)->ArgName("overlay");

} // namespace
