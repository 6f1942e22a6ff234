// Node effects on trees of the test's own, drawn into a frame: the lookup and the binders, every
// kind on its first and second drawn frame, the geometry of placements, fills, bars, windows, sway
// and turned pictures, and the reveal label's widths.

#include "AcademyFixture.h"

#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace NodeFxCases {
namespace {

// Nodes are looked up by these four-character names, and the report of a wrong node type spells
// the name out.
constexpr std::uint32_t kBase = UI_NAME('b', 'a', 's', 'e');
constexpr std::uint32_t kAnchor = UI_NAME('a', 'n', 'c', 'r');
constexpr std::uint32_t kNode = UI_NAME('n', 'o', 'd', 'e');
constexpr std::uint32_t kPictureNode = UI_NAME('p', 'i', 'c', '0');
constexpr std::uint32_t kLeft = UI_NAME('l', 'b', 'l', '0');
constexpr std::uint32_t kRight = UI_NAME('l', 'b', 'l', '1');
constexpr std::uint32_t kLabel = UI_NAME('t', 'x', 't', '1');
constexpr std::uint16_t kImages = 5;
constexpr std::uint16_t kMessages = 7;
// All eight bytes of the two colours differ, so swapped colours or channels cannot pass unnoticed.
constexpr std::uint32_t kPrimitive = 0x11223344u;
constexpr std::uint32_t kEnvironment = 0x55667788u;

// A 16 x 8 16-bit picture of the test's own.
struct Picture {
    // The pixels have to stay directly behind the record: the library is handed the record's
    // address alone, and the bar test expects the texture command to point at pixels.
    ImageRecord record{16, 8, 0, 2, 0};
    std::uint8_t pixels[16 * 8 * 2] = {};
};

// The tree: root, base group at (100, 50), under it the anchor (20, 10) that other records follow
// and the node under test at (0, 0), then a hidden image node (10, 20) of image 0 (16 x 8).
class NodeFx : public AcademyTest {
  protected:
    // Children are drawn in the order they are made here, and several tests rely on it.
    NodeFx() {
        InstallLibraryData();
        AddImageGroup(kImages, {MakeImage(16, 8, 0, 2), MakeImage(12, 20, 0, 2)});
        mRoot = Root();
        mBase = Group(mRoot, kBase, 100, 50);
        // Made before the node under test, so its event comes first: its effect already holds (100
        // + 20, 50 + 10) = (120, 60) when a follower reads it in the same frame.
        mAnchor = Group(mBase, kAnchor, 20, 10, 40, 20);
        mNode = Group(mBase, kNode, 0, 0, 30, 12);
        mPictureNode = Image(mBase, kPictureNode, 10, 20, kImages, 0, 40, 20);
        // Drawing nothing of its own unless a test binds it.
        mPictureNode->flags = UI_NODE_ACTIVE;
        // An effect of this kind still notes its node's absolute position at each event, which is
        // what the followers need.
        AcademyLib_BindFx(mRoot, kAnchor, &mAnchorFx, ACADEMY_FX_NONE);
    }

    // Sets the mark and draws the whole tree once. Drawn() then returns this frame's commands
    // until the next mark.
    void Frame() {
        Mark();
        UiNode_Draw(mRoot);
    }
    static bool Shown(const UiNode* node) { return (node->flags & UI_NODE_SHOWN) != 0; }

