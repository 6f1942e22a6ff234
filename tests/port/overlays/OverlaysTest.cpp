/*
 * Checks what happens when an overlay is put into a slot: its data is lifted again, the game binds
 * its tables, and the slot and the last overlay are recorded. The fixture replaces the re-lift
 * with RecordRelift, so the order of these steps can be read from sRelifted. Further tests cover
 * the slot number taken from an image's first jump, the lookup by ROM offset, and the table of
 * blocks that are released through the game's heap function.
 */
#include "SyntheticTables.h"

#include "port/runtime/Overlays.h"

#include "support/ConsoleCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Kept outside the fixture because RecordRelift and the captureless bind callback have no fixture
// object to reach it through.
std::vector<int> sRelifted;
void RecordRelift(std::int32_t segment) {
    sRelifted.push_back(segment);
}

class Overlays : public ::testing::Test {
  protected:
    void SetUp() override {
        sRelifted.clear();
        Port::SetReliftFunctionForTests(RecordRelift);
    }
    // The hook is global and would otherwise keep recording in tests that do not use this fixture.
    void TearDown() override { Port::SetReliftFunctionForTests(nullptr); }

    KorvaneTest::SyntheticTables mTables;
    KorvaneTest::FakeGame mGame;
};

TEST_F(Overlays, JumpSlotOfAnImage) {
    struct Case {
        std::uint32_t target;
        std::uint32_t expected;
    };
    // The slot is the target's distance from 0x81000000 in megabytes: 0x8FF00010 gives 0xEF = 239.
    // Targets below that base return the fallback, here 99.
    const Case cases[] = {{0x80000100, 99}, {0x80F00000, 99}, {0x81000000, 0}, {0x81100020, 1}, {0x8FF00010, 239}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> image;
        KorvaneTest::PutBe32(image, 0, KorvaneTest::Insn::J(c.target));
        EXPECT_EQ(Port_JumpSlot(image.data(), 99), c.expected) << std::hex << c.target;
    }
    std::vector<std::uint8_t> notAJump;
    KorvaneTest::PutBe32(notAJump, 0, KorvaneTest::Insn::Jal(0x81100020));
    EXPECT_EQ(Port_JumpSlot(notAJump.data(), 5), 5u);
}

TEST_F(Overlays, AssigningASlotReliftsTheOverlayAndItsDataImages) {
    Port_FragmentAssignSlot(2, 0x3000); // fragment25, then fragment25_data2
    EXPECT_EQ(sRelifted, (std::vector<int>{4, 5}));
    sRelifted.clear();
    Port_FragmentAssignSlot(1, 0x1000); // fragment2 only: fragment20 does not continue with "_data"
    EXPECT_EQ(sRelifted, (std::vector<int>{2}));
    EXPECT_EQ(Port_FragmentSlotRom(2), 0x3000u);
    // Slots end at 239, and a number past them reads as 0, like an empty slot.
    EXPECT_EQ(Port_FragmentSlotRom(240), 0u);
    const LastFragmentRecord last = Port_LastFragment();
    EXPECT_EQ(last.romOffset, 0x1000u);
    EXPECT_STREQ(last.name, "fragment2");

    sRelifted.clear();
    Port_FragmentAssignSlot(7, 0x7000); // no registry entry, no code: recorded, nothing re-lifted
    EXPECT_TRUE(sRelifted.empty());
    EXPECT_EQ(Port_FragmentSlotRom(7), 0x7000u);
    EXPECT_EQ(Port_FragmentSlotIsUnlinked(7), 1);
    EXPECT_EQ(Port_FragmentSlotIsUnlinked(1), 0);
    EXPECT_EQ(Port_FragmentSlotIsUnlinked(3), 0) << "empty";
    EXPECT_EQ(Port_LastFragment().romOffset, 0x1000u) << "only registered overlays are recorded";
    // Slot and record are separate: 300 is out of range, but ROM 0x2000 is fragment20 in the
    // registry, so it becomes the last overlay.
    Port_FragmentAssignSlot(300, 0x2000); // ignored slot, still recorded
    EXPECT_EQ(Port_LastFragment().romOffset, 0x2000u);
}

// Every slot assignment has the game bind its tables, after the overlay's data is lifted again.
TEST_F(Overlays, AssigningASlotHasTheGameBindItsTablesAfterTheRelift) {
    // The -1 cannot be mistaken for a segment index, so its place in the list shows when the bind
    // ran.
    mGame.game.CodeAddresses_Bind = [] { sRelifted.push_back(-1); };
    Port_FragmentAssignSlot(2, 0x3000);
    EXPECT_EQ(sRelifted, (std::vector<int>{4, 5, -1}));
    sRelifted.clear();
    Port_FragmentAssignSlot(7, 0x7000);
    EXPECT_EQ(sRelifted, (std::vector<int>{-1})) << "with nothing to lift too";
    mGame.game.CodeAddresses_Bind = nullptr;
}

TEST_F(Overlays, EntriesByRomOffset) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Port_FragmentEntryForRom(0x15E8B0), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the data-only library overlay is expected";
    testing::internal::CaptureStderr();
    EXPECT_EQ(Port_FragmentEntryForRom(0x4444), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[fragment] no statically linked fragment at ROM 0x4444\n");
}

TEST_F(Overlays, BlockTable) {
    // Addresses of locals serve as blocks because the fake heap only records what it is asked to
    // free.
    int a = 0, b = 0, c = 0;
    Port_ObjectMapSet(0x1000, &a);
    Port_ObjectMapSet(0x2000, &b);
    Port_ObjectMapRelease(0x1000); // pair 0 now free, key kept
    Port_ObjectMapSet(0x2000, &c); // an empty earlier pair wins over the later equal key
    Port_ObjectMapRelease(0x2000);
    Port_ObjectMapRelease(0x2000);
    Port_ObjectMapRelease(0x9999);
    // The first release frees a from pair 0, which c then takes. The next two release key 0x2000
    // from pair 0 and then pair 1, giving c before b, and the unknown key 0x9999 adds nothing.
    EXPECT_EQ(mGame.freed, (std::vector<void*>{&a, &c, &b}));
}

} // namespace
