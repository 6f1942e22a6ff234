// The check screen's pieces frame by frame over a Cartlink of the test's own (its slots written
// directly): the ports' classes, the panels sliding in and out, the prompt after the delay, B
// during the slide-in, the message frame's morph, the nodes of the ports and the cartridge effects.

#include "game/fragments/main_menu/CheckScreen.h"

#include "../../GameFixtures.h"
#include "../../graphics/AssetGroups.h"
#include "MainMenuFixture.h"

#include "game/core/Handles.h"
#include "game/core/RenderTargets.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GfxRecords.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Pads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint32_t kSavedAtAllowedPlace = 1u << 8;

class CheckScreenTest : public ::testing::Test {
  protected:
    CheckScreenTest() {
        MainMenu_ResetForTests();
        Cartlink_ResetForTests();
        gCheckSlideInDelay = 3;
        gCheckSlideInFrames = 4;
        gCheckStartVelocity[0] = 8.0f;
        gCheckStartVelocity[1] = -4.0f;
        gCheckCurve[0] = -20.0f;
        gCheckCurve[1] = 0.0f;
        gCheckSlideOutLimit = -100;
        gCheckGlowPeriod = 60;
        gCheckTransferLength = 10;
        for (int p = 0; p < CHECK_SCREEN_PORTS; ++p) {
            gCheckCartridgeFinal[p][0] = static_cast<std::int16_t>(100 + 100 * p);
            gCheckCartridgeFinal[p][1] = 200;
            gCheckCartridgeWaiting[p][0] = static_cast<std::int16_t>(100 + 100 * p);
            gCheckCartridgeWaiting[p][1] = -50;
        }
        mScene.result = &mResult;
        mScene.selectedItem = 7;
    }
    ~CheckScreenTest() override {
        gPadStates[0] = PadState{};
        MainMenu_ResetForTests();
        Cartlink_ResetForTests();
        gCheckSlideInDelay = gCheckSlideInFrames = 0;
        gCheckStartVelocity[0] = gCheckStartVelocity[1] = 0;
        gCheckCurve[0] = gCheckCurve[1] = 0;
        gCheckSlideOutLimit = 0;
        gCheckGlowPeriod = gCheckTransferLength = 0;
        std::memset(gCheckCartridgeFinal, 0, sizeof gCheckCartridgeFinal);
        std::memset(gCheckCartridgeWaiting, 0, sizeof gCheckCartridgeWaiting);
        Assets_ResetForTests();
        Handle_ResetForTests();
    }

    static void Plug(int port, std::uint8_t gameId, std::uint8_t loadState, bool saved) {
        CartlinkSlot& slot = gCartlinkSlots[port];
        slot.gameId = gameId;
        slot.loadState = loadState;
        slot.flags = saved ? kSavedAtAllowedPlace : 0;
        slot.trainerId = 1234;
        std::memcpy(slot.trainerName, "ASH", 4);
    }
    // One frame of the screen in the state with these buttons pressed; the next state.
    static std::int32_t Frame(std::int32_t state, std::uint16_t pressed = 0) {
        gPadStates[0].pressed = pressed;
        CheckScreen_RefreshPorts();
        CheckScreen_MovePanels();
        const std::int32_t next = CheckScreen_Step(state);
        gPadStates[0] = PadState{};
        return next;
    }

    MainMenuScene mScene{};
    MainMenuResult mResult{};
    TestHeap mHeap{64 * 1024};
    SyntheticSineTable mSines;
    CueLog mCues;
};

