// The camera snapshot, the effect matrices and their pushes, the sprite passes, the stage light
// callbacks, the split views and the camera programs' runner, over records and display lists of
// the test's own.

#include "../../DisplayListReader.h"
#include "../../GameFixtures.h"

#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/core/Video.h"
#include "game/fragments/battle/BattleActor.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/CameraPrograms.h"
#include "game/fragments/battle/CameraRoutines.h"
#include "game/fragments/battle/VisCamera.h"
#include "game/fragments/battle/VisEffects.h"
#include "game/fragments/battle/VisualDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// The value is the whole first word of a command. Count compares it for equality, so a matrix
// command with any other parameter bits is not counted.
constexpr std::uint64_t kLoadModelview = 0xDA380003u;
constexpr std::uint64_t kRenderMode = 0xE200001Cu;

// The tolerance is an absolute 1e-5, which suits unit directions and small coordinates. Positions
// that come out of long sums use looser checks of their own.
void ExpectVec(const Vec3f& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

// Rows come first and row 3 carries the translation, so an expected matrix reads like the storage:
// three axis rows, then the position with 1 in the last column.
void ExpectRows(const Mtxf& m, const std::array<std::array<float, 4>, 4>& rows) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(m.m[r][c], rows[r][c], 1e-4f) << "row " << r << " column " << c;
        }
    }
}

// Only the first word is matched. The second word holds an operand, such as an address, that
// differs from push to push and would defeat an exact comparison.
std::size_t Count(const std::vector<DisplayCommand>& list, std::uint64_t w0) {
    return static_cast<std::size_t>(
        std::count_if(list.begin(), list.end(), [&](const DisplayCommand& c) { return c.w0 == w0; }));
}

