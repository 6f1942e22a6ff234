// Mini-game 3's presentation over the test's arena, drawn into frames of the test's own with an
// orbit camera of the test's own: the ground's console vertices and its draw, egg shadows on a
// sloped floor and none over a gap or after the time, the closing move and the results' orbit that
// waits for it, the goal markers, the opening figures' cheer or sulk, the HUD's tags, scores and
// time at 60 and 50 frames a second, a round played through the run pattern with its scene and HUD
// drawn every frame, and the tuning menu's items.

#include "Minigame03Fixture.h"

#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgDebugMenu.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/graphics/Images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Fills the globals that the drawing code reads (orbit constants, image groups, digit table) on
// top of the base fixture, and puts those that would leak into other tests back to zero or null.
class Mg03DrawTest : public Mg03Test {
  protected:
    Mg03DrawTest() {
        // The library's orbit camera with its angle constants in degrees.
        gMgOrbitConstants = MgOrbitConstants{360.0f / 65536.0f, 65536.0f / 360.0f, 65536.0f / 360.0f, 100.0f};
        // Tags 16 x 10; digit d is 10 + 4d wide, so that its width tells it at both scales.
        std::vector<SyntheticImage> tags(10, MakeImage(16, 10, 0, 2));
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // GoogleTest does not allow that in a constructor.
        EXPECT_TRUE(InstallImageGroup(MG03_GROUP_TAGS, tags));
        std::vector<SyntheticImage> digits;
        for (int d = 0; d < 10; ++d) {
            digits.push_back(MakeImage(static_cast<std::uint16_t>(10 + 4 * d), 8, 0, 2));
            gMgHudDigitImages[d] = d;
        }
        EXPECT_TRUE(InstallImageGroup(MG_HUD_DIGIT_GROUP, digits));
        EXPECT_TRUE(InstallImageGroup(MG03_GROUP_SHADOW, {MakeImage(16, 16, 0, 2)}));
    }
    ~Mg03DrawTest() override {
        gMgOrbitConstants = MgOrbitConstants{};
        std::memset(gMgHudDigitImages, 0, sizeof gMgHudDigitImages);
        std::memset(gMg03MarkerAnchors, 0, sizeof gMg03MarkerAnchors);
        gSceneDraw.object = nullptr;
    }
    // The digits of the HUD's rectangles after the four tags, by width.
    static int DigitOfWidth(int width, float scale) {
        // Neighbouring digits differ by 4 x scale pixels, which is 2.28 at scale 0.57 and 3.28 at
        // 0.82, so no two round to the same width. At 0.57 digit 0 is 5.7, seen as 6, and digit 1
        // is 7.98, seen as 8. A width that fits no digit gives -1, which then fails the caller's
        // comparison.
        for (int d = 0; d < 10; ++d) {
            if (std::lround((10 + 4 * d) * scale) == width) {
                return d;
            }
        }
        return -1;
    }

    // The move the orbit camera was last given: frames, centre, distance, pitch and yaw.
    static std::vector<float> LastMove() {
        // Pitch and yaw of a move's target are in degrees here, while orbit.pitch and orbit.yaw
        // hold 16-bit angles with 65536 to the full turn.
        const Mg03Orbit& o = gMg03.orbit;
        return {static_cast<float>(o.frames), o.toCentre.x, o.toCentre.y, o.toCentre.z, o.toDistance, o.toPitch,
                o.toYaw};
    }
};