// Without a controller read the mask is empty: ports show a controller only when the test's own
// Cartlink says nothing, so the classes here come from the cartridges.
TEST_F(CheckScreenTest, EachPortGetsItsClassInOrder) {
    struct Case {
        std::uint8_t gameId, loadState;
        bool saved;
        std::int32_t cls;
    };
    const Case cases[] = {
        {3, 1, true, CHECK_PORT_LOADING},    {3, 0, true, CHECK_PORT_CARTRIDGE},
        {6, 0, false, CHECK_PORT_NOT_SAVED}, {0, 2, false, CHECK_PORT_UNKNOWN},
        {0, 0, false, CHECK_PORT_EMPTY},     {0, 3, true, CHECK_PORT_EMPTY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameId * 100 + c.loadState * 10 + c.saved);
        Cartlink_ResetForTests();
        Plug(1, c.gameId, c.loadState, c.saved);
        const std::int32_t counted = CheckScreen_RefreshPorts();
        EXPECT_EQ(gCheckScreen.ports[1].statusClass, c.cls);
        EXPECT_EQ(counted, c.cls == CHECK_PORT_EMPTY || c.cls == CHECK_PORT_CONTROLLER ? 0 : 1);
        EXPECT_EQ(gCheckScreen.ports[0].statusClass, CHECK_PORT_EMPTY);
    }
    EXPECT_EQ(gCheckScreen.ports[1].trainerValue, 1234);
    EXPECT_STREQ(gCheckScreen.names[1], "ASH");
    EXPECT_STREQ(gCheckScreen.ids[1], "01234");
}

// With no cartridge anywhere the panels stand in place from the start; the prompt comes in the
// frame after the delay, and B before it does nothing.
TEST_F(CheckScreenTest, WithoutCartlinkActivityThePromptFollowsTheDelay) {
    CheckScreen_Setup(&mScene);
    EXPECT_EQ(mScene.selectedItem, -1);
    for (const CheckPanel& panel : gCheckScreen.panels) {
        EXPECT_EQ(panel.state, 2);
    }
    EXPECT_EQ(gCheckScreen.display, 11u);
    std::int32_t state = Frame(0);
    state = Frame(state);
    ASSERT_EQ(state, 1) << "two clear frames";
    state = Frame(state, kB);
    state = Frame(state, kB);
    EXPECT_EQ(state, 1);
    state = Frame(state, kB); // the delay's frame
    EXPECT_EQ(state, 1);
    state = Frame(state, kB);
    EXPECT_EQ(state, 2);
    EXPECT_NE(gCheckScreen.display & 4u, 0u) << "the A prompt";
    EXPECT_TRUE(mCues.Take().empty()) << "B was not read during the slide-in";
    state = Frame(state, kA);
    EXPECT_EQ(state, 3);
    EXPECT_EQ(mScene.selectedItem, 0);
    EXPECT_EQ(gCheckScreen.display & 0xFu, 0u);
    EXPECT_EQ(mCues.Take(), std::vector<std::int32_t>{51});
}

// A cartridge's panel waits above, slides in along (end - start - N v) / N^2 from the delay on,
// shows its front picture from half-way, and lands on its final place.
TEST_F(CheckScreenTest, ACartridgePanelSlidesInToItsFinalPlace) {
    Plug(2, 3, 0, true);
    CheckScreen_Setup(&mScene);
    const CheckPanel& panel = gCheckScreen.panels[2];
    EXPECT_EQ(panel.state, 0);
    std::int32_t state = Frame(Frame(0));
    EXPECT_EQ(panel.cartridge[1], -50) << "waiting above";
    state = Frame(Frame(state));
    state = Frame(state); // the delay's frame starts the slide
    EXPECT_EQ(panel.state, 1);
    EXPECT_EQ(panel.start[1], -50);
    EXPECT_EQ(panel.end[1], 200);
    EXPECT_FLOAT_EQ(panel.path[1], (250.0f + 16.0f) / 16.0f);
    EXPECT_FLOAT_EQ(panel.path[0], (0.0f + 32.0f) / 16.0f) << "velocity x negated on the right";
    state = Frame(state);
    EXPECT_EQ(panel.cartridge[1], -50 + static_cast<int>(std::lround(panel.path[1] - 4.0f)));
    EXPECT_EQ(panel.halfway, 0);
    state = Frame(state);
    EXPECT_EQ(panel.halfway, 1);
    state = Frame(Frame(state));
    EXPECT_EQ(panel.state, 2);
    EXPECT_EQ(panel.cartridge[1], 200);
    EXPECT_EQ(Frame(state), 2) << "the prompt once every panel is in place";
}

