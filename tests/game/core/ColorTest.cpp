/*
 * Checks the conversions between RGB, packed 5551 and 8888 colours and HSL, and the recolouring
 * driven by one 32-bit shift word. The upper half of that word is a signed hue turn in 64ths of a
 * degree, the next byte a signed saturation step in eighths, and the low byte a signed choice of
 * lightness curve. A word that the installed application recognises as a tag goes to its recolour
 * hooks instead. The curve table, its two scales and the application are globals, which the
 * fixture puts back after each test.
 */
#include "game/core/Color.h"

#include "game/core/Application.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// Packs channels of 0 to 31 with the opaque bit set: (31, 0, 0) gives 0xF801. Nothing is masked,
// so a larger channel would spill into its neighbour.
std::uint16_t Rgba5551(unsigned r, unsigned g, unsigned b) {
    return static_cast<std::uint16_t>(r << 11 | g << 6 | b << 1 | 1);
}

class Colors : public ::testing::Test {
  protected:
    // Tests fill only the parts of the curve state they need, so leftovers from one would change
    // the lightness results of the next.
    void TearDown() override {
        std::memset(gLightnessCurveTable, 0, sizeof gLightnessCurveTable);
        gLightnessScale5551 = 0;
        gLightnessScale8888 = 0;
        Game_InstallApplication(nullptr);
    }

    // Row 8 (curve +1) as the identity: entry c stands for c / 255.
    static void IdentityCurveInRow8() {
        for (int c = 0; c < LIGHTNESS_CURVE_COLUMNS; ++c) {
            gLightnessCurveTable[8][c] = static_cast<std::uint16_t>(c * 256);
        }
        // Dividing an entry by the scale gives the lightness: c * 256 / (255 * 256) = c / 255.
        // Both packed forms have a scale of their own, so both are set.
        gLightnessScale5551 = 255.0f * 256.0f;
        gLightnessScale8888 = 255.0f * 256.0f;
    }
};

// The lightness field runs from -1 (black) to 1 (white) and equals largest + smallest - 1: for
// (0.25, 0.5, 0.25) that is -0.25, with saturation 0.25 / 0.75 = 1/3. When channels tie for the
// largest, R wins, as for yellow, magenta and the greys.
TEST_F(Colors, RgbToHslGivesHueSaturationLightnessFieldAndTheLargestChannel) {
    struct Case {
        float r, g, b;
        float hue, saturation, lightness;
        int letter;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 1, 'R'},
        {1, 0, 0, 0, 1, 0, 'R'},
        {0, 1, 0, 120, 1, 0, 'G'},
        {0, 0, 1, 240, 1, 0, 'B'},
        {1, 1, 0, 60, 1, 0, 'R'},
        {0.5f, 0.5f, 1, 240, 1, 0.5f, 'B'},
        {1, 0, 1, 300, 1, 0, 'R'},
        {0, 0, 0, 0, 0, -1, 'R'},
        {0.25f, 0.5f, 0.25f, 120, 1.0f / 3, -0.25f, 'G'},
        {0.2f, 0.2f, 0.2f, 0, 0, -0.6f, 'R'},
    };
    for (const Case& c : cases) {
        // A record of an earlier colour: a grey overwrites its hue and saturation too.
        ColorHsl hsl{123, 0.5f, 0.5f};
        EXPECT_EQ(Color_RgbToHsl(&hsl, c.r, c.g, c.b), c.letter) << c.r << " " << c.g << " " << c.b;
        EXPECT_NEAR(hsl.hue, c.hue, 1e-4) << c.r << " " << c.g << " " << c.b;
        EXPECT_NEAR(hsl.saturation, c.saturation, 1e-5) << c.r << " " << c.g << " " << c.b;
        EXPECT_NEAR(hsl.lightness, c.lightness, 1e-6) << c.r << " " << c.g << " " << c.b;
    }
}

TEST_F(Colors, EveryOpaque5551ColourAndA8888SampleSurviveTheRoundTrip) {
    // Odd words are those with the opaque bit set, so the step of 2 visits all 32768 opaque
    // colours; the way back has no alpha input and sets that bit itself.
    for (unsigned word = 1; word < 0x10000; word += 2) {
        ColorHsl hsl;
        Color_Rgba5551ToHsl(static_cast<std::uint16_t>(word), &hsl);
        ASSERT_EQ(Color_HslToRgba5551(&hsl), word) << std::hex << word;
    }
    for (unsigned r = 0; r < 256; r += 15) {
        for (unsigned g = 0; g < 256; g += 15) {
            for (unsigned b = 0; b < 256; b += 17) {
                const std::uint32_t colour = r << 24 | g << 16 | b << 8 | 0x80;
                ColorHsl hsl;
                Color_Rgba8888ToHsl(colour, &hsl);
                std::uint8_t bytes[4];
                Color_HslToRgba8888(bytes, &hsl, 0x80);
                std::uint32_t word;
                // The bytes come out as A, B, G, R, which read as one word on a little-endian host
                // give back R in the top byte.
                std::memcpy(&word, bytes, 4);
                ASSERT_EQ(word, colour) << std::hex << colour << " written A, B, G, R";
            }
        }
    }
}

