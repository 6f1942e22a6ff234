// Text on the emulator screen with the tiny font: widths, escapes and icons, the three modes, the two
// character-set kinds, the port font and clipping.

#include "LumoScreenFixture.h"

#include "game/core/Application.h"
#include "game/fragments/lumo_tower_emulator/LumoScreen.h"
#include "game/fragments/lumo_tower_emulator/LumoTower.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

using namespace LumoGlyph;

class LumoTextTest : public LumoScreenTest {
  protected:
    std::int32_t Measure(const char* text) {
        gLumoTextMode = LUMO_TEXT_MEASURE;
        return LumoText_Draw(nullptr, 7, 0, 12, 10, 0, text);
    }
    std::int32_t Draw(const char* text, std::int32_t x = 10, std::int32_t row = 20, std::int32_t palette = 0) {
        const LumoCanvas canvas = FrameCanvas();
        return LumoText_Draw(&canvas, x, row, 12, 10, palette, text);
    }
};

TEST_F(LumoTextTest, WidthIsTheWidestLineFromX) {
    struct Case {
        const char* text;
        std::int32_t width;
    };
    const Case cases[] = {
        {"", 0},
        {"AB", kA + kB},
        {"A\nBB", 2 * kB},
        {"BB\nA", 2 * kB},
        {"A\\nBB", 2 * kB},
        {"\\B", 14},
        {"\\CU\\CRA", 28 + kA},
        {"\\CX", kC + kX},      // not an icon: the C and the X are characters
        {"\\C", kC},            // at the end of the text
        {"\\A", kA},            // a lone backslash is dropped
        {"\\RA\\RB", kA + kB},  // palette swaps take no room
        {"A?", kA + kQuestion},
        {"Z", 0},               // no glyph in the font: width 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Measure(c.text), c.width) << c.text;
        EXPECT_EQ(gLumoTextMode, LUMO_TEXT_NORMAL) << c.text;
    }
}

TEST_F(LumoTextTest, NormalModeWritesPaletteColoursAndLeavesIndexZero) {
    EXPECT_EQ(Draw("AB", 10, 20), kA + kB);
    EXPECT_EQ(Frame(10, 20), 0) << "row 0 of A is index 0: transparent";
    EXPECT_EQ(Frame(10, 21), LumoTestColour(0, 15));
    EXPECT_EQ(Frame(12, 29), LumoTestColour(0, 15));
    EXPECT_EQ(Frame(13, 20), LumoTestColour(0, 1)) << "B follows at x + 3";
    EXPECT_EQ(Frame(17, 29), LumoTestColour(0, 1));
    EXPECT_EQ(Frame(18, 20), 0);
    EXPECT_EQ(Frame(10, 30), 0) << "10 rows only";
    // The second palette argument and the palette of a line after a line feed.
    Draw("B\nB", 40, 50, 3);
    EXPECT_EQ(Frame(40, 50), LumoTestColour(3, 1));
    EXPECT_EQ(Frame(40, 62), LumoTestColour(3, 1)) << "the second line 12 rows lower, at x again";
}

TEST_F(LumoTextTest, BackslashRSwapsToTheAlternatePaletteAndBack) {
    gLumoTextAltPalette = 11;
    Draw("B\\RB\\RB", 0, 0, 2);
    EXPECT_EQ(Frame(0, 0), LumoTestColour(2, 1));
    EXPECT_EQ(Frame(5, 0), LumoTestColour(11, 1));
    EXPECT_EQ(Frame(10, 0), LumoTestColour(2, 1));
    // Out-of-range palette numbers are palette 0.
    gLumoTextAltPalette = 12;
    Draw("\\RB", 0, 40, 99);
    EXPECT_EQ(Frame(0, 40), LumoTestColour(0, 1));
}

