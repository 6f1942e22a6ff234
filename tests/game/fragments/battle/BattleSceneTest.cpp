// The battle scene's background clear and the split bar between the views, written into a display
// list of the test's own and read back.

#include "../../DisplayListReader.h"

#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/battle/BattleHud.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/VisualDriver.h"
#include "game/graphics/GfxRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

TEST(BattleSceneTest, BackgroundColourWithTheFade) {
    const std::uint8_t white[3] = {255, 255, 255};
    const std::uint8_t black[3] = {0, 0, 0};
    struct Case {
        std::uint32_t word;
        const std::uint8_t* fade;
        std::uint8_t amount;
        std::int32_t colour;
    };
    const Case cases[] = {
        {0xFFFFFFFFu, white, 0, 0x0001},  {0x10000u, white, 128, 0x0001}, // out of range: black
        {0, white, 200, -1},                                              // depth only
        {0x0001, white, 0, 0x0001},       {0xF800, black, 0, 0xF801},     // no fade: w | 1
        {0x0001, white, 255, 0xFFFF},     {0xF83E, white, 255, 0xFFFF},   // full fade to white
        {0xFFFE, black, 255, 0x0001},                                     // full fade to black
        // Half way from red to black: 255 * 127 / 2040 = 15 in red, nothing else.
        {0xF800, black, 128, 15 << 11 | 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BattleScene_BackgroundColour(c.word, c.fade, c.amount), c.colour) << std::hex << c.word;
    }
}

class SplitBarTest : public ::testing::Test {
  protected:
    SplitBarTest() {
        Game::Battle::ResetHudForTests();
        GameApplication app{};
        app.Port_WideMarginPixels = [] { return sPixels; };
        app.Port_WideMarginF = [] { return sPixels > 0 ? 27.0f : 0.0f; };
        Game_InstallApplication(&app);
        mBuffer.resize(4096);
        gDlBuffers = DlBufferPair{};
        gDlBuffers.buffers[0] = mBuffer.data();
        gDlBuffers.top = reinterpret_cast<std::uint8_t*>(mBuffer.data() + mBuffer.size());
        gDlBuffers.size = static_cast<std::uint32_t>(mBuffer.size() * sizeof(DisplayCommand));
        gDlCursor = mBuffer.data();
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        mMark = gDlCursor;
        mCamera.node.flags = BATTLE_CAMERA_ACTIVE;
        gBattleScene = BattleScene{};
        gBattleScene.secondCamera = &mCamera;
    }
    ~SplitBarTest() override {
        Game_InstallApplication(nullptr);
        Game::Battle::ResetHudForTests();
        Gfx_ResetScissor();
        gBattleScene = BattleScene{};
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
    }
    // The bar's rectangle (from its first and last vertex, the first data taken from the top) and
    // the anchor markers around it.
    struct Bar {
        std::int32_t x0, y0, x1, y1;
        std::vector<std::int32_t> anchors;
    };
    Bar Draw() {
        auto* top = gDlBuffers.top;
        BattleScene_DrawSplitBar();
        Bar bar{};
        if (gDlBuffers.top == top) {
            bar.x0 = bar.x1 = -1000;
            return bar;
        }
        const auto* v = reinterpret_cast<const GfxVertex*>(top - ((4 * sizeof(GfxVertex) + 7) & ~std::size_t{7}));
        bar = {v[0].x, v[0].y, v[3].x, v[3].y, {}};
        for (const DisplayCommand& c : DisplayListReader::Run(mMark, gDlCursor)) {
            if ((c.w0 >> 24) == 0 && ((c.w0 >> 16) & 0xFF) == BATTLE_HUD_ANCHOR_TAG) {
                bar.anchors.push_back(static_cast<std::int32_t>(c.w0 & 0xFFFF));
            }
        }
        return bar;
    }
    static inline std::int32_t sPixels = 0;
    std::vector<DisplayCommand> mBuffer;
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 320, 240, nullptr, nullptr};
    SceneCamera mCamera{};
    DisplayCommand* mMark = nullptr;
};

