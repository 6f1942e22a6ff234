// The front end's pointer over a heap and image group of the test's own, with the library's angle
// factors of degrees: hidden until shown, the jump to the first target and the glides after it, its
// readiness half-way through a glide, the slide off to the left, the bob and its clock, an emptied
// pool, and its model's draw hook.

#include "../minigame_library/MgScreenFixture.h"

#include "game/audio/SoundEffects.h"
#include "game/fragments/minigame_front_end/MgPointer.h"
#include "game/graphics/SceneGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace KorvaneTest {
namespace {

std::uint64_t Word(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

class MgPointerTest : public MgScreenTest {
  protected:
    MgPointerTest() {
        UseDistinctEffects();
        gMgTweenConstants = MgTweenConstants{360.0f / 65536.0f, 182.04167f, 182.04167f, 0.25f, 0.5f};
        EXPECT_TRUE(InstallImageGroup(MG_POINTER_GROUP, {MakeImage(8, 8, 0, 2), MakeImage(8, 8, 0, 2, 3),
                                                         MakeImage(8, 8, 0, 2, 5)}));
        for (MgObj& t : mTargets) {
            t.flags = MG_OBJ_ACTIVE;
        }
        mTargets[0].node.position = Vec3f{100.0f, 50.0f, 0.0f};
        mTargets[0].node.rotation = Vec3s{1, 2, 3};
        mTargets[1].node.position = Vec3f{-100.0f, 50.0f, 0.0f};
        MgPointer_Init(&mPointer);
    }
    ~MgPointerTest() override {
        MgObj_DestroyPoolFrom(&gMgPointerGroup, &mPointer.pool);
        gMgPointer = nullptr;
        gMgTweenConstants = MgTweenConstants{};
    }

    SceneObject& Node() { return mPointer.slot.node; }
    bool Shown() { return (Node().node.flags & SCENE_NODE_ACTIVE) != 0; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            MgPointer_Update();
        }
    }
    void ExpectAt(float x, float y, float z) {
        EXPECT_NEAR(Node().position.x, x, 1e-3f);
        EXPECT_NEAR(Node().position.y, y, 1e-3f);
        EXPECT_NEAR(Node().position.z, z, 1e-3f);
    }

    MgPointer mPointer{};
    MgObj mTargets[2]{};
};

// Published, hidden with its clock running, its one object in the pointer's group, pointing at
// nothing, its node inactive and naming the block; calls while hidden are ignored.
TEST_F(MgPointerTest, ItStartsHiddenAndIgnoresPointingUntilShown) {
    EXPECT_EQ(gMgPointer, &mPointer);
    EXPECT_EQ(mPointer.flags, MG_POINTER_CLOCK);
    EXPECT_EQ(mPointer.reserved, 6);
    EXPECT_EQ(mPointer.slot.flags, MG_OBJ_ACTIVE);
    EXPECT_EQ(gMgPointerGroup.firstChild, &Node().node);
    EXPECT_EQ(Node().node.callbackArg, Word(&mPointer));
    EXPECT_FALSE(Shown());
    EXPECT_NE(mPointer.sprites[0], nullptr);
    MgPointer_PointAt(&mTargets[0], 10, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(mPointer.target, nullptr);
    Frames(1);
    EXPECT_FALSE(Shown());
}

// The first target is jumped onto, then glided to its offset place; the same target again does not
// restart the move, and the next one is glided to with the offset of the first. Ready from the
// frame that passes half of a 15-frame glide (7 < 8), still only once it is over.
TEST_F(MgPointerTest, TheFirstTargetIsJumpedToAndLaterOnesGlidedTo) {
    MgPointer_SetMode(2);
    MgPointer_Show();
    MgPointer_PointAt(&mTargets[0], 4, -20.0f, 10.0f, 0.0f);
    ExpectAt(100.0f, 50.0f, 0.0f);
    Frames(2);
    ExpectAt(90.0f, 55.0f, 0.0f);
    MgPointer_PointAt(&mTargets[0], 30, 7.0f, 7.0f, 7.0f);
    EXPECT_EQ(mPointer.tween.posFrames, 4);
    Frames(3);
    ExpectAt(80.0f, 60.0f, 0.0f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Node().rotation.z, 3) << "the target's turn";

    MgPointer_PointAt(&mTargets[1], 15, 0.0f, 0.0f, 0.0f);
    for (int done = 1; done <= 15; ++done) {
        Frames(1);
        EXPECT_EQ(MgPointer_IsReady(), done >= 8 ? 1 : 0) << done;
        EXPECT_EQ(MgPointer_IsStill(), 0) << done;
    }
    Frames(1);
    EXPECT_EQ(MgPointer_IsStill(), 1);
    ExpectAt(-120.0f, 60.0f, 0.0f);
}

// Leaving slides 520 units left over 15 frames with its sound at the data's fraction (frame 8), then
// the pointer hides and points at nothing; shown again before the slide ends it stays.
TEST_F(MgPointerTest, LeavingSlidesOffAndHides) {
    MgPointer_SetMode(2);
    MgPointer_Show();
    MgPointer_PointAt(&mTargets[0], 1, 0.0f, 0.0f, 0.0f);
    Frames(3);
    MgPointer_Leave();
    EXPECT_EQ(mPointer.flags & MG_POINTER_LEAVING, MG_POINTER_LEAVING);
    MgPointer_PointAt(&mTargets[1], 5, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(mPointer.target, &mTargets[0]) << "ignored while leaving";
    const std::vector<QueuedCmd> slide = MgSoundsOf([] { Sound_PlayEffect(MG_TWEEN_EFFECT_FRACTION); });
    for (int f = 1; f <= 15; ++f) {
        EXPECT_EQ(MgSoundsOf([this] { Frames(1); }) == slide, f == 8) << f;
    }
    ExpectAt(100.0f - 520.0f, 50.0f, 0.0f);
    EXPECT_TRUE(Shown());
    Frames(1);
    EXPECT_EQ(mPointer.flags & MG_POINTER_VISIBLE, 0u);
    EXPECT_EQ(mPointer.target, nullptr);
    EXPECT_FALSE(Shown());

    MgPointer_Show();
    MgPointer_PointAt(&mTargets[0], 1, 0.0f, 0.0f, 0.0f);
    Frames(3);
    MgPointer_Leave();
    Frames(5);
    MgPointer_Show();
    Frames(20);
    EXPECT_EQ(mPointer.flags & MG_POINTER_VISIBLE, MG_POINTER_VISIBLE);
    EXPECT_EQ(mPointer.target, &mTargets[0]);
    EXPECT_TRUE(Shown());
}

// At rest the pointer bobs 5 units by the sine of 15 degrees a clock frame, sideways in mode 0 and
// diagonally in mode 1 (a period of 24 frames); the clock starts again at every gliding frame, so the
// bob starts from its first step once the glide ends. The clock runs only with its flag and starts
// again at 0 before 0xFFFFFF01.
TEST_F(MgPointerTest, ItBobsAtRestAndItsClockWraps) {
    MgPointer_Show();
    MgPointer_PointAt(&mTargets[0], 3, -20.0f, 0.0f, 0.0f);
    for (int f = 0; f < 3; ++f) {
        Frames(1);
        EXPECT_EQ(mPointer.clock, 1u) << "reset, then counted once";
    }
    Frames(1);
    // 15 degrees is 2731 angle units, read from the table's entry 170.
    const double s = 5.0 * Math_SinS(2731);
    EXPECT_NEAR(mPointer.bob.x, s, 1e-3);
    EXPECT_EQ(mPointer.bob.y, 0.0f);
    MgPointer_SetMode(1);
    Frames(24);
    EXPECT_NEAR(mPointer.bob.x, s, 1e-3) << "a period later";
    EXPECT_NEAR(mPointer.bob.y, -s, 1e-3);
    ExpectAt(80.0f + static_cast<float>(s), 50.0f - static_cast<float>(s), 0.0f);

    MgPointer_StopClock();
    const std::uint32_t clock = mPointer.clock;
    Frames(3);
    EXPECT_EQ(mPointer.clock, clock);
    MgPointer_StartClock();
    MgPointer_Hide();
    mPointer.clock = 0xFFFFFEFFu;
    Frames(1);
    EXPECT_EQ(mPointer.clock, 0xFFFFFF00u);
    Frames(1);
    EXPECT_EQ(mPointer.clock, 0u);
}

// With its pool emptied every call is without effect; respawned it points again.
TEST_F(MgPointerTest, AnEmptiedPoolLeavesThePointerWithoutEffect) {
    MgPointer_SetMode(2);
    MgPointer_Show();
    MgObj_FreeAll(&mPointer.pool);
    MgPointer_PointAt(&mTargets[0], 3, 0.0f, 0.0f, 0.0f);
    MgPointer_Leave();
    Frames(5);
    EXPECT_EQ(mPointer.target, nullptr);
    EXPECT_EQ(mPointer.tween.flags, 0u);
    MgPointer_Show();
    MgPointer_Respawn(&mPointer);
    MgPointer_PointAt(&mTargets[0], 3, 0.0f, 0.0f, 0.0f);
    Frames(4);
    EXPECT_TRUE(Shown());
    ExpectAt(100.0f, 50.0f, 0.0f);
}

// The draw hook binds the picture of the mode (image 1 sideways, 2 diagonal) to segment 15 and calls
// its sprite list; other events draw nothing.
TEST_F(MgPointerTest, TheModelDrawsThePictureOfItsMode) {
    for (std::int32_t mode : {0, 1}) {
        MgPointer_SetMode(mode);
        Mark();
        MgPointer_DrawModel(2, nullptr);
        EXPECT_TRUE(Written().empty());
        MgPointer_DrawModel(5, nullptr);
        const std::vector<DisplayCommand> segment = OpsOf(Written(), 0xDB);
        ASSERT_EQ(segment.size(), 1u);
        EXPECT_EQ(segment[0].w1, Word(Image_GetPixels(Image_Get(MG_POINTER_GROUP, mode + 1))));
        EXPECT_EQ(OpsOf(Written(), 0xDE).size(), 1u);
    }
}

} // namespace
} // namespace KorvaneTest
