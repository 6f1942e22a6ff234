// The area lists as the screen loads them from the cartridge's encounter archive: the records read
// their lists in place, so the loaded entries must outlive everything the screen allocates after.

#include "../../LoaderFixture.h"

#include "game/core/Heap.h"
#include "game/fragments/zantdex_area_map/AreaMap.h"

#include <gtest/gtest.h>

#include <cstring>

namespace KorvaneTest {
namespace {

using AreaMapArchive = LoaderTest;

TEST_F(AreaMapArchive, ListsStayReadableWhileTheScreenAllocatesAfterThem) {
    // Entry 0: table 0 with place 3 whose first list holds species 25, table 1 empty.
    Bytes entry(8 + 2 * AREA_RECORD_BYTES + 10, 0);
    PutBe32(entry, 0, 8);
    PutBe32(entry, 4, 8 + AREA_RECORD_BYTES);
    PutBe16(entry, 8, 3);
    PutBe32(entry, 12, 8 + 2 * AREA_RECORD_BYTES);
    PutBe16(entry, 8 + AREA_RECORD_BYTES, 0xFFFF);
    const std::size_t list = 8 + 2 * AREA_RECORD_BYTES;
    entry[list + 0] = 7;
    entry[list + 1] = 25;
    entry[list + 6] = 0xFF;
    mRom.Put(0x48B920, ArchiveFile({entry}, 0));
    mRom.Put(0x49B780, Bytes(16, 0)); // the archive's whole range lies in the image
    RunOnGameThread([] {
        gAreaMap = AreaMapState{};
        gAreaMap.edition = 0;
        gAreaMap.species = 25;
        Heap_PushTag(0x424D4150);
        AreaMap_LoadEncounterLists();
        ASSERT_NE(gAreaMap.lists[0], nullptr);
        // What the screen builds next (text, scene, layout) takes the heap after the lists.
        if (void* later = Heap_Alloc(0x4000, 0)) std::memset(later, 0xEE, 0x4000);
        const AreaRecord& r = gAreaMap.lists[0][0];
        ASSERT_EQ(r.area, 3);
        ASSERT_NE(r.lists[0], nullptr);
        EXPECT_EQ(r.lists[0][0], 7);
        EXPECT_EQ(r.lists[0][1], 25);
        EXPECT_EQ(r.lists[0][6], 0xFF);
        AreaMap_FreeLists();
        Heap_PopTag(0x424D4150);
    });
}

} // namespace
} // namespace KorvaneTest
