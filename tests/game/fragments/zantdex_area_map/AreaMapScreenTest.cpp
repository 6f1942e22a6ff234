// The area map's camera tween, time icons, region switch, zoom and legend input, loop states and
// the camera-facing callbacks over synthetic marker tables and nodes of the test's own.

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/fragments/zantdex_area_map/AreaMap.h"
#include "game/fragments/zantdex_area_map/AreaMapScreen.h"
#include "game/graphics/SceneDraw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// The cue listener is a free function that cannot reach the fixture, so what it hears is kept at
// file scope and emptied by the fixture's constructor.
std::vector<std::int32_t> gAreaMapCues;
void RecordAreaMapCue(std::int32_t cue) { gAreaMapCues.push_back(cue); }

// The screen works on globals, so the constructor resets them and points the view at cameras and
// nodes the fixture owns. Input arrives through PadStatePtrs[0] and sounds leave through the cue
// listener. The destructor puts both back, since the pad lent here dies with the fixture.
class AreaMapScreen : public ::testing::Test {
  protected:
    AreaMapScreen() {
        gAreaMap = AreaMapState{};
        gAreaMapView = AreaMapView{};
        std::memset(gAreaMapMarkerTables, 0, sizeof gAreaMapMarkerTables);
        gAreaMapCues.clear();
        Sound_SetCueListenerForTests(RecordAreaMapCue);
        mSavedPad = PadStatePtrs[0];
        PadStatePtrs[0] = &mPad;
        for (int r = 0; r < AREA_MAP_REGIONS; ++r) {
            mCameras[r] = SceneCamera{};
            gAreaMapView.cameras[r] = &mCameras[r];
            // The default x is 10 times the region's number, so a camera's x tells which region's
            // view it took.
            gAreaMapView.defaultTarget[r] = Vec3f{10.0f * r, 0, 0};
            gAreaMapView.defaultEye[r] = Vec3f{10.0f * r, 500, 500};
            // Marker tables end at once: nothing lit unless a test puts markers in.
            PutBe16(gAreaMapMarkerTables[r], 0, 0xFFFF);
        }
        UiNode* nodes[] = {&mMeca, &mCmap, &mLeft, &mRight, &mMorning, &mDay, &mNight};
        for (UiNode* n : nodes) *n = UiNode{};
        gAreaMapView.meca = &mMeca;
        gAreaMapView.cmap = &mCmap;
        gAreaMapView.leftArrow = &mLeft;
        gAreaMapView.rightArrow = &mRight;
        gAreaMapView.morning = &mMorning;
        gAreaMapView.day = &mDay;
        gAreaMapView.night = &mNight;
    }
    ~AreaMapScreen() override {
        Sound_SetCueListenerForTests(nullptr);
        PadStatePtrs[0] = mSavedPad;
        std::memset(gAreaMapMarkerTables, 0, sizeof gAreaMapMarkerTables);
        gAreaMap = AreaMapState{};
        // The light test points gSceneDraw at a camera on its own stack, so that pointer must not
        // outlive the test.
        gSceneDraw = SceneDrawContext{};
    }
    static void PutBe16(std::uint8_t* p, std::size_t at, std::uint16_t v) {
        p[at] = static_cast<std::uint8_t>(v >> 8);
        p[at + 1] = static_cast<std::uint8_t>(v);
    }
    // Marker i of region r, big-endian as the overlay holds it; the table ends after it.
    static void Marker(int r, int i, std::int16_t area, std::uint32_t flags, std::int16_t a, std::int16_t b,
                       std::int16_t c) {
        // A marker takes 16 bytes: the area at 0, the flags at 4 to 7 and three coordinates at 8,
        // 10 and 12. The end mark goes where the next marker's area would be, so markers must be
        // written in rising order: marker 0 puts 0xFFFF at byte 16, and marker 1 then replaces it
        // with its own area. Writing them the other way round would cut the table short.
        std::uint8_t* p = gAreaMapMarkerTables[r] + 16 * i;
        PutBe16(p, 0, static_cast<std::uint16_t>(area));
        // The flags are 32 bits wide and go in as two halves, the high one first: 0x10000 becomes
        // 0x0001 at byte 4 and 0 at byte 6.
        PutBe16(p, 4, static_cast<std::uint16_t>(flags >> 16));
        PutBe16(p, 6, static_cast<std::uint16_t>(flags));
        PutBe16(p, 8, static_cast<std::uint16_t>(a));
        PutBe16(p, 10, static_cast<std::uint16_t>(b));
        PutBe16(p, 12, static_cast<std::uint16_t>(c));
        PutBe16(p + 16, 0, 0xFFFF);
    }
    // The marker table as the scan would leave it lit: the copy is taken and the found count set.
    void Lit(int r, std::int16_t found) {
        // The copy is taken from the table as it stands now, so every Marker call has to come
        // before this. The found count is the caller's word and is not checked against the
        // markers.
        AreaMap_CopyMarkers(static_cast<std::uint16_t>(r));
        gAreaMap.foundCount = found;
    }
    void Press(std::uint16_t buttons) {
        // The buttons stay set after the call; the next Press replaces them, so one Press is one
        // pass of the input code.
        mPad.pressed = buttons;
        AreaMap_HandleInput();
    }
    // Taking the cues also empties the list, so each check sees just what sounded since the last
    // one.
    std::vector<std::int32_t> TakeCues() { return std::exchange(gAreaMapCues, {}); }

