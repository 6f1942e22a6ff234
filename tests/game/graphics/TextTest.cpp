// The text renderer over a synthetic character set and two hand-set fonts: glyph numbers,
// measuring, glyph and colour commands, the markup tags, inline images and the port-font path.

#include "game/graphics/Text.h"
#include "../DisplayListReader.h"
#include "../GameFixtures.h"

#include "game/core/Application.h"
#include "game/core/Language.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using KorvaneTest::FrameList;

// The hand-set fonts hold cells 0 to 15. kOutside is 40, so 'Z' maps to a glyph number that
// neither font has a cell for.
constexpr std::uint32_t kGlyphs = 16;
// Glyph numbers of the synthetic character set.
constexpr std::uint8_t kA = 1, kB = 2, kSpace = 3, kQuestion = 4, kOutside = 40, kSymbol = 5;

// Switches and a log for the application callbacks. Tests change them after the fixture is built,
// and the callbacks read them at each call.
struct Fakes {
    bool portFont = false;
    std::vector<std::uint8_t> portTexels = std::vector<std::uint8_t>(64 * 64, 0x11);
    // Code points in the order they were asked for, including those the fake then refuses.
    std::vector<std::uint32_t> portAsked;
    bool portHasQuestion = true;
};

// The callbacks capture nothing, so they reach the running test's fakes through this pointer. It
// has to be set whenever a callback can run.
Fakes* sFakes = nullptr;

// The first 96 bytes map 0x20..0x7F, the next 96 the symbols from 0x90 (and the two-byte symbol row).
std::vector<std::uint8_t> CharsetHeader(bool singleByte) {
    std::vector<std::uint8_t> h(16 + 96 + 96, 0);
    h[0] = singleByte ? 1 : 0;
    h[2] = 0;
    h[3] = kGlyphs;
    // Offsets of the two tables from the start of the header, here 16 and 112. With 96 bytes in
    // each table the header ends at 208.
    h[7] = 16;
    h[11] = 16 + 96;
    h[16 + 'A' - 0x20] = kA;
    h[16 + 'B' - 0x20] = kB;
    h[16 + ' ' - 0x20] = kSpace;
    h[16 + '?' - 0x20] = kQuestion;
    h[16 + 'Z' - 0x20] = kOutside;
    h[16 + 96 + 0] = kSymbol; // 0x90 single-byte, 0x2120 two-byte
    h[16 + 96 + 73] = 7;      // 0xA9 two-byte
    return h;
}

// Width bytes, the glyphs (each filled with its number), then the blend block.
std::vector<std::uint8_t> FontEntry(int width, int height, std::uint8_t aWidth, std::uint8_t bWidth) {
    // One byte a texel: 160 bytes for the 16 by 10 font, 192 for the 16 by 12 one. Glyph() needs
    // the same number to find a cell.
    const std::size_t cell = static_cast<std::size_t>(width) * height;
    std::vector<std::uint8_t> e(kGlyphs + kGlyphs * cell + cell, 0xEE);
    // The loop stops before the last cell, so the blend block keeps the 0xEE fill.
    for (std::uint32_t g = 0; g < kGlyphs; ++g) {
        e[g] = 6;
        std::memset(e.data() + kGlyphs + g * cell, static_cast<int>(g), cell);
    }
    // The special widths come after the loop, which would otherwise set them back to 6. A and B
    // differ, so a measured sum shows which of them was counted.
    e[kA] = aWidth;
    e[kB] = bWidth;
    e[kSpace] = 4;
    e[kQuestion] = 5;
    return e;
}

// Marker commands placed at the head of the two glyph lists. Each run of a list puts its marker
// into the walked output once, so mode switches can be counted.
const DisplayCommand kTwoColourMark{0xCC000002u, 0};
const DisplayCommand kDirectMark{0xCC000001u, 0};