TEST(VisCameraSnapshot, DirectionsAnglesAndThePointAlongTheView) {
    SceneCamera camera{};
    camera.eye = Vec3f{0.0f, 0.0f, 0.0f};
    // Eye and target coincide, so the view has no length to divide by. Both directions must then
    // come out as +z, even though they are normally opposites.
    camera.target = Vec3f{0.0f, 0.0f, 0.0f};
    // A single marked element shows that the capture copies the camera's matrix into the snapshot.
    camera.view.m[3][0] = 7.0f;
    BattleVis_CaptureCamera(&camera);
    // This is a reference to the global snapshot, so the checks after the second capture see the
    // new values without fetching it again.
    const VisCameraSnapshot& s = gVisCameraSnapshot;
    ExpectVec(s.viewDir, 0.0f, 0.0f, 1.0f);
    ExpectVec(s.backDir, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(s.matrix.m[3][0], 7.0f);

    camera.eye = Vec3f{10.0f, 5.0f, 0.0f};
    camera.target = Vec3f{10.0f, 5.0f, 20.0f};
    BattleVis_CaptureCamera(&camera);
    ExpectVec(s.viewDir, 0.0f, 0.0f, 1.0f);
    ExpectVec(s.backDir, 0.0f, 0.0f, -1.0f);
    Vec3f p{};
    // The point starts at the captured eye and goes 4 units along the unit view direction: (10, 5,
    // 0) + 4 x (0, 0, 1) = (10, 5, 4).
    BattleVis_PointAlongView(&p, 4.0f);
    ExpectVec(p, 10.0f, 5.0f, 4.0f);
    // Opposite directions: the yaws half a turn apart, the same (level) pitch.
    EXPECT_EQ(static_cast<std::uint16_t>(s.viewYaw - s.backYaw), 0x8000u);
    EXPECT_EQ(s.viewPitch, s.backPitch);
    // The computed angles follow the camera as it moves; the snapshot keeps the capture's.
    const std::int16_t yaw = s.viewYaw;
    // The view now runs along +x instead of +z, with no new capture. The computing call goes back
    // to the camera and sees the change, while the getter returns the stored yaw.
    camera.target = Vec3f{30.0f, 5.0f, 0.0f};
    EXPECT_NE(BattleVis_ComputeViewYaw(), yaw);
    EXPECT_EQ(BattleVis_GetViewYaw(), yaw);
    Vec3f d{};
    BattleVis_DirectionBetween(&d, &camera.eye, &camera.eye);
    ExpectVec(d, 0.0f, 0.0f, 1.0f);
    // The captured pointer refers to the local camera. It is cleared here because it would dangle
    // once the test returns.
    gVisCapturedCamera = nullptr;
}

TEST(VisMatrices, TransformTypesInTheGamesRowLayout) {
    SyntheticSineTable sines;
    Mtxf m{};
    // The translation loses its fraction: 100.7 and 50.2 become 100 and 50 in row 3, while the
    // scale of 2 stays out of the translation.
    Mtx_Rotate2DScaleTranslate(&m, 100.7f, 50.2f, 0, 2.0f);
    ExpectRows(m, {{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, 0}, {100, 50, 0, 1}}});
    // Fractions are cut toward zero, so -3.9 becomes -3 where rounding down would give -4. The Y
    // variant scales only row 1: the quarter turn gives rows (0, -1) and (1, 0), and the second
    // becomes (3, 0).
    Mtx_Rotate2DScaleYTranslate(&m, -3.9f, 0.5f, 0x4000, 3.0f);
    ExpectRows(m, {{{0, -1, 0, 0}, {3, 0, 0, 0}, {0, 0, 1, 0}, {-3, 0, 0, 1}}});

    // A quarter turn of yaw: z along x, x along -z.
    const std::uint16_t yaw[3] = {0, 0x4000, 0};
    Mtx_RotateYXZScaleTranslate(&m, yaw, 1, 2, 3, 2.0f);
    ExpectRows(m, {{{0, 0, -2, 0}, {0, 2, 0, 0}, {2, 0, 0, 0}, {1, 2, 3, 1}}});
    // With the same yaw as above, the scale now reaches only the y row. The x and z rows keep
    // length 1, as a shape stretched upward needs.
    Mtx_RotateYXZScaleYTranslate(&m, yaw, 0, 0, 0, 2.0f);
    ExpectRows(m, {{{0, 0, -1, 0}, {0, 2, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}}});
    const std::uint16_t pitch[3] = {0x4000, 0, 0};
    // Two scales: 2 goes to the x row and 3 to the y row, while the z row stays at unit length.
    // The quarter turn of pitch sends y along z, so the 3 lands in column 2.
    Mtx_RotateYXZScale2Translate(&m, pitch, 0, 0, 0, 2.0f, 3.0f);
    ExpectRows(m, {{{2, 0, 0, 0}, {0, 0, 3, 0}, {0, -1, 0, 0}, {0, 0, 0, 1}}});

    // Facing a camera whose rotation maps x to y: the rows are its columns.
    Mtxf camera{};
    // The camera's row 0 is (0, 1, 0) and its row 1 is (-1, 0, 0). Transposed, they give (0, -1,
    // 0) and (1, 0, 0), which the scale of 2 turns into the expected rows. The unsymmetric
    // rotation tells a transpose from a plain copy.
    camera.m[0][1] = 1.0f;
    camera.m[1][0] = -1.0f;
    camera.m[2][2] = 1.0f;
    camera.m[3][3] = 1.0f;
    Mtx_BillboardScaleTranslate(&m, &camera, 4, 5, 6, 2.0f);
    ExpectRows(m, {{{0, -2, 0, 0}, {2, 0, 0, 0}, {0, 0, 2, 0}, {4, 5, 6, 1}}});
    Mtxf identity{};
    Mtxf_Identity(&identity);
    // With an identity camera only the roll is left, so a quarter turn shows its direction alone:
    // x goes to +y and y to -x.
    Mtx_BillboardRollScaleTranslate(&m, &identity, 0x4000, 0, 0, 0, 2.0f);
    ExpectRows(m, {{{0, 2, 0, 0}, {-2, 0, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}}});
    Mtx_BillboardRollScaleYTranslate(&m, &identity, 0, 0, 0, 0, 2.0f);
    ExpectRows(m, {{{1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}});
}

// A frame's list with the driver's matrix area reserved at sub-code 0.
class VisDrawTest : public ::testing::Test {
  protected:
    // The members, the display list and the records among them, are constructed before this body
    // runs, so the globals can be pointed at them here. The driver is reset first so that the draw
    // call starts from an empty state.
    VisDrawTest() {
        gVisualDriver = VisualDriver{};
        BattleVis_Draw(nullptr, 0);
        // The mark is taken after the area has been reserved, so the commands of that reservation
        // do not appear in what a test reads back.
        mMark = gDlCursor;
        gVisEffects.records = mRecords.data();
        std::memset(gEffectModelTable, 0, sizeof gEffectModelTable);
    }
    // The body runs before the members are destroyed. The pool is reset here so that it no longer
    // points into mRecords, and the layer and model table are cleared for the tests that follow.
    ~VisDrawTest() override {
        gVisEffects = VisEffectPool{};
        gVisualDriver = VisualDriver{};
        gVisDrawLayer = 0;
        std::memset(gEffectModelTable, 0, sizeof gEffectModelTable);
    }
    // Each call returns the commands added since the previous one and moves the mark on. Reading
    // consumes: a second call with no drawing in between returns an empty list.
    std::vector<DisplayCommand> Written() {
        std::vector<DisplayCommand> out = mList.Since(mMark);
        mMark = gDlCursor;
        return out;
    }
    // Fills just the fields a drawable record needs and leaves the others as they are, zero in a
    // new fixture. The reference lets the caller set the position in the same statement.
    VisEffect& Sprite(int i, std::uint32_t flags, const VisEffectDef* def) {
        VisEffect& r = mRecords[static_cast<std::size_t>(i)];
        r.inUse = 1;
        r.flags = flags;
        r.def = def;
        r.scale = 1.0f;
        return r;
    }

    FrameList mList{0x40000, 0x40000};
    SyntheticSineTable mSines;
    DisplayCommand* mMark = nullptr;
    std::vector<VisEffect> mRecords = std::vector<VisEffect>(VIS_EFFECT_RECORDS);
};

TEST_F(VisDrawTest, MatrixPushesStopAtTheAreasEndAndWithoutAnArea) {
    // The rest of the test counts pushes into this area, so it stops here if the reservation
    // failed.
    ASSERT_NE(gVisualDriver.matrixArea, nullptr);
    Mtxf m{};
    Mtxf_Identity(&m);
    // One push more than the area holds: 364 matrices fit, and the last call has to leave both the
    // list and the count alone.
    for (int i = 0; i < 365; ++i) {
        BattleVis_PushMatrix(&m);
    }
    EXPECT_EQ(Count(Written(), kLoadModelview), 364u) << "the 365th is neither written nor loaded";
    EXPECT_EQ(gVisualDriver.matrixCount, 364);
    // A missing area counts as full. The push then emits no command and does not advance the
    // count, so a later reader of the count finds no matrix that was never written.
    gVisualDriver.matrixArea = nullptr;
    gVisualDriver.matrixCount = 0;
    BattleVis_PushMatrix(&m);
    EXPECT_TRUE(Written().empty());
    EXPECT_EQ(gVisualDriver.matrixCount, 0);
}

TEST_F(VisDrawTest, RenderCodes) {
    // Bits 0x40 and 0x80 do not simply add up. With low bits 1, the codes 0x41, 0x81 and 0xC1 give
    // three different modes, while with low bits 4 the codes 0x84 and 0xC4 share one. That is why
    // the combinations are listed one by one.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0x01, 0x0F0A4000u}, {0x81 | 0x40, 0x0C192078u}, {0x41, 0x0C192048u}, {0x81, 0x0C192230u},
        {0x04, 0x0F0A7008u}, {0x44, 0x0C193048u},        {0x84, 0x0C193078u}, {0xC4, 0x0C193078u},
        {0x46, 0x0C1841C8u}, {0x86, 0x0C184A50u},        {0xC6, 0x0C1849D8u}, {0x06, 0x0C184240u},
        {0x02, 0x0C184240u}, {0x7F, 0x0C184A50u},
    };
    for (const auto& [code, value] : cases) {
        EXPECT_EQ(BattleVis_RenderModeValue(code), value) << std::hex << code;
    }
    // 0x3F loads the opponent's portrait with its combiner before the mode.
    std::vector<std::uint16_t> pixels(32 * 32);
    FrameImage b{0, 0, 32, 32, pixels.data(), nullptr};
    char actors[2][sizeof(BattleActor)] = {};
    gBattleActors[0] = reinterpret_cast<BattleActor*>(actors[0]);
    gBattleActors[1] = reinterpret_cast<BattleActor*>(actors[1]);
    // The record belongs to actor 0, so its opponent is side 1. The picture is put on that side,
    // and the address check below then shows which side was looked up.
    gBattleScene.portrait[1] = &b;
    VisEffect& r = mRecords[0];
    r.actor = gBattleActors[0];
    BattleVis_SetRenderMode(0x3F, &r);
    const std::vector<DisplayCommand> list = Written();
    // The size is asserted first because the checks below index up to element 8.
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(list[0], (DisplayCommand{0xFC11FFFFu, 0xFFFFF638u}));
    EXPECT_EQ(list[1], (DisplayCommand{0xFD10001Fu, reinterpret_cast<std::uintptr_t>(pixels.data())}));
    // A row of 32 pixels of 2 bytes is 64 bytes, or 8 words of 8 bytes. The count sits at bit 9 of
    // the command.
    EXPECT_EQ(list[2].w0, 0xF5100000u | 8u << 9) << "a line of 8 words";
    // Tile coordinates are in quarter texels, so the last column and row are (32 - 1) x 4 = 124 =
    // 0x7C, one in each 12-bit field.
    EXPECT_EQ(list[4], (DisplayCommand{0xF4000000u, 0x0707C07Cu}));
    EXPECT_EQ(list[8], (DisplayCommand{kRenderMode, 0x0C184A50u}));
    // A strip frame of the actor's own portrait: no combiner, frame n further on.
    gBattleScene.portrait[0] = &b;
    // The loader returns the advanced cursor instead of storing it. Without the assignment the
    // next commands would overwrite these, and Written would find nothing.
    gDlCursor = BattleVis_LoadPortraitStrip(gDlCursor, gBattleActors[0], 2);
    const std::vector<DisplayCommand> strip = Written();
    // Seven commands are the nine above without the leading combiner and the closing render mode.
    ASSERT_EQ(strip.size(), 7u);
    EXPECT_EQ(strip[0].w1, reinterpret_cast<std::uintptr_t>(pixels.data() + 2 * 32 * 32));
    // The scene and the actor slots point at locals of this test, so they are emptied before those
    // go out of scope.
    gBattleScene = BattleScene{};
    gBattleActors[0] = gBattleActors[1] = nullptr;
}

