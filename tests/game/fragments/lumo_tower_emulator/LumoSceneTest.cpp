// The scene around the handheld on the numbered sprite sheet: where every piece lands for each port,
// the party slots, the scrolling line's pictures, and the animation on a scripted counter.

#include "LumoScreenFixture.h"

#include "game/fragments/lumo_tower_emulator/LumoRunner.h"
#include "game/fragments/lumo_tower_emulator/LumoScreen.h"
#include "game/fragments/lumo_tower_emulator/LumoTower.h"

#include "port/runtime/Timers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint32_t kCablePortTop = 28904;
constexpr std::uint32_t kCableCorner = 30696;
constexpr std::uint32_t kCableHorizontal = 30056;

class LumoSceneTest : public LumoScreenTest {
  protected:
    // The counter's next read will be `flow` ticks after the last flow step and `scroll` after the
    // last scroll step.
    void Since(std::uint32_t flow, std::uint32_t scroll) {
        const auto first = static_cast<std::uint32_t>(port_osGetCount());
        const auto second = static_cast<std::uint32_t>(port_osGetCount());
        const std::uint32_t next = second + (second - first);
        gLumoTower.animationMarks[0] = next - flow;
        gLumoTower.animationMarks[1] = next - scroll;
    }
};

TEST_F(LumoSceneTest, PiecesLandWhereThePortPutsThem) {
    struct Case {
        std::int32_t port;
        std::int32_t cable;
    };
    const Case cases[] = {{0, 6}, {1, 7}, {2, 10}, {3, 11}};
    for (const Case& c : cases) {
        std::memset(mFrame.data(), 0, mFrame.size());
        std::uint8_t* anchor = LumoScreen_DrawFrameArt(mFrame.data(), nullptr, c.port, 2);
        const std::int32_t p = c.port;
        EXPECT_EQ(anchor, mFrame.data() + 2 * p) << c.port;
        EXPECT_EQ(Frame(184, 62), Sheet(9472, 0, 0, 88)) << "the console does not move";
        EXPECT_EQ(Frame(48 + p, 39), Sheet(15280, 0, 0, 60)) << c.port;
        EXPECT_EQ(Frame(67 + p + 23, 41 + 24), Sheet(25480, 23, 24, 24)) << "label of kind 2";
        const std::int32_t x = 93 + p;
        EXPECT_EQ(Frame(x, 54), Sheet(kCableHorizontal, 0, 0, 8)) << c.port;
        EXPECT_EQ(Frame(x + 59 + 8 * (c.cable - 1), 105), Sheet(kCableHorizontal, 0, 0, 8)) << c.port;
        EXPECT_EQ(Frame(x + 59 + 8 * c.cable, 102), Sheet(kCableCorner, 0, 0, 8)) << c.port;
        EXPECT_EQ(Frame(x + 62 + 8 * c.cable, 78), Sheet(kCablePortTop, 0, 0, 8)) << c.port;
        EXPECT_EQ(gLumoScene.flowInterval, 0x800000u);
        EXPECT_EQ(gLumoScene.scroll, 160u);
    }
    // Port 2: the port-side column is 62 + 80 = 142 pixels right of the cable's start.
    LumoScreen_DrawFrameArt(mFrame.data(), nullptr, 2, 0);
    EXPECT_EQ(Frame(95 + 142, 78), Sheet(kCablePortTop, 0, 0, 8));
}

