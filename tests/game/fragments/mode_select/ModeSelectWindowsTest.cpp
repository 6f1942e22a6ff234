// The name and description windows as the tree draws them: a tinted panel stretched across inside
// an 8-pixel inset, then the corner-piece frame, at the node's place within its parents.

#include "game/fragments/mode_select/ModeSelect.h"

#include "../../DisplayListReader.h"
#include "../../GameFixtures.h"
#include "../../graphics/AssetGroups.h"

#include "game/core/Handles.h"
#include "game/core/RenderTargets.h"
#include "game/graphics/AssetSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

// Windows are drawn through the node tree into a display list, which is then decoded into
// rectangles and colours and compared with geometry worked out by hand. DrawTree binds the nodes,
// draws and passes just the new commands to ReadWindows, while FrameRects gives the expected
// border. The fixture installs small images for the panel and the frame and sets a default colour;
// the tests then vary the window size and the node that supplies the tint.
uint32_t WindowTag(const char* n) { return UI_NAME(n[0], n[1], n[2], n[3]); }

// Corners are in whole pixels. Texture starts count 32 to a texel and steps count 1024 to a texel
// per pixel, as the rectangle command stores them.
struct WindowRect {
    int x0, y0, x1, y1, s, t, dsdx, dtdy;
    bool operator==(const WindowRect&) const = default;
};
// GoogleTest finds this by argument lookup and uses it to print rectangles when a comparison
// fails.
void PrintTo(const WindowRect& r, std::ostream* out) {
    *out << "(" << r.x0 << "," << r.y0 << ")-(" << r.x1 << "," << r.y1 << ") st " << r.s << "," << r.t << " d "
         << r.dsdx << "," << r.dtdy;
}

// The textured rectangles of the list, and the primitive and environment colours in order.
struct WindowDraw {
    std::vector<WindowRect> rects;
    std::vector<uint64_t> colours;
};
WindowDraw ReadWindows(const std::vector<DisplayCommand>& list) {
    WindowDraw out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DisplayCommand& c = list[i];
        const uint64_t op = c.w0 >> 24;
        if (op == 0xFA || op == 0xFB) out.colours.push_back(c.w0 << 32 | c.w1);
        // A textured rectangle spans three commands: the corners, then a word with the texture
        // start and one with the steps. The bound keeps a cut-off list from being read past its
        // end.
        if (op == 0xE4 && i + 2 < list.size()) {
            const uint64_t st = list[i + 1].w1, steps = list[i + 2].w1;
            // The second word holds the upper left corner and the first the lower right, with two
            // fraction bits that the shifts drop. The 16-bit casts below keep the sign of starts
            // and steps.
            out.rects.push_back({static_cast<int>((c.w1 >> 14) & 0x3FF), static_cast<int>((c.w1 >> 2) & 0x3FF),
                                 static_cast<int>((c.w0 >> 14) & 0x3FF), static_cast<int>((c.w0 >> 2) & 0x3FF),
                                 static_cast<int16_t>(st >> 16), static_cast<int16_t>(st),
                                 static_cast<int16_t>(steps >> 16), static_cast<int16_t>(steps)});
        }
    }
    return out;
}

// The frame of a 32 x 8 image: pieces 8 x 8.
std::vector<WindowRect> FrameRects(int x, int y, int w, int h) {
    // Texture start of piece k along the strip: piece 3 begins at texel 24, which is 768.
    const auto piece = [](int k) { return k * 8 * 32; };
    const int r = x + w, b = y + h, m = 8, f = 8;
    // Listed in drawing order, since the vectors are compared element by element. Four pieces
    // serve eight places: edges share a piece with a corner and have step 0 along their length,
    // which repeats one line of texels.
    const std::vector<WindowRect> all = {
        {x, y, x + m, y + f, piece(0), 0, 1024, 1024},         {x + m, y, r - m, y + f, piece(1), 0, 0, 1024},
        {r - m, y, r, y + f, piece(1), 0, 1024, 1024},         {x, y + f, x + m, b - f, piece(2), 0, 1024, 0},
        {x, b - f, x + m, b, piece(2), 0, 1024, 1024},         {x + m, b - f, r - m, b, piece(3), 0, 0, 1024},
        {r - m, b - f, r, b, piece(3), 0, 1024, 1024},         {r - m, y + f, r, b - f, piece(3), 0, 1024, 0}};
    // An edge of no length is not drawn.
    std::vector<WindowRect> out;
    for (const WindowRect& e : all) {
        if (e.x1 > e.x0 && e.y1 > e.y0) out.push_back(e);
    }
    return out;
}

