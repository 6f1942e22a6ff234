// The Lab library's option selectors: set-up with masks and the language, stepping with the
// repeated d-pad over masked options and its cues, and the labels drawn and measured.

#include "LabFixture.h"

#include "game/core/Language.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/fragments/lab_library/LabOptions.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using KorvaneTest::LabTest;
using KorvaneTest::OfOp;
using KorvaneTest::TexRects;

const char* const kLabels[] = {"A", "B", "AB", "BA"};

class LabOptions : public LabTest {
  protected:
    // Hold() writes this same pad, so the repeated d-pad follows the presses the tests make.
    LabOptions() { Pad_SetRepeatSource(&gPadStates[0]); }

    // A fresh press of the direction, then one step of the option.
    static void Press(std::uint16_t direction, std::int16_t* current, std::uint16_t count,
                      const LabOptionMask* mask) {
        // Releasing first makes the direction count as newly pressed even when the call before
        // left it held.
        Hold(0);
        Hold(direction);
        LabLib_CycleOption(current, count, mask);
    }
};

TEST_F(LabOptions, SetUpStoresTheArgumentsAndStartsOnAnEnabledOption) {
    // A 1 disables the option at that index.
    const std::uint8_t lastDisabled[4] = {0, 0, 0, 1};
    const std::uint8_t firstAndLast[4] = {1, 0, 0, 1};
    const std::uint8_t none[4] = {1, 1, 1, 1};
    struct Case {
        const char* what;
        int english;
        std::int16_t current;
        LabOptionMask mask;
        std::int16_t spacing;
        std::int16_t start;
    };
    // With the first and last disabled, a start on 3 moves to 0, which is disabled too, and
    // settles on 1. When all are disabled the search has to end and leave the start as it was.
    const Case cases[] = {
        {"no mask", 0, 3, {0, none}, 2, 3},
        {"on a disabled option: forward, wrapping", 0, 3, {1, lastDisabled}, 2, 0},
        {"past two disabled ones", 0, 3, {1, firstAndLast}, 2, 1},
        {"on an enabled one", 0, 2, {1, firstAndLast}, 2, 2},
        {"every option disabled: where it was", 0, 2, {1, none}, 2, 2},
        {"English text has no letter spacing", 1, 0, {0, nullptr}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the call, because the spacing is settled during set-up: the 2 passed in is
        // stored as 2, or as 0 in English.
        Lang_SetEnglish(c.english);
        LabOptionSelector sel;
        // Filling with a pattern shows up a field that set-up leaves unwritten; with zeros a
        // forgotten field could pass for a stored 0.
        std::memset(&sel, 0x5A, sizeof sel);
        EXPECT_EQ(LabLib_OptionInit(&sel, 1, kLabels, 4, 8, 2, 6, 10, 11, 12, 13, 2, c.current, &c.mask),
                  &sel);
        EXPECT_EQ(sel.current, c.start);
        EXPECT_EQ(sel.spacing, c.spacing);
        EXPECT_EQ(sel.shown, 1u);
        EXPECT_EQ(sel.mask.inUse, c.mask.inUse);
        // This compares the pointers: the selector refers to the caller's table and does not copy
        // it, so the table has to live as long as the selector is used. The same goes for the
        // labels.
        EXPECT_EQ(sel.mask.disabled, c.mask.disabled);
        EXPECT_EQ(sel.labels, kLabels);
        EXPECT_EQ(sel.count, 4);
        EXPECT_EQ(sel.alignment, 1u);
        EXPECT_EQ(sel.font, 8u);
        EXPECT_EQ(sel.lineGap, 6);
        // The four paddings passed above: 10 + 11 + 12 + 13.
        EXPECT_EQ(sel.padLeft + sel.padRight + sel.padTop + sel.padBottom, 46);
        EXPECT_EQ(sel.clamp, 2u);
    }
    // A null mask is allowed and counts as not in use, so the start of 1 is kept.
    LabOptionSelector sel;
    LabLib_OptionInit(&sel, 0, kLabels, 4, 8, 2, 6, 0, 0, 0, 0, 0, 1, nullptr);
    EXPECT_EQ(sel.mask.inUse, 0u) << "no mask given";
    EXPECT_EQ(sel.current, 1);
}

TEST_F(LabOptions, TheDpadStepsOverDisabledOptionsWrapping) {
    const std::uint8_t second[4] = {0, 1, 0, 0};
    const std::uint8_t onlyTheSecond[4] = {1, 0, 1, 1};
    const std::uint8_t none[4] = {1, 1, 1, 1};
    struct Case {
        const char* what;
        std::uint16_t count;
        LabOptionMask mask;
        std::int16_t current;
        std::uint16_t direction;
        std::int16_t after;
    };
    // Down from 0 with option 1 disabled tries 1 and lands on 2. With option 1 the sole enabled
    // one, the search passes 2, 3 and 0 and comes back to 1, which counts as no change.
    const Case cases[] = {
        {"up from 0 past the disabled 1 onto 3", 4, {1, second}, 0, PAD_BUTTON_D_UP, 3},
        {"down from 0 past the disabled 1", 4, {1, second}, 0, PAD_BUTTON_D_DOWN, 2},
        {"down from the last wraps to 0", 4, {0, nullptr}, 3, PAD_BUTTON_D_DOWN, 0},
        {"up from 0 wraps to the last", 3, {0, nullptr}, 0, PAD_BUTTON_D_UP, 2},
        {"a mask not in use disables nothing", 4, {0, second}, 0, PAD_BUTTON_D_DOWN, 1},
        {"left and right are not its directions", 4, {0, nullptr}, 1, PAD_BUTTON_D_RIGHT, 1},
        {"one option ignores the d-pad", 1, {0, nullptr}, 0, PAD_BUTTON_D_DOWN, 0},
        {"no other option enabled: it stays", 4, {1, onlyTheSecond}, 1, PAD_BUTTON_D_DOWN, 1},
        {"no option enabled at all: it stays", 4, {1, none}, 2, PAD_BUTTON_D_UP, 2},
    };
    // The screen decides the cue, so it is fixed here for all cases; screen 0 plays 70.
    GameFlow_SetLabScreen(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, since the step writes through the pointer and the case's own start is compared
        // below.
        std::int16_t current = c.current;
        Press(c.direction, &current, c.count, &c.mask);
        EXPECT_EQ(current, c.after);
        // Taking the cues also empties the list for the next case.
        EXPECT_EQ(TakeCues(),
                  c.after != c.current ? std::vector<std::int32_t>{70} : std::vector<std::int32_t>{})
            << "the storage PC's cue, and none when nothing changed";
    }
}

TEST_F(LabOptions, TheCueOfTheLabsFrontAndExchangeScreens) {
    struct Case {
        int screen;
        std::int32_t cue;
    };
    // Screens 0 and 3 play cue 70, screens 5 and 7 play cue 1. Two options without a mask make
    // each press a real step from 0 to 1, so a cue is due every time.
    for (const Case& c : {Case{0, 70}, Case{3, 70}, Case{5, 1}, Case{7, 1}}) {
        GameFlow_SetLabScreen(c.screen);
        std::int16_t current = 0;
        Press(PAD_BUTTON_D_DOWN, &current, 2, nullptr);
        EXPECT_EQ(current, 1);
        EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{c.cue}) << "screen " << c.screen;
    }
}