    PadState mPad{};
    PadState* mSavedPad = nullptr;
    SceneCamera mCameras[AREA_MAP_REGIONS];
    UiNode mMeca, mCmap, mLeft, mRight, mMorning, mDay, mNight;
};

TEST_F(AreaMapScreen, TweenStepsByTheFallingDivisorSnapsNearGoalsAndEndsTheMoveWithinFifty) {
    gAreaMapView.divisor = 12.0f;
    gAreaMapView.cameraMoving = AREA_MAP_MOVE_NEXT;
    Vec3f point{0, 100, 0.5f};
    const Vec3f goal{115, 100, 0};
    AreaMap_TweenCameraPoint(&point, &goal);
    // The divisor falls by 0.25 before it is used: 12 becomes 11.75, and x covers 115 / 11.75,
    // about 9.79, of its way.
    EXPECT_FLOAT_EQ(gAreaMapView.divisor, 11.75f);
    EXPECT_FLOAT_EQ(point.x, 115.0f / 11.75f);
    EXPECT_FLOAT_EQ(point.z, 0.0f); // under 1 away: takes the goal
    EXPECT_EQ(gAreaMapView.cameraMoving, AREA_MAP_MOVE_NEXT) << "115 away is not yet at rest";

    Vec3f close{0, 0, 0};
    // The straight distance here is about 70, yet the move ends: the bound of fifty is held
    // against each axis by itself.
    const Vec3f near{49, -49, 10};
    AreaMap_TweenCameraPoint(&close, &near);
    EXPECT_EQ(gAreaMapView.cameraMoving, AREA_MAP_MOVE_NONE);

    // 1.1 less 0.25 would be 0.85, which is held at 1. Dividing by 1 covers all that is left, so
    // the point lands on its goal in this step.
    gAreaMapView.divisor = 1.1f;
    AreaMap_TweenCameraPoint(&close, &near);
    EXPECT_FLOAT_EQ(gAreaMapView.divisor, 1.0f) << "never below 1";
    EXPECT_FLOAT_EQ(close.x, 49.0f);
}

TEST_F(AreaMapScreen, TimeIconsFollowTheSelectedMarkersFlagsOutsideTheThirdRegion) {
    struct Case {
        int region;
        std::uint32_t flags;
        bool morning, day, night;
    };
    // Several bits can light the same icon: 0x0001 or 0x0800 is enough for morning, 0x0002 for
    // day, and 0x0004 or 0x10000 for night. The last case sets all seventeen low bits in region 2
    // and still expects every icon off.
    const Case cases[] = {
        {0, 0x0001, true, false, false}, {0, 0x0800, true, false, false}, {1, 0x9202, false, true, false},
        {0, 0x10000, false, false, true}, {1, 0x0001 | 0x0002 | 0x0004, true, true, true}, {2, 0x1FFFF, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "region " << c.region << " flags " << std::hex << c.flags);
        Marker(c.region, 0, 4, c.flags, 0, 0, 0);
        Lit(c.region, 1);
        // The marker stands first in the table but carries area 4, so its flags are found by area
        // number and not by position.
        gAreaMap.selectedArea = 4;
        // All three start active, so an icon expected off must have been switched off by the call.
        mMorning.flags = mDay.flags = mNight.flags = UI_NODE_ACTIVE;
        AreaMap_RefreshTimeIcons();
        EXPECT_EQ((mMorning.flags & UI_NODE_ACTIVE) != 0, c.morning);
        EXPECT_EQ((mDay.flags & UI_NODE_ACTIVE) != 0, c.day);
        EXPECT_EQ((mNight.flags & UI_NODE_ACTIVE) != 0, c.night);
    }
    // Nothing selected: the icons are left as they are.
    gAreaMap.selectedArea = 0;
    mMorning.flags = 0;
    AreaMap_RefreshTimeIcons();
    EXPECT_EQ(mMorning.flags, 0);
}

