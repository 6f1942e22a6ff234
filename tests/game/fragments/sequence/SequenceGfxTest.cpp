// The overlay's 2D routines on recorded display lists: colour packing, the bands around a box, the
// strips of a stretched image, the shaded quad's words and the cells of a picture region.

#include "../../DisplayListReader.h"
#include "../../GameFixtures.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/sequence/Sequence.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/TexturedRects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

// The command's code is in bits 24 to 31 of its first word; the cast drops anything above them.
std::uint8_t Op(const DisplayCommand& c) {
    return static_cast<std::uint8_t>(c.w0 >> 24);
}

// Keeps the order of drawing, so the tests can match results to expected entries by index.
std::vector<DisplayCommand> WithOp(const std::vector<DisplayCommand>& list, std::uint8_t op) {
    std::vector<DisplayCommand> out;
    for (const DisplayCommand& c : list) {
        if (Op(c) == op) out.push_back(c);
    }
    return out;
}

// x above y in quarter pixels, as rectangle commands hold them.
std::uint64_t Corner(std::uint64_t x, std::uint64_t y) {
    // Each coordinate is multiplied by four and gets 12 bits, so both must stay below 1024.
    // Corner(50, 60) is 200 << 12 | 240, or 0xC80F0.
    return x << 14 | y << 2;
}

// Draws into a 640 x 480 target in memory and reads back the commands written. The members are
// built before the constructor's body runs, so the frame list is in place when the target is set.
// The mark is taken after that, which keeps the setup commands out of the results.
class SeqGfx : public ::testing::Test {
  protected:
    SeqGfx() {
        FrameImage_Init(&mTarget, 0, 2, 640, 480, mPixels.data());
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        mMark = gDlCursor;
    }
    ~SeqGfx() override {
        // The scissor and the rounding constant are global state that would otherwise carry over
        // into the next test.
        Gfx_ResetScissor();
        gSeqStretchRounding = 0.0f;
    }
    // Doesn't move the mark, so a test can call it twice for the same commands. Tests that loop
    // over cases have to set the mark themselves.
    std::vector<DisplayCommand> Drawn() const { return mFrame.Since(mMark); }

    FrameList mFrame{0x10000};
    std::vector<std::uint64_t> mPixels = std::vector<std::uint64_t>(640 * 480 / 4 + 8);
    FrameImage mTarget{};
    const DisplayCommand* mMark = nullptr;
};

TEST_F(SeqGfx, ColoursArePackedRedHighAfterAPipeSync) {
    SeqGfx_SetPrimColour(0x12, 0x34, 0x56, 0x78);
    SeqGfx_SetEnvColour(1, 2, 3, 4);
    // Each colour change brings its own sync, even when two follow directly on each other.
    EXPECT_EQ(Drawn(), (std::vector<DisplayCommand>{
                           {0xE7000000u, 0}, {0xFA000000u, 0x12345678u}, {0xE7000000u, 0}, {0xFB000000u, 0x01020304u}}));
}

