/*
 * Checks the table of scene assets: where it gets its memory, what its lookups answer for empty
 * and outside slots, how list loading counts heap use, and how records are found inside an
 * archive. The table's slots are numbered 0 to 226, and lookups at 227 answer null or zero. The
 * loading test runs with no models present, so it checks the accounting and not the contents.
 */
#include "game/core/SceneAssets.h"

#include "../GameFixtures.h"

#include "game/core/Heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

TEST(SceneAssets, TheTableComesFromTheArenaZeroedAndAnswersNothingBeyondIt) {
    // The arena's header and its data share this buffer; 6,000 bytes hold one table but not two.
    alignas(16) std::uint8_t buffer[6000];
    Arena_Init(buffer, sizeof buffer);
    auto* arena = reinterpret_cast<Arena*>(buffer);
    SceneAssetTable* table = SceneAsset_CreateTable(arena, nullptr);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(table) % 4, 0u);
    EXPECT_EQ(SceneAsset_Get(table, 0), nullptr);
    EXPECT_EQ(SceneAsset_CreateTable(arena, nullptr), nullptr) << "no room for a second";
    EXPECT_EQ(SceneAsset_CreateTable(nullptr, nullptr), nullptr);

    table->slots[226].object = buffer;
    table->slots[226].handle = 9;
    EXPECT_EQ(SceneAsset_Get(table, 226), buffer);
    EXPECT_EQ(SceneAsset_GetHandle(table, 226), 9);
    EXPECT_EQ(SceneAsset_Get(table, 227), nullptr);
    EXPECT_EQ(SceneAsset_GetHandle(table, 227), 0);
    EXPECT_EQ(SceneAsset_GetRoot(table, 226), 9u);
    EXPECT_EQ(SceneAsset_GetRoot(table, 227), 0u);
    EXPECT_EQ(SceneAsset_GetRoot(table, 225), 0u) << "an empty slot";
    EXPECT_EQ(SceneAsset_Get(table, -1), nullptr);
    // Given an existing table, the call needs no arena: it clears that table and returns it.
    EXPECT_EQ(SceneAsset_CreateTable(nullptr, table), table);
    EXPECT_EQ(SceneAsset_Get(table, 226), nullptr) << "zeroed again";
}

// No model banks are in this build: each load takes the heap of its emptied arena and no more, and
// counts it.
TEST(SceneAssets, LoadsCountTheHeapTheyTakeAndListsEndAtBit15) {
    TestHeap heap(1 << 20);
    SceneAssetTable table{};
    // The first entry already has bit 15 set, so nothing is loaded and that entry is the return
    // value.
    const std::int16_t none[] = {static_cast<std::int16_t>(0x8000)};
    EXPECT_EQ(SceneAsset_LoadList(&table, none), static_cast<std::int16_t>(0x8000));
    EXPECT_EQ(table.totalBytes, 0);

    const std::int32_t before = Heap_GetFreeBytes();
    // Slots 3 and 226 are loaded, 500 lies past the last slot, and -2 has bit 15 set and ends the
    // list.
    const std::int16_t ids[] = {3, 226, 500, -2};
    EXPECT_EQ(SceneAsset_LoadList(&table, ids), -2);
    EXPECT_GT(table.slots[3].bytesUsed, 0);
    EXPECT_LT(table.slots[3].bytesUsed, 256) << "the arena kept only what it used";
    EXPECT_EQ(table.totalBytes, table.slots[3].bytesUsed + table.slots[226].bytesUsed) << "500 is ignored";
    EXPECT_EQ(before - Heap_GetFreeBytes(), table.totalBytes);
    EXPECT_EQ(SceneAsset_Get(&table, 3), nullptr);
}

TEST(SceneAssets, ArchiveRecordsLieAfterTheEntrysHeaderAndInsideIt) {
    // An embedded archive of six entries; entry 1 holds a 4-byte header and two 152-byte records.
    const std::uint32_t tableEnd = sizeof(AssetArchive) + 6 * sizeof(AssetArchiveEntry);
    std::vector<std::uint8_t> bytes(tableEnd + 6 * 400);
    auto* archive = reinterpret_cast<AssetArchive*>(bytes.data());
    archive->flags = ASSET_ARCHIVE_EMBEDDED;
    archive->count = 6;
    for (std::uint32_t n = 0; n < 6; ++n) {
        // Offsets count from the start of the archive.
        archive->entries[n].offset = tableEnd + n * 400;
        // Entry 1 is 4 + 2 x 152 = 308 bytes long, though the next starts 400 on; record 2 would
        // begin at byte 308, the very end.
        archive->entries[n].size = n == 1 ? 4 + 2 * 152 : 400;
    }
    std::uint8_t* entry1 = bytes.data() + tableEnd + 400;
    EXPECT_EQ(SceneAsset_GetArchiveEntry(archive, 1), entry1);
    EXPECT_EQ(SceneAsset_GetArchiveEntry(archive, 4), bytes.data() + tableEnd + 1600);
    // The count is six, yet entry 5 answers null: the last row is treated as out of range.
    EXPECT_EQ(SceneAsset_GetArchiveEntry(archive, 5), nullptr) << "rows 0..4 only";
    EXPECT_EQ(SceneAsset_GetArchiveEntry(nullptr, 0), nullptr);
    EXPECT_EQ(SceneAsset_GetArchiveRecord(archive, 1, 0), entry1 + 4);
    EXPECT_EQ(SceneAsset_GetArchiveRecord(archive, 1, 1), entry1 + 4 + 152);
    EXPECT_EQ(SceneAsset_GetArchiveRecord(archive, 1, 2), nullptr) << "past the entry";
    EXPECT_EQ(SceneAsset_GetArchiveRecord(archive, 1, -1), nullptr);
    EXPECT_EQ(SceneAsset_GetArchiveRecord(archive, 7, 0), nullptr);
}

} // namespace
} // namespace KorvaneTest