class Text : public ::testing::Test {
  protected:
    Text() {
        // Set before the application is installed, because its callbacks dereference this pointer.
        sFakes = &mFakes;
        GameApplication app{};
        // The language is global and some tests turn English on, so each test starts by turning it
        // off.
        Lang_SetEnglish(0);
        // No font archive: the test installs its fonts itself.
        app.Lang_GetTextRomAddress = [](std::uint32_t, std::uint32_t) -> std::uint32_t { return 0; };
        app.Lang_TextNeedsPortFont = [] { return sFakes->portFont; };
        app.Lang_DecodeExtendedChar = [](std::uint8_t lead, std::uint8_t second) -> std::uint32_t {
            return lead == 0x81 && second == 0x80 ? 0x3042u : 0u;
        };
        app.PortFont_GetGlyph = [](std::uint32_t cp, std::int32_t height, std::int32_t* pitch,
                                   std::int32_t* width, std::int32_t* advance) -> const std::uint8_t* {
            sFakes->portAsked.push_back(cp);
            // 'Q' is refused in every test, '?' only on request. The height limit keeps a glyph
            // inside the fake texels: 64 rows at a pitch of 16 take 1024 of the 4096 bytes.
            if (cp == 'Q' || (cp == '?' && !sFakes->portHasQuestion) || height < 1 || height > 64) {
                return nullptr;
            }
            *pitch = 16;
            *width = 11;
            *advance = 12;
            return sFakes->portTexels.data();
        };
        Game_InstallApplication(&app);
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        // Measuring and inline images both take memory from this pool, and tests compare its free
        // size to find blocks not given back.
        gSystemPool = Pool_Create(0x2000, 0);
        UseCharset(true);
        mState = Text_Init(0, 0);
        // Expected texture addresses are computed from these same vectors, so they must not be
        // resized once installed.
        Text_InstallFont(1, mFont1.data(), static_cast<std::uint32_t>(mFont1.size()));
        Text_InstallFont(2, mFont2.data(), static_cast<std::uint32_t>(mFont2.size()));
        // Text_Init was given an empty mask and loaded no font, so the default is set by hand,
        // ahead of Text_Begin.
        mState->defaultFont = 1;
        // The marker comes first and the end command second, so a called list holds nothing but
        // its marker.
        gTextDirectGlyphList[0] = kDirectMark;
        gTextDirectGlyphList[1] = {0xDF000000u, 0};
        gTextTwoColorGlyphList[0] = kTwoColourMark;
        gTextTwoColorGlyphList[1] = {0xDF000000u, 0};
        Text_Begin();
        // Most expected widths and pen positions below include this spacing of 1.
        Text_SetSpacing(1);
        // Taken last, so that Written() leaves out the commands of the setup.
        mMark = gDlCursor;
    }
    ~Text() override {
        // With an end command in first place the lists are empty again, and no marker leaks into
        // another test.
        gTextDirectGlyphList[0] = gTextTwoColorGlyphList[0] = {0xDF000000u, 0};
        Text_ResetForTests();
        gSystemPool = nullptr;
        // Uninstalled before sFakes is cleared, since an installed callback would dereference the
        // null pointer.
        Game_InstallApplication(nullptr);
        sFakes = nullptr;
    }

    // Changes the character set in the middle of a test while the state and the fonts stay. The
    // mode matters for widths as well as for mapping: font 2 pulls back 2 pixels a glyph in
    // single-byte mode and 1 in two-byte mode.
    void UseCharset(bool singleByte) {
        const std::vector<std::uint8_t> header = CharsetHeader(singleByte);
        Charset_Install(header.data(), static_cast<std::uint32_t>(header.size()));
    }

    // Reads from mMark up to the cursor. Tests set mMark again to begin a fresh window.
    std::vector<DisplayCommand> Written() const { return mFrame.Since(mMark); }

    static int Count(const std::vector<DisplayCommand>& list, std::uint8_t op) {
        int n = 0;
        for (const DisplayCommand& c : list) {
            // The cast keeps bits 24 to 31, the command number, and drops anything above them.
            n += static_cast<std::uint8_t>(c.w0 >> 24) == op ? 1 : 0;
        }
        return n;
    }

    // The texture pointers of the glyph loads (tile 0 and the blend block), in order.
    static std::vector<std::uint64_t> TextureLoads(const std::vector<DisplayCommand>& list,
                                                   std::uint64_t w0) {
        std::vector<std::uint64_t> out;
        for (const DisplayCommand& c : list) {
            // Compares the whole word and not just the command number, because glyph loads
            // (0xFD700000) and blend block loads (0xFD900000) differ only in the bits below it.
            if (c.w0 == w0) {
                out.push_back(c.w1);
            }
        }
        return out;
    }

    // Address of a glyph's cell, behind the width bytes: for B (2) in font 1 that is 16 + 2 * 160
    // = 336 bytes into the entry.
    std::uint64_t Glyph(const std::vector<std::uint8_t>& font, int cell, std::uint32_t g) const {
        return reinterpret_cast<std::uintptr_t>(font.data() + kGlyphs + g * static_cast<std::uint32_t>(cell));
    }