TEST_F(Mg03DrawTest, TheGroundsVerticesTruncateTowardZeroAndItsDrawIsATriangleAtATime) {
    // Mesh 0 with one sloped triangle of fractional, negative and large coordinates, and one whose
    // third vertex is beyond the mesh.
    static const float vertices[3][3] = {
        {-10.7f, 2.9f, -1000.6f}, {-700.5f, -0.4f, 20.25f}, {-1200.0f, 0.0f, 0.0f}};
    // The first normal (0.6, 0.8, 0) comes back below in the vertex colours. The second triangle
    // names vertex 7 of a mesh that has only three.
    static const Mg03GroundTri triangles[2] = {{0.6f, 0.8f, 0.0f, 0.0f, {0, 1, 2}, 0},
                                               {-0.6f, 0.8f, 0.0f, 0.0f, {0, 1, 7}, 0}};
    // The last two numbers are the triangle count and the vertex count. The mesh is set before
    // Begin, after which the finished vertices are read; the arrays are static because the global
    // table keeps pointers to them.
    gMg03GroundMeshes[0] = {vertices, triangles, 2, 3};
    Begin();
    const GfxVertex* v = gMg03.groundVertices[0];
    ASSERT_NE(v, nullptr);
    // The texture coordinates are the unrounded x and z times 32, then truncated: -10.7 x 32 =
    // -342.4 gives -342, where the truncated -10 would have given -320. The last row wraps in 16
    // bits: -1200 x 32 = -38400, stored as 27136.
    const struct {
        std::int16_t x, y, z, s, t;
    } expected[3] = {
        {-10, 2, -1000, -342, -32019}, {-700, 0, 20, -22416, 648}, {-1200, 0, 0, -38400 + 65536, 0}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(v[k].x, expected[k].x) << k;
        EXPECT_EQ(v[k].y, expected[k].y) << k;
        EXPECT_EQ(v[k].z, expected[k].z) << k;
        EXPECT_EQ(v[k].flag, 0);
        EXPECT_EQ(v[k].s, expected[k].s) << k;
        EXPECT_EQ(v[k].t, expected[k].t) << k;
        // The colour bytes carry the triangle's normal times 127, truncated: 0.6 gives 76.2 and so
        // 76, 0.8 gives 101.6 and so 101.
        EXPECT_EQ(v[k].r, 76);
        EXPECT_EQ(v[k].g, 101);
        EXPECT_EQ(v[k].b, 0);
        EXPECT_EQ(v[k].a, 255);
    }
    EXPECT_EQ(v[3].a, 0) << "the broken triangle has no vertices";

    Mark();
    Mg03_DrawGround(2, nullptr);
    EXPECT_TRUE(Written().empty()) << "only on event 5";
    Mg03_DrawGround(5, nullptr);
    const std::vector<DisplayCommand> written = Written();
    ASSERT_GE(written.size(), 4u);
    // The low 24 bits of this geometry mode command are the modes to keep, so all ones clears
    // nothing and the second word only adds its bit.
    EXPECT_EQ(written[1].w0, 0xD9FFFFFFu);
    EXPECT_EQ(written[1].w1, 0x400u) << "back faces culled";
    EXPECT_EQ(written[2].w0 >> 24, 0xD7u) << "texturing on";
    EXPECT_EQ(written[3].w0 >> 24, 0xFBu);
    EXPECT_EQ(written[3].w1, 0x78C8C8FFu);
    // One triangle of mesh 0 and two of each other mesh, each loaded on its own.
    EXPECT_EQ(OpsOf(written, 0x05).size(), 7u);
    // A vertex load holds the count from bit 12 and the end index, doubled, in the low bits. Three
    // vertices loaded at index 0 end at 3, so both fields are 3, and no triangle relies on
    // vertices loaded for another.
    for (const DisplayCommand& c : OpsOf(written, 0x01)) {
        EXPECT_EQ(c.w0 & 0xFFFFFu, (3u << 12) | (3u << 1));
    }
    EXPECT_EQ(OpsOf(written, 0x01).size(), 7u);
}

