// Orbit cameras with the library's angle factors of degrees and true sines: the eye on its sphere,
// the eased move frame by frame and where it ends, and the free look on controller 1's stick.

#include "MgScreenFixture.h"

#include "game/core/Application.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_library/MgOrbit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

std::vector<std::uint32_t> gSuspensions;

class MgOrbitTest : public MgScreenTest {
  protected:
    MgOrbitTest() { gMgOrbitConstants = MgOrbitConstants{360.0f / 65536.0f, 182.04167f, 182.04167f, 100.0f}; }
    ~MgOrbitTest() override {
        gMgOrbitConstants = MgOrbitConstants{};
        gPadStates[0] = PadState{};
        gSuspensions.clear();
    }

    MgOrbit mOrbit{};
};

void ExpectEye(const MgOrbit& orbit, float x, float y, float z) {
    EXPECT_NEAR(orbit.eye.x, x, 1e-3f);
    EXPECT_NEAR(orbit.eye.y, y, 1e-3f);
    EXPECT_NEAR(orbit.eye.z, z, 1e-3f);
}

// Pitch 0 and yaw 0 look from (0, 0, d) off the centre; a quarter turn of yaw puts the eye on x, a
// quarter turn of pitch above (y falls by d).
TEST_F(MgOrbitTest, TheEyeSitsOnTheSphere) {
    struct Case {
        std::uint16_t pitch, yaw;
        float x, y, z;
    };
    const Case cases[] = {{0, 0, 10, 20, 330}, {0, 0x4000, 310, 20, 30}, {0x4000, 0, 10, -280, 30}};
    for (const Case& c : cases) {
        MgOrbit_Init(&mOrbit, c.pitch, c.yaw, 10.0f, 20.0f, 30.0f, 300.0f);
        EXPECT_EQ(mOrbit.moving, 0);
        EXPECT_EQ(mOrbit.frames, 1);
        ExpectEye(mOrbit, c.x, c.y, c.z);
    }
}

// The ease is taken at the counter before it steps, so a move of n frames starts where it was, is
// half-way at update n / 2 + 1 and lands on update n + 1, where it ends; a resting orbit stays put.
TEST_F(MgOrbitTest, AMoveEasesCentreDistanceAndAnglesAndEnds) {
    MgOrbit_Init(&mOrbit, 0, 0, 0.0f, 0.0f, 0.0f, 100.0f);
    MgOrbit_MoveTo(&mOrbit, 2, 40.0f, 0.0f, 0.0f, 300.0f, 0.0f, 90.0f);
    MgOrbit_Update(&mOrbit);
    EXPECT_EQ(mOrbit.centre.x, 0.0f);
    EXPECT_EQ(mOrbit.distance, 100.0f);
    MgOrbit_Update(&mOrbit);
    EXPECT_NEAR(mOrbit.centre.x, 20.0f, 1e-3f);
    EXPECT_NEAR(mOrbit.distance, 200.0f, 1e-3f);
    EXPECT_EQ(mOrbit.yaw, 8192);
    EXPECT_EQ(mOrbit.moving, 1);
    MgOrbit_Update(&mOrbit);
    EXPECT_EQ(mOrbit.centre.x, 40.0f);
    EXPECT_EQ(mOrbit.yaw, 16384);
    EXPECT_EQ(mOrbit.moving, 0);
    ExpectEye(mOrbit, 340.0f, 0.0f, 0.0f);
    mOrbit.centre.x = 7.0f;
    MgOrbit_Update(&mOrbit);
    EXPECT_EQ(mOrbit.centre.x, 7.0f);
}

