// Sprite display lists decoded as 16-byte commands for pictures of one strip, three strips, a height
// that leaves one row for its last strip and sixteen strips; the two texture-load sequences for each
// size code; and the screen cover and frame.

#include "game/fragments/minigame_library/MgSprites.h"

#include "../../GameFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using KorvaneTest::FrameList;
using KorvaneTest::TestHeap;

constexpr std::uint64_t kSpriteTexture = MG_SPRITE_SEGMENT_TEXTURE;

// Built up command by command while a strip's texture is loaded, then closed by the triangle
// command that draws it.
struct SpriteStrip {
    std::uint64_t texture; // the address of the last texture image set
    std::int32_t first, last; // rows its tile covers (tile size t range)
    std::int32_t loadFirst, loadLast; // rows its load covers
    // The low 24 bits of the triangle command's first word: three vertex indices, each stored
    // doubled, so vertices 28, 30 and 31 read as 56, 60 and 62.
    std::uint64_t triangles;
};

struct DecodedSprite {
    bool culled = false;
    std::vector<std::uint64_t> vertexLoads;
    std::vector<const GfxVertex*> vertexAddresses;
    std::vector<SpriteStrip> strips;
    // Counts the end command too.
    std::size_t commands = 0;
};

// A size or load word holds t in quarter texels in its low 12 bits and s above them. The shift
// drops t's fraction. Bits 12 and 13 are the fraction of s, which is zero for whole texels, so the
// wide mask still gives t alone: 63 << 14 | 31 << 2 gives 31.
std::int32_t SpriteRowOf(std::uint64_t word) {
    return static_cast<std::int32_t>((word >> 2) & 0xFFF);
}

// Walks a sprite list to its end command. A block load covers K + 1 texels from its image's row.
DecodedSprite DecodeSprite(const DisplayCommand* list, std::int32_t width, std::int32_t sizeCode = 2) {
    // A block load counts 16-bit units for size codes 0 to 2, so four 4-bit texels or two 8-bit
    // ones make one count. Code 3 counts its own 32-bit texels, hence 1 again.
    const std::int32_t texelsPerWord = sizeCode == 0 ? 4 : sizeCode == 1 ? 2 : 1;
    DecodedSprite out;
    SpriteStrip strip{};
    for (const DisplayCommand* c = list;; ++c) {
        out.commands += 1;
        const std::uint64_t op = c->w0 >> 24;
        if (op == 0xDF) {
            break;
        }
        switch (op) {
        case 0xD9: out.culled = true; break;
        case 0x01:
            out.vertexLoads.push_back(c->w0);
            out.vertexAddresses.push_back(reinterpret_cast<const GfxVertex*>(c->w1));
            break;
        case 0xFD: strip.texture = c->w1; break;
        // A block load has no row range, so the rows come from its count. With a 64-wide 16-bit
        // strip K is 2047, and 2048 / 64 - 1 gives row 31. The first row is 0 because the image
        // address has already been moved to the strip.
        case 0xF3: strip.loadFirst = 0; 
            strip.loadLast = static_cast<std::int32_t>(((c->w1 >> 12) & 0xFFF) + 1) * texelsPerWord / width - 1;
            break;
        case 0xF4: strip.loadFirst = SpriteRowOf(c->w0); strip.loadLast = SpriteRowOf(c->w1); break;
        // A block strip sets its size twice, first from row 0 and then in picture rows. The later
        // one overwrites the earlier, so the picture rows are what remain when the triangles close
        // the strip.
        case 0xF2: strip.first = SpriteRowOf(c->w0); strip.last = SpriteRowOf(c->w1); break;
        // Clearing the strip after it is stored makes a command missing from the next strip show
        // as zeros instead of the last strip's values.
        case 0x06:
            strip.triangles = c->w0 & 0xFFFFFF;
            out.strips.push_back(strip);
            strip = {};
            break;
        default: break;
        }
        // Stops a list without an end command from being read on through memory. A fatal assertion
        // cannot be used here, as the function returns a value.
        if (out.commands > 4096) {
            ADD_FAILURE() << "no end command";
            break;
        }
    }
    return out;
}

class MgSpritesTest : public ::testing::Test {
  protected:
    TestHeap mHeap{256 * 1024};
};

