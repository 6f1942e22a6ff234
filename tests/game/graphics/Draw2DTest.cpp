// The 2D primitives as command words: the clipped rectangle in its plain and wide forms, texture
// loads by format, the pixel blocks, the full-screen picture and the window boxes.

#include "game/graphics/TexturedRects.h"
#include "game/graphics/WindowBoxes.h"
#include "../DisplayListReader.h"
#include "../GameFixtures.h"

#include "game/graphics/GfxRecords.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using KorvaneTest::FrameList;

// Checks 2D drawing by the command words it leaves in a display list, without rendering anything.
// A test sets the scissor box, calls Mark to remember the list's write position, draws, and
// compares everything written since then with words packed by hand. Short sequences are compared
// whole, while long ones are filtered by opcode and checked by position. Host gives the form in
// which an image's address appears in a command. The write position, scissor and screen mode are
// shared state, so Mark has to come after any set-up whose words should not count.
std::uint64_t Host(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// The opcode sits in bits 24 to 31 of the first word: 0xE4050078 gives 0xE4.
std::uint32_t Op(const DisplayCommand& c) {
    return static_cast<std::uint32_t>(c.w0 >> 24);
}

// A frame being written over a 320 x 240 render target whose scissor box is the test's.
class Draw2D : public ::testing::Test {
  protected:
    Draw2D() { Gfx_SetRenderTarget(&gDlCursor, &mTarget); }
    // Runs before the members are destroyed, so the screen state is reset while the render target
    // still exists.
    ~Draw2D() override { Screen_ResetForTests(); }

    void Scissor(int x, int y, int w, int h) { Gfx_SetScissor(&gDlCursor, x, y, w, h); }
    // Needed before Written or OfOp, since mMark is null until then. A later call starts a new
    // span and drops the earlier commands from view.
    void Mark() { mMark = gDlCursor; }
    std::vector<DisplayCommand> Written() const { return mFrame.Since(mMark); }
    std::vector<DisplayCommand> Drawn() const { return KorvaneTest::DisplayListReader::Run(mMark, gDlCursor); }
    // Keeps the order of writing, so index n is the nth piece drawn. It sees a call to another
    // list as one 0xDE command, not the commands inside that list.
    std::vector<DisplayCommand> OfOp(std::uint32_t op) const {
        std::vector<DisplayCommand> out;
        for (const DisplayCommand& c : Written()) {
            if (Op(c) == op) {
                out.push_back(c);
            }
        }
        return out;
    }
    // Nothing in the fixture switches back, so from here to the end of the test the
    // high-resolution sizes and insets apply.
    void UseHighRes() {
        mScreen = Screen_Create(1, 0, 1, 0, 1, 0);
        Screen_Adopt(mScreen);
    }

    FrameList mFrame;
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 320, 240, nullptr, nullptr};
    GameScreen* mScreen = nullptr;
    DisplayCommand* mMark = nullptr;
};

// The G_TEXRECT words of a rectangle from (x0, y0) to (x1, y1), tile 0.
std::vector<DisplayCommand> TexRect(int x0, int y0, int x1, int y1, int s, int t, int dsdx, int dtdy) {
    // Coordinates are quarter pixels in two 12-bit fields, so x * 4 << 12 becomes x << 14. The
    // point (20, 30) packs to 0x050078.
    auto corner = [](int x, int y) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x) << 14) & 0xFFC000u) |
               static_cast<std::uint64_t>((y & 0x3FF) << 2);
    };
    // Narrowing to 16 bits first keeps a negative value inside its half: -160 becomes 0xFF60
    // instead of spreading ones over the other half.
    auto half = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v)); };
    // The lower right corner comes first and the upper left second. The texture origin and the
    // steps follow in two commands of their own.
    return {{0xE4000000u | corner(x1, y1), corner(x0, y0)},
            {0xE1000000u, half(s) << 16 | half(t)},
            {0xF1000000u, half(dsdx) << 16 | half(dtdy)}};
}