TEST_F(LumoTextTest, IconsAreKeyedPiecesOfTheSheetAndMeasureDrawsNothing) {
    // The B icon's first pixel without its alpha bit: the picture keeps its own.
    mArt[39600 + 1] &= 0xFE;
    std::uint8_t* under = &mFrame[(30 * 320 + 5) * 2];
    under[0] = 0x12;
    under[1] = 0x35;
    Draw("\\BA\\CU", 5, 30);
    EXPECT_EQ(Frame(5, 30), 0x1235);
    EXPECT_EQ(Frame(6, 30), Sheet(39600, 1, 0, 12));
    EXPECT_EQ(Frame(16, 41), Sheet(39600, 11, 11, 12));
    EXPECT_EQ(Frame(19, 31), LumoTestColour(0, 15)) << "A at x + 14";
    EXPECT_EQ(Frame(22, 30), Sheet(39888, 0, 0, 12)) << "CU at x + 14 + 3";

    const std::vector<std::uint8_t> before = mFrame;
    gLumoTextMode = LUMO_TEXT_MEASURE;
    const LumoCanvas canvas = FrameCanvas();
    EXPECT_EQ(LumoText_Draw(&canvas, 0, 0, 12, 10, 0, "\\BAB\\CR"), 28 + kA + kB);
    EXPECT_EQ(mFrame, before);
    EXPECT_EQ(gLumoTextMode, LUMO_TEXT_NORMAL);
}

TEST_F(LumoTextTest, AdditiveModeAddsByIndexAndSaturates) {
    // Index 15 adds the whole colour of palette 4 (R 4, B 15), index 0 adds nothing.
    const std::uint16_t base = 30 << 11 | 20 << 1 | 1;
    for (std::int32_t x = 0; x < 20; ++x) {
        for (std::int32_t y = 0; y < 12; ++y) {
            mFrame[(y * 320 + x) * 2] = static_cast<std::uint8_t>(base >> 8);
            mFrame[(y * 320 + x) * 2 + 1] = static_cast<std::uint8_t>(base);
        }
    }
    gLumoTextMode = LUMO_TEXT_ADDITIVE;
    Draw("AB", 0, 0, 4);
    EXPECT_EQ(Frame(0, 0), base & ~1) << "index 0: nothing added, alpha cleared";
    EXPECT_EQ(Frame(0, 1), 31 << 11 | 31 << 1) << "R 30 + 4 and B 20 + 15 saturate at 31";
    // B is index 1: each field times 1 / 15, so R 4 / 15 = 0 and B 1 / 15 = 0.
    EXPECT_EQ(Frame(3, 0), base & ~1);
    EXPECT_EQ(gLumoTextMode, LUMO_TEXT_NORMAL);
}

TEST_F(LumoTextTest, DoubleByteUnlessTheCharsetIsSingleByte) {
    EXPECT_EQ(Measure("\xA3\xB0"), kDigit);
    // A lead byte at the end is not paired with the terminator: it is looked up alone (no glyph).
    EXPECT_EQ(Measure("\xA3"), 0);
    EXPECT_EQ(Measure("\xA3" "A"), 0) << "the pair 0xA341 is one character (0 wide here) and takes the A";
    UseCharset(1);
    EXPECT_EQ(Measure("\xA3\xB0"), kSymbolA3 + kSymbolB0);
}

struct PortFontFake {
    bool needed = true;
    std::vector<std::uint8_t> glyph;
    std::vector<std::uint32_t> asked;
};
PortFontFake* sPort = nullptr;

class LumoTextPortFontTest : public LumoTextTest {
  protected:
    LumoTextPortFontTest() {
        mFake.glyph.assign(4 * 10, 0);
        mFake.glyph[0] = 0xFF;   // intensity 15, alpha 15: index 15
        mFake.glyph[1] = 0x88;   // (8 x 8 + 7) x 137 / 2048 = 4
        mFake.glyph[4] = 0x10;   // alpha 0: index 0
        sPort = &mFake;
        mApp.Lang_TextNeedsPortFont = [] { return sPort->needed; };
        mApp.Lang_DecodeExtendedChar = [](std::uint8_t lead, std::uint8_t second) {
            return static_cast<std::uint32_t>(0x3000 + (lead << 8 | second) - 0x8180);
        };
        mApp.PortFont_GetGlyph = [](std::uint32_t cp, std::int32_t height, std::int32_t* pitch, std::int32_t* width,
                                    std::int32_t* advance) -> const std::uint8_t* {
            sPort->asked.push_back(cp);
            if (cp != 0x3000 || height != 10) {
                return nullptr;
            }
            *pitch = 4;
            *width = 3;
            *advance = 9;
            return sPort->glyph.data();
        };
        Game_InstallApplication(&mApp);
    }
    ~LumoTextPortFontTest() override { sPort = nullptr; }

