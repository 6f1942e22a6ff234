/*
 * Checks that loading the ROM's asset table reads nineteen big-endian offsets, lets the installed
 * application patch them, and leaves the heap as it found it.
 */
#include "game/core/RomAssetTable.h"

#include "game/core/Application.h"
#include "game/core/Heap.h"
#include "../LoaderFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace KorvaneTest {
namespace {

std::uint32_t* sPatchedTable = nullptr;
std::uint32_t sPatchedCount = 0;

// Stands for the language set-up: another region's ROM moves entry 2.
void PatchTable(std::uint32_t* table, std::uint32_t count) {
    sPatchedTable = table;
    sPatchedCount = count;
    table[2] = 0x04000000u + table[2];
}

using RomAssetTable = LoaderTest;

TEST_F(RomAssetTable, TheNineteenOffsetsAreReadInsideTheirMarkAndPassedToTheLanguages) {
    Bytes words;
    // Word i is 0x00A00000 + 0x1000 x i, so an answer tells which entry it came from; the
    // twentieth word would read 0x00A13000 if it were taken in.
    for (std::uint32_t i = 0; i < 20; ++i) {
        PutBe32(words, 4 * i, 0x00A00000u + 0x1000u * i);
    }
    mRom.Put(ROM_ASSET_TABLE_ROM_START, words);
    GameApplication application{};
    application.Lang_PatchRomAssetTable = PatchTable;
    Game_InstallApplication(&application);
    RunOnGameThread([&] {
        // Both the free bytes and the mark depth are compared, as equal bytes alone would not show
        // a mark left open.
        const std::int32_t before = Heap_GetFreeBytes();
        const std::uint32_t depth = Heap_GetState()->markDepth;
        RomAssetTable_Load();
        EXPECT_EQ(Heap_GetFreeBytes(), before);
        EXPECT_EQ(Heap_GetState()->markDepth, depth);
    });
    // Uninstalled here so that PatchTable does not reach a later load.
    Game_InstallApplication(nullptr);
    EXPECT_EQ(sPatchedCount, 19u);
    ASSERT_NE(sPatchedTable, nullptr);
    EXPECT_EQ(RomAssetTable_GetOffset(0), 0x00A00000u);
    EXPECT_EQ(RomAssetTable_GetOffset(2), 0x04A02000u) << "as the languages left it";
    EXPECT_EQ(RomAssetTable_GetOffset(18), 0x00A12000u);
    EXPECT_EQ(RomAssetTable_GetOffset(19), 0u) << "the twentieth word is not part of it";
}

} // namespace
} // namespace KorvaneTest
