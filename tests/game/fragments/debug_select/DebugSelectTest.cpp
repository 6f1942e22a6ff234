// The debug select's cursor over the game's rows and the host's, its rows' places and its drifting
// wallpaper; and the tool tables the state-11 handler finds each tool by.

#include "../../GameFixtures.h"

#include "game/audio/SoundCues.h"
#include "game/core/Application.h"
#include "game/core/DebugTools.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/academy_editor/AcademyEditor.h"
#include "game/fragments/ai_editor/AiEditor.h"
#include "game/fragments/battle_record_editor/BattleRecordEditor.h"
#include "game/fragments/cart_creature_editor/CartMonEditor.h"
#include "game/fragments/clock_editor/ClockEditor.h"
#include "game/fragments/debug_select/DebugSelect.h"
#include "game/fragments/item_fill/ItemFill.h"
#include "game/fragments/layout_viewer/LayoutViewer.h"
#include "game/fragments/message_checker/MessageChecker.h"
#include "game/fragments/model_viewer/ModelViewer.h"
#include "game/fragments/music_player/MusicPlayer.h"
#include "game/fragments/picture_viewer/PictureViewer.h"
#include "game/fragments/progress_editor/ProgressEditor.h"
#include "game/fragments/registered_team_editor/RegisteredEditor.h"
#include "game/fragments/mon_display_editor/MonDisplayEditor.h"
#include "game/fragments/sram_editor/SramEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

std::vector<std::int32_t> sCues;

class DebugSelectInput : public ::testing::Test {
  protected:
    DebugSelectInput() {
        Pad_ResetForTests();
        sCues.clear();
        Sound_SetCueListenerForTests([](std::int32_t cue) { sCues.push_back(cue); });
        UseHostEntries(3);
    }
    ~DebugSelectInput() override {
        Sound_SetCueListenerForTests(nullptr);
        Game_InstallApplication(nullptr);
        Pad_ResetForTests();
        gDebugSelect = DebugSelectState{};
    }

    static void UseHostEntries(std::int32_t n) {
        static std::int32_t sCount = 0;
        sCount = n;
        GameApplication app{};
        app.PortDebug_GetEntryCount = [] { return sCount; };
        Game_InstallApplication(&app);
    }

    // One frame of the choosing state from the cursor; the next state.
    static std::int32_t Frame(std::int32_t cursor, std::uint16_t repeated, std::uint16_t pressed = 0) {
        gDebugSelect.cursor = cursor;
        gPadStates[0].repeated = repeated;
        gPadStates[0].pressed = pressed;
        return DebugSelect_HandleInput(DEBUG_SELECT_CHOOSING);
    }
};

TEST_F(DebugSelectInput, TheCursorWrapsOverTheGameAndHostRowsAndEachMovePlaysTheCursorCue) {
    constexpr std::uint16_t kUp = PAD_BUTTON_D_UP;
    constexpr std::uint16_t kDown = PAD_BUTTON_D_DOWN;
    const struct {
        std::int32_t from;
        std::uint16_t repeated;
        std::int32_t to;
    } cases[] = {
        {0, kUp, 18},   {18, kDown, 0}, {5, kDown, 6},  {5, kUp, 4},
        // Both held: up, then down.
        {5, kUp | kDown, 5}, {0, kUp | kDown, 0},
        // A cursor past the last row (an item beyond the rows) moves onto them.
        {19, kUp, 18},  {19, kDown, 0}, {7, 0, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " buttons " << c.repeated);
        sCues.clear();
        EXPECT_EQ(Frame(c.from, c.repeated), DEBUG_SELECT_CHOOSING);
        EXPECT_EQ(gDebugSelect.cursor, c.to);
        EXPECT_EQ(sCues, c.to != c.from ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{});
    }
    UseHostEntries(0);
    EXPECT_EQ(DebugSelect_LastRow(), 15) << "without the host's entries";
    Frame(0, kUp);
    EXPECT_EQ(gDebugSelect.cursor, 15);
}

TEST_F(DebugSelectInput, AChoosesTheRowAndBLeavesEachWithItsCueAndAFadeOut) {
    EXPECT_EQ(Frame(6, 0, PAD_BUTTON_A), DEBUG_SELECT_FADING_OUT);
    EXPECT_EQ(gDebugSelect.cursor, 6);
    EXPECT_EQ(Frame(6, 0, PAD_BUTTON_B), DEBUG_SELECT_FADING_OUT);
    EXPECT_EQ(gDebugSelect.cursor, -1);
    // A before B; a move in the same frame still counts.
    EXPECT_EQ(Frame(3, PAD_BUTTON_D_DOWN, PAD_BUTTON_A | PAD_BUTTON_B), DEBUG_SELECT_FADING_OUT);
    EXPECT_EQ(gDebugSelect.cursor, 4);
    EXPECT_EQ(sCues, (std::vector<std::int32_t>{2, 3, 1, 2}));
    // Without a screen the fades count as done at once.
    EXPECT_EQ(DebugSelect_HandleInput(DEBUG_SELECT_FADING_IN), DEBUG_SELECT_CHOOSING);
}

TEST(DebugSelectRows, TenRowsAColumnTwentySixPixelsApart) {
    const struct {
        std::int32_t row, x, y;
    } cases[] = {{0, 160, 70}, {9, 160, 304}, {10, 480, 70}, {15, 480, 200}, {18, 480, 278}};
    for (const auto& c : cases) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        DebugSelect_RowPosition(c.row, &x, &y);
        EXPECT_EQ(x, c.x) << c.row;
        EXPECT_EQ(y, c.y) << c.row;
    }
}

