// The exchange's drawing read back as display-list words: the scene's mirrored pairs scaled by the
// zoom, tall pictures in strips that fit the texture memory, the carriers in two halves with
// their mirrored frames, the icons and their trails, and the surface's scrolling; the partner
// chooser's shaded boxes, arrows and cursor; the confirm and save screens' icons, arrows and cursor.

#include "../lab_library/LabFixture.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/fragments/exchange/Exchange.h"
#include "game/fragments/exchange/ExchangeChooser.h"
#include "game/fragments/exchange/ExchangeConfirm.h"
#include "game/fragments/exchange/ExchangeScene.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/graphics/MenuElements.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

// Puts the exchange's shared records back to a known start before each test, then marks the
// display list so that Written() yields only what the draw call under test adds. A test sets the
// globals that the drawing reads, such as gExchangeScene, gExchangeChooser or gExchangeConfirm,
// calls one draw function and compares the decoded commands. A test that draws more than once
// calls Mark() again, or the earlier commands would be counted too.
class ExchangeDrawTest : public LabTest {
  protected:
    ExchangeDrawTest() {
        gExchange = ExchangeFlow{};
        Exchange_ResetScene();
        Mark();
    }
    ~ExchangeDrawTest() override { Exchange_ResetForTests(); }
};

// A filled rectangle as the command holds it (the lower-right corner just outside it), with the alpha of
// the primitive colour before it.
using Fill = std::array<int, 5>;
// Walks the commands in order and carries the last primitive alpha forward, so several fills after
// one colour command all report that alpha. Coordinates are 12-bit fields in quarter pixels, hence
// the division by 4; the upper-left corner sits in the second word and the lower-right in the
// first.
std::vector<Fill> Fills(const std::vector<DisplayCommand>& commands) {
    std::vector<Fill> fills;
    // Stays -1 for a fill with no primitive colour before it, a value no real alpha can take.
    int alpha = -1;
    const auto x = [](std::uint64_t w) { return static_cast<int>((w >> 12) & 0xFFF) / 4; };
    const auto y = [](std::uint64_t w) { return static_cast<int>(w & 0xFFF) / 4; };
    for (const DisplayCommand& c : commands) {
        if ((c.w0 >> 24) == 0xFA)
            alpha = static_cast<int>(c.w1 & 0xFF);
        if ((c.w0 >> 24) == 0xF6)
            fills.push_back({x(c.w1), y(c.w1), x(c.w0), y(c.w0), alpha});
    }
    return fills;
}

// Offsets are scaled and the origin is not: x is 10 + 100 * 1.5 = 160 and 10 + 200 * 1.5 = 310, y
// is 20 + 10 * 1.5 = 35. The 40 by 20 picture covers 60 by 30 pixels, so the texture step is 1024
// / 1.5, rounded to 683. The copy starts at its last texel, 39, in units of 1/32, and steps
// backwards.
TEST_F(ExchangeDrawTest, AMirroredPairIsScaledByTheZoomAndTheCopyRunsBackwards) {
    InstallImageGroup(326, {{40, 20, 0, 2}});
    Exchange_DrawMirroredPair(Image_Get(326, 0), 10, 20, 100, 200, 10, 1.5f);
    EXPECT_EQ(TexRects(Written()), (std::vector<TexRect>{{0, 160, 35, 220, 65, 0, 0, 683, 683},
                                                         {0, 310, 35, 370, 65, 39 * 32, 0, -683, 683}}));
}

