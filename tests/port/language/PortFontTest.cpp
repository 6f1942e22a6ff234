#include "port/language/PortFont.h"

#include "LanguageFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace KorvaneTest {
namespace {

using namespace Port::Font;

// Five lines: a comment, 30 data digits, a g in the code point, an empty 8-wide 'A' and a full
// 8-wide 'B'; then a 16-wide ideograph with its left column and top row inked.
const std::string kHex = "# test font\n"
                         "0043:000000000000000000000000000000\n"
                         "00g4:00000000000000000000000000000000\n"
                         "0041:00000000000000000000000000000000 \r\n"
                         "0042:FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\n"
                         "4E00:FFFF800080008000800080008000800080008000800080008000800080008000";

// A freely licensed TrueType font the set-up installs (the built-in one is cut from it).
constexpr const char* kTrueTypeFile = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

std::string ReadFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class PortFont : public LanguageTest {
  protected:
    PortFont() { ResetFontsForTests(); }
    ~PortFont() override { ResetFontsForTests(); }

    void WriteFonts(const std::string& trueType) const {
        mHome.Write("fonts/unifont_subset.hex", kHex);
        mHome.Write("fonts/pop_subset.ttf", trueType);
    }

    ScopedEnv mFontChoice{"PORT_TEXT_FONT", std::nullopt};
};

TEST(PortFontHex, ParsingSkipsWhatIsNoGlyphAndSortsTheRest) {
    const std::unique_ptr<HexFont> font = PortFont_ParseHex(kHex.data(), kHex.size());
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(PortFont_HexGlyphCount(*font), 3u);
    EXPECT_EQ(font->glyphs[0].codePoint, 0x41u);
    EXPECT_EQ(font->glyphs[1].width, 8u);
    EXPECT_EQ(font->glyphs[2].codePoint, 0x4E00u);
    EXPECT_EQ(font->glyphs[2].width, 16u);
    EXPECT_EQ(font->glyphs[2].rows[1], 0x8000u);
    EXPECT_FALSE(PortFont_HexHasGlyph(*font, 0x43));
    EXPECT_TRUE(PortFont_HexHasGlyph(*font, 0x4E00));

    const std::string odd = ":00\n0044:\n0045\n  \n";
    EXPECT_EQ(PortFont_HexGlyphCount(*PortFont_ParseHex(odd.data(), odd.size())), 0u);
}

TEST(PortFontHex, GlyphSizesFollowTheHeight) {
    const std::unique_ptr<HexFont> font = PortFont_ParseHex(kHex.data(), kHex.size());
    struct Case {
        std::uint32_t codePoint;
        std::int32_t height;
        std::int32_t width;
        std::int32_t advance;
        std::int32_t pitch;
    };
    const Case cases[] = {
        {0x42, 18, 10, 9, 16},     // one grid cell a pixel
        {0x42, 9, 7, 4, 8},        // 5 wide, then two more for the outline
        {0x42, 1, 3, 1, 8},        // the smallest: one pixel and its outline
        {0x4E00, 36, 36, 34, 40},  // two pixels a cell
        {0x4E00, 64, 64, 60, 64},
    };
    for (const Case& c : cases) {
        PortGlyph glyph;
        ASSERT_TRUE(PortFont_RenderHexGlyph(*font, c.codePoint, c.height, PortFont_OutlineMode(c.height), glyph))
            << c.height;
        EXPECT_EQ(glyph.width, c.width) << c.height;
        EXPECT_EQ(glyph.advance, c.advance) << c.height;
        EXPECT_EQ(glyph.pitch, c.pitch) << c.height;
        EXPECT_EQ(glyph.height, c.height);
        EXPECT_EQ(glyph.pixels.size(), static_cast<std::size_t>(c.pitch * c.height));
    }
    PortGlyph none;
    EXPECT_FALSE(PortFont_RenderHexGlyph(*font, 0x43, 18, OutlineMode::Grid, none));
}

TEST(PortFontHex, InkIsWhiteAndTheOutlineBlack) {
    const std::unique_ptr<HexFont> font = PortFont_ParseHex(kHex.data(), kHex.size());
    PortGlyph glyph;
    // At 18 pixels a target pixel is one grid cell: the border is outline, the inside ink.
    ASSERT_TRUE(PortFont_RenderHexGlyph(*font, 0x42, 18, OutlineMode::Grid, glyph));
    const auto at = [&](int x, int y) { return glyph.pixels[static_cast<std::size_t>(y * glyph.pitch + x)]; };
    EXPECT_EQ(at(0, 0), 0x0F);
    EXPECT_EQ(at(9, 17), 0x0F);
    EXPECT_EQ(at(1, 1), 0xFF);
    EXPECT_EQ(at(8, 16), 0xFF);
    EXPECT_EQ(at(10, 5), 0x00) << "past the width";

    // Plain at 9 pixels: each pixel covers four cells, and the edge's quarter coverage is boosted
    // (0.25 x 1.6 x 15 = 6); the scaled outline then darkens that edge towards black.
    PortGlyph plain;
    ASSERT_TRUE(PortFont_RenderHexGlyph(*font, 0x42, 9, OutlineMode::Plain, plain));
    EXPECT_EQ(plain.pixels[0], 0xF6);
    EXPECT_EQ(plain.pixels[static_cast<std::size_t>(plain.pitch + 1)], 0xFF);
    ASSERT_TRUE(PortFont_AddOutline(plain));
    EXPECT_EQ(plain.pixels[0], 0x0F) << "left of the glyph: outline";
    EXPECT_EQ(plain.pixels[1], 0x6F) << "intensity 15 x 6 / 15";
    EXPECT_EQ(plain.pixels[static_cast<std::size_t>(plain.pitch + 2)], 0xFF);

    // An empty glyph has nothing to outline.
    PortGlyph empty;
    ASSERT_TRUE(PortFont_RenderHexGlyph(*font, 0x41, 9, OutlineMode::Scaled, empty));
    for (const std::uint8_t texel : empty.pixels) {
        ASSERT_EQ(texel, 0);
    }
}

TEST(PortFontTrueType, GlyphsAreOversampledWithPaddingAndAnOutline) {
    const std::string bytes = ReadFile(kTrueTypeFile);
    ASSERT_FALSE(bytes.empty()) << kTrueTypeFile;
    const auto font = PortFont_OpenTrueType(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(PortFont_TrueTypeHasGlyph(*font, 0x65E5));
    EXPECT_FALSE(PortFont_TrueTypeHasGlyph(*font, 0x10FFFE));
    EXPECT_EQ(PortFont_OpenTrueType(reinterpret_cast<const std::uint8_t*>(bytes.data()), 11), nullptr);
    const std::string junk(64, 'x');
    EXPECT_EQ(PortFont_OpenTrueType(reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()), nullptr);

    PortGlyph at24;
    PortGlyph at64;
    PortGlyph at12;
    ASSERT_TRUE(PortFont_RenderTrueTypeGlyph(*font, 0x65E5, 24, OutlineMode::Grid, at24));
    ASSERT_TRUE(PortFont_RenderTrueTypeGlyph(*font, 0x65E5, 64, OutlineMode::Grid, at64));
    ASSERT_TRUE(PortFont_RenderTrueTypeGlyph(*font, 0x65E5, 12, OutlineMode::Scaled, at12));
    // Padding: 2 pixels a side at 24, 4 at 64; 1 at 12 plus the outline's two columns.
    EXPECT_EQ(at24.width, at24.advance + 4);
    EXPECT_EQ(at64.width, at64.advance + 8);
    EXPECT_EQ(at12.width, at12.advance + 4);
    EXPECT_NEAR(at64.advance, at24.advance * 64.0 / 24.0, 1.5);
    for (const PortGlyph* g : {&at24, &at64, &at12}) {
        EXPECT_EQ(g->pitch % 8, 0);
        EXPECT_GE(g->pitch, g->width);
        int ink = 0;
        int outline = 0;
        for (const std::uint8_t texel : g->pixels) {
            // At 12 pixels the strokes are thinner than a pixel, so the outline darkens them a little.
            ink += (texel >> 4) >= 8 && (texel & 15) == 15;
            outline += (texel >> 4) == 0 && (texel & 15) == 15;
        }
        EXPECT_GT(ink, 0) << g->height;
        EXPECT_GT(outline, 0) << g->height;
    }
    // The padding column left of the ink is outline at most: no white reaches the edge.
    for (int y = 0; y < at24.height; ++y) {
        EXPECT_LT(at24.pixels[static_cast<std::size_t>(y * at24.pitch)] >> 4, 8) << y;
    }

    PortGlyph space;
    ASSERT_TRUE(PortFont_RenderTrueTypeGlyph(*font, ' ', 24, OutlineMode::Grid, space));
    for (const std::uint8_t texel : space.pixels) {
        ASSERT_EQ(texel, 0);
    }
}

TEST_F(PortFont, HeightsOutsideTheRangeAndMissingCharactersGiveNothing) {
    WriteFonts(ReadFile(kTrueTypeFile));
    std::int32_t pitch = -1;
    std::int32_t width = -1;
    std::int32_t advance = -1;
    EXPECT_EQ(PortFont_GetGlyph('B', 0, &pitch, &width, &advance), nullptr);
    EXPECT_EQ(PortFont_GetGlyph('B', 65, &pitch, &width, &advance), nullptr);
    EXPECT_EQ(pitch, -1) << "written only with pixels";
    // Unifont is chosen: the TrueType font's glyph for it does not count.
    EXPECT_EQ(PortFont_GetGlyph(0x65E5, 24, &pitch, &width, &advance), nullptr);
    const std::uint8_t* first = PortFont_GetGlyph('B', 64, &pitch, &width, &advance);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(width, 36);
    EXPECT_EQ(PortFont_GetGlyph('B', 64, nullptr, nullptr, nullptr), first) << "served from the cache";
    EXPECT_NE(PortFont_GetGlyph('B', 1, &pitch, &width, &advance), nullptr);
    EXPECT_EQ(width, 3);
}

TEST_F(PortFont, TheSettingChoosesTheTrueTypeFontAndUnifontFillsIn) {
    WriteFonts(ReadFile(kTrueTypeFile));
    ScopedSettings settings(mHome.Path());
    CVarSetInteger("gPort.TextFont", 1);
    std::int32_t pitch = 0;
    std::int32_t width = 0;
    std::int32_t advance = 0;
    EXPECT_NE(PortFont_GetGlyph(0x65E5, 24, &pitch, &width, &advance), nullptr);
    // Both fonts have U+4E00: the TrueType one serves it, with 2 columns of padding a side.
    ASSERT_NE(PortFont_GetGlyph(0x4E00, 24, &pitch, &width, &advance), nullptr);
    EXPECT_EQ(width, advance + 4);
    // The setting is read at every call.
    CVarSetInteger("gPort.TextFont", 0);
    ASSERT_NE(PortFont_GetGlyph(0x4E00, 24, &pitch, &width, &advance), nullptr);
    EXPECT_EQ(width, 24) << "Unifont's 16 + 2 cells at 24 / 18 pixels a cell";
}

TEST_F(PortFont, ABrokenTrueTypeFontIsReportedOnceAndUnifontServes) {
    WriteFonts("not a font at all");
    ScopedEnv pop{"PORT_TEXT_FONT", "pop"};
    testing::internal::CaptureStderr();
    std::int32_t pitch = 0;
    std::int32_t width = 0;
    std::int32_t advance = 0;
    EXPECT_NE(PortFont_GetGlyph('B', 18, &pitch, &width, &advance), nullptr);
    EXPECT_EQ(width, 10);
    EXPECT_NE(PortFont_GetGlyph(0x4E00, 18, &pitch, &width, &advance), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("[font] ", 0), 0u) << said;
    EXPECT_NE(said.find("fonts/pop_subset.ttf not loaded: translated text uses Unifont\n"), std::string::npos) << said;
    EXPECT_EQ(said.find("[font]", 1), std::string::npos) << "once: " << said;
}

TEST_F(PortFont, AMissingHexFontIsReportedOnce) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(PortFont_GetGlyph('B', 18, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(PortFont_GetGlyph('C', 18, nullptr, nullptr, nullptr), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("[font] "), std::string::npos);
    EXPECT_NE(said.find(" not found: translated text past the game font will not draw\n"), std::string::npos);
    EXPECT_EQ(said.find("[font]", 1), std::string::npos) << said;
}

TEST(Utf8, DecodesOneCodePointAndStepsOverBrokenBytes) {
    struct Case {
        const char* bytes;
        std::uint32_t codePoint;
        std::ptrdiff_t step;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"A", 'A', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE6\x97\xA5", 0x65E5, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\x80" "A", 0xFFFD, 1},
        {"\xC3\x28", 0xFFFD, 1},
        {"\xE6\x97" "A", 0xFFFD, 2},
        {"\xF0\x9F\x98", 0xFFFD, 3},
    };
    for (const Case& c : cases) {
        const char* cursor = c.bytes;
        EXPECT_EQ(Utf8_NextCodePoint(&cursor), c.codePoint) << c.bytes;
        EXPECT_EQ(cursor - c.bytes, c.step) << c.bytes;
    }
    const char* text = "\xC3\x28";
    Utf8_NextCodePoint(&text);
    EXPECT_EQ(Utf8_NextCodePoint(&text), static_cast<std::uint32_t>('('));
}

} // namespace
} // namespace KorvaneTest