TEST_F(SplitBarTest, StackedAndSideBySideViews) {
    struct Case {
        std::int32_t pixels, x, y;
        Bar bar;
    };
    const Case cases[] = {
        {0, 0, 120, {0, 119, 320, 121, {}}},         // 4:3, stacked
        {54, 0, 120, {-54, 119, 374, 121, {3, 0}}},  // 16:9, stacked: across the widened screen
        {54, 160, 0, {159, 0, 161, 240, {}}},        // side by side
    };
    for (const Case& c : cases) {
        sPixels = c.pixels;
        mCamera.x = static_cast<std::int16_t>(c.x);
        mCamera.y = static_cast<std::int16_t>(c.y);
        const Bar bar = Draw();
        EXPECT_EQ(bar.x0, c.bar.x0) << c.pixels << " " << c.y;
        EXPECT_EQ(bar.y0, c.bar.y0) << c.pixels << " " << c.y;
        EXPECT_EQ(bar.x1, c.bar.x1) << c.pixels << " " << c.y;
        EXPECT_EQ(bar.y1, c.bar.y1) << c.pixels << " " << c.y;
        EXPECT_EQ(bar.anchors, c.bar.anchors) << c.pixels << " " << c.y;
        mMark = gDlCursor;
    }
    mCamera.node.flags = 0; // an inactive second view has no bar
    EXPECT_EQ(Draw().x0, -1000);
}

// The effects' draw loads the drawn camera's projection, and the flat projection only when sub-code
// 0 reserved the frame's matrix area.
TEST_F(SplitBarTest, EffectsDrawNeedsTheMatrixArea) {
    FixedMatrix projection{};
    FixedMatrix view{};
    SceneCamera drawn{};
    drawn.persp.matrix = &projection;
    drawn.viewFixed = &view;
    drawn.persp.normalisation = 0x1234;
    const DisplayCommand setup[] = {{0xE7000000u, 1}, {0xDF000000u, 0}};
    const DisplayCommand close[] = {{0xE7000000u, 2}, {0xDF000000u, 0}};
    gVisualEffectsSetupList = setup;
    gVisualEffectsCloseList = close;
    gSceneDraw.camera = &drawn;
    gVisualDriver = VisualDriver{};
    const auto draw = [&](bool reserve) {
        if (reserve) {
            BattleVis_Draw(&mCamera, 0);
        }
        BattleVis_Draw(&mCamera, 3);
        std::vector<std::uint64_t> words;
        for (const DisplayCommand& c : DisplayListReader::Run(mMark, gDlCursor)) {
            words.push_back(c.w0 == 0xE7000000u ? 0xE7000000u + c.w1 : c.w0);
        }
        mMark = gDlCursor;
        return words;
    };
    const std::vector<std::uint64_t> withArea = draw(true);
    ASSERT_NE(gVisualDriver.matrixArea, nullptr);
    EXPECT_EQ(withArea, (std::vector<std::uint64_t>{0xDB0E0000u, 0xDA380007u, 0xDA380005u, 0xE7000001u,
                                                     0xE7000002u, 0xDA380007u, 0xE7000002u}));
    // No room for the area, room for the commands: everything but the flat projection.
    ASSERT_GT(Gfx_GetDynamicFree(), 64 * sizeof(DisplayCommand));
    gDlBuffers.top = reinterpret_cast<std::uint8_t*>(gDlCursor + 64);
    const std::vector<std::uint64_t> without = draw(true);
    EXPECT_EQ(gVisualDriver.matrixArea, nullptr);
    EXPECT_EQ(without, (std::vector<std::uint64_t>{0xDB0E0000u, 0xDA380007u, 0xDA380005u, 0xE7000001u,
                                                    0xE7000002u, 0xE7000002u}));
    gSceneDraw.camera = nullptr;
    gVisualEffectsSetupList = nullptr;
    gVisualEffectsCloseList = nullptr;
    gVisualDriver = VisualDriver{};
}

} // namespace
} // namespace KorvaneTest
