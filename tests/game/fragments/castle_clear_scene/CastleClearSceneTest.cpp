// The cleared-castle scene over a data image of the test's own: the gate's landings and how long it
// stays, paging the texts with A, the logo halves, the zoom that runs once a program run with its
// fireworks, and the castle-cup scene leaving out the middle gate piece.

#include "../minigame_library/MgScreenFixture.h"

#include "game/audio/SoundCues.h"
#include "game/core/Application.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/castle_clear_scene/CastleClearScene.h"
#include "game/graphics/Images.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/SceneGraph.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace KorvaneTest {
namespace {

std::vector<std::int32_t>* sCues = nullptr;

class CastleSceneTest : public MgScreenTest {
  protected:
    CastleSceneTest() {
        // The scene's own 640 x 480 screen.
        mTarget.width = 640;
        mTarget.height = 480;
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        Mark();
        sCues = &mCues;
        Sound_SetCueListenerForTests([](std::int32_t cue) { sCues->push_back(cue); });
        CastleSceneState& s = gCastleSceneData.initial;
        s = CastleSceneState{};
        s.scale = 1.0f;
        s.pieceAX = -240;
        s.pieceBY = -60;
        s.pieceCY = 480;
        s.speeds[0] = s.speeds[1] = s.speeds[2] = 1.0f;
        s.pieceCTargets[0] = 300.0f;
        s.pieceCTargets[1] = 290.0f;
        s.pieceCAcceleration = 0.5;
        s.textAlpha = 255;
        // Half 0 drops from above from frame 0, half 1 rises from below from frame 3.
        CastleSceneHalves& h = gCastleSceneData.halvesCopy;
        h = CastleSceneHalves{};
        h.x[0] = h.x[1] = 200;
        h.y[0] = 100;
        h.y[1] = 160;
        h.moving[0] = h.moving[1] = 1;
        h.rising[1] = 1;
        h.startFrame[1] = 3;
        gCastleSceneZoom = 1;
        gPadStates[0].pressed = 0;
        Scene_InitRoots();
        gCastleSceneFlashes = MgFxPool{};
    }
    ~CastleSceneTest() override {
        Sound_SetCueListenerForTests(nullptr);
        sCues = nullptr;
        gCastleSceneData = CastleSceneData{};
        gCastleScene = CastleSceneState{};
        gCastleSceneZoom = 1;
        gPadStates[0].pressed = 0;
        gSceneDraw.object = nullptr;
        Scene_InitRoots();
        gCastleSceneFlashes = MgFxPool{};
    }
    // Steps until the state or phase changes (at most limit frames); the frames taken.
    static int StepUntil(const std::function<bool()>& done, int limit = 1000) {
        int frames = 0;
        while (!done() && frames < limit) {
            gCastleScene.state = CastleScene_Step(gCastleScene.state);
            ++frames;
        }
        return frames;
    }
    std::vector<std::int32_t> mCues;
};

// A lands at round(320 - 120 scale), B at round(155 - 27 scale) with cue 102, C at the later target
// base with cue 102 again; then the gate stays 110 frames in the short form and 100 in the long one.
TEST_F(CastleSceneTest, GateLandsItsPiecesAndStaysForItsForm) {
    struct Case {
        std::int16_t longForm;
        int frames;
        std::int32_t state;
    };
    for (const Case c : {Case{0, 110, CASTLE_SCENE_FADE_OUT}, Case{1, 100, CASTLE_SCENE_GATE}}) {
        SCOPED_TRACE(c.longForm);
        mCues.clear();
        Screen_SetFadeState(SCREEN_FADE_CLEAR);
        const CastleSceneArgs args{c.longForm, 0, 0, 0};
        CastleScene_Load(&args);
        gCastleScene.state = CASTLE_SCENE_GATE;
        StepUntil([] { return gCastleScene.phase == 3; });
        EXPECT_EQ(gCastleScene.pieceAX, 200);
        EXPECT_EQ(gCastleScene.pieceBY, 128);
        EXPECT_EQ(gCastleScene.pieceCY, 258) << "the later target base";
        EXPECT_EQ(mCues, (std::vector<std::int32_t>{102, 102}));
        EXPECT_EQ(StepUntil([] { return gCastleScene.phase == 4; }), c.frames);
        EXPECT_EQ(gCastleScene.state, c.state);
        EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_OUT);
        Screen_SetFadeState(SCREEN_FADE_COVERED);
    }
    // Covered, the long form starts from the halves' copy with the backdrop at 150 at once.
    gCastleScene.halves.y[0] = 7;
    gCastleScene.state = CastleScene_Step(gCastleScene.state);
    EXPECT_EQ(gCastleScene.state, CASTLE_SCENE_LONG_FORM);
    EXPECT_EQ(gCastleScene.showMode, 1);
    EXPECT_EQ(gCastleScene.halves.y[0], 100);
    EXPECT_EQ(gCastleSceneBackdrop.alpha, 150);
    EXPECT_EQ(gCastleSceneBackdrop.kind, MG_BACKDROP_SET);
    EXPECT_NE(gCastleSceneBackdrop.flags & MG_BACKDROP_ACTIVE, 0);
    EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_IN);
}