    Fakes mFakes;
    FrameList mFrame;
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    std::vector<std::uint8_t> mFont1 = FontEntry(16, 10, 8, 9);
    std::vector<std::uint8_t> mFont2 = FontEntry(16, 12, 8, 9);
    TextState* mState = nullptr;
    DisplayCommand* mMark = nullptr;
};

TEST_F(Text, GlyphNumbersOfBothCharacterSetModes) {
    struct Case {
        bool singleByte;
        std::uint32_t code;
        std::uint32_t glyph;
    };
    // In single-byte mode 0x1F lies below the first table and 0x85 between the two, so both give
    // 0. In two-byte mode 0xC1 less 0x80 is 'A'. The 0x23xx to 0x25xx codes give numbers that are
    // not in the header's tables: 0x2330 to 0x2339 run from 16 to 25 and 0x2341 goes on at 26.
    // Results such as 175 exceed the font's 16 glyphs, so the mapping does not limit them and
    // drawing has to.
    const Case cases[] = {
        {true, 'A', kA},      {true, 0x1F, 0},     {true, 0x85, 0},          {true, 0x90, kSymbol},
        {false, 'B', kB},     {false, 0xC1, kA},   {false, 0x2120, kSymbol}, {false, 0xA9, 7},
        {false, 0x2330, 16},  {false, 0x2339, 25}, {false, 0x2341, 26},      {false, 0x2361, 149},
        {false, 0x2421, 175}, {false, 0x2521, 69}, {false, 0x2574, 255},     {false, 0x2600, 0},
    };
    for (const Case& c : cases) {
        UseCharset(c.singleByte);
        EXPECT_EQ(Charset_GlyphIndex(c.code), c.glyph) << std::hex << c.code << " single " << c.singleByte;
    }
    // A table whose offset points past the header is taken as absent.
    std::vector<std::uint8_t> header = CharsetHeader(true);
    // With a start of 200 the entry for 'A' would be at 200 + 33 = 233, beyond the 208 bytes of
    // the header.
    header[7] = 200;
    Charset_Install(header.data(), static_cast<std::uint32_t>(header.size()));
    EXPECT_EQ(Charset_GlyphIndex('A'), 0u);
    // The second table is still used, so one bad offset does not discard the whole character set.
    EXPECT_EQ(Charset_GlyphIndex(0x90), kSymbol);
}

TEST_F(Text, MeasuringWritesNothingAndTakesTheLastSpacingBack) {
    struct Case {
        bool singleByte;
        int font;
        int english;
        const char* text;
        int width;
    };
    // In these rows the spacing comes off only when a glyph is the very last character. "A" before
    // a newline or a broken tag stays 8, and B followed by a LINE tag stays 9, giving 8 + 9 = 17.
    // With DIST,3 the sum is 8 + (9 + 3 - 1) - 3 = 16. With the pushed font it is (8 + 1 - 2) + (8
    // + 1 - 1) - 1 = 14.
    const Case cases[] = {
        {true, 1, 0, "AB", 16},         // 8 + 1 - 1, then 9 + 1 - 1 (spacing back) - 1
        {true, 2, 0, "AB", 14},         // font 2 pulls back 2 in single-byte mode
        {false, 2, 0, "AB", 16},        // and 1 in two-byte mode
        {true, 1, 0, "A\nBB", 17},      // the wider line
        {true, 1, 0, "A\n", 8},         // a newline never widens
        {true, 1, 0, "A<DIST,3>B", 16}, // the spacing changes mid-text
        {true, 1, 1, "A<DIST,4>B", 15}, // no spacing under English
        {true, 1, 0, "<FONT,PUSH,12>A<FONT,POP>A", 14},
        {true, 1, 0, "A<COL1,LOAD,1,2,3,4>B<LINE,9>", 17},
        {true, 1, 0, "A<FONT", 8}, // a tag without '>' ends the text
        {true, 1, 0, "", 0},
    };
    for (const Case& c : cases) {
        UseCharset(c.singleByte);
        // Set for every row, since the one English row would otherwise change those after it.
        Lang_SetEnglish(c.english);
        Text_SetFont(c.font, 1);
        // A last argument of 0 measures and 1 draws; both take the same path through the tags.
        EXPECT_EQ(Text_DrawString(mState, 0, 0, c.text, 0), c.width) << c.text << " font " << c.font;
        EXPECT_EQ(mState->fontDepth, 0) << c.text;
    }
    EXPECT_TRUE(Written().empty());
}