// A row takes 228 * 2 = 456 bytes, so the 4096 bytes of texture memory hold 8 whole rows, and half
// of them, when two textures share it, holds 4. The 20 rows therefore split as 8 + 8 + 4 or as
// five strips of 4.
TEST_F(ExchangeDrawTest, TallPicturesGoInStripsThatFitTheTextureMemory) {
    // 228 16-bit texels a row: 8 rows a strip, 4 with a second texture.
    InstallImageGroup(327, {{228, 20, 0, 2}, {228, 20, 0, 2}});
    struct Case {
        bool second;
        std::vector<int> rows;
    };
    for (const Case& c : {Case{false, {8, 8, 4}}, Case{true, {4, 4, 4, 4, 4}}}) {
        SCOPED_TRACE(c.second);
        Mark();
        Exchange_DrawStrips(Image_Get(327, 0), c.second ? Image_Get(327, 1) : nullptr, 0, 0, 0, 228, 1.0f, 0,
                            228, 0);
        const std::vector<TexRect> rects = TexRects(Written());
        // Each strip gives two rectangles, the picture and its mirrored copy, drawn from the same
        // load; that is why the load count below does not double with them.
        ASSERT_EQ(rects.size(), 2 * c.rows.size());
        int y = 0;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(rects[2 * i], (TexRect{0, 0, y, 228, y + c.rows[i], 0, 0, 1024, 1024}));
            EXPECT_EQ(rects[2 * i + 1], (TexRect{0, 228, y, 456, y + c.rows[i], 227 * 32, 0, -1024, 1024}));
            y += c.rows[i];
        }
        const std::size_t loads = OfOp(Written(), 0xF3).size();
        EXPECT_EQ(loads, c.rows.size() * (c.second ? 2 : 1)) << "one load a strip, two with a second texture";
    }
}

// With 16 frames, the last four are 12 to 15, so frame 3 is drawn plainly and frame 13 mirrored,
// starting from texel 15. At a scale of 0.75 the step is 1024 / 0.75 = 1365 and the lower half
// begins at 50 + 4 * 0.75 = 53.
TEST_F(ExchangeDrawTest, ACarrierIsDrawnInTwoHalvesMirroredForItsLastFourFramesAndNotOffScreen) {
    std::vector<LabImage> frames(16, LabImage{16, 8, 0, 2});
    InstallImageGroup(325, frames);
    Exchange_DrawCarrier(100, 50, 3, 0.75f);
    EXPECT_EQ(TexRects(Written()), (std::vector<TexRect>{{0, 100, 50, 116, 54, 0, 0, 1365, 1365},
                                                         {0, 100, 53, 116, 57, 0, 0, 1365, 1365}}));
    Mark();
    Exchange_DrawCarrier(100, 50, 13, 1.0f);
    const std::vector<TexRect> mirrored = TexRects(Written());
    ASSERT_EQ(mirrored.size(), 2u);
    EXPECT_EQ(mirrored[0].s, 15 * 32);
    EXPECT_EQ(mirrored[0].dsdx, -1024);
    // The first positions wholly outside a 640 by 480 screen, one for each edge: a 16 by 8 picture
    // at x = -16 ends exactly at 0, and at y = -8 likewise.
    for (const auto& at : {std::pair{640, 0}, std::pair{0, 480}, std::pair{-16, 0}, std::pair{0, -8}}) {
        Mark();
        Exchange_DrawCarrier(at.first, at.second, 0, 1.0f);
        EXPECT_TRUE(Written().empty()) << at.first << ", " << at.second;
    }
}

TEST_F(ExchangeDrawTest, AFlyingIconLeavesTrailsFadingWithTheirLife) {
    ExchangeIconFlight& f = gExchangeFlights[1];
    f.state = EXCHANGE_FLIGHT_FLYING;
    f.x = 300;
    f.y = 90;
    f.alpha = 255;
    // The two live trails lie in slots 2 and 5 although the count is 2, so drawing must look
    // through the slots and not stop after the first two.
    f.trails[2] = ExchangeTrail{310, 90, 20};
    f.trails[5] = ExchangeTrail{320, 90, 4};
    f.trailCount = 2;
    Exchange_DrawIcons();
    EXPECT_EQ(TexRects(Written()), (std::vector<TexRect>{{0, 300, 90, 360, 150, 0, 0, 683, 683},
                                                         {0, 310, 90, 370, 150, 0, 0, 683, 683},
                                                         {0, 320, 90, 380, 150, 0, 0, 683, 683}}));
    // The icon comes first, then the trails in slot order. A life of 20 gives full alpha, and a
    // life of 4 gives 255 * 4 / 20 = 51, which is 0x33.
    EXPECT_EQ(EnvColors(Written()), (std::vector<std::uint32_t>{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFF33u}));
}

