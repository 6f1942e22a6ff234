// The strip image on image nodes of the test's own, drawn into a frame: the strip arithmetic by
// picture size and bit size, the rectangles in quarter pixels (scaled, mirrored, cut at the left
// and top edges), the deferred side list, and the scale animations.

#include "AcademyFixture.h"

#include "game/core/DisplayBuffers.h"
#include "game/fragments/academy_shared_library/AcademyStripImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace StripImageCases {
namespace {

constexpr std::uint32_t kNode = UI_NAME('p', 'i', 'c', '0');
constexpr std::uint16_t kImages = 9;

// A texture rectangle in quarter pixels, each corner in 12 bits.
std::vector<DisplayCommand> QuarterRect(int x0, int y0, int x1, int y1, int s, int t, int ds, int dt) {
    // Twelve bits are kept of each corner, so a negative one would wrap, -4 for example to 4092.
    // The expected rectangles below are therefore clamped to 0 before they come here.
    auto field = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v) & 0xFFF); };
    // Going through 16 bits keeps the two's complement form that mirrored pictures need: a step of
    // -1024 becomes 0xFC00. The origin counts 32 units to a texel and the steps 1024, so 96 * 32
    // is the right-hand edge of a picture 96 texels wide.
    auto half = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v)); };
    return {{0xE4000000u | field(x1) << 12 | field(y1), field(x0) << 12 | field(y0)},
            {0xE1000000u, half(s) << 16 | half(t)},
            {0xF1000000u, half(ds) << 16 | half(dt)}};
}

// Keeps each 0xE4 command together with the two that follow it, since those carry the texture
// origin and the steps. Six rectangles therefore come back as 18 commands, in drawing order.
std::vector<DisplayCommand> Rectangles(const std::vector<DisplayCommand>& d) {
    std::vector<DisplayCommand> out;
    // Adding to i, not subtracting from the unsigned size, keeps lists shorter than three commands
    // from underflowing. It also guarantees that both followers exist.
    for (std::size_t i = 0; i + 2 < d.size(); ++i) {
        if ((d[i].w0 >> 24) == 0xE4) {
            out.insert(out.end(), d.begin() + static_cast<std::ptrdiff_t>(i),
                       d.begin() + static_cast<std::ptrdiff_t>(i) + 3);
        }
    }
    return out;
}

// Image 0 is 96 x 112 16-bit; the node sits at (100, 50) under the root.
class StripImage : public AcademyTest {
  protected:
    // The last argument of MakeImage picks the texel size: 0 to 3 stand for 4, 8, 16 and 32 bits,
    // as the case names of the first test show. The list order gives the image indices used there.
    StripImage() {
        AddImageGroup(kImages, {MakeImage(96, 112, 0, 2), MakeImage(32, 64, 0, 2), MakeImage(96, 30, 0, 0),
                                MakeImage(96, 43, 0, 1), MakeImage(64, 16, 0, 3), MakeImage(2100, 2, 0, 1),
                                MakeImage(1025, 1, 0, 3)});
        mRoot = Root();
        mNode = Image(mRoot, kNode, 100, 50, kImages, 0, 96, 112);
    }

    // Marks first, so that the result holds this drawing's commands and nothing from earlier in
    // the test.
    std::vector<DisplayCommand> Frame() {
        Mark();
        UiNode_Draw(mRoot);
        return Drawn();
    }
    const std::uint8_t* Pixels(int image) {
        return static_cast<const std::uint8_t*>(Image_GetPixels(Image_Get(kImages, image)));
    }

    UiNode* mRoot = nullptr;
    UiNode* mNode = nullptr;
    AcademyStripImage mRec{};
};

