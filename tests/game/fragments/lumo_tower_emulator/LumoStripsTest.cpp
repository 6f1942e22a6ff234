// The status and title strips on the numbered sprite sheet: plate geometry, badges and marks per
// speed level, the status strip's pieces and spinner, the first colour and icon for game id 0, and a
// label far too wide for its strip.

#include "LumoScreenFixture.h"

#include "game/fragments/lumo_tower_emulator/LumoRunner.h"
#include "game/fragments/lumo_tower_emulator/LumoScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace KorvaneTest {
namespace {

constexpr std::uint32_t kPlateLeft = 33768, kPlateMiddle = 34024, kPlateRight = 34280;
constexpr std::uint32_t kSpinner = 34536;

class LumoStripsTest : public LumoScreenTest {
  protected:
    LumoStripsTest() {
        // Full intensity for the caps and the middle piece, about half for the right cap.
        PaintPiece(kPlateLeft, 8, 16, 31 << 1 | 1);
        PaintPiece(kPlateMiddle, 8, 16, 31 << 1 | 1);
        PaintPiece(kPlateRight, 8, 16, 15 << 1 | 1);
        m().gameId = 3;
    }
    // The plate's colour at full and at the right cap's intensity for the game colour entry.
    static std::uint16_t Full(std::uint32_t entry) { return LumoTestGameColour(entry); }
    static std::uint16_t Half(std::uint32_t entry) {
        const std::uint32_t r = (LumoTestGameColour(entry) >> 11) * 15 / 31;
        return static_cast<std::uint16_t>(r << 11);
    }
};

TEST_F(LumoStripsTest, ThePlateIsTintedAndLaidOutFromItsCaps) {
    const LumoCanvas canvas = LumoCanvas_Strip(Strip(0));
    LumoScreen_DrawPlate(&canvas, 10, 0, LumoTestGameColour(4), 30);
    EXPECT_EQ(StripAt(0, 9, 0), 0);
    EXPECT_EQ(StripAt(0, 10, 15), Full(4)) << "alpha 0, every pixel written";
    EXPECT_EQ(StripAt(0, 18, 0), Full(4)) << "the middle at 8 and 16";
    EXPECT_EQ(StripAt(0, 31, 0), Full(4)) << "the middle at 16 runs to 33";
    EXPECT_EQ(StripAt(0, 32, 0), Half(4)) << "the right cap at width - 8 over it";
    EXPECT_EQ(StripAt(0, 39, 0), Half(4));
    EXPECT_EQ(StripAt(0, 40, 0), 0);
}

TEST_F(LumoStripsTest, TitleStripByLevel) {
    SetLabel(0, "AA", 0, 0, 12, 10, 1); // 6 wide
    struct Case {
        std::uint8_t level;
        std::int32_t m, t, width;
        std::uint32_t badge;
    };
    const Case cases[] = {
        {0, 136, 140, 14, 0},
        {1, 116, 144, 54, 37840},
        {2, 112, 140, 62, 38464},
    };
    for (const Case& c : cases) {
        std::memset(Strip(2), 0, sizeof(LumoStrip));
        gLumoRunner.speedLevel = c.level;
        LumoScreen_BuildTitleStrip();
        const int level = c.level;
        EXPECT_EQ(gLumoRunner.titleTextX, c.t) << level;
        EXPECT_EQ(StripAt(2, c.m - 1, 8), 0) << level;
        EXPECT_EQ(StripAt(2, c.m, 8), Full(2)) << level;
        EXPECT_EQ(StripAt(2, c.m + c.width - 1, 8), Half(2)) << level;
        EXPECT_EQ(StripAt(2, c.m + c.width, 8), 0) << level;
        // Label 0 added in palette 1 (R 1, B 15) at t + the mark space.
        const std::int32_t text = c.t + (c.level == 0 ? 0 : c.level == 1 ? 16 : 24);
        EXPECT_EQ(StripAt(2, text, 1), Full(2) + (1 << 11) + (15 << 1)) << level;
        if (c.level == 0) {
            EXPECT_EQ(StripAt(2, c.m + 2, 2), Full(2)) << "no badge";
            continue;
        }
        EXPECT_EQ(StripAt(2, c.m + 2, 2), Sheet(c.badge, 0, 0, 24)) << level;
        EXPECT_EQ(StripAt(2, c.t, 2), Sheet(39088, 0, 0, 8)) << "lit mark at t";
        EXPECT_EQ(StripAt(2, c.t + 8, 2), Sheet(39184, 0, 0, 8)) << level;
        if (c.level == 2) {
            EXPECT_EQ(StripAt(2, c.t + 16, 2), Sheet(39184, 0, 0, 8));
        }
        const std::uint32_t piece = c.level == 1 ? 37680 : 37440;
        EXPECT_EQ(StripAt(2, c.t + 2, 13), Sheet(piece, 0, 4, c.level == 1 ? 16 : 24)) << level;
    }
}

TEST_F(LumoStripsTest, StatusStripByVariant) {
    SetLabel(1, "AAAA"); // 12 wide
    SetLabel(2, "A");    // 3 wide
    struct Case {
        std::uint32_t variant;
        std::int32_t x0, x1;
    };
    const Case cases[] = {{1, 112, 115}, {0, 108, 120}};
    for (const Case& c : cases) {
        gLumoRunner.spinnerFrame = 7;
        LumoScreen_BuildStatusStrip(1, c.variant);
        EXPECT_EQ(StripAt(1, c.x0 - 1, 8), 0) << c.variant;
        EXPECT_EQ(StripAt(1, c.x0, 8), Full(2)) << c.variant;
        EXPECT_EQ(StripAt(1, c.x1 + 57, 8), Half(2)) << "plate w + 58 wide";
        EXPECT_EQ(StripAt(1, c.x1 + 58, 8), 0) << c.variant;
        EXPECT_EQ(StripAt(1, c.x1 + 8, 3), Sheet(39280, 0, 0, 16)) << "transfer sprite";
        EXPECT_EQ(StripAt(1, c.x1 + 42, 2), Sheet(48560 + 2 * 288, 0, 0, 12)) << "icon of game id 3";
        EXPECT_EQ(gLumoRunner.spinnerX, c.x1 + 26);
        EXPECT_EQ(gLumoRunner.spinnerFrame, 0);
        EXPECT_EQ(StripAt(1, c.x1 + 26, 2), Sheet(kSpinner, c.variant != 0 ? 0 : 11, c.variant != 0 ? 0 : 10, 12));
    }
    EXPECT_EQ(StripAt(0, 112, 8), 0) << "the other strip is untouched";

    // Game id 0 takes the first colour and the first icon.
    m().gameId = 0;
    LumoScreen_BuildStatusStrip(0, 1);
    EXPECT_EQ(StripAt(0, 112, 8), Full(0));
    EXPECT_EQ(StripAt(0, 115 + 42, 2), Sheet(48560, 0, 0, 12));
}

TEST_F(LumoStripsTest, SpinnerDirectionZeroIsTheFrameTurnedHalfWay) {
    gLumoRunner.spinnerX = 100;
    LumoScreen_DrawSpinner(Strip(0), 1, 3);
    LumoScreen_DrawSpinner(Strip(1), 0, 3);
    const std::uint32_t frame = kSpinner + 3 * 264;
    for (std::int32_t y = 0; y < 11; ++y) {
        for (std::int32_t x = 0; x < 12; ++x) {
            ASSERT_EQ(StripAt(0, 100 + x, 2 + y), Sheet(frame, x, y, 12));
            ASSERT_EQ(StripAt(1, 100 + 11 - x, 2 + 10 - y), Sheet(frame, x, y, 12));
        }
    }
    EXPECT_EQ(StripAt(0, 100, 13), 0);
}

TEST_F(LumoStripsTest, AWideLabelStaysInsideItsStrip) {
    // 100 B's: 500 pixels. The plate starts at (228 - 500) / 2 = -136 and runs past column 319;
    // the strip buffer is exactly 320 x 16, so any write beyond it is caught.
    SetLabel(2, std::string(100, 'B'));
    SetLabel(0, std::string(100, 'B') + "\n" + std::string(100, 'B'));
    gLumoRunner.speedLevel = 2;
    LumoScreen_BuildStatusStrip(0, 1);
    LumoScreen_BuildTitleStrip();
    EXPECT_EQ(StripAt(0, 0, 8), Full(2));
    EXPECT_EQ(StripAt(0, 319, 15), Full(2));
    EXPECT_EQ(StripAt(2, 0, 15), Full(2));
}

} // namespace
} // namespace KorvaneTest