TEST_F(AreaMapScreen, RegionSwitchOnlyForSecondGenerationAndOnlyToTheOtherRegion) {
    struct Case {
        std::uint16_t edition, region, buttons;
        std::uint16_t expectRegion;
        bool cue;
    };
    // 0x0010 goes from region 0 to 1 and 0x0020 goes back. Neither wraps round at the end, and a
    // press that changes nothing is silent. The found count is 0 throughout, so the switch does
    // not depend on anything being lit.
    const Case cases[] = {
        {0, 0, 0x0010, 1, true},  {0, 1, 0x0010, 1, false}, {0, 1, 0x0020, 0, true},
        {0, 0, 0x0020, 0, false}, {1, 0, 0x0010, 1, true},  {2, 2, 0x0010, 2, false},
        {5, 2, 0x0020, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edition " << c.edition << " region " << c.region);
        gAreaMap.edition = c.edition;
        gAreaMap.region = c.region;
        Press(c.buttons);
        EXPECT_EQ(gAreaMap.region, c.expectRegion);
        EXPECT_EQ(TakeCues(), c.cue ? std::vector<std::int32_t>{75} : std::vector<std::int32_t>{});
    }
}

TEST_F(AreaMapScreen, ShowingARegionAimsAtTheLowestLitPlaceOrResetsTheCameraAndSetsTheArrows) {
    // Region 1 has nothing lit: the camera takes its default view at once, the map nodes go off.
    mCameras[1].eye = Vec3f{1, 2, 3};
    gAreaMap.region = 1;
    mMeca.flags = mCmap.flags = UI_NODE_ACTIVE;
    // Set by hand so that the call can be seen to close the legend.
    gAreaMapView.legendShown = 1;
    AreaMap_ShowRegion();
    EXPECT_EQ(mCameras[1].eye.y, 500.0f);
    EXPECT_EQ(mCameras[1].target.x, 10.0f);
    EXPECT_EQ(mMeca.flags & UI_NODE_ACTIVE, 0);
    EXPECT_EQ(mCmap.flags & UI_NODE_ACTIVE, 0);
    EXPECT_NE(mLeft.flags & UI_NODE_SHOWN, 0);
    EXPECT_EQ(mRight.flags & UI_NODE_SHOWN, 0);
    EXPECT_EQ(gAreaMapView.legendShown, 0);
    EXPECT_EQ(gAreaMapView.prompt, AREA_MAP_PROMPT_HIDDEN);

    // The left arrow is still shown from region 1, so this call has to take it down.
    gAreaMap.region = 2;
    AreaMap_ShowRegion();
    EXPECT_EQ(mLeft.flags & UI_NODE_SHOWN, 0);
    EXPECT_EQ(mRight.flags & UI_NODE_SHOWN, 0);
}

TEST_F(AreaMapScreen, ZoomAndLegendInput) {
    // Places 1..3 with 2 unlit.
    Marker(0, 0, 1, 0x1, 100, 200, 300);
    Marker(0, 1, 2, 0, 0, 0, 0);
    Marker(0, 2, 3, 0x2, 7, 8, 9);
    // The count is 2 because the middle marker has no flags; stepping up from place 1 must pass
    // over place 2.
    Lit(0, 2);
    gAreaMap.edition = 2;
    gAreaMap.selectedArea = 1;

    // D-up moves to the next lit place and starts the flight there.
    Press(0x0800);
    EXPECT_EQ(gAreaMap.selectedArea, 3);
    // The marker's numbers 7, 8, 9 become x = 7, y = 9, z = -8: the third goes to y, and the
    // second goes to z with its sign turned.
    EXPECT_FLOAT_EQ(gAreaMapView.aim.x, 7.0f);
    EXPECT_FLOAT_EQ(gAreaMapView.aim.y, 9.0f);
    EXPECT_FLOAT_EQ(gAreaMapView.aim.z, -8.0f);
    EXPECT_EQ(gAreaMapView.dialKind, AREA_MAP_MOVE_NEXT);
    EXPECT_EQ(gAreaMapView.dialFrames, 10);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{70});

    // C-right shows the legend; A zooms in and hides it.
    Press(0x0001);
    EXPECT_EQ(gAreaMapView.legendShown, 1);
    EXPECT_EQ(gAreaMapView.prompt, AREA_MAP_PROMPT_SHOWN);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{71});
    Press(0x8000);
    EXPECT_EQ(gAreaMapView.zoomed, 1);
    EXPECT_EQ(gAreaMapView.cameraMoving, AREA_MAP_MOVE_ZOOM_IN);
    // Exactly 12 means the divisor was started afresh and no tween step has lowered it yet.
    EXPECT_FLOAT_EQ(gAreaMapView.divisor, 12.0f);
    EXPECT_EQ(gAreaMapView.legendShown, 0);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{77});

    // Zoomed: the camera flies toward the aim point; hiding the legend is silent.
    gAreaMapView.legendShown = 1;
    Press(0x0001);
    EXPECT_EQ(gAreaMapView.legendShown, 0);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{});
    EXPECT_GT(mCameras[0].eye.y, 0.0f);

    // Leaving: A does not zoom in.
    gAreaMapView.zoomed = 0;
    gAreaMapView.loopState = AREA_MAP_LEAVING;
    Press(0x8000);
    EXPECT_EQ(gAreaMapView.zoomed, 0);

    // Nothing lit: only the region switch is read.
    gAreaMapView.loopState = AREA_MAP_INTERACTIVE;
    // The markers copied earlier are still lit and place 3 is still selected; a found count of 0
    // is enough to make A, D-up and C-right do nothing.
    gAreaMap.foundCount = 0;
    Press(0x8000 | 0x0800 | 0x0001);
    EXPECT_EQ(gAreaMapView.zoomed, 0);
    EXPECT_EQ(gAreaMapView.legendShown, 0);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{});
}