// Checks the plan's own numbers first, then decodes the built list and holds each strip to the
// same plan, so the two cannot drift apart.
TEST_F(MgSpritesTest, TheStripPlanFitsEveryStripIntoTextureMemory) {
    struct Case {
        std::uint16_t width, height;
        std::uint8_t sizeCode;
        std::uint16_t rows, strips;
        std::size_t loads;
    };
    // Fit is 4,096 bytes over the bytes of a row. At 64 texels of 16 bits that is 4096 / 128 = 32,
    // and a picture taller than its fit gets two rows less a strip: 30, so 64 rows need three
    // strips. At 320 texels of 8 bits, 12 less 2 is 10, and 36 rows need four.
    const Case cases[] = {
        {32, 32, 2, 32, 1, 1},   // fit 64: at once
        {64, 64, 2, 30, 3, 1},   // fit 32
        {64, 61, 2, 30, 3, 1},   // the last strip one row
        {64, 480, 2, 30, 16, 2}, // 32 vertices, then 4
        {320, 36, 1, 10, 4, 1},  // 8-bit: fit 12, less the margin
        {64, 64, 0, 64, 1, 1},   // 4-bit: fit 128
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " size " << int(c.sizeCode));
        const ImageRecord image{c.width, c.height, 0, c.sizeCode, 0};
        MgSpritePlan plan{};
        MgSprite_TexelNibbles(&plan.nibbles, &image);
        MgSprite_PlanStrips(&plan, &image);
        EXPECT_EQ(plan.rowsPerStrip, c.rows);
        EXPECT_EQ(plan.strips, c.strips);
        const DisplayCommand* list = MgSprite_BuildDisplayList(&image, kSpriteTexture);
        ASSERT_NE(list, nullptr);
        const DecodedSprite d = DecodeSprite(list, c.width, c.sizeCode);
        EXPECT_EQ(d.vertexLoads.size(), c.loads);
        ASSERT_EQ(d.strips.size(), c.strips);
        // Width * nibbles / 2 is the bytes of a row: 64 * 4 / 2 = 128. Strip 1 of the 64 x 64
        // picture therefore starts at row 30, 3,840 bytes into the texture.
        for (std::size_t s = 0; s < d.strips.size(); ++s) {
            const SpriteStrip& strip = d.strips[s];
            SCOPED_TRACE(s);
            EXPECT_EQ(strip.first, static_cast<std::int32_t>(s * c.rows));
            EXPECT_LE(strip.last, c.height - 1) << "no row past the picture";
            // A strip reaches at least one row past its own, unless the picture ends first: strip
            // 1 with rows 30 to 59 must also hold row 60.
            EXPECT_GE(strip.last, std::min<std::int32_t>(strip.first + c.rows, c.height - 1)) << "covers its rows";
            EXPECT_LE((strip.last - strip.first + 1) * c.width * plan.nibbles / 2, 4096);
            EXPECT_EQ(strip.texture, kSpriteTexture + static_cast<std::uint64_t>(strip.first * c.width * plan.nibbles / 2));
            // Only the number of rows is compared, since a block load counts from 0 while the tile
            // uses picture rows: 0..31 against 30..61.
            EXPECT_EQ(strip.loadLast - strip.loadFirst, strip.last - strip.first);
        }
        EXPECT_EQ(d.strips.back().last, c.height - 1);
    }
}

