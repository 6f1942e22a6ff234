// The hub's progress flags and tier by player entries, and its orbiting cursor over cursor
// parameters of the test's own: angle wraps, the arm's ring of trail points, convergence onto the
// circle of a far mode picture, and the re-sort of the processing order.

#include "game/fragments/mode_select/ModeSelect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace KorvaneTest {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class OrbitCursorTest : public ::testing::Test {
  protected:
    OrbitCursorTest() {
        gModeSelectData = ModeSelectData{};
        gModeSelectData.speedBoost = 3.0f;
        gModeSelectData.baseAngle = 0.1f;
        gModeSelectData.slowDownDistance = 50.0f;
        gModeSelectData.onCircleTolerance = 2.0f;
        gModeSelectData.turnFactor = 0.6f;
        gModeSelectData.sortMargin = 1.0f;
        gModeSelectData.upperBound = kPi;
        gModeSelectData.upperPeriod = 2.0f * kPi;
        gModeSelectData.lowerBound = -kPi;
        gModeSelectData.lowerPeriod = 2.0f * kPi;
    }
    ~OrbitCursorTest() override { gModeSelectData = ModeSelectData{}; }
};

TEST(ModeSelectProgressTest, FlagsAndTierByPlayerEntry) {
    struct Case {
        int32_t level;
        uint8_t counter0, counter1;
        uint8_t byte10, byte11;
        int32_t complete;
        uint8_t round;
        uint8_t wantCounter0, wantCounter1, wantPresent;
        int32_t wantCelebrating, wantExtended;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0},
        {2, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 0},  // tier 2 reached directly: presents 2 only
        {2, 1, 0, 0, 0, 0, 0, 2, 0, 2, 0, 0},
        {2, 2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0},  // already presented
        {3, 2, 0, 0, 0, 0, 0, 2, 1, 0, 0, 0},
        {4, 2, 3, 0, 0, 0, 0, 2, 3, 0, 0, 0},  // counter 1 never goes down
        {1, 2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0},  // a lower tier changes nothing
        {1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1},  // complete entry with byte 11 clear celebrates
        {1, 1, 0, 0, 1, 1, 0, 1, 0, 0, 0, 1},  // byte 11 set: no celebration, extended
        {1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0},  // byte 10 too: normal layout
        {0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 1},  // the second round is always extended
    };
    for (const Case& c : cases) {
        ModeSelectProgress p = {};
        p.counters[0] = c.counter0;
        p.counters[1] = c.counter1;
        p.playerEntry[10] = c.byte10;
        p.playerEntry[11] = c.byte11;
        p.unlockFlags[2] = c.round;
        const ModeSelectFlags f = ModeSelect_ApplyProgress(&p, c.complete, c.level);
        SCOPED_TRACE(testing::Message() << "level " << c.level << " counter " << int(c.counter0)
                                        << " bytes " << int(c.byte10) << int(c.byte11));
        EXPECT_EQ(p.counters[0], c.wantCounter0);
        EXPECT_EQ(p.counters[1], c.wantCounter1);
        EXPECT_EQ(f.tierToPresent, c.wantPresent);
        EXPECT_EQ(f.celebrating, c.wantCelebrating);
        EXPECT_EQ(f.extendedLayout, c.wantExtended);
        EXPECT_EQ(f.roundFlag, c.round);
        EXPECT_EQ(p.playerEntry[11], c.byte11 | c.wantCelebrating);
    }
}