// The first state waits for a clear screen, picks the song by the form and plays cue 165 once.
TEST_F(CastleSceneTest, StartWaitsForTheFadeAndPlaysItsCueOnce) {
    CastleScene_Load(nullptr);
    Screen_SetFadeState(SCREEN_FADE_IN);
    EXPECT_EQ(CastleScene_Step(CASTLE_SCENE_START), CASTLE_SCENE_START);
    Screen_SetFadeState(SCREEN_FADE_CLEAR);
    EXPECT_EQ(CastleScene_Step(CASTLE_SCENE_START), CASTLE_SCENE_GATE);
    EXPECT_EQ(CastleScene_Step(CASTLE_SCENE_START), CASTLE_SCENE_GATE);
    EXPECT_EQ(mCues, (std::vector<std::int32_t>{165}));
}

// A while the icon is full fades the line out and the next one in; on the last line the scene ends
// 10 frames later and clears its flashes once covered.
TEST_F(CastleSceneTest, APagesTheLinesAndEndsOnTheLast) {
    for (const std::int32_t line : {0, 1}) {
        SCOPED_TRACE(line);
        CastleScene_Load(nullptr);
        gCastleScene.logoDone = 1;
        gCastleScene.textIndex = line;
        gCastleScene.iconAlpha = 255;
        gPadStates[0].pressed = PAD_BUTTON_A;
        EXPECT_EQ(CastleScene_Step(CASTLE_SCENE_LONG_FORM), CASTLE_SCENE_LONG_FORM);
        gPadStates[0].pressed = 0;
        EXPECT_EQ(gCastleScene.textStep, -1);
        int frames = 0;
        while (gCastleScene.textIndex == line && frames < 100) {
            CastleScene_StepText();
            ++frames;
        }
        EXPECT_EQ(frames, 26);
        EXPECT_EQ(gCastleScene.iconAlpha, 0);
        EXPECT_EQ(gCastleScene.textIndex, line + 1);
        EXPECT_EQ(gCastleScene.textStep, 1);
        EXPECT_EQ(gCastleScene.endTimer, 0);
    }
    // The icon must be full for A to count.
    mCues.clear();
    CastleScene_Load(nullptr);
    gCastleScene.logoDone = 1;
    gCastleScene.textIndex = 2;
    gCastleScene.iconAlpha = 200;
    gPadStates[0].pressed = PAD_BUTTON_A;
    CastleScene_Step(CASTLE_SCENE_LONG_FORM);
    EXPECT_EQ(gCastleScene.textStep, 0);
    gCastleScene.iconAlpha = 255;
    CastleScene_Step(CASTLE_SCENE_LONG_FORM);
    gPadStates[0].pressed = 0;
    EXPECT_EQ(gCastleScene.endTimer, 6000);
    EXPECT_EQ(gCastleScene.textIndex, 2);
    EXPECT_EQ(StepUntil([] { return gCastleScene.state != CASTLE_SCENE_LONG_FORM; }), 10);
    EXPECT_EQ(mCues, (std::vector<std::int32_t>{2}));
    Screen_SetFadeState(SCREEN_FADE_COVERED);
    EXPECT_EQ(CastleScene_Step(CASTLE_SCENE_FADE_OUT), CASTLE_SCENE_CLOSING);
    EXPECT_EQ(gCastleScene.showMode, 2);
    EXPECT_EQ(StepUntil([] { return gCastleScene.state == CASTLE_SCENE_DONE; }), 6);
}