TEST_F(Mg03DrawTest, AnEggsShadowLiesOnTheSlopeUnderItForOneFrameAndNoneOverAGapOrAfterTheTime) {
    // Mesh 3 is a single triangle rising with x: y = x / 2.
    static const float vertices[3][3] = {{0, 0, 0}, {600, 300, 600}, {600, 300, -600}};
    // The normal is (-1, 2, 0) divided by the root of 5, at right angles to the slope y = x / 2.
    static const Mg03GroundTri triangles[1] = {{-0.4472136f, 0.8944272f, 0.0f, 0.0f, {0, 1, 2}, 0}};
    gMg03GroundMeshes[3] = {vertices, triangles, 1, 3};
    Begin();
    // At x = 400 the triangle spans z from -400 to 400, so z = 100 is above it and the floor there
    // is at 400 / 2 = 200. The second egg at x = 900 is past the triangle's edge at 600.
    AddEgg(3, {400, 900, 100});
    AddEgg(1, {900, 900, 0});
    Mg03_SpawnShadows();
    ASSERT_EQ(gMg03.shadowPool.used, 1) << "none over the gap beyond the triangle";
    const SceneObject& shadow = gMg03.shadowPool.head->node;
    EXPECT_FLOAT_EQ(shadow.position.x, 400.0f);
    EXPECT_NEAR(shadow.position.y, 200.0f, 1e-3f);
    EXPECT_FLOAT_EQ(shadow.position.z, 100.0f);
    EXPECT_FLOAT_EQ(shadow.scale.x, 0.8f * 0.75f * 2.0f);
    // The next sub-step takes it away; the frame that follows gives a new one, until the time is up.
    MgObj_UpdateAll(&gMg03.shadowPool);
    EXPECT_EQ(gMg03.shadowPool.used, 0);
    // One frame is left: the first Play still gives a shadow and the second, with the time gone,
    // does not. The count of 1 also needs no further egg to come in over the floor.
    gMg03.timer = 1;
    gMg03.operation.value = MG03_OPERATION_ONE_EGG;
    gMg03.eggLimit.value = 0;
    Play();
    EXPECT_EQ(gMg03.shadowPool.used, 1);
    Play();
    EXPECT_EQ(gMg03.shadowPool.used, 0) << "no shadows once the time is up";

    Mark();
    Mg03_DrawShadow(5, nullptr);
    const std::vector<DisplayCommand> written = Written();
    ASSERT_GE(written.size(), 3u);
    // A segment command: 06 selects the segment table and the offset 0x3C is 15 x 4, so segment 15
    // is pointed at the shadow picture's pixels.
    EXPECT_EQ(written[1].w0, 0xDB06003Cu);
    EXPECT_EQ(written[1].w1,
              reinterpret_cast<std::uintptr_t>(Image_GetPixels(Image_Get(MG03_GROUP_SHADOW, 0))));
    // The colour is black with alpha 128. The test that plays a whole round counts shadows by this
    // same value.
    EXPECT_EQ(written[2].w1, 0x00000080u);
}