TEST_F(LumoSceneTest, BackgroundBandsAndPartySlots) {
    std::vector<std::uint8_t> party(LUMO_PARTY_BLOCK_SIZE, 0);
    // Picture 1's pixel (10, 10) opaque, (11, 10) clear.
    const std::size_t at = LUMO_PARTY_IMAGE_SIZE + (10 * 40 + 10) * 2;
    party[at] = 0xAB;
    party[at + 1] = 0xCD;
    LumoScreen_DrawFrameArt(mFrame.data(), party.data(), 0, 9);
    EXPECT_EQ(Frame(0, 0), Sheet(1024, 0, 0, 64));
    EXPECT_EQ(Frame(261, 239), Sheet(1024, 5, 47, 64)) << "the last row of tiles is 48 rows high";
    EXPECT_EQ(Frame(261, 240), 0);
    EXPECT_EQ(Frame(0, 27), 0x025A);
    EXPECT_EQ(Frame(319, 126), 0x025A);
    EXPECT_EQ(Frame(8, 33), Sheet(9216, 0, 0, 8));
    EXPECT_EQ(Frame(0, 41), 0x2BA4);
    EXPECT_EQ(Frame(15, 120), Sheet(9344, 7, 7, 8));
    EXPECT_EQ(Frame(67, 41), Sheet(15280, 19, 2, 60)) << "no label for a kind outside 0..6";

    const std::int32_t x = 22 + 46; // slot 1
    EXPECT_EQ(Frame(x, 148), Sheet(0, 0, 0, 8));
    EXPECT_EQ(Frame(x + 8, 148), Sheet(128, 0, 0, 8));
    EXPECT_EQ(Frame(x + 38, 148 + 8), Sheet(512, 0, 0, 8));
    EXPECT_EQ(Frame(x + 45, 148 + 45), Sheet(896, 7, 7, 8));
    EXPECT_EQ(Frame(x + 13, 161), 0xABCD) << "picture 1 keyed at (25 + 46, 151)";
    EXPECT_EQ(Frame(x + 14, 161), 0x0C14) << "its clear pixel leaves the slot's inside";

    LumoScreen_DrawFrameArt(mFrame.data(), nullptr, 0, 0);
    EXPECT_EQ(Frame(x + 13, 161), 0x0C14) << "without pictures the slots are empty";
}

TEST_F(LumoSceneTest, TheFirstSceneKeepsTheScrollingLinesPictures) {
    SetLabel(23, "A", 0, 0, 12, 10, 0);
    LumoScreen_DrawFrameArt(mFrame.data(), nullptr, 0, 0);
    std::uint8_t* pictures = gLumoTower.scrollPictures;
    ASSERT_EQ(pictures, mArea.data() + mArea.size() - 2 * 9600);
    EXPECT_EQ(std::memcmp(pictures, mFrame.data() + 209 * 640, 9600), 0);
    EXPECT_EQ(At(pictures + 9600, 0, 1), 15 << 1) << "label 23 added: B 15, alpha 0";
    EXPECT_EQ(At(pictures + 9600, 3, 1), 0);

    // The second frame reuses them.
    std::vector<std::uint8_t> second(mFrame.size(), 0);
    LumoScreen_DrawFrameArt(second.data(), nullptr, 0, 0);
    EXPECT_EQ(gLumoTower.scrollPictures, pictures);
}

TEST_F(LumoSceneTest, FlowAndScrollStepOnTheCounter) {
    SetLabel(23, "A", 0, 0, 12, 10, 0);
    std::uint8_t* anchor = LumoScreen_DrawFrameArt(mFrame.data(), nullptr, 1, 0);
    const std::vector<std::uint8_t> drawn = mFrame;

    // Exactly the interval is not more than it: nothing is due and nothing changes.
    Since(0x800000, 0x200000);
    EXPECT_EQ(LumoScreen_AnimateFrameArt(anchor, mFrame.data()), 0);
    EXPECT_EQ(mFrame, drawn);
    EXPECT_EQ(gLumoScene.flowFrame, 0u);

    // The flow step alone: the next frame of the cable, the interval lowered by 1/256.
    Since(0x800001, 0);
    EXPECT_EQ(LumoScreen_AnimateFrameArt(anchor, mFrame.data()), 1);
    EXPECT_EQ(gLumoScene.flowFrame, 1u);
    EXPECT_EQ(gLumoScene.flowInterval, 0x800000u - 0x8000u);
    EXPECT_EQ(Frame(94, 54), Sheet(kCableHorizontal + 80, 0, 0, 8));
    EXPECT_EQ(gLumoScene.scroll, 160u);

    // The scroll step alone adds the text picture shifted by the position to the saved rows.
    Since(0, 0x200001);
    EXPECT_EQ(LumoScreen_AnimateFrameArt(anchor, mFrame.data()), 1);
    EXPECT_EQ(gLumoScene.scroll, 161u);
    const std::uint16_t under = At(gLumoTower.scrollPictures, 159, 1);
    const std::uint16_t b = static_cast<std::uint16_t>(std::min<std::uint32_t>((under >> 1 & 31) + 15, 31));
    EXPECT_EQ(Frame(159, 210), ((under & ~0x3Fu) | b << 1)) << "text column 0 at (320 - 161)";
    EXPECT_EQ(Frame(162, 210), At(gLumoTower.scrollPictures, 162, 1) & ~1u) << "nothing added where the text is clear";

    // A mark ahead of the counter is a huge unsigned difference: due.
    Since(0xFFFFFFF0u, 0);
    EXPECT_EQ(LumoScreen_AnimateFrameArt(anchor, mFrame.data()), 1);
    EXPECT_EQ(gLumoScene.flowFrame, 2u);
}

