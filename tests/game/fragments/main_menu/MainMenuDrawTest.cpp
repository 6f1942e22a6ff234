// The main menu's drawing pieces on their own: the redraw lists and the background repaint, the
// page's panel counters, labels and switch prompts, the burst and the sparkles.

#include "game/fragments/main_menu/MainMenuDialogs.h"
#include "game/fragments/main_menu/MenuFigure.h"

#include "../../GameFixtures.h"
#include "MainMenuFixture.h"

#include "game/core/RenderTargets.h"
#include "game/graphics/SceneGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

class MainMenuDraw : public ::testing::Test {
  protected:
    MainMenuDraw() {
        MainMenu_ResetForTests();
        Scene_InitRoots();
        FillMenuSpots();
        gMainMenuScene.result = &mResult;
        mRoot = UiNode_CreateRoot(mArena.Get(), nullptr);
    }
    ~MainMenuDraw() override {
        MainMenu_ResetForTests();
        Scene_InitRoots();
        for (MenuSpot& s : gMenuSpots) {
            s = MenuSpot{};
        }
        gMenuBurstFadeLength = 0;
        gMenuBurstSpeed = gMenuBurstBias = gMenuBurstGravity = 0;
        std::memset(gMenuSparkleTable, 0, sizeof gMenuSparkleTable);
    }

    static std::uint32_t Name(const char* n) { return UI_NAME(n[0], n[1], n[2], n[3]); }
    UiNode* Group(const char* name, std::int16_t x, std::int16_t y, std::int16_t w = 10,
                  std::int16_t h = 10) {
        UiNode* node = UiNode_CreateGroup(mArena.Get(), nullptr, Name(name), x, y, w, h);
        UiNode_AddChild(mRoot, node);
        return node;
    }
    UiNode* Text(const char* name, std::uint32_t colour) {
        UiNode* node = UiNode_CreateText(mArena.Get(), nullptr, Name(name), 0, 0, 10, 10, 8, colour, colour,
                                         0, 0, 23, 1);
        node->flags |= UI_NODE_SHOWN;
        UiNode_AddChild(mRoot, node);
        return node;
    }
    UiNode* Box(const char* name, std::uint32_t colour) {
        const UiImageRef none[4] = {};
        UiNode* node = UiNode_CreateBox(mArena.Get(), nullptr, Name(name), 0, 0, 10, 10, 0, 0, 10, 10, none,
                                        colour, colour, 0);
        node->flags |= UI_NODE_SHOWN;
        UiNode_AddChild(mRoot, node);
        return node;
    }
    static void Draw(UiNode* node) { node->callback(UI_EVENT_DRAW, node); }
    static bool Shown(const UiNode* node) { return (node->flags & UI_NODE_SHOWN) != 0; }

    MainMenuResult mResult{};
    TestArena mArena{0x4000};
    UiNode* mRoot = nullptr;
};

std::vector<DisplayCommand> Scissors(const std::vector<DisplayCommand>& list) {
    std::vector<DisplayCommand> out;
    for (const DisplayCommand& c : list) {
        if ((c.w0 >> 24) == 0xED) {
            out.push_back(c);
        }
    }
    return out;
}

// "WP" and "CH" nodes with two digits fill lists 0 and 1; in redraw mode 0 only the current list's
// rectangles are repainted, each under its scissor, the whole screen's scissor after.
TEST_F(MainMenuDraw, TheRedrawListsRepaintOnlyTheirRectangles) {
    Group("WP00", 10, 20, 30, 40);
    Group("WP07", 50, 60, 70, 80);
    Group("CH99", 1, 2, 3, 4);
    Group("WP1", 0, 0); // not two digits
    MainMenu_CollectRedrawRects(mRoot);
    ASSERT_EQ(gMainMenuRedrawLists[0].count, 2);
    EXPECT_EQ(gMainMenuRedrawLists[0].rects[1].x, 50);
    EXPECT_EQ(gMainMenuRedrawLists[0].rects[1].height, 80);
    ASSERT_EQ(gMainMenuRedrawLists[1].count, 1);
    EXPECT_EQ(gMainMenuRedrawLists[1].rects[0].width, 3);

    FrameList frame;
    // The screen's framebuffer as the render target, as a frame has it.
    FrameImage target{};
    std::vector<std::uint64_t> pixels(640 * 480 / 4 + 8);
    FrameImage_Init(&target, 0, 2, 640, 480, pixels.data());
    Gfx_SetRenderTarget(&gDlCursor, &target);
    std::vector<std::uint16_t> picture(320 * 240);
    gMainMenu.backgroundPicture = picture.data();
    gMainMenu.redrawMode = 0;
    const DisplayCommand* mark = gDlCursor;
    MainMenu_DrawBackground();
    const std::vector<DisplayCommand> scissors = Scissors(frame.Since(mark));
    Gfx_ResetScissor();
    // Corners in quarter pixels, x above y.
    const auto corner = [](std::uint64_t x, std::uint64_t y) { return x << 14 | y << 2; };
    ASSERT_GE(scissors.size(), 3u);
    EXPECT_EQ(scissors.front().w0 & 0xFFFFFF, corner(10, 20)) << "the first rectangle";
    EXPECT_EQ(scissors.front().w1, corner(40, 60));
    EXPECT_EQ(scissors.back().w0 & 0xFFFFFF, 0u) << "the whole screen after";
    EXPECT_EQ(scissors.back().w1, corner(640, 480));
    EXPECT_EQ(gMainMenu.redrawMode, 0);

    gMainMenu.redrawMode = 3;
    MainMenu_DrawBackground();
    EXPECT_EQ(gMainMenu.redrawMode, 2) << "counted down";
    gMainMenu.redrawMode = -1;
    MainMenu_DrawBackground();
    EXPECT_EQ(gMainMenu.redrawMode, -1);
}

