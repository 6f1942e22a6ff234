// The background trails over a synthetic image group 307: a trail starts every other frame, grows
// 32 points a frame, and is drawn from its oldest point to its newest, shrinking and fading with
// age; without the image the trails stay off.

#include "RoundFixture.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/core/RomAssetTable.h"
#include "game/core/Screens.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"

#include "support/GameGraphicsData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

// A point drawn: its rectangle's corners (inclusive left and top) and its alpha.
struct Point {
    int x0, y0, x1, y1;
    std::uint32_t alpha;
    bool operator==(const Point&) const = default;
};

int Field(std::uint64_t word, int shift) {
    return static_cast<int>((word >> shift) & 0xFFF) / 4;
}

class RoundTrails : public RoundTest {
  protected:
    // The points drawn after the given number of updates.
    std::vector<Point> Drawn(int updates) {
        Install();
        std::vector<Point> points;
        OnGameThread([&] {
            Heap_PushTag(GAME_TAG('t', 'e', 's', 't'));
            RomAssetTable_Load();
            Assets_Init(ASSETS_IMAGES);
            Gfx_CreateDynamicBuffers(0x10000, 0);
            gDlCursor = gDlBuffers.buffers[0];
            FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
            Gfx_SetRenderTarget(&gDlCursor, &target);
            RoundTrails_Init();
            for (int i = 0; i < updates; ++i) {
                RoundTrails_Update();
            }
            DisplayCommand* mark = gDlCursor;
            RoundTrails_Draw();
            std::uint32_t alpha = 0;
            for (const DisplayCommand* c = mark; c < gDlCursor; ++c) {
                if (c->w0 >> 24 == 0xFA) {
                    alpha = static_cast<std::uint32_t>(c->w1 & 0xFF);
                }
                if (c->w0 >> 24 == 0xE4) {
                    points.push_back({Field(c->w1, 12), Field(c->w1, 0), Field(c->w0, 12), Field(c->w0, 0), alpha});
                }
            }
            Screen_ResetForTests();
            Assets_Forget();
            Gfx_FreeDynamicBuffers();
            Heap_PopTag(GAME_TAG('t', 'e', 's', 't'));
        });
        return points;
    }
};

TEST_F(RoundTrails, ATrailGrowsFromItsStartAndFadesWithAge) {
    PutImages(307, ImageGroupFile({MakeImage(4, 4, 0, 2), MakeImage(4, 4, 0, 2), MakeImage(8, 8, 0, 2)}));
    gRoundTrailStartX = 100.0f;
    gRoundTrailVelocity[0][0] = 2.0f;
    gRoundTrailVelocity[0][1] = 0.0f;
    EXPECT_TRUE(Drawn(1).empty()) << "the first trail starts on the second frame";
    const std::vector<Point> points = Drawn(2);
    // 33 points, the oldest of them gone: 32 drawn, 1 pixel apart (speed 0.5 x velocity 2) on y 240.
    ASSERT_EQ(points.size(), 32u);
    // The oldest drawn (age 31): (1 - 0.5 x 32 / 33) x 8 = 4 pixels wide, alpha 255 - 247 = 8.
    EXPECT_EQ(points.front(), (Point{99, 238, 103, 242, 8}));
    // The newest at the head, 32 pixels on: 8 pixels wide, alpha 255 - 8.
    EXPECT_EQ(points.back(), (Point{128, 236, 136, 244, 247}));
}

TEST_F(RoundTrails, WithoutTheirImageTheTrailsStayOff) {
    EXPECT_TRUE(Drawn(4).empty());
}

} // namespace
} // namespace KorvaneTest
