// The options screen's screen saver: it starts after fifteen seconds of frames at either video rate,
// somewhere on the screen, and the list's buttons hide it and start the count again.

#include "game/core/Pads.h"
#include "game/core/Video.h"
#include "game/fragments/options/Options.h"

#include <gtest/gtest.h>

namespace {

TEST(OptionsSaver, StartsAfterFifteenSecondsOfIdleFramesAndTheListsButtonsHideIt) {
    for (const int fps : {60, 50}) {
        SCOPED_TRACE(fps);
        Video_SetFramesPerSecondForTests(fps);
        OptionsSaver saver{};
        int frames = 0;
        while (saver.running == 0 && frames < 2000) {
            // C buttons and START do not count as use of the list.
            Options_UpdateSaver(&saver, frames % 2 == 0 ? PAD_BUTTON_C_UP | PAD_BUTTON_START : 0);
            ++frames;
        }
        EXPECT_EQ(frames, fps * 15);
        EXPECT_EQ(saver.animation, 2);
        EXPECT_GE(saver.position[0], -320.0f);
        EXPECT_LT(saver.position[0], 320.0f);
        EXPECT_GT(saver.position[1], -240.0f);
        EXPECT_LE(saver.position[1], 240.0f);
        EXPECT_EQ(saver.position[2], -579.0f);
        Options_UpdateSaver(&saver, PAD_BUTTON_D_DOWN);
        EXPECT_EQ(saver.running, 0);
        EXPECT_EQ(saver.idleFrames, 0);
    }
    Video_SetFramesPerSecondForTests(0);
}

TEST(OptionsSaver, TheAnimationTakesTurnsAndMovesOnEachReturnToRest) {
    OptionsSaver saver{};
    saver.running = 1;
    saver.animation = 2;
    saver.position[2] = -579.0f;
    Options_SaverAnimationEnded(&saver);
    EXPECT_EQ(saver.animation, 0);
    const float x = saver.position[0];
    const float y = saver.position[1];
    Options_SaverAnimationEnded(&saver);
    EXPECT_EQ(saver.animation, 2);
    EXPECT_EQ(saver.position[0], x) << "only a return to 0 moves it";
    EXPECT_EQ(saver.position[1], y);
}

} // namespace
