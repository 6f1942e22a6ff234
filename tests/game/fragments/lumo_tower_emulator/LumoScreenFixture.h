#pragma once

// The emulator screen's tests share: a sprite sheet whose every pixel holds its own number (so a
// pixel found in a picture tells which piece and which of its pixels landed there), a tiny font
// of a few glyphs, made-up palettes, game colours, help list and label layouts in the game ROM
// image, a machine, the strips and one frame image, each sized exactly so that any write past
// them is caught.

#include "LumoFixture.h"

#include "game/fragments/lumo_tower_emulator/LumoScreen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {

// Glyph numbers and widths of the tiny font: 'A' (3 wide: row 0 clear, the rest index 15), 'B'
// (5 wide, index 1), '?' (2), 'C' (4), 'X' (6); the double-byte digit 0xA3B0 is glyph 16 (7 wide);
// single-byte 0xA3 and 0xB0 are symbols of glyphs 6 (1 wide) and 7 (2 wide).
namespace LumoGlyph {
constexpr std::int32_t kA = 3, kB = 5, kQuestion = 2, kC = 4, kX = 6, kDigit = 7, kSymbolA3 = 1, kSymbolB0 = 2;
} // namespace LumoGlyph

// Palette p's colour of index i is p << 11 | i << 1 | 1, except index 0 (transparent).
std::uint16_t LumoTestColour(std::uint32_t palette, std::uint32_t index);
// Game id g's colour: R = g + 1.
std::uint16_t LumoTestGameColour(std::uint32_t entry);

class LumoScreenTest : public LumoTest {
  protected:
    LumoScreenTest();
    ~LumoScreenTest() override;

    // The sheet's pixel (x, y) of a w-wide piece at byte offset `at`.
    static std::uint16_t Sheet(std::uint32_t at, std::int32_t x, std::int32_t y, std::int32_t w);
    static std::uint16_t At(const std::uint8_t* picture, std::int32_t x, std::int32_t y);
    std::uint16_t Frame(std::int32_t x, std::int32_t y) const { return At(mFrame.data(), x, y); }
    std::uint16_t StripAt(std::uint32_t n, std::int32_t x, std::int32_t y) const {
        return At(mStrips[n].data(), x, y);
    }
    LumoStrip* Strip(std::uint32_t n) { return reinterpret_cast<LumoStrip*>(mStrips[n].data()); }
    LumoCanvas FrameCanvas() { return LumoCanvas_Frame(mFrame.data()); }

    // Label n's text and layout (record 0).
    void SetLabel(std::int32_t n, const std::string& text, std::int32_t x = 0, std::int32_t row = 0,
                  std::int32_t lineHeight = 12, std::int32_t fontHeight = 10, std::int32_t palette = 0);
    // Double-byte (0) or single-byte (1) character set.
    void UseCharset(std::uint8_t flag);
    // Gives the sheet's piece at `at` (w x h) the one pixel value everywhere.
    void PaintPiece(std::uint32_t at, std::int32_t w, std::int32_t h, std::uint16_t value);

    std::vector<std::uint8_t> mArt;
    std::vector<std::uint8_t> mArea;
    std::vector<std::uint8_t> mFrame;
    std::vector<std::uint8_t> mStrips[3];
    std::vector<std::uint8_t> mCharset;
    std::vector<std::uint8_t> mFonts[2];
    std::string mLabels[24];
};

} // namespace KorvaneTest
