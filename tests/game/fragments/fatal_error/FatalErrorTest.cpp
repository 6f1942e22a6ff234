// The fatal error screen: the cartridge icons by port and game id, the bob and shake, the nodes of a
// port with and without a controller, the message's placement, and the screen reached through the
// Cartlink driver's fatal path with the port and code it passes.

#include "../../DisplayListReader.h"
#include "../../GameFixtures.h"
#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/fatal_error/FatalError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

TEST(FatalErrorIcons, EachGameIdHasItsIconAndAnyOtherTheSpareOne) {
    // One column for each id below: ports 0 and 1 use the left row, ports 2 and 3 the right one,
    // whose icon is one lower in each column. Ids 8 and 200 are outside the known range and get
    // the same icon as id 0.
    const std::uint16_t left[] = {5, 11, 7, 1, 15, 9, 13, 3, 5, 5};
    const std::uint16_t right[] = {4, 10, 6, 0, 14, 8, 12, 2, 4, 4};
    const std::int32_t ids[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 200};
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        for (std::int32_t port = 0; port < 4; ++port) {
            EXPECT_EQ(FatalError_IconIndex(port, ids[i]), port < 2 ? left[i] : right[i]) << port << " " << ids[i];
        }
    }
}

TEST(FatalErrorAnimation, TheErrorPortBobsAtHalfSpeedAndShakesTheOthersStayInLine) {
    SyntheticSineTable sine;
    FatalErrorScreen screen{};
    screen.errorPort = 1;
    for (int p = 0; p < 4; ++p) {
        // A full turn is 65536, so the four ports start a quarter turn apart.
        screen.anim[p].bobPhase = static_cast<std::uint16_t>(p * 16384);
    }
    std::vector<std::uint16_t> steps;
    // 121 frames give samples at frames 0, 60 and 120, enough to see the shake step stay within
    // 512 to 1024 as it changes.
    for (int f = 0; f < 121; ++f) {
        FatalError_Animate(&screen);
        if (f % 60 == 0) {
            steps.push_back(screen.shakeStep);
        }
    }
    for (const std::uint16_t step : steps) {
        EXPECT_GE(step, 512);
        EXPECT_LE(step, 1024);
    }
    // The phase is 16 bits wide and wraps: 121 * 1024 is 123904, which leaves 58368. The error
    // port advances by 512 instead, so 16384 + 61952 wraps to 12800.
    EXPECT_EQ(screen.anim[0].bobPhase, static_cast<std::uint16_t>(121 * 1024));
    EXPECT_EQ(screen.anim[1].bobPhase, static_cast<std::uint16_t>(16384 + 121 * 512));
    EXPECT_EQ(screen.anim[2].xOffset, 0);
    // Multiplying by pi / 32768 turns the phase into radians. The cast drops the fraction towards
    // zero, so the expected value has to be cut the same way and not rounded.
    EXPECT_EQ(screen.anim[1].xOffset, static_cast<std::int16_t>(10.0 * std::sin(screen.shakePhase * M_PI / 32768)));
    EXPECT_EQ(screen.anim[3].yOffset,
              static_cast<std::int16_t>(10.0 * std::sin(screen.anim[3].bobPhase * M_PI / 32768)));
}

class FatalErrorNodes : public ::testing::Test {
  protected:
    // Points drawing at a target of the test's own and remembers where the display list stands
    // afterwards, so Drawn() counts only what the nodes add. The marker starts at -1, which lets a
    // test tell "not placed" from a place at 0.
    FatalErrorNodes() {
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        mMark = gDlCursor;
        gFatalError = FatalErrorScreen{};
        gFatalError.markerX = -1;
        gFatalError.markerY = -1;
    }
    // The screen state and the extra spacing are globals, so they are put back for the tests that
    // follow.
    ~FatalErrorNodes() override {
        Screen_ResetForTests();
        gFatalError = FatalErrorScreen{};
        gFatalExtraSpacing = 0;
    }

    // The node's value carries the port number; that is how one callback can serve the same
    // picture on any of the four ports.
    static UiImageNode Image(std::uint32_t port, std::int16_t x, std::int16_t y) {
        UiImageNode node{};
        node.node.type = UI_NODE_IMAGE;
        node.node.flags = UI_NODE_ACTIVE | UI_NODE_SHOWN;
        node.node.value = port;
        node.node.x = x;
        node.node.y = y;
        return node;
    }
    std::size_t Drawn() const { return DisplayListReader::Run(mMark, gDlCursor).size(); }

    FrameList mFrame;
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    DisplayCommand* mMark = nullptr;
};

TEST_F(FatalErrorNodes, AnErrorPortWithoutAControllerShowsNothingAndPlacesNoMarker) {
    // connected[2] is still 0 from the fixture's reset, and that alone makes this port one without
    // a controller.
    gFatalError.errorPort = 2;
    gFatalError.gameId[2] = 4;
    UiImageNode plug = Image(2, 10, 20);
    UiImageNode controller = Image(2, 100, 200);
    UiImageNode shadow = Image(2, 100, 240);
    UiImageNode cartridge = Image(2, 30, 40);
    const std::pair<UiNodeCallback, UiImageNode*> nodes[] = {{FatalError_PlugCallback, &plug},
                                                             {FatalError_ControllerCallback, &controller},
                                                             {FatalError_ShadowCallback, &shadow},
                                                             {FatalError_CartridgeCallback, &cartridge}};
    // Each node gets its bound event before its draw event, and the shown flag is read after both,
    // so it doesn't matter which of the two hides the picture.
    for (const auto& [callback, node] : nodes) {
        callback(UI_EVENT_BOUND, &node->node);
        callback(UI_EVENT_DRAW, &node->node);
        EXPECT_EQ(node->node.flags & UI_NODE_SHOWN, 0) << std::hex << node->node.x;
    }
    // The icon is chosen even though the cartridge is hidden: id 4 on a right-hand port gives 14,
    // as in the icon table test.
    EXPECT_EQ(cartridge.index, 14) << "game id 4 on port 2";
    EXPECT_EQ(gFatalError.markerX, -1);
    EXPECT_EQ(gFatalError.markerY, -1);
    EXPECT_EQ(Drawn(), 0u) << "no cable";
}

