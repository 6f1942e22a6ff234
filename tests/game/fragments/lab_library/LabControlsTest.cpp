// The Lab library's controls over scripted controller-1 frames: the list's rows, pages, key repeat
// and cues, the cycler's wraps and repeat, and the plain d-pad repeater.

#include "LabFixture.h"

#include "game/core/Pads.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using KorvaneTest::LabTest;

constexpr std::uint16_t kUp = PAD_BUTTON_D_UP;
constexpr std::uint16_t kDown = PAD_BUTTON_D_DOWN;
constexpr std::uint16_t kLeft = PAD_BUTTON_D_LEFT;
constexpr std::uint16_t kRight = PAD_BUTTON_D_RIGHT;
constexpr std::uint16_t kAllListDirections = 0x0F0C;
constexpr std::int32_t kListCue = 70;

class LabControls : public LabTest {
  protected:
    // Frames with nothing held until the list's move has ended (at most 30).
    static void ReleaseUntilIdle(LabList& list) {
        for (int i = 0; i < 30 && (i == 0 || list.motion != 0); ++i) {
            Hold(0);
            LabLib_ListHandleInput(&list);
        }
        ASSERT_EQ(list.motion, 0);
    }
};

// ---- Lists -------------------------------------------------------------------------------------

// Six items in three rows of 20 pixels: a fresh press moves one row at the first speed and stops;
// after ten reading frames the held button moves on at the repeat speed, pushing the items once the
// bar is on the last row, with a cue every second repeated frame but none at the last item.
TEST_F(LabControls, AHeldDownMovesARowThenRepeatsAfterTenReadingFrames) {
    LabList list;
    LabLib_ListInit(&list, 6, 3, 100, 20, 4, 10, 20, 30, kAllListDirections, kListCue);
    std::vector<int> selected;
    std::vector<int> tops;
    std::vector<int> cueFrames;
    for (int frame = 1; frame <= 40; ++frame) {
        Hold(kDown);
        EXPECT_EQ(LabLib_ListHandleInput(&list), list.selected);
        selected.push_back(list.selected);
        tops.push_back(list.top);
        const std::vector<std::int32_t> cues = TakeCues();
        if (!cues.empty()) {
            EXPECT_EQ(cues, std::vector<std::int32_t>{kListCue});
            cueFrames.push_back(frame);
        }
    }
    std::vector<int> expectedSelected = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5};
    expectedSelected.resize(40, 5);
    std::vector<int> expectedTops(16, 0);
    expectedTops.insert(expectedTops.end(), {1, 1, 2, 2});
    expectedTops.resize(40, 3);
    EXPECT_EQ(selected, expectedSelected);
    EXPECT_EQ(tops, expectedTops);
    EXPECT_EQ(cueFrames, (std::vector<int>{1, 14, 16, 18, 20}));

    ReleaseUntilIdle(list);
    EXPECT_EQ(list.selected, 5);
    EXPECT_EQ(list.top, 3);
    EXPECT_EQ(list.cursorY, 140) << "the bar on the last row";
    EXPECT_EQ(list.scroll, 0);
    EXPECT_TRUE(TakeCues().empty());
}

