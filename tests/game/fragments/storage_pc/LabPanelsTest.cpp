// The storage PC's wipe panels frame by frame at both video rates, and the two-pane layout's open
// and close order.

#include "../storage_library/StorageFixture.h"

#include "game/core/Video.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcStorage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// The panel callbacks are lambdas without captures, so their log lives at file scope; the fixture
// clears it for each test.
std::vector<std::string> sPanelLog;

class LabPanels : public StorageTest {
  protected:
    LabPanels() { sPanelLog.clear(); }
    ~LabPanels() override {
        LabPanel_FreeSet();
        LabPanel_ResetForTests();
        Video_SetFramesPerSecondForTests(0);
    }
    static void AtRate(int fps) {
        // The rate comes first, so that the widgets are set up for it.
        Video_SetFramesPerSecondForTests(fps);
        LabLib_InitWidgets();
    }
};

TEST_F(LabPanels, PanelsGrowAsABarThenInHeightAtEitherRate) {
    struct Case {
        int fps;
        std::uint32_t style;
        // Drawn width x height of each frame after the delay frame, until open.
        std::vector<std::pair<int, int>> shapes;
    };
    // A panel grows from 14 x 12, for half its frames in width and then for half in height. At 60
    // that is 4 + 4 frames: 200 / 4 = 50 wider, then 100 / 4 = 25 higher a frame. At 50 it is 3 +
    // 3: steps of 66.7 round to 81, 147 and 214, and steps of 33.3 to 45, 79 and 112.
    const Case cases[] = {
        {60, 0, {{64, 12}, {114, 12}, {164, 12}, {214, 12}, {214, 37}, {214, 62}, {214, 87}, {214, 112}}},
        {50, 0, {{81, 12}, {147, 12}, {214, 12}, {214, 45}, {214, 79}, {214, 112}}},
    };
    for (const Case& c : cases) {
        AtRate(c.fps);
        LabPanel_AllocSet(1);
        gLabPcPanels[0].style = c.style;
        // The last argument, 1, gives the one delay frame that is stepped next; the short
        // animation below passes 0 and starts at once.
        LabPanel_Set(0, 100, 50, 214, 112, [] { sPanelLog.push_back("opened"); }, nullptr, 1);
        LabPanel_Step(0);
        EXPECT_EQ(gLabPcPanels[0].counter, 0) << "the delay frame shows nothing";
        for (std::size_t f = 0; f < c.shapes.size(); ++f) {
            // Checked before each step, so the callback has to come with the last shape and no
            // sooner.
            EXPECT_TRUE(sPanelLog.empty()) << c.fps << " frame " << f;
            LabPanel_Step(0);
            const LabRect& d = gLabPcPanels[0].drawn;
            EXPECT_EQ((std::pair<int, int>{d.w, d.h}), c.shapes[f]) << c.fps << " frame " << f;
            // The middle stays at 207: a bar 64 wide, for example, has to start at x 175.
            EXPECT_EQ(d.x + d.w / 2, 100 + 214 / 2) << "centred";
        }
        EXPECT_EQ(sPanelLog, std::vector<std::string>{"opened"}) << c.fps;
        EXPECT_EQ(gLabPcPanels[0].state, LAB_WIDGET_OPEN);

        // Closing runs the shapes back and then calls back.
        gLabPcPanels[0].closed = [] { sPanelLog.push_back("closed"); };
        // Closing has no delay frame, so as many steps as there are shapes free the panel.
        LabPanel_Advance(0, 0);
        for (std::size_t f = 0; f < c.shapes.size(); ++f) {
            LabPanel_Step(0);
        }
        EXPECT_EQ(gLabPcPanels[0].state, LAB_WIDGET_FREE) << c.fps;
        EXPECT_EQ(sPanelLog.back(), "closed");
        sPanelLog.clear();
    }
    // The short animation takes four frames at both rates.
    for (const int fps : {60, 50}) {
        AtRate(fps);
        LabPanel_AllocSet(1);
        gLabPcPanels[0].style = LAB_STYLE_ROUNDED;
        LabPanel_Set(0, 100, 50, 214, 112, nullptr, nullptr, 0);
        for (int f = 0; f < 4; ++f) {
            EXPECT_NE(gLabPcPanels[0].state, LAB_WIDGET_OPEN) << fps;
            LabPanel_Step(0);
        }
        EXPECT_EQ(gLabPcPanels[0].state, LAB_WIDGET_OPEN) << fps;
    }
}

