// The ready-made node callbacks on trees of the test's own, drawn into a frame: text, fills,
// shades, synced colours, the pulsing highlight markup, tiled, blended and animated pictures, the
// bars of node pairs, growing boxes, and lines and boxes.

#include "AcademyFixture.h"

#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/graphics/Messages.h"
#include "game/graphics/TexturedRects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace CallbacksCases {
namespace {

constexpr std::uint32_t kBase = UI_NAME('b', 'a', 's', 'e');
constexpr std::uint32_t kNode = UI_NAME('n', 'o', 'd', 'e');
constexpr std::uint32_t kOther = UI_NAME('o', 't', 'h', 'r');
// Pairs uses kLabel + 1 as the name of its second node, so a name added here must not take that
// value while both are in one tree.
constexpr std::uint32_t kLabel = UI_NAME('t', 'x', 't', '0');
constexpr std::uint16_t kImages = 5;

// UiNode_SetCallback takes the function as a 64-bit integer, so the pointer goes through uintptr_t
// and is then widened.
template <typename Callback>
std::uint64_t Address(Callback* callback) {
    return reinterpret_cast<std::uintptr_t>(callback);
}

std::uint64_t Word(std::uintptr_t v) {
    return v;
}

// The rectangle of Gfx_FillRectRgba in a colour.
std::vector<DisplayCommand> Bar(int x0, int y0, int x1, int y1, std::uint32_t rgba) {
    // The texture coordinates and steps of the rectangle are all zero, so the expected fill is one
    // flat colour, carried by the 0xFA primitive colour command in front of it.
    std::vector<DisplayCommand> out = {{0xFA000000u, rgba}};
    const std::vector<DisplayCommand> rect = TexRect(x0, y0, x1, y1, 0, 0, 0, 0);
    out.insert(out.end(), rect.begin(), rect.end());
    return out;
}

// The tree: root, base group at (100, 50), under it the node under test (image 0, 16 x 8, at
// (20, 10), 40 x 20 large) and a text node at (0, 30).
class Callbacks : public AcademyTest {
  protected:
    // The pictures are picked for their sizes. Image 0 is the default, image 1 gives Pairs a
    // second width and height, and images 2 and 3 (1 x 256 and 3 x 300) are the edge cases of the
    // tile masks.
    Callbacks() {
        InstallLibraryData();
        AddImageGroup(kImages, {MakeImage(16, 8, 0, 2), MakeImage(12, 20, 0, 2), MakeImage(1, 256, 0, 2),
                                MakeImage(3, 300, 0, 2)});
        mRoot = Root();
        mBase = Group(mRoot, kBase, 100, 50);
        mNode = Image(mBase, kNode, 20, 10, kImages, 0, 40, 20);
        mLabel = Text(mBase, kLabel, 0, 30, 0, 0);
        // Nodes show their own content only where a test asks for it.
        mLabel->flags = UI_NODE_ACTIVE;
        // Eight different non-zero bytes, so a test can tell which colour, and which byte of it,
        // ended up in a command. Read in memory order, the first four appear there as 0x11223344.
        std::memcpy(Label()->colour1, "\x11\x22\x33\x44", 4);
        std::memcpy(Label()->colour2, "\x55\x66\x77\x88", 4);
    }

    UiTextNode* Label() { return reinterpret_cast<UiTextNode*>(mLabel); }
    UiImageNode* Picture() { return reinterpret_cast<UiImageNode*>(mNode); }

    // Marks, draws the whole tree and reads back what that one draw wrote, with display lists
    // entered. Callbacks that keep a phase, a scroll origin or a box size move on with each call,
    // so tests below count their calls.
    std::vector<DisplayCommand> Frame() {
        Mark();
        UiNode_Draw(mRoot);
        return Drawn();
    }
    static bool Shown(const UiNode* node) { return (node->flags & UI_NODE_SHOWN) != 0; }

