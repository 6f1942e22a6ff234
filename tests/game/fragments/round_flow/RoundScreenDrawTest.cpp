// The round screen's drawing over synthetic image groups, written into a frame of the test's own:
// nothing while the screen is inactive, each pass's set-up once whatever the number of its panels,
// the fill left out of small panels, the HP bars' widths, the current round's blink, the covers split
// over two loads, the shutters' scissors and the wide bracket around it all.

#include "RoundFixture.h"

#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/core/RomAssetTable.h"
#include "game/core/Screens.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include "support/GameGraphicsData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <functional>
#include <tuple>
#include <vector>

namespace KorvaneTest {
namespace {

using DrawnRect = std::tuple<int, int, int, int>;

// Draw coordinates are 12-bit fields in quarter pixels, so the division by 4 gives whole pixels
// and drops the fraction: a field of 124 and one of 125 both read as 31. The shift picks the upper
// coordinate (12) or the lower one (0) of a word.
int DrawField(std::uint64_t word, int shift) {
    return static_cast<int>((word >> shift) & 0xFFF) / 4;
}

// Texture rectangles (0xE4) and scissors (0xED) as x, y, width, height; fills (0xF6) likewise.
std::vector<DrawnRect> RectsOf(const std::vector<DisplayCommand>& list, std::uint32_t op) {
    // The rectangles come out in the order in which they were written, and the tests that compare
    // whole lists rely on that.
    std::vector<DrawnRect> out;
    for (const DisplayCommand& c : list) {
        if (c.w0 >> 24 != op) {
            continue;
        }
        // A scissor holds its upper left corner in the first word and its lower right in the
        // second. The two rectangle commands hold them the other way round, hence the two
        // branches.
        if (op == 0xED) {
            const int x = DrawField(c.w0, 12), y = DrawField(c.w0, 0);
            out.emplace_back(x, y, DrawField(c.w1, 12) - x, DrawField(c.w1, 0) - y);
        } else {
            const int x = DrawField(c.w1, 12), y = DrawField(c.w1, 0);
            const int inclusive = op == 0xF6 ? 1 : 0;
            out.emplace_back(x, y, DrawField(c.w0, 12) - x + inclusive, DrawField(c.w0, 0) - y + inclusive);
        }
    }
    return out;
}

// Collects the values of the render mode commands in written order. The whole first word is
// compared, not just its top byte, because the same opcode with another shift or length sets other
// mode bits, and those would spoil the counts.
std::vector<std::uint32_t> OtherModes(const std::vector<DisplayCommand>& list) {
    std::vector<std::uint32_t> out;
    for (const DisplayCommand& c : list) {
        if (c.w0 == 0xE200001Cu) {
            out.push_back(static_cast<std::uint32_t>(c.w1));
        }
    }
    return out;
}

// The environment colour is packed as RGBA, so the alpha is the low byte: 0x0A141E4D gives 77.
std::vector<std::uint32_t> EnvAlphas(const std::vector<DisplayCommand>& list) {
    std::vector<std::uint32_t> out;
    for (const DisplayCommand& c : list) {
        if (c.w0 >> 24 == 0xFB) {
            out.push_back(static_cast<std::uint32_t>(c.w1 & 0xFF));
        }
    }
    return out;
}

// A line of glyphs in one colour: the first glyph's x, its y, the count.
struct GlyphRun {
    int x, y, count;
    std::uint64_t colour;
    // The tests compare whole vectors of runs, so position, length and colour must all agree for
    // two runs to be equal.
    bool operator==(const GlyphRun&) const = default;
};
// Lets a failed comparison print runs in a readable form. The stream stays in hexadecimal once
// set, so std::dec is needed to keep the coordinates of the next run decimal.
std::ostream& operator<<(std::ostream& out, const GlyphRun& r) {
    return out << "{" << r.x << ", " << r.y << ", " << r.count << ", " << std::hex << r.colour << std::dec << "}";
}
// Colours as the set-colour commands carry them, RGBA from the high byte down. The shadow is grey
// at half alpha (0x80), the others are opaque.
constexpr std::uint64_t kRunWhite = 0xFFFFFFFFu, kRunShadow = 0x80808080u, kRunYellow = 0xFFFF00FFu;
constexpr std::uint64_t kRunRed = 0xD20000FFu;

// Drawn opens the graphics for a body and hands back the commands it wrote, Panel fills in a slot
// of the round screen, and TextRuns wraps Drawn to read the text back as runs of glyphs. The tests
// then check command words, not pixels.
class RoundScreenDraw : public RoundTest {
  protected:
    // Puts the groups that Drawn loads for every test. A test that needs a further group puts it
    // before it calls Drawn and loads it inside the body.
    RoundScreenDraw() {
        // Frame textures (81): 32 x 8 (corner tiles of 8), the outer frame's, the covers' 8 x 100.
        PutImages(81, ImageGroupFile({MakeImage(32, 8, 0, 2), MakeImage(32, 8, 0, 2), MakeImage(8, 100, 0, 2)}));
        PutImages(82, ImageGroupFile({MakeImage(8, 4, 0, 2), MakeImage(8, 8, 0, 2)}));
        PutImages(83, ImageGroupFile({MakeImage(32, 8, 0, 2), MakeImage(32, 8, 0, 2)}));
        PutImages(109, ImageGroupFile({MakeImage(30, 20, 0, 2), MakeImage(30, 20, 0, 2), MakeImage(30, 20, 0, 2)}));
    }