TEST_F(Draw2D, RectanglesAreClippedToTheScissorAndTheirOriginMovesWithTheClip) {
    struct Case {
        const char* what;
        int x, y, w, h, s, t, dsdx, dtdy;
        std::uint32_t flags;
        std::vector<DisplayCommand> words;
    };
    // Texture origins count 1/32 texels and a step of 1024 is one texel a pixel. Five pixels cut
    // on the left move s by 5 * 1024 / 32 = 160. The step 0xFC00 is -1024 as a signed value, so s
    // moves by -160. Four rows cut at the top with a step of 512 move t by 64. A cut on the right
    // or at the bottom leaves the origin alone.
    const Case cases[] = {
        {"inside", 20, 30, 10, 8, 64, 32, 1024, 1024, 0, TexRect(20, 30, 30, 38, 64, 32, 1024, 1024)},
        {"5 texels cut on the left", 5, 30, 10, 8, 0, 0, 1024, 1024, 0, TexRect(10, 30, 15, 38, 160, 0, 1024, 1024)},
        {"mirrored: the origin moves back", 5, 30, 10, 8, 0, 0, 0xFC00, 1024, 0,
         TexRect(10, 30, 15, 38, -160, 0, -1024, 1024)},
        {"a step of 0 keeps the origin", 5, 30, 10, 8, 96, 0, 0, 1024, 0, TexRect(10, 30, 15, 38, 96, 0, 0, 1024)},
        {"cut at the top, half-texel steps", 20, 16, 10, 8, 0, 0, 1024, 512, 0,
         TexRect(20, 20, 30, 24, 0, 64, 1024, 512)},
        {"cut on the right and at the bottom", 195, 135, 20, 20, 0, 0, 1024, 1024, 0,
         TexRect(195, 135, 200, 140, 0, 0, 1024, 1024)},
        {"copy mode: inclusive corner, four times the step", 5, 30, 10, 8, 0, 0, 1024, 1024, TEXRECT_COPY_MODE,
         TexRect(10, 30, 14, 37, 160, 0, 4096, 1024)},
        {"clipped away", 250, 30, 10, 8, 0, 0, 1024, 1024, 0, {}},
        {"no width", 20, 30, 0, 8, 0, 0, 1024, 1024, 0, {}},
        {"no height", 20, 30, 10, -3, 0, 0, 1024, 1024, 0, {}},
    };
    Scissor(10, 20, 190, 120); // x 10..199, y 20..139
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mark();
        Gfx_DrawTexRect(c.x, c.y, c.w, c.h, c.s, c.t, c.dsdx, c.dtdy, c.flags);
        EXPECT_EQ(Written(), c.words);
    }
    Mark();
    Gfx_DrawTexRectTile(20, 30, 10, 8, 0, 0, 1024, 1024, 0, 5);
    ASSERT_EQ(Written().size(), 3u);
    EXPECT_EQ(Written()[0].w1 >> 24, 5u) << "the tile in the rectangle's second word";
}

TEST_F(Draw2D, WithAClipMarginTheWideFormKeepsCoordinatesLeftOfTheScreen) {
    Screen_SetClipMargins(64, 320);
    Scissor(0, 0, 320, 240);
    Mark();
    Gfx_DrawTexRectTile(-40, 10, 60, 20, 0, 0, 1024, 1024, 0, 3);
    // The wide form gives each corner a command of its own, which leaves 24 bits for x: -40 * 4 =
    // -160 is stored as 0xFFFF60. The tile moves to the upper left corner's word, and origin and
    // steps share the third command. The left edge lies inside the margin of 64, so nothing is cut
    // and the origin stays 0.
    const std::vector<DisplayCommand> expected = {
        {0x37000000u | (20u << 2), 30u << 2},
        {(static_cast<std::uint32_t>(-40 * 4) & 0xFFFFFCu) | 3u << 24, 10u << 2},
        {0, 0x04000400u},
    };
    EXPECT_EQ(Written(), expected);

    Mark();
    // This one spans -100 to -40 and crosses the margin at -64, so only its right 24 pixels
    // remain.
    Gfx_DrawTexRect(-100, 10, 60, 20, 0, 0, 1024, 1024, 0);
    ASSERT_EQ(Written().size(), 3u) << "clipped at the margin";
    EXPECT_EQ(Written()[1].w0, static_cast<std::uint32_t>(-64 * 4) & 0xFFFFFCu);
    EXPECT_EQ(Written()[2].w0, static_cast<std::uint64_t>(36 * 32) << 16) << "36 texels cut";
}