    UiNode* mRoot = nullptr;
    UiNode* mBase = nullptr;
    UiNode* mNode = nullptr;
    UiNode* mLabel = nullptr;
};

TEST_F(Callbacks, TheTextCallbackPrintsItsValueInTheNodesFontColoursAndAlignment) {
    InstallFont();
    static const char kText[] = "WW";
    // The picture node is switched off so that the 0xE4 rectangles found below are glyphs and
    // nothing else.
    mNode->flags = 0;
    Label()->fontId = 1;
    UiNode_SetCallback(mLabel, Address(&AcademyLib_TextNodeCallback), Word(reinterpret_cast<std::uintptr_t>(kText)));
    EXPECT_FALSE(Shown(mLabel)) << "its own text is hidden";

    struct Case {
        std::uint8_t align;
        int firstGlyphX;
    };
    // 20 pixels of text at x 100: left, centred, right (a glyph's cell starts a pixel left of the pen).
    for (const Case c : {Case{0, 99}, Case{1, 89}, Case{2, 79}}) {
        SCOPED_TRACE(static_cast<int>(c.align));
        Label()->align = c.align;
        const std::vector<DisplayCommand> d = Frame();
        const std::vector<DisplayCommand> glyphs = OfOp(d, 0xE4);
        ASSERT_EQ(glyphs.size(), 2u);
        // The upper left x sits in bits 12 to 23 in quarter pixels. Centred text starts at 100 -
        // 20 / 2 = 90, and the cell one pixel further left at 89, which is stored as 356.
        EXPECT_EQ((glyphs[0].w1 >> 12) & 0xFFF, static_cast<std::uint64_t>(c.firstGlyphX * 4));
        EXPECT_EQ(OfOp(d, 0xFB).at(0).w1, 0x11223344u) << "colour 1 as the text colour";
    }

    UiNode_SetCallback(mLabel, Address(&AcademyLib_TextNodeCallback), 0);
    EXPECT_TRUE(OfOp(Frame(), 0xE4).empty()) << "no text, nothing printed";
}

TEST_F(Callbacks, AFillNodeFillsItsRectangleInTheSixteenBitColourUnblended) {
    UiNode_SetCallback(mNode, Address(&AcademyLib_FillNodeCallback), 0xFFF1);
    // Packs a corner in quarter pixels, x above y: (120, 60) becomes 480 << 12 | 240.
    const auto corner = [](int x, int y) { return std::uint64_t(x * 4) << 12 | std::uint64_t(y * 4); };
    // The order is a pipe sync, fill cycle type, a cleared render mode, the colour, another sync
    // and the rectangle. The fill register is 32 bits wide and holds two 16-bit pixels, hence
    // 0xFFF1 twice. Fill rectangles include their last pixel, so 40 x 20 at (120, 60) ends at
    // (159, 79).
    const std::vector<DisplayCommand> fill = {{0xE7000000u, 0},
                                              {0xE3000A01u, 0x00300000u},
                                              {0xE200001Cu, 0},
                                              {0xF7000000u, 0xFFF1FFF1u},
                                              {0xE7000000u, 0},
                                              {0xF6000000u | corner(159, 79), corner(120, 60)}};
    const std::vector<DisplayCommand> d = Frame();
    // Only the first six commands are compared; whatever the frame writes after the fill is left
    // open.
    EXPECT_EQ(std::vector<DisplayCommand>(d.begin(), d.begin() + 6), fill);

    // Left of the screen the rectangle starts at its edge rather than wrapping round.
    mBase->x = -30;
    const std::vector<DisplayCommand> cut = OfOp(Frame(), 0xF6);
    ASSERT_EQ(cut.size(), 1u);
    // The node now starts at -30 + 20 = -10 and still ends at -10 + 40 - 1 = 29, so the left edge
    // alone is moved to 0 and the right edge stays where it was.
    EXPECT_EQ(cut[0], (DisplayCommand{0xF6000000u | corner(29, 79), corner(0, 60)}));
}

TEST_F(Callbacks, ShadesLinesAndBoxesUseTheColourWordAndTheFlatList) {
    mNode->flags = 0;
    mLabel->width = 50;
    mLabel->height = 10;
    struct Case {
        const char* what;
        std::uint64_t callback;
        std::vector<DisplayCommand> drawn;
    };
    // The callbacks below are bound with argument 0, and the colour expected from them is the one
    // the fixture put in the text node's colour1.
    const std::uint32_t colour = 0x11223344u;
    // Puts the flat list's marker in front of every rectangle, so the expectation also fixes that
    // the list is entered once per rectangle and not once per shape.
    auto join = [](std::vector<std::vector<DisplayCommand>> parts) {
        std::vector<DisplayCommand> out;
        for (auto& p : parts) {
            out.push_back({0, kFlatMark});
            out.insert(out.end(), p.begin(), p.end());
        }
        return out;
    };
    // The text node is at (100, 80), 50 x 10.
    const Case cases[] = {
        {"shade", Address(&AcademyLib_ShadeNodeCallback), join({Bar(100, 80, 150, 90, colour)})},
        {"line along the top", Address(&AcademyLib_LineNodeCallback), join({Bar(100, 80, 150, 82, colour)})},
        {"box", Address(&AcademyLib_BoxNodeCallback),
         join({Bar(100, 80, 150, 82, colour), Bar(100, 90, 150, 92, colour), Bar(100, 80, 102, 90, colour),
               Bar(150, 80, 152, 90, colour)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiNode_SetCallback(mLabel, c.callback, 0);
        // Set after binding, so the node's own text stays out of the frame whatever the binding
        // left in the flags; the comparison below covers the complete frame.
        mLabel->flags = UI_NODE_ACTIVE;
        EXPECT_EQ(Frame(), c.drawn);
    }

    // The "Cur" forms take the library's line colour.
    Mark();
    // The arguments are two corners. The bottom and right strips start on the far edge and reach
    // two pixels beyond it (y 40 to 42, x 30 to 32), and the 2 x 2 square where they would meet is
    // not covered.
    AcademyLib_DrawBoxCur(10, 20, 30, 40);
    EXPECT_EQ(Drawn(), join({Bar(10, 20, 30, 22, mLineColor), Bar(10, 40, 30, 42, mLineColor),
                             Bar(10, 20, 12, 40, mLineColor), Bar(30, 20, 32, 40, mLineColor)}));
    Mark();
    // Unlike the box, this takes a start and a length: x 5, y 6 and length 7 give a strip two
    // pixels wide from row 6 to row 13.
    AcademyLib_DrawVLineCur(5, 6, 7);
    EXPECT_EQ(Drawn(), join({Bar(5, 6, 7, 13, mLineColor)}));
}

TEST_F(Callbacks, ASyncedImageNodeTakesTheOtherNodesColoursWhenBoundAndAtEveryDraw) {
    UiNode_SetCallback(mNode, Address(&AcademyLib_SyncColorCallback), Word(reinterpret_cast<std::uintptr_t>(mLabel)));
    // Reads eight bytes from prim on, which takes in env right behind it. None of the bytes is
    // zero, so the comparison with the literal does not stop early.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Picture()->prim), 8), "\x11\x22\x33\x44\x55\x66\x77\x88");
    // Changed after binding and without binding again, so the new value can reach the picture only
    // through the copy made while drawing.
    Label()->colour2[0] = 0x99;
    Frame();
    EXPECT_EQ(Picture()->env[0], 0x99);

    // A group node is reported and left alone: its record ends before those bytes.
    UiNode* group = Group(mBase, kOther, 0, 0);
    // Created straight after the group from the same arena to act as a sentinel: if the colours
    // were written past the end of the group's record, its position or name would be expected to
    // change.
    UiNode* after = Group(mBase, UI_NAME('a', 'f', 't', 'r'), 7, 8);
    ::testing::internal::CaptureStderr();
    UiNode_SetCallback(group, Address(&AcademyLib_SyncColorCallback), Word(reinterpret_cast<std::uintptr_t>(mLabel)));
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("node 'othr' is type 0, the code reads it as type 3"), std::string::npos) << report;
    EXPECT_EQ(after->x, 7);
    EXPECT_EQ(after->name, UI_NAME('a', 'f', 't', 'r'));
}

TEST_F(Callbacks, HighlightMarkupPulsesPerSlotAndRestartsWhenBound) {
    // Has to stay alive for the whole test, since the pulse is computed from the sine table at
    // each draw.
    SyntheticSineTable sines;
    UiNode* second = Group(mBase, kOther, 0, 0);
    UiNode_SetCallback(mNode, Address(&AcademyLib_HighlightTextCallback), 0);
    UiNode_SetCallback(second, Address(&AcademyLib_HighlightTextCallback), 5);
    const std::string atRest = "<COL1,PUSH,247,152,177,255><COL2,PUSH,247,152,177,255>";
    auto argument = [] {
        // Expands the message placeholder the way game text would, which shows what the callback
        // registered and not merely what its slot holds.
        char buffer[128];
        Message_ExpandPlaceholders(buffer, sizeof buffer, "#71");
        return std::string(buffer);
    };

    // Slot 0 draws twice, slot 5 once: each has its own phase.
    second->flags = 0;
    Frame();
    EXPECT_EQ(gAcademyHighlightSlots[0].text, atRest);
    Frame();
    // The markup is made from the phase before it is stepped: the first draw shows phase 0, the
    // second shows one step, and the phase left behind is two steps.
    EXPECT_EQ(gAcademyHighlightSlots[0].phase, 2 * ACADEMY_HIGHLIGHT_STEP);
    EXPECT_NE(gAcademyHighlightSlots[0].text, atRest);
    EXPECT_EQ(argument(), gAcademyHighlightSlots[0].text) << "the markup is argument #71";
    mNode->flags = 0;
    second->flags = UI_NODE_ACTIVE;
    Frame();
    EXPECT_EQ(gAcademyHighlightSlots[5].text, atRest);
    // There is one argument for all slots, and it follows the slot drawn last. It held slot 0's
    // text a moment ago and now holds slot 5's.
    EXPECT_EQ(argument(), atRest);

    // A quarter turn on: the bright end of the pulse.
    gAcademyHighlightSlots[5].phase = 0x4000;
    Frame();
    EXPECT_EQ(std::string(gAcademyHighlightSlots[5].text), "<COL1,PUSH,240,155,100,255><COL2,PUSH,240,155,100,255>");

    UiNode_SetCallback(mNode, Address(&AcademyLib_HighlightTextCallback), 0);
    EXPECT_EQ(gAcademyHighlightSlots[0].phase, 0) << "bound again";
    // The slot count is itself one past the last valid index. The node is made active again and
    // the other switched off, so a draw that accepted this slot would be the one thing able to
    // change the argument.
    UiNode_SetCallback(mNode, Address(&AcademyLib_HighlightTextCallback), ACADEMY_HIGHLIGHT_SLOTS);
    mNode->flags = UI_NODE_ACTIVE;
    second->flags = 0;
    const std::string before = argument();
    Frame();
    EXPECT_EQ(argument(), before) << "no seventh slot";
}

TEST_F(Callbacks, ATiledPictureWrapsWithMasksByItsSize) {
    struct Case {
        std::uint16_t image;
        std::uint64_t maskS, maskT;
    };
    // 16 x 8, 1 x 256 and 3 x 300 texels.
    const Case cases[] = {{0, 4, 3}, {2, 1, 8}, {3, 2, 0}};
    std::memcpy(Picture()->prim, "\x01\x02\x03\x04", 4);
    std::memcpy(Picture()->env, "\x05\x06\x07\x08", 4);
    // A mask is the power of two at which the tile wraps. 16 gives 4, 8 gives 3 and 256 gives 8; 3
    // rounds up to 4 and gives 2, and a single texel still gives 1. 300 is beyond 256 and gives 0,
    // which turns masking off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        // The picture is chosen before the callback is bound again, so both the binding and the
        // draw see the new size.
        Picture()->index = c.image;
        UiNode_SetCallback(mNode, Address(&AcademyLib_TiledImageCallback), 0);
        EXPECT_FALSE(Shown(mNode));
        const std::vector<DisplayCommand> d = Frame();
        EXPECT_EQ(Markers(d), std::vector<std::uint64_t>{kTiledMark});
        EXPECT_EQ(OfOp(d, 0xFA), (std::vector<DisplayCommand>{{0xFA000000u, 0x01020304u}}));
        EXPECT_EQ(OfOp(d, 0xFB), (std::vector<DisplayCommand>{{0xFB000000u, 0x05060708u}}));
        // The last tile command is the one that is drawn from; an earlier one describes the load.
        const DisplayCommand tile = OfOp(d, 0xF5).back();
        EXPECT_EQ((tile.w1 >> 4) & 0xF, c.maskS);
        EXPECT_EQ((tile.w1 >> 14) & 0xF, c.maskT);
        // A step of 1024 is one texel per pixel, so the picture is repeated and not stretched: 40
        // x 20 pixels hold the 16 x 8 picture two and a half times each way.
        EXPECT_EQ(std::vector<DisplayCommand>(d.end() - 3, d.end()), TexRect(120, 60, 160, 80, 0, 0, 1024, 1024));
    }
}

TEST_F(Callbacks, BlendedPicturesCombineByModeAndScrollTheirTiles) {
    ImageRecord* picture = Image_Get(kImages, 0);
    AcademyBlendRecord rec{};
    // Origins and speeds are in quarter texels. Tile 0 starts at s 4 and gains 2 per frame, tile 1
    // starts at t 0 and loses 8, so the two tiles and the two axes can be told apart.
    rec.picture = picture;
    rec.s0 = 4;
    rec.ds0 = 2;
    rec.dt1 = -8;
    std::memcpy(rec.primitive, "\x10\x20\x30\x40", 4);
    rec.primitiveLevel = 0x80;
    std::memcpy(rec.environment, "\x50\x60\x70\x80", 4);
    rec.clampS0 = TEX_CLAMP;
    rec.clampT1 = TEX_MIRROR;
    struct Case {
        std::uint8_t mode;
        DisplayCommand combine;
        std::uint64_t secondAddress, mask;
    };
    // The combine words differ for every mode, while the tile layout differs for mode 2 alone:
    // there both tiles read from address 0 with mask 6, a wrap at 64 texels. In the other modes
    // the second tile starts at word 256, the middle of texture memory, and mask 5 wraps at 32.
    const Case cases[] = {
        {1, {0xFC7726A7u, 0xF0FD923Eu}, 256, 5},
        {2, {0xFC773AA7u, 0xF0FDA23Eu}, 0, 6},
        {3, {0xFC777E60u, 0x15FDFD78u}, 256, 5},
        {0, {0xFC7722A7u, 0xF0FDFE3Eu}, 256, 5},
    };
    mNode->flags = UI_NODE_ACTIVE;
    // Bound once, with the record passed by address. The loop then changes rec.mode in place, so
    // the callback has to read the record at every draw, and the record has to outlive the frames.
    UiNode_SetCallback(mNode, Address(&AcademyLib_BlendImagesCallback), Word(reinterpret_cast<std::uintptr_t>(&rec)));
    // The scroll origins add up across the cases, because the record is not reset between them;
    // the expected origin therefore depends on the number of frames drawn.
    int frames = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        rec.mode = c.mode;
        const std::vector<DisplayCommand> d = Frame();
        ++frames;
        EXPECT_EQ(Markers(d), std::vector<std::uint64_t>{kBlendMark});
        EXPECT_EQ(OfOp(d, 0xFC), std::vector<DisplayCommand>{c.combine});
        EXPECT_EQ(OfOp(d, 0xFA), (std::vector<DisplayCommand>{{0xFA000080u, 0x10203040u}}));
        EXPECT_EQ(OfOp(d, 0xFB), (std::vector<DisplayCommand>{{0xFB000000u, 0x50607080u}}));
        // The render tiles (0 and 1): address, masks, clamps.
        std::vector<DisplayCommand> tiles;
        for (const DisplayCommand& t : OfOp(d, 0xF5)) {
            // Bits 24 to 26 hold the tile number, and tile 7 is the one used for loading.
            if (((t.w1 >> 24) & 7) != 7) {
                tiles.push_back(t);
            }
        }
        ASSERT_EQ(tiles.size(), 2u);
        EXPECT_EQ(tiles[0].w0 & 0x1FF, 0u);
        EXPECT_EQ(tiles[1].w0 & 0x1FF, c.secondAddress);
        EXPECT_EQ((tiles[0].w1 >> 4) & 0xF, c.mask);
        EXPECT_EQ((tiles[1].w1 >> 14) & 0xF, c.mask);
        EXPECT_EQ((tiles[0].w1 >> 8) & 3, std::uint64_t{TEX_CLAMP});
        EXPECT_EQ((tiles[1].w1 >> 18) & 3, std::uint64_t{TEX_MIRROR});
        // Each tile's size spans the picture from its origin, which moved by its speed.
        const std::vector<DisplayCommand> sizes = OfOp(d, 0xF2);
        ASSERT_GE(sizes.size(), 2u);
        const DisplayCommand first = sizes[sizes.size() - 3], second = sizes.back();
        EXPECT_EQ(first.w0 & 0xFFFFFF, static_cast<std::uint64_t>(4 + 2 * frames) << 12);
        // The far corner is the origin plus 15 texels (60 quarters) across and 7 texels (28
        // quarters) down. After the first frame s runs from 6 to 66.
        EXPECT_EQ(first.w1, static_cast<std::uint64_t>(4 + 2 * frames + 60) << 12 | 28);
        // The falling origin is kept as a 12-bit field, so after one frame -8 reads 0xFF8.
        EXPECT_EQ(second.w0 & 0xFFF, static_cast<std::uint64_t>(-8 * frames) & 0xFFF);
        EXPECT_EQ(std::vector<DisplayCommand>(d.end() - 3, d.end()), TexRect(120, 60, 160, 80, 0, 0, 128, 512));
    }
}

TEST_F(Callbacks, AnAnimatedNodeGetsTheLibrarysStateAndSequence) {
    UiNode_SetCallback(mNode, Address(&AcademyLib_AnimNodeCallback), 0);
    ASSERT_NE(Picture()->anim, nullptr);
    // The fixture lifts mSequence at the address that the library's data record names, so equal
    // pointers show that the lookup went through that record.
    EXPECT_EQ(Picture()->anim->sequence, &mSequence);

    UiNode* group = Group(mBase, kOther, 0, 0);
    ::testing::internal::CaptureStderr();
    UiNode_SetCallback(group, Address(&AcademyLib_AnimNodeCallback), 0);
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("academy_shared_library/fragment43_1E5A10:120: node 'othr' is type 0"), std::string::npos)
        << report;
    EXPECT_NE(report.find("academy_shared_library/fragment43_1E5A10:121: node 'othr'"), std::string::npos) << report;
}