TEST_F(MgSpritesTest, AThreeStripPictureGivesTheWholeList) {
    const ImageRecord image{64, 64, 0, 2, 0};
    const DisplayCommand* list = MgSprite_BuildDisplayList(&image, kSpriteTexture);
    ASSERT_NE(list, nullptr);
    // The load of rows m .. m + o - 1 at the texture address + 128 m.
    auto strip = [](std::uint64_t m, std::uint64_t o) {
        // The order matters to the hardware: image, load tile, sync, load, sync, render tile,
        // size. The last command sets the size again in picture rows, so vertices can carry t
        // measured from the top of the whole picture. For 32 rows the count is 64 * 32 - 1 = 2047.
        return std::vector<DisplayCommand>{
            {0xFD100000u, kSpriteTexture + 128 * m},
            {0xF5100000u, 0x07080200u},
            {0xE6000000u, 0},
            {0xF3000000u, 0x07000000u | (64 * o - 1) << 12},
            {0xE7000000u, 0},
            {0xF5102000u, 0x00080200u},
            {0xF2000000u, 63u << 14 | (o - 1) << 2},
            {0xF2000000u | m << 2, 63u << 14 | (m + o - 1) << 2},
        };
    };
    // The vertex command loads 8 vertices, two for each of the four row edges: 8 << 12 with the
    // end index doubled to 0x10. Its second word is an address known only once the list is built,
    // so the comparison below passes over it.
    std::vector<DisplayCommand> want = {{0xD9FFFFFFu, 0x400}, {0xD7000002u, 0xFFFFFFFFu}, {0x01008010u, 0}};
    // First row and row count of each load. Full strips take 30 + 2 rows, and the last has just
    // the 4 rows from 60 to 63.
    const std::uint64_t rows[3][2] = {{0, 32}, {30, 32}, {60, 4}};
    for (int s = 0; s < 3; ++s) {
        for (const DisplayCommand& c : strip(rows[s][0], rows[s][1])) {
            want.push_back(c);
        }
        // Strip s starts at vertex 2s, doubled to 4s in the command. Strip 1 draws the triangles
        // 2, 4, 5 and 2, 5, 3, sharing vertices 4 and 5 with strip 2.
        const std::uint64_t a = 4 * static_cast<std::uint64_t>(s);
        want.push_back({0x06000000u | a << 16 | (a + 4) << 8 | (a + 6), a << 16 | (a + 6) << 8 | (a + 2)});
    }
    want.push_back({0xDF000000u, 0});
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].w0, want[i].w0);
        if (i != 2) {
            EXPECT_EQ(list[i].w1, want[i].w1);
        }
    }
    // The vertex pairs on the row edges 0, 30, 60 and 64, centred on the origin.
    const auto* v = reinterpret_cast<const GfxVertex*>(list[2].w1);
    // Half the height less the row edge: 32 - 30 = 2 and 32 - 60 = -28. Texture coordinates are in
    // 1/32 texel, so edge 30 is 960 and the full 64 texels are 2048.
    const std::int16_t ys[4] = {32, 2, -28, -32};
    const std::int16_t ts[4] = {0, 960, 1920, 2048};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[2 * i].x, -32);
        EXPECT_EQ(v[2 * i + 1].x, 32);
        EXPECT_EQ(v[2 * i].y, ys[i]);
        EXPECT_EQ(v[2 * i + 1].y, ys[i]);
        EXPECT_EQ(v[2 * i].s, 0);
        EXPECT_EQ(v[2 * i + 1].s, 2048);
        EXPECT_EQ(v[2 * i].t, ts[i]);
        EXPECT_EQ(v[2 * i].r, 0xFF);
        EXPECT_EQ(v[2 * i].g, 0x7F);
    }
}

// Sixteen strips have 17 row edges and so 34 vertices, while one load holds 32. The second load
// goes back to vertex 30 because strip 15 needs the edge at row 450 as its top, and that pair was
// already used as the bottom of strip 14.
TEST_F(MgSpritesTest, SixteenStripsTakeTwoVertexLoadsAndTheSecondStartsAtVertex30) {
    const ImageRecord image{64, 480, 0, 2, 0};
    const DisplayCommand* list = MgSprite_BuildDisplayListNoCull(&image, kSpriteTexture);
    ASSERT_NE(list, nullptr);
    const DecodedSprite d = DecodeSprite(list, 64);
    EXPECT_FALSE(d.culled);
    ASSERT_EQ(d.vertexLoads.size(), 2u);
    EXPECT_EQ(d.vertexLoads[0], 0x01020040u);
    EXPECT_EQ(d.vertexLoads[1], 0x01004008u);
    EXPECT_EQ(d.vertexAddresses[1], d.vertexAddresses[0] + 30);
    ASSERT_EQ(d.strips.size(), 16u);
    EXPECT_EQ(d.strips[14].triangles, (56u << 16 | 60u << 8 | 62u)) << "the last strip of the first load";
    EXPECT_EQ(d.strips[15].triangles, (0u << 16 | 4u << 8 | 6u)) << "the second load's own vertices";
    EXPECT_EQ(d.strips[15].first, 450);
    // A full strip would reach past row 480, so the range is cut at the last row.
    EXPECT_EQ(d.strips[15].last, 479);
    EXPECT_EQ(d.vertexAddresses[1][3].y, -240);
}