    PortFontFake mFake;
    GameApplication mApp{};
};

TEST_F(LumoTextPortFontTest, ExtendedPairsUseThePortFontWithItsIndexes) {
    EXPECT_EQ(Draw("\x81\x80" "A", 0, 0, 5), 9 + kA);
    EXPECT_EQ(mFake.asked, std::vector<std::uint32_t>{0x3000});
    EXPECT_EQ(Frame(0, 0), LumoTestColour(5, 15));
    EXPECT_EQ(Frame(1, 0), LumoTestColour(5, 4));
    EXPECT_EQ(Frame(0, 1), 0) << "index 0 is not written";
    EXPECT_EQ(Frame(9, 1), LumoTestColour(5, 15)) << "A after the port glyph's advance";
}

TEST_F(LumoTextPortFontTest, WithoutAGlyphAQuestionMarkAndWithoutThePortFontDoubleBytes) {
    EXPECT_EQ(Measure("\x81\x81"), kQuestion);
    mFake.needed = false;
    mFake.asked.clear();
    // 0x8181 is no glyph of the tiny font's double-byte table; the pair is one character.
    EXPECT_EQ(Measure("\x81\x81" "A"), kA);
    EXPECT_TRUE(mFake.asked.empty());
    // A lead byte 0x81-0x8F with a second byte below 0x80 is never a port pair.
    mFake.needed = true;
    EXPECT_EQ(Measure("\x81" "A"), 0);
    EXPECT_TRUE(mFake.asked.empty());
}

TEST_F(LumoTextTest, LabelsUseTheirLayoutAndNegativeNumbersTheSpareText) {
    SetLabel(6, "BA", 30, 7, 12, 10, 2);
    EXPECT_EQ(LumoText_MeasureLabel(6), kB + kA);
    const LumoCanvas canvas = FrameCanvas();
    EXPECT_EQ(LumoText_DrawLabel(&canvas, 100, 50, 6), kB + kA);
    EXPECT_EQ(Frame(130, 57), LumoTestColour(2, 1));
    EXPECT_EQ(LumoText_MeasureLabel(-6), 0) << "the spare text is empty";
    EXPECT_EQ(LumoText_MeasureLabel(24), 0);
    // Another font height takes the second font.
    SetLabel(7, "A", 0, 0, 12, 12, 0);
    LumoText_DrawLabel(&canvas, 0, 100, 7);
    EXPECT_EQ(Frame(0, 101), LumoTestColour(0, 14));
    EXPECT_EQ(Frame(0, 111), LumoTestColour(0, 14)) << "12 rows";
}

TEST_F(LumoTextTest, AnOverLongLabelIsClippedToItsPicture) {
    // 80 B's are 400 pixels: the row ends at 319 and nothing lands on the next row.
    std::string text(80, 'B');
    text += "\n" + std::string(80, 'B');
    const LumoCanvas canvas = LumoCanvas_Strip(Strip(0));
    EXPECT_EQ(LumoText_Draw(&canvas, 100, 2, 12, 10, 0, text.c_str()), 400);
    EXPECT_EQ(StripAt(0, 319, 2), LumoTestColour(0, 1));
    EXPECT_EQ(StripAt(0, 0, 3), 0) << "no wrap into the next row";
    EXPECT_EQ(StripAt(0, 100, 14), LumoTestColour(0, 1)) << "the second line's first two rows";
    // Left of the picture and in the frame's last rows: clipped, not written elsewhere.
    const LumoCanvas frame = FrameCanvas();
    LumoText_Draw(&frame, -4, 283, 12, 10, 0, "BB\\B");
    EXPECT_EQ(Frame(0, 283), LumoTestColour(0, 1));
    EXPECT_EQ(Frame(0, 287), LumoTestColour(0, 1));
    EXPECT_EQ(Frame(319, 282), 0);
}

} // namespace
} // namespace KorvaneTest
