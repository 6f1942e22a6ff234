// The cursor figure over a spot table of the test's own (two rows of three spots), frame by frame
// through its objects' callback: the start spot, the hops along the neighbour graph, the fall and
// landing, selecting by A, backing out, the jump the players choice starts, the placement of its
// two objects, the spots placed from the page's nodes, and the two pictures it draws.

#include "game/fragments/main_menu/MenuFigure.h"
#include "game/fragments/main_menu/MainMenu.h"

#include "../../GameFixtures.h"
#include "../../OrderedData.h"
#include "MainMenuFixture.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/graphics/SceneGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

class MenuFigureTest : public ::testing::Test {
  protected:
    MenuFigureTest() {
        MainMenu_ResetForTests();
        Scene_InitRoots();
        FillMenuSpots();
        gMenuFigureFallAcceleration = 1.5f;
    }
    ~MenuFigureTest() override {
        gPadStates[0] = PadState{};
        MainMenu_ResetForTests();
        for (MenuSpot& s : gMenuSpots) {
            s = MenuSpot{};
        }
        gMenuFigureFallAcceleration = 0;
        Scene_InitRoots();
    }

    // One frame of the menu's object tree with these buttons newly pressed (and repeated).
    void Frame(std::uint16_t pressed = 0, std::uint16_t repeated = 0) {
        gPadStates[0].pressed = pressed;
        gPadStates[0].repeated = static_cast<std::uint16_t>(pressed | repeated);
        for (SceneObject& object : gMenuFigureObjects) {
            MenuFigure_OnObject(2, &object.node);
        }
        gPadStates[0] = PadState{};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    std::vector<std::int32_t> TakeCues() { return mCues.Take(); }
    static const CursorFigure& F() { return gCursorFigure; }

    TestHeap mHeap{256 * 1024};
    SyntheticSineTable mSines;
    CueLog mCues;
};

TEST_F(MenuFigureTest, TheStartSpotIsLoweredPastDisabledSpots) {
    struct Case {
        std::int32_t item, mobile;
        std::int16_t spot, state, y;
    };
    const Case cases[] = {
        {5, 0, 4, MENU_FIGURE_IDLE, 400}, // item 5 is off with the mobile switch
        {5, 1, 5, MENU_FIGURE_IDLE, 400},
        {2, 0, 2, MENU_FIGURE_IDLE, 300},
        {-1, 0, 1, MENU_FIGURE_WAITING, -32}, // falls in above spot 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item * 10 + c.mobile);
        MenuFigure_Setup(c.item, c.mobile);
        EXPECT_EQ(gMenuSpots[5].enabled, static_cast<std::uint32_t>(c.mobile));
        EXPECT_EQ(gMenuSpots[0].enabled, 1u);
        EXPECT_EQ(MenuFigure_GetCurrentSpot(), c.spot);
        EXPECT_EQ(F().state, c.state);
        EXPECT_EQ(F().x, gMenuSpots[c.spot].x);
        EXPECT_EQ(F().y, c.y);
        EXPECT_EQ(MenuFigure_GetSelection(), MENU_FIGURE_NONE);
        EXPECT_EQ(F().facing, c.spot == 4 ? 1 : 0);
        Scene_InitRoots();
    }
}

// Each object gets the tree its geo list builds, in one arena that keeps only what the trees use;
// both objects are active in the scene with the figure's callback.
TEST_F(MenuFigureTest, TheGeoListsBuildTheObjectsModels) {
    OrderedData lists(ByteOrder::Host, 0x100);
    lists.PutWords(0, {0x09000000u, 0x02000000u, 0});
    lists.PutWords(0x40, {0x09000000u, 0x02000000u, 0});
    gMenuFigureGeoLists[0] = lists.Address(0);
    gMenuFigureGeoLists[1] = lists.Address(0x40);
    const std::int32_t free = Heap_GetFreeBytes();
    MenuFigure_Setup(2, 0);
    EXPECT_GT(Heap_GetFreeBytes(), free - 1024) << "the arena shrank to the trees";
    for (SceneObject& object : gMenuFigureObjects) {
        ASSERT_NE(object.node.firstChild, nullptr);
        EXPECT_EQ(object.node.firstChild->type, SCENE_GROUP);
        EXPECT_NE(object.node.flags & SCENE_NODE_ACTIVE, 0);
        EXPECT_EQ(object.species, -1);
    }
    EXPECT_EQ(gMenuFigureObjects[1].node.callbackArg, 1u);
    EXPECT_EQ(gMenuFigureObjects[0].node.next, &gMenuFigureObjects[1].node) << "in the scene root's ring";
    gMenuFigureGeoLists[0] = gMenuFigureGeoLists[1] = 0;
}

// Each hop takes five frames and lands on the spot; the sound flag of either end changes the cue,
// input during a hop is ignored, and a disabled or missing neighbour blocks.
TEST_F(MenuFigureTest, HopsFollowTheNeighboursOfEnabledSpots) {
    MenuFigure_Setup(1, 0);
    Frame(kRight);
    EXPECT_EQ(F().state, MENU_FIGURE_HOPPING);
    EXPECT_EQ(MenuFigure_GetCurrentSpot(), 2);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{52}) << "spot 2 has the sound flag";
    Frame(kLeft); // ignored while hopping
    Frames(3);
    EXPECT_EQ(F().state, MENU_FIGURE_HOPPING);
    EXPECT_GT(F().x, 200);
    EXPECT_LT(F().x, 300);
    Frame();
    EXPECT_EQ(F().state, MENU_FIGURE_IDLE);
    EXPECT_EQ(MenuFigure_GetPosition().x, 300);
    EXPECT_EQ(MenuFigure_GetPosition().y, 300);
    EXPECT_TRUE(TakeCues().empty());