TEST_F(LabControls, NoCueAndNoMoveAtTheEnds) {
    LabList list;
    LabLib_ListInit(&list, 4, 9, 100, 20, 5, 5, 20, 20, kAllListDirections, kListCue);
    EXPECT_EQ(list.visible, 4) << "no more rows than items";

    Hold(kUp);
    LabLib_ListHandleInput(&list);
    ReleaseUntilIdle(list);
    EXPECT_EQ(list.selected, 0);
    EXPECT_EQ(list.cursorY, 100);
    EXPECT_TRUE(TakeCues().empty()) << "up on the first item";

    LabLib_ListSetCursor(&list, 0, 3);
    EXPECT_EQ(list.cursorY, 160);
    Hold(kDown);
    LabLib_ListHandleInput(&list);
    ReleaseUntilIdle(list);
    EXPECT_EQ(list.selected, 3);
    EXPECT_EQ(list.cursorY, 160);
    EXPECT_TRUE(TakeCues().empty()) << "down on the last item";

    Hold(kUp);
    LabLib_ListHandleInput(&list);
    ReleaseUntilIdle(list);
    EXPECT_EQ(list.selected, 2);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{kListCue});

    LabLib_ListSetFlags(&list, kUp, 0);
    Hold(kUp);
    LabLib_ListHandleInput(&list);
    EXPECT_EQ(list.motion, 0) << "a direction the list does not accept";
    LabLib_ListSetFlags(&list, kUp, 1);
    EXPECT_EQ(list.flags, kAllListDirections);

    LabLib_ListInit(&list, 0, 5, 100, 20, 5, 5, 20, 20, kAllListDirections, kListCue);
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.visible, 1);
}

// Twenty items in four rows of 10 pixels, a page of 40 pixels at 12 a frame: released after one
// frame, the move finishes on the next page boundary, its overshoot taken back, and a press while
// it finishes is ignored.
TEST_F(LabControls, APageMoveReleasedMidwayEndsOnThePageBoundary) {
    LabList list;
    LabLib_ListInit(&list, 20, 4, 100, 10, 5, 5, 12, 16, kAllListDirections, 3);
    struct Frame {
        std::uint16_t held;
        int top, scroll, selected;
        std::vector<std::int32_t> cues;
    };
    const Frame frames[] = {
        {kRight, 1, 2, 1, {3}},
        {0, 2, 4, 2, {}},
        {kDown, 3, 6, 4, {}}, // ignored while the move finishes
        {0, 4, 0, 4, {}},
    };
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(++n);
        Hold(f.held);
        LabLib_ListHandleInput(&list);
        EXPECT_EQ(list.top, f.top);
        EXPECT_EQ(list.scroll, f.scroll);
        EXPECT_EQ(list.selected, f.selected);
        EXPECT_EQ(TakeCues(), f.cues);
    }
    EXPECT_EQ(list.motion, 0);
    EXPECT_EQ(list.cursorY, 100) << "a page move leaves the bar where it is";
    Hold(kDown);
    LabLib_ListHandleInput(&list);
    EXPECT_EQ(list.motion, kDown) << "the next press is taken";
    EXPECT_EQ(list.speed, 5);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{3});

    // The C buttons never repeat: held for 30 frames they move one page.
    LabLib_ListInit(&list, 20, 4, 100, 10, 5, 5, 12, 16, kAllListDirections, 3);
    for (int frame = 0; frame < 30; ++frame) {
        Hold(PAD_BUTTON_C_DOWN);
        LabLib_ListHandleInput(&list);
    }
    EXPECT_EQ(list.top, 4);
    EXPECT_EQ(list.motion, 0);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{3});
}

// ---- Cyclers -----------------------------------------------------------------------------------

TEST_F(LabControls, CyclersWrapAndABackwardStepChangesTheValueAtItsStart) {
    std::int8_t value = 0;
    LabCycler cycler;
    LabLib_CyclerInit(&cycler, &value, 3, 16, 8, 4, kLeft | kRight | PAD_BUTTON_L | PAD_BUTTON_R, 3, 5);
    LabLib_CyclerResetRepeat();
    struct Frame {
        std::uint16_t held;
        int value, offset;
        bool moving;
        std::vector<std::int32_t> cues;
    };
    const Frame frames[] = {
        {kLeft, 2, 8, true, {5}}, // 0 wraps back to 2 as the step starts
        {0, 2, 0, true, {}},      // released: the offset slides down to 0
        {0, 2, 0, false, {}},     // and the move ends there
        {PAD_BUTTON_R, 2, 8, true, {5}},
        {0, 0, 0, false, {}}, // 2 wraps on to 0 as the step ends
    };
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(++n);
        Hold(f.held);
        LabLib_CyclerHandleInput(&cycler);
        EXPECT_EQ(value, f.value);
        EXPECT_EQ(cycler.offset, f.offset);
        EXPECT_EQ(cycler.motion != 0, f.moving);
        EXPECT_EQ(TakeCues(), f.cues);
    }
}

