// Motion tweens with the library's angle factors of degrees: the eased moves frame by frame and where
// they stop, what a move writes and when, the bob with its ramp and wave, the settle, and the frame
// of each sound point.

#include "MgScreenFixture.h"

#include "game/audio/SoundEffects.h"
#include "game/fragments/minigame_library/MgTween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

class MgTweenTest : public MgScreenTest {
  protected:
    MgTweenTest() {
        UseDistinctEffects();
        gMgTweenConstants = MgTweenConstants{360.0f / 65536.0f, 182.04167f, 182.04167f, 0.25f, 0.75f};
        MgTween_Init(&mTween, &mPosition, &mScale, &mRotation);
    }
    ~MgTweenTest() override { gMgTweenConstants = MgTweenConstants{}; }

    void Update() { MgTween_Update(&mTween, &mPosition, &mScale, &mRotation); }
    // The x positions of n updates.
    std::vector<float> Xs(int n) {
        std::vector<float> xs;
        for (int i = 0; i < n; ++i) {
            Update();
            xs.push_back(mPosition.x);
        }
        return xs;
    }

    Vec3f mPosition{0.0f, 0.0f, 0.0f};
    Vec3f mScale{1.0f, 1.0f, 1.0f};
    Vec3s mRotation{0, 0, 0};
    MgTween mTween{};
};

// k = (1 + cos(180 m / n)) / 2 after the counter steps: a move of four frames passes 1 - k of the
// way 0.146, 0.5, 0.854 and lands on the fourth update; the fifth holds it there and stops the move,
// after which the move writes nothing.
TEST_F(MgTweenTest, AMoveEasesToItsEndAndThenWritesNothing) {
    MgTween_MoveTo(&mTween, &mPosition, 4, 0, 100.0f, 0.0f, 0.0f);
    const std::vector<float> xs = Xs(5);
    const float want[] = {14.6447f, 50.0f, 85.3553f, 100.0f, 100.0f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(xs[i], want[i], 0.05f) << i;
    }
    EXPECT_EQ(mTween.flags, 0u);
    EXPECT_EQ(mTween.posCounter, 4);
    mPosition.x = -3.0f;
    Update();
    EXPECT_EQ(mPosition.x, -3.0f);
}

// One frame is the end at once, for each of the three moves; the rotation's end goes back to 16-bit
// angles rounded half away from zero (90 degrees is 16383.75 units).
TEST_F(MgTweenTest, OneFrameMovesLandOnTheFirstUpdate) {
    MgTween_MoveTo(&mTween, &mPosition, 1, 0, 10.0f, 20.0f, 30.0f);
    MgTween_ScaleTo(&mTween, &mScale, 1, 0, 2.0f, 3.0f, 4.0f);
    MgTween_RotateTo(&mTween, &mRotation, 1, 0, 90.0f, -90.0f, 180.0f);
    Update();
    EXPECT_EQ(mPosition.x, 10.0f);
    EXPECT_EQ(mPosition.z, 30.0f);
    EXPECT_EQ(mScale.y, 3.0f);
    EXPECT_EQ(mRotation.x, 16384);
    EXPECT_EQ(mRotation.y, -16384);
    EXPECT_EQ(static_cast<std::uint16_t>(mRotation.z), 0x8000);
    EXPECT_EQ(mTween.flags & MG_TWEEN_MOVES, MG_TWEEN_MOVES) << "they stop on the next update";
    Update();
    EXPECT_EQ(mTween.flags, 0u);
}

