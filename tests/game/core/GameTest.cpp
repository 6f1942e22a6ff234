/*
 * Checks that installing the game's interface hands the runtime the game's own functions and
 * tables, and that boot lays out memory as expected. The first test compares the installed entries
 * by address, the second runs the boot memory setup and measures the heap it leaves, and the third
 * goes through the runtime, resolving segment addresses against a real heap block. The interface,
 * segment table, heap and loader queue are shared state, so each test puts back what it changed.
 */
#include "game/core/Game.h"

#include "game/core/Boot.h"
#include "game/core/CrashScreen.h"
#include "game/core/Dma.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/Scheduler.h"
#include "game/core/Segments.h"
#include "game/core/Video.h"
#include "game/audio/AudioThread.h"
#include "../GameFixtures.h"

#include "port/runtime/DisplayListTranslation.h"
#include "port/runtime/GameInterface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace KorvaneTest {
namespace {

class GameInstall : public ::testing::Test {
  protected:
    // Both the interface and the segment table outlive a test. Segment 6 must be cleared because
    // it points into a test heap that is gone once the test body ends.
    ~GameInstall() override {
        Port_InstallGameInterface(nullptr);
        gSegments[6] = SegmentEntry{};
    }
    TranslationDrops mDrops;
};

TEST_F(GameInstall, TheRuntimeGetsTheHeapTablesConversionsAndTheBootEntries) {
    Game_InstallInterface();
    const GameInterface* g = Port_Game();
    EXPECT_EQ(g->Heap_Free, &Heap_Free);
    // The runtime gets the checked lookup, which answers 0 for a pointer that is no live block,
    // not the plain Heap_GetBlockSize.
    EXPECT_EQ(g->Heap_GetBlockSize, &Heap_GetBlockSizeChecked);
    EXPECT_EQ(g->Addr_ToHost, &Addr_ToHost);
    EXPECT_EQ(g->Fragment_ToHost, &Fragment_ToHost);
    EXPECT_EQ(g->segments, gSegments);
    EXPECT_EQ(g->fragments, gFragmentSlots);
    EXPECT_EQ(g->heap, Game_HeapBuffer());
    EXPECT_EQ(g->heapSize, GAME_HEAP_BUFFER_SIZE);
    EXPECT_EQ(g->Pool_InitSystem, &Boot_InitMemory);
    EXPECT_EQ(g->Video_SetMode, &Video_SetMode);
    EXPECT_EQ(g->Dma_StartThread, &Dma_StartThread);
    EXPECT_EQ(g->Sched_StartThread, &Sched_Start);
    EXPECT_EQ(g->Video_StartThread, &Video_Start);
    EXPECT_EQ(g->FbErase_StartThread, &FbEraser_Start);
    EXPECT_EQ(g->GameFlow_MainThread, &GameMain_Thread);
    EXPECT_EQ(g->Crash_StartThread, &Crash_Init);
    EXPECT_EQ(g->Audio_StartThread, &Audio_StartThread);
    EXPECT_EQ(Port_HasGameCode(), 1);
}

// The boot's memory: the heap over the whole game buffer, the loader's queue and the system pool in
// the heap's bottom.
TEST(Boot, TheHeapCoversTheGameBufferWithTheSystemPoolAtItsBottom) {
    Dma_ResetForTests();
    // Capacity 0 here makes the 1 expected below the work of Boot_InitMemory and not of an earlier
    // test.
    ASSERT_EQ(Dma_LoaderQueue()->capacity, 0);
    Boot_InitMemory();
    const GameHeap& heap = *Heap_GetState();
    EXPECT_GE(heap.lowestData, Game_HeapBuffer());
    EXPECT_LE(reinterpret_cast<std::uint8_t*>(heap.topSentinel), Game_HeapBuffer() + GAME_HEAP_BUFFER_SIZE);
    EXPECT_EQ(Heap_FindBlock(gSystemPool, nullptr), gSystemPool) << "a heap block";
    EXPECT_EQ(Heap_GetBlockSize(gSystemPool), 0x10000u);
    EXPECT_LT(Heap_GetFreeBytes(), static_cast<std::int32_t>(GAME_HEAP_BUFFER_SIZE - 0x10000));
    // The heap's fixed cost of 96 bytes, the pool block's 32-byte header and the rounding of both
    // buffer ends to 16 stay below 256 together.
    EXPECT_GT(Heap_GetFreeBytes(), static_cast<std::int32_t>(GAME_HEAP_BUFFER_SIZE - 0x10000 - 256));
    EXPECT_EQ(Dma_LoaderQueue()->capacity, 1);
    EXPECT_NE(Pool_AllocSystem(56), nullptr);
    // The pool lives in the heap that is dropped next, so the pointer must not outlast it.
    gSystemPool = nullptr;
    Heap_Init(nullptr, nullptr);
    Dma_ResetForTests();
}

// The runtime's display-list translation reads the game's segment table and bounds a segment by its
// heap block: a list bound with a larger size than its block ends where the block does.
TEST_F(GameInstall, TheRuntimeTranslatesThroughTheGamesSegmentsAndHeap) {
    Game_InstallInterface();
    TestHeap heap;
    auto* block = static_cast<std::uint8_t*>(Heap_Alloc(16, 0));
    const std::uint8_t endList[8] = {0xDF, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(block, endList, sizeof endList);
    std::memcpy(block + 8, endList, sizeof endList);
    // The segment claims 0x1000 bytes while its block holds 16. Offset 0 is inside both; offset
    // 0x40 (64) is inside the segment but past the block, so that address comes back unchanged.
    Segment_Set(6, block, 0x1000);

    const DisplayCommand* list = Port_ResolveDisplayList(0x06000000);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list[0].w0 >> 24, 0xDFu);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(Port_ResolveDisplayList(0x06000040)), 0x06000040u)
        << "past the heap block: left unresolved";
}

} // namespace
} // namespace KorvaneTest
