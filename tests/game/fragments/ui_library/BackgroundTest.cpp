// Repainting part of the screen from the tiled background picture, read back from the display
// list: the set-up words, the clipped scissor, one texture load and rectangle per 32-pixel span of
// the picture's tiles, and the full-screen scissor after.

#include "../../DisplayListReader.h"
#include "../../GameFixtures.h"

#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/ui_library/UiLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace KorvaneTest {
namespace {

// Packs a corner as two 12-bit fields in quarter pixels, x above y. (20, 480) becomes 80 and 1920,
// so 0x050780. The mask keeps a field from spilling into its neighbour; the largest value used
// here, 640 * 4 = 2560, still fits.
std::uint64_t Corner(int x, int y) {
    return static_cast<std::uint64_t>((x * 4) & 0xFFF) << 12 | static_cast<std::uint64_t>((y * 4) & 0xFFF);
}

// The lower right corner is exclusive: a box that reaches pixel 639 is written with 640.
DisplayCommand Scissor(int x0, int y0, int x1, int y1) {
    return {0xED000000u | Corner(x0, y0), Corner(x1, y1)};
}

// A rectangle from (x0, y0) to (x1, y1) exclusive at half a texel a pixel.
std::vector<DisplayCommand> HalfTexelRect(int x0, int y0, int x1, int y1, int s, int t) {
    // The lower right corner goes into the first word, ahead of the upper left one. s and t count
    // 1/32 of a texel, and the step 0x0200 is half of 1024, which is one texel a pixel. A span
    // starting n pixels into its tile therefore has a texture offset of n * 16.
    return {{0xE4000000u | Corner(x1, y1), Corner(x0, y0)},
            {0xE1000000u, static_cast<std::uint64_t>(s) << 16 | static_cast<std::uint64_t>(t)},
            {0xF1000000u, 0x02000200u}};
}

std::uint32_t Op(const DisplayCommand& c) {
    return static_cast<std::uint32_t>(c.w0 >> 24);
}

// A frame being written over a 640 x 480 render target.
class BackgroundRepaint : public ::testing::Test {
  protected:
    // The mark is taken after the render target is set, so that whatever the call writes to the
    // list stays out of Drawn().
    BackgroundRepaint() {
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        mMark = gDlCursor;
    }
    ~BackgroundRepaint() override { Screen_ResetForTests(); }

    std::vector<DisplayCommand> Drawn() const { return DisplayListReader::Run(mMark, gDlCursor); }
    // The column comes first here, but the array is indexed by row first. The address is what the
    // texture image command carries in its second word.
    std::uint64_t Tile(int column, int row) const {
        return reinterpret_cast<std::uintptr_t>(mPicture->tiles[row][column]);
    }
    // The texture images pointed at and the rectangles drawn, in order.
    void Spans(std::vector<std::uint64_t>* tiles, std::vector<DisplayCommand>* rects) const {
        // A rectangle is three commands in a row (0xE4, 0xE1, 0xF1), so the collected list can be
        // compared directly with HalfTexelRect results laid end to end.
        for (const DisplayCommand& c : Drawn()) {
            if (Op(c) == 0xFD) {
                EXPECT_EQ(c.w0, 0xFD100000u) << "16-bit RGBA";
                tiles->push_back(c.w1);
            } else if (Op(c) == 0xE4 || Op(c) == 0xE1 || Op(c) == 0xF1) {
                rects->push_back(c);
            }
        }
    }

