// The rules editor's digit arrows over an arrow image of the test's own: above and below the
// digit under the sub-cursor, the lower one mirrored, both bobbing with a phase that moves each
// frame.

#include "../ui_library/UiDrawingFixture.h"

#include "game/core/GameMath.h"
#include "game/fragments/rules_editor/RulesEditor.h"
#include "game/graphics/Images.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

class RulesEditDrawing : public UiDrawingTest {
  protected:
    RulesEditDrawing() {
        Load([] {
            UiLib_LoadImageSetWithIcons();
            Image_LoadGroup(28);
        });
        std::memset(&gRulesEditWindowData, 0, sizeof gRulesEditWindowData);
        std::memset(&gRulesEdit, 0, sizeof gRulesEdit);
        gRulesEditWindowData.table[8].kind = 4;
        gRulesEditWindowData.table[8].rect = {20, 20, 600, 440};
        RulesEdit_ResetWindows();
        gRulesEditWindows.windows[8].flags = RULES_WINDOW_VISIBLE;
    }
    ~RulesEditDrawing() override {
        std::memset(&gRulesEditWindowData, 0, sizeof gRulesEditWindowData);
        std::memset(&gRulesEdit, 0, sizeof gRulesEdit);
    }
    std::vector<DisplayCommand> Frame() {
        Mark();
        RulesEdit_DrawWindows();
        return Rects(Drawn());
    }
    static std::vector<DisplayCommand> Arrows(int x, int rowY, int bob) {
        return Join({Rect(x - 11, rowY - 12 - bob, 32, 10, 0, 0, 1024, 1024),
                     Rect(x - 11, rowY + 26 + bob, 32, 10, 0, 9, 1024, -1024)});
    }
};

TEST_F(RulesEditDrawing, TheDigitArrowsFollowTheSubCursorAndBob) {
    // Levels: sub-cursor 0..2 the minimum's digits from 395, 3..5 the maximum's from 413 + 30.
    gRulesEdit.contentMode = 7;
    gRulesEdit.subCursor = 1;
    EXPECT_EQ(Frame(), Arrows(20 + 405, 20 + 92, 0));
    // An eighth of a turn later (the sine table's entry of the test's own): up by one pixel above,
    // down by one below.
    const float saved = gSineTable[8192 >> 4];
    gSineTable[8192 >> 4] = 0.75f;
    gRulesEdit.subCursor = 4;
    EXPECT_EQ(Frame(), Arrows(20 + 453, 20 + 92, 1));
    gSineTable[8192 >> 4] = saved;
    EXPECT_EQ(gRulesEditWindowData.bobPhase, 2 * 8192);
    // The cap's digits on its own row.
    gRulesEdit.contentMode = 8;
    gRulesEdit.subCursor = 2;
    gRulesEditWindowData.bobPhase = 0;
    EXPECT_EQ(Frame(), Arrows(20 + 464, 20 + 122, 0));
    // No arrows outside the digit modes, and the phase stays.
    gRulesEdit.contentMode = 6;
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(gRulesEditWindowData.bobPhase, 8192);
}

} // namespace
} // namespace KorvaneTest
