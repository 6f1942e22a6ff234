/*
 * Exercises the translation between 32-bit console addresses and host pointers through two global
 * tables, one of segments and one of overlay slots, along with the binding, freeing and
 * display-list commands that rest on them. A test binds local buffers or heap blocks, then reads
 * the effect back through the conversion functions, the table entries or the number of dropped
 * translations. Since the tables outlive a test, the fixture's destructor empties both and
 * uninstalls the game tables. Buffers mostly serve as addresses; only the overlay header test
 * fills them with meaningful bytes.
 */
#include "game/core/Segments.h"

#include "game/core/Heap.h"
#include "../GameFixtures.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/GameTables.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// Widens a pointer to the integer type of the expected column, so that host addresses and console
// values passed through unchanged can be compared alike.
std::uint64_t Host(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

std::uint32_t EntryForTests(std::uint32_t, void*) {
    return 0;
}

class Segments : public ::testing::Test {
  protected:
    ~Segments() override {
        // The entries may still point at arrays local to the finished test body, and a leftover
        // binding would change what the next test translates. Slot 10 in the heap test, for one,
        // is still bound at its end.
        for (std::uint32_t i = 0; i < SEGMENT_COUNT; ++i) {
            gSegments[i] = SegmentEntry{};
        }
        for (std::uint32_t i = 0; i < FRAGMENT_SLOT_COUNT; ++i) {
            gFragmentSlots[i] = FragmentSlot{};
        }
        Port_InstallGameTables(nullptr);
    }

    // Take() gives the drops since the previous Take(), so a test calls it once beforehand to
    // discard those caused by its setup.
    TranslationDrops mDrops;
};

// One table over every rule and its order: blob windows first, a linked overlay's image before
// lifting, lifting before the raw tables, a physical address never through the segment table.
TEST_F(Segments, AddrToHostFollowsItsRulesInOrder) {
    std::array<std::uint8_t, 0x100> segment0{}, segment6{}, linked{}, unlinked{}, unassigned{}, blob{};
    int resident = 0, liftedOverlay = 0, liftedLinked = 0;
    Segment_Set(0, segment0.data(), segment0.size());
    Segment_Set(6, segment6.data(), segment6.size());
    FragmentSlot_Set(2, linked.data(), linked.size());
    FragmentSlot_Set(3, unlinked.data(), unlinked.size());
    FragmentSlot_Set(5, unassigned.data(), unassigned.size());

    // Slot n covers the megabyte at 0x81000000 + n * 0x100000, so this row describes slot 2. The
    // zero row after it is not counted in fragmentCount.
    const FragmentRegistryEntry fragments[] = {{0x1000, 0x81200000, EntryForTests, "fragment2", 0x1400},
                                               {0, 0, nullptr, nullptr, 0}};
    // The two overlay symbols sit at the same offset, 0x10, in slots 2 and 3. Only the link state
    // differs, which shows whether the image or the lifted symbol wins.
    const GameAddressEntry data[] = {
        {0x80200000, 0, &resident},
        {0x81200010, 0, &liftedLinked},
        {0x81300010, 0, &liftedOverlay},
    };
    GameTables tables{};
    tables.fragments = fragments;
    tables.fragmentCount = 1;
    tables.data = data;
    tables.dataCount = 3;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    // Slot 2 counts as linked because 0x1000 has a registry row. No row has 0x7000, so slot 3
    // stays unlinked, and slot 5 is bound without being assigned at all.
    Port_FragmentAssignSlot(2, 0x1000);
    Port_FragmentAssignSlot(3, 0x7000);
    const std::uint32_t window = Port_VblobAlloc(blob.data(), blob.size(), 0x80400000);
    ASSERT_NE(window, 0u);

    struct Case {
        const char* name;
        std::uint64_t value;
        std::uint64_t expected;
    };
    // A segment address carries its number in the top byte and the offset below: 0x06000040 is
    // segment 6 plus 0x40. The expected values separate two kinds of miss: 0 where nothing can
    // lie, and the unchanged input where the range is valid but unbound. Segment 0 past the memory
    // size yields base + 0x800010 although only 0x100 bytes are bound, so the size is not applied
    // there; the address is compared, not read.
    const Case cases[] = {
        {"host pointer", 0x00007FFF12345678ull, 0x00007FFF12345678ull},
        {"blob window", window + 0x10, Host(blob.data() + 0x10)},
        {"bound segment", 0x06000040, Host(segment6.data() + 0x40)},
        {"unbound segment", 0x07000040, 0x07000040},
        {"physical, though segment 0 is bound", 0x00001234, 0x80001234},
        {"last physical byte", 0x007FFFFF, 0x807FFFFF},
        {"segment 0 past the memory size", 0x00800010, Host(segment0.data()) + 0x800010},
        {"no mapping below the resident range", 0x20000000, 0},
        {"linked slot: its image, not the lifted symbol", 0x81200010, Host(linked.data() + 0x10)},
        {"linked slot past its image", 0x81200100, 0},
        {"unlinked slot, lifted", 0x81300010, Host(&liftedOverlay)},
        {"unlinked slot, not lifted: the raw slot", 0x81300020, Host(unlinked.data() + 0x20)},
        {"empty slot record: not linked", 0x81500020, Host(unassigned.data() + 0x20)},
        {"unbound slot", 0x81600020, 0x81600020},
        {"lifted resident symbol", 0x80200000, Host(&resident)},
        {"resident, not lifted", 0x80300000, 0x80300000},
        {"resident past the memory", 0x80800000, 0},
        {"above the overlays", 0x90000000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Addr_ToHost(c.value), c.expected);
    }
}

TEST_F(Segments, ConsoleAddressesAndHostPointersConvertBothWays) {
    std::array<std::uint8_t, 0x200> segment{}, slot{};
    // Both sizes are smaller than their arrays, so the first rejected pointer still lies inside
    // the array and the refusal can come only from the bound size.
    Segment_Set(6, segment.data(), 0x100);
    FragmentSlot_Set(2, slot.data(), 0x180);
    EXPECT_EQ(SegAddr_ToHost(0x060000FF), Host(segment.data() + 0xFF));
    EXPECT_EQ(SegAddr_ToHost(0x10000000), 0x10000000u) << "above the segments";
    // The way back returns 0 when there is no address to give, unlike the forward conversion,
    // which hands an address above the segments back unchanged.
    EXPECT_EQ(Segment_HostToSegAddr(6, segment.data() + 0xFF), 0x060000FFu);
    EXPECT_EQ(Segment_HostToSegAddr(6, segment.data() + 0x100), 0u) << "past its size";
    EXPECT_EQ(Segment_HostToSegAddr(7, segment.data()), 0u) << "unbound";

    EXPECT_EQ(Fragment_ToHost(0x8120017F), Host(slot.data() + 0x17F)) << "third megabyte: slot 2";
    EXPECT_EQ(Fragment_ToHost(0x81200180), 0u) << "past its size";
    EXPECT_EQ(Fragment_ToHost(0x812FFFFF), 0u) << "the window's end";
    // The window holds 240 slots of 0x100000 bytes, from 0x81000000 up to but not including
    // 0x90000000. Addresses on either side come back unchanged, while a miss inside a bound slot
    // gives 0.
    EXPECT_EQ(Fragment_ToHost(0x80FFFFFF), 0x80FFFFFFu);
    EXPECT_EQ(Fragment_ToHost(0x90000000), 0x90000000u);
    EXPECT_EQ(FragmentSlot_HostToAddr(2, slot.data() + 0x17F), 0x8120017Fu);
    EXPECT_EQ(FragmentSlot_HostToAddr(2, slot.data() + 0x180), 0u);
    // This form takes no slot number and has to find the slot from the pointer. The segment's
    // array belongs to no slot, hence 0.
    EXPECT_EQ(Fragment_HostToAddr(slot.data() + 0x10), 0x81200010u);
    EXPECT_EQ(Fragment_HostToAddr(segment.data()), 0u);
}

TEST_F(Segments, OnlyAChangedBindingDropsTheTranslatedDisplayListsAndAClearAlwaysDoes) {
    std::uint8_t first[16], second[16];
    struct Step {
        const char* name;
        // A plain function pointer accepts only lambdas without captures, so both buffers are
        // passed as arguments.
        void (*run)(std::uint8_t* a, std::uint8_t* b);
        int drops;
    };
    // The steps run in order on shared state: each one starts from the binding the one before it
    // left, so moving a row changes its expected count. Slot 240 is one past the last index, 239.
    const Step steps[] = {
        {"bind", [](std::uint8_t* a, std::uint8_t*) { Segment_Set(3, a, 16); }, 1},
        {"the same again", [](std::uint8_t* a, std::uint8_t*) { Segment_Set(3, a, 16); }, 0},
        {"another size", [](std::uint8_t* a, std::uint8_t*) { Segment_Set(3, a, 8); }, 1},
        {"another base", [](std::uint8_t*, std::uint8_t* b) { Segment_Set(3, b, 8); }, 1},
        {"clear", [](std::uint8_t*, std::uint8_t*) { Segment_Clear(3); }, 1},
        {"clear an unbound one", [](std::uint8_t*, std::uint8_t*) { Segment_Clear(3); }, 1},
        {"slot set", [](std::uint8_t* a, std::uint8_t*) { FragmentSlot_Set(7, a, 16); }, 1},
        {"slot 240 is no slot", [](std::uint8_t* a, std::uint8_t*) { FragmentSlot_Set(240, a, 16); }, 0},
        {"slot clear", [](std::uint8_t*, std::uint8_t*) { FragmentSlot_Clear(7); }, 1},
    };
    mDrops.Take();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.run(first, second);
        EXPECT_EQ(mDrops.Take(), s.drops);
    }
    EXPECT_EQ(Segment_GetBase(3), nullptr);
    EXPECT_EQ(FragmentSlot_GetBase(7), nullptr);
}