// Node 1 (image 0, 16 x 8) and node 2 (image 1, 12 x 20) under the base at (100, 50).
class Pairs : public Callbacks {
  protected:
    // The nodes land at (100, 70) and (180, 70). The second node is 16 x 8 by default while its
    // picture is 12 x 20, so the sizes checked below must come from the pictures and not from the
    // nodes.
    Pairs() {
        mFirst = Image(mBase, kOther, 0, 20, kImages, 0);
        mSecond = Image(mBase, kLabel + 1, 80, 20, kImages, 1);
        // Only node 2 draws a picture of its own, after its bar.
        mNode->flags = 0;
        mFirst->flags = UI_NODE_ACTIVE;
    }
    // True only if the commands of part occur next to each other and in order.
    static bool Contains(const std::vector<DisplayCommand>& d, const std::vector<DisplayCommand>& part) {
        return std::search(d.begin(), d.end(), part.begin(), part.end()) != d.end();
    }
    UiNode* mFirst = nullptr;
    UiNode* mSecond = nullptr;
    AcademyNodePair mPair{};
};

TEST_F(Pairs, ThePlainBarStretchesTheSecondPicturesFirstColumnWhileItShowsBelowRowZero) {
    // Binding finds both nodes by name below the root and stores the picture sizes at once. The
    // screen positions are checked only after a frame has been drawn.
    AcademyLib_BindNodePair(mRoot, kOther, kLabel + 1, &mPair);
    EXPECT_EQ(mPair.node1, mFirst);
    EXPECT_EQ(mPair.width1, 16);
    EXPECT_EQ(mPair.width2, 12);
    EXPECT_EQ(mPair.height, 20);
    const std::vector<DisplayCommand> d = Frame();
    EXPECT_EQ(mPair.pos1[0], 100);
    EXPECT_EQ(mPair.pos2[0], 180);
    EXPECT_EQ(Markers(d), std::vector<std::uint64_t>{kPictureMark});
    // Column 0, all 20 rows, of picture 2.
    const DisplayCommand load = OfOp(d, 0xF4).at(0);
    EXPECT_EQ(load.w0 & 0xFFFFFF, 0u);
    // Load corners are inclusive and in quarter texels: s runs from 0 to 0, a single column, and t
    // from 0 to 19 * 4.
    EXPECT_EQ(load.w1 & 0xFFFFFF, std::uint64_t{19 * 4});
    EXPECT_EQ(OfOp(d, 0xFD).at(0).w1, reinterpret_cast<std::uintptr_t>(Image_GetPixels(Image_Get(kImages, 1))));
    // The bar starts where picture 1 ends, at 100 + 16, and runs up to node 2 at 180. The s step
    // is 0, so the one loaded column is repeated across the width, while t advances a texel per
    // row.
    const std::vector<DisplayCommand> bar = TexRect(116, 70, 180, 90, 0, 0, 0, 1024);
    EXPECT_TRUE(Contains(d, bar));

    struct Case {
        const char* what;
        std::uint16_t flags;
        std::int16_t y;
    };
    // The base is at row 50, so a y of -50 puts node 2 exactly on row 0, the first value that no
    // longer counts as below it.
    for (const Case c : {Case{"node 2 hidden", UI_NODE_ACTIVE, 20}, Case{"node 2 at row 0", UI_NODE_ACTIVE | UI_NODE_SHOWN, -50}}) {
        SCOPED_TRACE(c.what);
        mSecond->flags = c.flags;
        mSecond->y = c.y;
        EXPECT_FALSE(Contains(Frame(), bar));
    }
}