// A held right: one step, then after ten reading frames a step every four frames at the repeat
// speed, with the cue on every third repeated frame; with a repeat speed of 0 one step only.
TEST_F(LabControls, AHeldCyclerRepeatsOnlyWithARepeatSpeed) {
    struct Case {
        std::int16_t speedRepeat;
        std::vector<int> cueFrames;
        int valueAfter30;
        int valueAtRest;
    };
    for (const Case& c : {Case{4, {1, 11, 14, 17, 20, 23, 26, 29}, 0, 1}, Case{0, {1}, 1, 1}}) {
        SCOPED_TRACE(c.speedRepeat);
        std::int8_t value = 0;
        LabCycler cycler;
        LabLib_CyclerInit(&cycler, &value, 3, 16, 8, c.speedRepeat, kLeft | kRight, 3, 9);
        std::vector<int> cueFrames;
        for (int frame = 1; frame <= 30; ++frame) {
            Hold(kRight);
            LabLib_CyclerHandleInput(&cycler);
            if (!TakeCues().empty()) {
                cueFrames.push_back(frame);
            }
        }
        EXPECT_EQ(cueFrames, c.cueFrames);
        EXPECT_EQ(value, c.valueAfter30);
        for (int frame = 0; frame < 10; ++frame) {
            Hold(0);
            LabLib_CyclerHandleInput(&cycler);
        }
        EXPECT_EQ(value, c.valueAtRest);
        EXPECT_EQ(cycler.motion, 0);
        EXPECT_EQ(cycler.offset, 0);
    }

    std::int8_t value = 1;
    LabCycler cycler;
    LabLib_CyclerInit(&cycler, &value, 3, 16, 8, 4, kLeft | kRight, 3, 9);
    Hold(PAD_BUTTON_L);
    LabLib_CyclerHandleInput(&cycler);
    EXPECT_EQ(cycler.motion, 0) << "L is not one of its directions";
    EXPECT_TRUE(TakeCues().empty());
}

// ---- D-pad -------------------------------------------------------------------------------------

TEST_F(LabControls, TheDpadRepeatsAfterTenFramesThenEverySecond) {
    std::vector<int> fired;
    for (int frame = 1; frame <= 16; ++frame) {
        Hold(kLeft);
        if (LabLib_ReadDpadRepeat() == kLeft) {
            fired.push_back(frame);
        }
    }
    EXPECT_EQ(fired, (std::vector<int>{1, 11, 13, 15}));

    struct Press {
        std::uint16_t buttons;
        std::uint16_t code;
    };
    for (const Press& p : {Press{kRight | kUp | kDown, kRight}, Press{kUp | kDown, kUp}, Press{kDown, kDown},
                           Press{kLeft | kRight, kLeft}, Press{PAD_BUTTON_A | PAD_BUTTON_L, 0}}) {
        Hold(0);
        Hold(p.buttons);
        EXPECT_EQ(LabLib_ReadDpadRepeat(), p.code) << std::hex << p.buttons;
    }
    EXPECT_TRUE(TakeCues().empty());

    // A reset while held starts the delay again.
    Hold(0);
    fired.clear();
    for (int frame = 1; frame <= 16; ++frame) {
        Hold(kDown);
        if (LabLib_ReadDpadRepeat() != 0) {
            fired.push_back(frame);
        }
        if (frame == 5) {
            LabLib_ResetDpadRepeat();
        }
    }
    EXPECT_EQ(fired, (std::vector<int>{1, 15}));
}

} // namespace