TEST_F(Mg03DrawTest, TheEndOfPlayMovesTheCameraToTheCornerAndTheResultsOrbitStartsOnceTheMoveIsOver) {
    Begin();
    // 56351 read as a signed 16-bit angle is -9185, or -50.45 degrees, and 8192 is 45 degrees.
    EXPECT_EQ(gMg03.orbit.pitch, 56351);
    EXPECT_EQ(gMg03.orbit.yaw, 8192);
    EXPECT_FLOAT_EQ(gMg03.orbit.distance, 2708.0f);
    EXPECT_FLOAT_EQ(gMg03.orbit.centre.y, 47.0f);
    // 270 degrees instead of the starting 45, so that the closing move can be seen to keep
    // whatever yaw the camera has.
    gMg03.orbit.yaw = 0xC000;
    Mg03_EndGame();
    ASSERT_EQ(gMg03.orbit.moving & 1, 1);
    // The centre's goal is -400 x sin 45 degrees = -282.8427 on both axes, a fixed corner that
    // does not follow the yaw of 270.
    EXPECT_EQ(LastMove(), (std::vector<float>{60, -282.8427f, 0, -282.8427f, 1400, -45, 270}))
        << "the yaw kept, in degrees";

    gMg03.run.state = MG_RUN_RESULTS;
    // The pitch (degrees) and the eye's height at the move's counters 0, 30 and 60: from -50.45 down
    // to -45, the eye above the floor (height 0) all the way as the look-at comes down to it (the
    // heights from the game's sine table, which steps by sixteen angle units).
    const struct {
        int counter;
        // The last height can be checked by hand: 1400 x sin 45 degrees = 989.95 above a look-at
        // at height 0.
        float pitch, eyeY;
    } along[] = {{0, -50.4547f, 2137.67f}, {30, -47.7246f, 1545.41f}, {60, -45.0f, 989.95f}};
    const auto* next = std::begin(along);
    int frames = 0;
    while ((gMg03.orbit.moving & 1) != 0) {
        // Read before the update, which advances it. The loop therefore sees the counters 0 to 60,
        // which makes the 61 frames expected below.
        const int counter = gMg03.orbit.counter;
        Minigame03_Update(&gMg03.run);
        ++frames;
        EXPECT_GT(gMg03.orbit.eye.y, 0.0f) << "counter " << counter;
        // The entries are met in order, and the check after the loop that next reached the end
        // proves that none of the three counters was skipped.
        if (next != std::end(along) && counter == next->counter) {
            const float pitch =
                static_cast<float>(static_cast<std::int16_t>(gMg03.orbit.pitch)) * 360.0f / 65536.0f;
            EXPECT_NEAR(pitch, next->pitch, 0.01f) << "counter " << counter;
            EXPECT_NEAR(gMg03.orbit.eye.y, next->eyeY, 0.5f) << "counter " << counter;
            ++next;
        }
        // Tested again because the update that ends the move also takes the first orbit step of
        // 46, so the yaw is only still 0xC000 while the move goes on.
        if ((gMg03.orbit.moving & 1) != 0) {
            ASSERT_EQ(gMg03.orbit.yaw, 0xC000) << "no orbit during the move, frame " << frames;
        }
        ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(next, std::end(along));
    EXPECT_EQ(frames, 61);
    EXPECT_EQ(gMg03.orbit.yaw, 0xC000 + 46) << "the frame the move ended";
    // From here the centre does follow the yaw, on a circle of radius 400 on the opposite side:
    // just past 270 degrees the sine is close to -1 and x is close to 400.
    EXPECT_NEAR(gMg03.orbit.centre.x, -400.0f * Math_SinS(0xC000 + 46), 1e-3f);
    EXPECT_NEAR(gMg03.orbit.centre.z, -400.0f * Math_CosS(0xC000 + 46), 1e-3f);
    gMg03.run.state = MG_RUN_END_MENU;
    Minigame03_Update(&gMg03.run);
    EXPECT_EQ(gMg03.orbit.yaw, 0xC000 + 92) << "on through the after-game menu";
    // The fade-out state no longer turns the camera, so the yaw stays where the menu's frame left
    // it.
    gMg03.run.state = MG_RUN_FADE_OUT;
    Minigame03_Update(&gMg03.run);
    EXPECT_EQ(gMg03.orbit.yaw, 0xC000 + 92);

    // The scene's camera takes the orbit's eye and look-at.
    SceneCamera camera{};
    SceneCamera_Create(nullptr, &camera, 0, 0, 320, 240);
    Mg03_CameraCallback(2, &camera.node);
    EXPECT_EQ(gMg03.cameraNode, &camera);
    EXPECT_FLOAT_EQ(camera.eye.x, gMg03.orbit.eye.x);
    EXPECT_FLOAT_EQ(camera.target.z, gMg03.orbit.centre.z);
}

TEST_F(Mg03DrawTest, GoalMarkersStandAtTheirAnchorsAndShowTheirPlayersTagTranslucently) {
    for (int i = 0; i < 4; ++i) {
        // Each anchor has its own x, 100 apart, so the x of a marker tells which anchor it took.
        gMg03MarkerAnchors[i] = Vec3f{100.0f * i, 10.0f, -50.0f * i};
    }
    Begin(0x02);
    ASSERT_EQ(gMg03.markerPool.used, 4);
    ASSERT_NE(gMg03.markerSprite, nullptr);
    // Indexed by marker: marker 0 is expected on anchor 1, at x = 100, and marker 1 on anchor 0.
    // The yaws below go by the same index.
    const int anchors[4] = {1, 0, 3, 2};
    const std::uint16_t yaws[4] = {0x2000, 0x6000, 0xE000, 0xA000};
    for (int i = 0; i < 4; ++i) {
        MgObj& marker = gMg03.markerSlots[i];
        marker.node.node.callback(2, &marker.node.node);
        EXPECT_FLOAT_EQ(marker.node.position.x, 100.0f * anchors[i]) << i;
        // One unit above the anchor's height of 10.
        EXPECT_FLOAT_EQ(marker.node.position.y, 11.0f) << i;
        EXPECT_EQ(static_cast<std::uint16_t>(marker.node.rotation.x), 0xC889);
        EXPECT_EQ(static_cast<std::uint16_t>(marker.node.rotation.y), yaws[i]);
        EXPECT_EQ(marker.node.scale.z, 9.0f);
        // The draw callback gets no node here and goes by gSceneDraw.object, so this must name the
        // marker before each draw. The egg's node set after the loop shows that any object other
        // than a marker draws nothing.
        gSceneDraw.object = &marker.node;
        Mark();
        Mg03_DrawMarker(5, nullptr);
        const std::vector<DisplayCommand> written = Written();
        ASSERT_GE(written.size(), 4u);
        // Player 1 is a person: tag picture 7; the others 2 + i.
        const int picture = i == 1 ? 7 : 2 + i;
        EXPECT_EQ(written[1].w1,
                  reinterpret_cast<std::uintptr_t>(Image_GetPixels(Image_Get(MG03_GROUP_TAGS, picture))));
        // White with alpha 0x96, which is 150 of 255.
        EXPECT_EQ(written[2].w1, 0xFFFFFF96u);
        EXPECT_EQ(written[3].w1, reinterpret_cast<std::uintptr_t>(gMg03.markerSprite));
    }
    gSceneDraw.object = &gMg03.eggSlots[0].node;
    Mark();
    Mg03_DrawMarker(5, nullptr);
    EXPECT_TRUE(Written().empty()) << "not for another object";
}

TEST_F(Mg03DrawTest, TheOpeningFiguresStandOnTheirPedestalsAndOnTheWayToTheGameCheerOrOneInFiveSulk) {
    int sulks = 0, cheers = 0;
    // Twelve seeds with four figures each give 48 choices, enough for both animations to turn up
    // and for cheers to outnumber sulks in the totals checked at the end.
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        Begin();
        GiveModels();
        // Emptied and filled again now that the models are in. Each player takes two slots in a
        // row, the figure at 2p and its pedestal at 2p + 1, which makes the eight objects.
        MgObj_FreeAll(&gMg03.figurePool);
        Mg03_CreateFigures();
        ASSERT_EQ(gMg03.figurePool.used, 8);
        for (int p = 0; p < 4; ++p) {
            float slot[3];
            MgHud_SlotToWorld(slot, p);
            const SceneObject& figure = gMg03.figureSlots[2 * p].node;
            const SceneObject& pedestal = gMg03.figureSlots[2 * p + 1].node;
            EXPECT_FLOAT_EQ(figure.position.y, slot[1] - 7.0f);
            EXPECT_FLOAT_EQ(figure.scale.x, 0.08f);
            EXPECT_FLOAT_EQ(pedestal.position.x, slot[0] + 2.5f);
            EXPECT_FLOAT_EQ(pedestal.position.y, slot[1] - 23.0f);
            EXPECT_FLOAT_EQ(pedestal.scale.x, 0.125f);
            EXPECT_LE(Obj_GetNextAnimFrame(&figure), kMg03AnimFrames[0])
                << "a random frame of the appearance";
        }
        // In the opening state an update must leave word1 at 0; the choice comes only once the run
        // has gone on to setting up.
        gMg03.run.state = MG_RUN_OPENING;
        MgObj_UpdateAll(&gMg03.figurePool);
        EXPECT_EQ(gMg03.figureSlots[0].word1, 0) << "still in the opening";
        gMg03.run.state = MG_RUN_SET_UP;
        // The expected choices are drawn first from the same seed, one draw for each player in
        // order, and the seed is then set again for the game. An extra random draw in the figures'
        // update ahead of a choice would shift the sequence and break the match.
        Random_SetSeed(seed);
        std::vector<int> expected;
        for (int p = 0; p < 4; ++p) {
            expected.push_back(Random_Next() % 5 == 0 ? MG03_ANIM_SULK : MG03_ANIM_CHEER);
        }
        Random_SetSeed(seed);
        // Two updates before the checks, so a choice drawn anew in the second would show up as a
        // mismatch over the seeds.
        MgObj_UpdateAll(&gMg03.figurePool);
        MgObj_UpdateAll(&gMg03.figurePool);
        for (int p = 0; p < 4; ++p) {
            const MgObj& figure = gMg03.figureSlots[2 * p];
            EXPECT_EQ(figure.word1, expected[static_cast<std::size_t>(p)]) << seed << " " << p;
            EXPECT_EQ(figure.node.animIndex, expected[static_cast<std::size_t>(p)]);
            EXPECT_EQ(Obj_GetNextAnimFrame(&figure.node), 7);
            (figure.word1 == MG03_ANIM_SULK ? sulks : cheers) += 1;
        }
    }
    EXPECT_GT(sulks, 0);
    EXPECT_GT(cheers, sulks);
}