// A move to where the object already is, or a turn to angles it already has, is no move: a bob that
// runs goes on. A real move stops the bob.
TEST_F(MgTweenTest, NoMoveKeepsTheBobAndAMoveStopsIt) {
    MgTween_StartBob(&mTween, 4, 0.0f, 10.0f, 0.0f);
    MgTween_MoveTo(&mTween, &mPosition, 5, 0, 0.0f, 0.0f, 0.0f);
    const Vec3s turned{16384, 0, 0};
    MgTween_RotateTo(&mTween, &turned, 5, 0, 90.0f, 0.0f, 0.0f);
    EXPECT_EQ(mTween.flags, 0u);
    EXPECT_EQ(mTween.bobFlags, MG_TWEEN_BOBBING);
    MgTween_MoveTo(&mTween, &mPosition, 5, 0, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(mTween.bobFlags, 0u);
}

// The bob ramps its rise in over its frames and waves 5 degrees a frame on top; a second start while
// it runs changes nothing. While a position move runs the bob leaves the position alone.
TEST_F(MgTweenTest, TheBobRampsInWavesAndWaitsForThePositionMove) {
    MgTween_StartBob(&mTween, 2, 10.0f, 30.0f, 4.0f);
    MgTween_StartBob(&mTween, 8, 0.0f, 0.0f, 0.0f);
    Update();
    // 5 and 10 degrees are 910 and 1820 angle units.
    EXPECT_NEAR(mPosition.z, 10.0f + 15.0f + Math_SinS(910) * 4.0f * 0.5f, 1e-4f);
    Update();
    EXPECT_NEAR(mPosition.z, 10.0f + 30.0f + Math_SinS(1820) * 4.0f, 1e-4f);
    EXPECT_EQ(mTween.bobRamp, 2) << "held at its length";

    MgTween_Init(&mTween, &mPosition, &mScale, &mRotation);
    MgTween_ScaleTo(&mTween, &mScale, 3, 0, 2.0f, 2.0f, 2.0f);
    MgTween_MoveTo(&mTween, &mPosition, 3, 0, 0.0f, 0.0f, 50.0f);
    MgTween_StartBob(&mTween, 1, 0.0f, 10.0f, 0.0f);
    for (int i = 0; i < 3; ++i) {
        Update();
    }
    EXPECT_EQ(mPosition.z, 50.0f) << "the move's end, not the bob";
    Update();
    EXPECT_EQ(mPosition.z, 10.0f) << "the bob from the update that stops the move";
}

// A settle takes height x rate a frame off the third component and stops at the base; one that
// starts below the base is at the base at once. Only a running bob settles.
TEST_F(MgTweenTest, ASettleStepsDownToTheBase) {
    MgTween_SettleBob(&mTween);
    EXPECT_EQ(mTween.bobFlags, 0u);
    struct Case {
        float start;
        std::vector<float> zs;
    };
    const Case cases[] = {
        {30.0f, {25.0f, 20.0f, 20.0f}},
        {12.0f, {20.0f}},
    };
    for (const Case& c : cases) {
        MgTween_StartBob(&mTween, 1, 20.0f, 20.0f, 0.0f);
        MgTween_SettleBob(&mTween);
        EXPECT_EQ(mTween.bobFlags, MG_TWEEN_SETTLING);
        mPosition.z = c.start;
        std::vector<float> zs;
        for (std::size_t i = 0; i < c.zs.size(); ++i) {
            Update();
            zs.push_back(mPosition.z);
        }
        EXPECT_EQ(zs, c.zs) << c.start;
        EXPECT_EQ(mTween.bobFlags, 0u) << c.start;
    }
}

// Each sound point on the update it belongs to, once (the spin every frame of the turn), and the
// tween idle afterwards: half of 10 frames at update 5, 0.75 of 10 rounded at 8, the end sound when
// the counter is one short of the length, the turn sound at the first update. A one-frame move
// never reaches its end sound, and its flag does not keep the tween busy.
TEST_F(MgTweenTest, EachSoundPointPlaysOnItsFrame) {
    struct Case {
        const char* name;
        int move;  // 0 position, 1 scale, 2 rotation
        int frames;
        std::uint32_t sound;
        std::int32_t effect;
        std::vector<int> updates;
    };
    const Case cases[] = {
        {"half", 0, 10, MG_TWEEN_SOUND_HALF, MG_TWEEN_EFFECT_HALF, {5}},
        {"fraction", 0, 10, MG_TWEEN_SOUND_FRACTION, MG_TWEEN_EFFECT_FRACTION, {8}},
        {"end of the position", 0, 10, MG_TWEEN_SOUND_END, MG_TWEEN_EFFECT_END, {9}},
        {"end of the scale", 1, 6, MG_TWEEN_SOUND_END, MG_TWEEN_EFFECT_END, {5}},
        {"end of the rotation", 2, 6, MG_TWEEN_SOUND_END, MG_TWEEN_EFFECT_END, {5}},
        {"end of one frame", 0, 1, MG_TWEEN_SOUND_END, MG_TWEEN_EFFECT_END, {}},
        {"spin", 2, 4, MG_TWEEN_SOUND_SPIN, MG_TWEEN_EFFECT_SPIN, {1, 2, 3}},
        {"turn", 2, 4, MG_TWEEN_SOUND_TURN, MG_TWEEN_EFFECT_TURN, {1}},
    };
    const std::vector<QueuedCmd> none;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mRotation = Vec3s{0, 0, 0};
        MgTween_Init(&mTween, &mPosition, &mScale, &mRotation);
        if (c.move == 0) {
            MgTween_MoveTo(&mTween, &mPosition, c.frames, c.sound, mPosition.x + 10.0f, 0.0f, 0.0f);
        } else if (c.move == 1) {
            MgTween_ScaleTo(&mTween, &mScale, c.frames, c.sound, mScale.x + 1.0f, 1.0f, 1.0f);
        } else {
            MgTween_RotateTo(&mTween, &mRotation, c.frames, c.sound, 45.0f, 0.0f, 0.0f);
        }
        const std::vector<QueuedCmd> played = MgSoundsOf([&] { Sound_PlayEffect(c.effect); });
        std::vector<int> heard;
        for (int u = 1; u <= c.frames + 3; ++u) {
            const std::vector<QueuedCmd> sounds = MgSoundsOf([&] { Update(); });
            if (sounds == played) {
                heard.push_back(u);
            } else {
                EXPECT_EQ(sounds, none) << "update " << u;
            }
        }
        EXPECT_EQ(heard, c.updates);
        EXPECT_EQ(mTween.flags, 0u);
    }
}

} // namespace
} // namespace KorvaneTest
