// The layout viewer's choice of layout over an archive of three layouts of the test's own (and over
// none), the buttons of its step, and the root node moved and held within its bounds.

#include "../../GameFixtures.h"

#include "game/core/AssetArchive.h"
#include "game/core/Pads.h"
#include "game/fragments/layout_viewer/LayoutViewer.h"
#include "game/graphics/AssetSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

// The archive is a zeroed buffer in which only the count is set. That is enough for choosing an
// index, but there is no layout data behind it to load. 64-bit elements keep the buffer aligned
// for the struct laid over it.
class LayoutViewerSteps : public ::testing::Test {
  protected:
    LayoutViewerSteps() {
        Assets_Init(0);
        auto* archive = reinterpret_cast<AssetArchive*>(mArchive.data());
        archive->count = 3;
        Assets_Get()->archives[ASSET_ARCHIVE_LAYOUTS] = archive;
    }
    // This body runs before the members are destroyed, so the asset set is reset while the archive
    // memory and the heap still exist.
    ~LayoutViewerSteps() override { Assets_ResetForTests(); }

    std::int32_t Step(std::uint16_t pressed, std::uint16_t repeated = 0) {
        return LayoutViewer_Step(&mState, LAYOUT_VIEWER_CHOOSING, pressed, repeated);
    }

    TestHeap mHeap;
    std::vector<std::uint64_t> mArchive = std::vector<std::uint64_t>(16, 0);
    LayoutViewerState mState{0, -1, nullptr, 0, 1, 1};
};

TEST_F(LayoutViewerSteps, TheIndexWrapsOverTheArchiveAndOnlyAAsksForABuild) {
    const struct {
        std::int32_t from;
        std::uint16_t button;
        std::int32_t to;
    } cases[] = {{0, PAD_BUTTON_D_LEFT, 2},
                 {2, PAD_BUTTON_D_RIGHT, 0},
                 {1, PAD_BUTTON_D_RIGHT, 2},
                 {1, PAD_BUTTON_D_LEFT, 0}};
    // With three layouts the index wraps at both ends: left from 0 gives 2, right from 2 gives 0.
    // Moving must not set reload; only A does, and the state stays at choosing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        mState.index = c.from;
        EXPECT_EQ(Step(0, c.button), LAYOUT_VIEWER_CHOOSING);
        EXPECT_EQ(mState.index, c.to);
    }
    EXPECT_EQ(mState.reload, 0);
    EXPECT_EQ(Step(PAD_BUTTON_A), LAYOUT_VIEWER_CHOOSING);
    EXPECT_EQ(mState.reload, 1);
    EXPECT_EQ(Step(0, PAD_BUTTON_R), LAYOUT_VIEWER_OTHER_RESOLUTION);
    EXPECT_EQ(Step(PAD_BUTTON_L), LAYOUT_VIEWER_CHOOSING);
    EXPECT_EQ(mState.infoShown, 0);
}

TEST_F(LayoutViewerSteps, WithoutLayoutsTheIndexStaysAndNothingIsBuilt) {
    Assets_Get()->archives[ASSET_ARCHIVE_LAYOUTS] = nullptr;
    Step(0, PAD_BUTTON_D_LEFT);
    EXPECT_EQ(mState.index, 0);
    Step(0, PAD_BUTTON_D_RIGHT);
    EXPECT_EQ(mState.index, 0);
    // The archive is still null here, so loading index -1 must leave loaded at its initial -1.
    mState.index = -1;
    LayoutViewer_Load(&mState);
    EXPECT_EQ(mState.loaded, -1);
}

TEST(LayoutViewerRoot, TheButtonsMoveTheRootWithinItsBounds) {
    const struct {
        std::int16_t x, y;
        std::uint16_t buttons;
        std::int16_t toX, toY;
    } cases[] = {
        {0, -5, PAD_BUTTON_C_DOWN, 0, 0},
        {0, -955, PAD_BUTTON_C_UP, 0, -960},
        {635, -100, PAD_BUTTON_C_RIGHT, 640, -100},
        {-635, -100, PAD_BUTTON_C_LEFT, -640, -100},
        {0, -100, PAD_BUTTON_D_UP, 0, -101},
        {0, -100, PAD_BUTTON_D_DOWN, 0, -99},
        {0, -100, PAD_BUTTON_D_UP | PAD_BUTTON_D_DOWN | PAD_BUTTON_C_LEFT | PAD_BUTTON_C_RIGHT, 0, -100},
        {700, 20, 0, 640, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        UiNode node{};
        node.x = c.x;
        node.y = c.y;
        gPadStates[0].repeated = c.buttons;
        LayoutViewer_OnNodeEvent(1, &node);
        EXPECT_EQ(node.x, c.toX);
        EXPECT_EQ(node.y, c.toY);
        LayoutViewer_OnNodeEvent(2, &node); // other events move nothing
        EXPECT_EQ(node.y, c.toY);
    }
    // The pad state is global, so held buttons would carry over into later tests.
    gPadStates[0].repeated = 0;
}

} // namespace
} // namespace KorvaneTest