// A slides everything out by f(n) = (q n + p) n down to the limit, the logo four frames late, while
// the frame morphs to (59, 363, 500, 85) in eight steps; the screen ends when all is done.
TEST_F(CheckScreenTest, TheSlideOutEndsAtTheLimit) {
    CheckScreen_Setup(&mScene);
    gCheckScreen.window = CheckWindow{2, 0, UiRect{100, 100, 200, 100}, UiRect{100, 100, 200, 100}, 0, 0};
    EXPECT_EQ(CheckScreen_SlideOut(), 0);
    EXPECT_EQ(gCheckScreen.panels[0].groupOffsetY, -20);
    EXPECT_EQ(gCheckScreen.logoOffsetY[0], 0);
    for (int n = 2; n <= 5; ++n) {
        CheckScreen_SlideOut();
    }
    EXPECT_EQ(gCheckScreen.panels[3].groupOffsetY, -100);
    EXPECT_EQ(gCheckScreen.logoOffsetY[1], -20);
    for (int n = 6; n <= 9; ++n) {
        CheckScreen_SlideOut();
    }
    EXPECT_EQ(gCheckScreen.logoOffsetY[1], -100);
    EXPECT_EQ(CheckScreen_SlideOut(), 0) << "the frame is still morphing";
    gCheckScreen.window.state = 3;
    EXPECT_EQ(CheckScreen_SlideOut(), 1);
}

// The glow pulses with the period; a first-generation cartridge switches to the transfer once A
// was pressed, growing to twice its size and full light while particles live ten frames.
TEST_F(CheckScreenTest, TheGlowPulsesAndTheTransferSpawnsParticles) {
    Plug(0, 2, 0, true);
    Plug(1, 6, 0, true);
    CheckScreen_Setup(&mScene);
    EXPECT_EQ(gCheckScreen.effects[0].state, 1);
    EXPECT_EQ(gCheckScreen.effects[1].state, 0) << "second generation: no glow";
    CartridgeEffect& e = gCheckScreen.effects[0];
    e.counter = 14; // a quarter period past the start at the bottom
    CheckScreen_UpdateEffect(0);
    const float w = (std::sin(2 * M_PI * (15.0 / 60.0 + 0.75)) + 1) / 2;
    EXPECT_EQ(e.glowLevel, static_cast<int>(std::lround(127 * w)) + 128);
    EXPECT_EQ(e.glowAlpha, static_cast<int>(std::lround(128 * w)));

    e.state = 2;
    e.counter = 0;
    e.startScale = 1.5f;
    e.startAlpha = 55;
    e.startLevel = 155;
    for (int f = 0; f < 10; ++f) {
        CheckScreen_UpdateEffect(0);
    }
    EXPECT_FLOAT_EQ(e.scale, 2.0f);
    EXPECT_EQ(e.glowAlpha, 255);
    EXPECT_EQ(e.glowLevel, 255);
    int live = 0;
    for (const CheckParticle& p : e.particles) {
        live += p.active;
        EXPECT_LT(p.counter, 10);
    }
    EXPECT_EQ(live, 20) << "two a frame, each freed after its tenth frame";
}

// A port without a controller or cartridge shows nothing but its empty panel; a second-generation
// cartridge shows its picture but no marker; first-generation ones their marker.
TEST_F(CheckScreenTest, NodesFollowTheirPortsClass) {
    Plug(0, 2, 0, true);
    Plug(1, 6, 0, true);
    FrameList frame;
    TestArena arena(0x2000);
    UiNode* root = UiNode_CreateRoot(arena.Get(), nullptr);
    const auto add = [&](const char* name) {
        UiNode* node = UiNode_CreateImage(arena.Get(), nullptr, UI_NAME(name[0], name[1], name[2], name[3]),
                                          10, 20, 16, 16, 14, 0, 0, 0, 0, 0);
        node->flags |= UI_NODE_SHOWN;
        UiNode_AddChild(root, node);
        return node;
    };
    UiNode* controllers[3] = {add("CNT1"), add("CNT2"), add("CNT3")};
    UiNode* markers[2] = {add("WAP0"), add("WAP1")};
    UiNode* cartridges[2] = {add("QXD1"), add("QXD2")};
    UiNode* plug = add("PLG3");
    CheckScreen_Setup(&mScene);
    CheckScreen_BindNodes(root);
    gCheckScreen.tree = root;
    const auto draw = [](UiNode* node) {
        node->callback(UI_EVENT_DRAW, node);
        return (node->flags & UI_NODE_SHOWN) != 0;
    };
    EXPECT_TRUE(draw(controllers[0]));
    EXPECT_TRUE(draw(controllers[1]));
    EXPECT_FALSE(draw(controllers[2])) << "port 2 has nothing plugged in";
    EXPECT_FALSE(draw(plug));
    EXPECT_TRUE(draw(markers[0])) << "first generation";
    EXPECT_FALSE(draw(markers[1])) << "second generation";
    EXPECT_FALSE(draw(cartridges[0])) << "the screen draws the pictures itself";
    EXPECT_EQ(reinterpret_cast<const UiImageNode*>(cartridges[0])->index, 7) << "game id 2 on the left";
    EXPECT_EQ(reinterpret_cast<const UiImageNode*>(cartridges[1])->index, 13) << "game id 6 on the left";
    EXPECT_EQ(gCheckScreen.effects[1].state, 0);
    gCheckScreen.panels[0].groupOffsetY = -100;
    EXPECT_FALSE(draw(controllers[0])) << "gone at the limit";
}

