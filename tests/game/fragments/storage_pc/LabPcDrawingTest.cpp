// What the storage PC's screens draw, read back from the display list: the menu icons dimmed, the
// two-pane layout's box-change arrows, the select screen's arrows at the positions and in the
// colours of the game's data, and the veteran's model view.

#include "../lab_library/LabFixture.h"

#include "game/core/GameMath.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTween.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/SceneGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// Draws the storage PC's screens into the display list and compares the texture rectangles and
// environment colours read back from it with expected values. Each check calls Mark, then one draw
// function, then Drawn, so a comparison covers the commands of that call. The fixture installs the
// menu icons, and each test adds the images, layout values and panels its screen reads. These
// inputs sit in globals, some of them pointing at a test's local variables, so the tests and the
// fixture's destructor put shared state back for the next test.
constexpr std::uint32_t kGrey = 0x646464FFu;
constexpr std::uint32_t kYellow = 0xFFFF00FFu;

// Keeps order and duplicates, so a comparison with the result checks how many times and in which
// sequence the two colours were set, while other colours drawn in between are ignored.
std::vector<std::uint32_t> Only(const std::vector<std::uint32_t>& colours, std::uint32_t a, std::uint32_t b) {
    std::vector<std::uint32_t> out;
    for (const std::uint32_t c : colours) {
        if (c == a || c == b) {
            out.push_back(c);
        }
    }
    return out;
}

class LabPcDrawing : public LabTest {
  protected:
    LabPcDrawing() {
        // Icon image n is 8 wide and n + 1 high, so a drawn rectangle tells which one it is.
        std::vector<LabImage> icons;
        // Thirteen images cover indices 0 to 12. The height is the index plus one, so a rectangle
        // 4 high can only be image 3.
        for (int n = 0; n < 13; ++n) {
            icons.push_back({8, static_cast<std::uint16_t>(n + 1), 0, 2});
        }
        InstallImageGroup(LAB_TWO_PANE_ICON_GROUP, icons);
    }
    ~LabPcDrawing() override {
        LabPanel_ResetForTests();
        gLabPcStep = 0;
        // A test may have pointed largeArrow at an image of its own group, so the whole table is
        // cleared and the next test starts without it.
        std::memset(&gLabImages, 0, sizeof gLabImages);
    }
};

TEST_F(LabPcDrawing, DimmedIconsSwapTheFirstForItsGreyedImageAndGreySomeOthers) {
    struct Case {
        int image;
        int dim;
        int drawnHeight;
        bool grey;
    };
    // Dimming has three outcomes. Image 1 is replaced by image 2, seen as height 3 instead of 2,
    // with no tint. Images 3, 7 and 12 keep their picture and are tinted grey. Images 5 and 9 are
    // drawn as if dim were 0.
    const Case cases[] = {
        {1, 0, 2, false}, {1, 1, 3, false},  {3, 0, 4, false},  {3, 1, 4, true},    {5, 1, 6, false},
        {7, 1, 8, true},  {9, 1, 10, false}, {12, 1, 13, true}, {12, 0, 13, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "image " << c.image << " dim " << c.dim);
        Mark();
        LabTwoPane_DrawIcon(40, 60, c.image, c.dim);
        const std::vector<DisplayCommand> drawn = Drawn();
        const std::vector<TexRect> rects = TexRects(drawn);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].x0, 40);
        EXPECT_EQ(rects[0].y0, 60);
        EXPECT_EQ(rects[0].y1 - rects[0].y0, c.drawnHeight);
        // An icon that is not greyed must set no environment colour at all, not merely a different
        // one, hence the empty list.
        EXPECT_EQ(EnvColors(drawn),
                  c.grey ? std::vector<std::uint32_t>{kGrey} : std::vector<std::uint32_t>{});
    }
}