// An owner's free callback unbinds its segment or slot only while it still points at the block.
TEST_F(Segments, FreeingABoundBlockUnbindsOnlyWhatStillPointsAtIt) {
    TestHeap heap;
    // The owner code is a base plus the index the callback is to unbind. Both this block and the
    // later bottom one name segment 3, which points at the bottom one by the time this is freed.
    void* top = Heap_AllocTagged(64, 1, SEGMENT_OWNER_CODE + 3, Segment_OnFree);
    Segment_Set(3, top, 64);
    void* bottom = Heap_AllocTagged(64, 0, SEGMENT_OWNER_CODE + 3, Segment_OnFree);
    Segment_Set(3, bottom, 64);
    void* slotBlock = Heap_AllocTagged(64, 1, FRAGMENT_SLOT_OWNER_CODE + 9, FragmentSlot_OnFree);
    FragmentSlot_Set(9, slotBlock, 64);
    // The code lies in the segment range but the callback is the slots', so freeing the block
    // leaves slot 10 bound even though the pointer matches.
    void* mislabelled = Heap_AllocTagged(64, 0, SEGMENT_OWNER_CODE + 10, FragmentSlot_OnFree);
    FragmentSlot_Set(10, mislabelled, 64);

    Heap_Free(top); // and the slot block above it on side 1
    EXPECT_EQ(Segment_GetBase(3), bottom);
    EXPECT_EQ(FragmentSlot_GetBase(9), nullptr);
    Heap_Free(bottom); // and the mislabelled block after it
    EXPECT_EQ(Segment_GetBase(3), nullptr);
    EXPECT_EQ(FragmentSlot_GetBase(10), mislabelled) << "a segment's code names no slot";
}