TEST_F(Mg03DrawTest, TheHudShowsTagsScoresInOneOrTwoDigitsAndTheTimeFromSixtyAtBothRates) {
    for (const int fps : {60, 50}) {
        SCOPED_TRACE(fps);
        // Set before Begin, so that the round is set up at this rate; the time shown must be 60
        // seconds at either one.
        SetFramesPerSecond(fps);
        Begin(0x01);
        const int scores[4] = {9, 10, 105, 0};
        for (int p = 0; p < 4; ++p) {
            gMg03.players[p].score = scores[p];
        }
        Mark();
        Mg03_DrawHud();
        const std::vector<DrawnRect> rects = TexRectsOf(Written());
        // Four tags, then 1 + 2 + 2 + 1 digits for the scores 9, 10, 105 and 0, then the two
        // digits of the time.
        ASSERT_EQ(rects.size(), 4u + 6u + 2u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(rects[static_cast<std::size_t>(i)].x0, 28 + 69 * i);
            EXPECT_EQ(rects[static_cast<std::size_t>(i)].y0, 16);
            // The texture step is fixed point with 1024 for one texel a pixel, and 1024 / 0.8 =
            // 1280.
            EXPECT_EQ(rects[static_cast<std::size_t>(i)].dsdx, 1280) << "at 80 %";
        }
        // The tags are 16 x 0.8 = 13 wide; the digits are told by their widths in the same measure.
        const int extra = rects[0].x1 - rects[0].x0 - 13;
        // Each entry is a left edge and a digit. The tags start at 28, 97, 166 and 235; a lone
        // digit is 36 to the right of its tag (28 + 36 = 64), a pair is at 28 and 41 (97 + 28 =
        // 125, then 138).
        std::vector<std::pair<int, int>> scoreDigits, timeDigits;
        for (std::size_t i = 4; i < rects.size(); ++i) {
            const bool time = rects[i].y0 == 192;
            const int d = DigitOfWidth(rects[i].x1 - rects[i].x0 - extra, time ? 0.82f : 0.57f);
            (time ? timeDigits : scoreDigits).push_back({rects[i].x0, d});
            EXPECT_EQ(rects[i].y0, time ? 192 : 18);
        }
        // 9 in one digit, 10 in two, 105 as its last two, 0 in one.
        EXPECT_EQ(scoreDigits, (std::vector<std::pair<int, int>>{
                                   {64, 9}, {125, 1}, {138, 0}, {194, 0}, {207, 5}, {271, 0}}));
        EXPECT_EQ(timeDigits, (std::vector<std::pair<int, int>>{{235, 6}, {253, 0}})) << "60 at the start";
    }
    // Demo play shows no HUD, and neither does the opening screen.
    mSession->kind = MG_KIND_DEMO;
    Mark();
    Mg03_DrawHud();
    EXPECT_TRUE(Written().empty());
    // Back to a kind that does show the HUD, so that the empty list below is due to the opening
    // draw flag alone.
    mSession->kind = 0;
    gMg03.run.drawFlags = MG_RUN_DRAW_OPENING;
    Mark();
    Minigame03_Draw(&gMg03.run);
    EXPECT_TRUE(Written().empty());
}

