/*
 * These tests pin the integer arithmetic that turns a Speed stat into its battle value and the
 * logic that narrows an estimated range from who moved first. A range packs its low and high ends
 * into one 32-bit value, so whole ranges are compared as plain integers. Narrowing compares battle
 * speeds but moves the ends of the stat range, and falls back to a reset range when the true stat
 * is outside the result.
 */
#include "port/enhancements/SpeedEstimate.h"

#include "port/enhancements/TrainerMemory.h"

#include <gtest/gtest.h>

namespace {

TEST(SpeedEstimate, EffectiveSpeed) {
    const struct {
        int stat, stage, quarterings, expected;
    } cases[] = {
        {300, 6, 0, 999}, // capped, not 1200
        {100, -6, 0, 25}, {100, -1, 0, 66}, {100, 1, 0, 150}, {100, 9, 0, 400}, {2, -6, 0, 1},
        {3, 0, 1, 1},      // 3 / 4 becomes 1
        {3, 0, 5, 1},      // and the quarterings stop there
        {400, 0, 1, 100},  {400, 0, 2, 25}, {1, 0, 3, 1},
        {200, 2, 1, 100},  // the stage first, then the quartering
    };
    // Stage 6 multiplies by 4 and stage -6 divides by 4; stage 9 counts as 6, so 100 gives 400.
    // Results stay within 1 to 999.
    for (const auto& c : cases) {
        EXPECT_EQ(Speed_Effective(c.stat, SpeedModifier_Make(c.stage, c.quarterings)), c.expected)
            << c.stat << " stage " << c.stage << " x" << c.quarterings;
    }
    EXPECT_EQ(Speed_Effective(123, SpeedModifier_None), 123);
    EXPECT_EQ(SpeedRange_Effective(SpeedRange_Make(100, 200), SpeedModifier_Make(0, 1)), SpeedRange_Make(25, 50));
}

TEST(SpeedEstimate, NarrowingByTheTurnOrder) {
    const uint32_t reset = SpeedRange_Make(50, 150);
    const struct {
        const char* what;
        uint16_t low, high;
        bool opponentSecond;
        uint16_t viewer;
        int stage, quarterings;
        uint16_t trueSpeed;
        bool changed, failsafe;
        uint32_t expected;
    } cases[] = {
        {"second: the top comes down", 80, 120, true, 100, 0, 0, 90, true, false, SpeedRange_Make(80, 100)},
        {"second: already at most the viewer", 80, 100, true, 100, 0, 0, 90, false, false, SpeedRange_Make(80, 100)},
        {"first: the bottom comes up", 80, 120, false, 100, 0, 0, 110, true, false, SpeedRange_Make(100, 120)},
        {"first: a tie counts", 100, 120, false, 100, 0, 0, 110, false, false, SpeedRange_Make(100, 120)},
        {"first: nothing reaches the viewer", 80, 90, false, 100, 0, 0, 85, false, false, SpeedRange_Make(80, 90)},
        {"the true stat outside resets", 80, 120, true, 100, 0, 0, 110, false, true, reset},
        {"first, none reaching, stat outside", 80, 90, false, 100, 0, 0, 95, false, true, reset},
        {"through the stage", 80, 120, true, 150, 1, 0, 90, true, false, SpeedRange_Make(80, 100)},
        {"through paralysis", 80, 120, false, 25, 0, 1, 110, true, false, SpeedRange_Make(100, 120)},
    };
    // With stage 1 a stat of 100 becomes 150, so a viewer at 150 who moved first brings the top
    // from 120 to 100. With one quartering 100 becomes 25, which is how a viewer at 25 lifts the
    // bottom to 100.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t range = SpeedRange_Make(c.low, c.high);
        bool failsafe = false;
        EXPECT_EQ(SpeedRange_Narrow(&range, c.opponentSecond, c.viewer, SpeedModifier_Make(c.stage, c.quarterings),
                                    c.trueSpeed, reset, &failsafe),
                  c.changed);
        // A reset reports failsafe and not changed: 80 to 120 would become 80 to 100, but a true
        // stat of 110 is outside that, so the range becomes 50 to 150.
        EXPECT_EQ(failsafe, c.failsafe);
        EXPECT_EQ(range, c.expected);
    }
}

TEST(SpeedEstimate, CheckFallsBackOutsideTheRange) {
    bool failsafe = false;
    // Both ends belong to the range: 20 passes, while 21 yields the fallback 7 and raises the
    // flag.
    EXPECT_EQ(SpeedRange_Check(SpeedRange_Make(10, 20), 20, 7, &failsafe), SpeedRange_Make(10, 20));
    EXPECT_FALSE(failsafe);
    EXPECT_EQ(SpeedRange_Check(SpeedRange_Make(10, 20), 21, 7, &failsafe), 7u);
    EXPECT_TRUE(failsafe);
}

} // namespace