TEST_F(Segments, SegmentCommandsLoadAllSixteenRegistersInOrder) {
    std::uint8_t base[8];
    Segment_Set(0, reinterpret_cast<void*>(std::uintptr_t{0x80000000}), 0x800000);
    Segment_Set(15, base, sizeof base);
    // The seventeenth entry is a guard: its filler must survive, which proves that exactly 16
    // commands of 16 bytes, 256 in all, are written.
    std::vector<DisplayCommand> list(17, DisplayCommand{0xAAAA, 0xBBBB});
    DisplayCommand* cursor = list.data();
    Gfx_WriteSegmentCommands(&cursor);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(cursor) - reinterpret_cast<std::uint8_t*>(list.data()), 256);
    for (std::uint32_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        // The register offset grows by 4 per segment, so segment 5 is written with 0xDB060014.
        // Unbound segments are still loaded, with 0, so no register keeps an old base.
        EXPECT_EQ(list[i].w0, 0xDB060000u + 4 * i);
        EXPECT_EQ(list[i].w1, i == 0 ? 0x80000000u : i == 15 ? Host(base) : 0u);
    }
    EXPECT_EQ(list[16].w0, 0xAAAAu);
}

TEST_F(Segments, BindingAnOverlayPreparesItsHeaderAndTakesItsSizeFromIt) {
    // Binding rewrites the header inside the block, so the out-of-range case needs a block of its
    // own that is still in console order.
    std::vector<std::uint8_t> block(64, 0), other(64, 0);
    // Four big-endian words, placed 16 bytes into the block. The last one, at offset 28, is the
    // size: 00 00 12 34 becomes 0x1234.
    const std::uint8_t header[16] = {0, 0, 0, 0x40, 0, 0, 0, 0x20, 0, 0, 0, 0x30, 0, 0, 0x12, 0x34};
    std::memcpy(block.data() + 16, header, sizeof header);
    std::memcpy(other.data() + 16, header, sizeof header);
    mDrops.Take();

    FragmentSlot_Bind(4, block.data());
    EXPECT_EQ(FragmentSlot_GetBase(4), block.data());
    EXPECT_EQ(gFragmentSlots[4].size, 0x1234u);
    EXPECT_EQ(mDrops.Take(), 1);
    // Binding the same block again must not swap the word back; on a little-endian host that would
    // turn 0x1234 into 0x34120000.
    FragmentSlot_Bind(4, block.data());
    EXPECT_EQ(gFragmentSlots[4].size, 0x1234u) << "the header is converted once";
    mDrops.Take();

    FragmentSlot_Bind(240, other.data());
    std::uint32_t size = 0;
    std::memcpy(&size, other.data() + 28, sizeof size);
    EXPECT_EQ(size, 0x1234u) << "prepared all the same";
    EXPECT_EQ(mDrops.Take(), 0);
    // Slot 4 must be the only one bound: the out-of-range bind may not spill into another entry.
    for (std::uint32_t i = 0; i < FRAGMENT_SLOT_COUNT; ++i) {
        EXPECT_EQ(gFragmentSlots[i].base, i == 4 ? block.data() : nullptr) << i;
    }
}

// The size is the same 0x800000 at which the first test's resident addresses end: 0x80300000
// passes and 0x80800000 gives 0.
TEST(Memory, SizeAndLowLimitComeFromTheHost) {
    EXPECT_EQ(Mem_GetSize(), 0x800000u);
    EXPECT_EQ(Mem_GetLowLimit(), 0x400000u);
}

} // namespace
} // namespace KorvaneTest
