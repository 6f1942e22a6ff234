// Texture pieces in screen floats (the cuts at the left and top, the clamps at the right and bottom,
// quarter pixels, 1/32-texel origins and rounded steps) and the library's scissors, read back from
// the display list.

#include "../../DisplayListReader.h"
#include "../../GameFixtures.h"

#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/ui_library/UiLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace KorvaneTest {
namespace {

// Packs a corner in quarter pixels into two 12-bit fields, x above y. The mask comes before the
// widening, so the sign bits of a negative cannot spill into the other field. TileCorner(32, 104)
// is 0x20068.
std::uint64_t TileCorner(std::int32_t x4, std::int32_t y4) {
    return static_cast<std::uint64_t>(x4 & 0xFFF) << 12 | static_cast<std::uint64_t>(y4 & 0xFFF);
}

// The narrowing to 16 bits keeps the sign of b out of the upper half: Halves(-1024, 1024) is
// 0xFC000400.
std::uint64_t Halves(std::int32_t a, std::int32_t b) {
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(a)) << 16 | static_cast<std::uint16_t>(b);
}

class UiPieces : public ::testing::Test {
  protected:
    UiPieces() {
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        // Taken after the target is set, so the commands of that set-up stay out of the first
        // Drawn().
        mMark = gDlCursor;
    }
    ~UiPieces() override {
        Gfx_ResetScissor();
        Screen_ResetForTests();
    }

    // Returns the commands since the last call and moves the mark up, so one call checks one draw.
    // A draw left unread would turn up in the next check.
    std::vector<DisplayCommand> Drawn() {
        std::vector<DisplayCommand> out = DisplayListReader::Run(mMark, gDlCursor);
        mMark = gDlCursor;
        return out;
    }

    FrameList mFrame;
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    DisplayCommand* mMark = nullptr;
};

TEST_F(UiPieces, APieceIsCutAtTheTopLeftClampedAtTheBottomRightAndWrittenInItsUnits) {
    struct Rect {
        // Corners are in quarter pixels, s and t in 1/32 texel, ds and dt in 1/1024 of a step.
        std::int32_t x0, y0, x1, y1, s, t, ds, dt;
    };
    // The first case traced: x -8 and width 16 end at pixel 8, or 32 quarters. The 8 pixels cut at
    // the left move s on by 8 steps of 1, giving 8 * 32. With a step of 0.5 a cut of 4 pixels
    // moves t from 3 to 5.
    const struct {
        float s, t, x, y, w, h, stepS, stepT;
        std::optional<Rect> drawn;
        const char* why;
    } cases[] = {
        {0, 0, -8, 10, 16, 16, 1, 1, Rect{0, 40, 32, 104, 8 * 32, 0, 1024, 1024},
         "8 pixels from 0, 8 texels in"},
        {20, 0, -8, 10, 16, 16, -1, 1, Rect{0, 40, 32, 104, 12 * 32, 0, -1024, 1024},
         "mirrored: 8 texels back"},
        {0, 3, 5, -4, 10, 10, 1, 0.5f, Rect{20, 0, 60, 24, 0, 5 * 32, 1024, 512},
         "t to whole texels after the cut"},
        {0, 0, 630, 470, 20, 30, 1, 1, Rect{2520, 1880, 2560, 1920, 0, 0, 1024, 1024},
         "clamped to the screen"},
        {2.5f, 0.25f, 10.3f, 20.6f, 5.5f, 3.2f, 1, 1, Rect{41, 82, 63, 95, 80, 8, 1024, 1024},
         "quarter pixels"},
        {0, 0, 0, 0, 8, 8, 1.2515644f, 0.5f / 1024, Rect{0, 0, 32, 32, 0, 0, 1282, 1},
         "steps round half away"},
        {0, 0, 0, 0, 8, 8, -0.5f / 1024, 0, Rect{0, 0, 32, 32, 0, 0, -1, 0}, "and below zero too"},
        {0, 0, 100, 480, 8, 8, 1, 1, std::nullopt, "below the screen"},
        {0, 0, 640, 100, 8, 8, 1, 1, std::nullopt, "right of it"},
        {0, 0, -16, 100, 16, 8, 1, 1, std::nullopt, "left of it"},
        {0, 0, 100, -8, 8, 8, 1, 1, std::nullopt, "above it"},
        {0, 0, 100, 100, 0, 8, 1, 1, std::nullopt, "no width"},
        {0, 0, 100, 100, 8, -1, 1, 1, std::nullopt, "a negative height"},
    };
    for (const auto& c : cases) {
        UiLib_DrawTexPiece(c.s, c.t, c.x, c.y, c.w, c.h, c.stepS, c.stepT);
        const std::vector<DisplayCommand> drawn = Drawn();
        // A piece with nothing to show must write no command at all, not an empty rectangle.
        if (!c.drawn) {
            EXPECT_TRUE(drawn.empty()) << c.why;
            continue;
        }
        const Rect& r = *c.drawn;
        // The bottom right corner goes in the first word and the top left in the second. Comparing
        // the whole list also catches an extra or missing command.
        EXPECT_EQ(drawn, (std::vector<DisplayCommand>{{0xE4000000u | TileCorner(r.x1, r.y1), TileCorner(r.x0, r.y0)},
                                                      {0xE1000000u, Halves(r.s, r.t)},
                                                      {0xF1000000u, Halves(r.ds, r.dt)}}))
            << c.why;
    }
}

