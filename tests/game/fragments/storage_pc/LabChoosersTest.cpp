// The storage PC's chooser lists: the lists their inits make at both video rates, room for every
// entry, and which list each chooser mode finds.

#include "../storage_library/StorageFixture.h"

#include "game/core/Pools.h"
#include "game/core/Video.h"
#include "game/fragments/storage_pc/LabChoosers.h"
#include "game/fragments/storage_pc/LabPcStorage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

// The chooser structs belong to the fixture, but their entry arrays come from gSystemPool and have
// to be given back to it.
class LabChoosers : public StorageTest {
  protected:
    ~LabChoosers() override {
        for (LabChooserList* c : {&mFirst, &mSecond, &mItems, &mReceivers, &mHolders}) {
            Pool_Free(gSystemPool, c->entries);
        }
        LabPc_ResetChoosersForTests();
        // The rate is kept outside the fixture, so it is set to 0 here lest a test's 50 or 60
        // carry over to the next.
        Video_SetFramesPerSecondForTests(0);
    }
    LabChooserList mFirst{}, mSecond{}, mItems{}, mReceivers{}, mHolders{};
};

TEST_F(LabChoosers, ChoosersStartAtOneEntryWithTheirScreensRowsAndTheRatesRepeatSpeed) {
    struct Case {
        int fps;
        std::int16_t repeatSpeed;
    };
    // The repeat speed makes up for the frame rate: 9 a frame at 60 frames is 540 a second, and 11
    // at 50 is 550. The other speeds are the same at both rates.
    for (const Case c : {Case{60, 9}, Case{50, 11}}) {
        SCOPED_TRACE(c.fps);
        Video_SetFramesPerSecondForTests(c.fps);
        LabPc_InitItemChoosers(gSystemPool, &mFirst, &mSecond);
        LabPc_InitMailChoosers(gSystemPool, &mItems, &mReceivers, &mHolders);
        for (LabChooserList* chooser : {&mFirst, &mSecond, &mItems, &mReceivers, &mHolders}) {
            const LabList& l = chooser->list;
            ASSERT_NE(chooser->entries, nullptr);
            EXPECT_EQ(l.count, 1);
            EXPECT_EQ(l.visible, 1) << "no more rows than entries";
            // The item screen's two lists start at 210, the mail screen's three at 199.
            EXPECT_EQ(l.baseY, chooser == &mFirst || chooser == &mSecond ? 210 : 199);
            EXPECT_EQ(l.rowHeight, 23);
            EXPECT_EQ(l.rowSpeedFirst, 12);
            EXPECT_EQ(l.rowSpeedRepeat, c.repeatSpeed);
            EXPECT_EQ(l.pageSpeedFirst, 32);
            EXPECT_EQ(l.pageSpeedRepeat, 32);
            // Compares the low 12 bits; higher flags are left out of the check.
            EXPECT_EQ(l.flags & 0xFFF, 0xF0C);
            EXPECT_EQ(l.soundCue, 70);
        }
        for (LabChooserList* c : {&mFirst, &mSecond, &mItems, &mReceivers, &mHolders}) {
            Pool_Free(gSystemPool, c->entries);
            // Cleared so that the destructor does not free the same block a second time.
            c->entries = nullptr;
        }
    }
}

TEST_F(LabChoosers, EachModeFindsItsScreensListAndNothingBeforeTheScreenMadeIt) {
    // Runs one past the last mode on purpose, so the out-of-range value is covered too.
    for (std::uint32_t mode = 0; mode <= LAB_CHOOSER_MODES; ++mode) {
        EXPECT_EQ(LabPc_GetChooserList(mode), nullptr) << mode;
    }
    // Set before the inits, because the receiver and holder lists get their room from the number
    // of loaded creatures.
    gLabMonCount = 3;
    LabPc_InitItemChoosers(gSystemPool, &mFirst, &mSecond);
    LabPc_InitMailChoosers(gSystemPool, &mItems, &mReceivers, &mHolders);
    // Indexed by mode: modes 0 and 1 share the first item list.
    const std::vector<LabChooserList*> want = {&mFirst, &mFirst, &mSecond, &mItems, &mReceivers, &mHolders};
    for (std::uint32_t mode = 0; mode < LAB_CHOOSER_MODES; ++mode) {
        EXPECT_EQ(LabPc_GetChooserList(mode), want[mode]) << mode;
    }
    EXPECT_EQ(LabPc_GetChooserList(LAB_CHOOSER_MODES), nullptr);
    // Every entry has room: all item pairs, and one per loaded creature.
    for (int i = 0; i < LAB_CHOOSER_ITEM_ENTRIES; ++i) {
        // Writing up to the last index uses all the room promised. The pointers are just handy
        // addresses, which nothing here reads back.
        mFirst.entries[i] = &mFirst;
        mItems.entries[i] = &mItems;
    }
    for (int i = 0; i < gLabMonCount; ++i) {
        mReceivers.entries[i] = &mReceivers;
        mHolders.entries[i] = &mHolders;
    }
    // No creatures were really loaded, so the global count must not stay at 3.
    gLabMonCount = 0;
}

} // namespace
} // namespace KorvaneTest
