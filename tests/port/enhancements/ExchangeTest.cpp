/*
 * Tests the slots that hand the latest snapshot from one thread to another, along with the kept
 * trainer pictures and the picture target of each side. A publish stamps the time, and a read
 * succeeds only while the snapshot is recent enough, so the timing tests replace the clock with
 * one they move by hand. Clock, snapshots, pictures and targets outlive a test, so those that
 * change them put them back at the end.
 */
#include "port/enhancements/Exchange.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>

namespace {

using Port::Enhancements::SnapshotSlot;

// Nanoseconds, as the slots count them: 250 ms is 250'000'000.
std::int64_t sNow = 0;

std::int64_t FakeNow() {
    return sNow;
}

struct Sample {
    std::int32_t a;
    std::int32_t b;
};

TEST(Exchange, ASnapshotIsFreshFor250Milliseconds) {
    Port::Enhancements::SetExchangeClockForTests(FakeNow);
    SnapshotSlot<Sample> slot;
    Sample out{7, 7};
    sNow = 1'000'000'000;
    EXPECT_FALSE(slot.Read(&out)) << "nothing published";
    slot.Publish({1, 2});
    const struct {
        std::int64_t afterMs;
        bool fresh;
    } cases[] = {{0, true}, {249, true}, {250, true}, {251, false}};
    // The limit itself still counts as fresh, so 250 ms reads and 251 ms does not.
    for (const auto& c : cases) {
        sNow = 1'000'000'000 + c.afterMs * 1'000'000;
        out = {7, 7};
        EXPECT_EQ(slot.Read(&out), c.fresh) << c.afterMs;
        EXPECT_EQ(out.a, c.fresh ? 1 : 7) << "untouched when stale";
    }
    Port::Enhancements::SetExchangeClockForTests(nullptr);
}

// A reader never sees half of a snapshot while another thread publishes.
TEST(Exchange, PublishAgainstReadNeverTears) {
    // All 64 numbers of a snapshot are equal, so a copy mixed from two publishes shows as an
    // element that differs from the first.
    SnapshotSlot<std::array<std::int32_t, 64>> slot;
    std::atomic<bool> stop{false};
    std::thread publisher([&] {
        std::array<std::int32_t, 64> snapshot{};
        for (std::int32_t n = 0; !stop.load(); ++n) {
            snapshot.fill(n);
            slot.Publish(snapshot);
        }
    });
    int torn = 0;
    for (int i = 0; i < 20000; ++i) {
        std::array<std::int32_t, 64> out{};
        // Reads before the first publish fail and are passed over.
        if (slot.Read(&out)) {
            for (const std::int32_t v : out) {
                torn += v != out[0] ? 1 : 0;
            }
        }
    }
    // Must come before the join, since the publisher loops until it sees the flag.
    stop.store(true);
    publisher.join();
    EXPECT_EQ(torn, 0);
}

// Each kind has its own slot: a publish of one makes only that kind readable, copied whole, until
// it grows stale.
TEST(Exchange, EachSnapshotKindHasItsOwnSlot) {
    Port::Enhancements::SetExchangeClockForTests(FakeNow);
    Port::Enhancements::ResetSnapshotsForTests();
    sNow = 5'000'000'000;
    auto bars = std::make_unique<SummaryBarsSnapshot>();
    auto memory = std::make_unique<MemoryScreenSnapshot>();
    SeedEntryState seed{};
    EXPECT_FALSE(Enh_ReadSummaryBars(bars.get()));
    EXPECT_FALSE(Enh_ReadMemoryScreen(memory.get()));
    EXPECT_FALSE(Enh_ReadSeedEntry(&seed));

    bars->viewer = 1;
    bars->sides[1].cards[5].species = 77;
    std::strcpy(bars->itemNames[1][5], "CLAW");
    bars->orderSelect = 1;
    Enh_PublishSummaryBars(bars.get());
    seed.shownSeed = 0xDEADBEEF;
    seed.showLast = 1;
    Enh_PublishSeedEntry(&seed);

    auto barsOut = std::make_unique<SummaryBarsSnapshot>();
    SeedEntryState seedOut{};
    memory->teamCount = 9;
    // Exactly at the limit, so both published kinds are still readable.
    sNow += 250'000'000;
    ASSERT_TRUE(Enh_ReadSummaryBars(barsOut.get()));
    EXPECT_EQ(std::memcmp(barsOut.get(), bars.get(), sizeof *bars), 0) << "copied whole";
    ASSERT_TRUE(Enh_ReadSeedEntry(&seedOut));
    EXPECT_EQ(seedOut.shownSeed, 0xDEADBEEFu);
    EXPECT_EQ(seedOut.showLast, 1);
    EXPECT_FALSE(Enh_ReadMemoryScreen(memory.get())) << "never published";
    EXPECT_EQ(memory->teamCount, 9) << "untouched";

    memory->team[5].iconId = 0x1000000 + 77;
    Enh_PublishMemoryScreen(memory.get());
    // One more millisecond makes the bars 251 ms old, while the memory screen is only 1 ms old:
    // each slot keeps its own time.
    sNow += 1'000'000;
    EXPECT_FALSE(Enh_ReadSummaryBars(barsOut.get())) << "251 ms after its publish";
    auto memoryOut = std::make_unique<MemoryScreenSnapshot>();
    ASSERT_TRUE(Enh_ReadMemoryScreen(memoryOut.get()));
    EXPECT_EQ(memoryOut->team[5].iconId, 0x1000000 + 77);
    Port::Enhancements::ResetSnapshotsForTests();
    Port::Enhancements::SetExchangeClockForTests(nullptr);
}

TEST(Exchange, TrainerPicturesAreKeptFromTheirFirstPut) {
    Port::Enhancements::ResetTrainerPicturesForTests();
    // Four bytes a pixel. The two pictures differ in width as well as colour, so the size also
    // tells which one was kept.
    const std::uint8_t red[4 * 2] = {255, 0, 0, 255, 255, 0, 0, 255};
    const std::uint8_t blue[4 * 3] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    std::uint32_t width = 9;
    std::uint32_t height = 9;
    EXPECT_EQ(Enh_GetTrainerPicture(0x701, &width, &height), nullptr);
    EXPECT_EQ(width, 9u);
    // A width of 0 or a negative height is refused and does not take the id, so the red picture
    // below still counts as the first.
    Enh_PutTrainerPicture(0x701, red, 0, 1);
    Enh_PutTrainerPicture(0x701, red, 2, -1);
    EXPECT_FALSE(Enh_HasTrainerPicture(0x701)) << "no picture of zero size";
    Enh_PutTrainerPicture(0x701, red, 2, 1);
    Enh_PutTrainerPicture(0x701, blue, 3, 1);
    const std::uint8_t* pixels = Enh_GetTrainerPicture(0x701, &width, &height);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 2u);
    EXPECT_EQ(height, 1u);
    EXPECT_EQ(pixels[0], 255) << "the first put wins";
    Port::Enhancements::ResetTrainerPicturesForTests();
}

TEST(Exchange, PictureTargetsPerSide) {
    EXPECT_EQ(Enh_GetSummaryBarsTarget(2), 0);
    Port::Enhancements::SetSummaryBarsTarget(1, 42);
    // Side 5 is ignored rather than wrapped round to side 1, which keeps its 42.
    Port::Enhancements::SetSummaryBarsTarget(5, 43);
    EXPECT_EQ(Enh_GetSummaryBarsTarget(1), 42);
    EXPECT_EQ(Enh_GetSummaryBarsTarget(-1), 0);
    Port::Enhancements::SetSummaryBarsTarget(1, 0);
}

} // namespace