TEST_F(Draw2D, TextureLoadsByBitSize) {
    struct Case {
        int fmt, siz, width, height, dxtOff;
        std::uint32_t loadSize;   // of G_SETTIMG and the load tile
        std::uint32_t loadBlock;  // word 1
        std::uint32_t tileWords;  // row words of tile 0
    };
    // The load counts 16-bit units, or 32-bit ones for size code 3, and the field stores the count
    // less one: 16 x 16 texels of 4 bits are 64 units, stored as 0x3F. The low part is 2048
    // divided by the row's 64-bit words, rounded up, so 3 words give 683. An empty row counts as
    // one word there, which gives 2048.
    const Case cases[] = {
        {4, 0, 16, 16, 0, 2, 0x0703F000u | 2048, 1},  // 64 units, 2047 + 1 words a row
        {4, 0, 16, 16, 1, 2, 0x0703F000u, 1},         // dxt off
        {3, 1, 24, 10, 0, 2, 0x07077000u | 683, 3},   // (240 + 1) / 2 = 120 units, 3 words a row
        {0, 2, 32, 32, 0, 2, 0x073FF000u | 256, 8},   // 1,024 units, 8 words a row
        {0, 3, 8, 4, 0, 3, 0x0701F000u | 512, 2},     // 32 units, 4 words a row, 16 bytes a row
        {0, 2, 128, 64, 0, 2, 0x07FFF000u | 64, 32},  // 8,192 units: the count stops at 4,096
        {0, 2, 0, 0, 0, 2, 0x07FFF000u | 2048, 0},    // empty: count - 1 wraps to 4,096
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "siz " << c.siz << " " << c.width << "x" << c.height);
        // Only the address is compared. The list is never run here, so 16 bytes are enough even
        // for the 128 x 64 case.
        static const std::uint8_t pixels[16] = {};
        Mark();
        // The last six arguments are the wrap modes, masks and shifts, in pairs with s before t.
        // The values within each pair differ, so swapping the two axes would change the expected
        // words.
        Gfx_LoadTexture(pixels, c.fmt, c.siz, c.width, c.height, c.dxtOff, 5, 2, 1, 4, 5, 6, 7);
        const std::uint64_t axes = 1u << 18 | 5u << 14 | 7u << 10 | 2u << 8 | 4u << 4 | 6u;
        const std::uint64_t format = static_cast<std::uint64_t>(c.fmt) << 21;
        // The texture goes in through tile 7 as one block and is then described again for drawing
        // by tile 0. The palette number 5 appears only on that second description. The two sync
        // commands keep the load apart from the tile changes around it.
        const std::vector<DisplayCommand> expected = {
            {0xFD000000u | format | c.loadSize << 19, Host(pixels)},
            {0xF5000000u | format | c.loadSize << 19, 0x07000000u | axes},
            {0xE6000000u, 0},
            {0xF3000000u, c.loadBlock},
            {0xE7000000u, 0},
            {0xF5000000u | format | static_cast<std::uint64_t>(c.siz) << 19 | c.tileWords << 9, 5u << 20 | axes},
            {0xF2000000u, ((static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.width - 1)) << 14) & 0xFFFFFFu) |
                              ((static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.height - 1)) << 2) & 0xFFFu)},
        };
        EXPECT_EQ(Written(), expected);
    }
    Mark();
    Gfx_LoadTexture(nullptr, 0, 4, 16, 16, 0, 0, 2, 2, 0, 0, 0, 0);
    Gfx_LoadTextureRect(nullptr, 0, 4, 16, 16, 0, 0, 7, 7, 0, 2, 2, 0, 0, 0, 0);
    EXPECT_TRUE(Written().empty()) << "no bit-size code above 3";

    Mark();
    // The arguments after the pointer are the texture memory address and the tile. The positions
    // 1, 5 and 6 read below are the load tile, the drawing tile and its size in the seven-command
    // order above.
    Gfx_LoadTextureTile(nullptr, 0x100, 1, 4, 1, 8, 8, 0, 0, 2, 2, 0, 0, 0, 0);
    EXPECT_EQ(Written()[1].w0 & 0x1FF, 0x100u) << "the address on the load tile";
    EXPECT_EQ(Written()[5].w0 & 0x1FF, 0x100u);
    EXPECT_EQ(Written()[5].w1 >> 24, 1u);
    EXPECT_EQ(Written()[6].w1 >> 24, 1u);
}

