/*
 * Exercises opening, loading and closing asset archives built as synthetic files. Each test
 * composes file bytes, adds them to the test ROM and runs the archive calls in a callback given to
 * RunOnGameThread, using the address that mRom.Add returned. Two kinds of shared state need care:
 * the log of ROM reads, which is drained before a measured step, and the global handles and
 * fragment slots, which outlive a single archive.
 */
#include "game/core/AssetArchive.h"

#include "game/core/Fragments.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/Segments.h"
#include "../LoaderFixture.h"

#include "port/runtime/CodeAddresses.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

using AssetArchives = LoaderTest;

const std::uint8_t* ArchiveBytes(const void* p) {
    return static_cast<const std::uint8_t*>(p);
}

TEST_F(AssetArchives, AWholeArchiveHandsOutPointersIntoItself) {
    const Bytes first = Pattern(40), second = Pattern(17, 9);
    const Bytes file = ArchiveFile({first, second}, 4);
    const std::uint32_t at = mRom.Add(file);
    RunOnGameThread([&] {
        // Mode 0 is given the file's end address, because the whole file is read at once; the
        // on-demand modes below pass 0 there.
        AssetArchive* archive = AssetArchive_Open(at, at + static_cast<std::uint32_t>(file.size()), 0, 0);
        ASSERT_NE(archive, nullptr);
        EXPECT_EQ(archive->flags, ASSET_ARCHIVE_EMBEDDED);
        EXPECT_EQ(archive->defaultSlot, 4u);
        EXPECT_EQ(archive->romOffset, at);
        EXPECT_EQ(archive->count, 2u);
        // Drops the reads made by the open, so that the empty log checked below speaks for the
        // entry loads alone.
        TakeRomReads();
        const auto* a = ArchiveBytes(AssetArchive_LoadEntry(archive, 0));
        const auto* b = ArchiveBytes(AssetArchive_LoadEntry(archive, 1));
        // The entry is the archive's own address plus the table offset, not a copy, so it is
        // usable only as long as the archive's block.
        EXPECT_EQ(a, ArchiveBytes(archive) + archive->entries[0].offset);
        EXPECT_EQ(0, std::memcmp(a, first.data(), first.size()));
        EXPECT_EQ(0, std::memcmp(b, second.data(), second.size()));
        EXPECT_EQ(AssetArchive_GetLoadedEntry(archive, 1), b);
        EXPECT_EQ(AssetArchive_LoadEntry(archive, 2), nullptr) << "past the table";
        EXPECT_TRUE(TakeRomReads().empty());
        AssetArchive_Close(archive);
    });
}

// Modes 1 and 2 load only the table; an entry loads once and is then found by its handle, unless
// the archive was opened not to reuse entries.
TEST_F(AssetArchives, EntriesLoadOnDemandAndAreReusedUnlessAskedNotTo) {
    const Bytes entry = Pattern(100);
    const Bytes file = ArchiveFile({Pattern(16), entry}, 0);
    const std::uint32_t at = mRom.Add(file);
    // For one mode and noReuse pair: the flags the open must set, and whether a second load must
    // return the first pointer.
    struct Case {
        std::int32_t mode;
        std::int32_t noReuse;
        std::uint16_t flags;
        bool reused;
    };
    const Case cases[] = {
        {1, 0, ASSET_ARCHIVE_TABLE_ON_SIDE0, true},
        {1, 1, ASSET_ARCHIVE_TABLE_ON_SIDE0 | ASSET_ARCHIVE_NO_REUSE, false},
        {2, 0, 0, true},
        {2, 1, ASSET_ARCHIVE_NO_REUSE, false},
    };
    RunOnGameThread([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " noReuse " << c.noReuse);
            Handle_ResetForTests();
            // Taken before the open, so the comparison at the end of the pass covers the table and
            // the loaded entries together.
            const std::int32_t before = Heap_GetFreeBytes();
            AssetArchive* archive = AssetArchive_Open(at, 0, c.mode, c.noReuse);
            ASSERT_NE(archive, nullptr);
            EXPECT_EQ(archive->flags, c.flags);
            // Entry 1 alone has 100 bytes, so a block of 48 cannot hold its data.
            EXPECT_EQ(Heap_GetBlockSize(archive), 48u) << "header and table only";
            // An address above the bottom cursor means the block came from the heap's upper end,
            // which is expected of mode 2 only.
            const bool onTop = ArchiveBytes(archive) > ArchiveBytes(Heap_GetState()->bottomCursor);
            EXPECT_EQ(onTop, c.mode == 2);
            TakeRomReads();

            void* once = AssetArchive_LoadEntry(archive, 1);
            ASSERT_NE(once, nullptr);
            EXPECT_EQ(0, std::memcmp(once, entry.data(), entry.size()));
            EXPECT_EQ(TakeRomReads().size(), 2u) << "the file's header, then the file";
            EXPECT_EQ(Handle_Get(archive->entries[1].handle), once);
            // With reuse this gives the same pointer and no ROM read; without it, a second copy is
            // read and becomes the one the archive reports as loaded.
            void* twice = AssetArchive_LoadEntry(archive, 1);
            EXPECT_EQ(twice == once, c.reused);
            EXPECT_EQ(TakeRomReads().empty(), c.reused);
            EXPECT_EQ(AssetArchive_GetLoadedEntry(archive, 1), twice);

            // Side 0 first: its blocks lie above a mode-1 table, which frees them with it.
            Heap_Free(once);
            AssetArchive_Close(archive);
            // Without reuse the second copy is never freed by name, yet its bytes must be back as
            // well.
            EXPECT_EQ(Heap_GetFreeBytes(), before);
        }
    });
}

