// The move lesson scene's picture: the camera tracks' keys, the follow camera's ease, the lights'
// fade and the light menu's colour bytes, the message window's growing and closing, the "next"
// mark's prompt states, and the sound effects on the set pieces' frames.

#include "../../GameFixtures.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Pads.h"
#include "game/fragments/move_lesson/MoveLesson.h"
#include "game/graphics/SceneGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class LessonPicture : public ::testing::Test {
  protected:
    LessonPicture() {
        MoveLesson_ResetForTests();
        gMoveLesson.halfSecond = 30;
        gMoveLesson.request = &gMoveLesson.standaloneRequest;
    }
    ~LessonPicture() override {
        std::memset(gPadStates, 0, sizeof gPadStates);
        std::memset(gSoundSceneEffects, 0, sizeof gSoundSceneEffects);
        MoveLesson_ResetForTests();
    }

    SyntheticSineTable mSines;
    SyntheticAtanTable mAtans;
};

// A constant pair reads its index; an animated one index + frame, the last key past the end.
TEST_F(LessonPicture, TheTracksReadConstantAndAnimatedKeys) {
    for (int i = 0; i < MOVE_LESSON_KEYS_2; ++i) {
        gMoveLessonKeys2[i] = static_cast<std::int16_t>(1000 + i);
    }
    LessonCameraTrack& t = gMoveLessonTracks[1];
    t.words[1] = 1; // eye x: constant
    t.words[2] = 7;
    t.words[3] = 2; // eye y: animated
    t.words[4] = 100;
    t.words[15] = 3; // field of view: animated
    t.words[16] = 400;
    const struct {
        std::int32_t word, frame;
        float value;
    } cases[] = {
        {1, 0, 1007}, {1, 50, 1007}, {3, 0, 1100}, {3, 50, 1150}, {15, 5, 1405}, {15, 6, 1405}, {15, 1000, 1405},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.word) + " at " + std::to_string(c.frame));
        EXPECT_EQ(MoveLesson_TrackValue(1, c.word, c.frame), c.value);
    }
}

// Far from its goals the look-at point eases in: the angle grows by 0x400 a frame to 0x4400 and
// stays; once within 40 of both goals the camera has settled and the angle is 0 again.
TEST_F(LessonPicture, TheFollowCameraEasesInAndSettles) {
    SceneCamera camera{};
    SceneCamera_Create(nullptr, &camera, 0, 0, 320, 240);
    MoveLessonState& s = gMoveLesson.s;
    s.cameraMode = 4;
    s.farZ = 10000.0f;
    s.lookAt = Vec3f{0.0f, 20000.0f, 0.0f};
    s.relativeEye = Vec3f{0.0f, 600.0f, 700.0f};
    s.eyeGoal = s.relativeEye;
    gMoveLesson.orbitYaw = 0x4000;
    std::vector<std::uint16_t> eases;
    for (int frame = 0; frame < 20; ++frame) {
        MoveLesson_CameraCallback(2, &camera.node);
        eases.push_back(gMoveLesson.ease);
    }
    std::vector<std::uint16_t> expected;
    for (int k = 1; k <= 20; ++k) {
        expected.push_back(static_cast<std::uint16_t>(0x400 * (k < 17 ? k : 17)));
    }
    EXPECT_EQ(eases, expected);
    EXPECT_EQ(s.settled, 0);
    EXPECT_LT(s.lookAt.y, 20000.0f);
    for (int frame = 0; frame < 300 && s.settled == 0; ++frame) {
        MoveLesson_CameraCallback(2, &camera.node);
    }
    EXPECT_EQ(s.settled, 1);
    EXPECT_EQ(gMoveLesson.ease, 0);
    EXPECT_EQ(s.nearZ, 100.0f) << "the orbit's near plane whatever was set";
    // The eye D = |(E.y, E.z)| in front of the look-at point and 1 to the side.
    EXPECT_NEAR(camera.eye.z - s.lookAt.z, std::sqrt(600.0f * 600.0f + 700.0f * 700.0f), 0.5f);
    EXPECT_NEAR(camera.eye.x - s.lookAt.x, 1.0f, 0.5f);
}

// Each step takes the colours a 21st of the way: after 21 steps they stand there.
TEST_F(LessonPicture, TheLightsFadeInTwentyOneSteps) {
    const std::int32_t colours[12] = {200, 100, 50, 158, 79, 8, 90, 90, 90, 6, 6, 6};
    std::memcpy(gMoveLessonLightColours, colours, sizeof colours);
    const std::int32_t ambient[6] = {120, 60, 30, 15, 60, 30};
    std::memcpy(gMoveLessonAmbientColours, ambient, sizeof ambient);
    MoveLessonState& s = gMoveLesson.s;
    MoveLesson_FadeLights(21);
    EXPECT_EQ(s.lights[0].colour[0], 200) << "step 0 is the start";
    for (int i = 0; i < 30; ++i) {
        MoveLesson_FadeLights(21);
    }
    EXPECT_EQ(s.lightFadeStep, 22);
    EXPECT_EQ(std::vector<int>(s.lights[0].colour, s.lights[0].colour + 3), (std::vector<int>{158, 79, 8}));
    EXPECT_EQ(std::vector<int>(s.lights[1].colour, s.lights[1].colour + 3), (std::vector<int>{6, 6, 6}));
    EXPECT_EQ(std::vector<int>(s.ambient, s.ambient + 3), (std::vector<int>{15, 60, 30}));
}