TEST_F(UiPieces, ScissorsKeepToTheScreenAndToNoNegativeSize) {
    // Takes whole pixels and turns them into quarters.
    const auto scissor = [](std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
        return std::vector<DisplayCommand>{{0xE7000000u, 0},
                                           {0xED000000u | TileCorner(4 * x0, 4 * y0), TileCorner(4 * x1, 4 * y1)}};
    };
    // The negative width counts as 0, so both x edges are 10, while y runs from 20 to 20 + 30.
    UiLib_SetScissorClamped(10, 20, -5, 30);
    EXPECT_EQ(Drawn(), scissor(10, 20, 10, 50));
    // The far edges come from the unclamped origin: -10 + 50 and -20 + 60 both give 40, so the
    // part off the screen is lost and not moved in.
    UiLib_SetScissorToRect(-10, -20, 50, 60, 1);
    EXPECT_EQ(Drawn(), scissor(0, 0, 40, 40));
    UiLib_SetScissorToRect(600, 400, 100, 100, 1);
    EXPECT_EQ(Drawn(), scissor(600, 400, 640, 480));
    UiLib_SetScissorToRect(700, 10, 20, 20, 1);
    EXPECT_EQ(Drawn(), scissor(640, 10, 640, 30)) << "nothing visible: an empty box";
    UiLib_SetScissorToRect(300, 200, 100, 100, 0);
    EXPECT_EQ(Drawn(), scissor(300, 200, 320, 240)) << "the low-resolution screen";
    const UiRect rect{5, 6, -1, 7};
    UiLib_SetRectScissor(&rect);
    EXPECT_EQ(Drawn(), scissor(5, 6, 5, 13));
    // The window's box starts 8 pixels inside its corner. A side of 40 leaves 21, from 58 to 79,
    // and a side of 20 leaves 1.
    const UiRect narrow{100, 50, 19, 40};
    UiLib_SetWindowScissor(&narrow);
    EXPECT_EQ(Drawn(), scissor(108, 58, 108, 79)) << "a side below 20 gives 0";
    const UiRect smallest{100, 50, 20, 20};
    UiLib_SetWindowScissor(&smallest);
    EXPECT_EQ(Drawn(), scissor(108, 58, 109, 59));
    UiLib_ResetScissor();
    EXPECT_EQ(Drawn(), scissor(0, 0, 640, 480));
}

} // namespace
} // namespace KorvaneTest