TEST_F(Mg03DrawTest, ARoundPlaysHeadlessThroughTheRunPatternWithItsSceneAndHudRecordedEveryFrame) {
    Mg03Stage stage;
    Begin(0x00);
    stage.Install();
    // What each frame drew: the ground, egg shadows, goal markers, and the time shown.
    struct Drawn {
        int ground = 0, shadows = 0, markers = 0;
    };
    // Runs one frame: the press is handed over and wiped after the step so that it counts once,
    // the buffers are swapped so that each frame records into a fresh one, and Mark limits the
    // reading to this frame's commands.
    auto frame = [this](std::uint16_t pressed) {
        gPadStates[0].pressed = pressed;
        MgRun_Step(&gMg03.run);
        gPadStates[0] = PadState{};
        Gfx_SwapDynamicBuffers();
        Mark();
        MgRun_DrawFrame(&gMg03.run);
        Drawn d;
        // 0xFB sets the environment colour. Ground, shadow and marker each set a colour of their
        // own, so counting the colours counts the draws.
        for (const DisplayCommand& c : OpsOf(Written(), 0xFB)) {
            d.ground += c.w1 == 0x78C8C8FFu ? 1 : 0;
            d.shadows += c.w1 == 0x00000080u ? 1 : 0;
            d.markers += c.w1 == 0xFFFFFF96u ? 1 : 0;
        }
        return d;
    };
    // The fade state is set by hand at each point where the run needs it: clear to reach the
    // opening, covered to get from setting up to the countdown, then clear again for play.
    Screen_SetFadeState(SCREEN_FADE_CLEAR);
    frame(0);
    ASSERT_EQ(gMg03.run.state, MG_RUN_OPENING);
    frame(PAD_BUTTON_START);
    ASSERT_EQ(gMg03.run.state, MG_RUN_SET_UP);
    Screen_SetFadeState(SCREEN_FADE_COVERED);
    frame(0);
    ASSERT_EQ(gMg03.run.state, MG_RUN_COUNTDOWN);
    ASSERT_NE(gMg03.creatureObjs[0], nullptr);
    Screen_SetFadeState(SCREEN_FADE_CLEAR);
    // Five seconds of play.
    gMg03.timer = 300;
    // The frame limits here and in the play loop turn a run that never changes state into a
    // failure instead of an endless loop.
    int frames = 0;
    while (gMg03.run.state == MG_RUN_COUNTDOWN) {
        const Drawn d = frame(0);
        EXPECT_EQ(d.ground, 1);
        EXPECT_EQ(d.shadows, 0) << "no eggs before the start";
        ASSERT_LT(++frames, 200);
    }
    int mostShadows = 0;
    frames = 0;
    while (gMg03.run.state == MG_RUN_PLAY) {
        const Drawn d = frame(0);
        EXPECT_EQ(d.markers, 4);
        EXPECT_LE(d.shadows, gMg03.eggPool.used) << "one shadow an egg at most";
        mostShadows = std::max(mostShadows, d.shadows);
        ASSERT_LT(++frames, 400);
    }
    EXPECT_GT(mostShadows, 0) << "the eggs on the floor had shadows";
    ASSERT_EQ(gMg03.run.state, MG_RUN_RESULTS);
    // Read on the frame that reached the results, before the orbit has changed the yaw, which the
    // move keeps.
    EXPECT_EQ(LastMove(), (std::vector<float>{60, -282.8427f, 0, -282.8427f, 1400, -45,
                                              static_cast<float>(gMg03.orbit.yaw) * 360.0f / 65536.0f}))
        << "the closing move";
    const Vec3f before = gMg03.orbit.eye;
    // A hundred frames outlast the closing move of 60, so the camera has been orbiting for some
    // time when the eye is compared.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(frame(0).shadows, 0) << "no shadows after the time";
    }
    EXPECT_NE(gMg03.orbit.eye.x, before.x) << "the camera orbits in the results";
    EXPECT_FLOAT_EQ(stage.camera.eye.x, gMg03.orbit.eye.x) << "and the scene's camera follows it";
}

