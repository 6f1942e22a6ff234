// The opening's pieces on their own: the wipes' timings and box, the scene camera's viewport on a
// wide picture, the lights, a model without animation, and the entry's modes.

#include "../../GameFixtures.h"

#include "game/core/Application.h"
#include "game/fragments/sequence/SeqOpening.h"
#include "game/fragments/sequence/Sequence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// The wipe, camera and scene tests work on the fixture's own o, while the lights read the global
// gSeqOpening. The destructor clears that global and the tables the tests fill, so no row carries
// over.
class SeqOpeningTest : public ::testing::Test {
  protected:
    SeqOpeningTest() {
        o = SeqOpening{};
        // In order: the split, width, height, left, top and the two edges. The values are copied
        // in native byte order, unlike the byte rows of the tables. The panel's centre is (170 +
        // 150, 120 + 120), or (320, 240).
        const std::int16_t panel[7] = {320, 300, 240, 170, 120, 200, 440};
        std::memcpy(o.panel, panel, sizeof panel);
    }
    ~SeqOpeningTest() override {
        gSeqOpening = SeqOpening{};
        std::memset(gSeqOpeningSteps, 0, sizeof gSeqOpeningSteps);
        std::memset(gSeqOpeningViews, 0, sizeof gSeqOpeningViews);
        std::memset(gSeqOpeningCameras, 0, sizeof gSeqOpeningCameras);
        // The application a test installs is a local of its loop, so it must not stay installed
        // after the test.
        Game_InstallApplication(nullptr);
    }
    // Wipe updates until the state reaches the wanted one; the number of updates.
    int Until(std::uint8_t state) {
        // The update that reaches the state is counted, and -1 comes back if 100 updates don't
        // reach it, which matches no expected count.
        for (int n = 1; n <= 100; ++n) {
            SeqOpening_StepWipe(&o);
            if (o.wipeState == state) return n;
        }
        return -1;
    }

    SyntheticSineTable mSines;
    SeqOpening o;
};

TEST_F(SeqOpeningTest, WipesOpenAndCloseInTheirStepsAndStopExactlyOnTheirTargets) {
    struct Case {
        std::uint8_t style;
        int opening, closing;
        float edgeAOpen, edgeBOpen, edgeAClosed, edgeBClosed;
    };
    // The split at 320 and the edges at 200 and 440: steps of 30 a frame.
    const Case cases[] = {
        {SEQ_WIPE_BOX, 5, 5, 0, 0, 0, 0},
        {SEQ_WIPE_HORIZONTAL, 5, 6, 200, 440, 325, 315}, // closing five past the split
        {SEQ_WIPE_VERTICAL, 5, 5, 200, 440, 320, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.style});
        o.wipeStyle = c.style;
        o.wipeState = SEQ_WIPE_START_OPENING;
        EXPECT_EQ(Until(SEQ_WIPE_OPEN), c.opening);
        // The box is tracked by its radius, so the edge values in its row are never compared.
        if (c.style != SEQ_WIPE_BOX) {
            EXPECT_EQ(o.edgeA, c.edgeAOpen);
            EXPECT_EQ(o.edgeB, c.edgeBOpen);
        }
        o.wipeState = SEQ_WIPE_START_CLOSING;
        EXPECT_EQ(Until(SEQ_WIPE_CLOSED), c.closing);
        if (c.style != SEQ_WIPE_BOX) {
            EXPECT_EQ(o.edgeA, c.edgeAClosed);
            EXPECT_EQ(o.edgeB, c.edgeBClosed);
        }
    }
}

TEST_F(SeqOpeningTest, TheOpenBoxIsAboutThreeHundredElevenPixelsAboutThePanelCentre) {
    o.wipeStyle = SEQ_WIPE_BOX;
    o.wipeState = SEQ_WIPE_START_OPENING;
    Until(SEQ_WIPE_OPEN);
    EXPECT_EQ(o.radius, 220.0f);
    // The side is the radius times the square root of two: 220 * 1.4142 is about 311.1.
    EXPECT_NEAR(o.box[2], 311.1f, 0.1f);
    EXPECT_NEAR(o.box[3], 311.1f, 0.1f);
    EXPECT_NEAR(o.box[0] + o.box[2] / 2, 170 + 150, 0.01f);
    EXPECT_NEAR(o.box[1] + o.box[3] / 2, 120 + 120, 0.01f);
    // Another style leaves the state alone.
    o.wipeStyle = SEQ_WIPE_NONE;
    o.wipeState = SEQ_WIPE_START_OPENING;
    SeqOpening_StepWipe(&o);
    EXPECT_EQ(o.wipeState, SEQ_WIPE_START_OPENING);
}

// Stretches by 4/3, so the camera has to shrink distances from the centre, 320, to 3/4 of their
// size.
float WideScale(float x) {
    return x * 4.0f / 3.0f;
}

