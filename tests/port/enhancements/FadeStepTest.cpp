/*
 * Steps a fade through two stages in a row, the second starting once the first is complete. Init
 * sets the two lengths and leaves the fade closed, SetDirection picks in or out, and each Advance
 * moves one step, from which both stages are computed.
 */
#include "port/enhancements/FadeStep.h"

#include <gtest/gtest.h>

namespace {

// The two stages per frame of a fade in and out again.
TEST(FadeStep, StagesPerStep) {
    FadeStep fade{};
    FadeStep_Init(&fade, 2, 4);
    EXPECT_FALSE(FadeStep_IsVisible(&fade));
    FadeStep_SetDirection(&fade, 1);
    // With lengths 2 and 4, step 3 is one step into the second stage, so 1 / 4 = 0.25. Step 6, at
    // frame index 5, is the end, and the seventh call stays there.
    const float first[] = {0.5f, 1, 1, 1, 1, 1, 1};
    const float second[] = {0, 0, 0.25f, 0.5f, 0.75f, 1, 1};
    for (int frame = 0; frame < 7; ++frame) {
        FadeStep_Advance(&fade);
        EXPECT_FLOAT_EQ(FadeStep_FirstStage(&fade), first[frame]) << frame;
        EXPECT_FLOAT_EQ(FadeStep_SecondStage(&fade), second[frame]) << frame;
        EXPECT_EQ(FadeStep_IsFull(&fade), frame >= 5) << frame;
    }
    FadeStep_SetDirection(&fade, 0);
    EXPECT_FALSE(FadeStep_IsFull(&fade));
    for (int frame = 0; frame < 6; ++frame) {
        EXPECT_TRUE(FadeStep_IsVisible(&fade));
        FadeStep_Advance(&fade);
    }
    EXPECT_FALSE(FadeStep_IsVisible(&fade));
    // A closed fade stays at step 0 instead of going below it.
    FadeStep_Advance(&fade);
    EXPECT_EQ(fade.step, 0);
}

TEST(FadeStep, ZeroLengthStages) {
    FadeStep noFirst{};
    FadeStep_Init(&noFirst, 0, 2);
    // A stage of length 0 has no fraction to compute, so the direction decides.
    EXPECT_FLOAT_EQ(FadeStep_FirstStage(&noFirst), 0.0f) << "closed, fading out";
    FadeStep_SetDirection(&noFirst, 1);
    EXPECT_FLOAT_EQ(FadeStep_FirstStage(&noFirst), 1.0f) << "fading in";
    FadeStep_Advance(&noFirst);
    EXPECT_FLOAT_EQ(FadeStep_SecondStage(&noFirst), 0.5f);

    FadeStep noSecond{};
    FadeStep_Init(&noSecond, 3, 0);
    FadeStep_SetDirection(&noSecond, 1);
    // An empty second stage jumps from 0 to 1 once the first has had its three steps.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(FadeStep_SecondStage(&noSecond), 0.0f);
        FadeStep_Advance(&noSecond);
    }
    EXPECT_FLOAT_EQ(FadeStep_SecondStage(&noSecond), 1.0f);
    EXPECT_TRUE(FadeStep_IsFull(&noSecond));
    FadeStep_Clear(&noSecond);
    EXPECT_FALSE(FadeStep_IsVisible(&noSecond));

    FadeStep none{};
    FadeStep_Init(&none, 0, 0);
    FadeStep_SetDirection(&none, 1);
    // With no steps at all the fade is full at step 0, though its second stage still reads 0.
    EXPECT_TRUE(FadeStep_IsFull(&none));
    EXPECT_FLOAT_EQ(FadeStep_SecondStage(&none), 0.0f);
}

} // namespace