// The expected rows fit a load of 4096 bytes. Image 0 has rows of 96 * 2 = 192 bytes, 4096 / 192
// gives 21, made even 20, and 112 rows are five strips of 20 with 12 left. Image 5 has rows of
// 2100 bytes, so one fits and is not rounded down to zero; image 6 needs 4100 bytes for a row and
// gets none.
TEST_F(StripImage, StripsHoldAtMostALoadOfEvenRows) {
    struct Case {
        const char* what;
        std::uint16_t image;
        std::int16_t rows, strips, rest;
    };
    const Case cases[] = {
        {"96 x 112 16-bit: 21 rows made even", 0, 20, 5, 12},
        {"a height that divides evenly", 1, 64, 1, 0},
        {"4-bit rows of 48 bytes", 2, 84, 0, 30},
        {"8-bit rows of 96 bytes", 3, 42, 1, 1},
        {"32-bit rows of 256 bytes", 4, 16, 1, 0},
        {"one row a load stays one", 5, 1, 2, 0},
        {"a row larger than a load draws nothing", 6, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The index has to change before the binding, which works out the strips. The node's own
        // size stays 96 x 112, so the differing results come from the image and not from the node.
        reinterpret_cast<UiImageNode*>(mNode)->index = c.image;
        AcademyLib_BindNodeCopy(mRoot, kNode, &mRec);
        EXPECT_EQ(mRec.rowsPerStrip, c.rows);
        EXPECT_EQ(mRec.strips, c.strips);
        EXPECT_EQ(mRec.restRows, c.rest);
        if (c.rows == 0) {
            EXPECT_TRUE(Rectangles(Frame()).empty());
        }
    }
}

// Covers what a binding sets up: the record gets the copy, the size, the mirror bits and a neutral
// transform, while the live node gets the callback and loses its shown flag.
TEST_F(StripImage, BindingCopiesTheNodeAndTakesOverItsPicture) {
    mNode->mirror = 1;
    AcademyLib_BindNodeCopy(mRoot, kNode, &mRec);
    EXPECT_EQ(mNode->callback, &AcademyLib_StripImageCallback);
    EXPECT_EQ(reinterpret_cast<const UiNode*>(mRec.nodeCopy)->name, kNode);
    EXPECT_EQ(mRec.width, 96);
    EXPECT_EQ(mRec.height, 112);
    // Bit 0 of the node's mirror value is the horizontal flag; the next test uses 3 for both
    // directions.
    EXPECT_EQ(mRec.mirrorS, 1);
    EXPECT_EQ(mRec.mirrorT, 0);
    EXPECT_EQ(mRec.colour, 0xFFFFFFFFu);
    EXPECT_EQ(mRec.scaleX, 1.0f);
    // The centre is the node's position plus half the picture: 100 + 96 / 2 = 148 and 50 + 112 / 2
    // = 106.
    EXPECT_EQ(mRec.centreX, 148.0f);
    EXPECT_EQ(mRec.baseY, 106.0f);
    EXPECT_EQ(mRec.deferred, 0);
    EXPECT_EQ(mNode->flags & UI_NODE_SHOWN, 0) << "the strips replace the node's picture";

    AcademyStripImage absent{};
    // A value that neither outcome would leave in place: zeroing gives 0 and a successful binding
    // gives 1.
    absent.scaleX = 5.0f;
    AcademyLib_BindNodeCopy(mRoot, UI_NAME('n', 'o', 'n', 'e'), &absent);
    EXPECT_EQ(absent.scaleX, 0.0f) << "zeroed, nothing bound";
}

TEST_F(StripImage, StripsAreDrawnScaledAboutTheCentreMirroredAndCut) {
    // At scale 1 the picture covers (100, 50)-(196, 162): quarter pixels (400, 200)-(784, 648);
    // strips of 20 rows are 80 quarter pixels high, the rest 48.
    std::vector<DisplayCommand> plain, mirrored, cut;
    for (int k = 0; k < 5; ++k) {
        auto r = QuarterRect(400, 200 + 80 * k, 784, 280 + 80 * k, 0, 0, 1024, 1024);
        plain.insert(plain.end(), r.begin(), r.end());
        // Mirrored, strip 0 lands at the bottom, from 248 + 320 = 568 to 648, and later strips go
        // upward. The texture origin starts at the far edge, column 96 and row 20, because the
        // steps run backwards.
        r = QuarterRect(400, 248 + 80 * (4 - k), 784, 328 + 80 * (4 - k), 96 * 32, 20 * 32, -1024, -1024);
        mirrored.insert(mirrored.end(), r.begin(), r.end());
    }
    auto rest = QuarterRect(400, 600, 784, 648, 0, 0, 1024, 1024);
    plain.insert(plain.end(), rest.begin(), rest.end());
    // The 12 left-over rows end up on top when mirrored, so their 48 quarter pixels push the full
    // strips down from 200 to 248.
    rest = QuarterRect(400, 200, 784, 248, 96 * 32, 12 * 32, -1024, -1024);
    mirrored.insert(mirrored.end(), rest.begin(), rest.end());
    // Centred at (10, 20): 38 columns and 36 rows fall off the screen; the strips above the top edge
    // are written at it, the texture origin moves on by what is cut off.
    for (int k = 0; k < 5; ++k) {
        // The top edge is (20 - 56) * 4 = -144. Strip 0 spans -144 to -64 and collapses to zero
        // height at the edge, strip 1 spans -64 to 16 and is cut, and strips 2 to 4 are whole.
        const int y0 = -144 + 80 * k, y1 = y0 + 80;
        // A quarter pixel is 8 origin units at scale 1. Strip 1 loses 64 quarter pixels, which
        // gives 512 units or 16 rows.
        const int t = y0 < 0 ? -y0 * 1024 / 128 : 0;
        auto r = QuarterRect(0, y0 < 1 ? 0 : y0, 232, y1 < 1 ? 0 : y1, 38 * 32, t, 1024, 1024);
        cut.insert(cut.end(), r.begin(), r.end());
    }
    rest = QuarterRect(0, 256, 232, 304, 38 * 32, 0, 1024, 1024);
    cut.insert(cut.end(), rest.begin(), rest.end());

    struct Case {
        const char* what;
        std::uint8_t mirror;
        float cx, cy;
        const std::vector<DisplayCommand>& rects;
    };
    const Case cases[] = {
        {"plain", 0, 148, 106, plain},
        {"mirrored both ways: strips stacked in reverse below the rest", 3, 148, 106, mirrored},
        {"cut at the left and top edges", 0, 10, 20, cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The binding copies the mirror value, so it must be set first. The centre and colour are
        // the other way round: binding resets them, so they are overwritten afterwards.
        mNode->mirror = c.mirror;
        AcademyLib_BindNodeCopy(mRoot, kNode, &mRec);
        mRec.centreX = c.cx;
        mRec.centreY = c.cy;
        mRec.colour = 0x11223344u;
        const std::vector<DisplayCommand> d = Frame();
        EXPECT_EQ(Rectangles(d), c.rects);
        // One colour command serves all six rectangles.
        EXPECT_EQ(OfOp(d, 0xFB), (std::vector<DisplayCommand>{{0xFB000000u, 0x11223344u}}));
        // Strip k's texels, then the rest's.
        const std::vector<DisplayCommand> loads = OfOp(d, 0xFD);
        // Six loads are expected in each case, even where a strip is cut away completely.
        // Mirroring changes where a strip is placed but not the order of loading: load k starts k
        // * 3840 bytes into the picture, and the rest follows 100 rows in.
        ASSERT_EQ(loads.size(), 6u);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(loads[k].w1, reinterpret_cast<std::uintptr_t>(Pixels(0) + k * 96 * 20 * 2)) << k;
        }
    }
}

TEST_F(StripImage, ScaleSetsTheSizeAndStepsAndZeroDrawsNothing) {
    AcademyLib_BindNodeCopy(mRoot, kNode, &mRec);
    mRec.scaleX = mRec.scaleY = 1.3f;
    // 96 x 1.3 = 124.8 pixels wide, 499 quarter pixels, about the centre (148, 106).
    std::vector<DisplayCommand> d = Rectangles(Frame());
    ASSERT_EQ(d.size(), 18u);
    // Half of 499 is taken as 249, so the left edge is 592 - 249 = 343 and the right one 343 + 499
    // = 842. The height is 582, so the top is 424 - 291 = 133, and a strip of 20 rows is 104 high.
    // The step is 1024 / 1.3, cut to 787.
    EXPECT_EQ(std::vector<DisplayCommand>(d.begin(), d.begin() + 3),
              QuarterRect(343, 133, 842, 237, 0, 0, 787, 787));

    // Each pass sets one axis to zero and the other to 1, so either zero alone must suppress the
    // whole output, the colour command included.
    for (const float zero : {0.0f, 1.0f}) {
        mRec.scaleX = zero;
        mRec.scaleY = 1.0f - zero;
        EXPECT_TRUE(Frame().empty()) << zero;
    }
}

// Drawing is split in two here: the tree's drawing fills the side list, and a later call places
// it. The placing call uses the list up, so the tree has to be drawn again before another
// placement.
TEST_F(StripImage, TheDeferredFormPlacesThisFramesSideListOnce) {
    AcademyLib_BindNodeCopyDeferred(mRoot, kNode, &mRec);
    EXPECT_EQ(mRec.deferred, 1);
    EXPECT_TRUE(Frame().empty()) << "the tree's drawing records into the side list";
    ASSERT_NE(mRec.sideList, nullptr);
    // A fresh mark separates the placing call from the recording. Written then counts the single
    // call, while Drawn also shows the commands inside the called list.
    Mark();
    AcademyLib_DrawDeferredStrip(&mRec);
    EXPECT_EQ(Written().size(), 1u) << "one call of the side list";
    const std::vector<DisplayCommand> placed = Drawn();
    EXPECT_EQ(Rectangles(placed).size(), 18u);

    Mark();
    AcademyLib_DrawDeferredStrip(&mRec);
    EXPECT_TRUE(Written().empty()) << "a frame that recorded nothing places nothing";

    // A full display-list buffer has no room for the side list: nothing is recorded or drawn.
    ASSERT_NE(Gfx_AllocDynamic(8), nullptr);
    // Takes what is left in steps of 8 until the allocator refuses, so the next frame finds no
    // room for its list.
    while (Gfx_AllocDynamic(8) != nullptr) {
    }
    EXPECT_TRUE(Frame().empty());
    // The pointer has to be null after a failed recording, because the placing call would
    // otherwise have a list to place that this frame did not record.
    EXPECT_EQ(mRec.sideList, nullptr);
    Mark();
    AcademyLib_DrawDeferredStrip(&mRec);
    EXPECT_TRUE(Written().empty());
}

// Each squash holds one edge still by moving the centre. For squash down at step 0 the half height
// is 56 * 1.3 = 72.8, and 89.2 + 72.8 = 162 is the unscaled bottom edge. Up holds the top at 50,
// right holds 196 and left holds 100.
TEST_F(StripImage, ScaleAnimationsAtStepsZeroFourAndEight) {
    SyntheticSineTable sines;
    AcademyLib_BindNodeCopy(mRoot, kNode, &mRec);
    using Animation = void (*)(AcademyStripImage*, std::uint16_t);
    struct Case {
        const char* what;
        Animation animation;
        // Scale x, scale y, centre x, centre y at steps 0, 4 and 8.
        float values[3][4];
    };
    // The picture is 96 x 112, bound about (148, 106).
    const Case cases[] = {
        {"pulse",
         AcademyLib_PulseNodeScale,
         {{1.2f, 1.2f, 148, 106}, {1, 1, 148, 106}, {0.8f, 0.8f, 148, 106}}},
        {"squash down",
         AcademyLib_SquashNodeDown,
         {{0.7f, 1.3f, 148, 89.2f}, {1, 1, 148, 106}, {1.3f, 0.7f, 148, 122.8f}}},
        {"squash up",
         AcademyLib_SquashNodeUp,
         {{0.7f, 1.3f, 148, 122.8f}, {1, 1, 148, 106}, {1.3f, 0.7f, 148, 89.2f}}},
        {"squash right",
         AcademyLib_SquashNodeRight,
         {{0.7f, 1.3f, 162.4f, 106}, {1, 1, 148, 106}, {1.3f, 0.7f, 133.6f, 106}}},
        {"squash left",
         AcademyLib_SquashNodeLeft,
         {{0.7f, 1.3f, 133.6f, 106}, {1, 1, 148, 106}, {1.3f, 0.7f, 162.4f, 106}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 3; ++i) {
            // Starts each step from the bound transform, so a value left by the previous step
            // cannot carry over into the expectation.
            AcademyLib_ResetNodeTransform(&mRec, mNode);
            // Steps count modulo 16.
            c.animation(&mRec, static_cast<std::uint16_t>(4 * i + 16));
            const float got[4] = {mRec.scaleX, mRec.scaleY, mRec.centreX, mRec.centreY};
            for (int v = 0; v < 4; ++v) {
                EXPECT_NEAR(got[v], c.values[i][v], 1e-4) << "step " << 4 * i << " value " << v;
            }
        }
    }
}

// With a last argument of 1 the scale is set from the step; with 0 the step is not followed and
// the scale moves 0.05 nearer to 1.
TEST_F(StripImage, EasingMovesEachScaleTowardOneAndLandsOnIt) {
    SyntheticSineTable sines;
    AcademyLib_BindNodeCopy(mRoot, kNode, &mRec);
    AcademyLib_SquashOrEaseDown(&mRec, 0, 1);
    EXPECT_NEAR(mRec.scaleY, 1.3f, 1e-6);
    std::vector<float> ys;
    // Six moves of 0.05 cover the distance from 1.3 to 1. The seventh call leaves room for a
    // rounding remainder, after which the value must be exactly 1.
    for (int i = 0; i < 7; ++i) {
        AcademyLib_SquashOrEaseDown(&mRec, 0, 0);
        ys.push_back(mRec.scaleY);
        // The bottom edge stays: the centre is recomputed from the eased scale.
        EXPECT_NEAR(mRec.centreY, 106.0f + (1.0f - mRec.scaleY) * 56.0f, 1e-4);
    }
    EXPECT_NEAR(ys[0], 1.25f, 1e-5);
    EXPECT_EQ(ys[6], 1.0f) << "lands exactly on 1";
    EXPECT_EQ(mRec.scaleX, 1.0f);

    // The same from below 1: step 8 gives 0.7 and one call gives 0.75. The top edge is the one
    // held here, as 92 - 42 = 50.
    AcademyLib_SquashOrEaseUp(&mRec, 8, 1);
    EXPECT_NEAR(mRec.scaleY, 0.7f, 1e-6);
    AcademyLib_SquashOrEaseUp(&mRec, 8, 0);
    EXPECT_NEAR(mRec.scaleY, 0.75f, 1e-5);
    EXPECT_NEAR(mRec.centreY, 106.0f - 0.25f * 56.0f, 1e-4);
}

TEST_F(StripImage, AFollowingStripTakesItsCentreFromTheLiveNode) {
    AcademyLib_BindNodeCopy(mRoot, kNode, &mRec);
    mRec.follow = 1;
    // The node moves after the binding, so a strip that kept its bound centre would still be drawn
    // about (148, 106).
    mNode->x = 0;
    mNode->y = 0;
    const std::vector<DisplayCommand> d = Rectangles(Frame());
    // The centre is refreshed by the drawing, so it can be checked only after Frame: 0 + 96 / 2 =
    // 48.
    EXPECT_EQ(mRec.centreX, 48.0f);
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(std::vector<DisplayCommand>(d.begin(), d.begin() + 3),
              QuarterRect(0, 0, 384, 80, 0, 0, 1024, 1024));
}

} // namespace
} // namespace StripImageCases
} // namespace KorvaneTest
