// The library's core: the frame step from the frame's retraces and the TV rate, the curves and the
// slots the screens name them by, rectangles, points, the layout table, bits, the colour stepper
// and the window-motion cues.

#include "UiLibraryFixture.h"

#include "../../GameFixtures.h"

#include "game/core/Screens.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/GameTables.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace KorvaneTest {
namespace {

using UiFrameStep = UiLibraryTest;

// The step is retraces x 60 / hz: three retraces at 50 Hz are 3 x 60 / 50 = 3.6 sixtieths, so
// motion scaled by it keeps its pace on either TV rate.
TEST_F(UiFrameStep, IsTheFramesRetracesInSixtiethsOfASecond) {
    const struct {
        std::int32_t retraces, hz;
        float step;
    } cases[] = {{1, 60, 1.0f}, {2, 60, 2.0f}, {1, 50, 1.2f}, {3, 50, 3.6f}, {0, 60, 0.0f}};
    for (const auto& c : cases) {
        SetFrame(c.retraces, c.hz);
        EXPECT_FLOAT_EQ(UiLib_GetFrameStep(), c.step) << c.retraces << " at " << c.hz << " Hz";
    }
}

TEST_F(UiFrameStep, ReadsTheCurrentScreensLastFrame) {
    // Null sources take away the fixture's fixed frame, so the step now comes from the current
    // screen. The fixture's destructor resets the library whichever source is set here.
    UiLib_SetFrameSourceForTests(nullptr, nullptr);
    EXPECT_EQ(UiLib_GetFrameStep(), 0.0f) << "no screen, no frame yet";
    GameScreen screen{};
    screen.framebufferCount = 1;
    Screen_Adopt(&screen);
    EXPECT_EQ(UiLib_GetFrameStep(), 0.0f) << "before its first frame";
    screen.lastRetraces = 2;
    EXPECT_FLOAT_EQ(UiLib_GetFrameStep(), 2.0f);
    // The adopted screen is a local that is read through its address, as the later write to
    // lastRetraces shows, so the reset has to come while it is still alive.
    Screen_ResetForTests();
}

// Each channel moves on its own by 0.4 x the frame step, truncated and raised to at least 1, and
// stops at its target instead of passing it. Four retraces give 1.6, so 1; five give 2. The result
// is 0 when the colour already equals the target.
TEST_F(UiFrameStep, StepsAColourByAFractionOfTheFrameStepAtLeastOne) {
    const struct {
        std::int32_t retraces, hz;
        UiColor from, to, after;
        std::int32_t result;
    } cases[] = {
        {1, 60, {10, 20, 30}, {10, 25, 28}, {10, 21, 29}, 1},
        {0, 60, {10, 20, 30}, {12, 20, 30}, {11, 20, 30}, 1}, // no frame yet still moves
        {4, 60, {0, 100, 255}, {200, 0, 0}, {1, 99, 254}, 1}, // 4 x 0.4 is below 2
        {5, 60, {0, 100, 255}, {1, 0, 0}, {1, 98, 253}, 1},   // 5 x 0.4 is 2; 1 away lands on it
        {5, 60, {7, 8, 9}, {7, 8, 9}, {7, 8, 9}, 0},
    };
    for (const auto& c : cases) {
        SetFrame(c.retraces, c.hz);
        UiColor colour = c.from;
        EXPECT_EQ(UiLib_StepColorToward(&colour, &c.to), c.result);
        EXPECT_EQ(std::tie(colour.r, colour.g, colour.b), std::tie(c.after.r, c.after.g, c.after.b))
            << "from " << int(c.from.r) << "," << int(c.from.g) << "," << int(c.from.b) << " with "
            << c.retraces << " retraces";
    }
}

// Only the quarter and half points tell the curves apart. UiLib_EaseCubicInOut has already climbed
// to 0.4375 at a quarter and gains just 0.0625 by the half, so it is steep at its ends and flat in
// the middle, while the sine in-out curve is at 0.146447 there.
TEST(UiCurves, EachCurveByItsNameFromZeroToOne) {
    struct Expected {
        const char* name;
        float quarter, half;
    };
    const Expected expected[] = {
        {"UiLib_EaseLinear", 0.25f, 0.5f},          {"UiLib_EaseSineOut", 0.382683f, 0.707107f},
        {"UiLib_EaseSineIn", 0.076120f, 0.292893f}, {"UiLib_EaseSineInOut", 0.146447f, 0.5f},
        {"UiLib_EaseCosineInOut", 0.146447f, 0.5f}, {"UiLib_EaseQuadIn", 0.0625f, 0.25f},
        {"UiLib_EaseSqrt", 0.5f, 0.707107f},        {"UiLib_EaseCubicIn", 0.015625f, 0.125f},
        {"UiLib_EaseCubicInOut", 0.4375f, 0.5f},
    };
    // Stops the test before the loop if the counts differ: the loop indexes gUiLibCurves by this
    // list's length, and a curve added to the library needs a row here.
    ASSERT_EQ(std::size(expected), static_cast<std::size_t>(UI_LIB_CURVE_COUNT));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const UiLibNamedCurve& named = gUiLibCurves[i];
        // Fatal, because after a name mismatch the numbers below would be checked against another
        // curve.
        ASSERT_STREQ(named.name, expected[i].name);
        const UiEaseFunction f = named.curve;
        EXPECT_EQ(f(0.0f), 0.0f) << named.name;
        // The expected values are rounded to six decimals, hence the tolerance; the end points
        // below and above are compared exactly.
        EXPECT_NEAR(f(0.25f), expected[i].quarter, 2e-6f) << named.name;
        EXPECT_NEAR(f(0.5f), expected[i].half, 2e-6f) << named.name;
        EXPECT_EQ(f(1.0f), 1.0f) << named.name;
        // Input outside 0 to 1 is clamped, so a caller that overshoots its time still gets an end
        // value.
        EXPECT_EQ(f(-0.5f), 0.0f) << named.name;
        EXPECT_EQ(f(7.0f), 1.0f) << named.name;
    }
}