// Rendering itself advances the scroll, so one call moves each value once. Both ends of the range
// are crossed: 31.5 + 0.75 = 32.25 wraps to 0.25, and 1.0 - 2.5 = -1.5 wraps to 30.5.
TEST_F(ExchangeDrawTest, TheSurfaceScrollsAndWrapsWithin32) {
    gExchangeScene.flags = EXCHANGE_SCENE_SIDES | EXCHANGE_SCENE_LIT;
    gExchangeScene.scroll[0] = 31.5f;
    gExchangeScene.scroll[1] = 30.0f;
    gExchangeScene.scroll[2] = 1.0f;
    Exchange_RenderSurface();
    EXPECT_FLOAT_EQ(gExchangeScene.scroll[0], 0.25f);
    EXPECT_FLOAT_EQ(gExchangeScene.scroll[1], 3.75f);
    EXPECT_FLOAT_EQ(gExchangeScene.scroll[2], 30.5f);
    const std::vector<TexRect> rects = TexRects(Written());
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], (TexRect{1, 0, 0, 32, 32, 0, 0, 1024, 1024}));
}

TEST_F(ExchangeDrawTest, ThePiecesOverTheBackgroundWaitWhileTheChooserIsUp) {
    InstallImageGroup(327, {{32, 8, 0, 2}});
    InstallImageGroup(326, {{16, 8, 0, 2}, {16, 8, 0, 2}, {16, 8, 0, 2}});
    InstallImageGroup(330, {{16, 8, 0, 2}});
    gExchangeScene.zoom = 1.0f;
    // The main flow holds this state for as long as the chooser is up, waiting for it to close.
    gExchange.mainState = EXCHANGE_CHOOSER_CLOSED;
    Exchange_DrawScene();
    EXPECT_EQ(TexRects(Written()).size(), 2u) << "the background only";
    Mark();
    gExchange.mainState = EXCHANGE_TITLE;
    Exchange_DrawScene();
    // Background, glow, upper piece, the band's top piece and the side pieces: a pair each.
    EXPECT_EQ(TexRects(Written()).size(), 10u);
}

TEST_F(ExchangeDrawTest, TheChooserShadesItsCandidateBoxesWhileChoosingAndThePartnersOnceItMoves) {
    InstallImageGroup(324, {{12, 16, 0, 2}});
    InstallImageGroup(MENU_CURSOR_GROUP, {{16, 16, 0, 2}});
    ExchangeChooserState& c = gExchangeChooser;
    c.phase = EXCHANGE_CHOOSING;
    // The cursor counts from 0, so 2 is the third candidate, whose box starts at x = 397.
    c.cursor = 2;
    gLabWidgets[1].state = LAB_WIDGET_OPEN;
    gExchange.sidePorts[1] = EXCHANGE_NO_PORT;
    // Candidates 1 and 3 hold a cartridge, 2 none.
    gExchangeFigures[0].port = 0;
    gExchangeFigures[1].port = 2;
    gExchangeFigures[2].port = -1;
    gExchangeFigures[3].port = 3;
    Exchange_ChooserDraw();
    // The first fill is the player's own box. The candidates follow 142 pixels apart, with alpha
    // 170 where there is a cartridge and 100 where the port is -1.
    EXPECT_EQ(Fills(Written()), (std::vector<Fill>{{84, 108, 283, 184, 170},
                                                   {113, 235, 243, 365, 170},
                                                   {255, 235, 385, 365, 100},
                                                   {397, 235, 527, 365, 170}}));
    // The arrows between the cards, the right one mirrored; the cursor under the third candidate.
    EXPECT_EQ(TexRects(Written()),
              (std::vector<TexRect>{{0, 290, 104, 302, 112, 0, 0, 1024, 1024},
                                    {0, 338, 104, 350, 112, 11 * 32, 0, -1024, 1024},
                                    {0, 290, 112, 302, 120, 0, 8 * 32, 1024, 1024},
                                    {0, 338, 112, 350, 120, 11 * 32, 8 * 32, -1024, 1024},
                                    {0, 407, 317, 423, 333, 0, 0, 1024, 1024}}));
    // The second side still has no port here, so it is the phase alone that swaps the candidate
    // boxes for the partner's.
    for (const std::uint32_t phase : {EXCHANGE_MOVING, EXCHANGE_CONFIRMING}) {
        SCOPED_TRACE(phase);
        c.phase = phase;
        Mark();
        Exchange_ChooserDraw();
        EXPECT_EQ(Fills(Written()), (std::vector<Fill>{{84, 108, 283, 184, 170}, {357, 108, 556, 184, 170}}))
            << "the partner's box, no candidates and no cursor";
        EXPECT_EQ(TexRects(Written()).size(), 4u);
    }
}