    Frame(kRight); // nothing right of spot 2
    EXPECT_EQ(F().state, MENU_FIGURE_IDLE);
    Frame(kDown); // spot 5 is off
    EXPECT_EQ(MenuFigure_GetCurrentSpot(), 2);
    Frame(kLeft);
    Frames(5);
    Frame(0, kDown); // a repeat hops too
    EXPECT_EQ(MenuFigure_GetCurrentSpot(), 4);
    EXPECT_EQ(F().facing, 1);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{52, 1}));
    Frames(5);
    Frame(kRight);
    EXPECT_EQ(MenuFigure_GetCurrentSpot(), 4) << "spot 5 cannot be reached";
    EXPECT_TRUE(TakeCues().empty());
}

TEST_F(MenuFigureTest, ANeighbourThatIsTheSpotItselfKeepsTheFigureIdleAndSilent) {
    MenuFigure_Setup(0, 0);
    gMenuSpots[0].neighbours[MENU_FIGURE_UP] = 0;
    Frame(kUp);
    EXPECT_EQ(F().state, MENU_FIGURE_IDLE);
    EXPECT_TRUE(TakeCues().empty());
}

// v = 1.5 c^2 - 32 passes 341 at the 16th frame: the figure lands at 341 with a squash, settles in
// seven frames and stands at 320 until its first idle frame puts it onto spot 1.
TEST_F(MenuFigureTest, TheFallLandsAt341AndStandsAt320) {
    MenuFigure_Setup(-1, 0);
    Frame();
    EXPECT_EQ(F().y, -32) << "waits for the opening";
    EXPECT_EQ(MenuFigure_StartFall(), 1);
    EXPECT_EQ(MenuFigure_StartFall(), 0);
    Frames(15);
    EXPECT_EQ(F().state, MENU_FIGURE_FALLING);
    EXPECT_EQ(F().y, 306) << "305.5 rounds up";
    Frame();
    EXPECT_EQ(F().state, MENU_FIGURE_LANDING);
    EXPECT_EQ(F().y, 341);
    EXPECT_FLOAT_EQ(F().scaleY, 14.0f / 35.0f * 0.75f);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{54});
    Frame();
    EXPECT_EQ(F().y, 341);
    Frames(5);
    EXPECT_EQ(F().state, MENU_FIGURE_LANDING);
    Frame();
    EXPECT_EQ(F().state, MENU_FIGURE_IDLE);
    EXPECT_EQ(F().y, 320);
    EXPECT_FLOAT_EQ(F().scaleY, 0.75f);
    Frame();
    // Spot 1 at y 300, swayed by sin(4096) x 10.
    const int sway = MenuFigure_Round(static_cast<float>(std::sin(4096.0 * M_PI / 32768.0)) * 10.0f);
    EXPECT_EQ(F().y, 300 - sway);
    EXPECT_EQ(F().x, 200 - sway);
}