    FrameList mFrame;
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    std::unique_ptr<UiBackgroundImage> mPicture = std::make_unique<UiBackgroundImage>();
    DisplayCommand* mMark = nullptr;
};

// The rectangle asked for runs from (-10, 470) to (20, 500); 20 x 10 pixels of it are on the
// screen.
TEST_F(BackgroundRepaint, ARectangleOverTheCornerIsClippedToTheScreen) {
    UiLib_DrawBackgroundRect(mPicture.get(), -10, 470, 30, 30);
    const std::vector<DisplayCommand> drawn = Drawn();
    // The set-up ahead of the first tile. Its scissor is at index 5, where the off-screen test
    // below looks for it too.
    const std::vector<DisplayCommand> setUp = {
        {0xE7000000u, 0}, {0xE3000A01u, 0},         {0xE200001Cu, 0x0F0A4000u}, {0xE3000C00u, 0},
        {0xE7000000u, 0}, Scissor(0, 470, 20, 480), {0xFCFFFFFFu, 0xFFFCF87Cu}, {0xE7000000u, 0},
    };
    // Eight set-up commands, seven for the tile load, three for the rectangle and two to restore
    // the scissor. It has to be an ASSERT, because the lines below index by these positions.
    ASSERT_EQ(drawn.size(), setUp.size() + 7 + 3 + 2);
    EXPECT_EQ(std::vector<DisplayCommand>(drawn.begin(), drawn.begin() + 8), setUp);
    EXPECT_EQ(drawn[8], (DisplayCommand{0xFD100000u, Tile(0, 14)})) << "tile row 470 / 32, column 0";
    EXPECT_EQ(std::vector<DisplayCommand>(drawn.begin() + 15, drawn.begin() + 18),
              HalfTexelRect(0, 470, 20, 480, 0, (470 % 32) * 16))
        << "columns 0..19, rows 470..479";
    EXPECT_EQ(std::vector<DisplayCommand>(drawn.end() - 2, drawn.end()),
              (std::vector<DisplayCommand>{{0xE7000000u, 0}, Scissor(0, 0, 640, 480)}));
    // The stored box has inclusive edges while the command has exclusive ones, hence 639 and 479
    // against 640 and 480.
    const ScreenRect* box = Gfx_GetScissor();
    EXPECT_EQ(box->xMin, 0);
    EXPECT_EQ(box->xMax, 639);
    EXPECT_EQ(box->yMax, 479);
}

TEST_F(BackgroundRepaint, EachSpanEndsAtTheNextTileEdge) {
    // Covers x 20..70 and y 20..40. Tile edges at x = 32 and 64 and at y = 32 cut that into three
    // columns and two rows, drawn row by row.
    UiLib_DrawBackgroundRect(mPicture.get(), 20, 20, 50, 20);
    std::vector<std::uint64_t> tiles;
    std::vector<DisplayCommand> rects;
    Spans(&tiles, &rects);
    EXPECT_EQ(tiles, (std::vector<std::uint64_t>{Tile(0, 0), Tile(1, 0), Tile(2, 0), Tile(0, 1), Tile(1, 1),
                                                 Tile(2, 1)}));
    std::vector<DisplayCommand> expected;
    // The first column and row start 20 pixels into their tile, 20 * 16 = 320; spans that begin on
    // a tile edge start at 0.
    for (const auto& r : HalfTexelRect(20, 20, 32, 32, 320, 320))
        expected.push_back(r);
    for (const auto& r : HalfTexelRect(32, 20, 64, 32, 0, 320))
        expected.push_back(r);
    for (const auto& r : HalfTexelRect(64, 20, 70, 32, 0, 320))
        expected.push_back(r);
    for (const auto& r : HalfTexelRect(20, 32, 32, 40, 320, 0))
        expected.push_back(r);
    for (const auto& r : HalfTexelRect(32, 32, 64, 40, 0, 0))
        expected.push_back(r);
    for (const auto& r : HalfTexelRect(64, 32, 70, 40, 0, 0))
        expected.push_back(r);
    EXPECT_EQ(rects, expected);
}

TEST_F(BackgroundRepaint, AnOddColumnStartsHalfwayIntoItsTexel) {
    // 613 = 19 * 32 + 5 and 33 = 32 + 1, so the span lies in column 19, row 1, at offsets 5 * 16 =
    // 80 and 16.
    UiLib_DrawBackgroundRect(mPicture.get(), 613, 33, 3, 1);
    std::vector<std::uint64_t> tiles;
    std::vector<DisplayCommand> rects;
    Spans(&tiles, &rects);
    EXPECT_EQ(tiles, (std::vector<std::uint64_t>{Tile(19, 1)}));
    EXPECT_EQ(rects, HalfTexelRect(613, 33, 616, 34, 5 * 16, 16)) << "2.5 texels in, 0.5 down";
}

TEST_F(BackgroundRepaint, NothingOfTheScreenLeftDrawsNoSpan) {
    // Both x edges, 700 and 710, are clamped to 640. The scissor has no width and no tile is
    // loaded, yet the eight set-up and two closing commands are still written.
    UiLib_DrawBackgroundRect(mPicture.get(), 700, 100, 10, 10);
    std::vector<std::uint64_t> tiles;
    std::vector<DisplayCommand> rects;
    Spans(&tiles, &rects);
    EXPECT_TRUE(tiles.empty());
    EXPECT_TRUE(rects.empty());
    const std::vector<DisplayCommand> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 10u);
    EXPECT_EQ(drawn[5], Scissor(640, 100, 640, 110)) << "the left edge stops at the screen's";
    EXPECT_EQ(drawn.back(), Scissor(0, 0, 640, 480));

    // Unlike the off-screen rectangle, a null picture must not move the cursor at all.
    const DisplayCommand* before = gDlCursor;
    UiLib_DrawBackgroundRect(nullptr, 0, 0, 100, 100);
    EXPECT_EQ(gDlCursor, before) << "no picture, nothing written";
}

} // namespace
} // namespace KorvaneTest
