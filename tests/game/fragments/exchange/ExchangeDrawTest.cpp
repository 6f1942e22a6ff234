// The exchange scene's drawing read back as display-list words: the mirrored pairs scaled by the
// zoom, tall pictures in strips that fit the texture memory, the carriers in two halves with
// their mirrored frames, the icons and their trails, and the surface's scrolling.

#include "../lab_library/LabFixture.h"

#include "game/fragments/exchange/Exchange.h"
#include "game/fragments/exchange/ExchangeScene.h"
#include "game/fragments/lab_library/LabData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

class ExchangeDrawTest : public LabTest {
  protected:
    ExchangeDrawTest() {
        gExchange = ExchangeFlow{};
        Exchange_ResetScene();
        Mark();
    }
    ~ExchangeDrawTest() override { gExchangeScene = ExchangeScene{}; }
};

TEST_F(ExchangeDrawTest, AMirroredPairIsScaledByTheZoomAndTheCopyRunsBackwards) {
    InstallImageGroup(326, {{40, 20, 0, 2}});
    Exchange_DrawMirroredPair(Image_Get(326, 0), 10, 20, 100, 200, 10, 1.5f);
    EXPECT_EQ(TexRects(Written()), (std::vector<TexRect>{{0, 160, 35, 220, 65, 0, 0, 683, 683},
                                                         {0, 310, 35, 370, 65, 39 * 32, 0, -683, 683}}));
}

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
        Exchange_DrawStrips(Image_Get(327, 0), c.second ? Image_Get(327, 1) : nullptr, 0, 0, 0, 228, 1.0f, 0, 228, 0);
        const std::vector<TexRect> rects = TexRects(Written());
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
    f.trails[2] = ExchangeTrail{310, 90, 20};
    f.trails[5] = ExchangeTrail{320, 90, 4};
    f.trailCount = 2;
    Exchange_DrawIcons();
    EXPECT_EQ(TexRects(Written()), (std::vector<TexRect>{{0, 300, 90, 360, 150, 0, 0, 683, 683},
                                                         {0, 310, 90, 370, 150, 0, 0, 683, 683},
                                                         {0, 320, 90, 380, 150, 0, 0, 683, 683}}));
    EXPECT_EQ(EnvColors(Written()), (std::vector<std::uint32_t>{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFF33u}));
}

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
    gExchange.mainState = EXCHANGE_CHOOSER_CLOSED;
    Exchange_DrawScene();
    EXPECT_EQ(TexRects(Written()).size(), 2u) << "the background only";
    Mark();
    gExchange.mainState = EXCHANGE_TITLE;
    Exchange_DrawScene();
    // Background, glow, upper piece, the band's top piece and the side pieces: a pair each.
    EXPECT_EQ(TexRects(Written()).size(), 10u);
}

} // namespace
} // namespace KorvaneTest