// Its signature takes no float and returns nothing, so it must never be handed out as a curve even
// though its address can be looked up.
void NotACurve() {}

// The library mapped in its slot and a code-address table that knows three of its curves and one
// routine that is not a curve.
class UiCurveSlots : public ::testing::Test {
  protected:
    static constexpr std::uint32_t kSineOut = UI_LIBRARY_CONSOLE_BASE + 0x100;
    static constexpr std::uint32_t kCubicIn = UI_LIBRARY_CONSOLE_BASE + 0x200;
    static constexpr std::uint32_t kOther = UI_LIBRARY_CONSOLE_BASE + 0x300;
    static constexpr std::uint32_t kSqrt = UI_LIBRARY_CONSOLE_BASE + 0x400;

    // The body runs after all members are initialised, so mCodes is filled although it is declared
    // further down. The count must match that array's four rows.
    UiCurveSlots() {
        mTables.codeAddresses = mCodes;
        mTables.codeAddressCount = 4;
        mTables.displayCommandType = -1;
        Port_InstallGameTables(&mTables);
        Port_FragmentAssignSlot(kSlot, UI_LIBRARY_ROM_START);
    }
    // The slots are a global array and would carry over into the next test. The tables are
    // uninstalled here while mTables, a member, still exists.
    ~UiCurveSlots() override {
        std::memset(gUiLibCurveSlots, 0, sizeof gUiLibCurveSlots);
        Port_InstallGameTables(nullptr);
        Port::ResetOverlaysForTests();
    }

    // The slot is the eight bits from bit 20 of the console address, less 16. A base of
    // 0x81200000, for example, would give 0x12 - 16 = 2.
    static constexpr std::uint32_t kSlot = ((UI_LIBRARY_CONSOLE_BASE >> 20) & 0xFF) - 16;
    // Each row pairs a console address within the library with the native routine that stands for
    // it. The casts only store the pointer under a common type; a curve has to be cast back to
    // UiEaseFunction before it is called.
    CodeAddressEntry mCodes[4] = {
        {UI_LIBRARY_ROM_START, kSineOut, reinterpret_cast<GameFunction>(&UiLib_EaseSineOut)},
        {UI_LIBRARY_ROM_START, kCubicIn, reinterpret_cast<GameFunction>(&UiLib_EaseCubicIn)},
        {UI_LIBRARY_ROM_START, kOther, &NotACurve},
        {UI_LIBRARY_ROM_START, kSqrt, reinterpret_cast<GameFunction>(&UiLib_EaseSqrt)},
    };
    GameTables mTables{};
};

