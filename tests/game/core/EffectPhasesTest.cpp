/*
 * Sets the effect clock, runs the update and compares the whole block of values derived from it by
 * masks, shifts and a division by 3.
 */
#include "game/core/EffectPhases.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace KorvaneTest {
namespace {

TEST(EffectPhases, TheBlockIsDerivedFromTheClockAtTheUpdate) {
    struct Case {
        std::uint16_t clock;
        EffectPhases phases;
    };
    // 100 = 0b1100100; 65535 has every bit set and 65535 = 3 x 21845.
    const Case cases[] = {
        {100, {100, 36, 4, 4, 4, 0, 1, 0, 1, 3, 6, 12, 25, 33, 50, 1, 1, 0, 0, 1, 1, 0}},
        {65535,
         {65535, 63, 31, 15, 7, 3, 0, 1, 1023, 2047, 4095, 8191, 16383, 21845, 32767, 1, 1, 1, 1, 1, 1, 1}},
        {0, {}},
    };
    for (const Case& c : cases) {
        gEffectClock = c.clock;
        Gfx_UpdateEffectPhases();
        // Both blocks are read as plain 16-bit arrays, which works only while EffectPhases holds
        // nothing but 16-bit values. For clock 100, 100 & 63 = 36 and 100 / 3 = 33.
        const auto* got = reinterpret_cast<const std::uint16_t*>(&gEffectPhases);
        const auto* want = reinterpret_cast<const std::uint16_t*>(&c.phases);
        for (std::size_t i = 0; i < sizeof(EffectPhases) / 2; ++i) {
            EXPECT_EQ(got[i], want[i]) << "clock " << c.clock << ", value " << i;
        }
    }
    gEffectClock = 7;
    Gfx_UpdateEffectPhases();
    gEffectClock = 8;
    EXPECT_EQ(Gfx_GetEffectClock(), 7) << "as the last update saw it";
    // The clock and the block are globals, so they are put back to 0.
    gEffectClock = 0;
    Gfx_UpdateEffectPhases();
}

} // namespace
} // namespace KorvaneTest