TEST_F(FatalErrorNodes, AConnectedErrorPortMovesByItsOffsetsAndPlacesTheMarker) {
    gFatalError.errorPort = 0;
    gFatalError.connected[0] = 1;
    gFatalError.anim[0].xOffset = 3;
    gFatalError.anim[0].yOffset = -4;
    UiImageNode plug = Image(0, 10, 20);
    UiImageNode controller = Image(0, 100, 200);
    UiImageNode shadow = Image(0, 100, 240);
    UiImageNode cartridge = Image(0, 30, 40);
    // Controller and shadow are bound at their resting places first; the draw events further down
    // then move them by the port's offsets.
    FatalError_ControllerCallback(UI_EVENT_BOUND, &controller.node);
    FatalError_ShadowCallback(UI_EVENT_BOUND, &shadow.node);
    FatalError_PlugCallback(UI_EVENT_DRAW, &plug.node);
    // Checked straight after the plug's draw event, before the controller's runs, so the cable's
    // point is the plug's work alone.
    EXPECT_EQ(gFatalError.cableX[0], 19);
    EXPECT_EQ(gFatalError.cableY[0], 34);
    FatalError_ControllerCallback(UI_EVENT_DRAW, &controller.node);
    FatalError_ShadowCallback(UI_EVENT_DRAW, &shadow.node);
    FatalError_CartridgeCallback(UI_EVENT_DRAW, &cartridge.node);
    // The controller takes both offsets: 100 + 3 and 200 - 4.
    EXPECT_EQ(controller.node.x, 103);
    EXPECT_EQ(controller.node.y, 196);
    EXPECT_EQ(shadow.node.x, 103);
    // The shadow follows sideways only. Its y stays at 240 while the controller bobs above it.
    EXPECT_EQ(shadow.node.y, 240);
    EXPECT_NE(controller.node.flags & UI_NODE_SHOWN, 0);
    EXPECT_EQ(cartridge.node.flags & UI_NODE_SHOWN, 0) << "no game id and not loaded";
    // Without the pictures' sizes the marker sits at the controller's corner.
    EXPECT_EQ(gFatalError.markerX, 103);
    EXPECT_EQ(gFatalError.markerY, 196);
    EXPECT_GT(Drawn(), 0u) << "the cable";
}

TEST_F(FatalErrorNodes, TheMessageIsCentredOnItsLinesAndCodeZeroShowsNone) {
    UiTextNode text{};
    text.node.type = UI_NODE_TEXT;
    text.node.flags = UI_NODE_ACTIVE | UI_NODE_SHOWN;
    text.lineHeight = 20;
    gFatalError.messageBaseY = 200;
    gFatalExtraSpacing = 4;
    gFatalError.messageCode = 3;
    FatalError_MessageCallback(UI_EVENT_DRAW, &text.node);
    // Codes count from 1 and messages from 0, so code 3 picks message 2; code 0 is left free to
    // mean no message.
    EXPECT_EQ(text.index, 2);
    // The extra spacing comes off the line height before halving: (20 - 4) / 2 is 8, which puts
    // the text at 192.
    EXPECT_EQ(text.node.y, 200 - (20 - 4) / 2) << "one line";
    EXPECT_NE(text.node.flags & UI_NODE_SHOWN, 0);
    gFatalError.messageCode = 0;
    FatalError_MessageCallback(UI_EVENT_DRAW, &text.node);
    EXPECT_EQ(text.node.flags & UI_NODE_SHOWN, 0);
}

class FatalErrorRun : public ModeTest {
  protected:
    FatalErrorRun() {
        // Fills the ROM range from 0x446E30 up to 0x447D00 with zeros, so the run has bytes to
        // read there without a real cartridge image.
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        mOverlays.Link(FATAL_ERROR_NAME, gFatalErrorFragment.entry);
        // The limit ends the screen after 30 frames, which lets the call in the test return; the
        // destructor sets it back to 0.
        FatalError_SetFrameLimitForTests(30);
    }
    ~FatalErrorRun() override {
        FatalError_SetFrameLimitForTests(0);
        gFatalError = FatalErrorScreen{};
    }
};

TEST_F(FatalErrorRun, TheDriversFatalPathShowsThePortAndCodeItPasses) {
    // Port 3 comes first and code 2 second. The values differ so that swapped arguments would show
    // in the checks.
    OnGameThread([] { Cartlink_RaiseFatal(3, 2); });
    EXPECT_EQ(gFatalError.errorPort, 3);
    EXPECT_EQ(gFatalError.messageCode, 2);
    EXPECT_EQ(gFatalError.frame, 30u);
    EXPECT_EQ(gFatalError.markerX, -1) << "no controller drawn";
    EXPECT_EQ(gFatalError.connected[3], 0);
}

} // namespace
} // namespace KorvaneTest