TEST_F(SeqOpeningTest, OnAWidePictureTheViewportNarrowsTowardTheCentre) {
    SceneCamera camera{};
    o.camera = &camera;
    struct Case {
        std::int16_t x, width;
        bool wide;
        std::int16_t left, narrowed;
    };
    // For x 101 and width 200 the left edge is 320 - 219 * 0.75 = 155.75, taken as 156. The right
    // edge is 320 - 19 * 0.75 = 305.75, taken as 305, which leaves a width of 149.
    const Case cases[] = {
        {0, 640, true, 80, 480},
        {101, 200, true, 156, 149}, // the left edge rounded up, the right truncated
        {101, 200, false, 101, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        GameApplication app{};
        if (c.wide) app.Port_WideScaleF = WideScale;
        Game_InstallApplication(&app);
        const std::int16_t view[4] = {c.x, 40, c.width, 300};
        // The view rows hold big-endian 16-bit values, high byte first: 640 is stored as 0x02,
        // 0x80.
        for (int i = 0; i < 4; ++i) {
            gSeqOpeningViews[2][2 * i] = static_cast<std::uint8_t>(view[i] >> 8);
            gSeqOpeningViews[2][2 * i + 1] = static_cast<std::uint8_t>(view[i]);
        }
        gSeqOpeningCameras[2] = SeqOpeningCamera{{1, 2, 3}, 0, 0, 150.7f, 0, 0, 0};
        SeqOpening_SetCamera(&o, 2);
        EXPECT_EQ(camera.x, c.left);
        EXPECT_EQ(camera.width, c.narrowed);
        EXPECT_EQ(camera.y, 40);
        EXPECT_EQ(camera.height, 300);
        EXPECT_EQ(o.view[SEQ_VIEW_X], c.x) << "the rows keep their 4:3 places";
        // Measures the eye's distance from the row's point (1, 2, 3), so the check doesn't depend
        // on the direction in which the camera stands.
        const float dx = camera.eye.x - 1, dy = camera.eye.y - 2, dz = camera.eye.z - 3;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 150.0f, 0.01f) << "the distance truncated";
    }
}

TEST_F(SeqOpeningTest, TheLightsFollowTheCameraOnlyOnTheDrawEvent) {
    gSeqOpening.cameraPitch = 0x1000;
    gSeqOpening.cameraYaw = 0x0100;
    SceneLight a{}, b{};
    // Event 0 must leave the light untouched; event 2 is the one that sets the angles.
    EXPECT_EQ(SeqOpening_LightA(0, &a.node), 0);
    EXPECT_EQ(a.pitch, 0);
    SeqOpening_LightA(2, &a.node);
    SeqOpening_LightB(2, &b.node);
    // The angles are 16-bit and wrap. Light A adds 0x2000 to the pitch and takes 0x2000 from the
    // yaw, so 0x0100 becomes 0xE100. Light B takes 0x4000 from the pitch, so 0x1000 becomes
    // 0xD000, and adds 0x6000 to the yaw.
    EXPECT_EQ(a.pitch, 0x3000);
    EXPECT_EQ(a.yaw, 0xE100);
    EXPECT_EQ(b.pitch, 0xD000);
    EXPECT_EQ(b.yaw, 0x6100);
    // Listed for the geo layout by their console addresses.
    ASSERT_EQ(gSeqOpeningCodeAddressCount, 2u);
    EXPECT_EQ(gSeqOpeningCodeAddresses[0].consoleAddress, 0x82900BA0u);
    EXPECT_EQ(gSeqOpeningCodeAddresses[1].consoleAddress, 0x82900BD0u);
    EXPECT_EQ(gSeqOpeningCodeAddresses[1].romOffset, SEQ_ROM_START);
}

TEST_F(SeqOpeningTest, AModelWithoutAnimationKeepsItsPhaseAndCountsOn) {
    // A switch count of 7 keeps the single step below from reaching the switch, so only the
    // counter can move.
    gSeqOpeningSteps[0][SEQ_STEP_SWITCH_COUNT] = 7;
    gSeqOpeningSteps[0][SEQ_STEP_WIPE_OPENED] = SEQ_WIPE_OPEN;
    o.step = 1;
    o.object.animTime = 0x30000;
    SeqOpening_StepScene(&o);
    EXPECT_EQ(o.counter, 1);
    EXPECT_EQ(o.object.animTime, 0x30000);
}

TEST(SeqEntry, ModesAboveFourReturnAtOnce) {
    // The largest value shows that the mode is compared as unsigned; as a signed number it would
    // be -1 and pass for a mode below five.
    for (const std::uint32_t mode : {5u, 99u, 0xFFFFFFFFu}) {
        EXPECT_EQ(Seq_Entry(mode, nullptr), 0u) << mode;
    }
    EXPECT_EQ(Seq_ModeSetup(5), nullptr);
    EXPECT_EQ(Seq_ModeSetup(SEQ_MODE_CEREMONY)->tag, 0x00434150) << "\"CAP\" with a zero high byte";
    EXPECT_EQ(Seq_ModeSetup(SEQ_MODE_OPENING)->tag, 0x4F50454E);
}

} // namespace
} // namespace KorvaneTest