TEST_F(VisDrawTest, PassesDrawEachSpriteAtItsLayerOrOnTheScreen) {
    // Descriptor: transform type 5, no parts.
    const std::uint8_t flat[8] = {0, 5, 0, 1, 0, 0, 0, 0};
    const std::uint8_t facing[8] = {0, 1, 0, 0, 0, 0, 0, 0};
    // Index 7 is the link between the tables: a shape record names the model by this number and
    // the pass finds the descriptor here. The fixture zeroed the table, so model 0 in noModel
    // finds no descriptor.
    gEffectModelTable[7] = const_cast<std::uint8_t*>(flat);
    gEffectModelTable[8] = const_cast<std::uint8_t*>(facing);
    const VisShapeRecord shape{7, 0, 0, 0, nullptr, nullptr};
    const VisShapeRecord noModel{0, 0, 0, 0, nullptr, nullptr};
    const VisShapeRecord facingShape{8, 0, 0, 0, nullptr, nullptr};
    VisEffectDef layer0{};
    layer0.shape = &shape;
    VisEffectDef layer3 = layer0;
    layer3.flagsB = VIS_B_LAYER3;
    VisEffectDef none{};
    none.shape = &noModel;
    VisEffectDef facingDef{};
    facingDef.shape = &facingShape;
    // The x coordinate serves as the record's name. It ends up in the pushed matrix, so the list
    // of x values tells which records were drawn and in what order.
    Sprite(0, VIS_SPRITE, &layer0).position = Vec3f{1, 0, 0};
    Sprite(1, VIS_SPRITE, &layer3).position = Vec3f{3, 0, 0};
    Sprite(2, VIS_SPRITE | VIS_SCREEN_SPACE, &layer0).position = Vec3f{2, 0, 0};
    // Records 3 to 6 each break one condition: hidden, delayed, without a model, without a
    // definition. Their x is 0, so one drawn by mistake would show up as an extra 0 in the lists
    // below.
    Sprite(3, VIS_SPRITE | VIS_HIDDEN, &layer0);
    Sprite(4, VIS_SPRITE | VIS_DELAYED, &layer3);
    Sprite(5, VIS_SPRITE, &none);
    Sprite(6, VIS_SPRITE, nullptr);
    Sprite(7, VIS_SPRITE, &facingDef);
    // Collects the x translations from matrix number first up to the current count. Matrices pile
    // up over the passes, so each check starts where the previous one ended: 0, then 1, 3 and 4.
    const auto xs = [&](std::int32_t first) {
        std::vector<float> out;
        for (std::int32_t i = first; i < gVisualDriver.matrixCount; ++i) {
            Mtxf m{};
            const FixedMatrix& f = static_cast<const FixedMatrix*>(gVisualDriver.matrixArea)[i];
            // The integer half of element (3, 0) sits in the high half of word 6.
            m.m[3][0] = static_cast<float>(
                static_cast<std::int16_t>(reinterpret_cast<const std::uint32_t*>(&f)[6] >> 16));
            out.push_back(m.m[3][0]);
        }
        return out;
    };
    SceneCamera camera{};
    Mtxf_Identity(&camera.view);
    // The pass draws only records of the layer in force. At layer 3 that leaves record 1, because
    // record 4 has the same layer but is still delayed.
    gVisDrawLayer = 3;
    BattleVis_Draw3DPass(&camera);
    EXPECT_EQ(xs(0), (std::vector<float>{3})) << "only the layer-3 record";
    gVisDrawLayer = 0;
    BattleVis_Draw3DPass(&camera);
    EXPECT_EQ(xs(1), (std::vector<float>{1, 0})) << "the layer-0 record, then the facing one";
    // Without a camera a facing sprite keeps the matrix in force.
    BattleVis_Draw3DPass(nullptr);
    // Only record 0 adds a matrix. The facing sprite needs the camera's rotation to build its own,
    // so with no camera it pushes none.
    EXPECT_EQ(xs(3), (std::vector<float>{1}));
    BattleVis_Draw2DPass(&camera);
    // The screen pass picks record 2 alone, the one with the screen flag. The 3D passes above left
    // that same record out although its layer matched.
    EXPECT_EQ(xs(4), (std::vector<float>{2}));
}

TEST_F(VisDrawTest, SpritePartSetsItsRenderModeAndSkipsWhatItLacks) {
    // Byte 7 holds the render code, here 0x41, whose mode value appears in the render code cases.
    // With the other bytes zero, the part has nothing else to load or draw, so one command is all
    // that comes out.
    const std::uint8_t part[16] = {0, 0, 0, 0, 0, 0, 0, 0x41, 0, 0, 0, 0};
    BattleVis_DrawSpritePart(&mRecords[0], part);
    EXPECT_EQ(Written(), (std::vector<DisplayCommand>{{kRenderMode, 0x0C192048u}}));
}

TEST(StageLight, OverridesAndTheCamerasDirection) {
    gBattleScene = BattleScene{};
    gBattleScene.stage = 2;
    // Three colours of four bytes each: the first light, the second light and the ambient light,
    // with the fourth byte unused by the checks.
    const std::uint8_t entry[12] = {200, 100, 50, 0, 10, 20, 30, 0, 40, 50, 60, 0};
    std::memcpy(gStageLightTable[2], entry, sizeof entry);
    gVisualDriver = VisualDriver{};
    // An override of 255 leaves a colour as it is, since each channel becomes table x override /
    // 255. Zero would turn the lights black.
    std::memset(gVisualDriver.lights, 255, sizeof gVisualDriver.lights);
    SceneLight one{};
    SceneLight two{};
    SceneAmbient ambient{};
    // The low byte is set beforehand because the callback replaces only the upper three bytes. The
    // 0xFF must still be there afterwards.
    one.color = 0xFF;
    StageLight_Light1Callback(2, &one.node);
    EXPECT_EQ(one.color, 0xC86432FFu) << "kept: the table's colour";
    const std::uint8_t over[3] = {128, 255, 0};
    std::memcpy(gVisualDriver.lights[0], over, 3);
    StageLight_Light1Callback(0, &one.node);
    EXPECT_EQ(one.color >> 8, 0xC86432u) << "event 0 ignores the overrides";
    StageLight_Light1Callback(2, &one.node);
    // 200 x 128 / 255 = 100.4 is cut to 100 = 0x64, 100 x 255 / 255 stays 100 = 0x64, and 50 x 0
    // gives 0.
    EXPECT_EQ(one.color >> 8, 0x646400u);
    // Entry 2 of the overrides belongs to the ambient light. The same factors turn (40, 50, 60)
    // into (20, 50, 0).
    std::memcpy(gVisualDriver.lights[2], over, 3);
    StageLight_AmbientCallback(2, &ambient.node);
    EXPECT_EQ((std::array<int, 3>{ambient.r, ambient.g, ambient.b}), (std::array<int, 3>{20, 50, 0}));
    StageLight_Light2Callback(5, &two.node);
    EXPECT_EQ(two.color, 0u) << "other events do nothing";

    SceneCamera camera{};
    camera.eye = Vec3f{100, 60, 30};
    gSceneDraw.camera = &camera;
    StageLight_Light1Callback(2, &one.node);
    StageLight_Light2Callback(2, &two.node);
    // The scene must not keep a pointer to the local camera, so it is taken out as soon as both
    // callbacks have run.
    gSceneDraw.camera = nullptr;
    // The two lights shine from opposite sides: the pitches cancel and the yaws lie half a turn
    // apart. The casts to 16 bits let the sums wrap like the angles themselves.
    EXPECT_EQ(static_cast<std::uint16_t>(one.pitch + two.pitch), 0u);
    EXPECT_EQ(static_cast<std::uint16_t>(two.yaw - one.yaw), 0x8000u);
    EXPECT_EQ(two.color >> 8, 0x0A141Eu);
    gVisualDriver = VisualDriver{};
    gBattleScene = BattleScene{};
    std::memset(gStageLightTable, 0, sizeof gStageLightTable);
}

TEST(StageLight, DrawLayerCallbacksAndTheFadeColour) {
    // The check after this call expects layer 0 to be in force already, which the drawing fixture
    // restores when it ends.
    BattleVis_SetDrawLayer3(0, nullptr);
    EXPECT_EQ(gVisDrawLayer, 0) << "only on event 2";
    BattleVis_SetDrawLayer3(2, nullptr);
    EXPECT_EQ(gVisDrawLayer, 3);
    BattleVis_SetDrawLayer0(2, nullptr);
    EXPECT_EQ(gVisDrawLayer, 0);
    BattleVis_SetTintColour(0, 0, 0, 0);
    // With a tint of zero strength the colour passes through and only its lowest bit is set. That
    // bit is the alpha of a 5-5-5-1 pixel, so even black comes out as 1.
    EXPECT_EQ(BattleVis_MixFadeColour(0xF800), 0xF801u);
    EXPECT_EQ(BattleVis_MixFadeColour(0), 1u);
    BattleVis_SetTintColour(255, 255, 255, 255);
    EXPECT_EQ(BattleVis_MixFadeColour(0), 0xFFFFu);
    // The tint is global state, so it goes back to zero strength for whatever mixes a colour next.
    BattleVis_SetTintColour(0, 0, 0, 0);
}