TEST_F(MgSpritesTest, TileLoadsStartARowEarlyAndOffsetsMoveTheVertices) {
    // 64 x 61 by tiles: strip 1 loads rows 29..60, the last strip 60..60.
    const DisplayCommand* list = MgSprite_BuildFromSizeAt(64, 61, 0, 2, kSpriteTexture, 10.0f, 0.0f);
    ASSERT_NE(list, nullptr);
    const DecodedSprite d = DecodeSprite(list, 64);
    EXPECT_TRUE(d.culled);
    ASSERT_EQ(d.strips.size(), 3u);
    // Both 32-row loads fill the 4,096 bytes exactly at 128 bytes a row.
    const std::int32_t rows[3][2] = {{0, 31}, {29, 60}, {60, 60}};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(d.strips[s].loadFirst, rows[s][0]);
        EXPECT_EQ(d.strips[s].loadLast, rows[s][1]);
        // With tile loads the row range alone picks the strip, whereas a block load needs the
        // address itself moved.
        EXPECT_EQ(d.strips[s].texture, kSpriteTexture) << "tiles address the whole picture";
    }
    // The x offset of 10 moves -32 and 32 to -22 and 42. Vertex 7 is the right end of the bottom
    // edge, the last of the eight.
    const GfxVertex* v = d.vertexAddresses[0];
    EXPECT_EQ(v[0].x, -22);
    EXPECT_EQ(v[1].x, 42);
    EXPECT_EQ(v[0].y, 31) << "30.5, away from zero";
    EXPECT_EQ(v[7].y, -31) << "-30.5, away from zero";
}

TEST_F(MgSpritesTest, AMissingOrEmptyPictureGivesNoList) {
    const ImageRecord empty{0, 16, 0, 2, 0};
    EXPECT_EQ(MgSprite_BuildDisplayList(nullptr, kSpriteTexture), nullptr);
    EXPECT_EQ(MgSprite_BuildDisplayList(&empty, kSpriteTexture), nullptr);
    EXPECT_EQ(MgSprite_BuildFromSize(32, 0, 0, 2, kSpriteTexture), nullptr);
    // Too wide for two rows a strip.
    const ImageRecord wide{2048, 8, 0, 3, 0};
    // One row of 2,048 texels at 32 bits is 8,192 bytes, already twice the texture memory.
    EXPECT_EQ(MgSprite_BuildDisplayList(&wide, kSpriteTexture), nullptr);
}