TEST_F(Text, MeasureWorksOnAPoolCopyOfTheState) {
    // Baseline to show that the copy is returned to the pool after every call, the one with a
    // missing font included.
    const std::int32_t before = gSystemPool->freeHead->size;
    UseCharset(false);
    EXPECT_EQ(Text_Measure(2, 1, "AB"), 16);
    EXPECT_EQ(Text_Measure(0, 1, "AB"), 16); // the current font
    UseCharset(true);
    // The requested spacing of 5 has no effect in this mode: (8 - 1) + (9 - 1) = 15.
    EXPECT_EQ(Text_Measure(1, 5, "AB"), 15); // spacing 0 in single-byte mode
    EXPECT_EQ(Text_Measure(8, 1, "AB"), 0);  // a font that is not loaded
    EXPECT_EQ(gSystemPool->freeHead->size, before);
    // Font 2 was measured above, yet the live state still has font 1 and its own spacing, because
    // the work was done on the copy.
    EXPECT_EQ(mState->fontIds[0], 1);
    EXPECT_EQ(mState->spacing, 1);
    EXPECT_TRUE(Written().empty());
}

TEST_F(Text, GlyphTexturesLoadOnlyWhenTheGlyphChanges) {
    // The number in a FONT tag is a pixel height and not a font id: 12 selects font 2, whose cells
    // are 12 high.
    Text_DrawString(mState, 100, 50, "AAB A<FONT,LOAD,12>A", 1);
    const std::vector<DisplayCommand> list = Written();
    // Six glyphs are drawn but five are loaded: the second A reuses the first one's texture. The
    // last A is loaded again although its number is unchanged, because it now comes from another
    // font.
    const std::vector<std::uint64_t> expected = {Glyph(mFont1, 160, kA), Glyph(mFont1, 160, kB),
                                                 Glyph(mFont1, 160, kSpace), Glyph(mFont1, 160, kA),
                                                 Glyph(mFont2, 192, kA)};
    EXPECT_EQ(TextureLoads(list, 0xFD700000u), expected);
    EXPECT_EQ(Count(list, 0xE4), 6); // a rectangle a glyph
    // One-colour drawing never needs the blend block.
    EXPECT_TRUE(TextureLoads(list, 0xFD900000u).empty());
}

TEST_F(Text, TheBlendBlockLoadsOncePerModeSwitchOrFontChange) {
    Text_UseTwoColorGlyphs();
    Text_DrawString(mState, 0, 50, "ABA", 1);
    // The blend block belongs to the font entry, so changing the font makes the loaded one stale
    // even though the mode stays the same.
    Text_SetFont(2, 0);
    Text_DrawString(mState, 0, 50, "AB", 1);
    // The blend block follows the sixteenth cell: 16 + 16 * 160 = 2576 bytes into font 1, and 16 +
    // 16 * 192 = 3088 into font 2.
    const std::uint64_t blend1 = reinterpret_cast<std::uintptr_t>(mFont1.data() + kGlyphs + kGlyphs * 160);
    const std::uint64_t blend2 = reinterpret_cast<std::uintptr_t>(mFont2.data() + kGlyphs + kGlyphs * 192);
    EXPECT_EQ(TextureLoads(Written(), 0xFD900000u), (std::vector<std::uint64_t>{blend1, blend2}));
    // Two-colour mode sets both low flag bits, and going back to direct glyphs clears both.
    EXPECT_EQ(mState->flags & 3, 3);
    Text_UseDirectGlyphs();
    EXPECT_EQ(mState->flags & 3, 0);
}

