// The ending's ramps, 50 Hz scaling, fades, slide show, plane yaw, staff columns and title over node
// trees built by the test, with parameter bytes supplied per node.

#include "../../GameFixtures.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/Video.h"
#include "game/fragments/ending/Ending.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <vector>

namespace KorvaneTest {
namespace {

// Keyed by node address, so an entry means something only while its arena lives; the destructor
// clears the map before a later test can get the same addresses.
std::map<const UiNode*, std::array<std::uint8_t, 8>> gEndingTestParams;

// Installed as gEndingParamReader. A node without an entry reads as eight zero bytes, so out is
// filled on both paths.
void EndingTestParams(const UiNode* node, std::uint8_t out[8]) {
    const auto it = gEndingTestParams.find(node);
    if (it == gEndingTestParams.end()) {
        std::memset(out, 0, 8);
    } else {
        std::memcpy(out, it->second.data(), 8);
    }
}

// Starts from a zeroed ending, template, hint step and pads at 60 frames a second, the rate at
// which the ending's scaling leaves values unchanged. A scene test builds its tree with Node,
// binds it, then calls Frame once per frame.
class EndingTest : public ::testing::Test {
  protected:
    EndingTest() : mArena(0x8000) {
        Video_SetFramesPerSecondForTests(60);
        gEndingParamReader = EndingTestParams;
        gEnding = Ending{};
        gEndingSceneTemplate = EndingSceneState{};
        gEndingHintStep = 0;
        std::memset(gPadStates, 0, sizeof gPadStates);
        mRoot = UiNode_CreateRoot(mArena.Get(), nullptr);
    }
    ~EndingTest() override {
        gEndingParamReader = nullptr;
        gEndingTestParams.clear();
        Video_SetFramesPerSecondForTests(0);
        std::memset(gPadStates, 0, sizeof gPadStates);
    }

    // The name needs at least four characters, since the first four are packed into the node's
    // name. A shorter parameter list is filled up with zeros.
    UiNode* Node(const char* name, std::array<std::uint8_t, 8> params, std::int16_t x = 0, std::int16_t y = 0,
                 bool image = false) {
        const std::uint32_t n = UI_NAME(name[0], name[1], name[2], name[3]);
        UiNode* node = image ? UiNode_CreateImage(mArena.Get(), nullptr, n, x, y, 10, 10, 1, 1, 0, 0, 0, 0)
                             : UiNode_CreateGroup(mArena.Get(), nullptr, n, x, y, 10, 10);
        UiNode_AddChild(mRoot, node);
        gEndingTestParams[node] = params;
        return node;
    }
    static bool Active(const UiNode* n) { return (n->flags & UI_NODE_ACTIVE) != 0; }
    // Runs the tree's callbacks as the drawing would: event 1 for each active child.
    void DrawCallbacks() {
        // The siblings form a ring, so the walk ends on returning to the first child; the root
        // must have at least one child.
        UiNode* first = mRoot->firstChild;
        UiNode* c = first;
        do {
            if (Active(c) && c->callback != nullptr) c->callback(UI_EVENT_DRAW, c);
            c = c->next;
        } while (c != first);
    }
    // The step comes first, so a node it activates gets its draw callback in the same frame and
    // one it hides gets none.
    void Frame() {
        Ending_StepScene(&gEnding);
        DrawCallbacks();
    }