TEST_F(AreaMapScreen, LoopLeavesOnBOnlyWhenNotZoomed) {
    mPad.pressed = 0;
    EXPECT_EQ(AreaMap_NextLoopState(AREA_MAP_INTERACTIVE), AREA_MAP_INTERACTIVE);
    mPad.pressed = 0x4000;
    gAreaMapView.zoomed = 1;
    EXPECT_EQ(AreaMap_NextLoopState(AREA_MAP_INTERACTIVE), AREA_MAP_INTERACTIVE);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{});
    // B is still down from the check above, so the zoom is all that differs between staying
    // silently and leaving with a cue.
    gAreaMapView.zoomed = 0;
    EXPECT_EQ(AreaMap_NextLoopState(AREA_MAP_INTERACTIVE), AREA_MAP_LEAVING);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{72});
}

TEST_F(AreaMapScreen, FaceCameraTurnsTheLightOnlyOnDraw) {
    SceneCamera camera{};
    camera.target = Vec3f{0, 0, 0};
    camera.eye = Vec3f{0, 0, 100};
    gSceneDraw.camera = &camera;
    SceneLight a{}, b{};
    float dist = 0;
    std::int16_t pitch = 0, yaw = 0;
    // The expected angles come from the same helper, measured from the target to the eye, so the
    // checks below are about the offsets added to them.
    Vec3f_GetDistAndAngles(&camera.target, &camera.eye, &dist, &pitch, &yaw);
    // Call code 1 must leave the light as it was; code 2 is the draw.
    EXPECT_EQ(AreaMap_FaceCameraA(1, &a.node), 0);
    EXPECT_EQ(a.pitch, 0);
    AreaMap_FaceCameraA(2, &a.node);
    AreaMap_FaceCameraB(2, &b.node);
    // The sums are made as int and cut to 16 bits, so they wrap: a yaw of 0 less 0x2000 is
    // expected as 0xE000. B differs from A in turning the sign of the pitch as well as in its
    // offsets.
    EXPECT_EQ(a.pitch, static_cast<std::uint16_t>(pitch + 0x2000));
    EXPECT_EQ(a.yaw, static_cast<std::uint16_t>(yaw - 0x2000));
    EXPECT_EQ(b.pitch, static_cast<std::uint16_t>(-pitch - 0x2000));
    EXPECT_EQ(b.yaw, static_cast<std::uint16_t>(yaw + 0x6000));
}

} // namespace
} // namespace KorvaneTest
