// The Lab library's drawing as display-list words: tweens, the colour tables and colour state, the
// shapes and frames from the caller's tiles, arrows, digits, the edition icon, images in strips and
// the pulsing mirrored background.

#include "LabFixture.h"

#include "game/core/ModeHandlers.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTween.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/TexturedRects.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

namespace {

using KorvaneTest::EnvColors;
using KorvaneTest::LabImage;
using KorvaneTest::LabTest;
using KorvaneTest::MarkedList;
using KorvaneTest::OfOp;
using KorvaneTest::OwnImage;
using KorvaneTest::TexRect;
using KorvaneTest::TexRects;

using Rgb = std::array<std::uint8_t, 3>;

// The constants hold the first word of a command. The tests pair them with a second word of zero,
// as in {kPipeSync, 0}.
constexpr std::uint64_t kPipeSync = 0xE7000000u;
constexpr std::uint64_t kEndList = 0xDF000000u;

std::uint64_t Host(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// Packs a point the way rectangle commands hold it: x and y in quarter pixels, 12 bits each, with
// x above y. (30, 40) becomes 120 and 160, so 0x000780A0. The masks keep a coordinate from
// spilling into its neighbour or into the command byte.
std::uint64_t Corner(int x, int y) {
    return static_cast<std::uint64_t>((x * 4) & 0xFFF) << 12 | static_cast<std::uint64_t>((y * 4) & 0xFFF);
}

// The lower-right corner goes into the first word beside the command byte, the upper-left into the
// second. Whether the lower-right pixel itself is painted depends on the cycle type, so callers
// pass the edge exactly as they expect it in the list.
DisplayCommand FillRect(int x0, int y0, int x1, int y1) {
    return {0xF6000000u | Corner(x1, y1), Corner(x0, y0)};
}

class LabDrawing : public LabTest {};

// ---- Tweens ------------------------------------------------------------------------------------

TEST_F(LabDrawing, TweensRiseHoldComeBackAndStartAgain) {
    struct Case {
        const char* what;
        std::int16_t from, to;
        std::uint8_t delay, duration, hold, back;
        // The first value is what LabLib_TweenInit returns, and the ones after it come from
        // successive LabLib_TweenValue calls.
        std::vector<int> values;
    };
    // The rounding is applied to the distance from the starting end, with halves going away from
    // zero. Rising from 0 to 5 over 2 frames, 2.5 becomes 3; coming back, 5 - 2.5 becomes 5 - 3 =
    // 2. In the falling case the halfway offset is 52.5, rounded to 53, which gives 202 on the way
    // down and 203 on the way up. The last two values of the first case show that the closing 0 is
    // also the first frame of the next round.
    const Case cases[] = {
        {"0 to 100 over 10 frames and back over 10", 0, 100, 0, 10, 0, 10, {0,  10, 20,  30, 40, 50, 60, 70,
                                                                            80, 90, 100, 90, 80, 70, 60, 50,
                                                                            40, 30, 20,  10, 0,  10}},
        {"a delay, a hold, and halves rounded away from zero both ways",
         0,
         5,
         2,
         2,
         1,
         2,
         {0, 0, 0, 3, 5, 5, 2, 0, 0}},
        {"falling", 255, 150, 0, 4, 0, 4, {255, 229, 202, 176, 150, 176, 203, 229, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LabTween tween{};
        std::vector<int> values = {
            LabLib_TweenInit(&tween, 0, c.from, c.to, c.delay, c.duration, c.hold, c.back)};
        while (values.size() < c.values.size()) {
            values.push_back(LabLib_TweenValue(&tween));
        }
        EXPECT_EQ(values, c.values);
        // The tween must also keep the value it last returned, since other code can read the field
        // without advancing the frame.
        EXPECT_EQ(tween.value, c.values.back());
    }
    // Frame 15 is 10 frames up and 5 of the 10 back, so halfway down at 50. Reading the value then
    // moves the frame on to 16.
    LabTween tween{};
    LabLib_TweenInit(&tween, 0, 0, 100, 0, 10, 0, 10);
    LabLib_TweenSetFrame(&tween, 15);
    EXPECT_EQ(LabLib_TweenValue(&tween), 50) << "a jump into the way back";
    EXPECT_EQ(tween.frame, 16);
}

// ---- Colours -----------------------------------------------------------------------------------

TEST_F(LabDrawing, ColoursComeFromTheLibrarysTables) {
    // The tables are filled so that an entry's index can be read from its colour: lookup entry i
    // is (i, 2i, 3i), and its id is 20 + i.
    for (int i = 0; i < LAB_COLOR_ID_COUNT; ++i) {
        gLabColorIds[i] = static_cast<std::uint8_t>(20 + i);
    }
    // Entries 3 and 7 share id 40, so a search from the front must answer with entry 3. It also
    // takes id 23 out of the table, which makes 23 an unknown id below.
    gLabColorIds[7] = gLabColorIds[3] = 40;
    for (int i = 0; i < LAB_LOOKUP_COLOR_COUNT; ++i) {
        gLabLookupColors[i][0] = static_cast<std::uint8_t>(i);
        gLabLookupColors[i][1] = static_cast<std::uint8_t>(2 * i);
        gLabLookupColors[i][2] = static_cast<std::uint8_t>(3 * i);
    }
    for (int i = 0; i < LAB_GAME_COLOR_COUNT; ++i) {
        gLabGameColors[i][0] = static_cast<std::uint8_t>(100 + i);
        gLabGameColors[i][1] = gLabGameColors[i][2] = 0;
    }
    struct Lookup {
        std::uint8_t id;
        Rgb colour;
    };
    // Id 37 is found at index 17 and gives (17, 34, 51). Id 40 gives the first of its two entries,
    // (3, 6, 9). Ids without an entry (23, 99 and 0) fall back to lookup colour 18, which is (18,
    // 36, 54).
    for (const Lookup& c : {Lookup{20, {0, 0, 0}}, Lookup{37, {17, 34, 51}}, Lookup{40, {3, 6, 9}},
                            Lookup{23, {18, 36, 54}}, Lookup{99, {18, 36, 54}}, Lookup{0, {18, 36, 54}}}) {
        Rgb out{};
        LabLib_LookupColor(out.data(), c.id);
        EXPECT_EQ(out, c.colour) << "id " << int{c.id};
    }
    struct Game {
        int id;
        int colour;
    };
    // Games 1 to 6 use entries 0 to 5, so game 6 gives 105. Numbers outside that range, negative
    // ones included, share entry 6.
    for (const Game& c :
         {Game{1, 100}, Game{6, 105}, Game{0, 106}, Game{7, 106}, Game{-1, 106}, Game{255, 106}}) {
        Rgb out{};
        LabLib_GetGameColor(out.data(), c.id);
        EXPECT_EQ(out[0], c.colour) << "game " << c.id;
    }

    // One channel rises over the full range, one over part of it and one falls, so the blend is
    // checked in both directions.
    const std::uint8_t a[3] = {0, 100, 255};
    const std::uint8_t b[3] = {255, 200, 0};
    std::memcpy(gLabBlendColors[0], a, 3);
    std::memcpy(gLabBlendColors[1], b, 3);
    struct Blend {
        std::uint8_t amount;
        Rgb colour;
    };
    // The amount is a fraction of 255, and both ends must give the exact table colours. Amount 2
    // shows the rounding to nearest: 100 + 100 * 2 / 255 is 100.78, which becomes 101, while
    // amount 1 gives 100.39 and stays at 100.
    for (const Blend& c : {Blend{0, {0, 100, 255}}, Blend{255, {255, 200, 0}}, Blend{128, {128, 150, 127}},
                           Blend{1, {1, 100, 254}}, Blend{2, {2, 101, 253}}}) {
        Rgb out{};
        LabLib_BlendColor(out.data(), c.amount);
        EXPECT_EQ(out, c.colour) << "amount " << int{c.amount};
    }
}

TEST_F(LabDrawing, TheTextColourIsSentOnlyWhenItDiffersFromTheRememberedOne) {
    UseText();
    const std::uint8_t red[3] = {255, 0, 0};
    const std::uint8_t green[3] = {0, 255, 0};
    // Caching a colour writes no command. It just changes what the next LabLib_SetTextColor is
    // compared with, so a caller that caches a colour which was never sent will see the following
    // set of that colour skipped.
    LabLib_CacheColor(red);
    LabLib_SetTextColor(red);
    EXPECT_TRUE(Written().empty()) << "remembered, though the text state is not red";
    LabLib_SetTextColor(green);
    LabLib_SetTextColor(green);
    EXPECT_EQ(EnvColors(Written()), std::vector<std::uint32_t>{0x00FF00FFu});
}

TEST_F(LabDrawing, EnvironmentColoursRenderModesAndCombiners) {
    // Both calls write a sync, the colour with alpha 255 and a render mode. They differ in the
    // render mode word alone, so swapping one for the other changes how pixels are blended, not
    // their colour.
    LabLib_SetEnvColor(1, 2, 3);
    LabLib_SetEnvColorOpaque(4, 5, 6);
    EXPECT_EQ(Written(), (std::vector<DisplayCommand>{{kPipeSync, 0},
                                                      {0xFB000000u, 0x010203FFu},
                                                      {0xE200001Cu, 0x0F0A7008u},
                                                      {kPipeSync, 0},
                                                      {0xFB000000u, 0x040506FFu},
                                                      {0xE200001Cu, 0x0F0A4000u}}));
    Mark();
    // The caller owns the cache. Starting at -1, it matches neither mode used here, so the first
    // call writes its commands; a repeat of the cached mode writes nothing.
    std::int32_t cache = -1;
    LabLib_SetCombineMode(&cache, 0);
    LabLib_SetCombineMode(&cache, 0);
    LabLib_SetCombineMode(&cache, 2);
    LabLib_SetCombineMode(&cache, 2);
    // texel x environment, then (environment - primitive) x texel + primitive with the same alpha.
    EXPECT_EQ(Written(),
              (std::vector<DisplayCommand>{
                  {kPipeSync, 0}, {0xFC129A25u, 0xFF37FFFFu}, {kPipeSync, 0}, {0xFC509AA1u, 0x3335FEFFu}}));
    EXPECT_EQ(cache, 2);
}

// Without a display-list buffer the combiner is refused like the sync before it: nothing is written
// through the null cursor.
TEST_F(LabDrawing, TheCombinerIsRefusedWithoutABuffer) {
    // Both globals are saved and put back because they outlive this test. The check in between is
    // an EXPECT, which does not leave the function on failure, so the restoring lines are still
    // reached.
    const DlBufferPair buffers = gDlBuffers;
    const DlCursor cursor = gDlCursor;
    gDlBuffers = DlBufferPair{};
    gDlCursor = nullptr;
    std::int32_t cache = -1;
    LabLib_SetCombineMode(&cache, 2);
    EXPECT_EQ(gDlCursor, nullptr);
    gDlBuffers = buffers;
    gDlCursor = cursor;
}

// ---- Shapes ------------------------------------------------------------------------------------

TEST_F(LabDrawing, SeparatorsAndClippedFills) {
    // A separator is a black line with a white one under it, each one pixel high. Width 100 from x
    // 30 ends at 129, because fill-mode edges are inclusive. The second call, with width 0, must
    // add nothing to the list.
    LabLib_DrawSeparator(30, 40, 100);
    LabLib_DrawSeparator(30, 40, 0);
    EXPECT_EQ(Written(), (std::vector<DisplayCommand>{{kPipeSync, 0},
                                                      {0xF7000000u, 0x00010001u},
                                                      FillRect(30, 40, 129, 40),
                                                      {kPipeSync, 0},
                                                      {0xF7000000u, 0xFFFFFFFFu},
                                                      FillRect(30, 41, 129, 41)}));

    Gfx_SetScissor(&gDlCursor, 10, 20, 190, 120); // x 10..199, y 20..139
    struct Case {
        const char* what;
        int x, y, w, h;
        std::uint32_t cycle;
        std::vector<DisplayCommand> words;
    };
    // The same 10 by 5 box at (20, 30) ends at (30, 35) in one- and two-cycle mode but at (29, 34)
    // in copy and fill mode, where the last pixel is included. Clipping comes first: x 0..19
    // against a left edge of 10 leaves 10..19, and y 130..159 is cut at 139. A box starting at x
    // 200 lies just past the last column, 199, and is dropped.
    const Case cases[] = {
        {"one-cycle: the lower-right edge one further", 20, 30, 10, 5, 0, {FillRect(20, 30, 30, 35)}},
        {"two-cycle alike", 20, 30, 10, 5, 0x100000, {FillRect(20, 30, 30, 35)}},
        {"copy mode: inclusive", 20, 30, 10, 5, 0x200000, {FillRect(20, 30, 29, 34)}},
        {"fill mode: inclusive", 20, 30, 10, 5, 0x300000, {FillRect(20, 30, 29, 34)}},
        {"clipped on the left and at the bottom", 0, 130, 20, 30, 0x300000, {FillRect(10, 130, 19, 139)}},
        {"outside the box", 200, 30, 10, 5, 0, {}},
        {"no width", 20, 30, 0, 5, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mark();
        LabLib_FillRectClipped(c.x, c.y, c.w, c.h, c.cycle);
        EXPECT_EQ(Written(), c.words);
    }
}

TEST_F(LabDrawing, FrameRectangles) {
    // The left column is 5 pixels wide, the right one 8 and the bottom row 8 high; the middle
    // pieces take up the remaining width by repeating one texel column (a horizontal step of 0).
    // Texture positions are in 1/32 texel, so 224 is texel 7, and a step of 1024 is one texel a
    // pixel.
    const std::vector<TexRect> shadow = {
        {1, 105, 50, 152, 55, 224, 0, 0, 1024},    {1, 100, 50, 105, 82, 0, 0, 1024, 1024},
        {1, 152, 50, 160, 82, 256, 0, 1024, 1024}, {1, 100, 82, 105, 90, 512, 0, 1024, 1024},
        {1, 152, 82, 160, 90, 768, 0, 1024, 1024}, {1, 105, 82, 152, 90, 736, 0, 0, 1024},
    };
    // 14 by 12 is the limit: 5 + 8 leaves one column for the middle. The upper middle piece keeps
    // its height of 5 although the side pieces are now 4 high, so it overlaps the piece below it
    // by one row.
    const std::vector<TexRect> smallestShadow = {
        {1, 5, 0, 6, 5, 224, 0, 0, 1024},      {1, 0, 0, 5, 4, 0, 0, 1024, 1024},
        {1, 6, 0, 14, 4, 256, 0, 1024, 1024},  {1, 0, 4, 5, 12, 512, 0, 1024, 1024},
        {1, 6, 4, 14, 12, 768, 0, 1024, 1024}, {1, 5, 4, 6, 12, 736, 0, 0, 1024},
    };
    // Edges stretched along their length, corners at one texel a pixel.
    const std::vector<TexRect> style3 = {
        {2, 100, 50, 103, 87, 0, 0, 1024, 0},     {2, 103, 50, 157, 53, 0, 0, 0, 1024},
        {2, 157, 50, 160, 53, 96, 0, 1024, 1024}, {2, 100, 87, 103, 90, 192, 0, 1024, 1024},
        {2, 157, 53, 160, 90, 288, 0, 1024, 0},   {2, 103, 87, 157, 90, 288, 0, 0, 1024},
    };
    // Style 2 takes its four 2 by 2 texel pieces from a square starting at texel (12, 0), while
    // style 3 has four 3 by 3 pieces side by side from texel 0. In both, the left edge includes
    // the upper-left corner and the right edge the lower-right one, which is why six rectangles
    // are enough.
    const std::vector<TexRect> style2 = {
        {2, 100, 50, 102, 88, 384, 0, 1024, 0},    {2, 102, 50, 158, 52, 384, 0, 0, 1024},
        {2, 158, 50, 160, 52, 448, 0, 1024, 1024}, {2, 100, 88, 102, 90, 384, 64, 1024, 1024},
        {2, 158, 52, 160, 90, 448, 64, 1024, 0},   {2, 102, 88, 158, 90, 448, 64, 0, 1024},
    };
    struct Case {
        const char* what;
        int style; // 0 the shadow frame
        int x, y, w, h;
        std::vector<TexRect> rects;
    };
    const Case cases[] = {
        {"shadow frame", 0, 100, 50, 60, 40, shadow},
        {"the smallest shadow frame", 0, 0, 0, 14, 12, smallestShadow},
        {"shadow frame 13 wide", 0, 0, 0, 13, 40, {}},
        {"shadow frame 11 high", 0, 0, 0, 60, 11, {}},
        {"style 3", 3, 100, 50, 60, 40, style3},
        {"style 2", 2, 100, 50, 60, 40, style2},
        {"style 1", 1, 100, 50, 60, 40, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mark();
        if (c.style == 0) {
            LabLib_DrawShadowFrame(c.x, c.y, c.w, c.h);
        } else {
            LabLib_DrawFrame(c.x, c.y, c.w, c.h, c.style);
        }
        EXPECT_EQ(TexRects(Written()), c.rects);
        // A texture rectangle takes three commands, so this count also rules out syncs or state
        // changes that TexRects would pass over.
        EXPECT_EQ(Written().size(), 3 * c.rects.size()) << "nothing but the rectangles";
    }
}

TEST_F(LabDrawing, ArrowsAtTheirOwnSizeFlippedOrMirroredAndTheirPairsColours) {
    OwnImage large(20, 12), small(16, 9), narrow(12, 7);
    gLabImages.largeArrow = large.Get();
    gLabImages.smallArrow = small.Get();
    gLabImages.narrowArrow = narrow.Get();
    // The kinds come in pairs: as stored, then turned round. A reversed axis starts at the last
    // texel drawn and steps backwards, so the large arrow starts at row 11, 11 * 32 = 352. The
    // small and narrow arrows are drawn two columns narrower than their images, 14 of 16 and 10 of
    // 12, and their mirrored forms start at columns 13 and 9 (416 and 288).
    const std::vector<TexRect> kinds = {
        {0, 10, 20, 30, 32, 0, 0, 1024, 1024}, {0, 10, 20, 30, 32, 0, 352, 1024, -1024},
        {1, 10, 20, 24, 29, 0, 0, 1024, 1024}, {1, 10, 20, 24, 29, 416, 0, -1024, 1024},
        {2, 10, 20, 20, 27, 0, 0, 1024, 1024}, {2, 10, 20, 20, 27, 288, 0, -1024, 1024},
    };
    for (int kind = 0; kind <= 6; ++kind) {
        Mark();
        LabLib_DrawArrow(10, 20, kind);
        // Kind 6 is one past the last arrow and must draw nothing; the condition also keeps it
        // from indexing past the end of the table.
        EXPECT_EQ(TexRects(Written()), kind < 6 ? std::vector<TexRect>{kinds[kind]} : std::vector<TexRect>{})
            << "kind " << kind;
    }
    gLabImages.narrowArrow = nullptr;
    Mark();
    LabLib_DrawArrow(10, 20, LAB_ARROW_NARROW);
    EXPECT_TRUE(Written().empty()) << "no image, no arrow";

    struct Case {
        int screen;
        std::vector<std::uint32_t> colours;
    };
    // The flag before each pair's coordinates picks its colours: the first pair is active, the
    // second is grey. In the active pair the large arrow is yellow on screen 0, but on screen 7 it
    // takes the small arrow's light grey.
    for (const Case& c : {Case{0, {0xDCDCDCFFu, 0xFFFF00FFu, 0x646464FFu, 0x646464FFu}},
                          Case{7, {0xDCDCDCFFu, 0xDCDCDCFFu, 0x646464FFu, 0x646464FFu}}}) {
        GameFlow_SetLabScreen(c.screen);
        Mark();
        LabLib_DrawArrowPair(1, 100, 10, 120, 11, 0, 200, 12, 230, 13);
        EXPECT_EQ(EnvColors(Written()), c.colours) << "screen " << c.screen;
        EXPECT_EQ(TexRects(Written()), (std::vector<TexRect>{{1, 100, 10, 114, 19, 0, 0, 1024, 1024},
                                                             {0, 120, 11, 140, 23, 0, 0, 1024, 1024},
                                                             {0, 200, 12, 220, 24, 0, 352, 1024, -1024},
                                                             {1, 230, 13, 244, 22, 416, 0, -1024, 1024}}));
    }
}

TEST_F(LabDrawing, HighlightBoxesAreGrownByTheirMargins) {
    InstallImageGroup(MENU_HIGHLIGHT_GROUP, {{16, 15, 0, 2}});
    for (const int active : {0, 1}) {
        SCOPED_TRACE(active);
        // The menu state is reset before both drawings, so that the expected words start from the
        // same state as the drawn ones and neither run profits from what the other set up.
        Menu_ResetForTests();
        Mark();
        // Each margin is added on both sides: x 100 - 6 = 94, y 50 - 4 = 46, width 80 + 2 * 6 =
        // 92, height 20 + 2 * 4 = 28.
        LabLib_DrawHighlightBox(active, 100, 50, 80, 20, 6, 4);
        const std::vector<DisplayCommand> drawn = Written();
        // Two empty lists would compare equal below, so the box must have drawn something first.
        ASSERT_FALSE(drawn.empty());
        Menu_ResetForTests();
        Mark();
        if (active != 0) {
            UiHighlight_DrawDefault(94, 46, 92, 28);
        } else {
            UiHighlight_DrawColored(94, 46, 92, 28, 150, 150, 90, 0);
        }
        EXPECT_EQ(drawn, Written());
    }
}

// ---- Numbers -----------------------------------------------------------------------------------

TEST_F(LabDrawing, DigitsOnesTensHundreds) {
    struct Case {
        std::uint16_t value;
        int keepZeros;
        std::array<std::uint8_t, 3> digits;
    };
    // The digits are stored from the ones upwards, and 255 marks a blank. Leading zeros are
    // blanked unless keepZeros is set, but 0 itself keeps its ones digit and the zero inside 105
    // stays. Above 999 the higher digits are dropped: 1234 gives 4, 3, 2.
    const Case cases[] = {
        {7, 0, {7, 255, 255}}, {7, 1, {7, 0, 0}},    {0, 0, {0, 255, 255}}, {10, 0, {0, 1, 255}},
        {99, 1, {9, 9, 0}},    {105, 0, {5, 0, 1}},  {100, 0, {0, 0, 1}},   {123, 0, {3, 2, 1}},
        {999, 0, {9, 9, 9}},   {1234, 0, {4, 3, 2}},
    };
    for (const Case& c : cases) {
        std::array<std::uint8_t, 3> digits{};
        LabLib_SplitDigits(digits.data(), c.value, c.keepZeros);
        EXPECT_EQ(digits, c.digits) << c.value << " keep " << c.keepZeros;
    }
}

TEST_F(LabDrawing, NumberPairsShowTwoDigitsAndASlash) {
    struct Case {
        std::uint16_t a, b;
        std::vector<TexRect> glyphs;
    };
    // Glyphs lie side by side in one texture, 8 texels apart (256 / 32), with the slash after the
    // nine as number 10.
    const auto glyph = [](int x, int n) { return TexRect{0, x, 40, x + 8, 54, n * 256, 0, 1024, 1024}; };
    // The arguments 2 and 3 are the gaps between digits and around the slash: 100 + 8 + 2 = 110,
    // 110 + 8 + 3 = 121, then 132 and 142. A blank tens digit keeps its place, so 5 is drawn at
    // 110, not at 100. Hundreds are left out, yet 105 still shows as 05, because its zero is not a
    // leading one.
    const Case cases[] = {
        {5, 20, {glyph(110, 5), glyph(121, 10), glyph(132, 2), glyph(142, 0)}},
        {123, 105, {glyph(100, 2), glyph(110, 3), glyph(121, 10), glyph(132, 0), glyph(142, 5)}},
    };
    for (const Case& c : cases) {
        Mark();
        LabLib_DrawNumberPair(100, 40, 2, 3, c.a, c.b);
        EXPECT_EQ(TexRects(Written()), c.glyphs) << c.a << "/" << c.b;
    }
}

// ---- Images ------------------------------------------------------------------------------------

TEST_F(LabDrawing, TheEditionIconOfEachGame) {
    std::vector<LabImage> icons;
    for (std::uint16_t i = 0; i < 8; ++i) {
        icons.push_back({static_cast<std::uint16_t>(8 + i), 8, 0, 2});
    }
    InstallImageGroup(LAB_GAME_ICON_GROUP, icons);
    struct Case {
        int game;
        int image;
    };
    // The icon order in the group is not the game order, so each game needs its own mapping.
    // Numbers outside 1 to 6 share image 2.
    for (const Case& c : {Case{1, 5}, Case{2, 4}, Case{3, 1}, Case{4, 7}, Case{5, 3}, Case{6, 6}, Case{0, 2},
                          Case{7, 2}, Case{-1, 2}}) {
        Mark();
        LabLib_DrawGameIcon(c.game, 50, 60, 0, 0);
        const std::vector<DisplayCommand> images = OfOp(Written(), 0xFD);
        ASSERT_FALSE(images.empty()) << "game " << c.game;
        EXPECT_EQ(images.front().w1, Host(Image_GetPixels(Image_Get(LAB_GAME_ICON_GROUP, c.image))))
            << "game " << c.game;
    }
}

TEST_F(LabDrawing, RowsOfOneTextureLoad) {
    struct Case {
        int bitSize, width, preSwapped;
        int rows;
    };
    // Rows must be whole 8-byte words, so 66 texels at 16 bits (132 bytes) give 0. Texture memory
    // holds 4096 bytes, but the line step of a block load is a rounded fraction of 2048, and its
    // error grows with each row. For 88 bytes, 11 words, the step is 187 and overshoots by 9 a
    // row; after 20 rows that is 180, still under one step, hence 20 and not 46. Pre-swapped data
    // needs no line step, so just the memory counts: 4096 / 640 gives 6.
    const Case cases[] = {
        {2, 64, 0, 32},  {2, 44, 0, 20}, {2, 320, 0, 0},  {2, 66, 0, 0},   {2, 320, 1, 6}, {2, 96, 1, 21},
        {0, 64, 0, 128}, {0, 60, 0, 0},  {0, 176, 0, 20}, {1, 88, 0, 20},  {1, 84, 0, 0},  {1, 1824, 0, 2},
        {3, 22, 0, 20},  {3, 21, 0, 0},  {3, 2, 0, 512},  {2, 0, 0, 0},    {2, 0, 1, 0},   {4, 64, 0, 0},
        {2, 748, 0, 1},  {2, 912, 0, 2}, {2, 2048, 1, 1}, {2, 2052, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LabLib_RowsPerLoad(c.bitSize, c.width, c.preSwapped), c.rows)
            << "bit size " << c.bitSize << ", width " << c.width << ", pre-swapped " << c.preSwapped;
    }
    struct Rounded {
        int bitSize, width, units;
    };
    // The result is in 16-bit units after rounding the row up to whole 8-byte words. 50 texels at
    // 8 bits are 50 bytes, rounded to 56, so 28 units; at 4 bits they are 25 bytes, rounded to 32,
    // so 16. An unknown bit size gives 0.
    for (const Rounded& c : {Rounded{0, 50, 16}, Rounded{1, 50, 28}, Rounded{2, 50, 52}, Rounded{3, 50, 100},
                             Rounded{2, 320, 320}, Rounded{4, 50, 0}}) {
        EXPECT_EQ(LabLib_RoundedRowSize(c.bitSize, c.width), c.units) << c.bitSize << " " << c.width;
    }
}

struct Strip {
    std::uint64_t pixels;
    char load; // 'B' block, 'T' tile
    int dxt;   // of a block load
    TexRect rect;
    bool operator==(const Strip&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a strip readably when a
// comparison fails.
void PrintTo(const Strip& s, std::ostream* out) {
    *out << "{+" << s.pixels << " " << s.load << " dxt " << s.dxt << " ";
    KorvaneTest::PrintTo(s.rect, out);
    *out << "}";
}

// Each strip's texture (as an offset from base), its load and its rectangle.
std::vector<Strip> Strips(const std::vector<DisplayCommand>& commands, const void* base) {
    std::vector<Strip> strips;
    // Texture address and load kind are carried from their commands to the next rectangle, which
    // closes the strip. They are not cleared afterwards, so a rectangle without a load of its own
    // would show up with the previous strip's values.
    std::uint64_t pixels = 0;
    char load = '?';
    int dxt = 0;
    std::size_t rect = 0;
    const std::vector<TexRect> rects = TexRects(commands);
    for (const DisplayCommand& c : commands) {
        switch (c.w0 >> 24) {
        case 0xFD:
            pixels = c.w1 - Host(base);
            break;
        case 0xF3:
            load = 'B';
            // The low 12 bits of a block load hold the line step.
            dxt = static_cast<int>(c.w1 & 0xFFF);
            break;
        case 0xF4:
            load = 'T';
            dxt = 0;
            break;
        case 0xE4:
            // TexRects lists the rectangles in command order, so a running index pairs them up;
            // at() throws if the two counts ever disagree.
            strips.push_back({pixels, load, dxt, rects.at(rect++)});
            break;
        default:
            break;
        }
    }
    return strips;
}

TEST_F(LabDrawing, LargeImagesAreDrawnInStrips) {
    std::vector<std::uint8_t> pixels(2100 * 60 * 2);
    struct Case {
        const char* what;
        int width, height, format, bitSize, preSwapped;
        std::vector<Strip> strips;
    };
    // Copy mode moves four texels a step, hence 4096 instead of 1024, and its right and bottom
    // edges are inclusive: 10 + 320 - 1 = 329.
    const auto copy = [](int y, int rows) { return TexRect{0, 10, y, 329, y + rows - 1, 0, 0, 4096, 1024}; };
    const auto plain = [](int width, int y, int rows) {
        return TexRect{0, 10, y, 10 + width, y + rows, 0, 0, 1024, 1024};
    };
    // Each strip's pixels start behind the last one's.
    const std::vector<Strip> rectangleLoads = {{0, 'T', 0, copy(30, 6)},
                                               {3840, 'T', 0, copy(36, 6)},
                                               {7680, 'T', 0, copy(42, 6)},
                                               {11520, 'T', 0, copy(48, 2)}};
    // 50 rows split into 20, 20 and 10. Each full strip moves the source on by 20 * 88 = 1760
    // bytes.
    const std::vector<Strip> blockLoads = {{0, 'B', 187, plain(88, 30, 20)},
                                           {1760, 'B', 187, plain(88, 50, 20)},
                                           {3520, 'B', 187, plain(88, 70, 10)}};
    const std::vector<Strip> preSwapped = {
        {0, 'B', 0, plain(96, 30, 20)}, {3840, 'B', 0, plain(96, 50, 20)}, {7680, 'B', 0, plain(96, 70, 5)}};
    // The last two cases fail for different reasons. A row of 2100 texels is 4200 bytes and
    // exceeds the 4096 of texture memory. A row of 1028 is 2056 bytes, so one would fit, but
    // pre-swapped strips need an even number of rows and one rounds down to none.
    const Case cases[] = {
        {"16-bit 320 wide: rectangle loads of 6 rows, copy mode", 320, 20, 0, 2, 0, rectangleLoads},
        {"8-bit 88 wide: block loads of the table's 20 rows", 88, 50, 4, 1, 0, blockLoads},
        {"pre-swapped 16-bit 96 wide: 21 rows made even, no line stepping", 96, 45, 3, 2, 1, preSwapped},
        {"no width", 0, 20, 0, 2, 0, {}},
        {"no height", 320, 0, 0, 2, 0, {}},
        {"rows wider than the texture memory", 2100, 20, 0, 2, 0, {}},
        {"pre-swapped rows too wide for a pair", 1028, 20, 0, 2, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mark();
        LabLib_DrawImageStrips(10, 30, c.width, c.height, pixels.data(), c.format, c.bitSize, c.preSwapped);
        EXPECT_EQ(Strips(Written(), pixels.data()), c.strips);
        if (c.strips.empty()) {
            EXPECT_TRUE(Written().empty());
        }
    }
}

// ---- Background --------------------------------------------------------------------------------

class LabBackground : public LabTest {
  protected:
    // The members are already built when this body runs, so their lists can be copied over the
    // global ones. Each copied list carries a marker, which lets the tests see which set-up list
    // was called and in what order.
    LabBackground() {
        gLabImages.background = mImage.Get();
        std::memcpy(gLabBackgroundSetupList, mSetup.commands, sizeof mSetup.commands);
        std::memcpy(gFillSetupList, mFill.commands, sizeof mFill.commands);
    }
    // The fill list is cut to a bare end command, so that later callers do not run the marker.
    ~LabBackground() override { gFillSetupList[0] = {kEndList, 0}; }

    OwnImage mImage{160, 120};
    MarkedList mSetup{0xB6};
    MarkedList mFill{0xF1};
};

TEST_F(LabBackground, TheImageIsMirroredIntoFourQuadrants) {
    LabLib_InitBackgroundPulse();
    // Each quadrant stretches the 160 by 120 image over 320 by 240, half a texel a pixel (512).
    // Positions start half a texel early, at -16. The mirrored halves start at the far side, 160 *
    // 32 - 16 = 5104 and 120 * 32 - 16 = 3824, and step backwards, so the copies meet along the
    // centre lines.
    LabLib_DrawMirroredBackground(0, 640, 480);
    const std::vector<DisplayCommand> drawn = Drawn();
    EXPECT_EQ(KorvaneTest::Markers(drawn), std::vector<std::uint64_t>{0xB6}) << "the set-up list, no fill";
    EXPECT_EQ(OfOp(drawn, 0xFD).at(0).w1, Host(Image_GetPixels(mImage.Get())));
    EXPECT_EQ(TexRects(drawn), (std::vector<TexRect>{{0, 0, 0, 320, 240, -16, -16, 512, 512},
                                                     {0, 320, 0, 640, 240, 5104, -16, -512, 512},
                                                     {0, 0, 240, 320, 480, -16, 3824, 512, -512},
                                                     {0, 320, 240, 640, 480, 5104, 3824, -512, -512}}));

    // A model view's background: its own size, steps rounded.
    ModelView view{};
    // Quadrants of 100 by 50 need steps of 160 * 1024 / 100 = 1638.4 and 120 * 1024 / 50 = 2457.6,
    // rounded to 1638 and 2458.
    view.width = 200;
    view.height = 100;
    // Going through the callback type makes the compiler check that the function still fits the
    // model view's signature.
    const ModelViewDrawCallback callback = &LabLib_ModelViewBackground;
    Mark();
    callback(&view, 0, &gDlCursor);
    const std::vector<TexRect> rects = TexRects(Drawn());
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[0], (TexRect{0, 0, 0, 100, 50, -16, -16, 1638, 2458}));
    EXPECT_EQ(rects[3], (TexRect{0, 100, 50, 200, 100, 5104, 3824, -1638, -2458}));
}

TEST_F(LabBackground, AnOddColumnOrRowIsFilledBlack) {
    // The quadrants are 321 / 2 = 160 by 241 / 2 = 120, which covers 320 by 240 and leaves column
    // 320 and row 240 bare. Those are filled after the fill list has switched the state, so the
    // order of the last five commands matters.
    LabLib_DrawMirroredBackground(0, 321, 241);
    const std::vector<DisplayCommand> drawn = Drawn();
    EXPECT_EQ(KorvaneTest::Markers(drawn), (std::vector<std::uint64_t>{0xB6, 0xF1}));
    EXPECT_EQ(TexRects(drawn).back(), (TexRect{0, 160, 120, 320, 240, 5104, 3824, -1024, -1024}));
    const std::vector<DisplayCommand> tail(drawn.end() - 5, drawn.end());
    EXPECT_EQ(tail, (std::vector<DisplayCommand>{{0, 0xF1},
                                                 {kPipeSync, 0},
                                                 {0xF7000000u, 0x00010001u},
                                                 FillRect(320, 0, 320, 240),
                                                 FillRect(0, 240, 320, 240)}));

    gLabImages.background = nullptr;
    Mark();
    LabLib_DrawMirroredBackground(0, 321, 241);
    EXPECT_TRUE(Written().empty()) << "no background image";
}

TEST_F(LabBackground, ThePulseRunsFortyFramesEachWayAtSixtyAndThirtyThreeAtFifty) {
    struct Case {
        int fps;
        int frames;
    };
    // The pulse aims for the same length in time: 40 frames at 60 a second become 40 * 50 / 60 =
    // 33.3, cut to 33, at 50.
    for (const Case& c : {Case{60, 40}, Case{50, 33}}) {
        SCOPED_TRACE(c.fps);
        Video_SetFramesPerSecondForTests(c.fps);
        LabLib_InitBackgroundPulse();
        EXPECT_EQ(gLabBackgroundPulse.duration, c.frames);
        EXPECT_EQ(gLabBackgroundPulse.back, c.frames);
        std::vector<int> greens;
        for (int i = 0; i <= 2 * c.frames; ++i) {
            Mark();
            LabLib_BeginBackground(0);
            greens.push_back(static_cast<int>(EnvColors(Written()).at(0) >> 16 & 0xFF));
        }
        // The fall is from 255 to 150. One frame is 105 / 40 = 2.6 or 105 / 33 = 3.2, and both
        // round to 3, so 252 holds at either rate.
        EXPECT_EQ(greens[1], 252);
        EXPECT_EQ(greens[c.frames], 150);
        EXPECT_EQ(greens[2 * c.frames], 255) << "and again";
    }

    // Dimmed: the pulse's value at alpha 128 in the dim render mode, the pulse kept.
    Video_SetFramesPerSecondForTests(60);
    LabLib_InitBackgroundPulse();
    LabLib_BeginBackground(0);
    LabLib_BeginBackground(0);
    Mark();
    // Dimmed calls repeat the value last shown, 252 (0xFC), without moving the pulse, however
    // often they are made. The next undimmed call goes on to frame 2: 255 - 5.25, with the offset
    // rounded to 5, is 250 (0xFA).
    LabLib_BeginBackground(1);
    LabLib_BeginBackground(1);
    const std::vector<DisplayCommand> dim = Drawn();
    EXPECT_EQ(KorvaneTest::Markers(dim), (std::vector<std::uint64_t>{0xB6, 0xB6}));
    EXPECT_EQ(EnvColors(dim), (std::vector<std::uint32_t>{0x96FCFF80u, 0x96FCFF80u}));
    EXPECT_EQ(OfOp(dim, 0xE2).at(0).w1, 0x00504340u);
    Mark();
    LabLib_BeginBackground(0);
    EXPECT_EQ(EnvColors(Written()), std::vector<std::uint32_t>{0x96FAFFFFu}) << "on from where it was";
    EXPECT_EQ(OfOp(Written(), 0xE2).at(0).w1, 0x0F0A4000u);
}

TEST_F(LabBackground, LoadingAGroupMakesItsFirstImageTheBackground) {
    InstallImageGroup(260, {{32, 16, 0, 2}, {8, 8, 0, 2}});
    LabLib_LoadBackground(260);
    EXPECT_EQ(gLabImages.background, Image_Get(260, 0));
    // Without this check the comparison above would also pass if both sides were null.
    EXPECT_NE(gLabImages.background, nullptr);
}

} // namespace