    FrameList mList;
    TestArena mArena;
    SyntheticSineTable mSine;
    UiNode* mRoot;
};

TEST_F(EndingTest, RampAndRateScaling) {
    EXPECT_EQ(Ending_Ramp(0, 20), 0);
    EXPECT_EQ(Ending_Ramp(10, 20), 127);
    // A straight line would give 255 * 19 / 20 = 242 here. With 127 at the half-way point, the
    // bound of 250 asks for a curve that flattens towards its end.
    EXPECT_GE(Ending_Ramp(19, 20), 250);
    EXPECT_LT(Ending_Ramp(5, 20), Ending_Ramp(6, 20));

    EXPECT_EQ(Ending_ScaleFrames16(600), 600);
    EXPECT_EQ(Ending_MoveOffset(10, 10), 10);
    Video_SetFramesPerSecondForTests(50);
    struct Case {
        std::int32_t got, want;
    };
    // At 50 Hz frame counts shrink by 5/6 and speeds grow by 6/5, both cut towards zero: 255 * 5 /
    // 6 = 212.5 gives 212. The 65535 case also shows that the product is not cut to 16 bits, and
    // the last case that the sign survives.
    for (const Case& c : {Case{Ending_ScaleFrames16(600), 500}, Case{Ending_ScaleFrames16(6), 5},
                          Case{Ending_ScaleFrames16(65535), 54612}, Case{Ending_ScaleFramesByte(60), 50},
                          Case{Ending_ScaleFramesByte(255), 212}, Case{Ending_ScaleSpeed(10), 12},
                          Case{Ending_MoveOffset(10, 10), 12}, Case{Ending_MoveOffset(-10, 10), -12}}) {
        EXPECT_EQ(c.got, c.want);
    }
}

TEST_F(EndingTest, FadeAndSlideShowSpans) {
    EXPECT_EQ(Ending_FadeAlpha(-1, 10, 30, 40), 0);
    EXPECT_EQ(Ending_FadeAlpha(0, 10, 30, 40), 0);
    EXPECT_EQ(Ending_FadeAlpha(10, 10, 30, 40), 255);
    // Five frames into the ten-frame fade-out the ramp stands at 127, and the alpha is full less
    // that ramp: 128, not 127.
    EXPECT_EQ(Ending_FadeAlpha(35, 10, 30, 40), 255 - 127);
    EXPECT_EQ(Ending_FadeAlpha(40, 10, 30, 40), 0);
    // Zero lengths do not divide.
    EXPECT_EQ(Ending_FadeAlpha(0, 0, 0, 0), 0);

    // Spans 100..133, 134..166, 167..200 with 10-frame fades.
    struct Case {
        std::int32_t t, picture, visibility;
    };
    // A picture reaches 0 on the last frame of its span and the next starts at 0, so the change at
    // 133 to 134 is never visible. At 195 the third is five frames into its fade-out from 190: 255
    // - 127 = 128. Outside the spans the picture is 0.
    for (const Case& c : {Case{99, 0, 0}, Case{100, 1, 0}, Case{105, 1, 127}, Case{110, 1, 255}, Case{133, 1, 0},
                          Case{134, 2, 0}, Case{150, 2, 255}, Case{166, 2, 0}, Case{167, 3, 0}, Case{190, 3, 255},
                          Case{195, 3, 128}, Case{200, 3, 0}, Case{201, 0, 0}}) {
        std::int32_t picture = -1;
        EXPECT_EQ(Ending_SlideVisibility(c.t, 100, 200, 10, 10, &picture), c.visibility) << c.t;
        EXPECT_EQ(picture, c.picture) << c.t;
    }
}

TEST_F(EndingTest, PlaneSwingsInStopsFacingAndTurnsAwayDuringFadeOut) {
    // Start at frame 5 for 100 frames, fade-out 20, spin 0x400.
    Node("imgs", {0, 0, 0, 5, 0, 0, 0, 0}, 160, 120);
    Node("imge", {}, 260, 20);
    Node("e_io", {10, 20, 0, 100, 0, 50, 0, 70});
    Node("e_sp", {4, 0});
    Ending_BindScene(&gEnding, 0, mRoot);
    const SceneObject& p1 = gEnding.planes[0];
    const SceneObject& p2 = gEnding.planes[1];
    bool faced = false;
    std::uint16_t beforeFadeOut = 0;
    for (std::int32_t f = 0; f <= 104; ++f) {
        Frame();
        const std::int32_t t = f - 5;
        // Read as unsigned 16 bits: the swing in climbs from edge-on and wraps to 0 when the plane
        // faces the viewer, while the turn away counts up from 0.
        const auto yaw = static_cast<std::uint16_t>(p1.rotation.y);
        if (t == 0) { EXPECT_EQ(yaw, ENDING_EDGE_ON); }
        if (t > 0 && t < 80) { EXPECT_TRUE(yaw == 0 || yaw >= ENDING_EDGE_ON) << t; }
        if (yaw == 0 && t > 0) faced = true;
        if (t == 79) beforeFadeOut = yaw;
        if (t >= 80 && t < 100) { EXPECT_LE(yaw, 0x3FFF) << t; }
        if (t == 50) {
            // The nodes go from (160, 120) to (260, 20), which is 100 right and 100 up, as screen
            // y grows downwards. Half-way through the 100 frames the plane is at (50, 50).
            EXPECT_FLOAT_EQ(p1.position.x, 50.0f);
            EXPECT_FLOAT_EQ(p1.position.y, 50.0f);
            EXPECT_EQ(p1.alpha, 255);
        }
        if (f == 49) { EXPECT_EQ(p2.alpha, 0); }
        // The second plane's fade counts scene frames, not frames since the start at 5: it runs
        // from 50 to 70, so frame 60 is half-way and gives 127.
        if (f == 60) { EXPECT_EQ(p2.alpha, 127); }
        if (t == 5) { EXPECT_EQ(p1.alpha, 127); }
        // The turn away starts at 80, which is 100 less the fade-out of 20. Sixteen steps of 0x400
        // would make 0x4000, so by now the yaw is held at 0x3FFF.
        if (t == 98) { EXPECT_EQ(static_cast<std::uint16_t>(p1.rotation.y), 0x3FFF); }
        if (t == 99) { EXPECT_EQ(p1.alpha + p2.alpha, 0); }
    }
    EXPECT_TRUE(faced);
    EXPECT_EQ(beforeFadeOut, 0);
}

TEST_F(EndingTest, MovingGroupAndItsFadingNode) {
    Node("j_io", {4, 4});
    // Active from frame 10 to 30, 10 pixels right and 20 up per 10 frames.
    UiNode* g = Node("g_03", {138, 148, 0, 10, 0, 0, 0, 30}, 100, 200);
    // The image hangs beside the group under the root, not inside it, yet it must fade and hide
    // with the group.
    UiNode* c = Node("c_03", {}, 0, 0, true);
    Ending_BindScene(&gEnding, 1, mRoot);
    EXPECT_FALSE(Active(g));
    auto* image = reinterpret_cast<UiImageNode*>(c);
    for (std::int32_t f = 0; f <= 30; ++f) {
        Frame();
        if (f == 9) { EXPECT_FALSE(Active(g)); }
        if (f == 15) {
            EXPECT_TRUE(Active(g));
            // Movement bytes are offset by 128, so 138 and 148 mean 10 right and 20 up per ten
            // frames. Five frames after the start at 10 that is 100 + 5 and 200 - 10.
            EXPECT_EQ(g->x, 105);
            EXPECT_EQ(g->y, 190);
            EXPECT_EQ(image->prim[3], 255);
        }
        if (f == 12) { EXPECT_EQ(image->prim[3], 127); }
    }
    EXPECT_FALSE(Active(g));
    EXPECT_FALSE(Active(c));
}

TEST_F(EndingTest, StaffColumnStartsTheNextAndEndsTheScene) {
    gEndingSceneTemplate.timeline[0].frame = 2;
    Node("po_2", {24}, 320);
    Node("24fo", {24});
    Node("e_io", {8, 8, 10});
    Node("endg", {1, 0, 0, 0});
    // Twelve texts in one centred column, then a second column.
    UiNode* c0 = Node("g_00", {255, 255, 255, 2, 0, 1, 0, 12});
    UiNode* c1 = Node("g_01", {255, 255, 255, 2, 0, 13, 0, 14});
    Ending_BindScene(&gEnding, ENDING_STAFF_SCENE, mRoot);
    EXPECT_FALSE(Active(c0));
    std::int32_t started = -1;
    std::int32_t hidden = -1;
    for (std::int32_t f = 0; f < 900 && hidden < 0; ++f) {
        // Taken before the step, so both results below are the count the column had on entering
        // the frame. It also tells a column that has left from one that has not begun, as both are
        // inactive.
        const std::int32_t frames = gEnding.scene.columns[0].frames;
        Frame();
        if (started < 0 && Active(c1)) started = frames;
        if (frames > 0 && !Active(c0)) hidden = frames;
    }
    // Twelve texts of 24 make 288, and the second column starts one frame later. The first needs
    // 480 more, 768 in all, and is gone at 769.
    EXPECT_EQ(started, 289);
    EXPECT_EQ(hidden, 769);
    // The last column (1) sets the end when it leaves the top.
    for (std::int32_t f = 0; f < 400 && Active(c1); ++f) Frame();
    EXPECT_FALSE(Active(c1));
    // The loop stops on the frame that hides the column, so scene.frame still belongs to the step
    // that set the end: the 8 frames of fade given in e_io, plus one.
    EXPECT_EQ(gEnding.scene.endFrame, gEnding.scene.frame + 8 + 1);
}

struct TitleCase {
    std::int32_t result;
    std::uint16_t button;
    bool leaves;
};

TEST_F(EndingTest, TitleAcceptsButtonsByResultFlagOnceShown) {
    for (const TitleCase& c : {TitleCase{1, PAD_BUTTON_B, false}, TitleCase{1, PAD_BUTTON_START, false},
                               TitleCase{1, PAD_BUTTON_A, true}, TitleCase{0, PAD_BUTTON_B, true},
                               TitleCase{0, PAD_BUTTON_START, true}}) {
        gEnding = Ending{};
        gEnding.resultFlag = c.result;
        // Each case gets a fresh root, since the old one still holds the previous case's nodes
        // under the same names. The arena keeps all the trees until the test ends.
        gEndingTestParams.clear();
        mRoot = UiNode_CreateRoot(mArena.Get(), nullptr);
        Node("j_io", {6, 6});
        Node("g_ti", {0, 0, 0, 1});
        Node("titl", {}, 0, 0, true);
        UiNode* hint1 = Node("a_b1", {}, 0, 0, true);
        Node("a_b2", {}, 0, 0, true);
        Ending_BindScene(&gEnding, ENDING_TITLE_SCENE, mRoot);
        // Pressed while fading in: ignored.
        for (std::int32_t f = 0; f < 20; ++f) {
            gPadStates[0].pressed = c.button;
            Frame();
        }
        EXPECT_EQ(gEnding.scene.titleLeaving, 0);
        EXPECT_TRUE(Active(hint1));
        gPadStates[0].pressed = 0;
        // Bounded, so a title that never shows fails the assertion below instead of hanging the
        // test.
        for (std::int32_t f = 0; f < 20 && gEnding.scene.titleShown == 0; ++f) Frame();
        ASSERT_EQ(gEnding.scene.titleShown, 1);
        gPadStates[0].pressed = c.button;
        Frame();
        gPadStates[0].pressed = 0;
        // Ten frames are enough for the six-frame fade-out to finish and set the end flag.
        for (std::int32_t f = 0; f < 10; ++f) Frame();
        EXPECT_EQ(gEnding.scene.endFlag, c.leaves ? 1 : 0) << c.result << " " << c.button;
    }
}

TEST_F(EndingTest, HintCyclesAndKeepsItsPlaceBetweenRuns) {
    gEnding.resultFlag = 1;
    Node("j_io", {1, 1});
    Node("g_ti", {});
    Node("titl", {}, 0, 0, true);
    UiNode* h[3] = {Node("a_b1", {}, 0, 0, true), Node("a_b2", {}, 0, 0, true), Node("a_b3", {}, 0, 0, true)};
    Ending_BindScene(&gEnding, ENDING_TITLE_SCENE, mRoot);
    while (gEnding.scene.titleShown == 0) Frame();
    std::string seen;
    for (std::int32_t f = 0; f < 20; ++f) {
        Frame();
        for (std::int32_t i = 0; i < 3; ++i) {
            if (Active(h[i])) seen += static_cast<char>('1' + i);
        }
    }
    // Each hint holds for four frames and the order swings 1, 2, 3, 2 before starting again.
    // Twenty characters for twenty frames also means one hint at a time: a second one visible
    // would add a character.
    EXPECT_EQ(seen, "22223333222211112222");
    EXPECT_EQ(gEndingHintStep, 0);
}

TEST_F(EndingTest, PlanesDrawFortyStripsInColourAndSepia) {
    std::vector<std::uint64_t> pixels(320 * 240 * 2 / 8 + 8, 0x1234);
    FrameImage picture{};
    picture.width = 320;
    picture.height = 240;
    picture.pixels = pixels.data();
    gEnding.images[0] = &picture;
    gEnding.planes[0].alpha = 200;
    gEnding.planes[1].alpha = 90;
    struct Case {
        std::int32_t (*callback)(std::int32_t, SceneNode*);
        std::uint32_t prim;
    };
    // The low byte of each colour is that plane's own alpha: 200 is 0xC8 for the first and 90 is
    // 0x5A for the second, so a callback reading the wrong plane would show.
    for (const Case& c : {Case{Ending_PlaneColourCallback, 0xFFFFFFC8u}, Case{Ending_PlaneSepiaCallback, 0xF0C87D5Au}}) {
        const DisplayCommand* mark = gDlCursor;
        EXPECT_EQ(c.callback(4, nullptr), 0);
        EXPECT_EQ(gDlCursor, mark) << "only the draw event draws";
        c.callback(5, nullptr);
        std::int32_t loads = 0;
        std::int32_t triangles = 0;
        std::uint64_t prim = 0;
        for (const DisplayCommand& d : mList.Since(mark)) {
            const auto op = static_cast<std::uint8_t>(d.w0 >> 24);
            if (op == 0x01) ++loads;
            if (op == 0x06) ++triangles;
            if (op == 0xFA) prim = d.w1;
        }
        // One load and one triangle command per strip; 240 rows over 40 strips make six rows each.
        EXPECT_EQ(loads, 40);
        EXPECT_EQ(triangles, 40);
        EXPECT_EQ(prim, c.prim);
    }
    // Sets up the case without a picture, and also keeps the global from pointing at the local
    // picture after the test returns.
    gEnding.images[0] = nullptr;
    const DisplayCommand* mark = gDlCursor;
    Ending_PlaneColourCallback(5, nullptr);
    EXPECT_EQ(gDlCursor, mark) << "nothing without a picture";
}

} // namespace
} // namespace KorvaneTest