    // What the body writes with the images open, as written.
    std::vector<DisplayCommand> Drawn(const std::function<void()>& body) {
        // This comes first in Drawn, so the images and messages of a test have to be put before
        // the call. What the body does runs later, with the groups already loaded.
        Install();
        std::vector<DisplayCommand> written;
        OnGameThread([&] {
            Heap_PushTag(GAME_TAG('t', 'R', 'S', 'D'));
            RomAssetTable_Load();
            Assets_Init(ASSETS_IMAGES | ASSETS_MESSAGES);
            for (const int group : {81, 82, 83, 109}) {
                Image_LoadGroup(group);
            }
            Gfx_CreateDynamicBuffers(0x10000, 0);
            gDlCursor = gDlBuffers.buffers[0];
            // The target is local to this lambda, and the body runs while it is still alive.
            FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
            Gfx_SetRenderTarget(&gDlCursor, &target);
            // Marked after the render target is set, so that command set-up is not counted as the
            // body's. The inactive screen's test depends on this when it expects an empty list.
            const DisplayCommand* mark = gDlCursor;
            body();
            // The commands are copied out before the buffers are freed below, so the returned list
            // stays valid. The cast gives both ends of the range the same pointer type, which
            // assign needs to deduce its iterator.
            written.assign(mark, static_cast<const DisplayCommand*>(gDlCursor));
            Screen_ResetForTests();
            Assets_Forget();
            Gfx_FreeDynamicBuffers();
            Heap_PopTag(GAME_TAG('t', 'R', 'S', 'D'));
        });
        return written;
    }

    std::vector<GlyphRun> TextRuns(const std::vector<std::string>& texts, const std::function<void()>& body,
                                   std::vector<DisplayCommand>* written = nullptr);