// A pitch below zero (the eye above the centre) is kept as nearly a whole turn; a move to another
// such pitch, or a yaw across zero, goes the short way: half-way is half-way between the angles as
// the caller means them, the eye staying above the centre.
TEST_F(MgOrbitTest, AMoveTurnsTheShortWayRoundFromAnAngleBelowZero) {
    const auto degrees = [](std::uint16_t angle) {
        return static_cast<float>(static_cast<std::int16_t>(angle)) * 360.0f / 65536.0f;
    };
    const struct {
        float fromPitch, fromYaw, toPitch, toYaw, halfPitch, halfYaw;
    } cases[] = {
        {-25.0f, 0.0f, -5.0f, -30.0f, -15.0f, -15.0f},
        {-15.0f, -30.0f, -25.0f, 30.0f, -20.0f, 0.0f},
        {-50.0f, 100.0f, -45.0f, 260.0f, -47.5f, 180.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fromYaw);
        const auto angle = [](float d) {
            return static_cast<std::uint16_t>(static_cast<std::int32_t>(std::lround(d * 182.04167f)));
        };
        MgOrbit_Init(&mOrbit, angle(c.fromPitch), angle(c.fromYaw), 0.0f, 45.0f, 0.0f, 900.0f);
        MgOrbit_MoveTo(&mOrbit, 2, 0.0f, 45.0f, 0.0f, 900.0f, c.toPitch, c.toYaw);
        for (int update = 0; update < 3; ++update) {
            MgOrbit_Update(&mOrbit);
            EXPECT_GT(mOrbit.eye.y, 45.0f) << "above the centre, update " << update;
            if (update == 1) {
                EXPECT_NEAR(degrees(mOrbit.pitch), c.halfPitch, 0.01f);
                EXPECT_NEAR(degrees(static_cast<std::uint16_t>(mOrbit.yaw - angle(c.halfYaw))), 0.0f, 0.01f);
            }
        }
        EXPECT_NEAR(degrees(mOrbit.pitch), c.toPitch, 0.01f);
    }
}

// A held: the stick's y pulls the eye in down to the smallest distance; B: the stick moves the
// centre across and up the view; neither: the angles turn by five units a stick unit, truncated.
// The sticks of the first two controllers are read as sticks each time.
TEST_F(MgOrbitTest, TheFreeLookFollowsControllerOne) {
    GameApplication app{};
    app.Enh_SuspendAnalogToDigital = [](std::uint32_t mask) { gSuspensions.push_back(mask); };
    Game_InstallApplication(&app);
    struct Case {
        std::uint16_t held;
        float x, y;
        float distance, centreX, centreY;
        std::uint16_t pitch, yaw;
    };
    const Case cases[] = {
        {0x8000, 0.0f, 30.0f, 170.0f, 0.0f, 0.0f, 0, 0},
        {0x8000, 0.0f, 150.0f, 100.0f, 0.0f, 0.0f, 0, 0},
        {0x4000, 3.0f, 2.0f, 200.0f, 3.0f, 2.0f, 0, 0},
        {0, 1.5f, 2.7f, 200.0f, 0.0f, 0.0f, static_cast<std::uint16_t>(-13), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        MgOrbit_Init(&mOrbit, 0, 0, 0.0f, 0.0f, 0.0f, 200.0f);
        gPadStates[0].held = c.held;
        gPadStates[0].x = c.x;
        gPadStates[0].y = c.y;
        MgOrbit_FreeLook(&mOrbit);
        EXPECT_EQ(mOrbit.distance, c.distance);
        EXPECT_NEAR(mOrbit.centre.x, c.centreX, 1e-4f);
        EXPECT_NEAR(mOrbit.centre.y, c.centreY, 1e-4f);
        EXPECT_EQ(mOrbit.pitch, c.pitch);
        EXPECT_EQ(mOrbit.yaw, c.yaw);
        EXPECT_NEAR(mOrbit.eye.z, mOrbit.centre.z + mOrbit.distance * Math_CosS(mOrbit.pitch), 1e-3f) << "placed";
    }
    EXPECT_EQ(gSuspensions, (std::vector<std::uint32_t>(4, 3u)));
}

} // namespace
} // namespace KorvaneTest
