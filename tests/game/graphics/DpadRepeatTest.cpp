// The menus' own d-pad repeat: a press at once, a held direction after ten calls and then every
// second call, up before down.

#include "game/graphics/MenuElements.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class DpadRepeat : public ::testing::Test {
  protected:
    DpadRepeat() { Pad_SetRepeatSource(&mPad); }
    ~DpadRepeat() override { Menu_ResetForTests(); }

    // n calls with the pad as set; the calls that reported something, counted from 1.
    std::vector<int> Reports(int n, std::uint16_t direction) {
        std::vector<int> at;
        for (int call = 1; call <= n; ++call) {
            const std::uint16_t got = Pad_GetRepeatedDpad();
            if (got != 0) {
                EXPECT_EQ(got, direction) << call;
                at.push_back(call);
            }
            mPad.pressed = 0;
        }
        return at;
    }

    PadState mPad{};
};

TEST_F(DpadRepeat, AHeldDirectionRepeatsAfterTenCallsThenEverySecond) {
    mPad.held = mPad.pressed = PAD_BUTTON_D_LEFT;
    EXPECT_EQ(Reports(16, PAD_BUTTON_D_LEFT), (std::vector<int>{1, 11, 13, 15}));
    mPad.held = 0;
    EXPECT_TRUE(Reports(4, 0).empty());
}

TEST_F(DpadRepeat, UpWinsOverDownAndANewPressRestartsTheDelay) {
    mPad.held = mPad.pressed = PAD_BUTTON_D_UP | PAD_BUTTON_D_DOWN;
    EXPECT_EQ(Pad_GetRepeatedDpad(), PAD_BUTTON_D_UP);
    mPad.held = mPad.pressed = PAD_BUTTON_D_RIGHT | PAD_BUTTON_D_LEFT;
    EXPECT_EQ(Pad_GetRepeatedDpad(), PAD_BUTTON_D_LEFT);
    mPad.pressed = 0;
    for (int call = 0; call < 5; ++call) {
        EXPECT_EQ(Pad_GetRepeatedDpad(), 0);
    }
    mPad.held = mPad.pressed = PAD_BUTTON_D_RIGHT;
    EXPECT_EQ(Reports(12, PAD_BUTTON_D_RIGHT), (std::vector<int>{1, 11}));
}

TEST_F(DpadRepeat, TakingTheSourceRestartsTheDelay) {
    mPad.held = PAD_BUTTON_D_DOWN;
    EXPECT_EQ(Reports(10, PAD_BUTTON_D_DOWN), (std::vector<int>{10}));
    Pad_SetRepeatSource(&mPad);
    EXPECT_EQ(Reports(10, PAD_BUTTON_D_DOWN), (std::vector<int>{10}));
    Pad_SetRepeatSource(nullptr);
    EXPECT_EQ(Pad_GetRepeatedDpad(), 0);
}

} // namespace
