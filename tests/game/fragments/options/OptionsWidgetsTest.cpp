// The options screen's widgets: the slots and home places of the list, and the slide-in, move and
// fade-out frame by frame, each started only from the state it belongs to.

#include "game/fragments/options/Options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds the widgets with Options_CreateWidgets and checks their slots and home places, then calls
// Options_UpdateWidgets once a frame and records the slide-in, move and fade-out. A widget goes
// from hidden to shown and back to hidden, and a request made in the wrong state leaves it as it
// was.
TEST(OptionsWidgets, TheListsSlotsSitAtTheirHomesInScreenOrder) {
    OptionsScreen screen{};
    Options_CreateWidgets(&screen);
    EXPECT_EQ(screen.widgets[0].kind, OPTION_WIDGET_HEADING);
    EXPECT_EQ(screen.widgets[0].homeX, 448);
    // Top to bottom in screen order, 38 pixels apart.
    for (int i = 0; i < OPTIONS_ROWS; ++i) {
        const OptionWidget* row = Options_FindWidget(&screen, OPTION_WIDGET_ROW, kOptionsScreenOrder[i]);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->homeY, 120 + 38 * i) << kOptionsScreenOrder[i];
        EXPECT_EQ(row->width, 369);
        EXPECT_EQ(row->animState, OPTION_ANIM_HIDDEN);
    }
    EXPECT_EQ(Options_FindWidget(&screen, OPTION_WIDGET_ANSWER, 1)->homeY, 432);
    EXPECT_EQ(Options_FindWidget(&screen, OPTION_WIDGET_DIALOG, 2)->homeY, 432);
    EXPECT_EQ(Options_FindWidget(&screen, OPTION_WIDGET_DIALOG, 3), nullptr);
    // The heading, seven rows, two answers and three dialog choices fill slots 0 to 12, so 13 is
    // the first free one.
    EXPECT_EQ(screen.widgets[13].kind, OPTION_WIDGET_FREE);
}

TEST(OptionsWidgets, SlideInMoveAndFadeOutFrameByFrame) {
    OptionsScreen screen{};
    Options_CreateWidgets(&screen);
    OptionWidget& row = screen.widgets[1];
    Options_HideWidget(&row);
    Options_MoveWidget(&row, 0, 0);
    EXPECT_EQ(row.animState, OPTION_ANIM_HIDDEN) << "hiding and moving start only from shown";

    Options_ShowWidget(&row);
    std::vector<int> xs;
    while (row.animState == OPTION_ANIM_SLIDING_IN) {
        Options_UpdateWidgets(&screen);
        xs.push_back(row.x - row.homeX);
    }
    // The slide starts 480 to the right and covers 48 a frame; recording follows the update, so
    // the first value is 432.
    EXPECT_EQ(xs, (std::vector<int>{432, 384, 336, 288, 240, 192, 144, 96, 48, 0}));
    Options_ShowWidget(&row);
    EXPECT_EQ(row.animState, OPTION_ANIM_SHOWN) << "showing starts only from hidden";

    Options_MoveWidget(&row, 271, 51);
    std::vector<int> ys;
    while (row.animState == OPTION_ANIM_MOVING) {
        Options_UpdateWidgets(&screen);
        ys.push_back(row.y);
    }
    // The way from 120 to 51 is 69 over eight frames, with the distance covered cut to a whole
    // number: after two frames 17.25 becomes 17, giving 103.
    EXPECT_EQ(ys, (std::vector<int>{112, 103, 95, 86, 77, 69, 60, 51}));

    Options_HideWidget(&row);
    std::vector<int> alphas;
    while (row.animState == OPTION_ANIM_FADING_OUT) {
        Options_UpdateWidgets(&screen);
        alphas.push_back(row.alpha);
    }
    // Alpha drops by 51 a frame; the fifth frame would reach 0, but it hides the widget and puts
    // 255 back.
    EXPECT_EQ(alphas, (std::vector<int>{204, 153, 102, 51, 255}));
    EXPECT_EQ(row.animState, OPTION_ANIM_HIDDEN);
}

} // namespace
