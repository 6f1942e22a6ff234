// The options screen's screen saver: it starts after fifteen seconds of frames at either video rate,
// somewhere on the screen, and the list's buttons hide it and start the count again.

#include "game/core/GameMath.h"
#include "game/core/Pads.h"
#include "game/core/Video.h"
#include "game/fragments/options/Options.h"
#include "game/graphics/Animation.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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

TEST(OptionsSaver, TheMonstersViewIsScaledByTheOverlaysFactorAndLooksFromAbove) {
    for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) {
        gSineTable[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / 4096));
    }
    SceneNode root{};
    SceneCamera camera{};
    camera.node.type = SCENE_CAMERA;
    root.firstChild = &camera.node;
    camera.target = Vec3f{5.0f, -7.0f, 11.0f};
    ModelView view{};
    view.cameraTree = &root;
    view.scale = 2.0f;
    gOptionsSaverScale = 0.75f;
    Options_SetUpSaverView(&view);
    EXPECT_FLOAT_EQ(view.scale, 1.5f);
    Vec3f eye{};
    Vec3f_AddPolar(&camera.target, &eye, 1820, 0, 1250.0f);
    EXPECT_FLOAT_EQ(camera.eye.x, eye.x);
    EXPECT_FLOAT_EQ(camera.eye.y, eye.y);
    EXPECT_FLOAT_EQ(camera.eye.z, eye.z);
    EXPECT_GT(camera.eye.y, camera.target.y) << "the eye is above the monster";
    gOptionsSaverScale = 0.0f;
    std::memset(gSineTable, 0, sizeof gSineTable);
}

TEST(OptionsSaver, TheMonstersAnimationTurnsOnlyAtItsEndWhileTheSaverRuns) {
    AnimRecord record{};
    record.frameCount = 3;
    SceneObject object{};
    ModelView view{};
    view.object = &object;
    OptionsSaver saver{};
    saver.animation = 2;
    const auto play = [&](std::int32_t frame) {
        object.animIndex = 2;
        object.animRecord = &record;
        object.animTime = frame << 16;
    };
    // Not running: an ended animation is left alone.
    play(2);
    Options_StepSaverMonster(&saver, &view);
    EXPECT_EQ(saver.animation, 2);
    EXPECT_EQ(object.animRecord, &record);
    saver.running = 1;
    // Running but mid-way.
    play(1);
    Options_StepSaverMonster(&saver, &view);
    EXPECT_EQ(saver.animation, 2);
    EXPECT_EQ(object.animRecord, &record);
    // At its end: the turn to rest, a new place, and the old animation stopped before the next.
    play(2);
    saver.position[2] = 0.0f;
    Options_StepSaverMonster(&saver, &view);
    EXPECT_EQ(saver.animation, 0);
    EXPECT_EQ(saver.position[2], -579.0f);
    EXPECT_EQ(object.animRecord, nullptr) << "no loader here: the next animation cannot load";
    EXPECT_EQ(object.animIndex, -1);
    // Without a model nothing turns.
    view.object = nullptr;
    Options_StepSaverMonster(&saver, &view);
    EXPECT_EQ(saver.animation, 0);
}

} // namespace