    UiNode* mRoot = nullptr;
    UiNode* mBase = nullptr;
    UiNode* mAnchor = nullptr;
    UiNode* mNode = nullptr;
    UiNode* mPictureNode = nullptr;
    // A bound node keeps the address of its effect, so the effects live in the fixture beside the
    // tree and must not be moved while bound.
    AcademyNodeFx mAnchorFx{};
    AcademyNodeFx mFx{};
    Picture mBar;
};

TEST_F(NodeFx, LookupAndBinders) {
    EXPECT_EQ(AcademyLib_FindNode(mRoot, kNode), mNode);
    EXPECT_EQ(AcademyLib_FindNode(mRoot, UI_NAME('n', 'o', 'n', 'e')), nullptr);

    // Filling the record with 0xEE first makes the zero found below proof that the binder cleared
    // it, even though no node has that name.
    std::memset(&mFx, 0xEE, sizeof mFx);
    AcademyLib_BindFx(mRoot, UI_NAME('n', 'o', 'n', 'e'), &mFx, ACADEMY_FX_PLACE);
    EXPECT_EQ(mFx.node, nullptr) << "nothing bound";
    // Without a node no bind event runs, and the kind stays as asked for. A bind that does find
    // its node leaves the kind at 0.
    EXPECT_EQ(mFx.kind, ACADEMY_FX_PLACE);
    EXPECT_EQ(mFx.absPos[0], 0) << "zeroed";

    AcademyLib_BindFx(mRoot, kNode, &mFx, ACADEMY_FX_NONE);
    EXPECT_EQ(mFx.node, mNode);
    EXPECT_EQ(mNode->callback, &AcademyLib_FxCallback);
    // The callback finds its effect through this value, which is the record's address and not a
    // copy of it.
    EXPECT_EQ(mNode->value, reinterpret_cast<std::uintptr_t>(&mFx));
    EXPECT_EQ(mFx.homePos[0], 0);
    EXPECT_FALSE(Shown(mNode)) << "the bind event ran at once";

    // Colours of an image node, R in the top byte.
    const auto* image = reinterpret_cast<const UiImageNode*>(mPictureNode);
    // 0x10203040 is taken apart from the top byte down: red 0x10, green 0x20, blue 0x30, alpha
    // 0x40. A tint sets one colour and combine 1, a gradient sets two and combine 2.
    AcademyLib_BindFxTint(mRoot, kPictureNode, &mFx, 0x10203040u);
    EXPECT_EQ(image->combine, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(image->prim, image->prim + 4),
              (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0x40}));
    AcademyLib_BindFxGradient(mRoot, kPictureNode, &mFx, 0x01020304u, 0xA0B0C0D0u);
    EXPECT_EQ(image->combine, 2);
    EXPECT_EQ(image->prim[3], 0x04);
    EXPECT_EQ(std::vector<std::uint8_t>(image->env, image->env + 4),
              (std::vector<std::uint8_t>{0xA0, 0xB0, 0xC0, 0xD0}));

    // Another type is reported; a group's record ends before the colour bytes, where the next node
    // of the arena begins.
    ::testing::internal::CaptureStderr();
    AcademyLib_BindFxTint(mRoot, kNode, &mFx, 0x10203040u);
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("node 'node' is type 0, the code reads it as type 3"), std::string::npos) << report;
    EXPECT_EQ(mPictureNode->name, kPictureNode);
    EXPECT_EQ(mPictureNode->x, 10);
}

// What a frame drew: texture rectangles (plain or turned), the library's lists, a scissor.
struct FrameDrawing {
    int rectangles;
    int scissors;
    std::vector<std::uint64_t> lists;
    // Lets the frames of a case be compared as one vector.
    bool operator==(const FrameDrawing&) const = default;
};

// googletest finds this by the argument's type when a comparison fails, so it has to stay in the
// same namespace as FrameDrawing.
void PrintTo(const FrameDrawing& d, std::ostream* out) {
    *out << "{" << d.rectangles << " rectangles, " << d.scissors << " scissors, " << d.lists.size()
         << " lists}";
}