// Half 0 drops to 129 and then slides right to 224; half 1 waits for its start frame and rises.
TEST_F(CastleSceneTest, HalvesMeetAtTheLogoAndRevealIt) {
    CastleScene_Load(nullptr);
    gCastleScene.halves = gCastleSceneData.halvesCopy;
    MgBackdrop_Start(&gCastleSceneBackdrop, MG_BACKDROP_SET, 150, -1);
    int frames = 0;
    while (gCastleScene.logoDone == 0 && frames < 200) {
        CastleScene_MoveHalves();
        ++frames;
        if (frames == 2) {
            EXPECT_EQ(gCastleScene.halves.y[0], 103) << "steps of 1, then 2";
            EXPECT_EQ(gCastleScene.halves.y[1], 160) << "before its start frame";
        }
    }
    ASSERT_EQ(gCastleScene.logoDone, 1);
    EXPECT_EQ(gCastleScene.revealed, 80);
    for (int h = 0; h < 2; ++h) {
        EXPECT_EQ(gCastleScene.halves.x[h], 224);
        EXPECT_EQ(gCastleScene.halves.y[h], 129);
        EXPECT_EQ(gCastleScene.halves.moving[h], 0);
    }
    EXPECT_EQ(mCues, (std::vector<std::int32_t>{293, 293}));
    EXPECT_EQ(gCastleSceneBackdrop.flags & MG_BACKDROP_ACTIVE, 0) << "the trail stops with the logo";
}

// The first long form of a run zooms to 1.8 and back below 1.4, then starts the fireworks (four
// flashes a frame in the scene's colours), the model and the stamp; a second one shows none of it.
TEST_F(CastleSceneTest, ZoomAndFireworksRunOnceAProgramRun) {
    SceneNode card{};
    SceneGroup_Create(nullptr, &card);
    MgFx_InitFlashPool(&gCastleSceneFlashes, 100);
    gCastleSceneFlashes.model = &card;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        mCues.clear();
        CastleScene_Load(nullptr);
        gCastleScene.scale = 1.5f;
        gCastleSceneObject = SceneObject{};
        Obj_InitInScene(&gCastleSceneObject);
        for (int frame = 0; frame < 40; ++frame) {
            CastleScene_StepZoom();
            CastleScene_SpawnFireworks();
        }
        if (run == 0) {
            EXPECT_EQ(gCastleSceneZoom, 0);
            EXPECT_LT(gCastleScene.scale, 1.4f);
            EXPECT_EQ(gCastleScene.fireworks, 1);
            EXPECT_EQ(mCues, (std::vector<std::int32_t>{102}));
            EXPECT_FLOAT_EQ(gCastleScene.stampExtra, 1.4f);
            EXPECT_FLOAT_EQ(gCastleSceneObject.position.y, 115.0f);
            EXPECT_FLOAT_EQ(gCastleSceneObject.scale.z, 3.3f);
            EXPECT_NEAR(gCastleSceneObject.scale.x, 3.5f, 0.15f);
            EXPECT_GT(gCastleSceneFlashes.pool.used, 0);
            EXPECT_EQ(gCastleSceneFlashes.pool.used % 4, 0);
            const auto* flash = static_cast<const MgFlash*>(gCastleSceneFlashes.slots[0].extra);
            EXPECT_GE(flash->primColour[0], 80);
            EXPECT_EQ(flash->primColour[1], 255);
            EXPECT_EQ(flash->primColour[2], 0);
            EXPECT_EQ(flash->primColour[3], 255);
            MgFx_ClearFlashes(&gCastleSceneFlashes);
        } else {
            EXPECT_FLOAT_EQ(gCastleScene.scale, 1.5f);
            EXPECT_EQ(gCastleScene.fireworks, 0);
            EXPECT_TRUE(mCues.empty());
            EXPECT_EQ(gCastleSceneFlashes.pool.used, 0);
        }
    }
}

int sCupScene = 0;

// In the castle's cup format the middle gate piece is left out; the others are drawn as before.
TEST_F(CastleSceneTest, CastleCupSceneLeavesOutTheMiddlePiece) {
    std::vector<SyntheticImage> pieces;
    for (int i = 0; i < 5; ++i) {
        pieces.push_back(MakeImage(8 + 8 * i, 10, 0, 2));
    }
    ASSERT_TRUE(InstallImageGroup(68, pieces));
    GameApplication app{};
    app.Enh_IsWdcCastleCupScene = [] { return sCupScene; };
    Game_InstallApplication(&app);
    std::vector<int> widths[2];
    for (sCupScene = 0; sCupScene < 2; ++sCupScene) {
        CastleScene_Load(nullptr);
        gCastleScene.state = CASTLE_SCENE_GATE;
        gCastleScene.phase = 2;
        gCastleScene.pieceAX = gCastleScene.pieceBY = 10;
        gCastleScene.pieceCY = 100;
        Mark();
        CastleScene_DrawGate();
        for (const DrawnRect& r : TexRectsOf(Drawn())) {
            widths[sCupScene].push_back(r.x1 - r.x0);
        }
    }
    Game_InstallApplication(nullptr);
    // C, B, A each with its trailing copy; B (image 0, 8 wide) only outside the cup scene.
    EXPECT_EQ(widths[0], (std::vector<int>{32, 32, 8, 8, 24, 24}));
    EXPECT_EQ(widths[1], (std::vector<int>{32, 32, 24, 24}));
}