class CameraViews : public ::testing::Test {
  protected:
    CameraViews() {
        SceneCamera_Create(nullptr, &mMain, 0, 0, 320, 240);
        // The height of 100 is deliberately not a half screen. After a stacked split the view must
        // be 120 high, which shows that the split sets the size itself.
        SceneCamera_Create(nullptr, &mSecond, 0, 120, 320, 100);
        mMain.node.flags = BATTLE_CAMERA_ACTIVE;
        // Command 0 sets up a program for each view. The tests of this fixture read
        // gCameraPrograms directly and depend on it having run.
        EXPECT_EQ(Camera_Command(0, &mMain, &mSecond), 0);
        gBattleActors[0] = reinterpret_cast<BattleActor*>(mActors[0]);
        gBattleActors[1] = reinterpret_cast<BattleActor*>(mActors[1]);
    }
    // The actor storage is a member, so the global pointers are cleared before it disappears with
    // the fixture.
    ~CameraViews() override {
        gCameraPrograms[0] = gCameraPrograms[1] = nullptr;
        gBattleActors[0] = gBattleActors[1] = nullptr;
    }
    static std::array<int, 4> Viewport(const SceneCamera& c) { return {c.x, c.y, c.width, c.height}; }
    static bool Active(const SceneCamera& c) { return (c.node.flags & BATTLE_CAMERA_ACTIVE) != 0; }
    // A camera routine that counts its own runs through its argument, to show whether a slot was
    // executed.
    static void Mark(SceneCamera* /*view*/, void* argument) { ++*static_cast<int*>(argument); }

    TestHeap mHeap{64 * 1024};
    SceneCamera mMain{};
    SceneCamera mSecond{};
    // Zeroed bytes stand for the actors, so every field starts at 0. A char array alone guarantees
    // no alignment for a BattleActor, hence the alignas.
    alignas(BattleActor) char mActors[2][sizeof(BattleActor)] = {};
};

TEST_F(CameraViews, SplitsAndTheirEnd) {
    ASSERT_NE(gCameraPrograms[0], nullptr);
    EXPECT_EQ(gCameraPrograms[0]->view, &mMain);
    EXPECT_EQ(CameraProgram_OfView(&mSecond), gCameraPrograms[1]);
    Camera_SplitStacked();
    EXPECT_EQ(Viewport(mMain), (std::array<int, 4>{0, 0, 320, 120}));
    EXPECT_EQ(Viewport(mSecond), (std::array<int, 4>{0, 120, 320, 120}));
    EXPECT_TRUE(Active(mSecond));
    Camera_SplitSideBySide();
    EXPECT_EQ(Viewport(mMain), (std::array<int, 4>{0, 0, 160, 240}));
    EXPECT_EQ(Viewport(mSecond), (std::array<int, 4>{160, 0, 160, 240}));
    Camera_EndSplit();
    EXPECT_EQ(Viewport(mMain), (std::array<int, 4>{0, 0, 320, 240}));
    EXPECT_FALSE(Active(mSecond));
    EXPECT_TRUE(Active(mMain));

    // Without a second view: no viewport changes, yet program 2 empties and the render words reset.
    int runs = 0;
    // Slot 2 is filled so that the emptying can be observed: if the routine were still there, the
    // run below would count it.
    gCameraPrograms[1]->slots[2] = CameraSlot{&runs, Mark};
    gBattleActors[1]->body.renderEffect = 4;
    // The rectangle goes into the program and not yet into the view, which still has its full size
    // after Camera_EndSplit. It takes effect when Camera_ShowMainOnly applies it further down.
    CameraProgram_SetViewport(gCameraPrograms[0], 1, 2, 3, 4);
    Camera_EndSplit();
    EXPECT_EQ(Viewport(mMain), (std::array<int, 4>{0, 0, 320, 240}));
    EXPECT_EQ(gBattleActors[1]->body.renderEffect, 0);
    Camera_RunPrograms(&mMain, &mSecond);
    EXPECT_EQ(runs, 0);

    Camera_ShowSecondOnly();
    EXPECT_FALSE(Active(mMain));
    Camera_ShowMainOnly();
    EXPECT_EQ(Viewport(mMain), (std::array<int, 4>{1, 2, 3, 4}));
}

TEST_F(CameraViews, ProgramsRunTheirRowsAndRoutinesRemoveThemselves) {
    // A lambda without captures converts to a plain routine pointer, so the counter has to be
    // static. It is set to 0 again because a static keeps its value when the test is repeated in
    // one process.
    static int removals = 0;
    removals = 0;
    const CameraRoutine once = [](SceneCamera* view, void* argument) {
        ++removals;
        // A routine takes itself out by putting Camera_NoOp in its own slot. gCameraSlotIndex
        // names the slot being run, so it is meaningful only during the run.
        CameraProgram_OfView(view)->slots[gCameraSlotIndex].routine = Camera_NoOp;
        EXPECT_EQ(view, gCameraPrograms[0]->view);
        static_cast<void>(argument);
    };
    const CameraRoutine stays = [](SceneCamera* view, void* argument) {
        EXPECT_EQ(view, gCameraPrograms[0]->view);
        ++static_cast<BattleActor*>(argument)->count;
    };
    gCameraProgramTable[4][3] = once;
    gCameraProgramTable[4][4] = stays;
    // Row 4 is copied into the program's slots, column by column. Clearing the table right
    // afterwards shows that the frames below run from the copy.
    Camera_SetProgram1(gBattleActors[0], 4);
    std::memset(gCameraProgramTable, 0, sizeof gCameraProgramTable);
    for (int frame = 0; frame < 3; ++frame) {
        Camera_Command(1, &mMain, &mSecond);
    }
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(gBattleActors[0]->count, 3) << "slot 4 runs after slot 3 removed itself";
    gCameraPrograms[0]->fovGoal = 1.0f;
    Camera_StartShake(12);
    EXPECT_EQ(gCameraPrograms[0]->shake, 12.0f);
    // Command 3 returns both views to their default lens and empties the programs. The following
    // frame therefore leaves the actor's count at 3.
    Camera_Command(3, &mMain, &mSecond);
    EXPECT_EQ(mMain.persp.fov, 45.0f);
    EXPECT_EQ(mSecond.persp.farZ, 6400.0f);
    Camera_Command(1, &mMain, &mSecond);
    EXPECT_EQ(gBattleActors[0]->count, 3) << "emptied";
}

TEST_F(CameraViews, ShotChoiceAndShotRecords) {
    for (int list = 0; list < CAMERA_SHOT_LISTS; ++list) {
        for (int i = 0; i < 6; ++i) {
            // Each entry encodes its place, so a result reveals both the list and the index: 102
            // means list 1, entry 2.
            gCameraShotLists[list][i] = static_cast<std::uint16_t>(100 * list + i);
        }
    }
    struct Case {
        std::int32_t code;
        std::uint32_t size;
        bool lowBits;
    };
    const Case cases[] = {{40, 6, false}, {41, 4, true}, {44, 3, false},
                          {48, 3, false}, {49, 4, true}, {50, 3, false}};
    for (const Case& c : cases) {
        // The generator is seeded twice with the same value: once to learn the draw, then again so
        // that Camera_ChooseShot makes the very same draw. A choice that drew twice or not at all
        // would drift from it.
        Random_SetSeed(12345);
        const std::uint32_t r = Random_Next();
        Random_SetSeed(12345);
        const std::uint32_t pick = c.lowBits ? (r & 3u) : r % c.size;
        EXPECT_EQ(Camera_ChooseShot(gCameraPrograms[0], c.code),
                  100 * (c.code - 40) + static_cast<std::int32_t>(pick))
            << c.code;
    }
    // Codes 40 to 50 stand for lists of shots. 51 lies past them, so it is taken as the shot
    // number itself and stored in the program.
    EXPECT_EQ(Camera_ChooseShot(gCameraPrograms[0], 51), 51);
    EXPECT_EQ(gCameraPrograms[0]->shot, 51);
    std::memset(gCameraShotLists, 0, sizeof gCameraShotLists);

    const std::uint8_t record[CAMERA_SHOT_BYTES] = {0xFF, 0xFE, 0x40, 0x00, 0x3F, 0x80, 0,    0,    0, 5,
                                                    0xC0, 0,    0x40, 0x00, 0,    0,    0x42, 0x34, 0, 0,
                                                    0x3E, 0x80, 0,    0,    0x3D, 0xCC, 0xCC, 0xCD};
    std::memcpy(gCameraShotTable[3], record, sizeof record);
    // The fields are read high byte first: 0xFFFE is -2, 0x3F800000 is 1.0, 0x42340000 is 45.0 and
    // 0x3E800000 is 0.25. Reading them in the host's order would give other numbers on a
    // little-endian machine.
    const CameraShot s = Camera_ReadShot(3);
    EXPECT_EQ(s.aimPitch, -2);
    EXPECT_EQ(s.aimYaw, 0x4000);
    EXPECT_EQ(s.distanceFactor, 1.0f);
    EXPECT_EQ(s.orbitPitch, 5);
    EXPECT_EQ(s.orbitYaw, 0xC000);
    EXPECT_EQ(s.orbitDistanceFactor, 2.0f);
    EXPECT_EQ(s.fov, 45.0f);
    EXPECT_EQ(s.rateGoal, 0.25f);
    EXPECT_FLOAT_EQ(s.rateStep, 0.1f);
    EXPECT_EQ(Camera_ReadShot(51).distanceFactor, 0.0f) << "beyond the table";
    std::memset(gCameraShotTable, 0, sizeof gCameraShotTable);
}