// The cable runs from the controller's socket (66 right of a left-hand controller, 8 down) to the
// end its plug recorded (9 right of the plug and 14 down): a 7-pixel-wide quad, the picture across
// it and stretched along it. Nothing before the plug has recorded its end, nor for no length.
TEST_F(CheckScreenTest, TheCableIsAQuadFromTheSocketToThePlug) {
    Plug(0, 2, 0, true);
    FrameList frame; // before the groups: it takes the heap over
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    Gfx_SetRenderTarget(&gDlCursor, &target);
    Assets_Init(0);
    ASSERT_TRUE(InstallImageGroup(14, {MakeImage(8, 8, 0, 2), MakeImage(7, 12, 0, 2)}));
    ASSERT_EQ(Image_LoadGroup(14), 1);
    TestArena arena(0x2000);
    UiNode* root = UiNode_CreateRoot(arena.Get(), nullptr);
    const auto add = [&](char c, char n, char t, std::int16_t x, std::int16_t y) {
        UiNode* node =
            UiNode_CreateImage(arena.Get(), nullptr, UI_NAME(c, n, t, '1'), x, y, 16, 16, 14, 0, 0, 0, 0, 0);
        UiNode_AddChild(root, node);
        return node;
    };
    // 40 across and 30 down from the socket at (166, 58): the edges 3.5 pixels off along (-0.6, 0.8).
    UiNode* controller = add('C', 'N', 'T', 10, 20);
    UiNode* plug = add('P', 'L', 'G', 197, 74);
    CheckScreen_Setup(&mScene);
    CheckScreen_BindNodes(root);
    CheckPanel& panel = gCheckScreen.panels[0];
    panel.base[0] = 100;
    panel.base[1] = 50;
    std::int32_t at[2];
    UiNode_GetDrawPos(at);
    const int sx = at[0] + 166, sy = at[1] + 58;
    const auto quads = [&] {
        const DisplayCommand* mark = gDlCursor;
        controller->callback(UI_EVENT_DRAW, controller);
        std::vector<const GfxVertex*> out;
        for (const DisplayCommand& c : frame.Since(mark)) {
            if (c.w0 == 0x01004008u) {
                out.push_back(reinterpret_cast<const GfxVertex*>(static_cast<std::uintptr_t>(c.w1)));
            }
        }
        return out;
    };
    EXPECT_TRUE(quads().empty()) << "no end recorded yet";
    plug->callback(UI_EVENT_DRAW, plug);
    const std::vector<const GfxVertex*> drawn = quads();
    ASSERT_EQ(drawn.size(), 1u);
    const GfxVertex* v = drawn[0];
    const int corners[4][4] = {{sx - 2, sy + 3, 0, 0},
                               {sx + 2, sy - 3, 7 * 32, 0},
                               {sx + 42, sy + 27, 7 * 32, 12 * 32},
                               {sx + 38, sy + 33, 0, 12 * 32}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, corners[i][0]) << i;
        EXPECT_EQ(v[i].y, corners[i][1]) << i;
        EXPECT_EQ(v[i].s, corners[i][2]) << i;
        EXPECT_EQ(v[i].t, corners[i][3]) << i;
    }

    plug->x = 157;
    plug->y = 44;
    plug->callback(UI_EVENT_DRAW, plug);
    EXPECT_TRUE(quads().empty()) << "no length";
}

} // namespace
} // namespace KorvaneTest