TEST_F(LabPcDrawing, BoxChangeArrowsLightTheActiveSideOnlyWhileChoosingAndGoWithoutArrowValues) {
    InstallImageGroup(293, {{16, 12, 0, 2}});
    gLabImages.largeArrow = const_cast<ImageRecord*>(Image_Get(293, 0));
    LabTwoPane layout{};
    layout.rowCount = 1;
    layout.rowStep = 34;
    // Four x, y pairs laid end to end from LAB_TP_ARROWS: the left pane's two arrows at x 70, then
    // the right pane's two at x 360, each pair at y 80 and 300.
    const std::int16_t arrows[8] = {70, 80, 70, 300, 360, 80, 360, 300};
    std::memcpy(&layout.values[LAB_TP_ARROWS], arrows, sizeof arrows);
    gLabTwoPane = &layout;
    struct Case {
        int activeSide;
        std::uint32_t step;
        bool noArrows;
        std::vector<std::uint32_t> colours;
    };
    // Colours are listed in drawing order, left pair first. With step 0 the active side's pair is
    // yellow, with step 1 all four are grey whichever side is active, and without arrow values
    // nothing is drawn.
    const Case cases[] = {
        {0, 0, false, {kYellow, kYellow, kGrey, kGrey}},
        {1, 0, false, {kGrey, kGrey, kYellow, kYellow}},
        {0, 1, false, {kGrey, kGrey, kGrey, kGrey}},
        {0, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "side " << c.activeSide << " step " << c.step << " none " << c.noArrows);
        gLabPcStep = c.step;
        // Only the first value becomes -1 and the other seven stay in place, which shows that this
        // one value decides whether any arrow is drawn. The layout is shared by all passes, so 70
        // has to be written back for the others.
        layout.values[LAB_TP_ARROWS] = c.noArrows ? -1 : 70;
        Mark();
        LabTwoPane_Draw(nullptr, c.activeSide, 1, 0, nullptr, nullptr, nullptr);
        const std::vector<DisplayCommand> drawn = Drawn();
        // The draw call may set further colours, so only yellow and grey are compared.
        EXPECT_EQ(Only(EnvColors(drawn), kYellow, kGrey), c.colours);
        std::vector<std::pair<int, int>> corners;
        for (const TexRect& r : TexRects(drawn)) {
            corners.emplace_back(r.x0, r.y0);
        }
        const std::vector<std::pair<int, int>> want =
            c.noArrows ? std::vector<std::pair<int, int>>{}
                       : std::vector<std::pair<int, int>>{{70, 80}, {70, 300}, {360, 80}, {360, 300}};
        EXPECT_EQ(corners, want);
    }
}

TEST_F(LabPcDrawing, SelectScreenArrowsTakeTheirPlacesAndColoursFromTheData) {
    UseText();
    // The arrows are 8 by 8, the size by which the loop further down picks their rectangles out of
    // everything the screen draws.
    std::vector<LabImage> arrows(4, LabImage{8, 8, 0, 2});
    InstallImageGroup(251, arrows);
    const std::int16_t positions[LAB_PC_ARROWS][2] = {{380, 141}, {381, 173}, {382, 205}, {383, 237}};
    const std::uint8_t colours[LAB_PC_ARROWS][3] = {
        {250, 10, 10}, {10, 250, 10}, {10, 10, 250}, {200, 200, 0}};
    std::memcpy(gLabPcArrowPositions, positions, sizeof positions);
    std::memcpy(gLabPcArrowColors, colours, sizeof colours);
    for (int i = 0; i < LAB_PC_SUB_SCREENS; ++i) {
        gLabPcOptionLabels[i] = "A";
        gLabPcOptionHelp[i] = "B";
    }
    LabPanel panel{};
    panel.state = LAB_WIDGET_OPEN;
    gLabPcPanels = &panel;
    gLabPcPanelCount = 1;
    gLabPcSelectState = 3;
    // Both ends of the pulse are 120, so the arrows' alpha is a fixed number the test can expect.
    LabLib_TweenInit(&gLabPcArrowPulse, 0, 120, 120, 1, 1, 1, 1);

    Mark();
    LabPc_SelectDraw();
    const std::vector<DisplayCommand> drawn = Drawn();
    std::vector<std::pair<int, int>> corners;
    for (const TexRect& r : TexRects(drawn)) {
        if (r.y1 - r.y0 == 8 && r.x1 - r.x0 == 8) {
            corners.emplace_back(r.x0, r.y0);
        }
    }
    std::vector<std::pair<int, int>> want;
    std::vector<std::uint32_t> tints;
    const std::uint32_t alpha = 120;
    // Each arrow is drawn twice: first a black copy two pixels right and down, then the coloured
    // one over it. Arrow 0 gives (382, 143) with 0x00000078 and then (380, 141) with 0xFA0A0A78,
    // where 0x78 is the alpha 120.
    for (int i = 0; i < LAB_PC_ARROWS; ++i) {
        want.emplace_back(positions[i][0] + 2, positions[i][1] + 2);
        want.emplace_back(positions[i][0], positions[i][1]);
        tints.push_back(alpha);
        tints.push_back(std::uint32_t{colours[i][0]} << 24 | std::uint32_t{colours[i][1]} << 16 |
                        std::uint32_t{colours[i][2]} << 8 | alpha);
    }
    EXPECT_EQ(corners, want);
    std::vector<std::uint32_t> seen;
    for (const std::uint32_t c : EnvColors(drawn)) {
        // The low byte is the alpha, so this keeps the colours set with the pulse's 120 and drops
        // those of the rest of the screen.
        if ((c & 0xFF) == alpha && alpha != 255) {
            seen.push_back(c);
        }
    }
    EXPECT_EQ(seen, tints);

    // The panel is a local of this test, so the global pointer must be cleared before it goes out
    // of scope.
    gLabPcPanels = nullptr;
    gLabPcPanelCount = 0;
    gLabPcSelectState = 0;
    std::memset(gLabPcArrowPositions, 0, sizeof gLabPcArrowPositions);
    std::memset(gLabPcArrowColors, 0, sizeof gLabPcArrowColors);
    std::memset(gLabPcOptionLabels, 0, sizeof gLabPcOptionLabels);
    std::memset(gLabPcOptionHelp, 0, sizeof gLabPcOptionHelp);
}