// A texture rectangle as drawn: its first pixel, its size and its texture origin (1/32 texel).
struct Rect {
    int x, y, w, h, s, t;
    bool operator==(const Rect&) const = default;
};

std::vector<Rect> RectsOf(const std::vector<DisplayCommand>& commands) {
    std::vector<Rect> out;
    for (std::size_t i = 0; i + 1 < commands.size(); ++i) {
        if ((commands[i].w0 >> 24) != 0xE4) {
            continue;
        }
        const DisplayCommand& c = commands[i];
        const int x1 = static_cast<int>((c.w0 >> 14) & 0x3FF);
        const int y1 = static_cast<int>((c.w0 >> 2) & 0x3FF);
        const int x0 = static_cast<int>((c.w1 >> 14) & 0x3FF);
        const int y0 = static_cast<int>((c.w1 >> 2) & 0x3FF);
        const std::uint64_t origin = commands[i + 1].w1;
        out.push_back({x0, y0, x1 - x0, y1 - y0, static_cast<int>((origin >> 16) & 0xFFFF),
                       static_cast<int>(origin & 0xFFFF)});
    }
    return out;
}

// The wallpaper: eight strips of the view's picture, each on a 5 x 5 grid of 128-pixel cells over
// the 640 x 480 screen, one pixel further up and one texel further along each frame.
TEST(DebugSelectWallpaper, DriftsUpAndSidewaysAPixelAFrameAndWraps) {
    FrameList frame(0x40000);
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    Gfx_SetRenderTarget(&gDlCursor, &target);
    std::vector<std::uint16_t> picture(128 * 128);
    gDebugSelect = DebugSelectState{};
    gDebugSelect.image = picture.data();

    DisplayCommand* mark = gDlCursor;
    DebugSelect_DrawBackground();
    const std::vector<Rect> first = RectsOf(frame.Since(mark));
    // Rows from 384 on show only strips 0..5 of the fourth cell row.
    ASSERT_EQ(first.size(), 5u * (3 * 8 + 6));
    for (int tx = 0; tx < 5; ++tx) {
        for (int strip = 0; strip < 8; ++strip) {
            const Rect cell{128 * tx, 128 + 16 * strip, 128, 16, 0, 0};
            EXPECT_NE(std::find(first.begin(), first.end(), cell), first.end()) << tx << " " << strip;
        }
    }
    EXPECT_EQ(gDebugSelect.textureOffset, 1);
    EXPECT_EQ(gDebugSelect.scroll, -1);

    mark = gDlCursor;
    DebugSelect_DrawBackground();
    const std::vector<Rect> second = RectsOf(frame.Since(mark));
    const Rect moved{128, 127, 128, 16, 32, 0};
    EXPECT_NE(std::find(second.begin(), second.end(), moved), second.end());
    // The top strip lost its first row above the screen: its texture starts a row further down.
    const Rect clipped{256, 0, 128, 15, 32, 32};
    EXPECT_NE(std::find(second.begin(), second.end(), clipped), second.end());

    gDebugSelect.textureOffset = 127;
    gDebugSelect.scroll = -127;
    DebugSelect_DrawBackground();
    EXPECT_EQ(gDebugSelect.textureOffset, 0);
    EXPECT_EQ(gDebugSelect.scroll, 0);
    gDebugSelect = DebugSelectState{};
    Gfx_ResetScissor();
}

TEST(DebugToolTables, SlotsComeFromTheConsoleBaseAndEveryToolEntryMatchesItsRow) {
    EXPECT_EQ(DebugTools_SlotOfBase(0x8F000000u), 0xE0u);
    EXPECT_EQ(DebugTools_SlotOfBase(0x88000000u), 0x70u);
    const FragmentRegistryEntry* entries[] = {
        &gDebugSelectFragment,     &gModelViewerFragment,          &gLayoutViewerFragment,
        &gCartMonEditorFragment,   &gSramEditorFragment,           &gAcademyEditorFragment,
        &gAiEditorFragment,        &gProgressEditorFragment,       &gSpeciesDisplayEditorFragment,
        &gMusicPlayerFragment,     &gPictureViewerFragment,        &gRegisteredEditorFragment,
        &gBattleRecordEditorFragment, &gMessageCheckerFragment,    &gClockEditorFragment,
        &gItemFillFragment,
    };
    for (const FragmentRegistryEntry* e : entries) {
        SCOPED_TRACE(e->name);
        const DebugToolSlot* row = DebugTools_FindSlot(DebugTools_SlotOfBase(e->consoleBase));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->romStart, e->romOffset);
        EXPECT_EQ(row->romEnd, e->romEnd);
        EXPECT_NE(e->entry, nullptr);
    }
    // Every item with a tool finds its row; item 14 has none, and only item 4 needs a cartridge.
    for (std::int32_t item = 1; item < DEBUG_ITEM_COUNT; ++item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(DebugItemTable[item][0] == 0, item == 14);
        EXPECT_EQ(DebugItemTable[item][1], item == 4 ? 1 : 0);
        if (DebugItemTable[item][0] != 0) {
            EXPECT_NE(DebugTools_FindSlot(DebugItemTable[item][0]), nullptr);
        }
    }
}

} // namespace
} // namespace KorvaneTest