TEST(CameraDamping, TablesBySpeciesAndRatio) {
    // At 1.65 R every table moves the point; at 0.4 R none does.
    EXPECT_FLOAT_EQ(Camera_DampingFactor(Camera_DampingTableOf(1), 1.65f), 0.68f);
    EXPECT_FLOAT_EQ(Camera_DampingFactor(Camera_DampingTableOf(36), 1.65f), 0.6f);
    EXPECT_FLOAT_EQ(Camera_DampingFactor(Camera_DampingTableOf(73), 1.65f), 0.3f);
    EXPECT_FLOAT_EQ(Camera_DampingFactor(Camera_DampingTableOf(155), 1.65f), 0.75f);
    // The ratio is a distance over the reach R. At 0.4 each of the four tables gives 0, so a point
    // that near is left in place.
    for (int table = 1; table <= 4; ++table) {
        EXPECT_EQ(Camera_DampingFactor(table, 0.4f), 0.0f) << table;
    }
    // The bound itself does not count: 1.4 still gives 0 and 1.41 already gives 0.85.
    EXPECT_EQ(Camera_DampingFactor(2, 1.4f), 0.0f) << "table 2 stops above 1.4";
    EXPECT_FLOAT_EQ(Camera_DampingFactor(2, 1.41f), 0.85f);
    EXPECT_EQ(Camera_DampingFactor(4, 1.5f), 0.0f);
    EXPECT_FLOAT_EQ(Camera_DampingFactor(3, 0.45f), 0.89f);
}

TEST_F(CameraViews, TrackingAndOrbitFloors) {
    BattleActor& a = *gBattleActors[0];
    a.body.species = 161;
    CameraProgram& p = *gCameraPrograms[0];
    p.reach[0] = 100.0f;
    p.anchor = Vec3f{0, 0, 0};
    // The first step tracks from the anchor (and marks the actor done).
    const std::pair<float, float> cases[] = {
        {95.0f, 0.3f * 95.0f + 2.0f}, {45.0f, 0.8f * 45.0f}, {30.0f, 27.0f}, {150.0f, 0.2f * 150.0f + 2.0f}};
    for (const auto& [d, left] : cases) {
        // The first step is the one that starts from the anchor, and it sets done. Clearing done
        // makes every case a first step again.
        a.done = 0;
        mMain.target = Vec3f{d, 0, 0};
        Camera_TrackTarget(&mMain, &a);
        // With a reach of 100, a target 95 away is left at 0.3 x 95 + 2 = 30.5 and one 150 away at
        // 32. The nearer ones shrink by a plain factor, 45 to 36 and 30 to 27.
        EXPECT_NEAR(mMain.target.x, left, 1e-4f) << d;
        EXPECT_EQ(a.done, 1);
    }

    SyntheticSineTable sines;
    const Vec3f centre{0, 0, 0};
    p.orbitDist = 0.0f;
    p.shot = 7;
    // The list holds 16-bit shot numbers, high byte first, so its first entry is 7, the shot set
    // in the program. The match makes the orbit jump to its goal instead of easing toward it.
    const std::uint8_t snap[12] = {0, 7};
    std::memcpy(gCameraSnapShots, snap, sizeof snap);
    mMain.eye = Vec3f{0, -50, 0};
    Camera_Orbit(&mMain, &centre);
    EXPECT_EQ(mMain.eye.y, 10.0f) << "a snap shot goes the whole way, then the floor";
    std::memset(gCameraSnapShots, 0, sizeof gCameraSnapShots);
    mMain.eye = Vec3f{0, -100, 0};
    p.followRate = 1.0f;
    Camera_OrbitSlow(&mMain, &centre);
    EXPECT_EQ(mMain.eye.y, 10.0f);
    mMain.eye = Vec3f{0, -100, 0};
    p.followRate = 1.0f;
    Camera_OrbitRise(&mMain, &centre);
    // This variant has a lower floor, 5 instead of the 10 of the two orbits above.
    EXPECT_EQ(mMain.eye.y, 5.0f);
    // 15 degrees are about 2731 units of a 65536-unit turn, so the first step from 0 is a full 100
    // and is not cut short by the goal.
    EXPECT_EQ(p.orbitPitch, 100) << "turns toward 15 degrees by 100 a frame";
}

TEST_F(CameraViews, IntroPathCountersStopAtTheirLimits) {
    SyntheticSineTable sines;
    // Every counter's limit is 2 and every sample run starts at word 0: 10, 20, 30, then 99.
    std::uint8_t entry[CAMERA_INTRO_ENTRY_BYTES] = {};
    for (int i = 0; i < 6; ++i) {
        // Only the low byte of each 16-bit limit is written, because the entry is stored high byte
        // first. The samples below are copied as host words instead.
        entry[2 * i + 1] = 2;
    }
    std::memcpy(gCameraIntroPaths[1], entry, sizeof entry);
    const std::int16_t samples[] = {10, 20, 30, 99};
    std::memcpy(gCameraPathBuffer, samples, sizeof samples);
    gCameraIntroPath = 1;
    BattleActor& a = *gBattleActors[0];
    Camera_StartIntroPath(&mMain, &a);
    // The first sample, 10, is scaled by 0.1.
    EXPECT_FLOAT_EQ(mMain.eye.y, 1.0f);
    EXPECT_FLOAT_EQ(gCameraPrograms[0]->anchor.x, -150.0f);
    // Five steps against a limit of 2: the counters go from 0 to 2 and stay there. Reading on
    // would take the 99 and give 9.9 instead of 3.
    for (int frame = 0; frame < 5; ++frame) {
        Camera_IntroPathStep(&mMain, &a);
    }
    EXPECT_FLOAT_EQ(mMain.eye.y, 3.0f) << "the last sample, never the word past it";
    // The x path is shifted by -150 after scaling: 30 x 0.1 - 150 = -147.
    EXPECT_FLOAT_EQ(mMain.eye.x, 30.0f * 0.1f - 150.0f);
    EXPECT_FLOAT_EQ(mMain.target.y, 3.0f);
    std::memset(gCameraIntroPaths, 0, sizeof gCameraIntroPaths);
    std::memset(gCameraPathBuffer, 0, sizeof gCameraPathBuffer);
    gCameraIntroPath = 0;
}

TEST(CameraIntroPath, StagesTurnSomePathsIntoPathOne) {
    gBattleScene = BattleScene{};
    // Each row is stage, requested path, path used. Stage 20 turns path 0 into 1 and stage 25
    // turns path 3 into 1. Other numbers pass through, -1 included.
    const std::int32_t cases[][3] = {{20, 0, 1}, {20, 3, 3}, {25, 3, 1}, {25, 0, 0}, {7, 4, 4}, {7, -1, -1}};
    for (const auto& c : cases) {
        gBattleScene.stage = c[0];
        EXPECT_EQ(Camera_LoadIntroPath(c[1]), c[2]) << c[0] << " " << c[1];
        EXPECT_EQ(gCameraIntroPath, c[2]);
    }
    gBattleScene = BattleScene{};
}

