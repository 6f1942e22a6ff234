// What the introduction's and the notice's frames draw, on recorded display lists over images of
// the test's own: the "next" arrow only while waiting for A, and the notice's extra picture by
// level and while the windows leave.

#include "../../GameFixtures.h"
#include "../../graphics/AssetGroups.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/sequence/SeqIntro.h"
#include "game/graphics/AssetSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

// The widths of the rectangles drawn with their top-left corner at (x, y).
std::vector<int> WidthsAt(const std::vector<DisplayCommand>& list, std::uint32_t x, std::uint32_t y) {
    std::vector<int> out;
    for (const DisplayCommand& c : list) {
        const auto op = static_cast<std::uint8_t>(c.w0 >> 24);
        if (op != 0xE4 && op != 0xE5) continue;
        if ((c.w1 & 0xFFFFFFu) != ((x << 2) << 12 | y << 2)) continue;
        out.push_back(static_cast<int>(((c.w0 >> 12) & 0xFFF) >> 2) - static_cast<int>(x));
    }
    return out;
}

class SeqDraw : public ::testing::Test {
  protected:
    SeqDraw() {
        FrameImage_Init(&mTarget, 0, 2, 640, 480, mPixels.data());
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        Assets_Init(0);
        mMark = gDlCursor;
    }
    ~SeqDraw() override {
        Assets_Forget();
        gSeqIntroPicture = nullptr;
        gSeqNoticePicture = nullptr;
        for (SeqNoticeTier& t : gSeqNoticeTiers) t = SeqNoticeTier{};
    }
    // The frame drawn since the last call; the next one starts the list again, as a shown frame
    // would, so that frames without a screen never fill the buffer to its restart.
    std::vector<DisplayCommand> Drawn() {
        std::vector<DisplayCommand> out = mFrame.Since(mMark);
        Gfx_RestartDisplayList();
        mMark = gDlCursor;
        return out;
    }

    FrameList mFrame{0x40000, 4 << 20};
    std::vector<std::uint64_t> mPixels = std::vector<std::uint64_t>(640 * 480 / 4 + 8);
    std::vector<std::uint16_t> mPicture = std::vector<std::uint16_t>(640 * 480);
    FrameImage mTarget{};
    const DisplayCommand* mMark = nullptr;
};

TEST_F(SeqDraw, TheArrowIsDrawnOnlyWhileWaitingForA) {
    ASSERT_TRUE(InstallImageGroup(53, {MakeImage(20, 16, 0, 2), MakeImage(24, 16, 0, 2), MakeImage(28, 16, 0, 2)}));
    gSeqIntroPicture = mPicture.data();
    SeqIntro s{};
    s.mouth = 3;
    for (std::uint16_t state = 0; state <= 3; ++state) {
        s.state = state;
        SeqIntro_Draw(&s);
        EXPECT_TRUE(WidthsAt(Drawn(), 491, 374).empty()) << "state " << state;
    }
    s.state = 4;
    std::vector<int> frames;
    for (std::uint8_t phase = 0; phase < 4; ++phase) {
        s.arrowPhase = phase;
        SeqIntro_Draw(&s);
        const std::vector<int> widths = WidthsAt(Drawn(), 491, 374);
        ASSERT_EQ(widths.size(), 1u) << "phase " << int{phase};
        frames.push_back(widths[0]);
    }
    EXPECT_EQ(frames[1], frames[3]) << "the middle frame shows twice";
    EXPECT_LT(frames[0], frames[1]);
    EXPECT_LT(frames[1], frames[2]);
}

TEST_F(SeqDraw, TheExtraPictureShowsForLevelOneInPlaceAndForBothLevelsLeaving) {
    ASSERT_TRUE(InstallImageGroup(298, {MakeImage(24, 16, 0, 2)}));
    ASSERT_TRUE(InstallImageGroup(299, {MakeImage(40, 16, 0, 2)}));
    for (SeqNoticeTier& t : gSeqNoticeTiers) {
        t.inPlace[0] = 298;
        t.leaving[0] = 299;
    }
    gSeqNoticePicture = mPicture.data();
    struct Case {
        std::int16_t level, leaving;
        std::vector<int> widths;
    };
    const std::vector<int> kInPlace = {24}, kLeaving = {40}, kNone = {};
    const Case cases[] = {{0, 0, kNone}, {1, 0, kInPlace}, {0, 1, kLeaving}, {1, 1, kLeaving}};
    for (const Case& c : cases) {
        SeqNotice n{};
        n.leaving = c.leaving;
        for (NoticeWindow& w : n.windows) w.level = c.level;
        SeqNotice_Draw(&n);
        const std::vector<int> widths = WidthsAt(Drawn(), 317, 239);
        EXPECT_EQ(widths.size(), c.widths.size()) << "level " << c.level << " leaving " << c.leaving;
        if (!widths.empty() && !c.widths.empty()) EXPECT_NEAR(widths[0], c.widths[0], 1);
    }
}

} // namespace
} // namespace KorvaneTest
