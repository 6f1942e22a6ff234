// The previous-frame overlay: each kind's alpha frame by frame and where it ends, the target at
// once, and the strips that copy the last shown framebuffer of a screen of the test's own in both
// resolutions.

#include "MgScreenFixture.h"

#include "game/fragments/minigame_library/MgBackdrop.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

class MgBackdropTest : public MgScreenTest {
  protected:
    MgBackdropTest() {
        for (int i = 0; i < 3; ++i) {
            mImages[i] = FrameImage{0, FRAME_IMAGE_16BIT, 320, 240, mPixels[i].data(), nullptr};
            mScreen.framebuffers[i] = &mImages[i];
        }
        mScreen.framebufferCount = 3;
        MgBackdrop_Init(&mOverlay, &mScreen);
    }
    // The alphas of frames updates, and whether it is still active after them.
    std::vector<int> Run(int frames) {
        std::vector<int> alphas;
        for (int i = 0; i < frames; ++i) {
            MgBackdrop_Update(&mOverlay);
            alphas.push_back(mOverlay.alpha);
        }
        return alphas;
    }
    bool Active() const { return (mOverlay.flags & MG_BACKDROP_ACTIVE) != 0; }
    std::vector<DisplayCommand> Draw() {
        Mark();
        MgBackdrop_Draw(&mOverlay);
        return Written();
    }

    std::array<std::array<std::uint8_t, 64>, 3> mPixels{};
    FrameImage mImages[3]{};
    GameScreen mScreen{};
    MgBackdrop mOverlay{};
};

// Set holds the target, rise and fall go in steps of e = counter / duration, the pulse follows
// 1 - cos up to the target and back; pulse and fall end inactive, set and rise stay at their end.
TEST_F(MgBackdropTest, EachKindChangesTheAlphaAndEndsAsItShould) {
    struct Case {
        std::int32_t kind;
        std::uint8_t target;
        std::vector<int> alphas;
        bool activeAtEnd;
    };
    const Case cases[] = {
        {MG_BACKDROP_SET, 200, {200, 200, 200, 200, 200, 200}, true},
        {MG_BACKDROP_RISE, 200, {50, 100, 150, 200, 200, 200}, true},
        {MG_BACKDROP_FALL, 200, {150, 100, 50, 0, 0}, false},
        {MG_BACKDROP_PULSE, 100, {100, 100, 100, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MgBackdrop_Start(&mOverlay, c.kind, c.target, 4);
        EXPECT_EQ(mOverlay.alpha, 0);
        EXPECT_EQ(Run(static_cast<int>(c.alphas.size())), c.alphas);
        EXPECT_EQ(Active(), c.activeAtEnd);
        EXPECT_EQ(mOverlay.counter, 4) << "held at the duration";
    }
    // Over eight frames the pulse's first step is (1 - cos 45) of the target.
    MgBackdrop_Start(&mOverlay, MG_BACKDROP_PULSE, 100, 8);
    EXPECT_EQ(Run(2), (std::vector<int>{29, 100}));
}

// A duration of -1 is the target at once whatever the kind asked, and it stays until stopped; a
// change of no frames ends at its target rather than dividing by zero.
TEST_F(MgBackdropTest, TargetAtOnceStaysUntilStopped) {
    MgBackdrop_Start(&mOverlay, MG_BACKDROP_FALL, 150, -1);
    EXPECT_EQ(mOverlay.kind, MG_BACKDROP_SET);
    EXPECT_EQ(Run(3), (std::vector<int>{150, 150, 150}));
    EXPECT_TRUE(Active());
    MgBackdrop_Stop(&mOverlay);
    EXPECT_TRUE(Draw().empty());
    MgBackdrop_Update(&mOverlay);
    EXPECT_EQ(mOverlay.counter, 1) << "an inactive overlay does not advance";

    MgBackdrop_Start(&mOverlay, MG_BACKDROP_RISE, 90, 0);
    EXPECT_EQ(Run(1), (std::vector<int>{90}));
}

// The render mode, white at the alpha, then 40 block-loaded strips of 6 rows from the framebuffer
// before the current one (the last one when the current is the first).
TEST_F(MgBackdropTest, LowResolutionCopiesThePreviousFramebufferInStrips) {
    MgBackdrop_Start(&mOverlay, MG_BACKDROP_SET, 120, -1);
    MgBackdrop_Update(&mOverlay);
    for (const auto [current, previous] : {std::pair{0, 2}, std::pair{2, 1}}) {
        SCOPED_TRACE(current);
        mScreen.currentFramebuffer = static_cast<std::uint8_t>(current);
        const std::vector<DisplayCommand> list = Draw();
        ASSERT_EQ(list.size(), 2u + 40u * 10u);
        EXPECT_EQ(list[0].w0 >> 24, 0xDEu);
        EXPECT_EQ(list[1].w0, 0xFA000000u);
        EXPECT_EQ(list[1].w1, 0xFFFFFF78u);
        const auto base = reinterpret_cast<std::uintptr_t>(mPixels[previous].data());
        for (std::uint64_t strip : {0u, 1u, 39u}) {
            const DisplayCommand* s = &list[2 + 10 * strip];
            EXPECT_EQ(s[0].w0, 0xFD100000u);
            EXPECT_EQ(s[0].w1, base + 3840 * strip);
            EXPECT_EQ(s[3].w0, 0xF3000000u);
            EXPECT_EQ(s[3].w1, 0x0777F01Au);
            EXPECT_EQ(s[7].w0, 0xE4500000u + 24 * (strip + 1));
            EXPECT_EQ(s[7].w1, 24 * strip);
            EXPECT_EQ(s[9].w1, 0x04000400u);
        }
    }
}

// At 640 x 480 the whole framebuffer is the texture image and 160 strips of 3 rows are tile loads.
TEST_F(MgBackdropTest, HighResolutionLoadsThreeRowTiles) {
    mScreen.resolutionMode = 1;
    mScreen.framebufferCount = 2;
    mScreen.currentFramebuffer = 1;
    MgBackdrop_Start(&mOverlay, MG_BACKDROP_RISE, 200, 10);
    MgBackdrop_Update(&mOverlay);
    const std::vector<DisplayCommand> list = Draw();
    ASSERT_EQ(list.size(), 2u + 160u * 10u);
    EXPECT_EQ(list[1].w1, 0xFFFFFF14u) << "alpha 20";
    const auto base = reinterpret_cast<std::uintptr_t>(mPixels[0].data());
    for (std::uint64_t strip : {0u, 1u, 159u}) {
        const std::uint64_t o = 12 * strip;
        const DisplayCommand* s = &list[2 + 10 * strip];
        EXPECT_EQ(s[0].w0, 0xFD10027Fu);
        EXPECT_EQ(s[0].w1, base);
        EXPECT_EQ(s[3].w0, 0xF4000000u + o);
        EXPECT_EQ(s[3].w1, 0x079FC008u + o);
        EXPECT_EQ(s[6].w0, 0xF2000000u + o);
        EXPECT_EQ(s[6].w1, 0x009FC008u + o);
        EXPECT_EQ(s[7].w0, 0xE4A00000u + o + 12);
        EXPECT_EQ(s[7].w1, o);
    }
}

} // namespace
} // namespace KorvaneTest