// A rectangle as (x, y, width, texture s of its left edge in texels).
std::vector<std::vector<int>> Placed(const std::vector<DrawnRect>& rects, const std::vector<DisplayCommand>& drawn) {
    std::vector<std::vector<int>> out;
    std::size_t r = 0;
    for (std::size_t i = 0; i < drawn.size() && r < rects.size(); ++i) {
        if ((drawn[i].w0 >> 24) == 0xE4) {
            const int s = static_cast<int>((drawn[i + 1].w1 >> 16) & 0xFFFF) >> 5;
            out.push_back({rects[r].x0, rects[r].y0, rects[r].x1 - rects[r].x0, s});
            ++r;
        }
    }
    return out;
}

// Until the halves meet, each is drawn in 11 strips of 10 rows in two mirrored parts: a wide half
// with its upper six strips at (x, y + 10k) and its lower five at (448 - x, 258 - y + 10k), a narrow
// one with the strips' left halves at (x, y + 10k) and their right halves at (544 - x, ...); a half
// is left out once the revealed logo reaches it, and the revealed logo shows at (224, 129).
TEST_F(CastleSceneTest, HalvesAreDrawnInMirroredStripsUntilRevealed) {
    ASSERT_TRUE(InstallImageGroup(310, {MakeImage(192, 110, 0, 2)}));
    CastleScene_Load(nullptr);
    CastleSceneHalves& h = gCastleScene.halves;
    h = CastleSceneHalves{};
    h.x[0] = 200;
    h.y[0] = 100;
    h.x[1] = 210;
    h.y[1] = 120;
    h.narrow[1] = 1;
    h.startFrame[0] = h.startFrame[1] = 1000; // held still
    std::vector<std::vector<int>> wide, narrow;
    for (int k = 0; k < 11; ++k) {
        wide.push_back(k < 6 ? std::vector<int>{200, 100 + 10 * k, 192, 0}
                             : std::vector<int>{248, 158 + 10 * k, 192, 0});
    }
    for (int k = 0; k < 11; ++k) {
        narrow.push_back({210, 120 + 10 * k, 96, 0});
    }
    for (int k = 0; k < 11; ++k) {
        narrow.push_back({334, 138 + 10 * k, 96, 96});
    }
    Mark();
    CastleScene_DrawLongForm();
    std::vector<std::vector<int>> both = wide;
    both.insert(both.end(), narrow.begin(), narrow.end());
    EXPECT_EQ(Placed(TexRectsOf(Drawn()), Drawn()), both);

    gCastleScene.revealed = 40;
    Mark();
    CastleScene_DrawLongForm();
    std::vector<std::vector<int>> logoAndNarrow;
    for (int k = 0; k < 11; ++k) {
        logoAndNarrow.push_back({224, 129 + 10 * k, 192, 0});
    }
    logoAndNarrow.insert(logoAndNarrow.end(), narrow.begin(), narrow.end());
    EXPECT_EQ(Placed(TexRectsOf(Drawn()), Drawn()), logoAndNarrow);
}