// A slot resolves when its index is in range, its address is in the table and the routine found is
// a known curve. Every other case gives the linear curve, never null, so the result can be called
// without a check.
TEST_F(UiCurveSlots, ASlotIsTheCurveItsDataNamesAndLinearWhenItNamesNone) {
    gUiLibCurveSlots[2] = kCubicIn;
    gUiLibCurveSlots[4] = kSineOut;
    gUiLibCurveSlots[5] = kOther;
    // Lies inside the library's address range but has no row in mCodes, unlike kOther, which is
    // found and then turned down.
    gUiLibCurveSlots[8] = UI_LIBRARY_CONSOLE_BASE + 0x500;
    gUiLibCurveSlots[10] = kSqrt;
    const struct {
        std::int32_t slot;
        UiEaseFunction curve;
        const char* why;
    } cases[] = {
        {4, UiLib_EaseSineOut, "named"},
        {2, UiLib_EaseCubicIn, "named"},
        {10, UiLib_EaseSqrt, "the last slot the screens name"},
        {0, UiLib_EaseLinear, "empty"},
        {8, UiLib_EaseLinear, "an address the table does not know"},
        {5, UiLib_EaseLinear, "a routine that is not a curve"},
        {11, UiLib_EaseLinear, "past the table"},
        {-1, UiLib_EaseLinear, "before the table"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UiLib_GetCurve(c.slot), c.curve) << "slot " << c.slot << ": " << c.why;
    }
    // UiLib_Ease looks the slot up and applies the curve in one call: slot 4 gives sin(pi/4), and
    // the empty slot 0 returns its input through the linear curve.
    EXPECT_NEAR(UiLib_Ease(4, 0.5f), 0.707107f, 2e-6f);
    EXPECT_EQ(UiLib_Ease(0, 0.25f), 0.25f);
}

TEST_F(UiCurveSlots, TheSlotsAreTheLibrarysDataWordsLiftedAsTheyStand) {
    std::vector<std::uint8_t> rom(0x200, 0);
    // Writes the word most significant byte first, the order in which the cartridge data is read.
    const auto put = [&rom](std::uint32_t at, std::uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            rom[at + i] = static_cast<std::uint8_t>(word >> (24 - 8 * i));
        }
    };
    // The words start at 0x100 and take four bytes each, so slot 4 sits at 0x110 and slot 10 at
    // 0x128. The rest of the image stays zero, which is why slot 5 comes out linear below.
    put(0x100 + 4 * 4, kSineOut);
    put(0x100 + 4 * 10, kSqrt);
    { const LiftedScalars lifted(rom, 0x100, 4, {{gUiLibCurveSlots, UI_LIB_CURVE_SLOT_COUNT}}); }
    // The lookups below need this fixture's code addresses, so its tables are installed again once
    // the lift's scope has closed.
    Port_InstallGameTables(&mTables);
    EXPECT_EQ(gUiLibCurveSlots[4], kSineOut);
    EXPECT_EQ(UiLib_GetCurve(4), UiLib_EaseSineOut);
    EXPECT_EQ(UiLib_GetCurve(10), UiLib_EaseSqrt);
    EXPECT_EQ(UiLib_GetCurve(5), UiLib_EaseLinear);
}

TEST_F(UiCurveSlots, WithoutTheLibraryMappedNoSlotResolves) {
    gUiLibCurveSlots[4] = kSineOut;
    // The slot word and the code-address table both stay in place; only the mapping made in the
    // constructor goes, and that alone is enough to fall back to linear.
    Port::ResetOverlaysForTests();
    EXPECT_EQ(UiLib_GetCurve(4), UiLib_EaseLinear);
}

// ---- Rectangles, points, the layout table ---------------------------------------------------------