TEST_F(Mg03DrawTest, TheTuningMenuHoldsItsEighteenItemsHidden) {
    Begin();
    // A sample of items from each page, with the address each must edit. Labels are compared
    // whole, so the trailing spaces of one of them matter.
    const struct {
        int page;
        const char* label;
        const void* value;
        int kind;
    } some[] = {
        {0, "GRAVITY", &gMg03.gravity.value, MG_DEBUG_F32},
        {0, "SPD MX", &gMg03.speedMax.value, MG_DEBUG_F32},
        {1, "SO SC", &gMg03.creatureScale.value, MG_DEBUG_F32},
        {2, "CAM AG_X", &gMg03.orbit.pitch, MG_DEBUG_I16},
        {2, "SHUFFLE  ", &gMg03.shuffle.value, MG_DEBUG_U8},
        {2, "OPERATION", &gMg03.operation.value, MG_DEBUG_I32},
    };
    int counts[3] = {};
    for (int page = 0; page < 3; ++page) {
        for (const MgDebugItem& item : gMgDebugMenu.items[page]) {
            // Free slots and items with a null or blank label are left out; 6 + 4 + 8 makes the
            // eighteen.
            counts[page] +=
                item.kind != MG_DEBUG_FREE && item.label != nullptr && item.label[0] != '\0' ? 1 : 0;
        }
    }
    EXPECT_EQ(counts[0], 6);
    EXPECT_EQ(counts[1], 4);
    EXPECT_EQ(counts[2], 8);
    for (const auto& s : some) {
        const MgDebugItem* found = nullptr;
        for (const MgDebugItem& item : gMgDebugMenu.items[s.page]) {
            // The null test comes first because a std::string cannot be built from a null pointer.
            if (item.kind != MG_DEBUG_FREE && item.label != nullptr && std::string(item.label) == s.label) {
                found = &item;
            }
        }
        ASSERT_NE(found, nullptr) << s.label;
        EXPECT_EQ(found->value, s.value) << s.label;
        EXPECT_EQ(found->kind, s.kind) << s.label;
    }
    EXPECT_EQ(gMg03.menuShown, 0);
}

} // namespace
} // namespace KorvaneTest