// A on spot 0 selects at once; on another spot the figure crouches (5 frames) and jumps into the
// signboard (10 more), selecting the spot; B backs out.
TEST_F(MenuFigureTest, ASelectsTheSpotAndBBacksOut) {
    MenuFigure_Setup(0, 0);
    Frame(kA);
    EXPECT_EQ(MenuFigure_GetSelection(), 0);
    EXPECT_EQ(F().state, MENU_FIGURE_IDLE);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{163});
    Frame(kB);
    EXPECT_TRUE(TakeCues().empty()) << "no input while something is chosen";
    MenuFigure_ClearSelection();
    Frame(kB);
    EXPECT_EQ(MenuFigure_GetSelection(), MENU_FIGURE_BACK);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{3});

    struct Case {
        std::int32_t spot, cue;
        std::int16_t crouchX;
    };
    for (const Case c : {Case{2, 56, 316}, Case{1, 55, 216}, Case{4, 55, 184}}) {
        SCOPED_TRACE(c.spot);
        Scene_InitRoots();
        MenuFigure_Setup(c.spot, 0);
        Frame(kA);
        EXPECT_EQ(F().state, MENU_FIGURE_CROUCHING);
        EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{c.cue});
        Frames(5);
        EXPECT_EQ(F().state, MENU_FIGURE_JUMPING);
        EXPECT_EQ(F().x, c.crouchX) << "16 toward the facing";
        Frames(9);
        EXPECT_EQ(MenuFigure_GetSelection(), MENU_FIGURE_NONE);
        Frame();
        EXPECT_EQ(F().state, MENU_FIGURE_GONE);
        EXPECT_EQ(MenuFigure_GetSelection(), c.spot);
        EXPECT_EQ(F().x, gMenuSpots[c.spot].x + 8);
        EXPECT_EQ(F().y, gMenuSpots[c.spot].y - 40);
        Frame();
        EXPECT_EQ(F().scaleX, 0.0f);
        EXPECT_EQ(F().scaleY, 0.0f);
    }
}

TEST_F(MenuFigureTest, TheChoiceStartsTheJumpOnlyFromIdle) {
    MenuFigure_Setup(0, 0);
    Frame(kA);
    TakeCues();
    EXPECT_EQ(MenuFigure_StartJump(), 1);
    EXPECT_EQ(MenuFigure_GetSelection(), MENU_FIGURE_NONE);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{57});
    EXPECT_EQ(MenuFigure_StartJump(), 0);
    Frames(15);
    EXPECT_EQ(MenuFigure_GetSelection(), 0);
}

// Object 1 stands at (x - 320, 240 - y); object 0's shadow shrinks with the height above 320, both
// mirrored on a facing spot.
TEST_F(MenuFigureTest, TheObjectsArePlacedFromThePosition) {
    MenuFigure_Setup(4, 0);
    gMenuSpots[4].facing = 1;
    Frame();
    const SceneObject& shadow = gMenuFigureObjects[0];
    const SceneObject& body = gMenuFigureObjects[1];
    EXPECT_EQ(body.position.x, static_cast<float>(F().x - 320));
    EXPECT_EQ(body.position.y, static_cast<float>(240 - F().y));
    EXPECT_EQ(body.position.z, -579.0f);
    EXPECT_FLOAT_EQ(body.scale.x, -F().scaleX);
    EXPECT_FLOAT_EQ(body.scale.y, F().scaleY);
    EXPECT_EQ(shadow.position.y, static_cast<float>(240 - (F().offsetY + 350)));
    EXPECT_FLOAT_EQ(shadow.scale.x, -F().scaleX) << "at y 400 the height factor is 1";

    Scene_InitRoots();
    MenuFigure_Setup(-1, 0);
    Frame();
    const float h = 1.0f + (-32.0f - 320.0f) / 360.0f;
    EXPECT_FLOAT_EQ(gMenuFigureObjects[0].scale.y, 0.75f * h);
    EXPECT_FLOAT_EQ(gMenuFigureObjects[1].scale.y, 0.75f);
}

TEST_F(MenuFigureTest, RoundingGoesHalfAwayFromZero) {
    const std::pair<float, std::int32_t> cases[] = {{1.5f, 2},  {1.49f, 1}, {-1.5f, -2},
                                                    {-0.4f, 0}, {0.0f, 0},  {340.6f, 341}};
    for (const auto& [v, rounded] : cases) {
        EXPECT_EQ(MenuFigure_Round(v), rounded) << v;
    }
}

TEST_F(MenuFigureTest, SpotsOutsideTheTableAreLeftAlone) {
    MenuSpot_SetPosition(6, 1, 2);
    MenuSpot_SetOffset(-1, 1, 2);
    EXPECT_EQ(MenuSpot_HasSoundFlag(6), 0);
    EXPECT_EQ(MenuSpot_HasSoundFlag(2), 1);
    EXPECT_EQ(MenuSpot_GetPosition(9).x, 0);
    EXPECT_EQ(MenuSpot_GetPosition(5).x, 300);
}