TEST_F(Pairs, TheBottomBarStretchesTheFirstPicturesSecondColumnFromTheRight) {
    AcademyLib_BindNodePairBottom(mRoot, kOther, kLabel + 1, &mPair);
    EXPECT_EQ(mPair.height, 8) << "picture 1's height";
    std::vector<DisplayCommand> d = Frame();
    const DisplayCommand load = OfOp(d, 0xF4).at(0);
    // Column 14 of the 16 is loaded alone, with rows 0 to 7.
    EXPECT_EQ(load.w0 & 0xFFFFFF, std::uint64_t{14 * 4} << 12);
    EXPECT_EQ(load.w1 & 0xFFFFFF, (std::uint64_t{14 * 4} << 12) | 7 * 4);
    EXPECT_EQ(OfOp(d, 0xFD).at(0).w1, reinterpret_cast<std::uintptr_t>(Image_GetPixels(Image_Get(kImages, 0))));
    // Texture coordinates are in 1/32 texel, hence 14 * 32 where the load above has 14 * 4 for the
    // same column.
    EXPECT_TRUE(Contains(d, TexRect(116, 70, 180, 78, 14 * 32, 0, 0, 1024)));

    // Drawn while node 1 starts on the screen and node 2's bottom is below row 0, hidden or not.
    struct Case {
        std::int16_t y1, y2;
        bool drawn;
    };
    // Hides node 2's own picture, so that a load command in the frame can come only from the bar.
    mSecond->flags = UI_NODE_ACTIVE;
    // Node 1 at 50 + 429 = 479 is on the last of 480 rows, and 430 is off the screen. With the
    // bar's height of 8, node 2's bottom is 50 - 57 + 8 = 1, still visible, while -58 gives 0 and
    // no bar.
    for (const Case c : {Case{429, 0, true}, Case{430, 0, false}, Case{0, -57, true}, Case{0, -58, false}}) {
        SCOPED_TRACE(testing::Message() << c.y1 << " " << c.y2);
        mFirst->y = c.y1;
        mSecond->y = c.y2;
        EXPECT_EQ(OfOp(Frame(), 0xF4).size(), c.drawn ? 1u : 0u);
    }
}