TEST_F(Draw2D, ASubRectangleOfAFourBitImageIsLoadedAsEightBitTexels) {
    static const std::uint8_t pixels[4] = {};
    Mark();
    Gfx_LoadTextureRect(pixels, 4, 0, 64, 32, 8, 2, 23, 9, 3, 2, 2, 0, 0, 0, 0);
    const std::uint64_t tile = 0xF5000000u | 4u << 21 | 1u << 19 | 1u << 9; // ((16 / 2) + 7) >> 3
    const std::uint64_t upperLeft = 8u << 14 | 2u << 2;
    const std::uint64_t lowerRight = 23u << 14 | 9u << 2;
    // Loading a part of an image needs the width of the whole image, so that rows can be skipped:
    // 64 texels of 4 bits are 32 bytes, stored less one as 31. Both tile descriptions name 8-bit
    // texels, and only the drawing tile carries palette 3.
    const std::vector<DisplayCommand> expected = {
        {0xFD000000u | 4u << 21 | 1u << 19 | 31u, Host(pixels)},
        {tile, 0x07000000u | 2u << 18 | 2u << 8},
        {0xE6000000u, 0},
        {0xF4000000u | upperLeft, 0x07000000u | lowerRight},
        {0xE7000000u, 0},
        {tile, 3u << 20 | 2u << 18 | 2u << 8},
        {0xF2000000u | upperLeft, lowerRight},
    };
    EXPECT_EQ(Written(), expected);
}

TEST_F(Draw2D, PixelBlocksLoadTheirFormatClampedAndDrawAtOneTexelAPixel) {
    using Draw = void (*)(int32_t, int32_t, int32_t, int32_t, const void*, int32_t, uint32_t);
    // loadSize is the unit the texels are loaded in, count the number of such units, and rowWords
    // the length of a row in texture memory. 32 x 6 texels of 4 bits make 48 units, and a row of
    // 16 bytes is 2 words, so dxt is 2048 / 2 = 1024. A 32-bit row is 16 words long but is
    // described with 8.
    struct Case {
        const char* name;
        Draw draw;
        std::uint32_t fmt, siz, loadSize, count, dxt, rowWords;
    };
    // A 32 x 6 texture.
    const Case cases[] = {
        {"16", Gfx_DrawImage16, 0, 2, 2, 192, 256, 8},   {"32", Gfx_DrawImage32, 0, 3, 3, 192, 128, 8},
        {"IA8", Gfx_DrawImageIA8, 3, 1, 2, 96, 512, 4},  {"IA16", Gfx_DrawImageIA16, 3, 2, 2, 192, 256, 8},
        {"I4", Gfx_DrawImageI4, 4, 0, 2, 48, 1024, 2},   {"I8", Gfx_DrawImageI8, 4, 1, 2, 96, 512, 4},
        {"I16", Gfx_DrawImageI16, 4, 2, 2, 192, 256, 8},
    };
    Scissor(0, 0, 320, 240);
    static const std::uint8_t pixels[4] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mark();
        // Draws 24 columns of a texture 32 wide. The load and the tile size must follow the 32,
        // while the rectangle ends at 10 + 24 = 34.
        c.draw(10, 20, 24, 6, pixels, 32, 0);
        const std::vector<DisplayCommand> w = Written();
        ASSERT_EQ(w.size(), 10u);
        EXPECT_EQ(w[0], (DisplayCommand{0xFD000000u | c.fmt << 21 | c.loadSize << 19, Host(pixels)}));
        EXPECT_EQ(w[1].w1, 0x07080200u) << "clamped, no masks";
        EXPECT_EQ(w[3].w1, 0x07000000u | (c.count - 1) << 12 | c.dxt);
        EXPECT_EQ(w[5], (DisplayCommand{0xF5000000u | c.fmt << 21 | c.siz << 19 | c.rowWords << 9, 0x00080200u}));
        EXPECT_EQ(w[6].w1, (31u << 14) | (5u << 2));
        // The load takes the first seven commands; the rest must be exactly one unclipped
        // rectangle.
        EXPECT_EQ(std::vector<DisplayCommand>(w.begin() + 7, w.end()), TexRect(10, 20, 34, 26, 0, 0, 1024, 1024));
    }
    Mark();
    Image_DrawAligned40(100, 20, nullptr, 1, 0);
    EXPECT_TRUE(Written().empty());
    // The given x is the left edge, the centre or the right edge of a picture 40 pixels wide,
    // which puts the left side at 100, 80 or 60.
    for (const auto& [align, left] : {std::pair{0, 100}, {1, 80}, {2, 60}}) {
        Mark();
        Image_DrawAligned40(100, 20, pixels, align, 0);
        EXPECT_EQ(OfOp(0xE4).at(0), TexRect(left, 20, left + 40, 60, 0, 0, 1024, 1024)[0]) << align;
    }
    Mark();
    Gfx_DrawTile8(10, 20, 30, 8, pixels);
    EXPECT_EQ(OfOp(0xF1).at(0).w1, 0x00000400u) << "a longer side stretches its first column";
}

