// The castle's drawing into a 640 x 480 frame of the test's own: the announcement window's named
// nodes on a tree built by hand (the band's alpha and its clamps, the label's colours, the box
// growing about its centre, the full-size-only node) and the cup format's button hints.

#include "../minigame_library/MgScreenFixture.h"

#include "game/core/Application.h"
#include "game/fragments/warden_castle/Castle.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/UiNodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kWindowGroup = 60;

class CastleFrame : public MgScreenTest {
  protected:
    CastleFrame() {
        Castle_ResetForTests();
        std::memset(&gCastleDrawValues, 0, sizeof gCastleDrawValues);
        gCastleDrawValues.setupList[0] = DisplayCommand{0xDF000000u, 0};
        mTarget.width = 640;
        mTarget.height = 480;
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        Mark();
    }
    ~CastleFrame() override {
        Castle_ResetForTests();
        std::memset(gCastlePanels, 0, sizeof gCastlePanels);
        gCastlePanelManager = CastlePanelManager{};
        std::memset(&gCastleDrawValues, 0, sizeof gCastleDrawValues);
    }
    std::vector<DrawnRect> DrawnRects() { return TexRectsOf(Drawn()); }
};

// Band 40 wide at (100, 50), clamp picture 4 x 8, label colours copied into the "r_li" picture.
TEST_F(CastleFrame, WindowNodesFollowTheAnnouncement) {
    ASSERT_TRUE(InstallImageGroup(kWindowGroup, {MakeImage(40, 8, 0, 2), MakeImage(4, 8, 0, 2), MakeImage(16, 8, 0, 2)}));
    UiNode root{};
    root.type = UI_NODE_ROOT;
    root.flags = UI_NODE_ACTIVE;
    UiTextNode label{};
    UiImageNode band{}, clamp{}, line{};
    UiBoxNode box{};
    UiNode full{};
    auto add = [&root](UiNode& node, std::uint8_t type, const char* name, std::int16_t x, std::int16_t y) {
        node.type = type;
        node.name = UI_NAME(name[0], name[1], name[2], name[3]);
        node.x = x;
        node.y = y;
        node.flags = UI_NODE_ACTIVE | UI_NODE_SHOWN;
        UiNode_AddChild(&root, &node);
    };
    add(label.node, UI_NODE_TEXT, "r_cl", 0, 0);
    add(band.node, UI_NODE_IMAGE, "r_rg", 100, 50);
    add(clamp.node, UI_NODE_IMAGE, "clmp", 300, 300);
    add(line.node, UI_NODE_IMAGE, "r_li", 10, 10);
    add(box.node, UI_NODE_BOX, "wind", 200, 100);
    add(full, UI_NODE_GROUP, "slif", 0, 0);
    const std::uint8_t c1[4] = {200, 100, 50, 255}, c2[4] = {10, 20, 30, 255};
    std::memcpy(label.colour1, c1, 4);
    std::memcpy(label.colour2, c2, 4);
    band.group = clamp.group = line.group = kWindowGroup;
    clamp.index = 1;
    line.index = 2;
    box.node.width = 120;
    box.node.height = 80;
    box.innerWidth = 100;
    box.innerHeight = 60;
    const auto callback = reinterpret_cast<std::uintptr_t>(Castle_GetWindowNodeCallback());
    for (UiNode* node : {&label.node, &band.node, &clamp.node, &line.node, &box.node, &full}) {
        UiNode_SetCallback(node, callback, 0);
    }
    CastleEvent& e = gCastleState.event;
    e.code = 256;
    e.trees[0] = &root;
    EXPECT_EQ(e.labelNodes[0], &label.node);
    EXPECT_EQ(e.bandNodes[0], &band.node);
    EXPECT_EQ(clamp.node.flags & UI_NODE_SHOWN, 0) << "the clamp draws itself as a band only";
    EXPECT_EQ(line.combine & 0x0F, 2);

    e.flags = CASTLE_EVENT_SHOWN;
    e.alpha0 = 90;
    e.alpha1 = 128;
    e.width = 60;
    e.height = 40;
    Castle_DrawEventWindow();
    EXPECT_EQ(band.prim[3], 128);
    EXPECT_EQ(line.prim[0], 200);
    EXPECT_EQ(line.env[2], 30);
    EXPECT_EQ(line.prim[3], 90);
    EXPECT_EQ(line.env[3], 90);
    EXPECT_EQ(box.node.x, 230) << "grows about its centre line";
    EXPECT_EQ(box.node.width, 60);
    EXPECT_EQ(box.innerWidth, 40);
    EXPECT_EQ(box.innerHeight, 20);
    EXPECT_EQ(full.flags & UI_NODE_ACTIVE, 0) << "hidden below the full size";
    // The clamp's picture reaches from the left edge to the band and from its right edge on, its
    // first column stretched.
    std::vector<DrawnRect> bands;
    for (const DrawnRect& r : DrawnRects()) {
        if (r.dsdx == 0 && r.dtdy == 1024) {
            bands.push_back(r);
        }
    }
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].x0, 0);
    EXPECT_EQ(bands[0].y0, 50);
    EXPECT_EQ(bands[0].x1, 100);
    EXPECT_EQ(bands[0].y1, 58);
    EXPECT_EQ(bands[1].x0, 140);
    EXPECT_EQ(bands[1].x1, 640);
    const std::vector<DisplayCommand> env = OpsOf(Drawn(), 0xFB);
    EXPECT_TRUE(std::any_of(env.begin(), env.end(), [](const DisplayCommand& c) { return c.w1 == 0xFFFFFF80u; }))
        << "white at alpha1";

    e.width = 120;
    e.height = 80;
    Castle_DrawEventWindow();
    EXPECT_NE(full.flags & UI_NODE_ACTIVE, 0);
    e.flags = 0;
    Castle_DrawEventWindow();
    EXPECT_EQ(box.node.flags & UI_NODE_ACTIVE, 0) << "hidden while the window is not shown";
    // A hidden node is still asked on the next frame, so the next announcement's window shows.
    e.flags = CASTLE_EVENT_SHOWN;
    Castle_DrawEventWindow();
    EXPECT_NE(box.node.flags & UI_NODE_ACTIVE, 0);
    e.trees[0] = nullptr;
}