TEST_F(Callbacks, AGrowingBoxWidensThenHeightensToItsInnerSizeAndShowsItsText) {
    struct Step {
        std::int16_t x, y, w, h;
    };
    struct Case {
        std::int16_t innerWidth, innerHeight;
        std::vector<Step> steps;
    };
    // The box at (100, 50); after binding, then after each drawn frame.
    const Case cases[] = {
        {90, 14, {{100, 50, 90, 14}, {100, 50, 90, 14}}},
        {200, 20, {{155, 53, 90, 14}, {110, 50, 180, 20}, {100, 50, 200, 20}}},
        {270, 42, {{190, 64, 90, 14}, {145, 57, 180, 28}, {100, 50, 270, 42}, {100, 50, 270, 42}}},
    };
    const UiImageRef none[4] = {};
    std::uint8_t n = 0;
    // The box starts at 90 x 14 and gains as much per frame, centred on its final place: for 270 x
    // 42, the 180 x 28 step sits at 100 + (270 - 180) / 2 = 145 and 50 + (42 - 28) / 2 = 57. It
    // finishes on a frame whose step would go past the target. 200 is overshot and done at once,
    // but 270 is met exactly and needs one more frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.innerWidth);
        // Boxes of earlier cases stay in the tree and binding looks up by name, so each case needs
        // a name of its own.
        const std::uint32_t name = UI_NAME('b', 'o', 'x', '0' + n++);
        UiNode* box = UiNode_CreateBox(mArena.Get(), nullptr, name, 100, 50, 300, 60, 4, 4, c.innerWidth,
                                       c.innerHeight, none, 0, 0, 0);
        UiNode_AddChild(mRoot, box);
        AcademyGrowBox rec{};
        AcademyLib_BindGrowBox(&rec.text, mRoot, name, kLabel);
        EXPECT_EQ(rec.text, mLabel);
        std::vector<bool> shown;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            // Step 0 is the state left by binding, before anything has been drawn.
            if (i > 0) {
                Frame();
            }
            const Step& s = c.steps[i];
            EXPECT_EQ((std::vector<int>{box->x, box->y, box->width, box->height}), (std::vector<int>{s.x, s.y, s.w, s.h}))
                << "step " << i;
            const auto* inner = reinterpret_cast<const UiBoxNode*>(box);
            // The border is 4 on each side, so the inner size must follow the outer one less 8 at
            // every step.
            EXPECT_EQ(inner->innerWidth, s.w - 8);
            EXPECT_EQ(inner->innerHeight, s.h - 8);
            shown.push_back(Shown(mLabel));
        }
        EXPECT_EQ(rec.done, 1);
        std::vector<bool> expected(c.steps.size(), false);
        expected.back() = true;
        EXPECT_EQ(shown, expected) << "the text shows once the box is done";
        // The record ends with this iteration while the box stays in the tree, so the box is
        // switched off before another frame is drawn. The label is hidden again for the next case
        // to start from.
        box->flags = 0;
        mLabel->flags = UI_NODE_ACTIVE;
    }
}