TEST_F(LumoSceneTest, TheIntervalStopsAtTheFirstValueNotAboveTheFloorAndTheScrollWraps) {
    std::uint8_t* anchor = LumoScreen_DrawFrameArt(mFrame.data(), nullptr, 0, 0);
    gLumoScene.flowInterval = 0x80100;
    gLumoScene.flowFrame = 7;
    gLumoScene.scroll = 319;
    Since(0x80101, 0x200001);
    EXPECT_EQ(LumoScreen_AnimateFrameArt(anchor, mFrame.data()), 1);
    EXPECT_EQ(gLumoScene.flowInterval, 0x80100u - 0x801u);
    EXPECT_EQ(gLumoScene.flowFrame, 0u);
    EXPECT_EQ(gLumoScene.scroll, 0u);
    Since(0x80000, 0);
    EXPECT_EQ(LumoScreen_AnimateFrameArt(anchor, mFrame.data()), 1);
    EXPECT_EQ(gLumoScene.flowInterval, 0x80100u - 0x801u) << "at or below 0x80000 it stays";
}

TEST(LumoScreenPixels, CombinersAndHelpers) {
    EXPECT_EQ(LumoScreen_PickIfOpaque(0x1111, 0x2223), 0x2223);
    EXPECT_EQ(LumoScreen_PickIfOpaque(0x1111, 0x2222), 0x1111);
    EXPECT_EQ(LumoScreen_PickIfClear(0x1111, 0x2222), 0x2222);
    EXPECT_EQ(LumoScreen_PickIfClear(0x1111, 0x2223), 0x1111);
    EXPECT_EQ(LumoScreen_PickSource(0x1111, 0x2223), 0x2223);
    // R 31 and 0 -> 15, G 2 and 5 -> 3, B 1 and 2 -> 1; alpha 0.
    EXPECT_EQ(LumoScreen_Average(31 << 11 | 2 << 6 | 1 << 1 | 1, 5 << 6 | 2 << 1 | 1), 15 << 11 | 3 << 6 | 1 << 1);

    // Blend rows: width 5 covers 8 pixels; the source is packed 8 a row.
    std::vector<std::uint8_t> dst(320 * 2 * 2, 0x11);
    std::vector<std::uint8_t> src(8 * 2 * 2, 0x22);
    LumoScreen_BlendRows(dst.data(), src.data(), 7, 5, 2);
    EXPECT_EQ(dst[7 * 2], 0x22);
    EXPECT_EQ(dst[8 * 2], 0x11);
    EXPECT_EQ(dst[640 + 7 * 2], 0x22);
    // A width past the row is held to the row.
    std::vector<std::uint8_t> wide(4096 * 2, 0x33);
    LumoScreen_BlendRows(dst.data(), wide.data(), 3, 4000, 1);
    EXPECT_EQ(dst[319 * 2], 0x33);
    EXPECT_EQ(dst[640], 0x22);

    // Tint copy: the source's B field scales the colour.
    const std::uint8_t source[4] = {0x00, 31 << 1, 0x00, 10 << 1};
    std::uint8_t out[4] = {};
    LumoScreen_TintCopy(out, source, 31 << 11 | 31 << 6 | 31 << 1 | 1, 2, 1);
    EXPECT_EQ(out[0] << 8 | out[1], 31 << 11 | 31 << 6 | 31 << 1);
    EXPECT_EQ(out[2] << 8 | out[3], 10 << 11 | 10 << 6 | 10 << 1);
}

} // namespace
} // namespace KorvaneTest