TEST_F(Draw2D, TheFullScreenPictureTakesItsTilesInOrderInBothModes) {
    // 320 x 240 pixels of 2 bytes each, stored as 300 tiles of 16 x 16 and 512 bytes.
    std::vector<std::uint8_t> picture(153600);
    // The low mode has to come first, because UseHighRes stays in force for the rest of the test.
    for (bool highRes : {false, true}) {
        SCOPED_TRACE(highRes ? "640 x 480" : "320 x 240");
        if (highRes) {
            UseHighRes();
        }
        // Each mode's picture in a list of its own: both overrun the buffer.
        Gfx_RestartDisplayList();
        // Has to follow the restart, which moves the write position; an earlier mark would no
        // longer match the list.
        Mark();
        Gfx_DrawFullScreenImage(picture.data());
        const std::vector<DisplayCommand> w = Written();
        EXPECT_EQ(w.at(0).w0, 0xDE000000u) << "the 2D set-up list";
        // The scissor's far corner in quarter pixels: 320 * 4 = 0x500 and 240 * 4 = 0x3C0, or
        // twice that in the high mode.
        EXPECT_EQ(w.at(1), (DisplayCommand{0xED000000u, highRes ? 0x00A00780u : 0x005003C0u}));
        const std::vector<DisplayCommand> images = OfOp(0xFD);
        ASSERT_EQ(images.size(), 300u);
        for (std::size_t i = 0; i < images.size(); ++i) {
            // Tiles lie one after another in memory, so tile i starts at byte 512 * i whatever the
            // screen mode.
            ASSERT_EQ(images[i].w1, Host(picture.data() + 512 * i)) << i;
        }
        // One tile is 256 units, stored as 0xFF, and its row of 4 words gives 2048 / 4 = 0x200.
        EXPECT_EQ(OfOp(0xF3).at(0).w1, 0x070FF200u);
        const std::vector<DisplayCommand> rects = OfOp(0xE4);
        // The high mode shows the same 16 texels on 32 pixels, hence the halved step of 512. The
        // last of the 20 x 15 tiles starts at column 19, row 14.
        const int side = highRes ? 32 : 16;
        const std::vector<DisplayCommand> last = TexRect(19 * side, 14 * side, 20 * side, 15 * side, 0, 0,
                                                         highRes ? 512 : 1024, highRes ? 512 : 1024);
        EXPECT_EQ(rects.back(), last[0]);
        EXPECT_EQ(OfOp(0xF1).back(), last[2]);
    }
}

