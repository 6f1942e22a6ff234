// The round screens' frame helpers drawn into a frame of the test's own: the clear around the
// rectangle the screen keeps, and the wide 2D bracket that moves the wide elements by twice the
// 16:9 margin.

#include "../../GameFixtures.h"

#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/round_flow/RoundFlow.h"
#include "game/graphics/TexturedRects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

namespace KorvaneTest {
namespace {

using Rect = std::tuple<int, int, int, int>;

int Field(std::uint64_t word, int shift) {
    return static_cast<int>((word >> shift) & 0xFFF) / 4;
}

class RoundDraw : public ::testing::Test {
  protected:
    RoundDraw() {
        Round_ResetForTests();
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
    }
    ~RoundDraw() override {
        Screen_ResetForTests();
        Game_InstallApplication(nullptr);
        Round_ResetForTests();
    }

    void Margin(std::int32_t pixels) {
        static std::int32_t sMargin;
        sMargin = pixels;
        GameApplication app{};
        app.Port_WideMarginPixels = [] { return sMargin; };
        Game_InstallApplication(&app);
    }

    // The fill rectangles written since the mark.
    std::vector<Rect> Fills(const DisplayCommand* mark) const {
        std::vector<Rect> out;
        for (const DisplayCommand& c : mFrame.Since(mark)) {
            if (c.w0 >> 24 == 0xF6) {
                const int x = Field(c.w1, 12), y = Field(c.w1, 0);
                out.emplace_back(x, y, Field(c.w0, 12) - x + 1, Field(c.w0, 0) - y + 1);
            }
        }
        return out;
    }

    FrameList mFrame;
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    RoundState mState{};
};

TEST_F(RoundDraw, TheClearLeavesTheScreensRectangleAlone) {
    struct Case {
        bool on;
        Rect keep;
        std::vector<Rect> fills;
    };
    const Case cases[] = {
        {false, {100, 50, 200, 100}, {{0, 0, 640, 480}}},
        {true, {100, 50, 200, 100}, {{0, 0, 640, 50}, {0, 50, 100, 100}, {300, 50, 340, 100}, {0, 150, 640, 330}}},
        // Bands are cut to the target; those left with no width or height go.
        {true, {-10, 0, 660, 480}, {}},
        {true, {0, 20, 640, 400}, {{0, 0, 640, 20}, {0, 420, 640, 60}}},
        {true, {200, -30, 100, 600}, {{0, 0, 200, 480}, {300, 0, 340, 480}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::get<0>(c.keep) << "," << std::get<1>(c.keep) << " on " << c.on);
        const auto [x, y, w, h] = c.keep;
        Round_SetClearRect(&mState, x, y, w, h);
        if (!c.on) {
            Round_ResetClearRect(&mState);
        }
        const DisplayCommand* mark = gDlCursor;
        Round_ClearOutsideRect(&mState);
        EXPECT_EQ(Fills(mark), c.fills);
    }
}

TEST_F(RoundDraw, TheWideBracketMovesRectanglesByTwiceTheMargin) {
    Margin(54);
    EXPECT_EQ(Round_WideMarginX2(), 108);
    const DisplayCommand* mark = gDlCursor;
    Round_BeginWideDraw();
    Gfx_FillRectRgb(600, 10, 20, 4, 1, 2, 3);
    Round_EndWideDraw();
    Gfx_FillRectRgb(600, 10, 20, 4, 1, 2, 3);
    const std::vector<DisplayCommand> written = mFrame.Since(mark);
    std::vector<std::uint32_t> ops;
    for (const DisplayCommand& c : written) {
        ops.push_back(static_cast<std::uint32_t>(c.w0 >> 24));
    }
    // The port's marks are no-op commands of kind 0x52.
    ASSERT_EQ(ops, (std::vector<std::uint32_t>{0x00, 0xFA, 0x37, 0x00, 0x00, 0x00, 0xFA, 0xE4, 0xE1, 0xF1}));
    EXPECT_EQ(written[0].w0, 0x520003u);
    EXPECT_EQ(written[5].w0, 0x520000u);
    // Moved right by 108 and kept past the picture's right edge by the wide form.
    EXPECT_EQ((written[3].w0 >> 2) & 0x3FFFFF, 708u);
    EXPECT_EQ(written[2].w0 & 0xFFFFFF, 4u * 728u);
    // After the bracket: where it was asked for, clipped to the target.
    EXPECT_EQ(Field(written[7].w1, 12), 600);
    EXPECT_EQ(Field(written[7].w0, 12), 620);
}

TEST_F(RoundDraw, WithoutAMarginTheBracketWritesNothing) {
    for (const std::int32_t margin : {0, -5}) {
        Margin(margin);
        const DisplayCommand* mark = gDlCursor;
        Round_BeginWideDraw();
        Round_EndWideDraw();
        EXPECT_TRUE(mFrame.Since(mark).empty());
    }
}

} // namespace
} // namespace KorvaneTest