// A shot record in the overlay's byte order.
void PutShot(int shot, const CameraShot& c) {
    std::uint8_t* r = gCameraShotTable[shot];
    // Writes the high byte first, matching the way Camera_ReadShot takes a record apart.
    const auto word = [&](int at, std::uint16_t v) {
        r[at] = static_cast<std::uint8_t>(v >> 8);
        r[at + 1] = static_cast<std::uint8_t>(v);
    };
    // Copies the bits of the float instead of converting its value, then stores the upper half
    // first. 1.0f is 0x3F800000, so the bytes are 3F 80 00 00.
    const auto real = [&](int at, float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        word(at, static_cast<std::uint16_t>(bits >> 16));
        word(at + 2, static_cast<std::uint16_t>(bits));
    };
    // The offsets follow the record's layout: 16-bit angles at 0, 2, 8 and 10, floats at 4, 12,
    // 16, 20 and 24, 28 bytes in all. A field moved here must move in the reader too.
    word(0, static_cast<std::uint16_t>(c.aimPitch));
    word(2, c.aimYaw);
    real(4, c.distanceFactor);
    word(8, static_cast<std::uint16_t>(c.orbitPitch));
    word(10, c.orbitYaw);
    real(12, c.orbitDistanceFactor);
    real(16, c.fov);
    real(20, c.rateGoal);
    real(24, c.rateStep);
}

// Short form for shots where only the aim matters. The field of view stays 0 in the record, and
// the aims that use such a shot end up with 45.
void PutShot(int shot, std::int16_t aimPitch, std::uint16_t aimYaw, float distance) {
    PutShot(shot, CameraShot{aimPitch, aimYaw, distance, 0, 0, 1.0f, 0.0f, 0.0f, 0.0f});
}