std::string Text(const UiRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

TEST(UiRects, ClampClipInnerAndLerp) {
    // Width and height are judged separately: a side below 16 becomes 0, and 16 itself is kept.
    const struct {
        UiRect in, expected;
    } clamps[] = {
        {{0, 0, 15, 40}, {0, 0, 0, 40}}, {{0, 0, 40, 15}, {0, 0, 40, 0}}, {{5, 5, 16, 16}, {5, 5, 16, 16}}};
    for (const auto& c : clamps) {
        UiRect r = c.in;
        UiLib_ClampWindowSize(&r);
        EXPECT_EQ(Text(r), Text(c.expected)) << Text(c.in);
    }

    // The bounds end at x 110 and y 70. A rectangle at 80,60 of 50x20 would reach 130 and 80, so
    // 30x10 of it remains. One starting left of or above the bounds is shifted in with its size
    // kept, so its far edge moves too.
    const UiRect bounds{10, 20, 100, 50};
    const struct {
        UiRect in, expected;
        const char* why;
    } clips[] = {
        {{20, 30, 50, 20}, {20, 30, 50, 20}, "inside"},
        {{80, 60, 50, 20}, {80, 60, 30, 10}, "cut at the right and the bottom"},
        {{0, 0, 30, 30}, {10, 20, 30, 30}, "the left and top edges move, the size stays"},
        {{200, 100, 30, 30}, {200, 100, 0, 0}, "beyond: nothing left"},
    };
    for (const auto& c : clips) {
        UiRect r = c.in;
        UiLib_ClipRect(&r, &bounds);
        EXPECT_EQ(Text(r), Text(c.expected)) << c.why;
    }

    // The inset is uneven: 8 at the left and top, 11 at the right and bottom, so each side shrinks
    // by 19, as in 527 - 19 = 508.
    UiRect inner{};
    const UiRect window{58, 165, 527, 283};
    UiLib_GetWindowInnerRect(&inner, &window);
    EXPECT_EQ(Text(inner), Text({66, 173, 508, 264}));

    UiRect lerped{};
    // Halfway, x is -2.5 and becomes -2, where rounding down would give -3; y is 3.5 and becomes
    // 3.
    const UiRect from{0, 0, 10, 10};
    const UiRect to{-5, 7, 20, 3};
    UiLib_LerpWindowRect(&lerped, &from, &to, 0.5f);
    EXPECT_EQ(Text(lerped), Text({-2, 3, 15, 6})) << "each field truncated toward zero";
    UiLib_LerpWindowRect(&lerped, UiLib_GetLayoutRect(5), UiLib_GetLayoutRect(0), 1.0f);
    EXPECT_EQ(Text(lerped), Text(*UiLib_GetLayoutRect(0)));
}

TEST(UiRects, TestsAndTheLayoutTable) {
    const UiRect a{0, 0, 10, 10};
    // Starts exactly where the first rectangle ends, at x 10. Only a gap, as at x 11, counts as
    // apart.
    const UiRect touching{10, 0, 10, 10};
    const UiRect apart{11, 0, 10, 10};
    const UiRect inside{0, 0, 10, 10};
    EXPECT_FALSE(UiLib_RectsApart(&a, &touching)) << "touching is not apart";
    EXPECT_TRUE(UiLib_RectsApart(&a, &apart));
    EXPECT_TRUE(UiLib_RectContains(&a, &inside)) << "edges may touch";
    EXPECT_FALSE(UiLib_RectContains(&a, &touching));
    EXPECT_TRUE(UiLib_RectEquals(&a, &inside));
    EXPECT_EQ(UiLib_RectArea(&touching), 100);
    const UiRect flat{0, 0, 10, 0};
    EXPECT_FALSE(UiLib_RectHasArea(&flat));

    // The flag picks the screen size, 640x480 or 320x240. A larger rectangle covers it too, but
    // one missing row or a start at x 1 does not.
    const struct {
        UiRect rect;
        std::int32_t highRes, covers;
    } screens[] = {
        {{0, 0, 640, 480}, 1, 1}, {{-5, -5, 700, 500}, 1, 1}, {{0, 0, 640, 479}, 1, 0},
        {{1, 0, 640, 480}, 1, 0}, {{0, 0, 320, 240}, 0, 1},   {{0, 0, 320, 240}, 1, 0},
    };
    for (const auto& s : screens) {
        EXPECT_EQ(UiLib_RectCoversScreen(&s.rect, s.highRes), s.covers)
            << Text(s.rect) << " high " << s.highRes;
    }

    // Rows 5 and 9 are rows 0 and 3 moved left by their own width, so their right edge is at x 0,
    // just off the screen. Row 10 starts at y 480, just below it.
    const struct {
        std::int32_t row;
        UiRect rect;
    } rows[] = {{0, {58, 165, 527, 283}},
                {3, {47, 295, 548, 159}},
                {5, {-527, 165, 527, 283}},
                {9, {-548, 295, 548, 159}},
                {10, {53, 480, 537, 20}}};
    for (const auto& r : rows) {
        ASSERT_NE(UiLib_GetLayoutRect(r.row), nullptr) << r.row;
        EXPECT_EQ(Text(*UiLib_GetLayoutRect(r.row)), Text(r.rect)) << r.row;
    }
    // Valid rows run from 0 to 10. Anything else gives null, so a caller with a computed row must
    // check before reading.
    EXPECT_EQ(UiLib_GetLayoutRect(11), nullptr);
    EXPECT_EQ(UiLib_GetLayoutRect(-1), nullptr);
}

// The position is index / (count - 1), so 1 of 3 is 0.5. Lists of one or no entries give 0 with
// both flags clear, which avoids dividing by zero.
TEST(UiRects, ListPositionForScrollBars) {
    const struct {
        std::int32_t index, count;
        float position;
        std::int32_t notFirst, notLast;
    } cases[] = {
        {0, 1, 0.0f, 0, 0}, {2, 3, 1.0f, 1, 0}, {1, 3, 0.5f, 1, 1}, {0, 3, 0.0f, 0, 1}, {3, 0, 0.0f, 0, 0}};
    for (const auto& c : cases) {
        // Starting at -1, which is neither answer, shows that both flags are written even when
        // they are 0.
        std::int32_t notFirst = -1;
        std::int32_t notLast = -1;
        EXPECT_EQ(UiLib_GetListPosition(c.index, c.count, &notFirst, &notLast), c.position)
            << c.index << " of " << c.count;
        EXPECT_EQ(notFirst, c.notFirst) << c.index << " of " << c.count;
        EXPECT_EQ(notLast, c.notLast) << c.index << " of " << c.count;
    }
    EXPECT_EQ(UiLib_GetListPosition(1, 5, nullptr, nullptr), 0.25f) << "the flags are optional";
}

TEST(UiPoints, WrapAtSixteenBitsAndTruncate) {
    UiPoint p{};
    // Coordinates are 16 bits wide and wrap without saturating: 32767 + 1 becomes -32768, and
    // subtracting the same point restores both values.
    UiLib_SetPoint(&p, 32767, -32768);
    const UiPoint one{1, 1};
    UiLib_AddPoint(&p, &one);
    EXPECT_EQ(std::tie(p.x, p.y), std::make_tuple(std::int16_t{-32768}, std::int16_t{-32767}));
    UiLib_SubPoint(&p, &one);
    EXPECT_EQ(std::tie(p.x, p.y), std::make_tuple(std::int16_t{32767}, std::int16_t{-32768}));

    const UiPoint a{3, 4};
    const UiPoint b{10, 2};
    UiPoint sum{};
    UiPoint difference{};
    UiLib_AddPoints(&sum, &a, &b);
    UiLib_SubPoints(&difference, &a, &b);
    EXPECT_EQ(std::tie(sum.x, sum.y), std::make_tuple(std::int16_t{13}, std::int16_t{6}));
    EXPECT_EQ(std::tie(difference.x, difference.y), std::make_tuple(std::int16_t{-7}, std::int16_t{2}));
    EXPECT_EQ(UiLib_PointLength(&a), 5);
    EXPECT_EQ(UiLib_PointLengthSq(&a), 25);
    EXPECT_EQ(UiLib_PointDistanceSq(&a, &b), 53);
    EXPECT_EQ(UiLib_PointDistance(&a, &b), 7) << "the root of 53, truncated";

    // Here t weighs the point being changed, so 1 would keep it and 0 would give q, the reverse of
    // UiLib_LerpWindowRect, where 1 gives the second rectangle. 10 x 0.25 is 2.5, stored as 2.
    UiPoint lerped{10, -10};
    const UiPoint q{0, 0};
    UiLib_LerpPoint(&lerped, &q, 0.25f);
    EXPECT_EQ(std::tie(lerped.x, lerped.y), std::make_tuple(std::int16_t{2}, std::int16_t{-2}))
        << "p x t + q x (1 - t), truncated";

    EXPECT_FLOAT_EQ(UiLib_FloatMod(7.5f, 2.0f), 1.5f);
    // The remainder takes the sign of the dividend, and a zero divisor gives 0 instead of NaN.
    EXPECT_FLOAT_EQ(UiLib_FloatMod(-7.5f, 2.0f), -1.5f);
    EXPECT_EQ(UiLib_FloatMod(7.5f, 0.0f), 0.0f);
}

TEST(UiBits, ItemSetsAndTheClassOneItems) {
    std::uint32_t set[UI_ITEM_SET_WORDS] = {};
    UiLib_SetClassOneItems(set, 1);
    std::vector<std::uint32_t> on;
    for (std::uint32_t n = 0; n < 256; ++n) {
        if (UiLib_TestBit(set, n) != 0) {
            on.push_back(n);
        }
    }
    EXPECT_EQ(on, (std::vector<std::uint32_t>{78, 79, 80, 83, 84, 173}));
    // Word 2 holds items 64 to 95, so 78, 79, 80, 83 and 84 are its bits 14, 15, 16, 19 and 20.
    // Item 173 is bit 13 of word 5.
    EXPECT_EQ(set[2], 0x0019C000u) << "bit n mod 32 of word n / 32";

    // The second argument is the value given to every bit, so 1 fills the set instead of emptying
    // it.
    UiLib_ClearItemSet(set, 1);
    for (const std::uint32_t word : set) {
        EXPECT_EQ(word, 0xFFFFFFFFu);
    }
    // With 0 only the class-one items are switched off; the neighbouring item 172 keeps its bit.
    UiLib_SetClassOneItems(set, 0);
    EXPECT_EQ(UiLib_TestBit(set, 173), 0);
    EXPECT_EQ(UiLib_TestBit(set, 172), 1);
    UiLib_SetBit(set, 255, 0);
    EXPECT_EQ(set[7], 0x7FFFFFFFu);
    UiLib_ClearItemSet(set, 0);
    UiLib_SetBit(set, 0, 1);
    EXPECT_EQ(set[0], 1u);
}

// ---- Window motion ------------------------------------------------------------------------------

using UiWindowMotion = UiLibraryTest;

TEST_F(UiWindowMotion, EachKindOfMoveSoundsItsCue) {
    const auto row = [](int n) { return *UiLib_GetLayoutRect(n); };
    // Growth and shrinkage are measured against the smaller area. From 10000, 109x110 = 11990
    // stays under the 12000 limit and 110x110 = 12100 passes it; going back from 12100 also
    // counts. In the last row the bottom edge is at 100 + 370 = 470, which already counts as
    // outside, so the move is an entry from below.
    const struct {
        const char* what;
        UiRect from, to;
        std::vector<std::int32_t> cues;
    } cases[] = {
        {"slides in from the left (row 5 to row 0)", row(5), row(0), {165}},
        {"enters from the right", row(7), row(0), {166}},
        {"enters from below", row(4), row(3), {169}},
        {"leaves to the left", row(0), row(5), {167}},
        {"leaves to the right (row 0 to row 7)", row(0), row(7), {168}},
        {"leaves downward", row(3), row(4), {170}},
        {"grows by less than a fifth", {100, 100, 100, 100}, {100, 100, 109, 110}, {}},
        {"grows by more than a fifth", {100, 100, 100, 100}, {100, 100, 110, 110}, {172}},
        {"shrinks by more than a fifth", {100, 100, 110, 110}, {100, 100, 100, 100}, {171}},
        {"enters with no area", row(5), {58, 165, 0, 283}, {}},
        {"stays outside", row(5), row(7), {}},
        {"the bottom bound is strict", {100, 100, 100, 370}, {100, 100, 200, 200}, {169}},
    };
    for (const auto& c : cases) {
        // This call only records the kind of move; the cue sounds in the next one, which also
        // clears the record, so the cases do not affect each other.
        UiLib_UpdateWindowMotionFlags(&c.from, &c.to);
        UiLib_PlayWindowMotionSounds();
        EXPECT_EQ(TakeCues(), c.cues) << c.what;
    }
}

TEST_F(UiWindowMotion, KindsGatherUntilPlayedInTheirOrderOnce) {
    const UiRect* row = UiLib_GetLayoutRect(0);
    // Grows from 149141 to 158100, about 6 percent, and ends at y 465, still inside, so it adds no
    // cue.
    const UiRect grown{58, 165, 527, 300};
    UiLib_UpdateWindowMotionFlags(row, UiLib_GetLayoutRect(7));
    UiLib_UpdateWindowMotionFlags(UiLib_GetLayoutRect(5), row);
    // A repeated kind is recorded once, so 165 appears a single time below.
    UiLib_UpdateWindowMotionFlags(UiLib_GetLayoutRect(5), row);
    const UiRect small{100, 100, 100, 100};
    const UiRect large{100, 100, 200, 200};
    UiLib_UpdateWindowMotionFlags(&small, &large);
    UiLib_UpdateWindowMotionFlags(&large, &small);
    UiLib_UpdateWindowMotionFlags(row, &grown);
    UiLib_PlayWindowMotionSounds();
    // The order is fixed by kind, not by call: the exit to the right was recorded first but sounds
    // after the entry from the left, and growing comes before shrinking.
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{165, 168, 172, 171}));
    UiLib_PlayWindowMotionSounds();
    EXPECT_TRUE(TakeCues().empty()) << "played kinds are forgotten";
}

} // namespace
} // namespace KorvaneTest