class ModeSelectWindows : public ::testing::Test {
  protected:
    ModeSelectWindows() {
        ModeSelect_ResetForTests();
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        Assets_Init(0);
        // The panel 40 texels across; the frame pieces 8 x 8.
        EXPECT_TRUE(InstallImageGroup(44, {MakeImage(40, 4, 0, 2)}));
        EXPECT_TRUE(InstallImageGroup(75, {MakeImage(32, 8, 0, 2)}));
        StartTree(mArena);
        // These four bytes form the default colour 0x11223344 that the tests expect where no node
        // gives one.
        gModeSelectData.windowColour[0] = 0x11;
        gModeSelectData.windowColour[1] = 0x22;
        gModeSelectData.windowColour[2] = 0x33;
        gModeSelectData.windowColour[3] = 0x44;
    }
    ~ModeSelectWindows() override {
        // The global screen still points at nodes in mArena here, and the arena is destroyed right
        // after this body.
        ModeSelect_ResetForTests();
        Gfx_ResetScissor();
        Assets_ResetForTests();
        Handle_ResetForTests();
    }
    // The parent panel sits at (30, 40), so a window added at (10, 20) must be drawn at (40, 60).
    // Add puts nodes under this panel, so StartTree has to come first.
    void StartTree(TestArena& arena) {
        gModeSelect.tree = UiNode_CreateRoot(arena.Get(), nullptr);
        mPanel = UiNode_CreateGroup(arena.Get(), nullptr, WindowTag("pane"), 30, 40, 0, 0);
        UiNode_AddChild(gModeSelect.tree, mPanel);
    }
    UiNode* Add(UiNode* node) {
        UiNode_AddChild(mPanel, node);
        return node;
    }
    WindowDraw DrawTree() {
        ModeSelect_BindNodes(&gModeSelect);
        // Marking the cursor first limits the result to this draw, so a test can draw twice and
        // compare each alone.
        const DisplayCommand* mark = gDlCursor;
        UiNode_Draw(gModeSelect.tree);
        return ReadWindows(DisplayListReader::Run(mark, gDlCursor));
    }

    FrameList mFrame; // before the groups: it takes the heap over
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    TestArena mArena{0x2000};
    UiNode* mPanel = nullptr;
};

// "n_wi" takes its colours from the current item's text node, which changes with the item.
TEST_F(ModeSelectWindows, TheNameWindowIsTintedByTheCurrentItemsTextNode) {
    Add(UiNode_CreateGroup(mArena.Get(), nullptr, WindowTag("n_wi"), 10, 20, 96, 40));
    auto* text = reinterpret_cast<UiTextNode*>(
        Add(UiNode_CreateText(mArena.Get(), nullptr, WindowTag("mod0"), 0, 0, 0, 0, 0, 0xA0B0C0D0u, 0x01020304u, 0, 0,
                              0, 0)));
    gModeSelect.nav.slots[0].text = text;
    gModeSelect.nav.current = &gModeSelect.nav.slots[0];

    WindowDraw drawn = DrawTree();
    // The window covers (40, 60) to (136, 100). Less 8 pixels on each side, the panel is 80 wide,
    // and 40 texels over 80 pixels give a step of 512.
    std::vector<WindowRect> expected = {{48, 68, 128, 92, 0, 0, 40 * 1024 / 80, 1024}};
    for (const WindowRect& r : FrameRects(40, 60, 96, 40)) expected.push_back(r);
    EXPECT_EQ(drawn.rects, expected);
    EXPECT_EQ(drawn.colours, (std::vector<uint64_t>{0xFA000000A0B0C0D0u, 0xFB00000001020304u}));

    // An item without a text node: the default colour for both.
    gModeSelect.nav.slots[1] = ModeNavSlot{};
    gModeSelect.nav.current = &gModeSelect.nav.slots[1];
    drawn = DrawTree();
    EXPECT_EQ(drawn.colours, (std::vector<uint64_t>{0xFA00000011223344u, 0xFB00000011223344u}));
}

// "s_wi" takes "wi_c"'s colours, or the default without that node; a window too small for its
// inset gets the frame only.
TEST_F(ModeSelectWindows, TheDescriptionWindowUsesItsColourNodeAndSkipsAPanelWithNoRoom) {
    struct Case {
        int16_t w, h;
        bool colourNode;
        bool panel;
        std::vector<uint64_t> colours;
    };
    // The inset takes 16 from each dimension: height 17 leaves one row of panel, while height 16
    // or width 16 leaves none. Without a panel no colours are set, even when "wi_c" exists.
    const Case cases[] = {
        {64, 17, true, true, {0xFA00000055667788u, 0xFB00000099AABBCCu}},
        {64, 17, false, true, {0xFA00000011223344u, 0xFB00000011223344u}},
        {64, 16, true, false, {}},
        {16, 40, true, false, {}},
    };
    for (const Case& c : cases) {
        // A fresh arena and tree per case keep the previous window and colour node out of the
        // draw. StartTree must run before Add, as mPanel still points into the last case's arena.
        TestArena arena{0x2000};
        StartTree(arena);
        Add(UiNode_CreateGroup(arena.Get(), nullptr, WindowTag("s_wi"), 2, 4, c.w, c.h));
        if (c.colourNode) {
            Add(UiNode_CreateText(arena.Get(), nullptr, WindowTag("wi_c"), 0, 0, 0, 0, 0, 0x55667788u, 0x99AABBCCu, 0,
                                  0, 0, 0));
        }
        const WindowDraw drawn = DrawTree();
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << (c.colourNode ? " with wi_c" : ""));
        std::vector<WindowRect> expected;
        // For width 64 the panel is 48 wide and the step is 40960 / 48, cut to 853.
        if (c.panel) expected.push_back({40, 52, 40 + c.w - 16, 52 + c.h - 16, 0, 0, 40 * 1024 / (c.w - 16), 1024});
        for (const WindowRect& r : FrameRects(32, 44, c.w, c.h)) expected.push_back(r);
        EXPECT_EQ(drawn.rects, expected);
        EXPECT_EQ(drawn.colours, c.colours);
    }
}

} // namespace
} // namespace KorvaneTest