TEST_F(LabOptions, DisabledLabelsAreDrawnAtAlpha100) {
    UseText();
    const std::uint8_t second[3] = {0, 1, 0};
    const LabOptionMask mask = {1, second};
    // Three labels, "A", "B" and "AB", with the middle one disabled: four glyphs in three rows.
    LabLib_DrawOptions(50, 100, 0, kLabels, 3, 4, &mask);
    // Each glyph's rectangle as "g<top>", each text colour as "c<alpha>", in order.
    std::vector<std::string> trace;
    const std::vector<DisplayCommand> written = Written();
    std::size_t glyph = 0;
    // Both readers go through the same commands in order, so the n-th rectangle here belongs to
    // the n-th 0xE4 met in the loop.
    const auto glyphs = TexRects(written);
    for (const DisplayCommand& c : written) {
        if ((c.w0 >> 24) == 0xFB) {
            // The low byte of an environment colour is its alpha.
            trace.push_back("c" + std::to_string(c.w1 & 0xFF));
        } else if ((c.w0 >> 24) == 0xE4) {
            // Tops are taken from the first glyph's, so the expected numbers do not depend on
            // where the font places a row.
            trace.push_back("g" + std::to_string(glyphs.at(glyph++).y0 - glyphs.front().y0));
        }
    }
    // Rows of font 1's 10 pixels plus the gap of 4.
    EXPECT_EQ(trace, (std::vector<std::string>{"g0", "c100", "g14", "c255", "g28", "g28"}));
}

TEST_F(LabOptions, LabelsAreMeasuredInTheirFont) {
    UseText();
    const char* const labels[] = {"A", "A\nB", "ABB", "B"};
    // The result is the widest label's, not a sum: "ABB" has advances of 8 + 9 + 9, while the
    // lines of the first two labels hold one glyph each.
    EXPECT_EQ(LabLib_MaxTextWidth(labels, 4, 1, 0), Text_Measure(1, 0, "ABB"));
    EXPECT_GT(LabLib_MaxTextWidth(labels, 4, 1, 0), LabLib_MaxTextWidth(labels, 2, 1, 0));
    EXPECT_EQ(LabLib_MaxTextWidth(labels, 0, 1, 0), 0);

    // Five lines: font 1 is 10 high, font 2 12.
    EXPECT_EQ(LabLib_TextBlockHeight(labels, 4, 1, 3), 5 * 10 + 4 * 3);
    EXPECT_EQ(LabLib_TextBlockHeight(labels, 4, 2, 0), 5 * 12);
    // Gaps lie between lines and not after the last, so one line is 12 and not 19. In the first
    // height above, five lines have four gaps, the one inside "A\nB" included: 50 + 12 = 62.
    EXPECT_EQ(LabLib_TextBlockHeight(labels, 1, 2, 7), 12);
    EXPECT_EQ(LabLib_TextBlockHeight(labels, 0, 2, 7), 0) << "no labels, no height";
    // UseText() ends by moving the mark, so a rectangle found here could come from measuring
    // alone.
    EXPECT_TRUE(OfOp(Written(), 0xE4).empty()) << "measuring draws nothing";
}

} // namespace
