// The zoom view: the model's turning by the C buttons and by itself, the input around the cry, the
// rotation handed back to the book, and the mirrored background and label frames.

#include "../lab_library/LabFixture.h"

#include "game/core/GameMath.h"
#include "game/core/Video.h"
#include "game/fragments/book_library/BookLibrary.h"
#include "game/fragments/zoom_view/ZoomView.h"
#include "game/graphics/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// These tests drive the zoom view one frame at a time on a view object and a pivot they own, with
// no overlay or game loop running. Input tests hold buttons, call the update or the step, then
// read the pivot's rotation and the view's spin fields. Drawing tests call Mark first, so that the
// rectangles or marks read afterwards come from that one draw.
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint16_t kStart = 0x1000;
constexpr std::uint16_t kCUp = 0x8;
constexpr std::uint16_t kCLeft = 0x2;
constexpr std::uint16_t kCRight = 0x1;

// gZoom points at a member here, and some tests point gBookRecord at a local, so neither pointer
// may be used once the test is over; the destructor runs both modules' resets.
class Zoom : public LabTest {
  protected:
    Zoom() {
        mZoom.view.object = &mPivot;
        mZoom.view.viewFlags = MODEL_VIEW_C_BUTTONS | MODEL_VIEW_MANUAL | MODEL_VIEW_SPIN;
        mZoom.view.scale = 1.0f;
        mZoom.idleReset = 360;
        gZoom = &mZoom;
    }
    ~Zoom() override {
        Zoom_ResetForTests();
        BookLib_ResetForTests();
    }
    // One call is one frame of turning. It goes past Zoom_Step, so the wait for the cry plays no
    // part.
    void Turn(std::uint16_t held) {
        Hold(held);
        Zoom_UpdateRotation(&mZoom);
    }
    ZoomView mZoom{};
    SceneObject mPivot{};
};

TEST_F(Zoom, TheCButtonsTurnAFrameAtATimeAndLeftWithRightDoesNot) {
    struct Case {
        std::uint16_t held;
        std::int16_t pitch, yaw;
        bool turned;
    };
    const Case cases[] = {
        {kCUp, 1024, 0, true},    {0x4, -1024, 0, true},         {kCLeft, 0, 1024, true},
        {kCRight, 0, -1024, true}, {kCLeft | kCRight, 0, 0, false}, {0x0800, 0, 0, false}, // the D-pad is not theirs
    };
    for (const Case& c : cases) {
        mPivot.rotation = {};
        // A delay of 5 tells the outcomes apart: a turn reloads it to idleReset, 360, while a
        // frame without one counts it down to 4. Being above zero, it also keeps the model from
        // spinning by itself, so the yaw checked is the buttons' alone.
        mZoom.view.spinDelay = 5;
        mZoom.view.spinSpeed = 64;
        Turn(c.held);
        EXPECT_EQ(mPivot.rotation.x, c.pitch) << std::hex << c.held;
        EXPECT_EQ(mPivot.rotation.y, c.yaw) << std::hex << c.held;
        EXPECT_EQ(mZoom.view.spinDelay, c.turned ? 360 : 4) << std::hex << c.held;
    }
}

TEST_F(Zoom, AfterSixSecondsStillItTurnsByItselfFasterAndLevelsItsPitch) {
    // The press loads the delay with 360. The pitch it gave is then overwritten, so that levelling
    // starts from a known 2400.
    Turn(kCUp);
    mPivot.rotation.x = 2400;
    for (int i = 0; i < 360; ++i) {
        Turn(0);
    }
    EXPECT_EQ(mPivot.rotation.y, 0) << "still for 360 frames";
    Turn(0);
    EXPECT_EQ(mZoom.view.spinSpeed, 16);
    EXPECT_EQ(mPivot.rotation.y, 16);
    EXPECT_EQ(mPivot.rotation.x, 2400 - 16) << "at most the speed toward level";
    // At 16 more a frame the speed gets from 16 to 256 in fifteen calls; twenty would give 336
    // without the limit.
    for (int i = 0; i < 20; ++i) {
        Turn(0);
    }
    EXPECT_EQ(mZoom.view.spinSpeed, 256) << "no faster than 256";
    EXPECT_EQ(mPivot.scale.x, 1.0f);
}

// Zoom_Step takes nonzero while the cry sounds and returns 1 when the view is to be left. Of the
// calls passing 0, B is refused on the first and third and accepted on the sixth.
TEST_F(Zoom, AAndBWaitForTheCryAndTwoFramesMoreButStartResetsAtOnce) {
    mPivot.rotation = {500, 600, 700};
    Hold(kB);
    EXPECT_EQ(Zoom_Step(1), 0) << "B while the cry sounds";
    Hold(kStart);
    EXPECT_EQ(Zoom_Step(1), 0);
    EXPECT_EQ(mPivot.rotation.x, gDefaultRotation.x) << "START resets during the cry";
    EXPECT_EQ(mZoom.view.spinSpeed, 256);
    EXPECT_TRUE(TakeCues().empty()) << "without its cue";
    Hold(kB);
    EXPECT_EQ(Zoom_Step(0), 0) << "the cry has just ended";
    // B is let go between tries so that it goes down anew each time; a refusal then comes from the
    // wait and not from a button still held.
    Hold(0);
    Zoom_Step(0);
    Hold(kB);
    EXPECT_EQ(Zoom_Step(0), 0) << "the second frame after";
    Hold(0);
    Zoom_Step(0);
    Hold(kStart);
    Zoom_Step(0);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{311}));
    Hold(kB);
    EXPECT_EQ(Zoom_Step(0), 1);
}

