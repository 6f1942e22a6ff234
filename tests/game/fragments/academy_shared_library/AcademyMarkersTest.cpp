// Bursts over a picture of the test's own and the library's constants lifted (or not), drawn into
// a frame: their start, a fourth one refused, their life and fade, the particles' flight and their
// rectangles cut at the screen's edges.

#include "AcademyFixture.h"

#include "game/fragments/academy_shared_library/AcademyMarkers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace MarkersCases {
namespace {

// These bytes come back as 0x0A141E in the upper part of the 0xFA command's word, whose low byte
// is the burst's alpha.
const std::uint8_t kColour1[3] = {10, 20, 30};
// Comes back as 0x28323CFF in the 0xFB command: this colour keeps full alpha while the first one
// fades.
const std::uint8_t kColour2[3] = {40, 50, 60};

// The burst picture is 16 x 16.
class Bursts : public AcademyTest {
  protected:
    // The picture has to stand in the group the library looks in, because a new burst takes image
    // 0 of that group as its picture.
    Bursts() { AddImageGroup(ACADEMY_MARKER_IMAGE_GROUP, {MakeImage(16, 16, 0, 2)}); }

    // Marks the list before drawing, so what comes back is this call's commands alone. One call is
    // also one step in the life of each running burst, so calling it merely to look moves the
    // bursts on.
    std::vector<DisplayCommand> Frame() {
        Mark();
        AcademyLib_DrawMarkers();
        return Drawn();
    }