TEST_F(LabPcDrawing, TheVeteransModelStandsStillBeforeItsCameraAndGrowsWithTheHelpPanel) {
    ModelView* view = ModelView_Create(nullptr, 100, 60);
    ASSERT_NE(view, nullptr);
    // The game's sine table, as its data would fill it.
    for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) {
        // A full turn is 4096 steps, so i = 1024 is a quarter turn and gives 1.0.
        gSineTable[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / 4096));
    }
    // A camera tree of the test's own: the views' geometry list is not set up here.
    SceneNode root{};
    SceneCamera cameraNode{};
    cameraNode.node.type = SCENE_CAMERA;
    root.firstChild = &cameraNode.node;
    view->cameraTree = &root;
    SceneCamera* camera = &cameraNode;
    camera->target = Vec3f{10.0f, 20.0f, 30.0f};
    LabPc_SetUpModelView(view);
    EXPECT_EQ(view->viewFlags & (MODEL_VIEW_MANUAL | MODEL_VIEW_SPIN), 0);
    EXPECT_EQ(view->clearColour, 0);
    Vec3f eye{};
    Vec3f_AddPolar(&camera->target, &eye, 1820, 0, 1250.0f);
    EXPECT_FLOAT_EQ(camera->eye.x, eye.x);
    EXPECT_FLOAT_EQ(camera->eye.y, eye.y);
    EXPECT_FLOAT_EQ(camera->eye.z, eye.z);
    const float dx = eye.x - 10.0f, dy = eye.y - 20.0f, dz = eye.z - 30.0f;
    // The expected eye comes from Vec3f_AddPolar itself, so the distance is measured separately:
    // the eye must be 1250 units from the target (10, 20, 30).
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 1250.0f, 0.1f);

    LabPanel panel{};
    gLabPcPanels = &panel;
    gLabPcPanelCount = 1;
    const std::int8_t steps = gLabWidgetSteps;
    // With eight steps the panel's counter reads as eighths of the way open, which gives the
    // growth table below round numbers. The previous value is restored at the end.
    gLabWidgetSteps = 8;
    // Every species drawn at 1.5 times its size.
    for (SpeciesDisplayEntry& e : gSpeciesDisplayTable) {
        e.scale = 150;
    }
    // The scale is the species' scale times the open part of the panel: 150 stands for 1.5, so
    // counter 4 of 8 gives 0.75 and counter 8 the full 1.5.
    const std::pair<std::int8_t, float> growth[] = {{0, 0.0f}, {4, 0.75f}, {8, 1.5f}};
    for (const auto& [counter, scale] : growth) {
        panel.counter = counter;
        LabPc_StepModel(view);
        // The counter is a std::int8_t, which a stream would print as a character, hence the cast
        // to int.
        EXPECT_FLOAT_EQ(view->scale, scale) << int(counter);
    }
    Species_ResetDisplayTableForTests();
    gLabWidgetSteps = steps;
    gLabPcPanels = nullptr;
    gLabPcPanelCount = 0;
    // The camera tree lives on this test's stack, so the view lets go of it before the views are
    // reset.
    view->cameraTree = nullptr;
    ModelView_ResetForTests();
    std::memset(gSineTable, 0, sizeof gSineTable);
}