    // Makes a slot a shown panel and returns it for further changes. Only the six fields below are
    // written: dx, index and part keep what they held, so a test sets those it depends on. It is
    // static so that bodies without any capture can call it.
    static RoundPanel& Panel(std::int32_t slot, std::int16_t type, std::int16_t x, std::int16_t y, std::int16_t w,
                             std::int16_t h) {
        RoundPanel& panel = gRoundScreen.panels[slot];
        panel.type = type;
        panel.life = ROUND_LIFE_SHOWN;
        panel.x = x;
        panel.y = y;
        panel.width = w;
        panel.height = h;
        return panel;
    }
};

TEST_F(RoundScreenDraw, AnInactiveScreenDrawsNothingNotEvenItsOverlays) {
    // Starts at a value the test does not expect, so the 0 checked below must have come from the
    // call.
    int32_t answer = -1;
    const auto written = Drawn([&] {
        // The panel, the overlay and the flight are all set up as if to be drawn. Only the active
        // flag is left out, so an empty list shows that the flag is checked ahead of them all.
        Panel(0, ROUND_PANEL_RECORD, 10, 10, 300, 200);
        gRoundScreen.overlayAAlpha = 255;
        gRoundScreen.flight.state = 3;
        gRoundScreen.flight.alpha = 255;
        answer = RoundScreen_Draw();
    });
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(written.empty());
}

TEST_F(RoundScreenDraw, EachPassSetsUpOnceWhateverTheNumberOfItsPanels) {
    // One panel and three must give the same list of modes. A set-up done per panel would pass
    // with one and fail with three.
    for (const int panels : {1, 3}) {
        SCOPED_TRACE(panels);
        int32_t answer = 0;
        const auto written = Drawn([&] {
            gRoundScreen.flags = ROUND_FLAG_ACTIVE;
            for (int i = 0; i < panels; ++i) {
                // A hidden panel between them is skipped.
                Panel(2 * i + 1, ROUND_PANEL_RECORD, 10, static_cast<std::int16_t>(10 + 100 * i), 300, 180);
            }
            // The shown panels take the odd slots 1, 3 and 5, so slot 2 lies after the only one or
            // between the first two. If the hidden panel were drawn, the rectangle count below
            // would be 27 too high.
            Panel(2, ROUND_PANEL_RECORD, 0, 0, 300, 180).life = ROUND_LIFE_HIDDEN;
            answer = RoundScreen_Draw();
        });
        EXPECT_EQ(answer, 1);
        // The fills, the outer frames, the inner frames, then overlays A and B.
        EXPECT_EQ(OtherModes(written), std::vector<std::uint32_t>(5, 0x0F0A4000u));
        // Per panel: a fill, an outer frame of 8 pieces, two dark boxes and two inner frames.
        const auto rects = RectsOf(written, 0xE4);
        // That is 27 rectangles for one panel and 81 for three, the 16 being two inner frames of 8
        // pieces each.
        EXPECT_EQ(rects.size(), static_cast<std::size_t>(panels * (1 + 8 + 2 + 16)));
        // The boxes of the panel at (10, 10): 21 right and 45 down, 39 narrower than its 300, the
        // second one 71 below the first. The next panels sit 100 lower each, so their boxes start
        // at y 155 and 255 and do not add to these counts.
        EXPECT_EQ(std::count(rects.begin(), rects.end(), DrawnRect{31, 55, 261, 57}), 1);
        EXPECT_EQ(std::count(rects.begin(), rects.end(), DrawnRect{31, 126, 261, 57}), 1);
    }
}

TEST_F(RoundScreenDraw, SmallPanelsKeepTheirFrameButGetNoFill) {
    struct Case {
        std::int16_t w, h;
        bool fill;
    };
    // A fill needs both sides above 10. The first two cases have one side at exactly 10 and the
    // other well above it, and 11 x 11 is the smallest square that passes.
    for (const Case& c : {Case{10, 40, false}, Case{40, 10, false}, Case{11, 11, true}, Case{60, 30, true}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        std::vector<DisplayCommand> fills, frames;
        Drawn([&] {
            RoundPanel& panel = Panel(0, ROUND_PANEL_MODE_BANNER, 100, 50, c.w, c.h);
            // A shift apart from x, to show that both passes add it: 100 + 4 = 104 for the frame.
            panel.dx = 4;
            const DisplayCommand* mark = gDlCursor;
            RoundScreen_DrawPanelFills();
            fills.assign(mark, static_cast<const DisplayCommand*>(gDlCursor));
            // The mark is moved between the two passes so that the fill's rectangle and the
            // frame's pieces, which share an opcode, end up in separate lists.
            mark = gDlCursor;
            RoundScreen_DrawPanelFrames();
            frames.assign(mark, static_cast<const DisplayCommand*>(gDlCursor));
        });
        const auto rects = RectsOf(fills, 0xE4);
        if (c.fill) {
            ASSERT_EQ(rects.size(), 1u);
            // The fill is inset by 5 on each side: x is 100 + 4 + 5 = 109, y is 50 + 5 = 55, and
            // an 11 x 11 panel keeps a fill of a single pixel.
            EXPECT_EQ(rects[0], (DrawnRect{109, 55, c.w - 10, c.h - 10}));
        } else {
            EXPECT_TRUE(rects.empty());
        }
        // The corners first: 8 x 8 tiles at the frame's four corners.
        const auto pieces = RectsOf(frames, 0xE4);
        ASSERT_GE(pieces.size(), 4u);
        EXPECT_EQ(pieces[0], (DrawnRect{104, 50, 8, 8}));
        // The corners keep their size even where they overlap. A panel 10 wide has its right
        // corner at 104 + 10 - 8 = 106, only 2 right of the left one.
        EXPECT_EQ(pieces[3], (DrawnRect{104 + c.w - 8, 50 + c.h - 8, 8, 8}));
    }
}

TEST_F(RoundScreenDraw, HpBarsScaleTo116AndSnapToFourAtFullOrTargetHp) {
    std::vector<DisplayCommand> written;
    Drawn([&] {
        RoundPanel& panel = Panel(0, ROUND_PANEL_RESULT_TEAM, 20, 30, 400, 200);
        RoundResultTeamPart& team = panel.part.result;
        team.count = 3;
        // Full HP, partway down (its target further), at its target; a fourth past the count.
        const std::int16_t shown[] = {30, 17, 10};
        const std::int16_t target[] = {30, 10, 10};
        for (int i = 0; i < 3; ++i) {
            // The bar is 116 * shown / 30 wide, rounded down. 30 gives 116; 17 gives 65, which
            // stays as it is because the bar is still moving; 10 gives 38, which has reached its
            // target and drops to 36, a multiple of 4.
            team.shownHp[i] = shown[i];
            team.targetHp[i] = target[i];
            team.maxHp[i] = 30;
        }
        // A member with full HP just past the count of 3. A loop over all the slots instead of the
        // count would add a fourth bar.
        team.shownHp[3] = team.maxHp[3] = 30;
        const DisplayCommand* mark = gDlCursor;
        RoundScreen_DrawHpBars();
        written.assign(mark, static_cast<const DisplayCommand*>(gDlCursor));
        // At 0 HP there is no bar.
        team.shownHp[0] = team.shownHp[1] = team.shownHp[2] = 0;
        mark = gDlCursor;
        RoundScreen_DrawHpBars();
        EXPECT_TRUE(RectsOf(std::vector<DisplayCommand>(mark, static_cast<const DisplayCommand*>(gDlCursor)), 0xE4)
                        .empty());
    });
    // The bars stand 135 apart, at 20, 155 and 290, and 176 below the panel's top.
    EXPECT_EQ(RectsOf(written, 0xE4),
              (std::vector<DrawnRect>{{20, 206, 116, 4}, {155, 206, 65, 4}, {290, 206, 36, 4}}));
}

TEST_F(RoundScreenDraw, TheCurrentRoundBlinksTenFramesUpAndTwentyDown) {
    std::vector<std::uint32_t> alphas;
    std::vector<DrawnRect> frame;
    Drawn([&] {
        RoundPanel& page = Panel(0, ROUND_PANEL_PAGE, 0, 100, 560, 150);
        page.part.page.entries = 4;
        page.part.page.currentPosition = 2;
        // Without the flag the blink does not move on.
        RoundScreen_DrawCurrentFrame();
        // The call just above ran without the flag. Had it moved the blink on, the first alpha
        // recorded below would be 25 and not 0.
        page.part.page.showCurrent = 1;
        // One pass of the loop is one drawn frame, since the blink advances with the drawing call
        // itself. The range runs to 30 to include the return to 0 after a full cycle of 10 + 20
        // frames.
        for (int t = 0; t <= 30; ++t) {
            const DisplayCommand* mark = gDlCursor;
            RoundScreen_DrawCurrentFrame();
            const std::vector<DisplayCommand> written(mark, static_cast<const DisplayCommand*>(gDlCursor));
            const auto env = EnvAlphas(written);
            ASSERT_EQ(env.size(), 1u);
            alphas.push_back(env[0]);
            if (t == 0) {
                frame = RectsOf(written, 0xE4);
            }
        }
    });
    // A failed ASSERT inside the body leaves only the body, and the test goes on from here.
    // Checking the count first keeps the indexing below within the vector.
    ASSERT_EQ(alphas.size(), 31u);
    // Up to frame 10 the values are 255 * t / 10 rounded down, so frame 1 gives 25. After that
    // they are 255 less 255 * (t - 10) / 20 rounded down: frame 11 gives 255 - 12 = 243 and frame
    // 20 gives 255 - 127 = 128.
    for (const auto& [t, alpha] : std::vector<std::pair<int, std::uint32_t>>{
             {0, 0}, {1, 25}, {9, 229}, {10, 255}, {11, 243}, {20, 128}, {29, 13}, {30, 0}}) {
        EXPECT_EQ(alphas[t], alpha) << "frame " << t;
    }
    // A 136 x 136 frame at the current entry's cell.
    ASSERT_EQ(frame.size(), 8u);
    // Cells are 134 apart, so position 2 starts 268 to the right, and the frame begins at 7 + 268
    // = 275. The far corner is 136 - 8 = 128 further on in both directions.
    EXPECT_EQ(frame[0], (DrawnRect{7 + 268, 105, 8, 8}));
    EXPECT_EQ(frame[3], (DrawnRect{7 + 268 + 128, 105 + 128, 8, 8}));
}

TEST_F(RoundScreenDraw, CoversSplitTheirLinesOverTwoLoads) {
    std::vector<DrawnRect> upper, lower;
    Drawn([&] {
        RoundPanel& page = Panel(0, ROUND_PANEL_PAGE, 0, 0, 560, 150);
        page.part.page.entries = 3;
        // Fully covered, half covered (49 of 100 lines), a cover within the lower load only (9 lines).
        page.part.page.cover[0] = 255;
        page.part.page.cover[1] = 127;
        page.part.page.cover[2] = 25;
        const DisplayCommand* mark = gDlCursor;
        RoundScreen_DrawCovers(1);
        upper = RectsOf(std::vector<DisplayCommand>(mark, static_cast<const DisplayCommand*>(gDlCursor)), 0xE4);
        mark = gDlCursor;
        RoundScreen_DrawCovers(0);
        lower = RectsOf(std::vector<DisplayCommand>(mark, static_cast<const DisplayCommand*>(gDlCursor)), 0xE4);
    });
    // The texture's last lines from the cell's top: lines 62.. in the upper pass, the rest below.
    EXPECT_EQ(upper, (std::vector<DrawnRect>{{11, 9 + 62, 8, 38}, {145, 9 + 11, 8, 38}, {279, 9, 8, 9}}));
    // Only two entries: the third cover has no line below 62 and so writes no rectangle here.
    EXPECT_EQ(lower, (std::vector<DrawnRect>{{11, 9, 8, 62}, {145, 9, 8, 11}}));
}

TEST_F(RoundScreenDraw, ShuttersClipToTheirCellUntilFullyClosed) {
    std::vector<DrawnRect> scissors;
    Drawn([&] {
        RoundPanel& team = Panel(0, ROUND_PANEL_TEAM, 0, 0, 600, 200);
        team.part.team.count = 3;
        // An open shutter writes no scissor at all, which is why the expected list starts with
        // member 1.
        team.part.team.cover[0] = 0;
        team.part.team.cover[1] = 102;
        // Fully closed, this member is drawn under the whole screen's scissor. That one has to be
        // written before it, or member 1's clip would still hold.
        team.part.team.cover[2] = 255;
        const DisplayCommand* mark = gDlCursor;
        RoundScreen_DrawShutters();
        scissors = RectsOf(std::vector<DisplayCommand>(mark, static_cast<const DisplayCommand*>(gDlCursor)), 0xED);
    });
    // Member 1's cell (135, 16), the image's 30 x 20; member 2 and after the pass the whole screen.
    EXPECT_EQ(scissors, (std::vector<DrawnRect>{{135, 16, 30, 20}, {0, 0, 320, 240}, {0, 0, 320, 240}}));
}

TEST_F(RoundScreenDraw, TheWideBracketMovesTheScreenByTwiceTheMargin) {
    for (const std::int32_t margin : {54, 0}) {
        SCOPED_TRACE(margin);
        // Static so that the lambda below can read the margin without capturing it, as only a
        // lambda without captures converts to a plain function pointer.
        static std::int32_t sDrawMargin;
        sDrawMargin = margin;
        GameApplication app{};
        app.Port_WideMarginPixels = [] { return sDrawMargin; };
        Game_InstallApplication(&app);
        const auto written = Drawn([&] {
            gRoundScreen.flags = ROUND_FLAG_ACTIVE;
            Panel(0, ROUND_PANEL_RECORD, 10, 10, 300, 180);
            RoundScreen_Draw();
        });
        // The application is a local of this loop, so it is taken out before any check that could
        // leave the test early and before the next round builds another.
        Game_InstallApplication(nullptr);
        ASSERT_FALSE(written.empty());
        // Each line checks both directions: with a margin the bracket's commands must be the first
        // and the last, and with margin 0 they must not be there.
        EXPECT_EQ(written.front().w0 == 0x520003u, margin > 0);
        EXPECT_EQ(written.back().w0 == 0x520000u, margin > 0);
        // The first dark box, moved by twice the margin in the wide form (0x37 and its corners).
        bool moved = false;
        // Stops one short of the end, because each step also looks at the command that follows.
        // The x there is in quarter pixels in a wider field than the ordinary 12 bits; 31 + 2 * 54
        // = 139 is expected.
        for (std::size_t i = 0; i + 1 < written.size(); ++i) {
            moved = moved || (written[i].w0 >> 24 == 0x37 && ((written[i + 1].w0 >> 2) & 0x3FFFFF) == 31u + 108u);
        }
        const auto rects = RectsOf(written, 0xE4);
        EXPECT_EQ(moved, margin > 0);
        // In the wide form the box must not also appear as an ordinary rectangle at its old place,
        // so the count drops from 1 to 0.
        EXPECT_EQ(std::count(rects.begin(), rects.end(), DrawnRect{31, 55, 261, 57}), margin > 0 ? 0 : 1);
    }
}

TEST_F(RoundScreenDraw, CursorsStandAtTheirMenuKindsRowOrTheRecordsPrompt) {
    PutImages(MENU_CURSOR_GROUP, ImageGroupFile({MakeImage(8, 8, 0, 2)}));
    struct Case {
        std::int16_t type, kind;
        int x, y;
    };
    // Panels at (100, 50), cursor row 1.
    const Case cases[] = {
        {ROUND_PANEL_MENU, 0, 130, 84},    {ROUND_PANEL_MENU, 1, 162, 125}, {ROUND_PANEL_MENU, 4, 162, 125},
        {ROUND_PANEL_MENU, 5, 130, 94},    {ROUND_PANEL_MENU, 7, 130, 84},  {ROUND_PANEL_MENU, 8, 100, 75},
        {ROUND_PANEL_CONTINUE, 0, 160, 269},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " kind " << c.kind);
        const auto written = Drawn([&] {
            Image_LoadGroup(MENU_CURSOR_GROUP);
            Menu_ResetForTests();
            RoundPanel& panel = Panel(0, c.type, 100, 50, 300, 200);
            panel.part.menu.kind = c.kind;
            panel.part.menu.cursor = 1;
            // The row is set both in the panel and on the screen, so a menu and the continue panel
            // each find row 1 wherever they read it.
            gRoundScreen.cursorRow = 1;
            RoundScreen_DrawCursors();
        });
        // The list must hold exactly one rectangle, the 8 x 8 cursor. With kind 0 it stands 30
        // right and 34 down from the panel's corner, with kind 1 it is 62 and 75.
        EXPECT_EQ(RectsOf(written, 0xE4), (std::vector<DrawnRect>{{c.x, c.y, 8, 8}}));
    }
}

TEST_F(RoundScreenDraw, TheFlyingEmblemSpinsItsColoursAndTurnsUpsideDown) {
    PutImages(85, ImageGroupFile({MakeImage(16, 16, 0, 2), MakeImage(16, 16, 0, 2)}));
    struct Case {
        int frame;
        std::uint64_t prim;
        bool flipped;
    };
    // Emblem 1's colours 30, 90 and 150 in red: f / 3 of the way to the second, then (f - 3) / 6.
    for (const Case& c : {Case{0, 0x1E0000FFu, false}, Case{2, 0x460000FFu, false}, Case{5, 0x6E0000FFu, false},
                          Case{6, 0x780000FFu, true}, Case{9, 0x960000FFu, true}}) {
        SCOPED_TRACE(c.frame);
        std::vector<DisplayCommand> written;
        Drawn([&] {
            Image_LoadGroup(85);
            // Only red is set, so the expected colours have 0 in green and blue. Frame 2 gives 30
            // + 60 * 2 / 3 = 70 (0x46), frame 5 gives 90 + 60 * 2 / 6 = 110 (0x6E), and frame 9
            // reaches 150 (0x96).
            gRoundColourRows[1][0][0] = 30;
            gRoundColourRows[1][1][0] = 90;
            gRoundColourRows[1][2][0] = 150;
            gRoundSpinImages[c.frame] = 1;
            EmblemFlight flight{};
            flight.emblem = 1;
            // The frame number is in the upper 16 bits. The added half frame must change neither
            // the colour nor the image, so the fraction has to be dropped.
            flight.spinPhase = c.frame << 16 | 0x8000;
            flight.x = 200;
            flight.y = 100;
            // At alpha 0 nothing is drawn.
            EmblemFlight_Draw(&flight);
            EXPECT_TRUE(RectsOf(std::vector<DisplayCommand>(gDlBuffers.buffers[0], gDlCursor), 0xE4).empty());
            flight.alpha = 77;
            // The drawing at alpha 0 lies before this mark, so whatever it wrote does not reach
            // the checks below.
            const DisplayCommand* mark = gDlCursor;
            EmblemFlight_Draw(&flight);
            written.assign(mark, static_cast<const DisplayCommand*>(gDlCursor));
        });
        EXPECT_EQ(EnvAlphas(written), std::vector<std::uint32_t>{77});
        const auto prim = std::find_if(written.begin(), written.end(), [](const DisplayCommand& d) {
            return d.w0 >> 24 == 0xFA;
        });
        ASSERT_NE(prim, written.end());
        EXPECT_EQ(prim->w1, c.prim);
        const auto rect = std::find_if(written.begin(), written.end(), [](const DisplayCommand& d) {
            return d.w0 >> 24 == 0xE4;
        });
        // The test reads the second command after the rectangle, so the list must reach that far.
        ASSERT_LT(rect + 2, written.end());
        // A texture rectangle's third command carries the steps: a negative t step upside down.
        EXPECT_EQ((rect[2].w1 & 0x8000) != 0, c.flipped);
    }
}

TEST_F(RoundScreenDraw, TheAwardedEmblemWaitsForTheFlightThenFadesIn) {
    PutImages(86, ImageGroupFile({MakeImage(16, 16, 0, 2)}));
    struct Case {
        std::uint16_t flight;
        std::size_t drawn;
        bool fading;
    };
    // The same two emblems are drawn in three flight states: state 3 shows one, state 5 adds the
    // other with a blend of its own, and state 6 draws both alike.
    for (const Case& c : {Case{3, 1, false}, Case{5, 2, true}, Case{6, 2, false}}) {
        SCOPED_TRACE(c.flight);
        const auto written = Drawn([&] {
            Image_LoadGroup(86);
            Panel(0, ROUND_PANEL_EMBLEMS, 0, 0, 600, 200).part.emblems = {2, 1};
            gRoundScreen.flight.state = c.flight;
            gRoundScreen.flight.alpha = 200;
            RoundScreen_DrawEmblems();
        });
        EXPECT_EQ(RectsOf(written, 0xE4).size(), c.drawn);
        const auto modes = OtherModes(written);
        EXPECT_EQ(std::count(modes.begin(), modes.end(), 0x00504240u), c.fading ? 1 : 0);
        if (c.fading) {
            const auto prim = std::find_if(written.begin(), written.end(), [](const DisplayCommand& d) {
                return d.w0 >> 24 == 0xFA;
            });
            ASSERT_NE(prim, written.end());
            // The new emblem's alpha is what the flight's leaves over: 255 - 200 = 55.
            EXPECT_EQ(prim->w1 & 0xFF, 55u);
        }
    }
}

// A charset of 'A' only, its glyphs 6 pixels apart.
std::vector<std::uint8_t> MenuCharset() {
    // A 16-byte header followed by two tables of 96 bytes, at the offsets 16 and 112 written
    // below. Characters count from the space (0x20), so 'A' is entry 33 and byte 49 is the only
    // table entry that is not 0.
    std::vector<std::uint8_t> h(16 + 96 + 96, 0);
    h[0] = 1;
    h[3] = 2;
    h[7] = 16;
    h[11] = 16 + 96;
    h[16 + 'A' - 0x20] = 1;
    return h;
}

TEST_F(RoundScreenDraw, MenuOptionsAreShadowedAndColouredByCursorAndState) {
    std::vector<std::string> texts(40, "");
    texts[16] = "AAAA";
    texts[20] = "A";
    texts[21] = "AA";
    texts[22] = "AAA";
    const auto runs = TextRuns(texts, [] {
        // Kind 1: the header and the options at (100, 50); the cursor on the last, the second disabled.
        RoundMenuOption options[3] = {{1, 0, 20, 0, 0}, {0, 1, 21, 0, 0}, {1, 0, 22, 0, 0}};
        RoundPanel& panel = Panel(0, ROUND_PANEL_MENU, 100, 40, 300, 200);
        // Kind 1 with the cursor on option 2 of 3. The options are a local array that the panel
        // points to, so the drawing has to happen inside this body.
        panel.part.menu = {1, 2, 3, 0, options};
        RoundScreen_DrawTexts();
    });
    constexpr std::uint64_t kGrey = 0x808080FFu;
    // The header centred on the panel (250, 52), its shadow 2 down and right; the options from
    // (200, 90) 25 apart (the glyphs sit a pixel left of the pen).
    const std::vector<GlyphRun> expected = {
        {243, 54, 4, kRunShadow}, {241, 52, 4, kRunWhite},  {201, 92, 1, kRunShadow},  {199, 90, 1, kRunWhite},
        {201, 117, 2, kRunShadow}, {199, 115, 2, kGrey},    {201, 142, 3, kRunShadow}, {199, 140, 3, kRunYellow},
    };
    // The order matters too: each shadow comes before its text, so that the text is drawn over it.
    // Four glyphs 4 apart are 16 wide, hence the header's pen at 250 - 8 = 242 and its first glyph
    // at 241.
    EXPECT_EQ(runs, expected);
}

// The texts the body draws over message group 18 as given, in fonts 4 and 8 whose
// glyphs sit 4 apart (every character but 'A' draws glyph 0), numbers printed as they are. The
// body's commands go into the written list too.
std::vector<GlyphRun> RoundScreenDraw::TextRuns(const std::vector<std::string>& texts,
                                                const std::function<void()>& body,
                                                std::vector<DisplayCommand>* written) {
    PutMessages(18, texts);
    GameApplication app{};
    app.Lang_GetTextRomAddress = [](std::uint32_t, std::uint32_t) -> std::uint32_t { return 0; };
    Game_InstallApplication(&app);
    std::vector<std::uint8_t> font(2 + 3 * 24 * 20, 0x11);
    std::memset(font.data(), 6, 2);
    // Font 4's cells are 16 x 16.
    std::vector<std::uint8_t> small(2 + 3 * 16 * 16, 0x11);
    std::memset(small.data(), 6, 2);
    std::vector<GlyphRun> runs;
    const auto all = Drawn([&] {
        Message_LoadGroup(18);
        // The doubled percent sign is for snprintf itself, which leaves "%d" in the buffer.
        std::snprintf(gMessageNumberFormat, sizeof gMessageNumberFormat, "%%d");
        // The charset lives until the end of this lambda and the fonts longer still, so they
        // outlast both the body and the reset of the text below.
        const std::vector<std::uint8_t> charset = MenuCharset();
        Charset_Install(charset.data(), static_cast<std::uint32_t>(charset.size()));
        Text_Init(0, 0);
        Text_InstallFont(8, font.data(), static_cast<std::uint32_t>(font.size()));
        Text_InstallFont(4, small.data(), static_cast<std::uint32_t>(small.size()));
        const DisplayCommand* mark = gDlCursor;
        body();
        // Text starts white and leaves out a colour it already has.
        std::uint64_t colour = kRunWhite;
        for (const DisplayCommand* c = mark; c < gDlCursor; ++c) {
            // Either colour command sets the colour for the glyphs after it, so the last one seen
            // before a glyph counts.
            if (c->w0 >> 24 == 0xFB || c->w0 >> 24 == 0xFA) {
                colour = c->w1;
            }
            // Glyph rectangles are a pixel narrower than their cells; the tests' images are 20 wide.
            const int width = DrawField(c->w0, 12) - DrawField(c->w1, 12);
            if (c->w0 >> 24 != 0xE4 || (width != 23 && width != 15)) {
                continue;
            }
            const int x = DrawField(c->w1, 12), y = DrawField(c->w1, 0);
            // A glyph joins the run only if it follows exactly: a run of 4 from x 241 goes on at
            // 257, on the same line and in the same colour. A gap, a new line or a shadow starts a
            // new run.
            if (!runs.empty() && runs.back().y == y && runs.back().colour == colour &&
                runs.back().x + 4 * runs.back().count == x) {
                ++runs.back().count;
            } else {
                runs.push_back({x, y, 1, colour});
            }
        }
        Text_ResetForTests();
        gMessageNumberFormat[0] = '\0';
    });
    // The application is a local of this function and must not stay installed after it returns.
    Game_InstallApplication(nullptr);
    if (written != nullptr) {
        *written = all;
    }
    return runs;
}

TEST_F(RoundScreenDraw, TheSeriesImagePushesTheTitleRightByHalfItsWidthPlusTwo) {
    PutImages(284, ImageGroupFile({MakeImage(20, 10, 0, 2)}));
    std::vector<std::string> texts(100, "");
    texts[57] = "AAAAAA"; // the first room's title
    texts[76] = "A#01";   // the round line of a room's round but the last
    for (const int series : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "series " << series);
        RoundRecord block{};
        block.modeCode = 0x301;
        block.room = 5;
        block.round = 9;
        block.series = static_cast<std::uint8_t>(series);
        std::vector<DisplayCommand> written;
        const auto runs = TextRuns(texts, [&] {
            Image_LoadGroup(284);
            RoundState state{};
            state.block = &block;
            state.lineupCount = 12;
            // The state is local to the body, so the pointer is set for this one drawing and
            // cleared again before the body ends.
            gRoundScreen.state = &state;
            Panel(0, ROUND_PANEL_TITLE, 100, 40, 300, 80);
            RoundScreen_DrawTexts();
            gRoundScreen.state = nullptr;
        }, &written);
        // Centred on x 250: the title 24 wide (moved by e = 12 with the series), the line "A10" 12.
        const int title = series != 0 ? 249 : 237;
        EXPECT_EQ(runs, (std::vector<GlyphRun>{{title + 2, 62, 6, kRunShadow},
                                               {title, 60, 6, kRunWhite},
                                               {245, 90, 3, kRunShadow},
                                               {243, 88, 3, kRunWhite}}));
        const auto rects = RectsOf(written, 0xE4);
        const bool image = std::find(rects.begin(), rects.end(), DrawnRect{226, 58, 20, 10}) != rects.end();
        EXPECT_EQ(image, series != 0);
        const auto modes = OtherModes(written);
        EXPECT_EQ(std::count(modes.begin(), modes.end(), 0x0F0A7008u), series);
    }
}

TEST_F(RoundScreenDraw, TheRecordPanelNamesTheComputerAndNumbersThePlayers) {
    std::vector<std::string> texts(20, "");
    texts[8] = "AAAA";
    texts[9] = "#01AA";
    texts[10] = "#01A#02";
    texts[11] = "AAAAAAA";
    texts[12] = "#02";
    struct Case {
        std::int16_t players, slots[2];
        int count; // of the second side's player text
    };
    // Slot numbers of 1, 2 and 3 digits tell the two arguments apart.
    for (const Case& c : {Case{1, {9, 0}, 4}, Case{2, {9, 99}, 6}}) {
        SCOPED_TRACE(testing::Message() << c.players << " players");
        const auto runs = TextRuns(texts, [&] {
            RoundPanel& panel = Panel(0, ROUND_PANEL_RECORD, 100, 40, 300, 200);
            // The computer's side keeps a player count and a second slot that must not show.
            panel.part.record = {{2, c.players}, {{0xFF, 3}, {c.slots[0], c.slots[1]}}, {1234, 5}};
            RoundScreen_DrawTexts();
        });
        // The slot 0xFF makes the first side the computer, with the 7 glyphs of text 11. The
        // numbers end at the same x: 1234 starts at 335 and 5 at 347, and both end at 351.
        EXPECT_EQ(runs, (std::vector<GlyphRun>{{241, 53, 4, kRunWhite},
                                               {152, 103, 7, kRunWhite},
                                               {335, 103, 4, kRunWhite},
                                               {152, 174, c.count, kRunWhite},
                                               {347, 174, 1, kRunWhite}}));
    }
}

TEST_F(RoundScreenDraw, TheContinueRecordShowsTheSavedRunInRed) {
    PutImages(285, ImageGroupFile({MakeImage(20, 10, 0, 2)}));
    std::vector<std::string> texts(100, "");
    texts[40] = "AA";          // the prompt lines
    texts[41] = "AAA";
    texts[50] = "#01";         // the saved continues
    texts[51] = "AAAA";
    texts[52] = "AAAAA";
    texts[55] = "AAAAAA";
    texts[57] = "AAAAAAAAA";   // the first room's name
    texts[75] = "AA#01";       // a cup round but the last two
    texts[76] = "AAA#01";      // a room's round but the last
    texts[83] = "AAAAAAA";     // the mode's titles: a cup's, the rooms'
    texts[90] = "AAAAAAAA";    // the first class's name
    texts[94] = "AAAAAAAAAA";
    struct Case {
        std::uint16_t mode;
        std::int16_t room;
        std::uint8_t series;
        std::int16_t cursor;
        int title, roomText, line;
    };
    // The first case is a cup mode, below 256, with a series and the cursor on the second prompt.
    // The second is a room mode without a series and with the cursor on the first. Together they
    // take both sides of each choice.
    for (const Case& c : {Case{0x001, 1, 1, 1, 7, 8, 3}, Case{0x305, 5, 0, 0, 10, 9, 4}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        std::vector<DisplayCommand> written;
        const auto runs = TextRuns(texts, [&] {
            Image_LoadGroup(285);
            RoundState state{};
            // The header is an array of bytes with two 16-bit values at offsets 0 and 2. Copying
            // them in needs no alignment and keeps the machine's own byte order.
            std::memcpy(state.continueHeader, &c.mode, 2);
            std::memcpy(state.continueHeader + 2, &c.room, 2);
            state.continueHeader[4] = c.series;
            state.continueHeader[5] = 2;  // the round, of
            state.continueHeader[6] = 42; // continues left
            state.continueHeader[7] = 5;  // rounds
            gRoundScreen.state = &state;
            gRoundScreen.cursorRow = c.cursor;
            gRoundPromptTexts[0] = 40;
            gRoundPromptTexts[1] = 41;
            Panel(0, ROUND_PANEL_CONTINUE, 100, 40, 340, 300);
            RoundScreen_DrawTexts();
            gRoundScreen.state = nullptr;
        }, &written);
        std::vector<GlyphRun> expected = {
            {153, 50, 4, kRunWhite}, {153, 186, 5, kRunWhite}, {257, 301, 6, kRunWhite},
            {201, 228, 2, c.cursor == 0 ? kRunYellow : kRunWhite},
            {201, 259, 3, c.cursor == 1 ? kRunYellow : kRunWhite},
            {191, 82, c.title, kRunRed}, {191, 104, c.roomText, kRunRed}, {191, 126, c.line, kRunRed},
        };
        // Only the cup mode shows the continues left, here the two digits of 42. They are drawn
        // last, so their run goes at the end of the list.
        if (c.mode < 256) {
            expected.push_back({404, 148, 2, kRunWhite});
        }
        EXPECT_EQ(runs, expected);
        const auto rects = RectsOf(written, 0xE4);
        const bool image = std::find(rects.begin(), rects.end(), DrawnRect{167, 80, 20, 10}) != rects.end();
        // The image stands left of the title, which stays at x 191 with or without it, unlike in
        // the title panel.
        EXPECT_EQ(image, c.series != 0);
    }
}

TEST_F(RoundScreenDraw, PanelTextsStandAtTheirOffsetsInTheirAlphas) {
    std::vector<std::string> texts(10, "AAAAA");
    texts[4] = "A"; // the second emblem row's labels
    texts[5] = "AA";
    texts[6] = "AAA";
    texts[7] = "AAAA";
    // Static, so the lambdas in the table can name them without a capture, and arrays, so that
    // they are writable characters.
    static char name[] = "AAA", second[] = "AA", message[] = "AAAA";
    struct Case {
        const char* what;
        std::function<void(RoundPanel&)> set;
        std::vector<GlyphRun> runs;
    };
    const Case cases[] = {
        {"team panel: the side's two offsets",
         [](RoundPanel& p) {
             p.type = ROUND_PANEL_TEAM;
             p.index = 0;
             p.part.team.name = name;
             p.part.team.second = second;
             gRoundSideLayout[0][0][0].textX = 10, gRoundSideLayout[0][0][0].textY = 20;
             gRoundSideLayout[0][0][0].secondX = 30, gRoundSideLayout[0][0][0].secondY = 50;
         },
         {{109, 60, 3, kRunWhite}, {129, 90, 2, kRunWhite}}},
        {"result panel: fading with its glow",
         [](RoundPanel& p) {
             p.type = ROUND_PANEL_RESULT_TEAM;
             p.index = 1;
             p.part.result.name = name;
             p.part.result.second = second;
             // The text's alpha is 255 less the glow: 255 - 55 = 200, the 0xC8 in the expected
             // colours.
             p.part.result.glowB = 55;
             gRoundSideLayout[1][1][0].textX = 12, gRoundSideLayout[1][1][0].textY = 22;
             gRoundSideLayout[1][1][0].secondX = 32, gRoundSideLayout[1][1][0].secondY = 52;
         },
         {{111, 62, 3, 0xFFFFFFC8u}, {131, 92, 2, 0xFFFFFFC8u}}},
        {"message box fully grown",
         [](RoundPanel& p) {
             p.type = ROUND_PANEL_MESSAGE;
             // The text shows at its offset from the panel, 100 + 16 less the glyph's one pixel,
             // once the box has its full size. The 200 here equals the panel's height; with 199 in
             // the next case no text is drawn, whatever its alpha.
             p.part.message = {100, 300, 50, 200, 16, 24, 128, message};
         },
         {{115, 64, 4, 0xFFFFFF80u}}},
        {"message box still growing",
         [](RoundPanel& p) {
             p.type = ROUND_PANEL_MESSAGE;
             p.part.message = {100, 300, 50, 199, 16, 24, 128, message};
         },
         {}},
        {"message box grown, its text not yet faded in",
         [](RoundPanel& p) {
             p.type = ROUND_PANEL_MESSAGE;
             p.part.message = {100, 300, 50, 200, 16, 24, 0, message};
         },
         {}},
        {"second emblem row: its labels in their colours",
         [](RoundPanel& p) {
             p.type = ROUND_PANEL_EMBLEMS;
             p.index = 3;
             // Gives each label three values of its own, from 10, 20, 30 for the first to 100,
             // 110, 120 for the last, so a mixed-up row or channel shows in the colour. The labels
             // differ in length as well, and stand 133 apart.
             for (int i = 0; i < 4; ++i) {
                 for (int k = 0; k < 3; ++k) {
                     gRoundLabelColours[1][i][k] = static_cast<std::uint8_t>(10 * (3 * i + k + 1));
                 }
             }
         },
         {{172, 198, 1, 0x0A141EFFu}, {305, 198, 2, 0x28323CFFu}, {438, 198, 3, 0x46505AFFu},
          {571, 198, 4, 0x646E78FFu}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto runs = TextRuns(texts, [&] {
            // The type given here is only a start: each case sets its own type and part before the
            // texts are drawn.
            c.set(Panel(0, ROUND_PANEL_TEAM, 100, 40, 300, 200));
            RoundScreen_DrawTexts();
        });
        EXPECT_EQ(runs, c.runs);
    }
}

} // namespace
} // namespace KorvaneTest