TEST_F(Colors, HueToChannelAndTheClampsThatAreWrittenBack) {
    struct Case {
        float hue, channel;
    };
    // p = 0.2, q = 0.8.
    const Case cases[] = {{0, 0.2f},   {30, 0.5f},  {60, 0.8f},  {120, 0.8f}, {210, 0.5f},
                          {240, 0.2f}, {-60, 0.2f}, {390, 0.5f}, {720, 0.2f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Color_HueToChannel(c.hue, 0.2f, 0.8f), c.channel, 1e-6) << c.hue;
    }

    // The record is changed as well as read: the hue is wrapped into one turn, saturation is
    // clamped to 0..1 and lightness to -1..1. Below, 1000 - 2 * 360 leaves 280.
    ColorHsl hsl{-30, 1.5f, 2};
    float r, g, b;
    Color_HslToRgb(&r, &g, &b, &hsl);
    EXPECT_EQ(hsl.hue, 330.0f);
    EXPECT_EQ(hsl.saturation, 1.0f);
    EXPECT_EQ(hsl.lightness, 1.0f);
    EXPECT_EQ(r, 1.0f);
    hsl = ColorHsl{1000, -1, -5};
    Color_HslToRgb(&r, &g, &b, &hsl);
    EXPECT_EQ(hsl.hue, 280.0f);
    EXPECT_EQ(hsl.saturation, 0.0f);
    EXPECT_EQ(hsl.lightness, -1.0f);
    // A hue that is no number of turns ends too.
    hsl = ColorHsl{INFINITY, 0.5f, 0};
    // Infinity stays infinite however many turns are taken off, so the point is that the call
    // returns at all; of the colour only the opaque bit is checked.
    EXPECT_EQ(Color_HslToRgba5551(&hsl) & 1u, 1u);
}

TEST_F(Colors, AShiftOfZeroKeepsColoursAndTransparentOnesNeverChange) {
    for (unsigned word = 0; word < 0x10000; ++word) {
        const auto colour = static_cast<std::uint16_t>(word);
        ASSERT_EQ(Color_ShiftRgba5551(colour, 0), colour) << std::hex << word;
        if ((word & 1) == 0) {
            // A word with hue, saturation and curve parts all non-zero still leaves a colour alone
            // when its alpha bit is clear.
            ASSERT_EQ(Color_ShiftRgba5551(colour, 0x12345678u), colour) << std::hex << word;
        }
    }
    EXPECT_EQ(Color_ShiftRgba8888(0x12345678u, 0), 0x12345678u);
    EXPECT_EQ(Color_ShiftRgba8888(0x12345600u, 0x40000101u), 0x12345600u) << "alpha byte 0";
}

TEST_F(Colors, HueAndSaturationShiftsTurnAndGreyTheColour) {
    const std::uint16_t red = Rgba5551(31, 0, 0);
    struct Case {
        std::uint32_t shift;
        std::uint16_t result;
    };
    // A turn of 120 degrees is 120 * 64 = 0x1E00 in the upper half. The negative turn goes through
    // a 16-bit cast to give its two's complement, 0xE200. Grey from pure red is half of 31, 15.5,
    // rounded to 16.
    const Case cases[] = {
        {static_cast<std::uint32_t>(120 * 64) << 16, Rgba5551(0, 31, 0)},
        {static_cast<std::uint32_t>(static_cast<std::uint16_t>(-120 * 64)) << 16, Rgba5551(0, 0, 31)},
        {static_cast<std::uint32_t>(60 * 64) << 16, Rgba5551(31, 31, 0)},
        {0xF800u, Rgba5551(16, 16, 16)}, // -8 eighths: all the way to grey
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Color_ShiftRgba5551(red, c.shift), c.result) << std::hex << c.shift;
    }
    // +4 eighths takes a half-saturated colour halfway to full saturation.
    ColorHsl before, after;
    // Saturation here is (24 - 8) / (62 - 32) = 0.533, so halfway to full is 0.767; the tolerances
    // allow for rounding to five bits per channel.
    const std::uint16_t muted = Rgba5551(24, 8, 8);
    Color_Rgba5551ToHsl(muted, &before);
    Color_Rgba5551ToHsl(Color_ShiftRgba5551(muted, 0x0400u), &after);
    EXPECT_NEAR(after.saturation, before.saturation + (1 - before.saturation) / 2, 0.04);
    EXPECT_NEAR(after.hue, before.hue, 0.5);
    // The 8888 form keeps its alpha byte.
    EXPECT_EQ(Color_ShiftRgba8888(0xFF000042u, static_cast<std::uint32_t>(120 * 64) << 16), 0x00FF0042u);
}

