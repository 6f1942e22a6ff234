// The quiz's own drawing over image groups of the test's own, as the frame's commands show it: the
// numbers, the time bar, the colour cycle of the winners' window, the players' icons bouncing and
// shaking, the text callback's alignment.

#include "QuizFixture.h"

#include "game/core/DisplayBuffers.h"
#include "game/graphics/Images.h"
#include "game/graphics/UiNodes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace KorvaneTest {
namespace {

class QuizPresentation : public QuizTest {
  protected:
    QuizPresentation() {
        // Every digit gets its own image, so its pixel address identifies it in the drawing
        // commands.
        std::vector<SyntheticImage> digits;
        for (int d = 0; d < 10; ++d) {
            digits.push_back(MakeImage(24, 32, 0, 2, static_cast<std::uint8_t>(10 * d + 1)));
        }
        EXPECT_TRUE(InstallImageGroup(QUIZ_DIGIT_IMAGES, digits));
        Start(QUIZ_MODE_RACE);
    }

    // The digit each texture load of the commands names, in order.
    static std::vector<int> DigitsLoaded(const std::vector<DisplayCommand>& commands) {
        std::vector<int> digits;
        for (const DisplayCommand& c : OpsOf(commands, 0xFD)) {
            for (int d = 0; d < 10; ++d) {
                // A texture load carries the address of its pixels, which is compared with each
                // digit's image; loads of anything else are passed over.
                if (c.w1 == reinterpret_cast<std::uintptr_t>(Image_GetPixels(Image_Get(QUIZ_DIGIT_IMAGES, d)))) {
                    digits.push_back(d);
                }
            }
        }
        return digits;
    }
};

TEST_F(QuizPresentation, ANumberIsDrawnCentredOnItsPlaceFromZeroTo999) {
    struct Case {
        int value;
        std::vector<int> digits;
        std::vector<int> lefts;
    };
    // Digits are 24 wide and 20 apart, so 42 covers 44 and starts at 100 - 22 = 78, and three
    // digits cover 64 and start at 68. Values outside the range are clamped: -1 draws 0 and 1000
    // draws 999.
    const Case cases[] = {{-1, {0}, {88}}, {7, {7}, {88}}, {42, {4, 2}, {78, 98}}, {1000, {9, 9, 9}, {68, 88, 108}}};
    for (const Case& c : cases) {
        Mark();
        Quiz_DrawNumber(100, 40, c.value, 10, 20, 30);
        const std::vector<DisplayCommand> drawn = Drawn();
        EXPECT_EQ(DigitsLoaded(drawn), c.digits) << c.value;
        std::vector<DrawnRect> expected;
        for (const int left : c.lefts) {
            expected.push_back({left, 40, left + 24, 72, 1024, 1024});
        }
        EXPECT_EQ(TexRectsOf(drawn), expected) << c.value;
        const std::vector<DisplayCommand> env = OpsOf(drawn, 0xFB);
        ASSERT_FALSE(env.empty());
        // The three colour arguments 10, 20 and 30 as the bytes 0A, 14 and 1E, with full alpha.
        EXPECT_EQ(env.back().w1, 0x0A141EFFu);
    }
}

TEST_F(QuizPresentation, TheTimeBarTurnsPinkWhenThreeSegmentsAreLeft) {
    UiNode bar{};
    bar.x = 100;
    bar.y = 30;
    gQuiz.timeBarNode = &bar;
    for (const auto& [segments, colour] : {std::pair{4, 0xFFFF00FFu}, std::pair{3, 0xFF5A96FFu}}) {
        gQuiz.segments = static_cast<std::int16_t>(segments);
        Mark();
        Quiz_DrawTimeBar();
        const std::vector<DisplayCommand> drawn = Drawn();
        std::vector<DrawnRect> expected;
        for (int i = 0; i < segments; ++i) {
            // Segments start 6 in from the node's corner, are 3 wide and 7 high, and repeat every
            // 5, so the fourth begins at 106 + 15 = 121.
            expected.push_back({106 + 5 * i, 36, 109 + 5 * i, 43, 0, 0});
        }
        EXPECT_EQ(TexRectsOf(drawn), expected) << segments;
        for (const DisplayCommand& c : OpsOf(drawn, 0xFA)) {
            EXPECT_EQ(c.w1, colour) << segments;
        }
    }
}

TEST_F(QuizPresentation, TheWinnersWindowCyclesWhitePinkYellowInThirtyFrames) {
    Quiz_SetWindowStyle5();
    struct Colour {
        int count;
        std::array<int, 3> rgb;
    };
    // Each third lasts ten steps. Green first falls by 10 a step to 155, then rises by 10 while
    // blue falls by 15 to 105, and last blue climbs back by 15 to white at 30.
    const Colour expected[] = {{0, {255, 255, 255}},  {1, {255, 245, 255}},  {10, {255, 155, 255}},
                               {11, {255, 165, 240}}, {20, {255, 255, 105}}, {29, {255, 255, 240}},
                               {30, {255, 255, 255}}};
    int count = 0;
    for (const Colour& e : expected) {
        // The count carries on from row to row, and the first step yields the colour of count 0,
        // so reaching row 10 takes eleven steps in all.
        for (; count <= e.count; ++count) {
            Quiz_StepColourCycle();
        }
        EXPECT_EQ((std::array<int, 3>{gQuiz.colour[0], gQuiz.colour[1], gQuiz.colour[2]}), e.rgb) << e.count;
        EXPECT_EQ((std::array<int, 3>{gQuiz.windowStyle.frame[0], gQuiz.windowStyle.frame[1],
                                      gQuiz.windowStyle.frame[2]}),
                  e.rgb);
    }
    // Another style stops the window's cycling.
    Quiz_SetWindowStyle3();
    // Only the window's frame colour is checked to stand still.
    const std::uint8_t before = gQuiz.windowStyle.frame[1];
    Quiz_StepColourCycle();
    EXPECT_EQ(gQuiz.windowStyle.frame[1], before);
}

TEST_F(QuizPresentation, ARightAnswersIconBouncesLowerEachTimeToRestAndAWrongOnesShakesBack) {
    UiNode icon{};
    icon.x = 50;
    icon.y = 100;
    QuizIconSlot& slot = gQuiz.iconSlots[1];
    slot.node = &icon;
    slot.baseX = 50;
    slot.baseY = 100;
    slot.scale = 1.0f;
    Quiz_StartIconAnimation(1, QUIZ_ICON_CORRECT);
    std::vector<int> heights;
    while (slot.state == QUIZ_ICON_CORRECT && heights.size() < 100) {
        Quiz_AnimateIconSlot(1);
        heights.push_back(icon.y - 100);
        ++gQuiz.frame;
    }
    // Offsets from the resting height, negative being up. Each bounce starts with a speed of 15, 9
    // or 6 that drops by 3 a frame, giving peaks of 45, 18 and 9, and each ends exactly at 0. The
    // state changes once the third has landed, which ends the loop.
    EXPECT_EQ(heights, (std::vector<int>{-15, -27, -36, -42, -45, -45, -42, -36, -27, -15, 0, -9, -15, -18, -18,
                                         -15, -9, 0, -6, -9, -9, -6, 0}));
    Quiz_StartIconAnimation(1, QUIZ_ICON_WRONG);
    int frames = 0;
    bool moved = false;
    while (slot.state == QUIZ_ICON_WRONG && frames < 100) {
        Quiz_AnimateIconSlot(1);
        // Gathered over all frames, since a shaking icon may cross its base position in between.
        moved |= icon.x != 50;
        ++frames;
        ++gQuiz.frame;
    }
    EXPECT_EQ(frames, 29);
    EXPECT_TRUE(moved);
    // The icon must end exactly on baseX, or repeated shakes would make it drift.
    EXPECT_EQ(icon.x, 50);
    // It shrinks a third of the way towards 0.8 a frame.
    EXPECT_NEAR(slot.scale, 0.8f, 0.01f);
}

} // namespace
} // namespace KorvaneTest