// Binding hides the node for all kinds but the sway, and it appears on the second drawn frame. The
// oriented kind never shows its node, since it draws the picture itself.
TEST_F(NodeFx, EveryKindOnItsFirstAndSecondDrawnFrame) {
    struct Case {
        std::int16_t kind;
        // Shown after the bind, after the first and after the second drawn frame.
        bool bound, first, second;
        FrameDrawing drawsFirst, drawsSecond;
    };
    const FrameDrawing none{0, 0, {}};
    const FrameDrawing bar{1, 0, {kTintedMark}};
    const Case cases[] = {
        {ACADEMY_FX_NONE, false, false, true, none, none},
        {ACADEMY_FX_PLACE, false, false, true, none, none},
        {ACADEMY_FX_FOLLOW, false, false, true, none, none},
        {ACADEMY_FX_FOLLOW_FILL, false, false, true, {1, 0, {}}, {1, 0, {}}},
        {ACADEMY_FX_COLUMN, false, false, true, bar, bar},
        {ACADEMY_FX_CLIP_WINDOW, false, false, true, none, {1, 0, {kPictureMark}}},
        {ACADEMY_FX_SWAY, true, true, true, none, none},
        {ACADEMY_FX_BAR, false, false, true, bar, bar},
        {ACADEMY_FX_BAR_FLIPPED, false, false, true, bar, bar},
        {ACADEMY_FX_CLIP_TO_WINDOW, false, false, true, none, {0, 1, {}}},
        {ACADEMY_FX_ORIENTED, false, false, false, {1, 0, {kTintedMark}}, {1, 0, {kTintedMark}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Takes the previous case's effect off both nodes. They share mFx, so a leftover binding
        // would run the new request from the wrong node.
        UiNode_SetCallback(mNode, 0, 0);
        UiNode_SetCallback(mPictureNode, 0, 0);
        // The oriented kind takes its picture from the node and therefore needs an image node; the
        // others are tried on a plain group.
        AcademyLib_BindFx(mRoot, c.kind == ACADEMY_FX_ORIENTED ? kPictureNode : kNode, &mFx, c.kind);
        UiNode* node = mFx.node;
        EXPECT_EQ(Shown(node), c.bound);
        EXPECT_EQ(mFx.kind, 0);
        std::vector<FrameDrawing> drawn;
        std::vector<bool> shown;
        for (int frame = 0; frame < 2; ++frame) {
            // The event sets the kind back to 0, so a request has to be made anew before each
            // frame.
            mFx.kind = static_cast<std::uint16_t>(c.kind);
            switch (c.kind) {
            case ACADEMY_FX_PLACE:
                mFx.p.place = {150, 80};
                break;
            case ACADEMY_FX_FOLLOW:
            case ACADEMY_FX_FOLLOW_FILL:
                mFx.p.follow = {&mAnchorFx, 10, 6, 0, 0, 0, 0, {1, 2, 3, 4}};
                break;
            case ACADEMY_FX_COLUMN:
            case ACADEMY_FX_BAR:
            case ACADEMY_FX_BAR_FLIPPED:
                mFx.p.bar = {&mAnchorFx, 10, 6, 0, 0, 40, 8, {}, {}, 0, &mBar.record};
                break;
            case ACADEMY_FX_CLIP_WINDOW:
                mFx.p.clip = {&mAnchorFx, 0, 0, 12, 3, 2, 1, -2, 5, &mBar.record};
                break;
            case ACADEMY_FX_SWAY:
                // The whole struct is assigned, so the running counter is handed back in; a zero
                // here would restart the sway each frame.
                mFx.p.sway = {4, mFx.p.sway.counter, 0x1000, 0xF};
                break;
            case ACADEMY_FX_ORIENTED:
                // This setter makes the request itself, the kind included.
                AcademyLib_FxSetOriented(&mFx, kPrimitive, kEnvironment, ACADEMY_ORIENT_MIRRORED);
                break;
            default:
                break;
            }
            Frame();
            const std::vector<DisplayCommand> d = Drawn();
            // 0xE4 is the plain texture rectangle and 0xE5 the turned one; both count.
            drawn.push_back({static_cast<int>(OfOp(d, 0xE4).size() + OfOp(d, 0xE5).size()),
                             static_cast<int>(OfOp(d, 0xED).size()), Markers(d)});
            shown.push_back(Shown(node));
            EXPECT_EQ(mFx.kind, 0) << "forgotten after the event";
            EXPECT_EQ(mFx.state, 1);
            // Some kinds move the node. Putting it back gives the second frame the same starting
            // place as the first.
            mNode->x = mNode->y = 0;
        }
        EXPECT_EQ(shown, (std::vector<bool>{c.first, c.second}));
        EXPECT_EQ(drawn, (std::vector<FrameDrawing>{c.drawsFirst, c.drawsSecond}));
        // The next bind must be seen to hide the node, so it is made visible again; the picture
        // node goes back to drawing nothing.
        mNode->flags = UI_NODE_ACTIVE | UI_NODE_SHOWN;
        mPictureNode->flags = UI_NODE_ACTIVE;
    }
}

// The absolute position is noted before the request moves the node, so it lags a frame behind a
// move: it reads 100 in the frame that places the node at 300.
TEST_F(NodeFx, ARequestIsPerformedOnceThenOnlyThePositionIsWorkedOut) {
    AcademyLib_BindFx(mRoot, kNode, &mFx, ACADEMY_FX_NONE);
    mFx.kind = ACADEMY_FX_PLACE;
    mFx.p.place = {300, 200};
    Frame();
    EXPECT_EQ(mNode->x, 200) << "absolute 300 under the base at 100";
    EXPECT_EQ(mNode->y, 150);
    EXPECT_EQ(mFx.absPos[0], 100) << "where it was when the event came";
    mNode->x = 5;
    Frame();
    EXPECT_EQ(mNode->x, 5) << "no new request";
    EXPECT_EQ(mFx.absPos[0], 105);
    // The base's 50 plus the 150 that the request left in the node; the test changed x alone.
    EXPECT_EQ(mFx.absPos[1], 200);
}

// Positions asked for are relative to the anchor on the screen and are turned into the node's own
// by taking off the base's (100, 50).
TEST_F(NodeFx, FollowersFillsAndBarsSitRelativeToTheOtherNode) {
    // The anchor is at (120, 60) on the screen; the node under test draws after it.
    struct Case {
        const char* what;
        // Run after the bind, which clears the record and would wipe out a request made earlier.
        std::function<void()> request;
        std::int16_t x, y;
        // Empty when the kind moves the node without drawing.
        std::vector<DisplayCommand> rectangle;
    };
    const Case cases[] = {
        {"follow",
         [&] {
             mFx.kind = ACADEMY_FX_FOLLOW;
             // x = 120 + 5 - 100 = 25 and y = 60 - 4 - 50 = 6.
             mFx.p.follow = {&mAnchorFx, 5, -4, 0, 0, 0, 0, {}};
         },
         25,
         6,
         {}},
        {"follow and fill",
         [&] {
             mFx.kind = ACADEMY_FX_FOLLOW_FILL;
             // The node goes to (130, 66) on the screen. The fill starts at (120 - 2, 60 - 1) =
             // (118, 59) and is (10 + 4) x (6 + 2) pixels, so it ends at (132, 67).
             mFx.p.follow = {&mAnchorFx, 10, 6, -2, -1, 4, 2, {1, 2, 3, 4}};
         },
         30, 16, TexRect(118, 59, 132, 67, 0, 0, 0, 0)},
        {"stretched column",
         [&] {
             // The node moves to (130, 66), and the rectangle runs from (118, 60) to (130 + 30, 66
             // + 8) = (160, 74). A step of 0 across repeats one column of the picture over the
             // whole width.
             AcademyLib_FxSetTexRect(&mFx, &mAnchorFx, 10, 6, -2, 0, 30, 8, kPrimitive, kEnvironment,
                                     &mBar.record);
         },
         30, 16, TexRect(118, 60, 160, 74, 0, 0, 0, 1024)},
        {"bar from the other node to this one",
         [&] {
             // Here the node stays where it is, and the right edge is counted from it: 100 + 30 =
             // 130. The bottom still comes from the anchor: 60 + 6 + 8 = 74.
             AcademyLib_FxSetImage(&mFx, &mAnchorFx, 10, 6, -2, 0, 30, 8, kPrimitive, kEnvironment,
                                   &mBar.record);
         },
         0, 0, TexRect(118, 60, 130, 74, 0, 0, 0, 1024)},
        {"the bar upside down",
         [&] {
             // The same rectangle read from below: t starts at 8 rows x 32 = 256 and goes back one
             // row a line.
             AcademyLib_FxSetImageMirror(&mFx, &mAnchorFx, 10, 6, -2, 0, 30, 8, kPrimitive, kEnvironment,
                                         &mBar.record);
         },
         0, 0, TexRect(118, 60, 130, 74, 0, 256, 0, -1024)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AcademyLib_BindFx(mRoot, kNode, &mFx, ACADEMY_FX_NONE);
        // The requests of the earlier cases moved the node, and the bars measure from where it
        // stands.
        mNode->x = mNode->y = 0;
        c.request();
        Frame();
        EXPECT_EQ(mNode->x, c.x);
        EXPECT_EQ(mNode->y, c.y);
        const std::vector<DisplayCommand> d = Drawn();
        if (c.rectangle.empty()) {
            EXPECT_TRUE(OfOp(d, 0xE4).empty());
            continue;
        }
        ASSERT_GE(d.size(), 3u);
        // The node under test is the last one to draw, so its rectangle is the end of the frame.
        EXPECT_EQ(std::vector<DisplayCommand>(d.end() - 3, d.end()), c.rectangle);
        // The third command holds the texture steps. They are zero for the plain fill, which shows
        // its own primitive colour and no picture.
        if (c.rectangle[2].w1 != 0) {
            EXPECT_EQ(Markers(d), std::vector<std::uint64_t>{kTintedMark});
            EXPECT_EQ(OfOp(d, 0xFA), (std::vector<DisplayCommand>{{0xFA000000u, kPrimitive}}));
            EXPECT_EQ(OfOp(d, 0xFB), (std::vector<DisplayCommand>{{0xFB000000u, kEnvironment}}));
            EXPECT_EQ(OfOp(d, 0xFD).at(0).w1, reinterpret_cast<std::uintptr_t>(mBar.pixels));
        } else {
            EXPECT_EQ(OfOp(d, 0xFA), (std::vector<DisplayCommand>{{0xFA000000u, 0x01020304u}}));
        }
    }

    // Without a picture a bar draws nothing rather than whatever texture was loaded last.
    AcademyLib_BindFx(mRoot, kNode, &mFx, ACADEMY_FX_NONE);
    AcademyLib_FxSetImage(&mFx, &mAnchorFx, 10, 6, -2, 0, 30, 8, kPrimitive, kEnvironment, nullptr);
    Frame();
    EXPECT_TRUE(OfOp(Drawn(), 0xE4).empty());
}

// The two effects share a rectangle: the window writes it to gAcademyScissor and the text applies
// it. The text node comes after the window in the tree, so within one frame it sees the rectangle
// just written.
TEST_F(NodeFx, TheClipWindowOfKindFiveBoundsTheTextOfKindNine) {
    UiNode* text = Group(mBase, kLabel, 0, 0);
    AcademyNodeFx textFx{};
    AcademyLib_BindFx(mRoot, kNode, &mFx, ACADEMY_FX_NONE);
    AcademyLib_BindFx(mRoot, kLabel, &textFx, ACADEMY_FX_NONE);
    std::vector<std::vector<DisplayCommand>> scissors;
    for (int frame = 0; frame < 2; ++frame) {
        mFx.kind = ACADEMY_FX_CLIP_WINDOW;
        // The node goes to (120 + 12, 60 + 3) = (132, 63). The window starts at (120 + 2, 60 + 1)
        // = (122, 61) and ends relative to the moved node, at (132 - 2, 63 + 5) = (130, 68).
        mFx.p.clip = {&mAnchorFx, 0, 0, 12, 3, 2, 1, -2, 5, &mBar.record};
        textFx.kind = ACADEMY_FX_CLIP_TO_WINDOW;
        Frame();
        EXPECT_EQ(mNode->x, 32);
        EXPECT_EQ(mNode->y, 13);
        scissors.push_back(OfOp(Drawn(), 0xED));
        EXPECT_EQ(Shown(text), frame == 1);
    }
    EXPECT_TRUE(scissors[0].empty()) << "nothing on the first drawn frame";
    // The scissor command counts in quarter pixels, with x above y in 12 bits each.
    const std::uint64_t ul = std::uint64_t{122 * 4} << 12 | 61 * 4,
                        lr = std::uint64_t{130 * 4} << 12 | 68 * 4;
    EXPECT_EQ(scissors[1], (std::vector<DisplayCommand>{{0xED000000u | ul, lr}}));
    // The shared rectangle is kept in whole pixels, 130 and not 520.
    EXPECT_EQ(gAcademyScissor.x1, 130);
    // No new mark has been set, so this is still the second frame.
    const std::vector<DisplayCommand> d = Drawn();
    const std::vector<DisplayCommand> rect = TexRect(122, 61, 130, 68, 0, 0, 0, 1024);
    EXPECT_NE(std::search(d.begin(), d.end(), rect.begin(), rect.end()), d.end()) << "the window filled";
}

// The node swings by 10 x sin(counter x 22.5 degrees) about 40, rounded down: 40 + 3.83 gives 43
// and 40 - 3.83 gives 36. The swing is measured from the position held at the bind, so it doesn't
// drift.
TEST_F(NodeFx, SwayFollowsTheSineTableFromItsHomePosition) {
    SyntheticSineTable sines;
    mNode->x = 40;
    AcademyLib_BindFx(mRoot, kNode, &mFx, ACADEMY_FX_SWAY);
    EXPECT_TRUE(Shown(mNode)) << "its content is kept";
    std::vector<int> xs;
    for (int frame = 0; frame < 13; ++frame) {
        mFx.kind = ACADEMY_FX_SWAY;
        // A sixteenth of a turn a frame, counting 0..15.
        mFx.p.sway = {10, mFx.p.sway.counter, 0x1000, 0xF};
        Frame();
        xs.push_back(mNode->x);
    }
    EXPECT_EQ(xs, (std::vector<int>{40, 43, 47, 49, 50, 49, 47, 43, 40, 36, 32, 30, 30}));
    EXPECT_EQ(mFx.p.sway.counter, 13);

    AcademyLib_BindFx(mRoot, kNode, &mFx, ACADEMY_FX_SWAY);
    EXPECT_EQ(mFx.p.sway.counter, 0) << "a bind starts it again";
}

// Turning swaps the sides, so 16 x 8 covers 8 x 16 pixels. A reversed direction starts at the far
// edge with a negative step: 16 texels x 32 = 512 along s, 8 x 32 = 256 along t. An orientation
// outside the known ones still sets colours and list but draws no rectangle.
TEST_F(NodeFx, OrientedPicturesAreTurnedAndMirroredAtTheNodesPosition) {
    // The picture node is at (110, 70) on the screen; its image is 16 x 8, the node 40 x 20.
    struct Case {
        std::int16_t orientation;
        std::vector<DisplayCommand> rectangle;
    };
    const Case cases[] = {
        {ACADEMY_ORIENT_PLAIN, TexRect(110, 70, 126, 78, 0, 0, 1024, 1024)},
        {ACADEMY_ORIENT_TURNED, TexRect(110, 70, 118, 86, 0, 0, 1024, 1024, true)},
        {ACADEMY_ORIENT_MIRRORED, TexRect(110, 70, 126, 78, 512, 0, -1024, 1024)},
        {ACADEMY_ORIENT_FLIPPED, TexRect(110, 70, 126, 78, 0, 256, 1024, -1024)},
        {ACADEMY_ORIENT_TURNED_BACK, TexRect(110, 70, 118, 86, 512, 0, -1024, 1024, true)},
        {ACADEMY_ORIENT_TURNED_MIRRORED, TexRect(110, 70, 118, 86, 0, 256, 1024, -1024, true)},
        {ACADEMY_ORIENT_NODE_SIZE, TexRect(110, 70, 150, 90, 0, 0, 1024, 1024)},
        {7, {}},
    };
    AcademyLib_BindFx(mRoot, kPictureNode, &mFx, ACADEMY_FX_ORIENTED);
    ASSERT_NE(mFx.p.oriented.picture, nullptr) << "taken from the node when bound";
    EXPECT_EQ(mFx.p.oriented.picture->width, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        // One bind serves all cases, so the setter has to leave the picture taken at the bind in
        // place.
        AcademyLib_FxSetOriented(&mFx, kPrimitive, kEnvironment, c.orientation);
        Frame();
        const std::vector<DisplayCommand> d = Drawn();
        EXPECT_EQ(Markers(d), std::vector<std::uint64_t>{kTintedMark});
        EXPECT_EQ(OfOp(d, 0xFA), (std::vector<DisplayCommand>{{0xFA000000u, kPrimitive}}));
        if (c.rectangle.empty()) {
            EXPECT_TRUE(OfOp(d, 0xE4).empty() && OfOp(d, 0xE5).empty());
            continue;
        }
        ASSERT_GE(d.size(), 3u);
        EXPECT_EQ(std::vector<DisplayCommand>(d.end() - 3, d.end()), c.rectangle);
        EXPECT_FALSE(Shown(mPictureNode)) << "the effect draws the picture, not the node";
    }
}

TEST_F(NodeFx, ATurnedPictureIsCutAtTheScissorWithItsOrigin) {
    // Cuts two columns (110 to 112) and three rows (70 to 73) off the turned picture. At 32 units
    // a texel that is 64 along t and 96 along s.
    Gfx_SetScissor(&gDlCursor, 112, 73, 200, 200);
    AcademyLib_BindFx(mRoot, kPictureNode, &mFx, ACADEMY_FX_ORIENTED);
    AcademyLib_FxSetOriented(&mFx, kPrimitive, kEnvironment, ACADEMY_ORIENT_TURNED);
    Frame();
    const std::vector<DisplayCommand> d = Drawn();
    // Two columns cut off advance t (across), three rows advance s (down).
    EXPECT_EQ(std::vector<DisplayCommand>(d.end() - 3, d.end()),
              TexRect(112, 73, 118, 86, 96, 64, 1024, 1024, true));
}

// The label: its left piece (image 1, 12 wide) at (0, 0) and right piece at (40, 0) under the base,
// the text between them, a bar picture 8 high.
class RevealLabel : public NodeFx {
  protected:
    // In this font a W is 10 pixels wide and an i is 3, which makes the messages 60, 63, 3 and 50
    // pixels long.
    RevealLabel() {
        InstallFont();
        AddMessageGroup(kMessages, {"WWWWWW", "WWWWWWi", "i", "WWWWW"});
        mLeft = Image(mBase, kLeft, 0, 0, kImages, 1, 12, 20);
        mRight = Image(mBase, kRight, 40, 0, kImages, 1, 12, 20);
        // Both pieces need an effect: the right one holds the label's width and progress, the left
        // one gives the position the label is measured from.
        AcademyLib_BindFx(mRoot, kLeft, &mLeftFx, ACADEMY_FX_NONE);
        AcademyLib_BindFx(mRoot, kRight, &mRightFx, ACADEMY_FX_NONE);
    }

    // The label's width at each call, the text node shown or not after it.
    std::vector<int> Widths(UiNode* text, int calls) {
        std::vector<int> widths;
        for (int i = 0; i < calls; ++i) {
            // Called before each frame, as it merely makes the requests that the draw then carries
            // out. The first call hides the text and the later ones show it.
            AcademyLib_FxRevealText(&mRightFx, &mLeftFx, text, &mBar.record);
            widths.push_back(mRightFx.p.clip.ox);
            EXPECT_EQ((text->flags & UI_NODE_SHOWN) != 0, i > 0) << "call " << i;
            Frame();
        }
        return widths;
    }

    UiNode* mLeft = nullptr;
    UiNode* mRight = nullptr;
    AcademyNodeFx mLeftFx{};
    AcademyNodeFx mRightFx{};
};

// The width starts at the left piece's 12 pixels and grows by a sixth of the text, in whole
// pixels. 63 / 6 gives 10, so six steps reach 72 and a seventh adds the last 3. 3 / 6 gives 0,
// which is raised to 1, so three steps reach 15.
TEST_F(RevealLabel, TheLabelWidensToItsTextInSixOrSevenSteps) {
    struct Case {
        const char* what;
        std::uint16_t message;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {"60 pixels of text: six steps of 10", 0, {12, 22, 32, 42, 52, 62, 72, 72}},
        {"63 pixels: a seventh step for the remainder", 1, {12, 22, 32, 42, 52, 62, 72, 75, 75}},
        {"3 pixels: steps of at least one", 2, {12, 13, 14, 15, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The progress lives in this record, so binding again makes the next label start from 12.
        AcademyLib_BindFx(mRoot, kRight, &mRightFx, ACADEMY_FX_NONE);
        UiNode* text = Text(mBase, kLabel, 14, 2, kMessages, c.message);
        EXPECT_EQ(Widths(text, static_cast<int>(c.widths.size())), c.widths);
        EXPECT_EQ(mRightFx.p.clip.target, c.widths.back());
    }
}

TEST_F(RevealLabel, TheRightPieceFollowsTheEdgeAndTheLabelStaysCentred) {
    UiNode* text = Text(mBase, kLabel, 14, 2, kMessages, 3);
    Widths(text, 3);
    // 50 pixels of text in steps of 8: the width is 28 at the third call, the right piece was put at
    // the left piece's position plus the width in the frame after it.
    EXPECT_EQ(mRightFx.p.clip.ox, 28);
    EXPECT_EQ(mRight->x, mLeft->x + 28);
    // At width 28 the label is 12 narrower than the 40 between the pieces, so the left piece moves
    // in by 6 and the right piece stands at 34.
    EXPECT_EQ(mLeft->x, 0 - (28 + 0 - 40) / 2) << "halved toward zero";
    const std::vector<DisplayCommand> d = Drawn();
    // The bar fills from the left piece's right edge to the width, as high as the bar's picture.
    const int left = 100 + mLeft->x;
    // The left piece stands at 106 on the screen, so the bar runs from 118 to 134.
    const std::vector<DisplayCommand> bar = TexRect(left + 12, 50, left + 28, 58, 0, 0, 0, 1024);
    EXPECT_NE(std::search(d.begin(), d.end(), bar.begin(), bar.end()), d.end());
}

} // namespace
} // namespace NodeFxCases
} // namespace KorvaneTest