// A window of a style record: its inside shaded only when larger than 14 x 14, its frame picture round
// the node in the frame's tint, the node's own picture hidden.
TEST_F(Callbacks, AWindowNodeDrawsItsStylesShadedInsideAndTintedFrame) {
    AcademyWindowStyle style{};
    std::memcpy(style.top, "\x10\x20\x30\xFF", 4);
    std::memcpy(style.bottom, "\x40\x50\x60\xFF", 4);
    std::memcpy(style.frame, "\xAA\xBB\xCC\xDD", 4);
    style.framePicture = Image_Get(kImages, 0);
    UiNode_SetCallback(mNode, Address(&AcademyLib_WindowCallback), Word(reinterpret_cast<std::uintptr_t>(&style)));
    EXPECT_FALSE(Shown(mNode));
    std::vector<DisplayCommand> d = Frame();
    EXPECT_FALSE(OfOp(d, 0xDC).empty()) << "the shaded inside's viewport";
    const std::vector<DisplayCommand> frame = OfOp(d, 0xE4);
    ASSERT_EQ(frame.size(), 8u) << "four corners and four edges";
    // The first corner is as large as the 16 x 8 frame picture. Its t starts at row 7 and steps by
    // -1024, so the picture is drawn upside down there.
    EXPECT_EQ(frame[0], TexRect(120, 60, 136, 68, 0, 7 << 5, 1024, -1024)[0]);
    EXPECT_EQ(OfOp(d, 0xFA).back().w1, 0xAABBCCDDu);
    // Only the width is reduced and the height stays 20, so one side at the limit is enough to
    // drop the shading; the frame itself must still be drawn.
    mNode->width = 14;
    d = Frame();
    EXPECT_TRUE(OfOp(d, 0xDC).empty()) << "too small to shade";
    EXPECT_FALSE(OfOp(d, 0xE4).empty());
}