// The delay of 300 frames is cut to 120, and the yaw saved is the pivot's y.
TEST_F(Zoom, LeavingHandsTheBookAtMostTwoSecondsOfStillness) {
    BookRecord record{};
    gBookRecord = &record;
    mZoom.view.spinDelay = 300;
    mPivot.rotation = {1, 2, 3};
    Zoom_Leave();
    EXPECT_EQ(record.savedIdle, 120);
    EXPECT_EQ(record.savedYaw, 2);
    EXPECT_EQ(mZoom.view.viewFlags & (MODEL_VIEW_MANUAL | MODEL_VIEW_SPIN), 0);
}

TEST_F(Zoom, TheBackgroundIsAQuarterMirroredBothWays) {
    InstallImageGroup(60, {{160, 120, 0, 2}});
    Mark();
    Zoom_DrawBackground(0);
    // The 160 by 120 picture is drawn in bands of 24 rows, each in four quarters: plain, mirrored
    // across, mirrored down, and both. A step of -1024 is minus one texel a pixel. The first
    // band's lower copy starts at 240 - 24 = 216, the fifth's at 240 - 96 - 24 = 120.
    const std::vector<TexRect> rects = TexRects(Written());
    ASSERT_EQ(rects.size(), 20u) << "five bands, four times each";
    EXPECT_EQ((std::vector<int>{rects[1].x0, rects[1].y0, rects[1].dsdx}), (std::vector<int>{160, 0, -1024}));
    EXPECT_EQ((std::vector<int>{rects[2].x0, rects[2].y0, rects[2].dtdy}), (std::vector<int>{0, 216, -1024}));
    EXPECT_EQ((std::vector<int>{rects[19].x0, rects[19].y0}), (std::vector<int>{160, 120}));
}

TEST_F(Zoom, ASpeciesOnlySeenHasTheBackgroundOverItsModel) {
    InstallImageGroup(60, {{160, 120, 0, 2}});
    BookRecord record{};
    gBookRecord = &record;
    mZoom.species = 25;
    // State 2 draws the background once, 20 rectangles; state 1 draws it a second time, making 40.
    for (const auto& [state, backgrounds] : {std::pair{2, 20u}, {1, 40u}}) {
        record.speciesStates[25 - 1] = static_cast<std::uint8_t>(state);
        Mark();
        Zoom_Draw();
        std::size_t quarter = 0;
        for (const TexRect& r : TexRects(Written())) {
            // Only the background's bands measure 160 by 24, so the size picks them out from
            // whatever else the view draws.
            quarter += r.x1 - r.x0 == 160 && r.y1 - r.y0 == 24 ? 1 : 0;
        }
        EXPECT_EQ(quarter, backgrounds) << "state " << state;
    }
}

TEST_F(Zoom, TheNameAndHintAreOneTextBatch) {
    UseText();
    constexpr std::uint64_t kSetupMark = 0x5E7u, kCloseMark = 0xC105Eu;
    const ListMark setup(gTextSetupList, kSetupMark);
    const ListMark close(gTextCloseList, kCloseMark);
    mZoom.hint = "AB";
    Mark();
    Zoom_Draw();
    // Separate batches for the name and the hint would show the pair of marks twice.
    EXPECT_EQ(MarksIn(Drawn(), {kSetupMark, kCloseMark}), (std::vector<std::uint64_t>{kSetupMark, kCloseMark}));
}

TEST_F(Zoom, ALabelFrameIsSixPiecesOfItsTexture) {
    Mark();
    Zoom_DrawLabelFrame(28, 22, 75, 24);
    const std::vector<TexRect> rects = TexRects(Written());
    ASSERT_EQ(rects.size(), 6u);
    // Corners are 8 pixels wide, so the top edge starts at 28 + 8 = 36 and the right corners at 28
    // + 75 - 8 = 95; the lower row starts at 22 + 24 - 8 = 38. Texture positions count 32 to a
    // texel, and a dsdx of 0 repeats one column along the whole edge.
    EXPECT_EQ((std::vector<int>{rects[0].x0, rects[0].y0, rects[0].s, rects[0].dsdx}),
              (std::vector<int>{36, 22, 7 * 32, 0}))
        << "the top edge stretched from column 7";
    EXPECT_EQ((std::vector<int>{rects[2].x0, rects[2].s}), (std::vector<int>{95, 8 * 32}));
    EXPECT_EQ((std::vector<int>{rects[4].x0, rects[4].y0, rects[4].s}), (std::vector<int>{95, 38, 24 * 32}));
    EXPECT_EQ((std::vector<int>{rects[5].s, rects[5].dsdx}), (std::vector<int>{23 * 32, 0}));
}

} // namespace
} // namespace KorvaneTest