// The map's marker and hint nodes hide while their condition is off and show again when it is back.
TEST_F(CastleFrame, HiddenMapNodesShowAgain) {
    UiNode root{};
    root.type = UI_NODE_ROOT;
    root.flags = UI_NODE_ACTIVE;
    UiNode rule{}, hint{};
    for (auto [node, name] : {std::pair{&rule, UI_NAME('r', 'u', 'l', 'e')}, std::pair{&hint, UI_NAME('k', 'a', 'n', 't')}}) {
        node->type = UI_NODE_GROUP;
        node->name = name;
        node->flags = UI_NODE_ACTIVE | UI_NODE_SHOWN;
        UiNode_AddChild(&root, node);
        node->callback = Castle_GetNodeCallback(name, CASTLE_NODE_NAMED);
    }
    gCastleScreen.tree = &root;
    for (const std::int16_t on : {0, 1, 0, 1}) {
        gCastleState.showMarkers = gCastleState.jumped = on;
        Castle_DrawArea();
        EXPECT_EQ((rule.flags & UI_NODE_ACTIVE) != 0, on != 0);
        EXPECT_EQ((hint.flags & UI_NODE_ACTIVE) != 0, on != 0);
    }
    gCastleScreen.tree = nullptr;
}

// A text panel changing its picture: the old one at the panel's alpha, the new one over it at the
// rest; once both are the same only one is drawn, opaque.
TEST_F(CastleFrame, PanelPictureCrossFades) {
    ASSERT_TRUE(InstallImageGroup(kWindowGroup, {MakeImage(8, 8, 0, 2), MakeImage(12, 8, 0, 2)}));
    CastlePanel& p = gCastlePanels[0];
    p.group = 1;
    p.state = 1;
    p.width = p.height = 10; // no frame: only the contents draw
    p.x = 40;
    p.y = 30;
    p.text = p.newText = p.text2 = p.newText2 = p.argText = -1;
    p.alpha = 100;
    gCastlePanelManager.picturePos[0] = 5;
    gCastlePanelManager.picturePos[1] = 6;
    p.picture = Image_Get(kWindowGroup, 0);
    // Each picture as (alpha of the colour set before it, width, x).
    auto pictures = [this] {
        std::vector<std::vector<int>> out;
        int alpha = -1;
        const std::vector<DisplayCommand> drawn = Drawn();
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (drawn[i].w0 == 0xFA0000FFu) {
                alpha = static_cast<int>(drawn[i].w1 & 0xFF);
            } else if ((drawn[i].w0 >> 24) == 0xE4) {
                const std::vector<DrawnRect> r = TexRectsOf({drawn[i], drawn[i + 1], drawn[i + 2]});
                out.push_back({alpha, r[0].x1 - r[0].x0, r[0].x0});
            }
        }
        return out;
    };
    p.newPicture = Image_Get(kWindowGroup, 1);
    Castle_DrawPanels();
    EXPECT_EQ(pictures(), (std::vector<std::vector<int>>{{100, 8, 45}, {155, 12, 45}}));
    p.picture = p.newPicture;
    Mark();
    Castle_DrawPanels();
    EXPECT_EQ(pictures(), (std::vector<std::vector<int>>{{255, 12, 45}}));
}

int sCupMode = 0;

// In the cup format the map shows button hints at x 324: two in area 2, one elsewhere; outside it
// none.
TEST_F(CastleFrame, CupFormatHintsByArea) {
    std::vector<SyntheticImage> hints;
    for (int i = 0; i < 7; ++i) {
        hints.push_back(MakeImage(static_cast<std::uint16_t>(8 + i), 8, 0, 2));
    }
    ASSERT_TRUE(InstallImageGroup(51, hints));
    GameApplication app{};
    app.Enh_IsWdcCupMode = [] { return sCupMode; };
    Game_InstallApplication(&app);
    struct Case {
        int cupMode;
        std::int16_t area;
        std::vector<std::vector<int>> rects; // x0, y0, width
    };
    const Case cases[] = {
        {1, 2, {{324, 278, 12}, {324, 304, 13}}},
        {1, 1, {{324, 393, 14}}},
        {0, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        sCupMode = c.cupMode;
        gCastleState.area = c.area;
        Mark();
        Castle_DrawArea();
        std::vector<std::vector<int>> got;
        for (const DrawnRect& r : DrawnRects()) {
            got.push_back({r.x0, r.y0, r.x1 - r.x0});
        }
        EXPECT_EQ(got, c.rects);
    }
}

} // namespace
} // namespace KorvaneTest