TEST_F(SeqGfx, TheSurroundFillsOnlyTheNonEmptyBandsClampedAtZero) {
    // The first four numbers are the box to leave free, the next four the outer rectangle. The
    // lower right corner of a band is its last pixel, so an outer rectangle from 50 with a width
    // of 200 ends at 249.
    struct Case {
        int x, y, w, h, ox, oy, ow, oh;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> bands; // (lower right, upper left)
    };
    const Case cases[] = {
        // Inside: above, below, left, right.
        {100, 100, 50, 40, 50, 60, 200, 160,
         {{Corner(249, 99), Corner(50, 60)},
          {Corner(249, 219), Corner(50, 140)},
          {Corner(99, 139), Corner(50, 100)},
          {Corner(249, 139), Corner(150, 100)}}},
        // Flush with the top and left: only below and right.
        {50, 60, 50, 40, 50, 60, 200, 160, {{Corner(249, 219), Corner(50, 100)}, {Corner(249, 99), Corner(100, 60)}}},
        // Covering the outer rectangle: nothing.
        {0, 0, 640, 480, 10, 10, 100, 100, {}},
        // An outer rectangle past the left edge starts at 0.
        {20, 0, 10, 480, -30, 0, 100, 480, {{Corner(19, 479), Corner(0, 0)}, {Corner(69, 479), Corner(30, 0)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        mMark = gDlCursor;
        SeqGfx_FillOutside(c.x, c.y, c.w, c.h, c.ox, c.oy, c.ow, c.oh);
        const std::vector<DisplayCommand> drawn = Drawn();
        // The fill colour is set even when no band is left to fill, so this holds for the covered
        // case too.
        ASSERT_FALSE(WithOp(drawn, 0xF7).empty());
        EXPECT_EQ(WithOp(drawn, 0xF7).front().w1, 0x00010001u) << "black with the coverage bit";
        const std::vector<DisplayCommand> fills = WithOp(drawn, 0xF6);
        ASSERT_EQ(fills.size(), c.bands.size());
        for (std::size_t i = 0; i < fills.size(); ++i) {
            EXPECT_EQ(fills[i].w0 & 0xFFFFFF, c.bands[i].first) << i;
            EXPECT_EQ(fills[i].w1, c.bands[i].second) << i;
        }
    }
}

// An image record with its pixels after it, as the image groups hold them.
struct TestImage {
    // The size counts 64-bit words, not bytes, so there is far more room than the texels need. The
    // word type also keeps the record aligned, and an image of no height still has room for its
    // record.
    TestImage(std::uint16_t w, std::uint16_t h, std::uint8_t bitSize) : bytes(8 + w * h * 4 + 8) {
        auto* r = reinterpret_cast<ImageRecord*>(bytes.data());
        r->width = w;
        r->height = h;
        r->format = TEX_FMT_RGBA;
        r->bitSize = bitSize;
    }
    const ImageRecord* Get() const { return reinterpret_cast<const ImageRecord*>(bytes.data()); }
    std::vector<std::uint64_t> bytes;
};

TEST_F(SeqGfx, AStretchedImageIsDrawnInEvenStripsOnlyWhereTheyCanShow) {
    struct Case {
        const char* name;
        int x, y, w, h;
        std::uint16_t iw, ih;
        std::uint8_t bitSize;
        // The return value is the number of image rows in a strip, not the number of strips drawn.
        int result;
        std::vector<int> stripTops; // screen lines of the strips drawn
    };
    // A strip has to fit the 4096 bytes of texture memory. 64 texels of 16 bits are 128 bytes a
    // row, which gives 32 rows; at 4 bits it is 32 bytes and 128 rows. A width of 682 takes 1364
    // bytes, so three rows fit and two are used. Two of 8 rows stretched over 64 lines cover 16
    // lines, hence the tops 0, 16, 32 and 48.
    const Case cases[] = {
        {"two strips of 32 rows", 100, 100, 128, 128, 64, 64, TEX_SIZ_16BIT, 32, {100, 164}},
        {"4-bit rows", 0, 0, 64, 64, 64, 64, TEX_SIZ_4BIT, 128, {0}},
        {"the strip below line 319 is skipped", 0, 300, 64, 128, 64, 64, TEX_SIZ_16BIT, 32, {300}},
        {"the strip above line 1 is skipped", 0, -64, 64, 128, 64, 64, TEX_SIZ_16BIT, 32, {0}},
        {"zero height", 0, 0, 64, 0, 64, 64, TEX_SIZ_16BIT, 0, {}},
        {"no width in the low half", 0, 0, 0x10000, 64, 64, 64, TEX_SIZ_16BIT, 0, {}},
        {"an image of no height gives the strip size", 0, 0, 64, 64, 64, 0, TEX_SIZ_16BIT, 32, {}},
        {"odd rows are kept even", 0, 0, 64, 64, 682, 8, TEX_SIZ_16BIT, 2, {0, 16, 32, 48}},
        // One row a strip masks to none: the strips would never advance.
        {"too wide for two rows", 0, 0, 64, 64, 1500, 8, TEX_SIZ_16BIT, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestImage image(c.iw, c.ih, c.bitSize);
        mMark = gDlCursor;
        EXPECT_EQ(SeqGfx_DrawImageStretched(c.x, c.y, c.w, c.h, image.Get()), c.result);
        const std::vector<DisplayCommand> rects = WithOp(Drawn(), 0xE4);
        ASSERT_EQ(rects.size(), c.stripTops.size());
        for (std::size_t i = 0; i < rects.size(); ++i) {
            // The low 12 bits of the second word are the top line in quarter pixels.
            EXPECT_EQ(rects[i].w1 & 0xFFF, static_cast<std::uint64_t>(c.stripTops[i]) << 2) << i;
        }
    }
    EXPECT_EQ(SeqGfx_DrawImageStretched(0, 0, 64, 64, nullptr), 0);
}

TEST_F(SeqGfx, StretchStepsAreFiveTenFixedWithTheRoundingConstant) {
    TestImage image(64, 32, TEX_SIZ_16BIT);
    // Half a unit of the step's ten fraction bits. 64 / 96 * 1024 is 682.67, which would be cut to
    // 682; with the half added it becomes 683. The exact 2048 of the other axis isn't changed by
    // it.
    gSeqStretchRounding = 0.5f / 1024.0f;
    // 64 texels over 96 pixels and 32 rows over 16 lines.
    SeqGfx_DrawImageStretched(0, 0, 96, 16, image.Get());
    const std::vector<DisplayCommand> steps = WithOp(Drawn(), 0xF1);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].w1 >> 16, 683u) << "2/3 rounded";
    EXPECT_EQ(steps[0].w1 & 0xFFFF, 2048u);
    const std::vector<DisplayCommand> origins = WithOp(Drawn(), 0xE1);
    // Texture origins count 32 units to a texel, and 0xFFF0 is -16 in 16 bits, on both axes.
    EXPECT_EQ(origins[0].w1, 0xFFF0FFF0u) << "half a texel back";
}

TEST_F(SeqGfx, TheShadedQuadTakesItsRecordsFromTheBufferTopAndDrawsTwoTriangles) {
    // Taken before the call, since the viewport and the vertices come out of the same buffer's
    // free space.
    const std::uint32_t freeBefore = Gfx_GetDynamicFree();
    SeqGfx_DrawShadedQuad(10, 20, 100, 50, 0xFF000000u, 0x0000FF00u, 128);
    EXPECT_LT(Gfx_GetDynamicFree(), freeBefore);
    const std::vector<DisplayCommand> d = Drawn();
    ASSERT_GE(d.size(), 11u);
    EXPECT_EQ(d[0].w0, 0xDC080008u);
    // The second word holds the record's address in this process, so the record can be read back
    // through it.
    const auto* vp = reinterpret_cast<const GfxViewport*>(static_cast<std::uintptr_t>(d[0].w1));
    // Viewport scales are half the size in quarter pixels: 320 * 4 = 1280.
    EXPECT_EQ(vp->scale[0], 2 * 640);
    const std::vector<std::uint64_t> words = {0xE7000000u, 0xE3000A01u, 0xD9FDFFFEu, 0xFCFFFFFFu, 0xE200001Cu,
                                              0xDB0E0000u, 0xDA380007u, 0xDA380003u, 0x01004008u, 0x06000406u};
    // Entry i is compared with command i + 1, because command 0 is the viewport checked above.
    for (std::size_t i = 0; i < words.size(); ++i) EXPECT_EQ(d[i + 1].w0, words[i]) << i;
    EXPECT_EQ(d[3].w1, 0x00200004u) << "shade and smooth shading";
    EXPECT_EQ(d[4].w1, 0xFFFE793Cu);
    EXPECT_EQ(d[5].w1, 0x00504240u);
    // Vertex numbers are doubled in this command. With its first word it draws the triangles 0, 2,
    // 3 and 0, 3, 1, which share the diagonal from 0 to 3.
    EXPECT_EQ(d[10].w1, 0x00000602u);
    const auto* v = reinterpret_cast<const GfxVertex*>(static_cast<std::uintptr_t>(d[9].w1));
    EXPECT_EQ(v[1].x, 110);
    EXPECT_EQ(v[2].y, 70);
    EXPECT_EQ(v[0].z, -1);
    EXPECT_EQ(v[1].r, 255) << "top colour on the top corners";
    EXPECT_EQ(v[2].b, 255) << "bottom colour below";
    // The colours passed in have a zero low byte, so this alpha can only come from the last
    // argument.
    EXPECT_EQ(v[3].a, 128);
}

TEST_F(SeqGfx, APictureRegionIsClippedToTheScreenAndDrawnInGridCells) {
    // The scissor words are the region after clipping. firstOrigin is where the first cell begins
    // inside its 32 x 32 block: x 300 lies 12 texels past 288 and y 50 lies 18 past 32, each
    // shifted left by five for the fraction.
    struct Case {
        int x, y, w, h;
        std::uint64_t scissor0, scissor1;
        std::size_t cells;
        std::uint64_t firstCell, firstOrigin;
    };
    const Case cases[] = {
        // Columns 300..639 (11 cells: 300-319, then 10 of 32), rows 50..479 (64-95 ... 448-479 and 50-63: 14).
        {300, 50, 340, 430, Corner(300, 50), Corner(640, 480), 11 * 14, Corner(300, 50), (12u << 5) << 16 | 18u << 5},
        {-10, -5, 40, 20, Corner(0, 0), Corner(30, 15), 1, Corner(0, 0), 0},
        {600, 460, 100, 100, Corner(600, 460), Corner(640, 480), 2, Corner(600, 460), (24u << 5) << 16 | 12u << 5},
    };
    std::vector<std::uint16_t> picture(640 * 480);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        mMark = gDlCursor;
        SeqGfx_DrawPictureRegion(picture.data(), c.x, c.y, c.w, c.h);
        const std::vector<DisplayCommand> d = Drawn();
        // The checks below go by fixed positions in the list, so a shorter list has to stop the
        // test here.
        ASSERT_GE(d.size(), 7u);
        EXPECT_EQ(d[2].w1, 0x0F0A4000u);
        EXPECT_EQ(d[4].w0 & 0xFFFFFF, c.scissor0);
        EXPECT_EQ(d[4].w1, c.scissor1);
        EXPECT_EQ(d[5].w1, 0xFFFCF87Cu);
        const std::vector<DisplayCommand> rects = WithOp(d, 0xE4);
        ASSERT_EQ(rects.size(), c.cells);
        EXPECT_EQ(rects[0].w1, c.firstCell);
        EXPECT_EQ(WithOp(d, 0xE1)[0].w1, c.firstOrigin);
        EXPECT_EQ(WithOp(d, 0xF1)[0].w1, 0x02000200u);
        // The scissor is global state in the list, so it must be opened again or later drawing
        // would stay clipped to the region. 0xA00 and 0x780 are 640 and 480 in quarter pixels.
        EXPECT_EQ(d.back(), (DisplayCommand{0xED000000u, 0x00A00780u})) << "the whole screen again";
    }
}

// The picture is stored block after block, not line by line. The region from (40, 70) to (49, 79)
// lies within one block, so one load is expected: 40 / 32 is column 1, 70 / 32 is row 2, and block
// 41 starts 41984 texels in.
TEST_F(SeqGfx, EachCellLoadsTheBlockThatHoldsIt) {
    std::vector<std::uint16_t> picture(640 * 480);
    SeqGfx_DrawPictureRegion(picture.data(), 40, 70, 10, 10);
    const std::vector<DisplayCommand> images = WithOp(Drawn(), 0xFD);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].w0, 0xFD100000u);
    // Block row 2, column 1 of 20 blocks of 32 x 32 texels.
    EXPECT_EQ(images[0].w1, reinterpret_cast<std::uintptr_t>(picture.data() + (2 * 20 + 1) * 1024));
}

} // namespace
} // namespace KorvaneTest
