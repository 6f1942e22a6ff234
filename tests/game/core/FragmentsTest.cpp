/*
 * Loads overlays and segment files from a ROM image and checks what they bind, what they call and
 * what they leave on the heap. Loading copies an overlay into a heap block, brings it to its size
 * in memory and binds it to a slot; running also calls the linked entry that the registry lists
 * for that ROM address, then frees the block. The free is what unbinds a slot or segment, so most
 * tests compare the free bytes before and after. The registry has one overlay, at ROM 0x10000;
 * overlays added elsewhere in the ROM have no linked code.
 */
#include "game/core/Fragments.h"

#include "game/core/Heap.h"
#include "game/core/Segments.h"
#include "../LoaderFixture.h"

#include "port/runtime/GameTables.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// What the overlay's entry saw while it ran.
struct EntryRun {
    // Stays 0 unless the entry runs, which is how a test tells that it was not called.
    std::uint32_t argument = 0;
    void* pointer = nullptr;
    void* slotBase = nullptr;
    void* topBlock = nullptr;
};
// At namespace scope because the registry holds the entry as a plain function, with no object to
// write into. The fixture clears it for each test.
EntryRun sRun;

// Stands in for an overlay's code: it notes its arguments and whether its slot is bound, and takes
// one block from each side of the heap. Its return value has to come back through Fragment_Run
// unchanged.
std::uint32_t OverlayEntry(std::uint32_t argument, void* pointer) {
    sRun.argument = argument;
    sRun.pointer = pointer;
    sRun.slotBase = FragmentSlot_GetBase(7);
    sRun.topBlock = Heap_Alloc(64, 1); // outlives the overlay
    Heap_Alloc(256, 0);                // freed with it
    return 0xCAFEF00Du;
}

class Fragments : public LoaderTest {
  protected:
    Fragments() {
        sRun = EntryRun{};
        mTables.fragments = mRegistry;
        // The second registry entry is the empty one that ends the table and is not counted.
        mTables.fragmentCount = 1;
        mTables.displayCommandType = -1;
        Port_InstallGameTables(&mTables);
    }
    // The tables installed above point into this object, so the overlay state is reset before it
    // goes away.
    ~Fragments() override { Port::ResetOverlaysForTests(); }

    // Puts an overlay at a ROM address that is not in the registry, so it can be loaded and bound
    // but has no entry to call.
    std::uint32_t AddOverlay(const OverlayBlockSpec& spec) { return mRom.Add(OverlayBlock(spec)); }

    // The registered overlay's image: 0x80 bytes that jump into slot 7.
    void PutRegisteredOverlay(std::uint32_t sizeInMemory) {
        OverlayBlockSpec spec;
        spec.jumpSlot = 7;
        spec.imageSize = 0x80;
        spec.sizeInMemory = sizeInMemory;
        // The address is fixed because the registry entry is found by its ROM start.
        mRom.Put(0x10000, OverlayBlock(spec));
    }

    // The registered overlay: linked code at ROM 0x10000, console base 0x81700000 (slot 7).
    FragmentRegistryEntry mRegistry[2] = {{0x10000, 0x81700000, OverlayEntry, "fragment15", 0x10080},
                                          {0, 0, nullptr, nullptr, 0}};
    GameTables mTables{};
};

TEST_F(Fragments, RunCallsTheEntryInItsSlotAndFreesTheOverlayAfter) {
    PutRegisteredOverlay(0xA0);
    FragmentLocation where{};
    ASSERT_EQ(Fragment_Find("fragment15", &where), 1);
    EXPECT_EQ(where.romStart, 0x10000u);
    EXPECT_EQ(where.romEnd, 0x10080u);
    EXPECT_EQ(where.defaultSlot, 7u);
    EXPECT_EQ(Fragment_Find("fragment16", &where), 0);
    RunOnGameThread([] {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Fragment_RunNamed("fragment16", 0, nullptr), FRAGMENT_ABSENT) << "no overlay of that name";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "[fragment] this build has no overlay fragment16\n");
    });

    int marker = 0;
    RunOnGameThread([&] {
        const std::int32_t before = Heap_GetFreeBytes();
        EXPECT_EQ(Fragment_Run(where.defaultSlot, where.romStart, where.romEnd, 42, &marker), 0xCAFEF00Du);
        EXPECT_EQ(sRun.argument, 42u);
        EXPECT_EQ(sRun.pointer, &marker);
        EXPECT_NE(sRun.slotBase, nullptr) << "bound while the entry runs";
        // The slot's base is cleared by the free, but the ROM address last loaded into it stays on
        // record.
        EXPECT_EQ(FragmentSlot_GetBase(7), nullptr) << "unbound by the free";
        EXPECT_EQ(Port_FragmentSlotRom(7), 0x10000u);
        // 64 bytes and a 32-byte header. The entry's 256-byte block was taken on the overlay's own
        // side after it, so it went when the overlay was freed.
        EXPECT_EQ(Heap_GetFreeBytes(), before - 96) << "only the top-side block the entry took stays";
        Heap_Free(sRun.topBlock);
    });
}