TEST_F(Text, GlyphRectanglesOfBothModesAndTheScreenEdge) {
    Text_DisableClipping();
    // One-colour: one more texel wide, starting at texel 1.
    EXPECT_EQ(Text_DrawGlyph(mState, 10, 20, 'A', 1), 10 + 8 + 1);
    Text_UseTwoColorGlyphs();
    Text_DrawGlyph(mState, 10, 20, 'A', 1);
    std::vector<DisplayCommand> rects;
    for (const DisplayCommand& c : Written()) {
        // Collects each rectangle and the command after it that carries its texture start, so the
        // four entries are two pairs.
        if ((c.w0 >> 24) == 0xE4 || (c.w0 >> 24) == 0xE1) {
            rects.push_back(c);
        }
    }
    // Packs whole pixels into the rectangle's fields, which count quarter pixels: x at bit 12 and
    // y at bit 0, each shifted by two more.
    const auto corner = [](std::uint64_t x, std::uint64_t y) { return x << 14 | y << 2; };
    ASSERT_EQ(rects.size(), 4u);
    // The right edge is 10 + 16 = 26 here and 25 in two-colour mode; the bottom is 20 + 10 = 30 in
    // both.
    EXPECT_EQ(rects[0], (DisplayCommand{0xE4000000u | corner(26, 30), corner(10, 20)}));
    // The texture start has five fraction bits, so texel 1 is 32, in the upper half for the
    // horizontal axis.
    EXPECT_EQ(rects[1].w1, 32u << 16);
    EXPECT_EQ(rects[2], (DisplayCommand{0xE4000000u | corner(25, 30), corner(10, 20)}));
    EXPECT_EQ(rects[3].w1, 0u);

    mMark = gDlCursor;
    // The target is 640 by 480, so 641 and 481 lie just beyond it. The returned pen must still be
    // right, or the rest of a partly hidden line would shift.
    EXPECT_EQ(Text_DrawGlyph(mState, 641, 20, 'A', 1), 641 + 9); // not drawn, but the pen moves
    EXPECT_EQ(Text_DrawGlyph(mState, 10, 481, 'B', 1), 10 + 10);
    EXPECT_TRUE(Written().empty());
}

TEST_F(Text, AGlyphOutsideTheFontDrawsNothingAndMovesBySpacing) {
    // Glyph 40 has no width byte either, so just the spacing of 1 is added to 10.
    EXPECT_EQ(Text_DrawGlyph(mState, 10, 20, 'Z', 1), 11);
    // A font entry cut short: glyphs whose texels lie past its end are not drawn either.
    Text_InstallFont(1, mFont1.data(), kGlyphs + 2 * 160);
    // The shortened entry is 16 + 2 * 160 = 336 bytes and holds glyphs 0 and 1 complete. B is
    // glyph 2 and would start at byte 336, so it is treated like a glyph the font lacks, while A
    // still draws.
    EXPECT_EQ(Text_DrawGlyph(mState, 10, 20, 'B', 1), 11);
    EXPECT_EQ(Text_DrawGlyph(mState, 10, 20, 'A', 1), 19);
    EXPECT_EQ(TextureLoads(Written(), 0xFD700000u), (std::vector<std::uint64_t>{Glyph(mFont1, 160, kA)}));
}

TEST_F(Text, FixedPitchAdvancesByTheCellHeightUnlessEnglish) {
    Text_SetModeFlags(TEXT_MODE_FIXED_PITCH);
    // The advance is the cell height 10 in place of the width byte 8, plus the spacing. Under
    // English the width byte counts again.
    EXPECT_EQ(Text_DrawGlyph(mState, 0, 0, 'A', 0), 10 + 1);
    Lang_SetEnglish(1);
    EXPECT_EQ(Text_DrawGlyph(mState, 0, 0, 'A', 0), 8 + 1);
}

TEST_F(Text, ColourCommandsOnlyForChangesAndStacksOfFour) {
    Text_SetColor(255, 0, 0, 255);
    // The same colour a second time writes no command, which the count of 1 below confirms.
    Text_SetColor(255, 0, 0, 255);
    EXPECT_EQ(Count(Written(), 0xFB), 1);
    // The stack has four places including the base colour, so three pushes fit and the depth stops
    // at 3.
    for (std::uint8_t i = 1; i <= 4; ++i) {
        Text_PushColor(1, i, 0, 0, 255);
    }
    EXPECT_EQ(mState->envDepth, 3);
    EXPECT_EQ(mState->envColors[3], 0x030000FFu); // the fourth push was ignored
    // Five pops against three stored pushes: the surplus ones must stop at depth 0 and write
    // nothing.
    for (int i = 0; i < 5; ++i) {
        Text_PopColor();
    }
    EXPECT_EQ(mState->envDepth, 0);
    // One for the first set, three for the pushes that fitted and three for the pops that changed
    // the colour.
    EXPECT_EQ(Count(Written(), 0xFB), 1 + 3 + 3);
    Text_SetAlpha(128);
    const std::vector<DisplayCommand> list = Written();
    // Alpha applies to both colours and is written environment first, then primary. The
    // environment colour is red again here because the pops brought back the base entry.
    EXPECT_EQ(list.back(), (DisplayCommand{0xFA000000u, 0xFFFFFF80u}));
    EXPECT_EQ(list[list.size() - 2], (DisplayCommand{0xFB000000u, 0xFF000080u}));
    Text_SetAlpha(255);
}