float Dist(const Vec3f& a, const Vec3f& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The base fixture is constructed first, so the programs and both actor slots exist when this
// constructor fills them.
class CameraAims : public CameraViews {
  protected:
    CameraAims() {
        gBattleShownEvent = &mShown;
        for (int side = 0; side < 2; ++side) {
            BattleActor& a = *gBattleActors[side];
            a.effectKind = 77; // not a fixed-facing kind
            // The focus y of 99 differs from the focus height of 30 on purpose. A target at height
            // 30 then shows that the aims take the height from focusHeight.
            a.framing.focus = Vec3f{10, 99, 5};
            a.framing.focusHeight = 30;
            // Shot distances are factors of this scale: shot 3 has the factor 2.0, so its eye
            // stands 2.0 x 100 = 200 from the anchor.
            a.framing.distanceScale = 100;
            a.framing.limit[0] = 40;
            a.framing.limit[1] = 0.5f;
            a.body.position = Vec3f{200, 0, 0};
            // The actor's current focus: its model's anchor 9.
            a.body.anchorCount = 1;
            a.body.anchors[0].id = 9;
            a.body.anchors[0].position = Vec3f{1, 2, 3};
        }
        PutShot(3, 0, 0, 2.0f);
    }
    // The shown event is a member here and the shot table is global, so both are detached before
    // the base fixture tears down the programs.
    ~CameraAims() override {
        gBattleShownEvent = nullptr;
        std::memset(gCameraShotTable, 0, sizeof gCameraShotTable);
    }
    CameraProgram& P() { return *gCameraPrograms[0]; }

    SyntheticSineTable mSines;
    BattleEvent mShown{};
};

TEST_F(CameraAims, VariantsPlaceTheirFocusAndKeepTheEye) {
    BattleActor& a = *gBattleActors[0];
    P().followRate = 0.7f;
    Camera_AimFixedPoint(&mMain, &a, 3);
    ExpectVec(mMain.target, 10, 30, 5);
    ExpectVec(P().anchor, 10, 30, 5);
    EXPECT_EQ(P().followRate, 0.7f) << "left as it was";
    EXPECT_NEAR(Dist(mMain.eye, P().anchor), 200.0f, 1e-3f);
    EXPECT_EQ(P().reach[0], 40.0f);
    EXPECT_EQ(mMain.persp.fov, 45.0f);

    // Unlike the fixed point, this aim adds the actor's position to the framing focus: 200 + 10 =
    // 210. The target looks at the model's anchor instead, and the follow rate starts again from
    // 0.
    Camera_AimFromFraming(&mMain, &a, 3);
    ExpectVec(P().anchor, 210, 30, 5);
    ExpectVec(P().focus, 1, 2, 3);
    ExpectVec(mMain.target, 1, 2, 3);
    EXPECT_EQ(P().followRate, 0.0f);
    EXPECT_NEAR(Dist(mMain.eye, P().anchor), 200.0f, 1e-3f);

    BattleActor& b = *gBattleActors[1];
    b.body.rotation.y = -0x4000;
    Camera_AimSide(&mMain, &b, 3);
    ExpectVec(P().anchor, 150, 20, P().anchor.z);
    EXPECT_EQ(mMain.target.x, 150.0f);
    EXPECT_EQ(mMain.target.y, 20.0f);
    EXPECT_NEAR(Dist(mMain.eye, P().anchor), 50.0f, 1e-3f);
    // The eye is stored in the program as well, so later routines can start from where this aim
    // put it.
    ExpectVec(P().savedEye, mMain.eye.x, mMain.eye.y, mMain.eye.z);

    mMain.eye = Vec3f{7, 8, 9};
    P().followRate = 0.5f;
    mMain.persp.fov = 80.0f;
    // The reset clears the follow rate and the lens but leaves the eye in place and records it.
    // The odd values set just before would show any field it missed.
    CameraRoutine_ResetKeep(&mMain, &a);
    ExpectVec(mMain.eye, 7, 8, 9);
    ExpectVec(P().savedEye, 7, 8, 9);
    EXPECT_EQ(P().followRate, 0.0f);
    EXPECT_EQ(mMain.persp.fov, 45.0f);
}

TEST_F(CameraAims, FramingBothActorsByTheirHeightGap) {
    BattleActor& a = *gBattleActors[0];
    BattleActor& o = *gBattleActors[1];
    // With the opponent's focus at the origin, the x and z of target and anchor are simply its
    // position, 100 and 50.
    o.framing.focus = Vec3f{0, 0, 0};
    o.framing.focusHeight = 20;
    o.framing.groundHeight = 5;
    struct Case {
        float actorY, opponentY;
        std::int16_t species;
        std::uint16_t opponentFlags;
        float targetY, anchorY;
    };
    const Case cases[] = {
        {0, 40, 1, 0, 10, 0.1f * 20 + 40 + 20 - 5},      // the opponent well above: low target, floor 10
        {50, 0, 1, 0, 1.5f * 30 + 50, -2 + 20 - 5},      // the actor well above
        {50, 0, 208, 0, 1.5f * 30 + 50, -2 + 20 - 5 + 14},
        {0, 10, 1, 0, 25, 25},                           // level: the target is the opponent's point
        {0, 10, 1, BATTLE_SHOW_UNDERGROUND, 1.5f * 30, 10},
    };
    for (const Case& c : cases) {
        a.body.position = Vec3f{0, c.actorY, 0};
        a.body.species = c.species;
        o.body.position = Vec3f{100, c.opponentY, 50};
        // The underground flag is read from the opponent's snapshot in the shown event, not from
        // the actor, so it is set at index 1.
        mShown.snapshots[1].displayFlags = c.opponentFlags;
        Camera_FrameBoth(&mMain, &a);
        // The eye is the same in every case. It stays at height 30 even where the actor stands at
        // 50, so the height gap is expressed by target and anchor alone.
        ExpectVec(mMain.eye, -160, 30, 0);
        ExpectVec(mMain.target, 100, c.targetY, 50);
        ExpectVec(P().anchor, 100, c.anchorY, 50);
        // The orbit distance is measured from the eye as placed, so a following orbit starts
        // without a jump.
        EXPECT_NEAR(P().orbitDist, Dist(mMain.eye, P().anchor), 1e-3f);
        EXPECT_EQ(mMain.persp.fov, 35.0f);
    }
}

TEST_F(CameraAims, FocusPullsAndTheRisingEye) {
    BattleActor& a = *gBattleActors[0];
    P().reach[0] = 100;
    P().reach[1] = 0.5f;
    P().anchor = Vec3f{0, 0, 0};
    P().focus = Vec3f{0, 0, 0};
    a.body.anchors[0].position = Vec3f{10, 20, 0};
    // (10, 20, 0) is about 22 from the anchor, under 0.6 x 100 = 60, so nothing moves. The next
    // point, (70, 50, 0), is about 86 away and lifts the focus to 0.3 x 50 = 15.
    Camera_RaiseFocus(&mMain, &a);
    EXPECT_EQ(P().focus.y, 0.0f) << "the current focus is within 0.6 of the reach";
    a.body.anchors[0].position = Vec3f{70, 50, 0};
    Camera_RaiseFocus(&mMain, &a);
    EXPECT_NEAR(P().focus.y, 15.0f, 1e-4f);
    EXPECT_EQ(mMain.target.y, P().focus.y);

    a.body.anchors[0].position = Vec3f{200, 0, 0};
    P().focus = Vec3f{0, 0, 0};
    Camera_PullFocus(&mMain, &a);
    // The focus lies on the anchor at the origin and is left there. A focus slightly off it, as
    // set next, is pulled.
    ExpectVec(P().focus, 0, 0, 0);
    P().focus.y = 1.0f;
    Camera_PullFocus(&mMain, &a);
    EXPECT_NEAR(Dist(P().focus, Vec3f{200, 0, 0}), 90.0f, 1e-3f) << "200 x 0.5 x 0.9 toward the anchor";
    EXPECT_NEAR(Dist(P().focus, P().anchor), 110.0f, 1e-3f);

    mMain.eye.y = 0.0f;
    mMain.target.y = 100.0f;
    Camera_RaiseEye(&mMain);
    EXPECT_NEAR(mMain.eye.y, 2.0f, 1e-4f);
    // The eye is now above the target. The routine only raises, so it does not bring the eye down
    // again.
    mMain.eye.y = 150.0f;
    Camera_RaiseEye(&mMain);
    EXPECT_EQ(mMain.eye.y, 150.0f);
}

TEST_F(CameraAims, StageShotsAndTheHalfAim) {
    struct Case {
        CameraRoutine routine;
        std::uint16_t flags;
        std::int16_t pitch;
        float distance, targetY;
    };
    // Angles are in 65536ths of a turn: 546 is about 3 degrees, -2184 about -12, 7280 about 40 and
    // 2548 about 14. An airborne opponent lifts the target from 40 to 180.
    const Case cases[] = {
        {CameraRoutine_StageOrbitA, 0, 546, 500, 40},
        {CameraRoutine_StageOrbitA, BATTLE_SHOW_AIRBORNE, -2184, 500, 180},
        {CameraRoutine_StageOrbitB, BATTLE_SHOW_AIRBORNE, 7280, 550, 180},
        {CameraRoutine_StageOrbitC, 0, 2548, 550, 40},
        {CameraRoutine_StageOrbitC, BATTLE_SHOW_AIRBORNE, -2548, 550, 180},
    };
    for (const Case& c : cases) {
        mShown.snapshots[1].displayFlags = c.flags;
        // Each routine replaces itself with Camera_NoOp after one run, so the slot is filled again
        // for every case.
        P().slots[0] = CameraSlot{gBattleActors[0], c.routine};
        Camera_RunPrograms(&mMain, &mSecond);
        EXPECT_EQ(P().aimPitch, c.pitch);
        ExpectVec(mMain.target, 0, c.targetY, 0);
        EXPECT_NEAR(Dist(mMain.eye, mMain.target), c.distance, 1e-2f);
        EXPECT_EQ(P().slots[0].routine, Camera_NoOp);
    }
    CameraRoutine_StageOverview(&mMain, gBattleActors[0]);
    ExpectVec(mMain.eye, -323, 394, 268);
    ExpectVec(mMain.target, 0, 180, 0);

    mShown.snapshots[1].displayFlags = 0;
    P().shot = 3;
    // The routine takes the shot number from the program. Shot 3 would stand at 2.0 x 100 = 200,
    // and half of that is 100.
    CameraRoutine_AimHalf(&mMain, gBattleActors[0]);
    EXPECT_NEAR(Dist(mMain.eye, P().anchor), 100.0f, 1e-3f) << "half the shot's distance";
    EXPECT_NEAR(mMain.eye.y, P().anchor.y, 1e-3f) << "level";
    EXPECT_EQ(P().orbitPitch, 0);
    EXPECT_EQ(P().orbitDist, 100.0f);
}

TEST_F(CameraAims, ArenaShotsApproachAndClearTheHold) {
    // Record 2 serves shot 7: the arena reads five below.
    PutShot(2, CameraShot{0, 0, 4.0f, 0, 0x8000, 2.0f, 60.0f, 0.5f, 0.1f});
    P().shot = 7;
    // The arena uses 50 units per factor instead of the actor's scale of 100: the aim's 4.0 gives
    // 200 here, and the orbit's 2.0 gives the 100 reached at the end of the approach.
    Camera_AimArena(&mMain, gBattleActors[0], P().shot);
    ExpectVec(mMain.target, 0, 40, 0);
    EXPECT_NEAR(Dist(mMain.eye, mMain.target), 200.0f, 1e-3f);
    EXPECT_EQ(mMain.persp.fov, 60.0f);
    EXPECT_EQ(P().fovGoal, 60.0f);

    Video_SetFramesPerSecondForTests(50);
    P().followRate = 0.0f;
    // At 50 frames a second the goal rises from 0.5 to 0.55 and the step from 0.1 to 0.13, so
    // fewer frames cover the same movement. At 60 the record's step is used as it stands.
    Camera_ArenaApproach(&mMain);
    EXPECT_FLOAT_EQ(P().rateGoal, 0.55f);
    EXPECT_FLOAT_EQ(P().rateStep, 0.13f);
    Video_SetFramesPerSecondForTests(60);
    Camera_ArenaApproach(&mMain);
    EXPECT_FLOAT_EQ(P().rateStep, 0.1f);

    mShown.hold = 30;
    P().slots[0] = CameraSlot{gBattleActors[0], CameraRoutine_ArenaApproach};
    int frames = 0;
    // The cap of 200 frames turns an approach that does not finish into a failure instead of an
    // endless loop.
    while (P().slots[0].routine != Camera_NoOp && frames < 200) {
        Camera_RunPrograms(&mMain, &mSecond);
        ++frames;
    }
    EXPECT_LT(frames, 200);
    // The hold keeps the event waiting for the camera. The routine sets it to 0 on arrival, in the
    // run that also empties its slot.
    EXPECT_EQ(mShown.hold, 0);
    EXPECT_NEAR(Dist(mMain.eye, mMain.target), 100.0f, 1.75f) << "at the orbit distance";
    Video_SetFramesPerSecondForTests(0);

    // Settling waits for the hold to run down to 40 as well as for the height.
    P().anchor.y = 10.0f;
    // The height is already within reach of the anchor, 0.05 away, so the hold is the only thing
    // left to wait for. At 41 the routine stays, at 40 it ends.
    mMain.target.y = 10.05f;
    mShown.hold = 41;
    P().slots[0] = CameraSlot{gBattleActors[0], CameraRoutine_SettleHeight};
    Camera_RunPrograms(&mMain, &mSecond);
    EXPECT_EQ(P().slots[0].routine, CameraRoutine_SettleHeight);
    mShown.hold = 40;
    Camera_RunPrograms(&mMain, &mSecond);
    EXPECT_EQ(P().slots[0].routine, Camera_NoOp);
    EXPECT_EQ(mShown.hold, 0);
}

TEST_F(CameraAims, ApproachShotArrivesThenHoldsTwentyFrames) {
    BattleActor& a = *gBattleActors[0];
    PutShot(36, CameraShot{0, 0, 1.0f, 0, 0, 1.0f, 0.0f, 0.5f, 0.5f});
    mShown.snapshots[0].displayFlags = BATTLE_SHOW_UNDERGROUND;
    mMain.eye = Vec3f{5, 6, 7};
    // Slots run in ascending order within a frame, so the preparation has chosen the shot and the
    // anchor before the approach in slot 1 first uses them.
    P().slots[0] = CameraSlot{&a, CameraRoutine_PrepareApproach};
    P().slots[1] = CameraSlot{&a, CameraRoutine_ApproachShot};
    Camera_RunPrograms(&mMain, &mSecond);
    EXPECT_EQ(P().shot, 36);
    ExpectVec(P().anchor, 210, 30, 5);
    ExpectVec(P().savedEye, 5, 6, 7);
    EXPECT_EQ(P().fovGoal, 80.0f);
    EXPECT_EQ(P().slots[0].routine, Camera_NoOp);

    mShown.hold = 99;
    int frames = 0;
    // State 0 means the camera is still moving and state 1 that it has arrived. The cap keeps a
    // camera that does not arrive from looping endlessly.
    while (P().state == 0 && frames < 200) {
        Camera_RunPrograms(&mMain, &mSecond);
        ++frames;
    }
    ASSERT_EQ(P().state, 1);
    EXPECT_NEAR(Dist(mMain.eye, P().anchor), 100.0f, 1.75f);
    // Nineteen frames after arrival the hold must still be untouched. The twentieth clears it and
    // takes the routine out of its slot.
    for (int i = 0; i < 19; ++i) {
        Camera_RunPrograms(&mMain, &mSecond);
    }
    EXPECT_EQ(mShown.hold, 99);
    Camera_RunPrograms(&mMain, &mSecond);
    EXPECT_EQ(mShown.hold, 0);
    EXPECT_EQ(P().slots[1].routine, Camera_NoOp);
}

TEST_F(CameraAims, CloseUpStageViewSweepsAndTheManualCamera) {
    BattleActor& b = *gBattleActors[1];
    ActorSpeciesRecord record{};
    record.x = 10;
    record.y = 5;
    record.z = 2;
    record.distance = 30;
    b.speciesRecord = &record;
    b.body.position = Vec3f{100, 7, 0};
    b.body.rotation.y = 0;
    Camera_CloseUp(&mMain, &b);
    // The reset turns side 1 to face -90 degrees: the record's x is mirrored and turned onto z.
    ASSERT_EQ(b.body.rotation.y, -0x4000);
    // The position is read after the call, so the expected target holds wherever the reset has
    // placed the actor.
    const Vec3f& at = b.body.position;
    ExpectVec(mMain.target, 2 + at.x, 5 + at.y, 10 + at.z);
    EXPECT_NEAR(Dist(mMain.eye, mMain.target), 30.0f, 1e-3f);
    EXPECT_EQ(mMain.persp.fov, 80.0f);

    gBattleScene.stage = 3;
    // Seven 16-bit values, high byte first: the target (1, 2, -3), where 0xFFFD is -3, then the
    // eye (4, 5, 6) and a field of view of 50.
    const std::uint8_t entry[CAMERA_STAGE_VIEW_BYTES] = {0, 1, 0, 2, 0xFF, 0xFD, 0, 4, 0, 5, 0, 6, 0, 50};
    std::memcpy(gCameraStageViews[3], entry, sizeof entry);
    CameraRoutine_StageView(&mMain, &b);
    ExpectVec(mMain.target, 1, 2, -3);
    ExpectVec(mMain.eye, 4, 5, 6);
    EXPECT_EQ(mMain.persp.fov, 50.0f);
    std::memset(gCameraStageViews, 0, sizeof gCameraStageViews);
    gBattleScene = BattleScene{};

    P().orbitPitch = 0;
    P().followRate = 0.0f;
    mMain.target.y = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        Camera_SweepOrbitA(&mMain, &b, 100, 80.0f, 60.0f, 1.0f);
    }
    // The sweep lowers the pitch by 100 a frame and stops at -4004, about -22 degrees. It gets
    // there after 41 of the 300 frames, so the value checked is the limit.
    EXPECT_EQ(P().orbitPitch, -4004);
    EXPECT_NEAR(mMain.target.y, 60.0f, 0.1f);
    EXPECT_EQ(P().anchor.y, mMain.target.y);
    EXPECT_NEAR(Dist(mMain.eye, P().anchor), 80.0f, 0.5f);
    // The other sweep goes upward from where the first one stopped: -4004 + 100 = -3904.
    Camera_SweepOrbitB(&mMain, &b, 100, 80.0f, 60.0f, 1.0f);
    EXPECT_EQ(P().orbitPitch, -3904);

    PadState* saved = PadStatePtrs[0];
    PadState pad{};
    PadStatePtrs[0] = &pad;
    pad.held = 0x0800;
    // The stick turns the yaw by 8 for each unit, so 1.5 adds 12 a frame. The held button adds 8
    // to the pitch.
    pad.x = 1.5f;
    P().aimPitch = 0;
    P().aimYaw = 0;
    P().distance = 100.0f;
    mMain.target = Vec3f{5, 5, 5};
    b.body.node.flags = 0;
    // Event 48 is one of the manual events: the button steers, the target is set to (0, 40, 0) and
    // the actor's node is made active. Under 47 only the stick still has an effect, taking the yaw
    // from 12 to 24.
    mShown.kind = 48;
    CameraRoutine_Manual(&mMain, &b);
    EXPECT_EQ(P().aimPitch, 8);
    EXPECT_EQ(P().aimYaw, 12);
    ExpectVec(mMain.target, 0, 40, 0);
    EXPECT_NE(b.body.node.flags & SCENE_NODE_ACTIVE, 0);
    EXPECT_NEAR(Dist(mMain.eye, mMain.target), 100.0f, 1e-3f);
    mShown.kind = 47;
    mMain.target = Vec3f{5, 5, 5};
    CameraRoutine_Manual(&mMain, &b);
    EXPECT_EQ(P().aimPitch, 8) << "the buttons steer only in the manual events";
    EXPECT_EQ(P().aimYaw, 24);
    ExpectVec(mMain.target, 5, 5, 5);
    // The pad is a local, so the saved pointer goes back before the test returns.
    PadStatePtrs[0] = saved;
}

