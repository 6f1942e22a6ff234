// The picture viewer's three rows: the group and picture numbers wrapping over their counts (and
// staying without any), a new group starting again at its first picture, and the resolution row
// asking for a new screen only for the other resolution.

#include "game/fragments/picture_viewer/PictureViewer.h"
#include "game/core/Pads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace KorvaneTest {
namespace {

class PictureViewerRows : public ::testing::Test {
  protected:
    PictureViewerRows() {
        mState->chosenRes = 1;
        mState->currentRes = 1;
        mState->loadedGroup = -1;
        mState->loadedPicture = -1;
        mState->groupCount = 2;
    }
    std::int32_t Press(std::uint16_t pressed, std::uint16_t repeated = 0) {
        return PictureViewer_HandleInput(mState.get(), pressed, repeated);
    }

    std::unique_ptr<PictureViewerState> mState = std::make_unique<PictureViewerState>();
};

TEST_F(PictureViewerRows, NumbersWrapOverTheirCountsAndStayWithoutAny) {
    mState->row = 2;
    Press(0, PAD_BUTTON_D_LEFT); // no group loaded yet: no pictures to choose
    EXPECT_EQ(mState->picture, 0);
    mState->pictureCount = 3;
    Press(0, PAD_BUTTON_D_LEFT);
    EXPECT_EQ(mState->picture, 2);
    Press(0, PAD_BUTTON_D_RIGHT);
    EXPECT_EQ(mState->picture, 0);
    Press(0, PAD_BUTTON_D_UP);
    EXPECT_EQ(mState->row, 1);
    Press(0, PAD_BUTTON_D_LEFT);
    EXPECT_EQ(mState->group, 1);
    Press(0, PAD_BUTTON_D_RIGHT);
    EXPECT_EQ(mState->group, 0);
    mState->groupCount = 0;
    Press(0, PAD_BUTTON_D_LEFT);
    EXPECT_EQ(mState->group, 0);
}

TEST_F(PictureViewerRows, ANewGroupStartsAtItsFirstPicture) {
    mState->row = 2;
    mState->pictureCount = 5;
    mState->picture = 4;
    Press(0, PAD_BUTTON_D_UP);
    Press(0, PAD_BUTTON_D_RIGHT);
    EXPECT_EQ(mState->picture, 4);
    EXPECT_EQ(Press(PAD_BUTTON_A), PICTURE_VIEWER_STAY);
    EXPECT_EQ(mState->group, 1);
    EXPECT_EQ(mState->picture, 0);
    EXPECT_EQ(mState->reload, 1);
}

TEST_F(PictureViewerRows, OnlyTheOtherResolutionAsksForANewScreen) {
    EXPECT_EQ(Press(PAD_BUTTON_A), PICTURE_VIEWER_STAY);
    Press(0, PAD_BUTTON_D_UP); // the first row stays the first
    EXPECT_EQ(mState->row, 0);
    Press(0, PAD_BUTTON_D_LEFT);
    EXPECT_EQ(mState->chosenRes, 0);
    EXPECT_EQ(mState->currentRes, 1);
    EXPECT_EQ(Press(PAD_BUTTON_A), PICTURE_VIEWER_NEW_RESOLUTION);
    EXPECT_EQ(mState->currentRes, 0);
    EXPECT_EQ(Press(PAD_BUTTON_B), PICTURE_VIEWER_EXIT);
}

TEST_F(PictureViewerRows, NothingIsReadWithoutAnArchive) {
    mState->reload = 1;
    PictureViewer_Load(mState.get());
    EXPECT_EQ(mState->reload, 0);
    EXPECT_EQ(mState->loadedGroup, -1);
    EXPECT_EQ(mState->pictureCount, 0);
}

} // namespace
} // namespace KorvaneTest