TEST_F(MainMenuDraw, WithoutWpNodesModeZeroRepaintsNothing) {
    Group("CH00", 1, 2, 3, 4);
    MainMenu_CollectRedrawRects(mRoot);
    EXPECT_EQ(gMainMenuRedrawLists[0].count, 0);
    FrameList frame;
    std::vector<std::uint16_t> picture(320 * 240);
    gMainMenu.backgroundPicture = picture.data();
    gMainMenu.redrawMode = 0;
    const DisplayCommand* mark = gDlCursor;
    MainMenu_DrawBackground();
    EXPECT_TRUE(frame.Since(mark).empty());
}

// The label under the figure takes the fixed colours, the others keep theirs; item 5's are hidden
// without the mobile item; the switch's prompt and state follow its availability and value.
TEST_F(MainMenuDraw, LabelsAndSwitchPromptsFollowTheFigureAndTheSwitch) {
    UiNode* box = Box("fusi", 0x01020304u);
    UiNode* text = Text("fu_m", 0x05060708u);
    UiNode* mobileBox = Box("comi", 0x01020304u);
    UiNode* prompt = Group("c_r_", 0, 0);
    UiNode* state = Text("st_m", 0);
    UiNode* cart = Group("cart", 0, 0);
    UiNode* hidden = Group("mo_l", 0, 0);
    Text("eran", 0);
    MainMenu_BindPageNodes(mRoot);
    ASSERT_NE(gMainMenu.promptNode, nullptr);
    EXPECT_FALSE(Shown(gMainMenu.promptNode)) << "the menu draws the prompt itself";

    MenuFigure_Setup(3, 0);
    Draw(box);
    Draw(text);
    const auto* b = reinterpret_cast<const UiBoxNode*>(box);
    const auto* t = reinterpret_cast<const UiTextNode*>(text);
    EXPECT_EQ((std::vector<std::uint8_t>(b->fill1, b->fill1 + 4)),
              (std::vector<std::uint8_t>{0, 156, 216, 4}));
    EXPECT_EQ((std::vector<std::uint8_t>(b->fill2, b->fill2 + 4)),
              (std::vector<std::uint8_t>{52, 43, 135, 4}));
    EXPECT_EQ((std::vector<std::uint8_t>(t->colour2, t->colour2 + 4)),
              (std::vector<std::uint8_t>{255, 255, 0, 255}));
    Draw(mobileBox);
    EXPECT_FALSE(Shown(mobileBox));

    Scene_InitRoots();
    MenuFigure_Setup(0, 1);
    gMainMenu.mobileItemShown = 1;
    Draw(box);
    Draw(mobileBox);
    EXPECT_EQ((std::vector<std::uint8_t>(b->fill1, b->fill1 + 4)), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_TRUE(Shown(mobileBox));

    for (const std::int32_t available : {0, 1}) {
        gMainMenu.switchAvailable = available;
        for (const std::int16_t on : {0, 1}) {
            mResult.alternativeSwitch = on;
            Draw(prompt);
            Draw(state);
            EXPECT_EQ(Shown(prompt), available != 0);
            EXPECT_EQ(Shown(state), available != 0);
            EXPECT_EQ(reinterpret_cast<const UiTextNode*>(state)->index, on != 0 ? 69 : 68);
        }
    }
    Draw(cart);
    Draw(hidden);
    EXPECT_TRUE(Shown(cart));
    EXPECT_FALSE(Shown(hidden));
}

// Once the opening is over the panel under the figure fades by one a frame to 0, the others rise
// back to 10.
TEST_F(MainMenuDraw, ThePanelUnderTheFigureFades) {
    UiNode* panels[3] = {Group("GTE0", 0, 0), Group("GTE1", 0, 0), Group("GTE2", 0, 0)};
    MainMenu_BindPageNodes(mRoot);
    MenuFigure_Setup(1, 0);
    Draw(panels[1]);
    EXPECT_EQ(gMainMenuPanels[1].fade, 10) << "still in the opening";
    gMainMenu.active = 1;
    for (int i = 0; i < 12; ++i) {
        for (UiNode* p : panels) {
            Draw(p);
        }
    }
    EXPECT_EQ(gMainMenuPanels[1].fade, 0);
    EXPECT_EQ(gMainMenuPanels[0].fade, 10);
    Scene_InitRoots();
    MenuFigure_Setup(2, 0);
    Draw(panels[1]);
    Draw(panels[2]);
    EXPECT_EQ(gMainMenuPanels[1].fade, 1);
    EXPECT_EQ(gMainMenuPanels[2].fade, 9);
}

// The animated panel (whose banner scrolls each time it is drawn) shows while the panel fades in;
// while the continue dialog is interactive no panel is animated, and item 1's draws nothing.
TEST_F(MainMenuDraw, TheInteractiveDialogHidesThePanels) {
    FrameList frame;
    UiNode* panels[3] = {Group("GTE0", 0, 0), Group("GTE1", 0, 0), Group("GTE2", 0, 0)};
    for (int item = 0; item < 3; ++item) {
        gMainMenuItems[item].bytes[23] = 8; // t0 speed: 2 texels a frame
    }
    MainMenu_BindPageNodes(mRoot);
    MenuFigure_Setup(1, 0);
    gMainMenu.active = 1;
    for (UiNode* p : panels) {
        Draw(p);
    }
    EXPECT_FLOAT_EQ(gMainMenuPanels[1].scroll[0][1], 2.0f) << "fading in under the figure";
    EXPECT_FLOAT_EQ(gMainMenuPanels[0].scroll[0][1], 0.0f) << "at 10 only the strip";

    gContinueDialog.enabled = 1;
    gContinueDialog.phase = CONTINUE_MAIN;
    for (UiNode* p : panels) {
        Draw(p);
    }
    EXPECT_FLOAT_EQ(gMainMenuPanels[1].scroll[0][1], 2.0f) << "not animated while the dialog is interactive";
    for (int i = 0; i < 20; ++i) {
        gContinueDialog.phase = CONTINUE_ANSWERED;
        Draw(panels[1]);
    }
    EXPECT_FLOAT_EQ(gMainMenuPanels[1].scroll[0][1], std::fmod(2.0f + 2.0f * 20, 32.0f))
        << "wrapped into 0..32";
    std::memset(gMainMenuItems, 0, sizeof gMainMenuItems);
}

// alpha = 255 - (max(t, 10) x 255 - 2550) / fade length: full for ten frames, then falling; the
// particles fly from the start under gravity. A second start while one runs is ignored.
TEST_F(MainMenuDraw, TheBurstFadesAfterTenFramesAndEndsAtZero) {
    gMenuBurstFadeLength = 20;
    gMenuBurstSpeed = 4.0f;
    gMenuBurstBias = -1.0f;
    gMenuBurstGravity = 0.5f;
    SyntheticSineTable sines;
    const std::uint8_t red[3] = {255, 0, 0}, blue[3] = {0, 0, 255};
    MenuBurst_Start(100, 200, red, blue);
    MenuBurst_Start(300, 300, blue, red);
    EXPECT_EQ(gMenuBurst.startX, 100);
    EXPECT_EQ(gMenuBurst.firstColour[0], 255);
    const float vx = 4.0f * static_cast<float>(std::sin(2 * M_PI / 32));
    EXPECT_NEAR(gMenuBurst.particles[0].velocityX, vx, 1e-3);
    for (int t = 1; t <= 10; ++t) {
        MenuBurst_Update();
    }
    EXPECT_EQ(gMenuBurst.alpha, 255);
    EXPECT_NEAR(gMenuBurst.particles[0].x, 100 + 10 * vx, 1e-2);
    EXPECT_NEAR(gMenuBurst.particles[0].y,
                200 + 10 * (-1.0f - 4.0f * static_cast<float>(std::cos(2 * M_PI / 32)) + 0.5f * 10), 1e-2);
    MenuBurst_Update();
    EXPECT_EQ(gMenuBurst.alpha, 255 - 255 / 20);
    for (int t = 12; t < 30; ++t) {
        MenuBurst_Update();
    }
    EXPECT_EQ(gMenuBurst.active, 1);
    MenuBurst_Update();
    EXPECT_EQ(gMenuBurst.active, 0) << "at t 30 the alpha reaches 0";
    MenuBurst_Start(300, 300, blue, red);
    EXPECT_EQ(gMenuBurst.startX, 300) << "a new burst once the last ended";
}

TEST_F(MainMenuDraw, ABurstWithoutAFadeLengthEndsAtOnce) {
    gMenuBurstFadeLength = 0;
    const std::uint8_t c[3] = {1, 2, 3};
    MenuBurst_Start(1, 2, c, c);
    MenuBurst_Update();
    EXPECT_EQ(gMenuBurst.active, 0);
}

// Eight slots: a ninth sparkle is dropped. Each lives 20 updates, its alpha 155 - 155 c / 20, its
// scales from the table's step.
TEST_F(MainMenuDraw, SparklesLiveTwentyUpdatesInEightSlots) {
    for (int i = 0; i < MENU_SPARKLE_STEPS; ++i) {
        gMenuSparkleTable[i].scaleX = static_cast<float>(i);
        gMenuSparkleTable[i].scaleY = 0.5f;
    }
    for (int i = 0; i < 9; ++i) {
        MenuSparkle_Add(i, 2 * i);
    }
    EXPECT_EQ(gMenuSparkles[7].x, 7);
    MenuSparkle_Update();
    EXPECT_EQ(gMenuSparkles[0].alpha, 148);
    EXPECT_EQ(gMenuSparkles[0].scaleX, 1.0f);
    for (int c = 2; c <= 20; ++c) {
        MenuSparkle_Update();
    }
    EXPECT_EQ(gMenuSparkles[0].alpha, 0);
    EXPECT_EQ(gMenuSparkles[0].scaleX, 20.0f);
    EXPECT_EQ(gMenuSparkles[0].active, 1);
    MenuSparkle_Add(50, 50);
    EXPECT_EQ(gMenuSparkles[0].x, 0) << "all eight still busy: dropped";
    MenuSparkle_Update();
    for (const MenuSparkle& s : gMenuSparkles) {
        EXPECT_EQ(s.active, 0);
    }
    MenuSparkle_Add(50, 50);
    EXPECT_EQ(gMenuSparkles[0].x, 50);
}

// The scenery's objects stand at their places; each frame group A sways by k sin(A), group B by
// 6144 sin(B) (negated for objects 2 and 3), and group C's objects 0 and 2 move apart by f.
TEST_F(MainMenuDraw, TheSceneryObjectsSwayWithTheirPhases) {
    SyntheticSineTable sines;
    TestHeap heap(64 * 1024);
    for (int g = 0; g < MENU_SCENERY_GROUPS; ++g) {
        for (int i = 0; i < MENU_SCENERY_MAX_OBJECTS; ++i) {
            gMainMenuSceneryPlaces[g][i][0] = static_cast<std::int16_t>(100 + 10 * i);
            gMainMenuSceneryPlaces[g][i][1] = static_cast<std::int16_t>(40 * g);
        }
    }
    MainMenu_BuildScenery();
    const SceneObject& a1 = gMainMenuScenery[0][1];
    EXPECT_EQ(a1.position.x, 110.0f - 320.0f);
    EXPECT_EQ(gMainMenuScenery[1][2].position.y, 240.0f - 40.0f);
    EXPECT_NE(a1.node.flags & SCENE_NODE_ACTIVE, 0);
    EXPECT_EQ(gMainMenuScenery[2][4].node.callback, nullptr) << "group C has four objects";

    gMainMenu.sceneryPhases[0] = 0x4000; // a quarter turn: sin 1
    gMainMenu.sceneryPhases[1] = 0x4000;
    gMainMenu.sceneryPhases[2] = 0x4000;
    for (auto& group : gMainMenuScenery) {
        for (SceneObject& object : group) {
            if (object.node.callback != nullptr) {
                object.node.callback(2, &object.node);
            }
        }
    }
    EXPECT_EQ(gMainMenuScenery[0][0].rotation.z, 4096);
    EXPECT_EQ(gMainMenuScenery[0][1].rotation.z, 2048);
    EXPECT_EQ(gMainMenuScenery[1][1].rotation.z, 6144);
    EXPECT_EQ(gMainMenuScenery[1][3].rotation.z, -6144);
    EXPECT_EQ(gMainMenuScenery[2][3].rotation.z, -6144);
    EXPECT_EQ(gMainMenuScenery[2][0].position.x, 100.0f + 10.0f - 320.0f);
    EXPECT_EQ(gMainMenuScenery[2][2].position.x, 120.0f - 10.0f - 320.0f);
    std::memset(gMainMenuSceneryPlaces, 0, sizeof gMainMenuSceneryPlaces);
}

} // namespace
} // namespace KorvaneTest