// An overlay's jump names its slot; without a jump into an overlay window the caller's default
// holds. The block grows to its size in memory before binding, or shrinks to it after.
TEST_F(Fragments, LoadBindsTheSlotOfTheJumpAtItsSizeInMemory) {
    struct Case {
        const char* name;
        // The slot that the image's first jump points into; -1 means no jump, and -2 marks the
        // image whose jump is put in by hand below.
        int jumpSlot;
        std::uint32_t imageSize;
        std::uint32_t sizeInMemory;
        std::uint32_t slot;
    };
    const Case cases[] = {
        {"jump into slot 12", 12, 0x100, 0x180, 12},
        {"no jump", -1, 0x100, 0x80, 3},
        {"jump below the overlay windows", -2, 0x100, 0x100, 3},
    };
    std::vector<std::uint32_t> at;
    for (const Case& c : cases) {
        OverlayBlockSpec spec;
        spec.jumpSlot = c.jumpSlot;
        spec.imageSize = c.imageSize;
        spec.sizeInMemory = c.sizeInMemory;
        Bytes image = OverlayBlock(spec);
        if (c.jumpSlot == -2) {
            // The low 26 bits of a MIPS jump count words: 0x400 x 4 = 0x1000, within the
            // 0x80000000 region.
            PutBe32(image, 0, 0x08000400); // a jump to 0x80001000
        }
        at.push_back(mRom.Add(image));
    }
    RunOnGameThread([&] {
        testing::internal::CaptureStderr();
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.name);
            const std::int32_t before = Heap_GetFreeBytes();
            // The result is null because no entry is registered for this address, yet the block is
            // loaded and bound all the same and has to be freed here.
            EXPECT_EQ(Fragment_Load(3, at[i], at[i] + c.imageSize), nullptr) << "no linked code";
            auto* block = static_cast<std::uint8_t*>(FragmentSlot_GetBase(c.slot));
            ASSERT_NE(block, nullptr);
            // The slot and the block both take the size in memory: the first case grows from 0x100
            // to 0x180, the second shrinks from 0x100 to 0x80.
            EXPECT_EQ(gFragmentSlots[c.slot].size, c.sizeInMemory);
            EXPECT_EQ(Heap_GetBlockSize(block), c.sizeInMemory);
            EXPECT_EQ(Port_FragmentSlotRom(c.slot), at[i]);
            std::uint32_t owner = 0;
            EXPECT_EQ(Heap_FindBlock(block, &owner), block);
            // The block's owner value names its slot: the code plus 12 in the first case, plus 3
            // in the others.
            EXPECT_EQ(owner, FRAGMENT_SLOT_OWNER_CODE + c.slot);
            Heap_Free(block);
            EXPECT_EQ(FragmentSlot_GetBase(c.slot), nullptr);
            EXPECT_EQ(Heap_GetFreeBytes(), before);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("[fragment] no statically linked fragment at ROM"), std::string::npos) << err;
    });
}

