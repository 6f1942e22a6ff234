#include "port/enhancements/SummaryBars.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(SummaryBars, ColoursInTheGuisPacking) {
    EXPECT_EQ(SummaryBars_StatusColour(6), 0xFF2030E0u) << "#E03020";
    EXPECT_EQ(SummaryBars_StatusColour(7), 0xFFFFFFFFu);
    EXPECT_EQ(SummaryBars_StatusColour(-1), 0xFFFFFFFFu);
    // #C03028 lightened: 192 + 25, 48 + 82, 40 + 86.
    EXPECT_EQ(SummaryBars_TypeColour(1), 0x007E82D9u);
    EXPECT_EQ(SummaryBars_TypeColour(40), SummaryBars_TypeColour(18));
}

TEST(SummaryBars, BarWidths) {
    const struct {
        int32_t hp, maxHp, width;
    } cases[] = {{0, 400, 0}, {1, 400, 1}, {200, 400, 240}, {399, 400, 478}, {400, 400, 480}, {500, 400, 480}, {5, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(SummaryBars_BarWidth(c.hp, c.maxHp, 480), c.width) << c.hp << "/" << c.maxHp;
    }
}

// A box of 100 at size 10: 5 over narrows the spaces when there are enough of them, else shrinks;
// 20 over scrolls (one second of travel), resting 0.75 s at each end.
TEST(SummaryBars, TextsFitTheirBoxes) {
    const struct {
        int32_t spaces;
        float textWidth, spaceWidth;
        double time;
        int32_t mode;
        float value;
    } cases[] = {
        {3, 100, 4, 0, 0, 0},        {3, 105, 4, 0, 1, 5.0f / 3}, {1, 105, 4, 0, 2, 100.0f / 105},
        {0, 105, 4, 0, 2, 100.0f / 105}, {3, 120, 4, 0.5, 3, 0},  {3, 120, 4, 1.25, 3, 10},
        {3, 120, 4, 1.8, 3, 20},     {3, 120, 4, 2.5, 3, 20},     {3, 120, 4, 3.0, 3, 10},
        {3, 120, 4, -0.5, 3, 10}, // a time before 0 as 3.0
    };
    for (const auto& c : cases) {
        const BoxTextFit fit = SummaryBars_FitMode(c.spaces, c.textWidth, 100, c.spaceWidth, 10, c.time);
        EXPECT_EQ(fit.mode, c.mode) << c.textWidth << " at " << c.time;
        EXPECT_NEAR(fit.value, c.value, 1e-4) << c.textWidth << " at " << c.time;
    }
    EXPECT_EQ(SummaryBars_FitMode(3, 120, 0, 4, 10, 0).mode, 0) << "no box";
}

} // namespace