// Once the halves met, the big logo is drawn at scale + 0.4 about its centre, and the icon of the
// line cycles through its four frames every 10 frames at the icon's alpha.
TEST_F(CastleSceneTest, BigLogoAndTheIconCycle) {
    ASSERT_TRUE(InstallImageGroup(310, {MakeImage(192, 110, 0, 2)}));
    std::vector<SyntheticImage> icons;
    for (int i = 0; i < 4; ++i) {
        icons.push_back(MakeImage(static_cast<std::uint16_t>(10 + i), 8, 0, 2));
    }
    ASSERT_TRUE(InstallImageGroup(53, icons));
    CastleScene_Load(nullptr);
    gCastleSceneZoom = 0;
    CastleSceneState& s = gCastleScene;
    s.logoDone = 1;
    s.scale = 1.0f;
    s.textIndex = 3; // past the lines: only the icon
    s.textAlpha = 100;
    s.textStep = 0;
    s.iconAlpha = 200;
    s.iconPosition[0] = 500;
    s.iconPosition[1] = 400;
    for (int i = 0; i < 4; ++i) {
        s.iconFrames[i] = 3 - i;
    }
    struct Case {
        std::int32_t frameCount;
        int iconWidth;
    };
    for (const Case c : {Case{0, 13}, Case{9, 12}, Case{29, 10}, Case{39, 13}}) {
        SCOPED_TRACE(c.frameCount);
        s.frameCount = c.frameCount;
        Mark();
        CastleScene_DrawLongForm();
        const std::vector<DrawnRect> rects = TexRectsOf(Drawn());
        ASSERT_FALSE(rects.empty());
        // Scale 1.4: (320 - 96 * 1.4, 184 - 55 * 1.4) rounded, 192 * 1.4 wide.
        EXPECT_EQ(rects.front().x0, 186);
        EXPECT_EQ(rects.front().y0, 107);
        EXPECT_EQ(rects.front().x1 - rects.front().x0, 269);
        EXPECT_EQ(rects.back().x0, 500);
        EXPECT_EQ(rects.back().y0, 400);
        EXPECT_EQ(rects.back().x1 - rects.back().x0, c.iconWidth);
        const std::vector<DisplayCommand> prim = OpsOf(Drawn(), 0xFA);
        ASSERT_FALSE(prim.empty());
        EXPECT_EQ(prim.back().w1 & 0xFF, 200u);
    }
}

// The sprite node takes its picture when bound and draws the list over it at half alpha; the
// camera looks from 1700 sin(angle) along z; the turning nodes follow the camera's angles.
TEST_F(CastleSceneTest, NodeCallbacks) {
    ASSERT_TRUE(InstallImageGroup(310, {MakeImage(8, 8, 0, 2)}));
    DisplayCommand list[1] = {{0xDF000000u, 0}};
    gCastleSceneSpriteList = list;
    SceneNode node{};
    CastleScene_SpriteNode(0, &node);
    Mark();
    CastleScene_SpriteNode(5, &node);
    const std::vector<DisplayCommand> sprite = Written();
    ASSERT_GE(sprite.size(), 5u);
    EXPECT_EQ(sprite[1].w1, 0xFFFFFF80u);
    EXPECT_EQ(sprite[3].w0, 0xDB060018u);
    EXPECT_EQ(sprite[3].w1, reinterpret_cast<std::uintptr_t>(Image_GetPixels(Image_Get(310, 0))));
    EXPECT_EQ(sprite[4].w0 >> 24, 0xDEu);
    gCastleSceneSpriteList = nullptr;
    Mark();
    CastleScene_SpriteNode(5, &node);
    EXPECT_TRUE(Written().empty()) << "no list, nothing drawn";

    SceneCamera camera{};
    gCastleSceneData.cameraAngle = 0x4000;
    CastleScene_CameraNode(2, &camera.node);
    EXPECT_FLOAT_EQ(camera.eye.z, 1700.0f);
    EXPECT_FLOAT_EQ(camera.eye.x, 0.0f);

    // Looking straight along z: both angles 0.
    camera.eye = Vec3f{0.0f, 0.0f, 100.0f};
    camera.target = Vec3f{0.0f, 0.0f, 0.0f};
    SceneTransform first{}, second{};
    CastleScene_TurnFirstNode(2, &first.node);
    EXPECT_EQ(first.rotation.x, 0) << "without a camera being drawn";
    gSceneDraw.camera = &camera;
    CastleScene_TurnFirstNode(0, &first.node);
    EXPECT_EQ(first.rotation.x, 0) << "only on the update event";
    CastleScene_TurnFirstNode(2, &first.node);
    CastleScene_TurnSecondNode(2, &second.node);
    gSceneDraw.camera = nullptr;
    EXPECT_EQ(static_cast<std::uint16_t>(first.rotation.x), 0x2000);
    EXPECT_EQ(static_cast<std::uint16_t>(first.rotation.y), 0xE000);
    EXPECT_EQ(static_cast<std::uint16_t>(second.rotation.x), 0xE000);
    EXPECT_EQ(static_cast<std::uint16_t>(second.rotation.y), 0x6000);
}

} // namespace
} // namespace KorvaneTest