TEST_F(Text, TagsInTheDrawingPass) {
    struct Case {
        const char* text;
        int fontDepth;
        int topFont;
        int twoColourLists;
        int directLists;
    };
    // The last two columns count runs of the mode lists. Setting both colours to the same red
    // needs no two-colour mode, hence 0 and 0. In the last row the first push starts two-colour
    // mode, loading COL1 with the same value returns to direct glyphs, and neither the push with
    // alpha 0 nor the equal load after it switches again. An unknown word such as SWAP changes
    // nothing.
    const Case cases[] = {
        {"<FONT,PUSH,24><FONT,PUSH,12><FONT,PUSH,12><FONT,PUSH,12>", 3, 2, 0,
         0}, // fonts 16 and 24 px are not loaded
        {"<FONT,PUSH,12><FONT,PUSH,12><FONT,PUSH,12><FONT,PUSH,10>", 3, 2, 0,
         0}, // the fourth push is ignored
        {"<FONT,PUSH,12><FONT,POP><FONT,POP>", 0, 1, 0, 0},
        {"<FONT,SWAP,12>", 0, 1, 0, 0},
        {"<COL2,LOAD,255,0,0,255>", 0, 1, 1, 0},
        {"<COL2,LOAD,255,0,0,255><COL2,LOAD,255,0,0,255>", 0, 1, 1, 0},
        {"<COL1,LOAD,255,0,0,255><COL2,LOAD,255,0,0,255>", 0, 1, 0, 0},
        {"<COL2,PUSH,9,9,9,255><COL1,LOAD,9,9,9,255><COL2,PUSH,9,9,9,0><COL2,LOAD,9,9,9,255>", 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // Clears the font stack a previous row left behind. The direct mode is selected before
        // mMark is moved, so a list run by this reset is not counted.
        Text_Begin();
        Text_UseDirectGlyphs();
        mMark = gDlCursor;
        Text_DrawString(mState, 0, 0, c.text, 1);
        // The markers sit inside the called lists, so the output has to be walked with the calls
        // followed; the raw commands would show just the calls.
        const std::vector<DisplayCommand> list = KorvaneTest::DisplayListReader::Run(mMark, gDlCursor);
        int two = 0, direct = 0;
        for (const DisplayCommand& command : list) {
            two += command == kTwoColourMark ? 1 : 0;
            direct += command == kDirectMark ? 1 : 0;
        }
        EXPECT_EQ(mState->fontDepth, c.fontDepth) << c.text;
        EXPECT_EQ(mState->fontIds[mState->fontDepth], c.topFont) << c.text;
        EXPECT_EQ(two, c.twoColourLists) << c.text;
        EXPECT_EQ(direct, c.directLists) << c.text;
    }
}

TEST_F(Text, ScanningReportsFacesAndIcons) {
    // Starts at 7 so that the expected 0 for the second face proves that it was written and not
    // left alone.
    int face1 = 7, face2 = 7;
    Text_ScanTags(&face1, &face2, "Hi<FACE,3>there");
    EXPECT_EQ(face1, 3);
    EXPECT_EQ(face2, 0);
    // The values of both tags are combined: the -1 in the second leaves the 67 from the first in
    // place, while its 5 replaces the 0.
    Text_ScanTags(&face1, &face2, "<FACE,67,0><FACE,-1,5>");
    EXPECT_EQ(face1, 67);
    EXPECT_EQ(face2, 5);
    // Both results are optional, so a null pointer must not be written through.
    Text_ScanTags(nullptr, nullptr, "<FACE,1,2>");

    struct Case {
        const char* text;
        int kind, value, id;
    };
    // Columns are kind, value and id, which is not the order in the tag: WAZA,153,1 carries the id
    // first. KOKA has a single argument and it is the id, while the argument of SUNA is the value
    // and its id is fixed at 16. Text without an icon gives three zeros.
    const Case cases[] = {
        {"<WAZA,153,1>", 8, 1, 153},
        {"<KOKA,7>", 12, 0, 7},
        {"x<SUNA,2>y", 6, 2, 16},
        {"<NEMURI>", 6, 0, 1},
        {"<DIST,3><FONT,PUSH,12>plain", 0, 0, 0},
    };
    for (const Case& c : cases) {
        int kind = -1, value = -1, id = -1;
        Text_ScanIconTag(&kind, &value, &id, c.text);
        EXPECT_EQ(kind, c.kind) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(id, c.id) << c.text;
    }
    // The scan leaves the drawing state alone; the drawing pass ignores icon words.
    EXPECT_EQ(mState->spacing, 1);
    // The last row above contained DIST and FONT,PUSH tags, which a scan passes over without
    // carrying them out.
    EXPECT_EQ(mState->fontDepth, 0);
    Text_DrawString(mState, 0, 0, "<WAZA,1,2><FACE,9,9>", 1);
    EXPECT_TRUE(Written().empty());
}

TEST_F(Text, InlineImagesQueueInTheFrameAndDrawAtItsEnd) {
    // Eight bytes for the record, then 12 by 6 texels of two bytes each.
    std::vector<std::uint8_t> image(8 + 12 * 6 * 2, 0);
    const ImageRecord record{12, 6, 0, 2, 0};
    std::memcpy(image.data(), &record, sizeof record);
    InlineImageSlot slots[3] = {};
    // Registers two of the three slots, so index 2 is out of range both for setting an image and
    // for the tag. Neither may touch slots[2].
    ASSERT_EQ(Text_SetInlineImages(slots, 2), 1);
    Text_SetInlineImage(2, reinterpret_cast<ImageRecord*>(image.data()), nullptr, 0);
    EXPECT_EQ(Text_DrawString(mState, 0, 0, "<TEX,2>", 1), 0); // two slots: nothing

    ASSERT_EQ(Text_SetInlineImages(slots, 3), 1);
    // Static because the callback below captures nothing. It is zeroed separately, since an
    // initialiser would run just once if the test were repeated in one process.
    static int sCalls;
    sCalls = 0;
    Text_SetInlineImage(
        2, reinterpret_cast<ImageRecord*>(image.data()),
        [](InlineImageSlot* slot, InlineImagePlacement* p) {
            ++sCalls;
            EXPECT_EQ(slot->value, 5);
            EXPECT_EQ(p->flags, 3);
        },
        5);
    // The image advances by its width 12 plus the spacing, then A adds 8 and the final spacing
    // comes off: 20.
    EXPECT_EQ(Text_DrawString(mState, 0, 0, "<TEX,2>A", 0), 12 + 1 + 8 - 1); // measuring moves the pen only
    EXPECT_EQ(slots[2].placements, nullptr);
    Text_DrawString(mState, 20, 0, "<TEX,2>A<TEX,2>", 1);
    ASSERT_NE(slots[2].placements, nullptr);
    // The pen starts one pixel left of the given x, so 20 becomes 19.
    EXPECT_EQ(slots[2].placements->x, 19);
    EXPECT_EQ(slots[2].placements->y, 5 - 3); // centred on the line: 10 / 2, less half the image
    ASSERT_NE(slots[2].placements->next, nullptr);
    // Placements are linked in drawing order. The second lies behind the first image (12 + 1) and
    // the A (8).
    EXPECT_EQ(slots[2].placements->next->x, 19 + 13 + 8);
    Text_End();
    // The callback runs once for each placement at Text_End, not when the tag is read.
    EXPECT_EQ(sCalls, 2);
    EXPECT_EQ(slots[2].placements, nullptr);

    // A placement left without Text_End goes back to the pool at the next frame.
    const std::int32_t free = gSystemPool->freeHead->size;
    Text_DrawString(mState, 0, 0, "<TEX,2>", 1);
    // Stands in for a frame that was never ended: Text_Begin has to return the leftover placement,
    // or the pool would shrink with every such frame.
    Text_Begin();
    EXPECT_EQ(slots[2].placements, nullptr);
    EXPECT_EQ(gSystemPool->freeHead->size, free);
}

TEST_F(Text, PortFontDrawsWhatTheGameFontsLack) {
    Text_DisableClipping();
    mFakes.portFont = true;
    // Printable ASCII from the port font, at the cell height of the current font.
    Text_DrawString(mState, 0, 20, "A ", 1);
    // An extension pair, and one the table does not know ('?' then).
    Text_DrawString(mState, 0, 20, "\x81\x80\x82\x81", 1);
    // The first pair decodes to 0x3042. The second decodes to 0, which means unknown, and '?' is
    // asked for in its place.
    EXPECT_EQ(mFakes.portAsked, (std::vector<std::uint32_t>{'A', ' ', 0x3042, '?'}));
    const std::uint64_t port = reinterpret_cast<std::uintptr_t>(mFakes.portTexels.data());
    // The fake returns the same texels for each code point, and a texture already loaded is not
    // loaded again, so three glyphs share one load.
    EXPECT_EQ(TextureLoads(Written(), 0xFD700000u), (std::vector<std::uint64_t>{port}));
    EXPECT_EQ(Count(Written(), 0xE4), 3); // the space is not drawn

    // Without a port glyph: the byte goes to the game font; a pair tries '?' in both fonts.
    mFakes.portAsked.clear();
    mFakes.portHasQuestion = false;
    mMark = gDlCursor;
    Text_DrawString(mState, 0, 20, "Q\x81\x81", 1);
    // 'Q' is refused and has no entry in the character set either, so the game font draws its
    // glyph 0. The unknown pair becomes '?', which the port font refuses as well, and the game
    // font's own question mark is used.
    EXPECT_EQ(mFakes.portAsked, (std::vector<std::uint32_t>{'Q', '?', '?'}));
    EXPECT_EQ(TextureLoads(Written(), 0xFD700000u),
              (std::vector<std::uint64_t>{Glyph(mFont1, 160, 0), Glyph(mFont1, 160, kQuestion)}));
    // The port's symbols: 0xA9 and 0xBE as the male and female signs; other bytes 0xA1..0xBF stay.
    mFakes.portAsked.clear();
    // This call measures, which shows that the port font is consulted for widths too and not just
    // for drawing.
    Text_DrawString(mState, 0, 20, "\xA9\xBE\xA1\xA5", 0);
    EXPECT_EQ(mFakes.portAsked, (std::vector<std::uint32_t>{0x2642, 0x2640, 0xA1}));
    // Turning the switch off takes effect at the next string, without setting up the text again.
    mFakes.portFont = false;
    mFakes.portAsked.clear();
    Text_DrawString(mState, 0, 20, "AB", 1);
    EXPECT_TRUE(mFakes.portAsked.empty());
}

TEST_F(Text, PrintingFormatsAndAligns) {
    Text_Print(100, 20, "%c%c", 'A', 'B');
    EXPECT_EQ(Count(Written(), 0xE4 /* clipped: the one-colour rect */) + Count(Written(), 0x37), 2);
    // Left edge of the first rectangle since mMark, or -1 when none was written. It reads mMark at
    // each call, so moving the mark is enough to look at the next line.
    const auto firstX = [&]() -> std::int64_t {
        for (const DisplayCommand& c : Written()) {
            if ((c.w0 >> 24) == 0xE4) {
                return static_cast<std::int64_t>((c.w1 >> 14) & 0x3FF);
            }
        }
        return -1;
    };
    EXPECT_EQ(firstX(), 99);
    struct Case {
        int align;
        std::int64_t x;
    };
    // "AB" measures 15 with the spacing of single-byte measuring (0).
    for (const Case c : {Case{0, 99}, Case{1, 99 - 7}, Case{2, 99 - 15}, Case{3, 99 - 7}, Case{4, 99 - 15}}) {
        // Without a new mark firstX would find the rectangle of the previous alignment. Values 1
        // and 3 centre (15 / 2 = 7 to the left) and 2 and 4 align right (15 to the left), all from
        // the pen position 99.
        mMark = gDlCursor;
        Text_PrintAligned(100, 20, c.align, "%s", "AB");
        EXPECT_EQ(firstX(), c.x) << c.align;
    }
    mMark = gDlCursor;
    Text_PrintAligned(100, 20, 1, "%s", "");
    // A null format must be tolerated like an empty string and write nothing.
    Text_Print(100, 20, nullptr);
    EXPECT_TRUE(Written().empty());
    // A newline at the end opens another, empty line, so two newlines give three lines.
    EXPECT_EQ(Text_CountLines("a\nb\n"), 3);
}

TEST_F(Text, InitGivesNullWhenTheHeapIsFull) {
    std::vector<void*> blocks;
    // Large blocks fill most of the heap and the 16-byte ones then use up the remainder, so that
    // no gap is left for the text state.
    while (void* b = Heap_Alloc(256, 0)) {
        blocks.push_back(b);
    }
    while (void* b = Heap_Alloc(16, 0)) {
        blocks.push_back(b);
    }
    EXPECT_EQ(Text_Init(1, 0), nullptr);
    // Given back in reverse order of allocation, newest first.
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        Heap_Free(*it);
    }
    // Calls after the failed Text_Init have to cope without a state: freeing is harmless and
    // setting the spacing returns 0. mState must not be used from here on.
    Text_Free();
    EXPECT_EQ(Text_GetState(), nullptr);
    EXPECT_EQ(Text_SetSpacing(1), 0);
}

} // namespace