// The light menu's colour bytes wrap both ways; the cursor past the last item changes nothing.
TEST_F(LessonPicture, TheLightMenusColourBytesWrap) {
    MoveLessonState& s = gMoveLesson.s;
    s.cameraMode = 1;
    const struct {
        std::int32_t cursor;
        std::uint16_t pressed;
        std::uint8_t before, after;
    } cases[] = {
        {3, PAD_BUTTON_D_RIGHT, 255, 0},
        {3, PAD_BUTTON_D_LEFT, 0, 255},
        {10, PAD_BUTTON_D_RIGHT, 255, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor);
        s.lightCursor = c.cursor;
        s.lights[0].colour[0] = c.before;
        gPadStates[0].pressed = c.pressed;
        MoveLesson_EditTuning();
        EXPECT_EQ(s.lights[0].colour[0], c.after);
        EXPECT_EQ(s.lightCursor, c.cursor);
    }
}

// The window opens from 12 by 8 a frame to its full half width, stays its duration, then closes
// from the full half width by 16 a frame and is hidden below 10.
TEST_F(LessonPicture, TheWindowGrowsStaysItsDurationAndCloses) {
    FrameList frame;
    LessonWindow& w = gMoveLesson.window;
    w = LessonWindow{};
    w.centreX = 160;
    w.centreY = 100;
    w.width = 80;
    w.height = 40;
    w.open = 1;
    w.grow = -1;
    w.counting = 1;
    w.duration = 2;
    std::vector<std::int32_t> halves;
    for (int i = 0; i < 20 && w.open != 0; ++i) {
        MoveLesson_DrawMessage();
        halves.push_back(w.open == 0 ? 0 : w.centreX - w.left);
    }
    EXPECT_EQ(halves, (std::vector<std::int32_t>{12, 20, 28, 36, 40, 40, 40, 40, 40, 24, 0}));
    EXPECT_EQ(w.open, 0);
}

// The "next" mark: a reset prompt fades the mark out by 100 a frame, then in by 10 a frame, and is
// shown (A is taken) once full.
TEST_F(LessonPicture, TheNextMarkFadesInThenTakesThePrompt) {
    MoveLessonState& s = gMoveLesson.s;
    s.promptState = -1;
    gMoveLesson.markAlpha = 120;
    MoveLesson_DrawNextMark();
    EXPECT_EQ(s.promptState, -1);
    EXPECT_EQ(gMoveLesson.markAlpha, 20);
    MoveLesson_DrawNextMark();
    EXPECT_EQ(s.promptState, 1);
    EXPECT_EQ(gMoveLesson.markAlpha, 0);
    int frames = 0;
    while (s.promptState == 1 && frames < 100) {
        MoveLesson_DrawNextMark();
        ++frames;
    }
    EXPECT_EQ(s.promptState, 2);
    EXPECT_EQ(frames, 26);
    EXPECT_EQ(gMoveLesson.markAlpha, 255);
}

// The scene effects of the set pieces' frames, in the first set piece's frames 0..150.
TEST_F(LessonPicture, TheSetPiecesFramesPlayTheirSceneEffects) {
    static std::vector<std::pair<int, std::int32_t>> played;
    static int sFrame;
    played.clear();
    for (int n = 1; n <= 12; ++n) {
        gSoundSceneEffects[n - 1] = static_cast<std::uint16_t>(0x100 + n);
    }
    Sound_SetEffectListenerForTests([](std::int32_t id, std::int32_t) { played.emplace_back(sFrame, id - 0x100); });
    for (const int mode : {1, 2, 3}) {
        gMoveLesson.s.cameraMode = mode;
        for (sFrame = 0; sFrame <= 170; ++sFrame) {
            gMoveLesson.s.frame = sFrame;
            MoveLesson_PlayFrameCues();
        }
    }
    Sound_SetEffectListenerForTests(nullptr);
    EXPECT_EQ(played, (std::vector<std::pair<int, std::int32_t>>{
                          {8, 6}, {18, 6}, {28, 6}, {38, 6}, {48, 6}, {49, 2}, {58, 6}, {68, 6}, {99, 3}, {99, 4},
                          {149, 5}, {0, 7}, {49, 9}, {159, 10}, {168, 8}, {105, 11}}));
}

} // namespace
} // namespace KorvaneTest