// The heap cannot hold the size in memory: nothing is bound, nothing stays taken, and running it
// calls nothing.
TEST_F(Fragments, AnOverlayThatCannotGrowToItsSizeIsNotLoaded) {
    // Almost 2 GiB, so the small image loads but the block cannot grow to this size.
    PutRegisteredOverlay(0x7FFFFFF0);
    RunOnGameThread([&] {
        const std::int32_t before = Heap_GetFreeBytes();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Fragment_Load(7, 0x10000, 0x10080), nullptr);
        EXPECT_EQ(Fragment_Run(7, 0x10000, 0x10080, 1, nullptr), FRAGMENT_ABSENT);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("no room to grow the overlay"), std::string::npos) << err;
        EXPECT_EQ(sRun.argument, 0u) << "the entry never ran";
        EXPECT_EQ(FragmentSlot_GetBase(7), nullptr);
        // Still 0, since the load failed before the slot was bound and its ROM address noted.
        EXPECT_EQ(Port_FragmentSlotRom(7), 0u);
        EXPECT_EQ(Heap_GetFreeBytes(), before);
    });
}

TEST_F(Fragments, RunningAnOverlayWithoutLinkedCodeReleasesItAndAnswersAbsent) {
    OverlayBlockSpec spec;
    spec.jumpSlot = 5;
    const std::uint32_t at = AddOverlay(spec);
    RunOnGameThread([&] {
        const std::int32_t before = Heap_GetFreeBytes();
        testing::internal::CaptureStderr();
        // The overlay is loaded and bound before the missing entry is noticed, so the run has to
        // free it again itself.
        EXPECT_EQ(Fragment_Run(5, at, at + 64, 1, nullptr), FRAGMENT_ABSENT);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("no statically linked fragment"),
                  std::string::npos);
        EXPECT_EQ(FragmentSlot_GetBase(5), nullptr);
        EXPECT_EQ(Heap_GetFreeBytes(), before);
    });
}

// The free callback compares the block with the slot's current one only.
TEST_F(Fragments, ASecondOverlayInTheSameSlotReplacesTheFirstAndFreeingItEmptiesTheSlot) {
    OverlayBlockSpec spec;
    spec.jumpSlot = 6;
    const std::uint32_t first = AddOverlay(spec);
    const std::uint32_t second = AddOverlay(spec);
    RunOnGameThread([&] {
        testing::internal::CaptureStderr();
        Fragment_Load(6, first, first + 64);
        void* firstBlock = FragmentSlot_GetBase(6);
        Fragment_Load(6, second, second + 64);
        void* secondBlock = FragmentSlot_GetBase(6);
        testing::internal::GetCapturedStderr();
        EXPECT_NE(secondBlock, firstBlock);
        EXPECT_EQ(Port_FragmentSlotRom(6), second);
        // The later block goes first: freeing a block also frees those taken after it on its side,
        // so the other order would release both at once.
        Heap_Free(secondBlock);
        EXPECT_EQ(FragmentSlot_GetBase(6), nullptr);
        EXPECT_NE(Heap_GetBlockSizeChecked(firstBlock), 0u) << "the first is still loaded";
        Heap_Free(firstBlock);
    });
}

TEST_F(Fragments, SegmentFilesBindTheirSegmentUntilFreedAndIndex0BindsNothing) {
    const Bytes data = Pattern(100);
    const std::uint32_t at = mRom.Add(data);
    RunOnGameThread([&] {
        void* plain = Segment_LoadRom(0, at, at + 100, 1);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(Segment_GetBase(0), nullptr);
        void* bound = Segment_LoadRom(5, at, at + 100, 1);
        ASSERT_NE(bound, nullptr);
        EXPECT_EQ(Segment_GetBase(5), bound);
        // 100 bytes rounded up to a multiple of 16.
        EXPECT_EQ(gSegments[5].size, 112u);
        // The top byte of the address picks segment 5, the rest is the offset 0x10 from its base.
        EXPECT_EQ(SegAddr_ToHost(0x05000010), reinterpret_cast<std::uintptr_t>(bound) + 0x10);
        // Freeing the earlier block releases the bound one along with it, and the segment is
        // unbound although its block was never freed by name.
        Heap_Free(plain); // side 1: the later block goes with it
        EXPECT_EQ(Segment_GetBase(5), nullptr);
        EXPECT_EQ(Segment_LoadRom(5, at, at + 0x7FFFFF00, 0), nullptr) << "past the image";
        EXPECT_EQ(Segment_GetBase(5), nullptr);
    });
}

} // namespace
} // namespace KorvaneTest