TEST_F(Draw2D, AWindowGetsItsBackgroundFromFifteenPixelsOn) {
    const std::uint8_t top[3] = {10, 20, 30};
    const std::uint8_t bottom[3] = {40, 50, 60};
    Scissor(0, 0, 320, 240);
    struct Case {
        int w, h;
        bool background;
    };
    // Both sides must reach 15: with 14 on either one no vertices are loaded, yet the set-up and
    // restore lists are still called.
    for (const Case c : {Case{15, 15, true}, Case{14, 40, false}, Case{40, 14, false}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        Mark();
        Window_Draw(50, 60, c.w, c.h, top, bottom);
        EXPECT_EQ(OfOp(0x01).size(), c.background ? 1u : 0u);
        EXPECT_EQ(OfOp(0xDE).size(), 2u) << "the set-up and restore lists";
    }

    Mark();
    Window_Draw(50, 60, 40, 30, top, bottom);
    const std::vector<DisplayCommand> viewport = OfOp(0xDC);
    ASSERT_EQ(viewport.size(), 1u);
    EXPECT_EQ(viewport[0].w0, 0xDC080008u);
    // The command holds a host address, so it can be turned back into a pointer and the viewport
    // read directly.
    const auto* vp = reinterpret_cast<const GfxViewport*>(viewport[0].w1);
    // Viewport scales are half the screen size in quarter pixels: 320 / 2 * 4 = 640 and 240 / 2 *
    // 4 = 480.
    EXPECT_EQ(vp->scale[0], 640);
    EXPECT_EQ(vp->scale[1], 480);
    const std::vector<DisplayCommand> vertices = OfOp(0x01);
    ASSERT_EQ(vertices.size(), 1u);
    const auto* v = reinterpret_cast<const GfxVertex*>(vertices[0].w1);
    // Inset by 2 pixels in the low-resolution mode.
    EXPECT_EQ(v[0].x, 52);
    // Vertex 0 is the upper left corner and vertex 3 the lower right, at 50 + 40 - 2 = 88 and 60 +
    // 30 - 2 = 88. Vertex 1 takes the top colour and vertex 2 the bottom one.
    EXPECT_EQ(v[0].y, 62);
    EXPECT_EQ(v[3].x, 88);
    EXPECT_EQ(v[3].y, 88);
    EXPECT_EQ(v[1].r, 10);
    EXPECT_EQ(v[2].b, 60);
    EXPECT_EQ(v[3].a, 255);
    // Vertex numbers are stored doubled, so the command draws the triangles 0, 2, 3 and 0, 3, 1,
    // which meet along the diagonal from 0 to 3.
    EXPECT_EQ(OfOp(0x06).at(0), (DisplayCommand{0x06000406u, 0x00000602u}));
    EXPECT_EQ(OfOp(0xDA).size(), 2u) << "projection and modelview";
}

TEST_F(Draw2D, WindowFramesStretchTheirEdgesPastTwentyFourPixels) {
    Scissor(0, 0, 320, 240);
    struct Case {
        int w;
        std::uint32_t edgeStep;
    };
    // The corners take 8 pixels at each end. A width of 24 leaves 8 between them, drawn at one
    // texel a pixel; 40 leaves 24, more than the piece holds, so the step drops to 0 and one
    // column is repeated.
    for (const Case c : {Case{20, 0x0400u}, Case{24, 0x0400u}, Case{40, 0}}) {
        SCOPED_TRACE(c.w);
        Mark();
        Window_DrawFrameLow(50, 60, c.w, 30);
        const std::vector<DisplayCommand> images = OfOp(0xFD);
        ASSERT_EQ(images.size(), 8u);
        // Corners first, then the top and bottom edges, then the left and right.
        const std::uint32_t pieces[] = {4, 5, 6, 7, 0, 1, 2, 3};
        for (int i = 0; i < 8; ++i) {
            // The frame's pieces lie 128 bytes apart, so the address alone tells which piece was
            // drawn.
            EXPECT_EQ(images[i].w1, WINDOW_FRAME_LOW + 128u * pieces[i]) << i;
        }
        const std::vector<DisplayCommand> steps = OfOp(0xF1);
        // Rectangles come in the same order as the images: 0 to 3 are corners, 4 is the top edge
        // and 6 the left side.
        EXPECT_EQ(steps[4].w1 >> 16, c.edgeStep) << "the top edge";
        EXPECT_EQ(steps[6].w1, 0x04000000u) << "sides of 14 rows repeat their first row";
    }
    Mark();
    // At 16 x 16 the four corners already cover the window, so no edge is left to draw.
    Window_DrawFrameHigh(50, 60, 16, 16);
    EXPECT_EQ(OfOp(0xFD).size(), 4u) << "corners only";
    EXPECT_EQ(OfOp(0xFD)[0].w1, WINDOW_FRAME_HIGH + 4 * 128u);
}

TEST_F(Draw2D, FilledWindowsFillTheirInsideInTheirMode) {
    Scissor(0, 0, 320, 240);
    // Builds the expected fill command. A fill includes its far corner, so x1 and y1 name the last
    // pixel filled, not the one after it.
    auto fill = [](int x0, int y0, int x1, int y1) {
        auto corner = [](int x, int y) {
            return static_cast<std::uint64_t>((x * 4) & 0xFFF) << 12 | static_cast<std::uint64_t>((y * 4) & 0xFFF);
        };
        return DisplayCommand{0xF6000000u | corner(x1, y1), corner(x0, y0)};
    };
    Mark();
    Window_DrawFilled(50, 60, 40, 30, 0x1235);
    // The fill register holds two 16-bit pixels, so the colour appears twice.
    EXPECT_EQ(OfOp(0xF7).at(0).w1, 0x12351235u);
    // Inset by 3 in the low mode: from 50 + 3 = 53 to 50 + 40 - 3 - 1 = 86.
    EXPECT_EQ(OfOp(0xF6).at(0), fill(53, 63, 86, 86));
    Mark();
    Window_DrawFilled(50, 60, 14, 30, 0x1235);
    EXPECT_TRUE(OfOp(0xF6).empty());
    UseHighRes();
    Mark();
    Window_FillInterior(50, 60, 40, 30, 1);
    Window_FillInteriorB(50, 60, 40, 30, 1);
    const std::vector<DisplayCommand> fills = OfOp(0xF6);
    ASSERT_EQ(fills.size(), 2u);
    // In the high mode the first form is inset by 7, ending at 90 - 7 - 1 = 82, and the B form by
    // 5, ending at 84.
    EXPECT_EQ(fills[0], fill(57, 67, 82, 82));
    EXPECT_EQ(fills[1], fill(55, 65, 84, 84));
    Mark();
    Window_DrawFilledB(50, 60, 40, 30, 1);
    EXPECT_EQ(OfOp(0xFD).at(0).w1, WINDOW_FRAME_HIGH2 + 4 * 128u);
}

TEST(Draw2DHelpers, DivisionsRoundAsTheirNamesSay) {
    EXPECT_EQ(Math_CeilDiv(10, 4), 3);
    EXPECT_EQ(Math_CeilDiv(8, 4), 2);
    // -2.5 goes up to -2, towards positive infinity. A divisor of 0 gives 0 instead of dividing.
    EXPECT_EQ(Math_CeilDiv(-10, 4), -2);
    EXPECT_EQ(Math_CeilDiv(3, 0), 0);
    EXPECT_EQ(Math_EvenQuotient(64, 2048), 32);
    // The divisor is the first argument: 2048 / 60 is 34.1, which gives the even number 34. A
    // first argument of 0 gives 0.
    EXPECT_EQ(Math_EvenQuotient(60, 2048), 34);
    EXPECT_EQ(Math_EvenQuotient(0, 5), 0);
}

} // namespace