    // A member and not a local, so that the table is there for as long as a test adds or draws
    // bursts.
    SyntheticSineTable mSines;
};

// Direction k points 11.25 + 22.5 k degrees clockwise from straight up. With speed 2.5 and lift
// -1.5, particle 0 gets vx = 2.5 x 0.195 = 0.488 and vy = -1.5 - 2.5 x 0.981 = -3.952.
TEST_F(Bursts, ABurstFliesOutInSixteenDirectionsAtTheLibrarysSpeed) {
    struct Case {
        const char* what;
        // What the burst must show. The two fields after these are what the library's data holds,
        // where a zero selects the default.
        float speed, lift;
        float installedSpeed, installedLift;
    };
    const Case cases[] = {
        {"the library's own values while its data gives zeros", ACADEMY_MARKER_DEFAULT_SPEED,
         ACADEMY_MARKER_DEFAULT_LIFT, 0.0f, 0.0f},
        {"its data's values", 2.5f, -1.5f, 2.5f, -1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mMarkerSpeed = c.installedSpeed;
        mMarkerLift = c.installedLift;
        // Velocities are fixed when a burst is added, so the data has to be installed before
        // AcademyLib_AddMarker runs.
        InstallLibraryData();
        AcademyLib_InitMarkers();
        ASSERT_EQ(AcademyLib_AddMarker(100, 120, kColour1, kColour2), 1);
        const AcademyMarker& m = gAcademyMarkers[0];
        EXPECT_EQ(m.active, 1);
        EXPECT_EQ(m.alpha, 255);
        ASSERT_NE(m.picture, nullptr);
        EXPECT_EQ(m.picture, Image_Get(ACADEMY_MARKER_IMAGE_GROUP, 0));
        EXPECT_EQ(std::vector<int>(m.colour2, m.colour2 + 3), std::vector<int>({40, 50, 60}));
        for (int k = 0; k < ACADEMY_MARKER_PARTICLES; ++k) {
            const AcademyParticle& p = m.particles[k];
            // The half step of 11.25 degrees keeps all sixteen directions off the axes, which the
            // two checks against 0.1 below depend on.
            const double a = (11.25 + 22.5 * k) * M_PI / 180.0;
            EXPECT_NEAR(p.vx, c.speed * std::sin(a), 1e-4) << k;
            // Screen y grows downward, so the cosine is subtracted to fly up, and the lift shifts
            // all sixteen particles alike.
            EXPECT_NEAR(p.vy, c.lift - c.speed * std::cos(a), 1e-4) << k;
            EXPECT_EQ(p.scaleX, 0.75f);
            EXPECT_EQ(p.x, 100.0f);
            EXPECT_GT(std::fabs(p.vx), 0.1f) << "never straight up or down";
            EXPECT_GT(std::fabs(p.vy - c.lift), 0.1f) << "never level";
        }
        // Particle 0 starts up and a little to the right.
        EXPECT_GT(m.particles[0].vx, 0.0f);
        // The lift is taken out first, leaving the particle's own direction: a large lift could
        // otherwise hide a wrong sign.
        EXPECT_LT(m.particles[0].vy - c.lift, 0.0f);
    }
}

TEST_F(Bursts, AFourthBurstIsRefusedWhileThreeRun) {
    InstallLibraryData();
    AcademyLib_InitMarkers();
    // The three bursts get x = 0, 10 and 20, so the 20 found in slot 2 at the end shows that slots
    // fill in order.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(AcademyLib_AddMarker(static_cast<std::int16_t>(10 * i), 0, kColour1, kColour2), 1);
    }
    AcademyMarker before[ACADEMY_MARKER_SLOTS];
    // The slots are compared byte for byte, so a refused burst that had already written a colour
    // or a position would be noticed.
    std::memcpy(before, gAcademyMarkers, sizeof before);
    EXPECT_EQ(AcademyLib_AddMarker(300, 300, kColour1, kColour2), 0);
    EXPECT_EQ(std::memcmp(before, gAcademyMarkers, sizeof before), 0) << "nothing changed";
    EXPECT_EQ(gAcademyMarkers[2].x, 20);
}

// With a fade of 20 a burst takes 30 calls. Alpha stays 255 for ten, is 255 - 12 = 243 at the
// eleventh and 255 - 4845 / 20 = 13 at the twenty-ninth, and the thirtieth frees the slot.
TEST_F(Bursts, ABurstHoldsTenFramesFadesOverItsLengthAndEnds) {
    struct Case {
        const char* what;
        std::int16_t installedFade;
        int fade;
    };
    for (const Case c : {Case{"20 frames from the data", 20, 20}, Case{"the library's own length", 0, ACADEMY_MARKER_DEFAULT_FADE}}) {
        SCOPED_TRACE(c.what);
        mMarkerFade = c.installedFade;
        InstallLibraryData();
        AcademyLib_InitMarkers();
        AcademyLib_AddMarker(320, 240, kColour1, kColour2);
        std::vector<int> alphas;
        int drawnFrames = 0;
        for (int frame = 1; frame <= 10 + c.fade; ++frame) {
            const std::vector<DisplayCommand> d = Frame();
            if (!OfOp(d, 0xFA).empty()) {
                ++drawnFrames;
                if (frame <= 10) {
                    EXPECT_EQ(OfOp(d, 0xE4).size(), 16u) << "later ones may have left the screen";
                }
                // The alpha is read after the call and still matches the command, so a frame is
                // drawn with the value it leaves in the slot.
                EXPECT_EQ(OfOp(d, 0xFA), (std::vector<DisplayCommand>{
                                             {0xFA000000u, 0x0A141E00u | static_cast<std::uint32_t>(gAcademyMarkers[0].alpha)}}));
                EXPECT_EQ(OfOp(d, 0xFB), (std::vector<DisplayCommand>{{0xFB000000u, 0x28323CFFu}}));
                EXPECT_EQ(Markers(d), std::vector<std::uint64_t>{kMarkerMark});
            }
            alphas.push_back(gAcademyMarkers[0].alpha);
        }
        EXPECT_EQ(drawnFrames, 10 + c.fade - 1) << "the last frame ends it without drawing";
        EXPECT_EQ(gAcademyMarkers[0].active, 0);
        EXPECT_EQ(std::vector<int>(alphas.begin(), alphas.begin() + 10), std::vector<int>(10, 255));
        EXPECT_EQ(alphas[10], 255 - 255 / c.fade);
        EXPECT_EQ(alphas[10 + c.fade - 2], 255 - (c.fade - 1) * 255 / c.fade);
        // With no burst running not even the set-up commands are written.
        EXPECT_TRUE(Frame().empty());
        EXPECT_EQ(AcademyLib_AddMarker(1, 2, kColour1, kColour2), 1) << "the slot takes a new burst";
        EXPECT_EQ(gAcademyMarkers[0].x, 1);
        // Clears the burst just added, so the next case starts with empty slots.
        AcademyLib_InitMarkers();
    }
}

TEST_F(Bursts, ParticlesFallUnderThePullAndAreCutAtTheScreensEdges) {
    mMarkerSpeed = 4.0f;
    mMarkerPull = 0.5f;
    InstallLibraryData();
    AcademyLib_InitMarkers();
    AcademyLib_AddMarker(100, 100, kColour1, kColour2);
    Frame();
    std::vector<DisplayCommand> d = Frame();
    // After two frames particle 0 is at (100 + 4 sin a x 2, 100 + (-4 cos a + 0.5 x 2) x 2):
    // (101.56, 94.15); 12 x 12 pixels about it, steps 1024 / 0.75.
    const AcademyParticle& p = gAcademyMarkers[0].particles[0];
    EXPECT_NEAR(p.x, 101.5607f, 1e-3);
    EXPECT_NEAR(p.y, 94.1537f, 1e-3);
    ASSERT_GE(d.size(), 3u);
    // Sixteen rectangles of three commands each make up the last 48 commands, and particle 0's
    // come first.
    const std::vector<DisplayCommand> first(d.begin() + static_cast<std::ptrdiff_t>(d.size() - 48),
                                            d.begin() + static_cast<std::ptrdiff_t>(d.size() - 45));
    // Half of 12 is taken off and the result cut to whole pixels: 101.56 - 6 gives 95 and 94.15 -
    // 6 gives 88. The step 1024 / 0.75 = 1365.3 becomes 1365.
    EXPECT_EQ(first, TexRect(95, 88, 107, 100, 0, 0, 1365, 1365));

    // A burst in the top-left corner: particles that leave the screen are cut, their origin moved.
    AcademyLib_InitMarkers();
    AcademyLib_AddMarker(2, 2, kColour1, kColour2);
    d = Frame();
    bool cut = false;
    for (const DisplayCommand& c : OfOp(d, 0xE4)) {
        // The low 24 bits hold the upper left corner, 12 bits for each coordinate, so zero means a
        // rectangle that begins exactly at the screen's corner.
        cut = cut || (c.w1 & 0xFFFFFF) == 0;
    }
    EXPECT_TRUE(cut);
    bool moved = false;
    for (const DisplayCommand& c : OfOp(d, 0xE1)) {
        // 0xE1 carries the texture origin. It is other than zero when the part cut off at the left
        // or top has been skipped in the picture too.
        moved = moved || c.w1 != 0;
    }
    EXPECT_TRUE(moved);
}

} // namespace
} // namespace MarkersCases
} // namespace KorvaneTest
