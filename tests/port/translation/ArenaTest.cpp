/*
 * Checks how arena blocks go from allocation through retirement to release. A cache clear, or an
 * oversized arena reaching the end of its frame, retires the current arena; after a delay counted
 * in frames its blocks become pending, and a later pass keeps those reachable from the game heap
 * and drops the rest. The fixture supplies that heap, and Port_ArenaEndFrame is the clock that
 * moves each stage on.
 */
#include "port/runtime/GameInterface.h"
#include "port/runtime/TranslationArena.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The release pass scans a fake game heap; PORT_ARENA_STRESS makes it run every 8 frames after 1.
struct ArenaFixture : ::testing::Test {
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(4096, 0);
    GameInterface game{};
    KorvaneTest::ScopedEnv stress{"PORT_ARENA_STRESS", "1"};

    void SetUp() override {
        Port::ResetArenaForTests();
        game.heap = heap.data();
        game.heapSize = heap.size();
        Port_InstallGameInterface(&game);
    }
    void TearDown() override {
        Port_InstallGameInterface(nullptr);
        Port::SetGameQuiescentQuery(nullptr);
        Port::ResetArenaForTests();
    }
    // Plants a pointer where the scan will find it: slot 3 is heap bytes 24 to 31. The slot must
    // stay below 512, since the heap has 4096 bytes.
    void Hold(std::size_t slot, const void* p) {
        const auto v = reinterpret_cast<std::uintptr_t>(p);
        std::memcpy(heap.data() + 8 * slot, &v, 8);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Port_ArenaEndFrame();
        }
    }
};

TEST_F(ArenaFixture, BlocksReferencedFromTheHeapSurviveUntilReleased) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(Port_ArenaAlloc(24)) % 16, 0u);
    void* kept = Port_ArenaAlloc(32);
    void* chained = Port_ArenaAlloc(32);
    void* dropped = Port_ArenaAlloc(32);
    std::memcpy(kept, &chained, 8); // only reachable through the kept block
    Hold(3, kept);
    (void)dropped;
    Port_ClearTranslationCaches();
    EXPECT_EQ(Port::GetArenaStatistics().retiredArenas, 1u);
    Frames(1);
    // The 24-byte block from the alignment check counts too, hence 4. Under the stress setting one
    // frame makes them pending, and the pass falls within the next eight.
    EXPECT_EQ(Port::GetArenaStatistics().pendingBlocks, 4u);
    Frames(8);
    EXPECT_EQ(Port::GetArenaStatistics().survivors, 2u) << "the held block and the one it points to";

    Hold(3, nullptr);
    Port_ArenaAlloc(8);
    Port_ClearTranslationCaches();
    Frames(9);
    EXPECT_EQ(Port::GetArenaStatistics().survivors, 0u);
}

TEST_F(ArenaFixture, NothingRetiredOnlyCountsFrames) {
    Frames(3);
    const Port::ArenaStatistics s = Port::GetArenaStatistics();
    EXPECT_EQ(s.frame, 3u);
    EXPECT_EQ(s.pendingBlocks + s.retiredArenas + s.survivors, 0u);
}

TEST_F(ArenaFixture, ABigArenaIsRetiredAtTheEndOfItsFrame) {
    Port_ArenaAlloc(0x2000001);
    Frames(1);
    EXPECT_EQ(Port::GetArenaStatistics().currentBlocks, 0u);
    EXPECT_EQ(Port::GetArenaStatistics().retiredArenas, 1u);
}

TEST_F(ArenaFixture, ThePassWaitsWhileGameThreadsMayRun) {
    static bool quiet;
    quiet = false; // set anew: the test may run again in the same process
    Port::SetGameQuiescentQuery([] { return quiet; });
    Port_ArenaAlloc(16);
    Port_ClearTranslationCaches();
    Frames(10);
    EXPECT_EQ(Port::GetArenaStatistics().pendingBlocks, 1u) << "postponed";
    quiet = true;
    // The postponed pass runs at the next frame's end once the query allows it, not another 8
    // frames later. Nothing on the heap names the block, so it goes.
    Frames(1);
    EXPECT_EQ(Port::GetArenaStatistics().pendingBlocks, 0u);
}

} // namespace

TEST(ArenaDelay, RetiredArenasWaitFourFrames) {
    KorvaneTest::ScopedEnv stress("PORT_ARENA_STRESS", std::nullopt);
    Port::ResetArenaForTests();
    Port_ArenaAlloc(16);
    Port_ClearTranslationCaches();
    for (int i = 0; i < 3; ++i) {
        Port_ArenaEndFrame();
    }
    // Three frames leave the arena retired as a whole; the fourth turns its single block into a
    // pending one.
    EXPECT_EQ(Port::GetArenaStatistics().retiredArenas, 1u);
    Port_ArenaEndFrame();
    EXPECT_EQ(Port::GetArenaStatistics().retiredArenas, 0u);
    EXPECT_EQ(Port::GetArenaStatistics().pendingBlocks, 1u);
    Port::ResetArenaForTests();
}