TEST_F(LabPcDrawing, CursorsMarkTheMenuRowAndTheActiveListsBarUnlessATransitionRuns) {
    InstallImageGroup(MENU_HIGHLIGHT_GROUP, {{16, 15, 0, 2}});
    LabTwoPane layout{};
    layout.rowCount = 6;
    layout.rowStep = 34;
    const std::int16_t row[4] = {289, 72, 63, 38};
    // The bars' y is 0 here because the bar is drawn at the list's cursorY instead: 130 on the
    // left, 176 on the right.
    const std::int16_t leftBar[4] = {70, 0, 200, 22};
    const std::int16_t rightBar[4] = {367, 0, 199, 23};
    std::memcpy(&layout.values[LAB_TP_MENU_ROW], row, sizeof row);
    std::memcpy(&layout.values[LAB_TP_LEFT_BAR], leftBar, sizeof leftBar);
    std::memcpy(&layout.values[LAB_TP_RIGHT_BAR], rightBar, sizeof rightBar);
    gLabTwoPane = &layout;
    LabList left{};
    LabList right{};
    left.cursorY = 130;
    right.cursorY = 176;
    struct Box {
        int active, x, y, w, h, m;
    };
    struct Case {
        int side, onMenu, dialogDone, drawListCursor, transition;
        std::vector<Box> boxes;
    };
    // The row's y is that of the first row plus the chosen row times rowStep: 72 + 2 * 34 = 140.
    // The first number of a box tells whether it pulses.
    const Box pulsingRow{1, 289, 72 + 2 * 34, 63, 38, -2};
    const Box stillRow{0, 289, 72 + 2 * 34, 63, 38, -2};
    // The menu row is drawn in every case, but pulses only while the cursor is on the menu and no
    // dialog is open. The active list's bar joins it only off the menu, with the list cursor
    // wanted and no transition frames left.
    const Case cases[] = {
        {0, 1, 1, 1, 0, {pulsingRow}},
        {0, 1, 0, 1, 0, {stillRow}},
        {0, 0, 1, 1, 0, {stillRow, {1, 70, 130, 200, 22, 2}}},
        {1, 0, 1, 1, 0, {stillRow, {1, 367, 176, 199, 23, 2}}},
        {1, 0, 1, 1, 5, {stillRow}},
        {1, 0, 1, 0, 0, {stillRow}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "side " << c.side << " menu " << c.onMenu << " dialog " << c.dialogDone << " list "
                     << c.drawListCursor << " transition " << c.transition);
        gLabPcDialogDone = static_cast<std::uint32_t>(c.dialogDone);
        gLabTransition.framesLeft = static_cast<std::uint16_t>(c.transition);
        Menu_ResetForTests();
        Mark();
        LabTwoPane_DrawCursor(c.side, c.onMenu, 2, &left, &right, c.drawListCursor);
        const std::vector<DisplayCommand> drawn = Drawn();
        ASSERT_EQ(TexRects(drawn).size(), 4 * c.boxes.size());
        // The menu state is reset before both drawings, so the expected boxes start from the same
        // state as the drawn cursor and the two command lists can be compared whole.
        Menu_ResetForTests();
        Mark();
        for (const Box& b : c.boxes) {
            LabLib_DrawHighlightBox(b.active, b.x, b.y, b.w, b.h, b.m, b.m);
        }
        EXPECT_EQ(drawn, Drawn());
    }
    gLabTransition.framesLeft = 0;
    gLabPcDialogDone = 0;
}

} // namespace
} // namespace KorvaneTest