TEST_F(Colors, TheLightnessCurveIsReadAtTheColoursOwnLightness) {
    IdentityCurveInRow8();
    for (unsigned level = 0; level < 32; ++level) {
        const std::uint16_t grey = Rgba5551(level, level, level);
        ASSERT_EQ(Color_ShiftRgba5551(grey, 1), grey) << "identity curve, grey " << level;
    }
    // Grey 16 of 31 reads column trunc(16 / 31 * 255) = 131.
    gLightnessCurveTable[8][131] = 0;
    EXPECT_EQ(Color_ShiftRgba5551(Rgba5551(16, 16, 16), 1), Rgba5551(0, 0, 0));
    EXPECT_EQ(Color_ShiftRgba5551(Rgba5551(17, 17, 17), 1), Rgba5551(17, 17, 17));
    EXPECT_EQ(Color_ShiftRgba8888(0x80808011u, 1), 0x80808011u) << "the 8888 scale";
}

TEST_F(Colors, TheCurveWordSelectsItsRowAndOutOfRangeWordsStayInsideTheTable) {
    // Row r holds one lightness for every column: grey (50 r + 60) / 1000, 31 levels of which tell
    // the rows apart.
    for (int row = 0; row < LIGHTNESS_CURVE_ROWS; ++row) {
        for (int c = 0; c < LIGHTNESS_CURVE_COLUMNS; ++c) {
            gLightnessCurveTable[row][c] = static_cast<std::uint16_t>(50 * row + 60);
        }
    }
    gLightnessScale5551 = 1000;
    // The rounded value of 31 * (50 r + 60) / 1000: row 0 gives 1.86, so 2, and row 15 gives
    // 25.11, so 25. All sixteen differ, so a level names its row.
    static const unsigned kLevelOfRow[LIGHTNESS_CURVE_ROWS] = {2,  3,  5,  7,  8,  10, 11, 13,
                                                               14, 16, 17, 19, 20, 22, 24, 25};
    auto rowOf = [](std::uint32_t shift) {
        const unsigned level = Color_ShiftRgba5551(Rgba5551(10, 10, 10), shift) >> 11;
        for (int row = 0; row < LIGHTNESS_CURVE_ROWS; ++row) {
            if (level == kLevelOfRow[row]) {
                return row;
            }
        }
        return -1;
    };
    struct Case {
        std::uint8_t curve;
        int row;
    };
    // The byte is signed: -8 to -1 select rows 0 to 7 and 1 to 8 select rows 8 to 15. Anything
    // beyond is clamped to the nearest end, so 0x7F reads row 15 and 0x80 (-128) row 0.
    const Case cases[] = {{0xF8, 0},  {0xFF, 7},  {0x01, 8}, {0x08, 15},
                          {0x09, 15}, {0x7F, 15}, {0x80, 0}, {0xF7, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(rowOf(c.curve), c.row) << "curve byte " << std::hex << int{c.curve};
    }
}

// Set by the recolour hooks below. They are lambdas without captures, as plain function pointers
// require, so they can only report through a variable at this level.
std::uint32_t sRecolouredWith = 0;

TEST_F(Colors, AShinyTagRecoloursWithTheSpeciesPaletteInstead) {
    GameApplication app{};
    app.AaqShiny_TagToSpecies = [](std::uint32_t word) -> std::int32_t {
        return (word & 0xFFFF) == 0x8047 && (word >> 16) == 5 ? 5 : 0;
    };
    app.AaqShiny_RecolorRgba5551 = [](std::uint16_t colour, std::int32_t species) -> std::uint16_t {
        sRecolouredWith = static_cast<std::uint32_t>(species);
        return static_cast<std::uint16_t>(colour ^ 0xF000);
    };
    app.AaqShiny_RecolorRgba8888 = [](std::uint32_t colour, std::int32_t species) -> std::uint32_t {
        // Shifted by 8 so that the test can tell this hook from the 5551 one: species 5 is stored
        // as 0x500 here.
        sRecolouredWith = static_cast<std::uint32_t>(species) << 8;
        return colour ^ 0xFF000000u;
    };
    Game_InstallApplication(&app);
    const std::uint16_t red = Rgba5551(31, 0, 0);
    EXPECT_EQ(Color_ShiftRgba5551(red, 0x00058047u), red ^ 0xF000);
    EXPECT_EQ(sRecolouredWith, 5u);
    EXPECT_EQ(Color_ShiftRgba8888(0x11223344u, 0x00058047u), 0xEE223344u);
    EXPECT_EQ(sRecolouredWith, 5u << 8);
    // The low half of this word is 0, so the tag hook answers 0 and the ordinary shift applies.
    EXPECT_EQ(Color_ShiftRgba5551(red, static_cast<std::uint32_t>(120 * 64) << 16), Rgba5551(0, 31, 0))
        << "not a tag: a hue turn";
}

} // namespace
} // namespace KorvaneTest
