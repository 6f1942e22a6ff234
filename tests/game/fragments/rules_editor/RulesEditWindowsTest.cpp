// The rules editor's windows over a window table of the test's own: a window waits out its delay
// as it was, slides in by its own width, the edit window zooms from half size about its centre and
// changes shape, and no frame takes input while any window moves.

#include "game/fragments/rules_editor/RulesEditor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Drives the window animation one frame at a time and compares each position and alpha with worked
// values. The fixture writes rectangles, step counts and two shapes into gRulesEditWindowData
// before it calls RulesEdit_ResetWindows, and zeroes both globals afterwards so that no window
// state reaches the next test. A test starts a motion with RulesEdit_StartWindow, calls
// RulesEdit_AnimateWindows once per frame, and reads the result back through Window.
class RulesEditWindowsTest : public ::testing::Test {
  protected:
    RulesEditWindowsTest() {
        std::memset(&gRulesEditWindowData, 0, sizeof gRulesEditWindowData);
        RulesEditWindowData& d = gRulesEditWindowData;
        d.table[2] = RulesEditWindow{2, 0, {100, 50, 200, 40}, 0, 0, 0, nullptr, {}, {255, 255, 255, 200}, 0, 0};
        d.table[8] = RulesEditWindow{4, 0, {40, 100, 400, 200}, 0, 0, 0, nullptr, {}, {255, 255, 255, 255}, 0, 0};
        d.lengths[0] = 4;
        d.lengths[2] = 4;
        d.lengths[3] = 2;
        d.shapes[0] = {0, 0, 100, 100};
        d.shapes[1] = {10, 20, 200, 300};
        RulesEdit_ResetWindows();
    }
    ~RulesEditWindowsTest() override {
        std::memset(&gRulesEditWindowData, 0, sizeof gRulesEditWindowData);
        std::memset(&gRulesEditWindows, 0, sizeof gRulesEditWindows);
    }
    static const RulesEditWindow& Window(int i) { return gRulesEditWindows.windows[i]; }
};

TEST_F(RulesEditWindowsTest, ADelayedMenuItemWaitsHiddenThenSlidesInWithoutInputMeanwhile) {
    RulesEdit_StartWindow(2, RULES_WINDOW_OPEN, 3);
    std::vector<std::int16_t> xs;
    std::vector<int> input;
    for (int frame = 1; frame <= 9; ++frame) {
        RulesEdit_AnimateWindows();
        input.push_back(gRulesEditWindows.inputEnabled);
        if (frame <= 3) EXPECT_EQ(Window(2).flags & RULES_WINDOW_VISIBLE, 0) << frame;
        else if (frame <= 8) xs.push_back(Window(2).current.x);
    }
    // The slide starts one width to the right, 100 + 200 = 300, and 200 over 4 steps is 50 a
    // frame. Steps 0 to 4 give five positions, on frames 4 to 8.
    EXPECT_EQ(xs, (std::vector<std::int16_t>{300, 250, 200, 150, 100}));
    // Frame 8 already has the window at its final x of 100, yet input comes back only on frame 9.
    EXPECT_EQ(input, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 1}));
    // Closing fades the colour from its own alpha and the text from 255.
    RulesEdit_StartWindow(2, RULES_WINDOW_CLOSE, 0);
    RulesEdit_AnimateWindows();
    RulesEdit_AnimateWindows();
    // The first closing frame is step 0 at full strength, so the second shows step 1 of 4: 200
    // falls to 150.
    EXPECT_EQ(Window(2).colour[3], 200 * 3 / 4);
    EXPECT_EQ(Window(2).textAlpha, 255 * 3 / 4);
    for (int frame = 0; frame < 4; ++frame) RulesEdit_AnimateWindows();
    EXPECT_EQ(Window(2).flags & RULES_WINDOW_VISIBLE, 0);
    EXPECT_EQ(Window(2).colour[3], 200) << "back at full for the next opening";
}

TEST_F(RulesEditWindowsTest, TheEditWindowZoomsFromHalfSizeAndChangesShape) {
    RulesEdit_StartWindow(8, RULES_WINDOW_OPEN, 0);
    std::vector<RulesEditRect> rects;
    for (int frame = 0; frame < 5; ++frame) {
        RulesEdit_AnimateWindows();
        rects.push_back(Window(8).current);
    }
    const auto same = [](const RulesEditRect& a, const RulesEditRect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    // Half of 400 by 200 is 200 by 100; about the centre (240, 200) that puts the corner at (140,
    // 150).
    EXPECT_TRUE(same(rects[0], {140, 150, 200, 100})) << "half size about the centre";
    EXPECT_TRUE(same(rects[2], {90, 125, 300, 150}));
    EXPECT_TRUE(same(rects[4], {40, 100, 400, 200}));
    RulesEdit_AnimateWindows();
    RulesEdit_StartWindow(8, RULES_WINDOW_SHAPE_A_TO_B, 0);
    std::vector<RulesEditRect> shapes;
    for (int frame = 0; frame < 3; ++frame) {
        RulesEdit_AnimateWindows();
        shapes.push_back(Window(8).current);
    }
    EXPECT_TRUE(same(shapes[0], {0, 0, 100, 100}));
    // Halfway, every field is the mean of the two shapes: w is (100 + 200) / 2 = 150, h is (100 +
    // 300) / 2 = 200.
    EXPECT_TRUE(same(shapes[1], {5, 10, 150, 200}));
    EXPECT_TRUE(same(shapes[2], {10, 20, 200, 300}));
}

} // namespace