TEST_F(AssetArchives, ADataFragmentIsBoundToTheArchivesSlotAndRelocated) {
    OverlayBlockSpec spec;
    // The image holds 0x60 bytes but takes 0x80 in memory. Its relocation table starts at 0x40 and
    // lists one word, at 0x30.
    spec.imageSize = 0x60;
    spec.sizeInMemory = 0x80;
    spec.relocationOffset = 0x40;
    spec.dataFragment = true;
    spec.relocatedWords = {0x30};
    Bytes fragment = OverlayBlock(spec);
    PutBe32(fragment, 0x30, 0x80000024); // the link address of its byte 0x24
    PutBe32(fragment, 0x34, 0x80000028); // not in the table: stays
    const Bytes file = ArchiveFile({fragment}, 9);
    const std::uint32_t at = mRom.Add(file);
    RunOnGameThread([&] {
        for (bool inArena : {false, true}) {
            SCOPED_TRACE(inArena ? "in an arena" : "on the heap");
            Handle_ResetForTests();
            AssetArchive* archive = AssetArchive_Open(at, 0, 1, 0);
            Arena* arena = inArena ? Arena_Create(0x200, 0) : nullptr;
            if (arena != nullptr) {
                // Puts 16 bytes in front of the fragment, so the used count must be 16 + 0x80 =
                // 144 and not just the fragment's size.
                Arena_Alloc(arena, 16, 0);
            }
            auto* data = static_cast<std::uint8_t*>(AssetArchive_GetEntry(arena, archive, 0));
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(gFragmentRelocate, 0) << "set only while it binds";
            EXPECT_EQ(FragmentSlot_GetBase(9), data);
            EXPECT_EQ(gFragmentSlots[9].size, 0x80u);
            EXPECT_TRUE(Port_VblobContains(data));
            // Assembled from the high byte down, matching PutBe32, so the result does not depend
            // on the host's byte order.
            const std::uint32_t word =
                (std::uint32_t{data[0x30]} << 24) | (data[0x31] << 16) | (data[0x32] << 8) | data[0x33];
            EXPECT_EQ(Port_VblobToHost(word), data + 0x24) << "rebased into the blob's window";
            // The word at 0x34 looks like a link address too, which shows that the table and not
            // the value decides what is rebased.
            EXPECT_EQ(data[0x34], 0x80) << "words outside the table stay";
            // From 0x40 to 0x80 is 64 bytes: the table itself, no longer needed after relocation,
            // and the part beyond the image.
            EXPECT_EQ(Bytes(data + 0x40, data + 0x80), Bytes(0x40, 0)) << "cleared from the table on";
            EXPECT_NE(archive->entries[0].handle, 0u);
            if (arena != nullptr) {
                EXPECT_EQ(arena->used, 16 + 0x80) << "the arena ends at the fragment's size in memory";
                AssetArchive_Close(archive);
                FragmentSlot_Clear(9); // an arena's data has no free callback
            } else {
                EXPECT_EQ(Heap_GetBlockSize(data), 0x80u) << "grown to its size in memory";
                AssetArchive_Close(archive);
                EXPECT_EQ(FragmentSlot_GetBase(9), nullptr) << "unbound when freed with the archive's side";
            }
        }
    });
}

TEST_F(AssetArchives, ATableLongerThanWhatWasLoadedIsRefused) {
    Bytes file = ArchiveFile({Pattern(16)}, 0);
    // The entry count is the big-endian word at byte 12 of the file, overwritten here while the
    // file still holds a single entry.
    PutBe32(file, 12, 0x00100000); // a million entries
    const std::uint32_t at = mRom.Add(file);
    RunOnGameThread([&] {
        const std::int32_t before = Heap_GetFreeBytes();
        testing::internal::CaptureStderr();
        EXPECT_EQ(AssetArchive_Open(at, at + static_cast<std::uint32_t>(file.size()), 0, 0), nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("its table does not fit"), std::string::npos) << err;
        EXPECT_EQ(AssetArchive_Open(at, 0, 3, 0), nullptr) << "no such mode";
        // Both refused opens must leave the heap as it was, including the first, which fails over
        // the contents of its table.
        EXPECT_EQ(Heap_GetFreeBytes(), before);
    });
}

} // namespace
} // namespace KorvaneTest