TEST_F(MgSpritesTest, TheLoadSequencesForEachSizeCode) {
    struct Case {
        std::int32_t format, sizeCode;
        std::uint64_t image, loadTile, load, renderTile;
    };
    // 32 x 16 texels, no line step.
    const Case blocks[] = {
        {2, 0, 0xFD500000u, 0xF5500000u, 0x0707F400u, 0xF5400400u},
        {2, 1, 0xFD500000u, 0xF5500000u, 0x070FF200u, 0xF5480800u},
        {0, 2, 0xFD100000u, 0xF5100000u, 0x071FF100u, 0xF5101000u},
        {0, 3, 0xFD180000u, 0xF5180000u, 0x071FF080u, 0xF5181000u},
    };
    for (const Case& c : blocks) {
        SCOPED_TRACE(testing::Message() << "block, size " << c.sizeCode);
        DisplayCommand list[8]{};
        DisplayCommand* cursor = list;
        MgGfx_LoadTextureBlock(&cursor, 0x1000, c.format, c.sizeCode, 32, 16, 0, 3, MG_TILE_CLAMP_BOTH);
        ASSERT_EQ(cursor - list, MG_TEXTURE_LOAD_COMMANDS);
        // The argument 3 lands from bit 20 of the render tile's second word, turning 0x00080200
        // into 0x00380200. The size ends at s 31 and t 15, in quarter texels.
        const DisplayCommand want[7] = {{c.image, 0x1000},       {c.loadTile, 0x07080200u}, {0xE6000000u, 0},
                                        {0xF3000000u, c.load},   {0xE7000000u, 0},
                                        {c.renderTile, 0x00380200u}, {0xF2000000u, 0x0007C03Cu}};
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(list[i].w0, want[i].w0) << i;
            EXPECT_EQ(list[i].w1, want[i].w1) << i;
        }
    }
    // s 0..31, t 4..9 of a 32-texel picture.
    const Case tiles[] = {
        {2, 0, 0xFD48000Fu, 0xF5480400u, 0, 0},
        {2, 1, 0xFD48001Fu, 0xF5480800u, 0, 0},
        {0, 2, 0xFD10001Fu, 0xF5101000u, 0, 0},
        {0, 3, 0xFD18001Fu, 0xF5181000u, 0, 0},
    };
    for (const Case& c : tiles) {
        SCOPED_TRACE(testing::Message() << "tile, size " << c.sizeCode);
        DisplayCommand list[8]{};
        DisplayCommand* cursor = list;
        MgGfx_LoadTextureTile(&cursor, 0x1000, c.format, c.sizeCode, 32, 0, 31, 4, 9, 1, MG_TILE_CLAMP_BOTH);
        ASSERT_EQ(cursor - list, MG_TEXTURE_LOAD_COMMANDS);
        const DisplayCommand want[7] = {{c.image, 0x1000},        {c.loadTile, 0x07080200u},   {0xE6000000u, 0},
                                        {0xF4000010u, 0x0707C024u}, {0xE7000000u, 0},
                                        {c.loadTile, 0x00180200u}, {0xF2000010u, 0x0007C024u}};
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(list[i].w0, want[i].w0) << i;
            EXPECT_EQ(list[i].w1, want[i].w1) << i;
        }
    }
    // The line step off and a load past 4,096 words.
    DisplayCommand list[8]{};
    DisplayCommand* cursor = list;
    MgGfx_LoadTextureBlock(&cursor, 0x1000, 0, 2, 64, 80, 1, 0, MG_TILE_CLAMP_BOTH);
    // 64 x 80 is 5,120 texels, but the count field has 12 bits. It is held at 4,095, as a larger
    // value would run into the tile number above it.
    EXPECT_EQ(list[3].w1, 0x07000000u | 4095u << 12);
}

TEST_F(MgSpritesTest, TheScreenCoverAndFrame) {
    FrameList frame;
    const DisplayCommand* mark = gDlCursor;
    MgHud_DrawScreenCover(0x10203080u);
    std::vector<DisplayCommand> cover = frame.Since(mark);
    ASSERT_EQ(cover.size(), 5u);
    EXPECT_EQ(cover[0].w0 >> 24, 0xDEu);
    EXPECT_EQ(cover[1].w0, 0xFB000000u);
    EXPECT_EQ(cover[1].w1, 0x10203080u);
    // The far corner is 320 x 240 in quarter pixels: 0x500 and 0x3C0. The last command's 0x0400
    // steps are one texel a pixel.
    EXPECT_EQ(cover[2].w0, 0xE45003C0u);
    EXPECT_EQ(cover[4].w1, 0x04000400u);

    mark = gDlCursor;
    MgHud_DrawScreenFrame();
    const std::vector<DisplayCommand> outline = frame.Since(mark);
    ASSERT_EQ(outline.size(), 7u);
    EXPECT_EQ(outline[2].w0, 0xF7000000u);
    EXPECT_EQ(outline[2].w1, 0xFFFFFFFFu);
    auto rect = [](std::uint64_t x0, std::uint64_t y0, std::uint64_t x1, std::uint64_t y1) {
        // A fill rectangle puts its far corner in the first word and its near corner in the
        // second. Both ends are drawn, so equal y values still give a line one pixel thick.
        return DisplayCommand{0xF6000000u | x1 << 14 | y1 << 2, x0 << 14 | y0 << 2};
    };
    const DisplayCommand want[4] = {rect(22, 16, 298, 16), rect(22, 224, 298, 224), rect(22, 16, 22, 224),
                                    rect(298, 16, 298, 224)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(outline[3 + i].w0, want[i].w0) << i;
        EXPECT_EQ(outline[3 + i].w1, want[i].w1) << i;
    }
}

} // namespace