TEST_F(Callbacks, TheNodeIdListKeepsTheFirstThirtyNodesInLayoutOrder) {
    UiNode* inner = Group(mBase, UI_NAME('i', 'n', 'n', 'r'), 0, 0);
    std::vector<std::uint32_t> expected = {mRoot->name, kBase, kNode, kLabel, inner->name};
    for (int i = 0; i < 30; ++i) {
        const std::uint32_t name = UI_NAME('n', '0' + i / 10, '0' + i % 10, 'x');
        // The first three nodes go below inner and the rest beside it. A depth-first walk meets
        // them in exactly this order, because inner is the last child of the base until the others
        // are appended.
        Group(i < 3 ? inner : mBase, name, 0, 0);
        expected.push_back(name);
    }
    // 35 names were collected, more than the list holds, so the end is cut off here just as the
    // library must stop writing at its last slot.
    expected.resize(ACADEMY_NODE_ID_SLOTS);
    AcademyLib_ListNodeIds(mRoot);
    EXPECT_EQ(gAcademyNodeIdCount, ACADEMY_NODE_ID_SLOTS);
    EXPECT_EQ(std::vector<std::uint32_t>(gAcademyNodeIds, gAcademyNodeIds + ACADEMY_NODE_ID_SLOTS), expected);
}

} // namespace
} // namespace CallbacksCases
} // namespace KorvaneTest