// The upper items take only their signboard offsets from "kn_"; the lower ones their position from
// "mt_" and their offsets from "kn_" relative to it. Missing nodes change nothing.
TEST_F(MenuFigureTest, TheSpotsArePlacedFromThePageNodes) {
    TestArena arena(0x1000);
    UiNode* root = UiNode_CreateRoot(arena.Get(), nullptr);
    const auto add = [&](const char* name, int x, int y) {
        UiNode_AddChild(
            root, UiNode_CreateGroup(arena.Get(), nullptr, UI_NAME(name[0], name[1], name[2], name[3]),
                                     static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 10, 10));
    };
    add("kn_w", 250, 260);
    add("mt_f", 90, 410);
    add("kn_f", 100, 380);
    add("mt_o", 220, 420);
    MenuFigure_PlaceSpots(root);
    EXPECT_EQ(gMenuSpots[1].signX, 50);
    EXPECT_EQ(gMenuSpots[1].signY, -40);
    EXPECT_EQ(gMenuSpots[0].signX, 8) << "no kn_t";
    EXPECT_EQ(gMenuSpots[3].x, 90);
    EXPECT_EQ(gMenuSpots[3].y, 410);
    EXPECT_EQ(gMenuSpots[3].signX, 10);
    EXPECT_EQ(gMenuSpots[3].signY, -30);
    EXPECT_EQ(gMenuSpots[4].x, 220);
    EXPECT_EQ(gMenuSpots[4].signX, 8) << "no kn_o";
    EXPECT_EQ(gMenuSpots[5].x, 300) << "no mt_c";
}

// A picture of the test's own: the record and its 16-bit pixels.
struct Picture {
    explicit Picture(std::uint16_t w, std::uint16_t h) : words(4 + w * h / 4 + 1) {
        auto* r = reinterpret_cast<ImageRecord*>(words.data());
        r->width = w;
        r->height = h;
        r->format = 0;
        r->bitSize = 2;
    }
    ImageRecord* Get() { return reinterpret_cast<ImageRecord*>(words.data()); }
    std::vector<std::uint64_t> words;
};

std::vector<const DisplayCommand*> VertexCommands(const std::vector<DisplayCommand>& list) {
    std::vector<const DisplayCommand*> out;
    for (const DisplayCommand& c : list) {
        if ((c.w0 >> 24) == 0x01) {
            out.push_back(&c);
        }
    }
    return out;
}

// The shadow is one quad of at most 34 rows whose alpha fades as the body rises; the body is up
// to three strips of 24 rows in a grey that darkens above the screen; without a picture nothing.
TEST_F(MenuFigureTest, TheShadowAndBodyPictures) {
    FrameList frame;
    MenuFigure_Setup(1, 0);
    EXPECT_EQ(MenuFigure_DrawShadow(2, nullptr), 0);
    EXPECT_EQ(MenuFigure_DrawBody(2, nullptr), 0);
    EXPECT_TRUE(frame.Executed().empty()) << "no pictures";

    struct Case {
        std::uint16_t height;
        std::int16_t y;
        std::size_t strips;
        std::int16_t lowestRow;
        std::uint8_t alpha, grey;
    };
    const Case cases[] = {
        {20, 320, 1, -10, 255, 255},
        {60, 220, 3, -30, 127, 184}, // 255 x (1 - 100/200) and x (1 - 100/360)
        {100, 320, 3, 50 - 72, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Picture shadow(32, c.height), body(16, c.height);
        gMenuFigureObjectImages[0] = shadow.Get();
        gMenuFigureObjectImages[1] = body.Get();
        gCursorFigure.y = c.y;
        const DisplayCommand* mark = gDlCursor;
        MenuFigure_DrawShadow(2, nullptr);
        const std::vector<DisplayCommand> shadowList = frame.Since(mark);
        const auto shadowQuads = VertexCommands(shadowList);
        ASSERT_EQ(shadowQuads.size(), 1u);
        const auto* v = reinterpret_cast<const GfxVertex*>(static_cast<std::uintptr_t>(shadowQuads[0]->w1));
        EXPECT_EQ(v[0].x, -16);
        EXPECT_EQ(v[1].x, 16);
        EXPECT_EQ(v[0].y, c.height / 2);
        EXPECT_EQ(v[2].y, c.height / 2 - std::min<int>(c.height, 34));
        EXPECT_EQ(v[0].a, c.alpha);

        mark = gDlCursor;
        MenuFigure_DrawBody(2, nullptr);
        const std::vector<DisplayCommand> bodyList = frame.Since(mark);
        const auto strips = VertexCommands(bodyList);
        ASSERT_EQ(strips.size(), c.strips);
        const auto* last = reinterpret_cast<const GfxVertex*>(static_cast<std::uintptr_t>(strips.back()->w1));
        EXPECT_EQ(last[2].y, c.lowestRow);
        EXPECT_EQ(bodyList.front().w0, 0xFB000000u);
        EXPECT_EQ(bodyList.front().w1, (std::uint64_t{c.grey} << 24 | c.grey << 16 | c.grey << 8 | 255u));
        EXPECT_EQ(MenuFigure_DrawBody(0, nullptr), 0) << "only the draw event draws";
    }
    gMenuFigureObjectImages[0] = gMenuFigureObjectImages[1] = nullptr;
}

} // namespace
} // namespace KorvaneTest