TEST_F(ExchangeDrawTest, TheConfirmScreenShowsBothIconsTheArrowsAndTheCursorOnItsOption) {
    InstallImageGroup(324, {{12, 16, 0, 2}});
    InstallImageGroup(MENU_CURSOR_GROUP, {{16, 16, 0, 2}});
    ExchangeConfirm confirm{};
    confirm.mode = 0;
    confirm.option = 1;
    gExchangeConfirm = &confirm;
    gExchange.confirmState = EXCHANGE_CONFIRM_MENU;
    Exchange_ConfirmDraw();
    const std::vector<DisplayCommand> written = Written();
    // Each side's 40-texel icon at 64 pixels, its own pixels loaded.
    const std::vector<TexRect> rects = TexRects(written);
    // Two icons, four arrow pieces (each 16-row arrow is drawn as two 8-row parts) and the cursor.
    // An icon's step is 1024 * 40 / 64 = 640.
    ASSERT_EQ(rects.size(), 7u);
    EXPECT_EQ(rects[0], (TexRect{0, 145, 96, 209, 160, 0, 0, 640, 640}));
    EXPECT_EQ(rects[1], (TexRect{0, 429, 96, 493, 160, 0, 0, 640, 640}));
    std::vector<std::uint64_t> images;
    for (const DisplayCommand& c : OfOp(written, 0xFD))
        images.push_back(c.w1);
    ASSERT_GE(images.size(), 2u);
    // The icons must be the first pictures loaded, the player's side before the partner's, for
    // these indices to hold.
    EXPECT_EQ(images[0], reinterpret_cast<std::uintptr_t>(gExchangeSides[0].icon));
    EXPECT_EQ(images[1], reinterpret_cast<std::uintptr_t>(gExchangeSides[1].icon));
    EXPECT_EQ(rects[2], (TexRect{0, 290, 140, 302, 148, 0, 0, 1024, 1024}));
    EXPECT_EQ(rects[3], (TexRect{0, 338, 140, 350, 148, 11 * 32, 0, -1024, 1024}));
    EXPECT_EQ(rects[6], (TexRect{0, 234, 387, 250, 403, 0, 0, 1024, 1024})) << "the cursor on no";
}

TEST_F(ExchangeDrawTest, TheSaveScreensCursorFollowsItsMenuAndGoesWhileWriting) {
    InstallImageGroup(324, {{12, 16, 0, 2}});
    InstallImageGroup(MENU_CURSOR_GROUP, {{16, 16, 0, 2}});
    ExchangeConfirm confirm{};
    // Mode 1 is the save screen, which draws no arrows; mode 0 above is the confirm screen, which
    // does.
    confirm.mode = 1;
    confirm.option = 2;
    confirm.menuX = 200;
    gExchangeConfirm = &confirm;
    struct Case {
        const char* name;
        std::uint8_t widget;
        std::uint32_t state;
        std::vector<TexRect> after;
    };
    // The writing case keeps the window open, so only the state can hide the cursor there. In the
    // first case the cursor's x follows the menu: 200 + 23 = 223.
    const Case cases[] = {
        {"the menu open",
         LAB_WIDGET_OPEN,
         EXCHANGE_CONFIRM_MENU,
         {{0, 223, 350, 239, 366, 0, 0, 1024, 1024}}},
        {"writing", LAB_WIDGET_OPEN, EXCHANGE_CONFIRM_WRITING, {}},
        {"the menu not open yet", 0, EXCHANGE_CONFIRM_WAIT, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gLabWidgets[2].state = c.widget;
        gExchange.confirmState = c.state;
        Mark();
        Exchange_ConfirmDraw();
        std::vector<TexRect> rects = TexRects(Written());
        ASSERT_GE(rects.size(), 2u) << "both icons, no arrows";
        EXPECT_EQ(rects[0].x0, 145);
        EXPECT_EQ(rects[1].x0, 429);
        // Dropping the two icons leaves just the cursor or nothing; the size check above must come
        // first, since erasing past the end is undefined.
        rects.erase(rects.begin(), rects.begin() + 2);
        EXPECT_EQ(rects, c.after);
    }
    gExchange.confirmState = EXCHANGE_CONFIRM_IDLE;
    Mark();
    Exchange_ConfirmDraw();
    EXPECT_TRUE(Written().empty()) << "nothing once idle";
}

} // namespace
} // namespace KorvaneTest