TEST_F(OrbitCursorTest, WrapsBothWaysAndNeverHangsWithoutPeriods) {
    EXPECT_NEAR(ModeSelect_WrapAngle(3.0f * kPi + 0.5f), kPi + 0.5f - 2.0f * kPi, 1e-4f);
    EXPECT_NEAR(ModeSelect_WrapAngle(-5.0f * kPi + 0.5f), -kPi + 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(ModeSelect_WrapAngle(1.0f), 1.0f);
    gModeSelectData = ModeSelectData{};
    EXPECT_FLOAT_EQ(ModeSelect_WrapAngle(100.0f), 100.0f);
    // Sine takes the x part.
    EXPECT_NEAR(ModeSelect_Direction(1.0f, 0.0f), kPi / 2.0f, 1e-6f);
}

TEST_F(OrbitCursorTest, InitPlacesArmsOnTheirCircleWithTheHeadLast) {
    OrbitCursor c;
    OrbitCursor_Init(&c);
    for (int32_t k = 0; k < MODE_SELECT_ARMS; ++k) {
        const OrbitArm& arm = c.arms[k];
        EXPECT_EQ(c.order[k], k);
        EXPECT_EQ(arm.head, 3u);
        EXPECT_FLOAT_EQ(arm.turnFactor, 0.6f);
        EXPECT_NEAR(arm.heading, kPi / 2.0f + k * 2.0f * kPi / 3.0f, 1e-5f);
        for (const auto& pt : arm.points) {
            EXPECT_NEAR(std::hypot(pt[0] - 100.0f, pt[1] - 100.0f), 100.0f, 1e-3f);
        }
    }
    // Arm 0's head at angle 0 is straight down the y axis.
    EXPECT_NEAR(c.arms[0].points[3][0], 100.0f, 1e-4f);
    EXPECT_NEAR(c.arms[0].points[3][1], 200.0f, 1e-4f);
}

TEST_F(OrbitCursorTest, ArmStepWritesTheNextRingPointAndWrapsTheRing) {
    OrbitArm arm = {};
    arm.turnFactor = 1.0f;
    arm.head = 3;
    arm.points[3][0] = 10.0f;
    arm.points[3][1] = 10.0f;
    OrbitArm_Step(&arm, 20.0f, 10.0f, 5.0f);  // full turn toward +x
    EXPECT_EQ(arm.head, 0u);
    EXPECT_NEAR(arm.heading, kPi / 2.0f, 1e-5f);
    EXPECT_NEAR(arm.points[0][0], 15.0f, 1e-4f);
    EXPECT_NEAR(arm.points[0][1], 10.0f, 1e-4f);
    // A target on the head keeps the heading.
    OrbitArm_Step(&arm, 15.0f, 10.0f, 2.0f);
    EXPECT_NEAR(arm.heading, kPi / 2.0f, 1e-5f);
    EXPECT_EQ(arm.head, 1u);
    EXPECT_NEAR(arm.points[1][0], 17.0f, 1e-4f);
}

TEST_F(OrbitCursorTest, ConvergesOntoAFarCircleWithinBoundedFrames) {
    OrbitCursor c;
    OrbitCursor_Init(&c);
    const float cx = 600.0f, cy = 420.0f, r = 40.0f;
    int32_t settledAt = -1;
    for (int32_t frame = 0; frame < 150 && settledAt < 0; ++frame) {
        OrbitCursor_Step(&c, cx, cy, r);
        bool all = true;
        for (const OrbitArm& arm : c.arms) {
            const float e = std::hypot(arm.points[arm.head][0] - cx, arm.points[arm.head][1] - cy) - r;
            if (std::fabs(e) > 2.0f) all = false;
        }
        if (all) settledAt = frame;
    }
    ASSERT_GE(settledAt, 0) << "the arms never reached the circle";
    // The order stays a permutation.
    int32_t seen = 0;
    for (int32_t k : c.order) seen |= 1 << k;
    EXPECT_EQ(seen, 7);
    // Once there they stay there.
    for (int32_t frame = 0; frame < 100; ++frame) OrbitCursor_Step(&c, cx, cy, r);
    for (const OrbitArm& arm : c.arms) {
        const float e = std::hypot(arm.points[arm.head][0] - cx, arm.points[arm.head][1] - cy) - r;
        EXPECT_LT(std::fabs(e), 2.0f);
    }
}

TEST_F(OrbitCursorTest, AFarArmIsProcessedLastUnlessWithinTheMargin) {
    for (const float margin : {1.0f, 1e9f}) {
        gModeSelectData.sortMargin = margin;
        OrbitCursor c;
        OrbitCursor_Init(&c);
        OrbitCursor_PlaceOnCircle(&c, 0.0f, 0.0f, 10.0f);
        c.arms[0].points[c.arms[0].head][0] = 1000.0f;
        OrbitCursor_Step(&c, 0.0f, 0.0f, 10.0f);
        SCOPED_TRACE(margin);
        if (margin < 10.0f) {
            EXPECT_EQ(c.order[2], 0);
        } else {
            EXPECT_EQ(c.order[0], 0);
            EXPECT_EQ(c.order[1], 1);
        }
    }
}

} // namespace
} // namespace KorvaneTest
