// The area map layout's animated nodes over nodes of the test's own.

#include "../../GameFixtures.h"

#include "game/fragments/zantdex_area_map/AreaMapScreen.h"

#include <gtest/gtest.h>

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/Overlays.h"

#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// The callbacks keep their motion and view in globals, so both are cleared before and after each
// test to keep one test's positions out of the next.
class AreaMapNodes : public ::testing::Test {
  protected:
    AreaMapNodes() {
        gAreaMapMotion = AreaMapNodeMotion{};
        gAreaMapView = AreaMapView{};
    }
    ~AreaMapNodes() override {
        gAreaMapMotion = AreaMapNodeMotion{};
        gAreaMapView = AreaMapView{};
    }
    // The type has to be set, because the image callbacks leave nodes of other types untouched.
    static UiImageNode ImageAt(std::int16_t x, std::int16_t y) {
        UiImageNode n{};
        n.node.type = UI_NODE_IMAGE;
        n.node.x = x;
        n.node.y = y;
        return n;
    }
    // The node's coordinate after each of frames frames.
    static std::vector<std::int16_t> Run(UiNodeCallback cb, UiNode* node, int frames, bool wantX) {
        // Phase 0 sets the node up once and phase 1 advances it by a frame. Positions are recorded
        // after each frame, so the starting place itself isn't in the result.
        cb(0, node);
        std::vector<std::int16_t> out;
        for (int i = 0; i < frames; ++i) {
            cb(1, node);
            out.push_back(wantX ? node->x : node->y);
        }
        return out;
    }
};

TEST_F(AreaMapNodes, PanelsSlideEightAFrameToTheirLayoutPlace) {
    UiNode title{};
    title.y = 100;
    // Setup puts the title 50 above its place, so the first frame shows 58. It runs past to 106
    // and is put back to 100 a frame later.
    EXPECT_EQ(Run(AreaMap_TitleCallback, &title, 8, false),
              (std::vector<std::int16_t>{58, 66, 74, 82, 90, 98, 106, 100}));

    UiImageNode meca = ImageAt(80, 100);
    // This panel comes from 50 below and stops at its place in the very frame that would pass it:
    // 102 goes to 100, not 94.
    EXPECT_EQ(Run(AreaMap_MecaCallback, &meca.node, 7, false),
              (std::vector<std::int16_t>{142, 134, 126, 118, 110, 102, 100}));
    EXPECT_EQ(gAreaMapMotion.mecaX, 80);
    EXPECT_EQ(meca.prim[0], 255);
    EXPECT_EQ(meca.prim[3], 200);

    UiImageNode cmap = ImageAt(20, 0);
    // The same slide along x from 50 to the left: -30 at setup, then 18 and 20 at the end.
    EXPECT_EQ(Run(AreaMap_CmapCallback, &cmap.node, 7, true),
              (std::vector<std::int16_t>{-22, -14, -6, 2, 10, 18, 20}));
}

TEST_F(AreaMapNodes, TitleBarFollowsTheTitleWidthAtMostEightAFrame) {
    UiTextNode bar{};
    bar.node.type = UI_NODE_TEXT;
    gAreaMapMotion.titleWidth = 40;
    // The bar's place is 250 less the title's width, here 210. It starts at 260, and its seventh
    // step is cut to 2 so that it lands exactly.
    EXPECT_EQ(Run(AreaMap_TitleBarCallback, &bar.node, 8, true),
              (std::vector<std::int16_t>{252, 244, 236, 228, 220, 212, 210, 210}));
    gAreaMapMotion.titleWidth = 37; // a shorter title: it moves 3 right
    // Setup isn't run again, so the bar goes on from 210 to 250 - 37 = 213 in one short step.
    AreaMap_TitleBarCallback(1, &bar.node);
    EXPECT_EQ(bar.node.x, 213);
    EXPECT_EQ(bar.colour1[0], 255);
}

TEST_F(AreaMapNodes, ArrowsSwayOppositeWaysAndBlink) {
    // The sway is read from the sine table, which must be in place before the callbacks run.
    SyntheticSineTable sines;
    UiImageNode left = ImageAt(100, 0), right = ImageAt(200, 0);
    AreaMap_LeftArrowCallback(0, &left.node);
    AreaMap_RightArrowCallback(0, &right.node);
    AreaMap_LeftArrowCallback(1, &left.node);
    AreaMap_RightArrowCallback(1, &right.node);
    // At phase 0 the sway is at its full 5, added on the left and subtracted on the right.
    EXPECT_EQ(left.node.x, 105);
    EXPECT_EQ(right.node.x, 195);
    EXPECT_EQ(left.prim[1], 215); // phase 0: bit 15 clear
    for (int i = 0; i < 16; ++i) AreaMap_LeftArrowCallback(1, &left.node);
    // 17 frames: the phase drawn last was 16 * 2048 = 0x8000.
    EXPECT_EQ(left.prim[1], 255);
    EXPECT_EQ(left.prim[3], 150);
    // Phase 0x8000 is half a turn, so the sway has reversed from 100 + 5 to 100 - 5.
    EXPECT_EQ(left.node.x, 95);
}