TEST_F(LabPanels, TwoPaneLayoutOpensAndClosesInItsOrder) {
    AtRate(60);
    // Each panel takes four values: x, y, width and height. The left pane's begin at index 4, so
    // its 63 is the target.x checked further down.
    int16_t values[LAB_TWO_PANE_VALUES] = {44, 319, 553, 130, 63, 72, 213, 242};
    values[LAB_TP_RIGHT_PANE] = 360;
    values[LAB_TP_RIGHT_PANE + 1] = 72;
    values[LAB_TP_RIGHT_PANE + 2] = 213;
    values[LAB_TP_RIGHT_PANE + 3] = 242;
    const int16_t row[4] = {289, 72, 63, 38};
    std::copy(row, row + 4, values + LAB_TP_MENU_ROW);
    // Six rows, 34 apart, make the menu 38 + 34 x 5 = 208 high. The exit callback frees the panel
    // set, so it has to log the states before that.
    LabTwoPane_Init(values, 6, 34, [] {
        for (std::uint32_t p = 0; p < 4; ++p) {
            sPanelLog.push_back("exit with panel " + std::to_string(p) + " state " +
                                std::to_string(gLabPcPanels[p].state));
        }
        LabPanel_FreeSet();
    });
    ASSERT_NE(gLabTwoPane, nullptr);
    EXPECT_EQ(gLabPcPanels[LAB_PANE_MENU].target.h, 38 + 34 * 5) << "the menu column holds every row";
    EXPECT_EQ(gLabPcPanels[LAB_PANE_LEFT].state, LAB_WIDGET_FREE);

    std::vector<std::string> opened;
    for (int frame = 1; frame <= 20; ++frame) {
        LabTwoPane_StepAll();
        for (std::uint32_t p = 0; p < 4; ++p) {
            if (gLabPcPanels[p].state == LAB_WIDGET_OPEN && gLabPcPanels[p].counter == gLabWidgetSteps) {
                opened.push_back(std::to_string(frame) + ":" + std::to_string(p));
            }
        }
        // The log is compared in frame 8, when panels 0 and 1 have just opened; an earlier opening
        // or a pane already open would add an entry.
        if (frame == 8) {
            EXPECT_EQ(opened, (std::vector<std::string>{"8:0", "8:1"}));
        }
    }
    EXPECT_EQ(gLabPcPanels[LAB_PANE_LEFT].state, LAB_WIDGET_OPEN) << "the panes open after the bottom panel";
    EXPECT_EQ(gLabPcPanels[LAB_PANE_RIGHT].state, LAB_WIDGET_OPEN);
    EXPECT_EQ(gLabPcPanels[LAB_PANE_LEFT].target.x, 63);

    LabTwoPane_Close();
    std::vector<int> closedAt(4, 0);
    int exitFrame = 0;
    for (int frame = 1; frame <= 40 && gLabTwoPane != nullptr; ++frame) {
        // Noted before the step, so that it names the frame in which the layout disappears. The
        // exit in that step also frees the panels, hence the null check in the loop below.
        exitFrame = frame;
        LabTwoPane_StepAll();
        for (std::uint32_t p = 0; gLabPcPanels != nullptr && p < 4; ++p) {
            if (closedAt[p] == 0 && gLabPcPanels[p].state == LAB_WIDGET_FREE) {
                closedAt[p] = frame;
            }
        }
    }
    EXPECT_EQ(gLabTwoPane, nullptr) << "the layout goes after the exit";
    // With the eight steps of this rate the panes are gone in frame 10 and the exit comes in frame
    // 18.
    EXPECT_EQ(closedAt[LAB_PANE_LEFT], 2 + gLabWidgetSteps) << "the panes close two frames after the request";
    EXPECT_EQ(closedAt[LAB_PANE_LEFT], closedAt[LAB_PANE_RIGHT]);
    // Bottom and menu, stepped after the left pane, begin to shrink in the next frame.
    EXPECT_EQ(exitFrame, closedAt[LAB_PANE_LEFT] + gLabWidgetSteps);
    EXPECT_EQ(sPanelLog, (std::vector<std::string>{"exit with panel 0 state 0", "exit with panel 1 state 0",
                                                   "exit with panel 2 state 0", "exit with panel 3 state 0"}));
}

TEST_F(LabPanels, MenuModeTakesTheDpadFromThePanes) {
    LabList a{};
    LabList b{};
    // The bits 0xF00 are the ones menu mode takes away and gives back, while 0x00C stands for
    // flags it must leave alone. The mode starts at 7 so that the write of 1 shows.
    a.flags = b.flags = 0xF0C;
    std::uint32_t mode = 7;
    LabTwoPane_SetMenuMode(1, &mode, &a, &b);
    EXPECT_EQ(mode, 1u);
    EXPECT_EQ(a.flags, 0x00C);
    EXPECT_EQ(b.flags, 0x00C);
    LabTwoPane_SetMenuMode(0, &mode, &a, &b);
    EXPECT_EQ(a.flags, 0xF0C);
}

} // namespace
} // namespace KorvaneTest
