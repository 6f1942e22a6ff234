// The battle's helper overlay: flag words, random ranges over the library generator and the turn
// about the vertical axis.

#include "game/core/EffectPhases.h"
#include "game/fragments/battle/UtilOverlay.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

namespace KorvaneTest {
namespace {

TEST(UtilOverlayTest, FlagWords) {
    std::uint32_t w = 0x0F00;
    Bits_Set(&w, 0x0011);
    EXPECT_EQ(w, 0x0F11u);
    Bits_Clear(&w, 0x0101);
    EXPECT_EQ(w, 0x0E10u);
    Bits_Toggle(&w, 0x8010);
    EXPECT_EQ(w, 0x8E00u);
    EXPECT_EQ(Bits_TestAny(w, 0x0300), 1);
    EXPECT_EQ(Bits_TestAny(w, 0x0100), 0);
    EXPECT_EQ(Bits_TestNone(w, 0x0100), 1);
    EXPECT_EQ(Bits_TestNone(w, 0x8001), 0);
    EXPECT_EQ(UtilOverlay_Entry(0x1, &w), 0u);
    EXPECT_EQ(w, 0x8E01u);
}

class UtilRandomTest : public ::testing::Test {
  protected:
    static constexpr std::uint32_t kSeed = 0x1234ABCD;
    static constexpr std::uint16_t kClock = 977;

    UtilRandomTest() : mSavedSeed(Random_LibGetSeed()), mSavedClock(gEffectClock) {
        gEffectClock = kClock;
        Random_LibSetSeed(kSeed);
    }
    ~UtilRandomTest() override {
        Random_LibSetSeed(mSavedSeed);
        gEffectClock = mSavedClock;
    }
    // The i-th R from the seed, worked out from the library generator on its own.
    static std::uint32_t R(int i) {
        const std::uint32_t saved = Random_LibGetSeed();
        Random_LibSetSeed(kSeed);
        std::uint32_t v = 0;
        for (int k = 0; k <= i; ++k) {
            v = Random_LibNext();
        }
        Random_LibSetSeed(saved);
        return (v + kClock) / 10u;
    }

  private:
    std::uint32_t mSavedSeed;
    std::uint16_t mSavedClock;
};

TEST_F(UtilRandomTest, RangesFromOneDrawEach) {
    const std::int32_t n = 37;
    const auto m = static_cast<std::int32_t>(R(0) % n);
    const auto d1 = static_cast<std::int32_t>(R(1) % (2 * n)) - n;
    const auto d2 = static_cast<std::int32_t>(R(2) % (2 * n)) - n;
    const auto d4 = static_cast<std::int32_t>(R(4) % (2 * n)) - n;
    EXPECT_EQ(Rand_Below(n), m);
    EXPECT_EQ(Rand_Around(n), d1);
    EXPECT_EQ(Rand_AroundFrom(n, 1000), 1000 + d2);
    EXPECT_EQ(Rand_From(n, -5), -5 + static_cast<std::int32_t>(R(3) % n));
    EXPECT_EQ(Rand_AwayFrom(n, 8), d4 >= 0 ? d4 + 8 : d4 - 8);
}

TEST_F(UtilRandomTest, EmptyRangesStillDraw) {
    EXPECT_EQ(Rand_Below(0), 0);
    EXPECT_EQ(Rand_Around(0), 0);
    EXPECT_EQ(Rand_From(0, 44), 44);
    EXPECT_EQ(Rand_AroundFrom(0, -3), -3);
    EXPECT_EQ(Rand_AwayFrom(0, 6), 6);
    // A range so wide that 2n wraps to 0 must not divide by it.
    EXPECT_EQ(Rand_Around(INT32_MIN), 0);
    // Six draws went by: the next value is the seventh.
    EXPECT_EQ(Rand_Below(1000), static_cast<std::int32_t>(R(6) % 1000));
}

TEST(UtilOverlayTest, TurnAboutTheVerticalAxisReadsTheUpperHalf) {
    for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) { // a sine table of the test's own
        gSineTable[i] = static_cast<float>(std::sin(2.0 * M_PI * (i % 4096) / 4096.0));
    }
    Vec3f out{};
    // A quarter turn in the upper half; the low half (another angle of the triple) is ignored.
    Vec3f_TurnY(&out, 0x4000'7FFFu, 10.0f, 3.0f, 2.0f);
    EXPECT_NEAR(out.x, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(out.y, 3.0f);
    EXPECT_NEAR(out.z, -10.0f, 1e-4f);
    Vec3f_TurnY(&out, 0x0000'4000u, 10.0f, 3.0f, 2.0f);
    EXPECT_NEAR(out.x, 10.0f, 1e-4f);
    EXPECT_NEAR(out.z, 2.0f, 1e-4f);
}

} // namespace
} // namespace KorvaneTest
