// Rectangles and backgrounds: empty and inclusive corners, texture coordinates, the nine-piece
// split, the wide-picture rules, the 2D lock, depth and render-target fills, 2D interpolation,
// image rectangles, backgrounds and object sprites.

#include "RenderTargetFixture.h"

#include "support/AllocationCount.h"

#include <cmath>
#include <cstring>

namespace KorvaneTest {
namespace {

using Orro::TransformedVertex;

// Values for the high word of the other modes. The first three choose the cycle type in the same
// two bits, so only one of them can be used at a time; kBilinear lies in other bits and is added
// with |.
constexpr std::uint32_t kOneCycle = 0, kCopy = 2u << 20, kFill = 3u << 20, kBilinear = 2u << 12;

class Rectangles : public RenderTargetTest {
  protected:
    Rectangles() {
        mApi.KeepBatches = true;
        mApi.InputCount = 0;
    }
    Orro::DisplayProcessorState& Dp() { return *mInterpreter->mDisplay; }
    // Picture, output and window get the same size, and the aspect has to be set along with them
    // because the wide-picture rules depend on it: 640 x 360 gives about 1.78, 320 x 240 about
    // 1.33.
    void Picture(std::uint32_t width, std::uint32_t height) {
        In().mPictureWidth = In().mOutputWidth = In().mWindowWidth = width;
        In().mPictureHeight = In().mOutputHeight = In().mWindowHeight = height;
        In().mAspect = static_cast<float>(width) / static_cast<float>(height);
    }
    void Modes(std::uint32_t otherH) { Dp().otherModeH = otherH; }
    // Triangles wait in a buffer, so they are submitted before the counter is read. The counter
    // runs on over several calls; a test that wants the number for one rectangle sets it to 0
    // first.
    std::size_t Triangles() {
        In().SubmitVertexBuffer();
        return mApi.DrawnTriangles;
    }
    // Corner 0 is the upper left, 1 the lower left and 2 the lower right. Each piece drawn
    // overwrites these four vertices, so after a split rectangle they belong to its last piece.
    const TransformedVertex& V(int corner) { return In().mGeometry->vertices[64 + corner]; }
    // Corners are in quarter pixels, s and t in 32nds of a texel. A step of 1024 is one texel per
    // pixel, except in copy mode, where dsdx needs 4096 for that.
    void Rect(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry, std::int16_t s = 0,
              std::int16_t t = 0, std::int16_t dsdx = 1024, std::int16_t dtdy = 1024, bool flip = false) {
        In().TextureRectangle(ulx, uly, lrx, lry, 0, s, t, dsdx, dtdy, flip);
    }
    // x of a native 10.2 coordinate as the emitter writes it on this picture.
    float NdcX(std::int32_t c) { return In().AspectAdjustX(static_cast<float>(c) / 640.0f - 1.0f); }
};

TEST_F(Rectangles, TextureRectangleEdgeCases) {
    // Each piece is two triangles: nine pieces give 18, and six, without the middle row, give 12.
    // Splitting needs bilinear filtering, a step of one texel per pixel and a start on a whole
    // texel; s = 16 is half a texel and fails the last condition.
    struct Case {
        const char* what;
        std::uint32_t modes;
        std::int32_t ulx, uly, lrx, lry;
        std::int16_t s, dsdx;
        std::size_t triangles;
    };
    const Case cases[] = {
        {"an empty one-cycle rectangle", kOneCycle, 0, 0, 0, 0, 0, 1024, 0},
        {"the same in copy mode is one pixel", kCopy, 0, 0, 0, 0, 0, 4096, 2},
        {"bilinear whole texels: nine pieces", kOneCycle | kBilinear, 40, 40, 80, 80, 0, 1024, 18},
        {"point sampled: one piece", kOneCycle, 40, 40, 80, 80, 0, 1024, 2},
        {"bilinear half a texel in: one piece", kOneCycle | kBilinear, 40, 40, 80, 80, 16, 1024, 2},
        {"bilinear one pixel high: no middle row", kOneCycle | kBilinear, 40, 40, 80, 44, 0, 1024, 12},
        {"bilinear scaled: one piece", kOneCycle | kBilinear, 40, 40, 80, 80, 0, 512, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mApi.DrawnTriangles = 0;
        Modes(c.modes);
        Rect(c.ulx, c.uly, c.lrx, c.lry, c.s, 0, c.dsdx);
        EXPECT_EQ(Triangles(), c.triangles);
    }
}

TEST_F(Rectangles, TextureCoordinatesFollowTheSteps) {
    // 16 pixels at 32 units per texel give s1 = 512, and 8 pixels give t1 = 256. Copy mode makes
    // it 17 x 9 pixels, hence 544 and 288. Steps of zero move the start by half a texel, 64 + 16 =
    // 80 and 32 + 16 = 48. With flip, s runs along the 8 rows and t along the 16 columns.
    struct Case {
        const char* what;
        std::uint32_t modes;
        std::int16_t s, t, dsdx, dtdy;
        bool flip;
        float s0, t0, s1, t1;
    };
    // (0, 0)-(64, 32): 16 x 8 pixels; copy mode adds the inclusive pixel.
    const Case cases[] = {
        {"one texel per pixel", kOneCycle, 0, 0, 1024, 1024, false, 0, 0, 512, 256},
        {"copy mode 4096 is one texel per pixel", kCopy, 0, 0, 4096, 1024, false, 0, 0, 544, 288},
        {"zero steps sample texel centres", kOneCycle, 64, 32, 0, 0, false, 80, 48, 80, 48},
        {"flipped swaps the axes", kOneCycle, 0, 0, 1024, 1024, true, 0, 0, 256, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Modes(c.modes);
        Rect(0, 0, 64, 32, c.s, c.t, c.dsdx, c.dtdy, c.flip);
        EXPECT_EQ(V(0).u, c.s0);
        EXPECT_EQ(V(0).v, c.t0);
        EXPECT_EQ(V(2).u, c.s1);
        EXPECT_EQ(V(2).v, c.t1);
        // Without flip the lower-left corner has s0, t1; with flip s1, t0.
        EXPECT_EQ(V(1).u, c.flip ? c.s1 : c.s0);
    }
}

TEST_F(Rectangles, TheNinePiecesSampleTheEdgeTexelCentres) {
    Modes(kOneCycle | kBilinear);
    Rect(40, 40, 80, 80);
    // The last piece drawn is the lower-right corner: its coordinates are those of the last texel.
    EXPECT_EQ(V(0).u, 320 - 16);
    // 40 quarter pixels are 10 texels, which end at 320, so the centre of the last one is 304.
    // Both corners have the same u, so the piece does not blend with a texel beyond the edge.
    EXPECT_EQ(V(2).u, 320 - 16);
    // The corner piece is half a pixel wide, from 78 to 80.
    EXPECT_FLOAT_EQ(V(0).x, NdcX(78));
    EXPECT_FLOAT_EQ(V(2).x, NdcX(80));
}

TEST_F(Rectangles, FullWidthBackgroundsWidenAndPatternsStayInPhase) {
    Picture(640, 360);
    // dsdx 0: one column of texels, from the left edge to the right, over half the screen.
    Rect(0, 0, 1276, 600, 0, 0, 0, 1024);
    // The rectangle now reaches a full screen width past both sides. A 640 x 360 picture shows
    // only about 213 units more on each side than a 4:3 one, so the margins are covered.
    EXPECT_FLOAT_EQ(V(0).x, NdcX(-1280));
    EXPECT_FLOAT_EQ(V(2).x, NdcX(2560));
    EXPECT_TRUE(Orro::GetWidePatternUsed());
    EXPECT_FALSE(Orro::GetCommandMarks().RectWidened) << "set only while it is drawn";

    // A wrapping 32-texel pattern keeps its phase at the new left edge.
    Orro::SetWidePatternUsed(false);
    // The flag stays set until someone clears it, so it was cleared above to let the second
    // rectangle prove itself. A maskS of 5 makes the pattern 2^5 = 32 texels long, which is 1024
    // units of s.
    Orro::TileDescriptor& tile = Dp().tiles[0];
    tile.maskS = 5;
    tile.cmS = 0;
    Rect(-16, 0, 1276, 600, 0, 0, 1024, 1024);
    EXPECT_FLOAT_EQ(V(0).x, NdcX(-1280));
    // s -= ((1024 x (-16 + 1280)) >> 7) mod 1024 = 10112 mod 1024 = 896.
    EXPECT_EQ(V(0).u, -896);
    EXPECT_TRUE(Orro::GetWidePatternUsed());
}

TEST_F(Rectangles, SideMarginPiecesOnAWidePicture) {
    // Margin pieces are dropped on a wide picture when they lie within 16 units, that is 4 pixels,
    // of the screen's edge. One that reaches to 20 is drawn, and so is one with anchor 2; at 4:3
    // the rule does not apply.
    struct Case {
        const char* what;
        std::uint32_t width, height;
        std::int32_t hud;
        std::int32_t ulx, lrx;
        std::size_t triangles;
    };
    const Case cases[] = {
        {"wholly in the left margin", 640, 360, 0, 0, 16, 0},
        {"wholly in the right margin", 640, 360, 0, 1264, 1280, 0},
        {"left margin with anchor 2", 640, 360, 2, 0, 16, 2},
        {"left margin with anchor -1", 640, 360, -1, 0, 16, 0},
        {"past the margin", 640, 360, 0, 0, 20, 2},
        {"on a 4:3 picture", 320, 240, 0, 0, 16, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture(c.width, c.height);
        // The anchor lasts beyond the rectangle, so each case sets its own.
        Orro::GetCommandMarks().HudAnchor = c.hud;
        mApi.DrawnTriangles = 0;
        Rect(c.ulx, 100, c.lrx, 160);
        EXPECT_EQ(Triangles(), c.triangles);
    }
    // Anchor 0 cuts a piece reaching past the screen's left edge and moves s along.
    Picture(640, 360);
    Orro::GetCommandMarks().HudAnchor = 0;
    Rect(-40, 100, 200, 160);
    EXPECT_FLOAT_EQ(V(0).x, NdcX(0));
    // The 40 units cut off are 10 pixels, so s has to start 10 texels further in, at 320. Without
    // that the visible part of the texture would slide to the right.
    EXPECT_EQ(V(0).u, (40 * 1024) >> 7);
}

TEST_F(Rectangles, MostlyTwoDimensionalFramesLockAsTwoDimensionalScreens) {
    struct Case {
        const char* what;
        bool scene3d;
        const char* envSwitch;
        bool locked;
    };
    const Case cases[] = {
        {"90 % covered", false, nullptr, true},
        {"after a 3D scene", true, nullptr, false},
        {"switched off", false, "PORT_NO_2D_LOCK", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held by a pointer so that the switch exists only in the case that names one, and lasts
        // to the end of that pass. ScopedSwitch cannot be copied or left empty.
        std::unique_ptr<ScopedSwitch> env =
            c.envSwitch ? std::make_unique<ScopedSwitch>(c.envSwitch, "1") : nullptr;
        Orro::GetCommandMarks() = Orro::CommandMarks{};
        Orro::GetCommandMarks().SceneMark3d = c.scene3d;
        // Coverage adds up over the rectangles of a run, so it has to start over for each case.
        In().ResetRectangleRunMarks();
        // 432 units are 108 of 240 rows, 45 %, which is too little for the lock. The second
        // rectangle continues where this one ends and brings the sum to 90 %.
        Rect(0, 0, 1280, 432);
        EXPECT_FALSE(Orro::GetCommandMarks().Screen2dLock);
        Rect(0, 432, 1280, 864); // 216 of 240 rows
        EXPECT_EQ(Orro::GetCommandMarks().Screen2dLock, c.locked);
    }
}

TEST_F(Rectangles, DepthFillsClearOnlyDepth) {
    mApi.LogCalls = true;
    // Colour and depth image at the same address are what turns a fill into a clearing of depth.
    Dp().colourImage = Dp().depthImage = Address(0x40000);
    In().FillRectangle(0, 0, 1276, 956);
    EXPECT_EQ(mApi.CountOf("ClearDepthRegion"), 0u) << "the whole screen: cleared at every run anyway";
    In().FillRectangle(0, 0, 636, 956);
    // The corner is inclusive, so 636 reaches 640 units, which are 160 pixels, and 956 reaches row
    // 240.
    EXPECT_TRUE(mApi.Logged("ClearDepthRegion 0 0 160 240"));
    EXPECT_EQ(Triangles(), 0u);
}

TEST_F(Rectangles, AFillOverAWholeTargetIsOneClear) {
    mApi.LogCalls = true;
    MakeTarget(0x1000, 64, 48);
    Modes(kFill);
    Dp().fillColour = Orro::ColourRGBA{255, 0, 0, 0};
    // 252 and 188 are the last pixel of 64 x 48, (64 - 1) * 4 and (48 - 1) * 4, and the corner is
    // inclusive in fill mode. The fill colour's alpha of 0 goes into the clear as it is.
    In().FillRectangle(0, 0, 252, 188);
    EXPECT_EQ(mApi.CountOf("ClearColorBuffer 1 0 0 0"), 1u);
    EXPECT_EQ(Triangles(), 0u);
    In().FillRectangle(0, 0, 100, 100);
    // A fill of only part of the target must not clear the rest, so it is drawn as two triangles
    // and the number of clears stays at 1.
    EXPECT_EQ(mApi.CountOf("ClearColorBuffer"), 1u);
    EXPECT_EQ(Triangles(), 2u);
}

TEST_F(Rectangles, FillsTakeTheFillColourAndAreSkippedWhileDrawingIsSkipped) {
    Modes(kFill);
    Dp().fillColour = Orro::ColourRGBA{10, 20, 30, 255};
    In().FillRectangle(4, 4, 40, 40);
    EXPECT_EQ(V(0).r, 10);
    EXPECT_EQ(V(3).a, 255);
    EXPECT_FLOAT_EQ(V(2).x, NdcX(44)) << "inclusive in fill mode";
    EXPECT_EQ(Triangles(), 2u);
    // The setting is process-wide, so it is taken back right after the fill. The triangle count
    // below stays at the 2 of the first fill.
    Orro::SetSkipDrawing(true);
    In().FillRectangle(4, 4, 40, 40);
    Orro::SetSkipDrawing(false);
    EXPECT_EQ(Triangles(), 2u);
}

TEST_F(Rectangles, InBetweenPicturesMoveRectanglesBackAlongTheirMotion) {
    Orro::ElementTables& tables = Orro::GetElementTables();
    const Orro::ElementKey key{0, 40, 40, 0, 0};
    // A real frame records where each occurrence was drawn.
    Rect(100, 100, 140, 140);
    Rect(300, 100, 340, 140);
    // Occurrences of one key are kept in drawing order, and the position in that order is how a
    // later run finds the displacement that belongs to a rectangle.
    ASSERT_EQ(tables.current[key].size(), 2u);
    EXPECT_EQ(tables.current[key][1].x, 300u);

    struct Case {
        const char* what;
        float fraction;
        const char* envValue;
        std::int32_t firstX, secondX;
    };
    const Case cases[] = {
        {"half way: 5 quarter pixels back", 0.5f, nullptr, 95, 300},
        {"a quarter of the way", 0.25f, nullptr, 92, 300},
        {"switched off", 0.5f, "0", 100, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ScopedSwitch> env =
            c.envValue ? std::make_unique<ScopedSwitch>("PORT_INTERP_2D", c.envValue) : nullptr;
        // The numbering of occurrences starts again here. Otherwise the first rectangle of a case
        // would not be number 0 and would miss the displacement {10, 0}.
        In().ResetRectangleRunMarks();
        tables.displacements[key] = {{10, 0}, {0, 0}};
        In().mInterpolationFactor = c.fraction;
        Rect(100, 100, 140, 140);
        // The part of the way still to go is taken back: 10 * (1 - 0.5) = 5 gives 95. At 0.25 it
        // is 7.5, and the position comes out as the whole number 92.
        EXPECT_FLOAT_EQ(V(0).x, NdcX(c.firstX));
        Rect(300, 100, 340, 140);
        EXPECT_FLOAT_EQ(V(0).x, NdcX(c.secondX)) << "its second occurrence did not move";
    }

    // Fill rectangles have keys of their own: kind 1 and the fill colour.
    In().mInterpolationFactor = 1.0f;
    Dp().fillColour = Orro::ColourRGBA{1, 2, 3, 4};
    In().FillRectangle(8, 8, 16, 16);
    // The colour is packed with red in the highest byte and alpha in the lowest. The size is 16 -
    // 8 = 8, because the inclusive pixel is added only in fill mode.
    const Orro::ElementKey fillKey{0, 8, 8, 0x01020304u, 1};
    EXPECT_EQ(tables.current[fillKey].size(), 1u);
}

// A 2D frame as games draw their menus: a picture filled into a 64 x 64 render target and read back
// on leaving it, then texture rectangles on screen, the last of them filtered and split in nine. Once
// the first frames have sized the tables and texture memory, a frame allocates nothing.
TEST_F(Rectangles, ARectangleFrameAllocatesNothingOnceRunning) {
    if (!AllocationCount::Available()) {
        GTEST_SKIP() << "no allocation hooks in this build";
    }
    // Nothing that records for the tests: the probe, the call log, the batches.
    Orro::SetSeamProbeForTests(nullptr);
    mApi.KeepBatches = false;
    mApi.LogCalls = false;
    std::size_t readBacks = 0;
    mApi.PixelReader = [&readBacks](int, std::uint32_t, std::uint32_t, std::uint16_t*) { ++readBacks; };
    KnowScreens();
    alignas(8) static const std::int16_t viewport[8] = {640, 480, 511, 0, 640, 480, 511, 0};
    DisplayListBuilder list;
    list.Op(0xFF, 2u << 19 | 63, Address(0x1000)).Op(0xED, 0, 256u << 12 | 256);
    list.Op(0xEF, kFill, 0).Op(0xF7, 0, 0xF801F801u).Op(0xF6, 252u << 12 | 252, 0);
    // Changing from the 64-pixel target to the 320-pixel screen image is the moment of leaving the
    // target, and so of the one read back in each frame.
    list.Op(0xFF, 2u << 19 | 319, Address(0x80000)).Op(0xED, 0, 1280u << 12 | 960);
    list.MoveMem(8, 0, viewport);
    list.Op(0xEF, kOneCycle, 0);
    list.Op(0xFC, 15u << 20 | 31u << 15 | 7u << 12 | 7u << 9, 15ull << 28 | 1u << 15 | 7u << 12 | 1u << 9);
    // A 16 x 16 RGBA16 texture in tile 0.
    list.Op(0xFD, 2u << 19 | 15, Address(0x40000)).Op(0xF5, 2u << 19, 7u << 24);
    list.Op(0xF3, 0, 7u << 24 | 255u << 12 | 0x100)
        .Op(0xF5, 2u << 19 | 4u << 9, 0)
        .Op(0xF2, 0, 60u << 12 | 60u);
    for (std::uint32_t i = 0; i < 40; ++i) {
        if (i == 30) {
            // From the 31st rectangle on filtering is bilinear. The steps are one texel per pixel
            // and the start is a whole texel, so these ten are split in nine.
            list.Op(0xEF, kBilinear, 0);
        }
        // Spreads the rectangles without random numbers. x stays below 1200 and y below 880, so
        // with their 64 units all of them lie inside the 1280 x 960 screen.
        const std::uint32_t x = (i * 17) % 300 * 4, y = (i * 7) % 220 * 4;
        list.Op(0xE4, (x + 64) << 12 | (y + 64), x << 12 | y).Cmd(0, 0).Cmd(0, 1024u << 16 | 1024u);
    }
    list.EndDl();
    // Warm-up: these frames may allocate while tables and buffers grow to their size.
    for (int frame = 0; frame < 3; ++frame) {
        Run(list);
    }
    const std::size_t readBacksBefore = readBacks;
    const std::size_t trianglesBefore = mApi.DrawnTriangles;
    {
        // Only the runs are inside the counter's scope. The list is built before it and the
        // expectations on read backs and triangles come after it, as those may allocate.
        AllocationCount count;
        for (int frame = 0; frame < 3; ++frame) {
            Run(list);
        }
        EXPECT_EQ(count.Count(), 0);
    }
    EXPECT_EQ(readBacks - readBacksBefore, 3u);
    // 30 plain rectangles of 2 triangles and 10 split ones of 18 make 240 in a frame. This also
    // shows that the frames without allocations really drew.
    EXPECT_EQ(mApi.DrawnTriangles - trianglesBefore, 3u * (30 * 2 + 10 * 18));
}

TEST_F(Rectangles, CopiesOfTheColourImageOntoItselfAreSkipped) {
    const std::uintptr_t image = Address(0x20000);
    In().SetColorImage(0, 2, 319, image);
    Dp().textureImage.width = 320;
    Orro::TileDescriptor& tile = Dp().tiles[0];
    tile.format = 0;
    tile.size = 2;
    // (8, 4) in pixels; one-cycle pass-through of texel 0: colour and alpha a = b, d = texel 0.
    Dp().tmem[0].source = At(0x20000 + (320 * 4 + 8) * 2);
    Dp().combineWord = (1ull << 13) | (1ull << 25);
    Modes(kOneCycle);
    // Its corner 32, 16 is pixel (8, 4), the very place in the colour image the texture was taken
    // from, so drawing would change nothing.
    Rect(32, 16, 96, 48);
    EXPECT_EQ(Triangles(), 0u);
    // One pixel further right the source and the target no longer coincide, and the copy has to be
    // drawn.
    Rect(36, 16, 100, 48);
    EXPECT_EQ(Triangles(), 2u) << "another place";
    ScopedSwitch draw("PORT_DRAW_FB_SELF_COPIES", "1");
    Rect(32, 16, 96, 48);
    EXPECT_EQ(Triangles(), 4u);
}

TEST_F(Rectangles, ImageRectanglesDescribeTheirResourceTile) {
    // In order: the image's width and height, the upper-left corner with its s and t, then the
    // lower-right corner with its own. Corners are in quarter pixels, but s and t are in whole
    // texels, so 1 becomes a u of 32.
    const std::int16_t values[10] = {32, 16, 40, 40, 1, 2, 168, 104, 33, 18};
    In().ImageRectangle(3, values);
    const Orro::TileDescriptor& tile = Dp().tiles[3];
    EXPECT_EQ(tile.size, 1);
    EXPECT_EQ(tile.line, 32u);
    EXPECT_EQ(tile.lrs, 128.0f);
    // One byte per texel, which agrees with a line of 32 bytes for 32 texels.
    EXPECT_EQ(Dp().tmem[tile.slot].size, 32u * 16u);
    EXPECT_EQ(V(0).u, 32);
    EXPECT_EQ(V(2).v, 18 * 32);
    EXPECT_EQ(Dp().firstTile, 0) << "the first tile only for the draw";
    EXPECT_EQ(Triangles(), 2u);
}

TEST_F(Rectangles, BackgroundsBecomeTextureRectangles) {
    struct Record {
        std::uint16_t imageX, imageW;
        std::int16_t frameX;
        std::uint16_t frameW, imageY, imageH;
        std::int16_t frameY;
        std::uint16_t frameH;
        std::uint64_t image;
        std::uint16_t load;
        std::uint8_t format, size;
        std::uint16_t palette, flip;
    };
    // The interpreter gets only the address of the record, so its layout has to match byte for
    // byte. The size check catches padding that would move the fields behind image.
    static_assert(sizeof(Record) == 32);
    // The image is 256 x 128 in quarter texels, so 64 x 32 texels of two bytes.
    std::vector<std::uint8_t> pixels(64 * 32 * 2, 0);
    Record bg{8, 256, 16, 640, 4, 128, 20, 400, reinterpret_cast<std::uintptr_t>(pixels.data()),
              0, 0,   2,  0,   0};

    // The expected numbers are the two corners, tile, s, t, the two steps and flip. imageX 8 is in
    // quarter texels and becomes s = 8 * 8 = 64. Flipped, s starts from the other end at (256 - 8)
    // * 8 = 1984 and the step is negative. Copy mode takes its size from the image, less the
    // inclusive pixel.
    struct Case {
        const char* what;
        bool copy;
        bool flip;
        std::vector<std::int64_t> rectangle;
    };
    const Case cases[] = {
        {"copy", true, false, {16, 20, 16 + 256 - 4, 20 + 128 - 4, 0, 64, 32, 4096, 1024, 0}},
        {"copy, flipped",
         true,
         true,
         {16, 20, 16 + 256 - 4, 20 + 128 - 4, 0, (256 - 8) * 8, 32, -4096, 1024, 0}},
        {"one cycle: the frame fields are the corner",
         false,
         false,
         {16, 20, 640, 400, 0, 64, 32, 1024, 1024, 0}},
        {"one cycle, flipped", false, true, {16, 20, 640, 400, 0, (256 - 8) * 8, 32, -1024, 1024, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordedSeams().clear();
        bg.flip = c.flip ? 1 : 0;
        if (c.copy) {
            In().DrawBackgroundCopy(reinterpret_cast<std::uintptr_t>(&bg));
        } else {
            In().DrawBackground1Cycle(reinterpret_cast<std::uintptr_t>(&bg));
        }
        const auto rects = SeamsNamed("TextureRectangle");
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0], c.rectangle);
        EXPECT_EQ(Dp().textureImage.address, pixels.data());
    }
    RecordedSeams().clear();
    bg.imageH = 0;
    In().DrawBackgroundCopy(reinterpret_cast<std::uintptr_t>(&bg));
    EXPECT_TRUE(SeamsNamed("TextureRectangle").empty()) << "an empty image draws nothing";

    // Damaged data may hold a console address, or one no process maps, where the image should be:
    // it is never read as a resource path (or as anything else).
    bg.imageH = 128;
    for (const std::uint64_t image :
         {std::uint64_t{0x350900}, std::uint64_t{0x10000}, std::uint64_t{0x0000900000000000}}) {
        SCOPED_TRACE(image);
        bg.image = image;
        In().DrawBackground1Cycle(reinterpret_cast<std::uintptr_t>(&bg));
        In().DrawBackgroundCopy(reinterpret_cast<std::uintptr_t>(&bg));
        // The value is kept as the texture address just as it came, and neither call has to read
        // from it.
        EXPECT_EQ(Dp().textureImage.address, reinterpret_cast<const std::uint8_t*>(image));
    }

    // A record's palette is a whole word, the tile's palette field four bits: a colour-indexed
    // background with a wider word draws with the field's palette, and nothing reads past the two
    // palette halves.
    bg.image = reinterpret_cast<std::uintptr_t>(pixels.data());
    bg.format = 2;
    bg.size = 0;
    Modes(2u << 14);
    for (const std::uint16_t palette : {std::uint16_t{0x1F}, std::uint16_t{0xFFFF}}) {
        SCOPED_TRACE(palette);
        bg.palette = palette;
        for (const bool copy : {false, true}) {
            RecordedSeams().clear();
            copy ? In().DrawBackgroundCopy(reinterpret_cast<std::uintptr_t>(&bg))
                 : In().DrawBackground1Cycle(reinterpret_cast<std::uintptr_t>(&bg));
            EXPECT_EQ(SeamsNamed("TextureRectangle").size(), 1u);
            // Both words end in the same four bits: 0x1F and 0xFFFF are cut to 0x0F.
            EXPECT_EQ(Dp().tiles[0].palette, 0x0F);
            // Imports the texture explicitly, so the palette is used with the shortened number for
            // both words.
            In().ImportTexture(0, 0, false);
        }
    }
}

TEST_F(Rectangles, ObjectSpritesScaleInFloatsAndAZeroScaleDrawsNothing) {
    struct Case {
        // The scale is texels per pixel with 1024 as one, so a larger value makes a smaller
        // sprite: 32 * 1024 / 512 = 64 pixels, and 2048 gives 16. An lrx of -1 stands for no
        // rectangle at all.
        std::uint16_t scale;
        std::int64_t lrx;
    };
    // x 40 (10 pixels), 32 pixels of image.
    const Case cases[] = {{1024, (32 + 10) * 4}, {512, (64 + 10) * 4}, {2048, (16 + 10) * 4}, {0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        RecordedSeams().clear();
        std::uint8_t record[14] = {};
        const std::int16_t x = 40, y = 8;
        // Image sizes carry five fractional bits, unlike x and y, which are in quarter pixels.
        const std::uint16_t imageW = 32 << 5, imageH = 16 << 5;
        // The fields are copied in at their byte offsets because a plain byte array need not be
        // aligned for 16-bit access. Bytes 6 and 7 stay zero.
        std::memcpy(record, &x, 2);
        std::memcpy(record + 2, &c.scale, 2);
        std::memcpy(record + 4, &imageW, 2);
        std::memcpy(record + 8, &y, 2);
        std::memcpy(record + 10, &c.scale, 2);
        std::memcpy(record + 12, &imageH, 2);
        In().DrawObjectSprite(reinterpret_cast<std::uintptr_t>(record));
        const auto rects = SeamsNamed("TextureRectangle");
        if (c.lrx < 0) {
            EXPECT_TRUE(rects.empty());
            // A scale of zero would mean dividing by it, so there is no rectangle whose numbers
            // could be looked at.
            continue;
        }
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0][2], c.lrx);
        // The sprite's scale is passed on unchanged as the texture step, which keeps the whole
        // image stretched over the rectangle.
        EXPECT_EQ(rects[0][7], static_cast<std::int16_t>(c.scale));
    }
}

} // namespace
} // namespace KorvaneTest