TEST_F(AreaMapNodes, DialRunsTheMovesSequenceUntilItsFramesRunOut) {
    UiImageAnimSequence seq[3]{};
    for (int i = 0; i < 3; ++i) gAreaMapMotion.dialSequences[i] = &seq[i];
    UiImageAnim anim{};
    UiImageNode dial = ImageAt(0, 0);
    dial.anim = &anim;
    gAreaMapView.dialKind = AREA_MAP_MOVE_PREV;
    // Two frames for the move: the first starts its sequence, the second clears dialKind.
    // dialRunning falls back to 0 one frame later, when the callback finds no move pending.
    gAreaMapView.dialFrames = 2;
    AreaMap_DialCallback(1, &dial.node);
    EXPECT_EQ(gAreaMapMotion.dialRunning, 1);
    EXPECT_EQ(gAreaMapView.dialKind, AREA_MAP_MOVE_PREV);
    AreaMap_DialCallback(1, &dial.node);
    EXPECT_EQ(gAreaMapView.dialKind, AREA_MAP_MOVE_NONE);
    AreaMap_DialCallback(1, &dial.node);
    EXPECT_EQ(gAreaMapMotion.dialRunning, 0);
    gAreaMapView.dialKind = AREA_MAP_MOVE_NEXT;
    gAreaMapView.dialFrames = 10;
    AreaMap_DialCallback(1, &dial.node);
    // The running value tells the moves apart: 1 for the previous area, 2 for the next.
    EXPECT_EQ(gAreaMapMotion.dialRunning, 2);
    EXPECT_EQ(dial.prim[1], 250);
}

TEST_F(AreaMapNodes, NodesOfAnotherTypeAreLeftAlone) {
    // A plain UiNode is smaller than the image and text nodes these callbacks work on, so one that
    // ignored the type would write past it. The title callback isn't in the list, as it moves
    // plain nodes.
    UiNode group{};
    group.type = UI_NODE_GROUP;
    group.x = 7;
    group.y = 9;
    for (UiNodeCallback cb : {AreaMap_MecaCallback, AreaMap_CmapCallback, AreaMap_TitleBarCallback,
                              AreaMap_LeftArrowCallback, AreaMap_DialCallback}) {
        cb(0, &group);
        cb(1, &group);
    }
    EXPECT_EQ(group.x, 7);
    EXPECT_EQ(group.y, 9);
}

} // namespace
} // namespace KorvaneTest

namespace KorvaneTest {
namespace {

TEST(AreaMapCodeAddresses, TheDatasAddressesReachTheCallbacksInTheOverlaysWindow) {
    gAreaMapRomStart = 0x3A1000u;
    for (std::int32_t i = 0; i < AREA_MAP_CALLBACKS; ++i) {
        // Descending on purpose: the table is sorted once bound.
        gAreaMapCallbackAddresses[i] = 0x8AE01000u - 0x40u * static_cast<std::uint32_t>(i);
    }
    // Builds the sorted table from the addresses and the ROM start, so both must be filled in
    // first.
    AreaMap_BindCodeAddresses();
    GameTables tables{};
    tables.codeAddresses = gAreaMapCodeAddresses;
    tables.codeAddressCount = gAreaMapCodeAddressCount;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    // The overlay mapped at 0x8AE00000, fragment slot 0x9E: an address there is looked up with its ROM.
    Port_FragmentAssignSlot(0x9E, gAreaMapRomStart);
    // Indices 0, 1 and 8 are looked up, so a sort that moved addresses without their callbacks
    // would show here.
    EXPECT_EQ(Port_CodeAddressToHost(gAreaMapCallbackAddresses[0]), reinterpret_cast<std::uintptr_t>(&AreaMap_FaceCameraA));
    EXPECT_EQ(Port_CodeAddressToHost(gAreaMapCallbackAddresses[1]), reinterpret_cast<std::uintptr_t>(&AreaMap_FaceCameraB));
    EXPECT_EQ(Port_CodeAddressToHost(gAreaMapCallbackAddresses[8]), reinterpret_cast<std::uintptr_t>(&AreaMap_DialCallback));
    Port_FragmentAssignSlot(0x9E, 0);
    // The installed tables are a local variable, so they are withdrawn before the test returns.
    Port_InstallGameTables(nullptr);
    gAreaMapRomStart = 0;
    std::memset(gAreaMapCallbackAddresses, 0, sizeof gAreaMapCallbackAddresses);
    // Binding again after the addresses are zeroed keeps this test's addresses from staying in the
    // table.
    AreaMap_BindCodeAddresses();
}

} // namespace
} // namespace KorvaneTest