TEST_F(CameraViews, RoutineSetsAndThePerMoveShots) {
    static int runs = 0;
    runs = 0;
    gCameraRoutineSets[CAMERA_SET_SINK][6] = [](SceneCamera* /*view*/, void* argument) {
        EXPECT_EQ(argument, gBattleActors[1]);
        ++runs;
    };
    // The slot starts with a live routine, so finding Camera_NoOp there later proves that empty
    // entries of a set overwrite what was in place.
    gCameraPrograms[0]->slots[2] = CameraSlot{nullptr, CameraRoutine_Spin};
    Camera_SetRoutineSet1(gBattleActors[1], CAMERA_SET_SINK);
    Camera_SetRoutineSet1(gBattleActors[0], CAMERA_ROUTINE_SETS); // no such set: unchanged
    std::memset(gCameraRoutineSets, 0, sizeof gCameraRoutineSets);
    EXPECT_EQ(gCameraPrograms[0]->slots[2].routine, Camera_NoOp) << "an empty entry runs nothing";
    // The table has been cleared by now, so the one run comes from the program's own copy. It
    // receives the actor that was given with the set.
    Camera_RunPrograms(&mMain, &mSecond);
    EXPECT_EQ(runs, 1);

    // Two variants of four bytes each. The first word of each is the shot, 44 and 0xFFFE = -2, and
    // the filler words 0x1234 and 0x5678 would show up if the wrong offset were read.
    const std::uint8_t entry[CAMERA_MOVE_ENTRY_BYTES] = {0, 44, 0x12, 0x34, 0xFF, 0xFE, 0x56, 0x78};
    std::memcpy(gCameraMoveShots[255], entry, sizeof entry);
    EXPECT_EQ(Camera_MoveShot(255, 0), 44);
    EXPECT_EQ(Camera_MoveShot(255, 1), -2);
    // Move 255 is still in the table. 256 is past it and gives 0 without a lookup.
    EXPECT_EQ(Camera_MoveShot(256, 0), 0);
    std::memset(gCameraMoveShots, 0, sizeof gCameraMoveShots);
}

} // namespace
} // namespace KorvaneTest
