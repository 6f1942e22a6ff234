// Mini-game 9's presentation with the frame's display list recorded over pictures of the test's
// own: the HUD's delivered counts and clock in one wide or two narrow digits, the chain pop-ups'
// scales, the score table's digits and the winners' colour fade, the score table by phase, the
// camera and the nodes turned to it, the play objects' callback that waits for the effect clock,
// and the opening figures' run-off behind the fade.

#include "Minigame09Fixture.h"
#include "Minigame09Tables.h"

#include "game/core/EffectPhases.h"
#include "game/core/Screens.h"
#include "game/graphics/Animation.h"
#include "game/graphics/SceneGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace KorvaneTest {
namespace {

// Picture sizes that tell the groups apart in the drawn rectangles.
struct Group {
    std::int32_t group, count;
    std::uint16_t width, height;
};
// The tests find pictures by their drawn height, so the count digits (14) and clock digits (16)
// differ. The sign and the shadow share the clock's 16, so a height alone identifies a group only
// in a draw that leaves the others out.
constexpr Group kGroups[] = {
    {HAUL_GROUP_COUNT_DIGITS, 10, 10, 14}, {HAUL_GROUP_CLOCK_DIGITS, 10, 12, 16},
    {HAUL_GROUP_SCORE_DIGITS, 10, 20, 20}, {HAUL_GROUP_UNIT, 2, 16, 8},
    {HAUL_GROUP_PANEL, 1, 40, 18},         {HAUL_GROUP_ICON, 1, 8, 8},
    {HAUL_GROUP_BURST, 1, 30, 30},         {HAUL_GROUP_MULTIPLIERS, 4, 24, 12},
    {HAUL_GROUP_BADGES, 10, 24, 24},       {HAUL_GROUP_SIGN, 1, 16, 16},
    {HAUL_GROUP_SHADOW, 1, 16, 16},
};

// Adds synthetic pictures to the game fixture, so every expected size and position follows from
// the table above and not from real image data.
class HaulDrawTest : public HaulTest {
  protected:
    HaulDrawTest() {
        for (const Group& g : kGroups) {
            // A constructor cannot use the ASSERT macros, which return from the function, so a
            // failed install is reported and the loop goes on.
            EXPECT_TRUE(InstallImageGroup(static_cast<std::uint32_t>(g.group),
                                          std::vector<SyntheticImage>(static_cast<std::size_t>(g.count),
                                                                      MakeImage(g.width, g.height, 0, 2))));
        }
    }
    // The rectangles of the last draw that are h high.
    std::vector<DrawnRect> RectsOfHeight(int h) const {
        // Keeps the order of the recorded rectangles; the tests compare whole lists and take the
        // first or last match.
        std::vector<DrawnRect> out;
        for (const DrawnRect& r : TexRectsOf(Drawn())) {
            if (r.y1 - r.y0 == h) {
                out.push_back(r);
            }
        }
        return out;
    }
    static std::vector<int> Xs(const std::vector<DrawnRect>& rects) {
        std::vector<int> xs;
        for (const DrawnRect& r : rects) {
            xs.push_back(r.x0);
        }
        return xs;
    }
};

// A wide digit is drawn two pixels wider than its picture, a narrow one at the picture's width.
// Both forms keep nearly the same middle: the count spans 52 to 64 or 49 to 66, the clock 152 to
// 166 or 145 to 171.
TEST_F(HaulDrawTest, CountsAndTheClockShowOneWideDigitBelowTenAndTwoNarrowOnesFromTen) {
    struct Case {
        std::int32_t delivered, clock;
        bool demo;
        std::vector<int> countXs, countWidths, clockXs, clockWidths;
    };
    // Player 0's slot is at (20, 20): the count at 52, or 49 and 56; the clock at 152, or 145 and 159.
    const Case cases[] = {
        {7, 250, false, {52}, {12}, {152}, {14}},
        {12, 1800, false, {49, 56}, {10, 10}, {145, 159}, {12, 12}},
        {0, 0, false, {52}, {12}, {152}, {14}},
        {10, 300, true, {49, 56}, {10, 10}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delivered);
        // The kind is set before Begin, so the game starts as a demo; a demo draws no clock, hence
        // the empty lists of the last case.
        mSession->kind = c.demo ? MG_KIND_DEMO : 0;
        Begin();
        gHaul.state.deliveredCount[0] = c.delivered;
        gHaul.state.clock = c.clock;
        Mark();
        Haul_DrawHud();
        std::vector<DrawnRect> counts;
        for (const DrawnRect& r : RectsOfHeight(14)) {
            // Drops the other players' counts, which have the same height; player 0's slot begins
            // at x 20.
            if (r.x0 < 80) {
                counts.push_back(r);
                EXPECT_EQ(r.y0, 30);
            }
        }
        EXPECT_EQ(Xs(counts), c.countXs);
        std::vector<int> widths;
        for (const DrawnRect& r : counts) {
            widths.push_back(r.x1 - r.x0);
        }
        EXPECT_EQ(widths, c.countWidths);
        const std::vector<DrawnRect> clock = RectsOfHeight(16);
        EXPECT_EQ(Xs(clock), c.clockXs);
        widths.clear();
        for (const DrawnRect& r : clock) {
            widths.push_back(r.x1 - r.x0);
            EXPECT_EQ(r.y0, 55);
        }
        EXPECT_EQ(widths, c.clockWidths);
    }
}

TEST_F(HaulDrawTest, AChainPopUpBurstsAndShrinksByItsTablesAndCountsDown) {
    struct Case {
        std::int32_t left;
        // The burst's and the multiplier's table entries.
        std::int32_t burst, multiplier;
    };
    // In these cases the multiplier's entry is the number of frames since 30, held at 6: 26 left
    // gives entry 4, while 20 and 1 left both give 6.
    for (const Case c : {Case{30, 9, 0}, Case{29, 10, 1}, Case{26, 2, 4}, Case{20, 8, 6}, Case{1, 0, 6}}) {
        SCOPED_TRACE(c.left);
        Begin();
        gHaul.state.chain[1] = 2;
        gHaul.state.chainPopup[1] = c.left;
        Mark();
        Haul_DrawHud();
        const float b = gHaulBurstScales[c.burst];
        const float m = gHaulMultiplierScales[c.multiplier];
        const int burstSize = static_cast<int>(std::lround(30 * b));
        const std::vector<DrawnRect> bursts = RectsOfHeight(burstSize);
        ASSERT_FALSE(bursts.empty());
        // At scale 0.72 the burst stands at its table position; each 0.1 above that moves its left
        // edge 2.8 to the left and its top 2.1 up.
        EXPECT_EQ(bursts[0].x0, static_cast<int>(std::lround(gHaulBurstX[1] + 28.0f * (0.72f - b))));
        EXPECT_EQ(bursts[0].y0, static_cast<int>(std::lround(gHaulBurstY[1] + 21.0f * (0.72f - b))));
        EXPECT_EQ(bursts[0].x1 - bursts[0].x0, burstSize);
        const std::vector<DrawnRect> multipliers = RectsOfHeight(static_cast<int>(std::lround(12 * m)));
        ASSERT_FALSE(multipliers.empty());
        // Another picture may happen to have the same rounded height, so the burst is taken as the
        // first match and the multiplier as the last.
        const DrawnRect& r = multipliers.back();
        // 12 is half the picture's width of 24, so the multiplier grows and shrinks about a fixed
        // middle.
        EXPECT_EQ(r.x0, static_cast<int>(std::lround(gHaulMultiplierX[1] + 12.0f * (0.85f - m))));
        EXPECT_EQ(r.x1 - r.x0, static_cast<int>(std::lround(24 * m)));
        // Drawing the HUD is what counts the pop-up down, so a second draw in one frame would
        // shorten it.
        EXPECT_EQ(gHaul.state.chainPopup[1], c.left - 1);
    }
}

TEST_F(HaulDrawTest, TheScoreTableCountsRightToLeftAndTheWinnersRowsFadeThroughSixColours) {
    struct Fade {
        std::int32_t step;
        std::uint32_t colour;
    };
    // Each colour blends into the next over ten steps. Step 5 lies halfway between steps 0 and 10:
    // green 60 and 140 give 100, blue 60 and 40 give 50. Step 59 is nine tenths of the way back to
    // the first colour, so going on to 0 shows no jump.
    for (const Fade f : {Fade{0, 0xB43C3CFFu}, Fade{5, 0xB46432FFu}, Fade{10, 0xB48C28FFu}, Fade{59, 0xB13C45FFu}}) {
        std::uint8_t c[4];
        Haul_FadeColour(f.step, c);
        // The first byte is widened before the shift because 0xB4 shifted by 24 does not fit a
        // signed int.
        EXPECT_EQ(static_cast<std::uint32_t>(c[0]) << 24 | c[1] << 16 | c[2] << 8 | c[3], f.colour) << f.step;
    }
    Begin();
    HaulState& s = gHaul.state;
    const std::int32_t scores[4] = {120, 40, 120, 0};
    for (int p = 0; p < 4; ++p) {
        // Shown equals the score, so the rows are already counted up; rows 0 and 2 tie at 120 and
        // both win.
        s.score[p] = s.shown[p] = scores[p];
        s.winner[p] = scores[p] == 120 ? 1 : 0;
    }
    s.tallyDone = 1;
    s.fadeStep = 59;
    Mark();
    Haul_DrawTally();
    EXPECT_EQ(s.fadeStep, 0) << "59 is followed by 0";
    // The ones digit's left edge at 182, every further digit 13 to the left, at 114 + 23 i + 2.
    std::vector<std::pair<int, int>> digits;
    // For 120 the 0 is drawn at 182, the 2 at 169 and the 1 at 156. A score of 0 still draws one
    // digit, so the four rows give nine.
    for (const DrawnRect& r : RectsOfHeight(11)) {
        digits.emplace_back(r.x0, r.y0);
    }
    EXPECT_EQ(digits, (std::vector<std::pair<int, int>>{
                          {182, 116}, {169, 116}, {156, 116}, {182, 139}, {169, 139}, {182, 162}, {169, 162},
                          {156, 162}, {182, 185}}));
    // Per row the badge in white, then the digits and the unit: a winner's in the fade's colour.
    std::vector<std::uint32_t> prims;
    for (const DisplayCommand& c : OpsOf(Written(), 0xFA)) {
        prims.push_back(static_cast<std::uint32_t>(c.w1));
    }
    // Stops the test before the fixed indices below could read past the end of a short list.
    ASSERT_GE(prims.size(), 15u);
    // Each picture sets one colour. Row 0 takes indices 0 to 4 (badge, three digits, unit), so row
    // 1 has its badge at 5 and its first digit at 6. The colour here is that of step 59, so the
    // draw uses the step before advancing it.
    EXPECT_EQ(prims[1], 0xB13C45FFu);
    EXPECT_EQ(prims[6], 0x006400FFu) << "row 1 lost";
    EXPECT_EQ(prims[prims.size() - 1], 0xD25A00FFu) << "row 3 lost";

    // Before the tally is done a winner's row keeps its own colour.
    s.tallyDone = 0;
    Mark();
    Haul_DrawTally();
    EXPECT_EQ(static_cast<std::uint32_t>(OpsOf(Written(), 0xFA)[1].w1), 0x00009BFFu);
}

TEST_F(HaulDrawTest, TheScoreTableShowsFromTheTallyOnAndInTheFadeOutOnlyOnceTheTallyIsDone) {
    struct Case {
        std::int32_t state, tally;
        bool table;
    };
    const Case cases[] = {
        {MG_RUN_PLAY, 0, false},      {MG_RUN_PLAY, 1, true},      {MG_RUN_RESULTS, 2, true},
        {MG_RUN_END_MENU, 2, true},   {MG_RUN_FADE_OUT, 2, true},  {MG_RUN_FADE_OUT, 0, false},
        {MG_RUN_OPENING, 0, false},
    };
    Begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        gHaul.run.state = c.state;
        gHaul.tally = c.tally;
        Mark();
        Haul_Draw(&gHaul.run);
        // All scores are still zero, so a visible table has one 11-high digit in each of its four
        // rows.
        EXPECT_EQ(RectsOfHeight(11).size(), c.table ? 4u : 0u);
    }
}

TEST_F(HaulDrawTest, TheCameraLooksAtItsTargetFromAboveAndTheNodesTurnedToItFollowIt) {
    Begin();
    SceneCamera camera{};
    // The callback receives the node inside the camera and fills in the camera around it: the eye,
    // the target and the lens.
    HaulCam_Update(2, &camera.node);
    EXPECT_FLOAT_EQ(camera.eye.x, 0.0f);
    // The eye is placed relative to the target (0, 20, 150), on an arm of 600 raised by 0.5
    // radians and lifted by another 400: about 708 up and 677 along z.
    EXPECT_NEAR(camera.eye.y, 600.0f * std::sin(0.5f) + 400.0f + 20.0f, 0.05f);
    EXPECT_NEAR(camera.eye.z, 600.0f * std::cos(0.5f) + 150.0f, 0.05f);
    EXPECT_FLOAT_EQ(camera.target.y, 20.0f);
    EXPECT_FLOAT_EQ(camera.target.z, 150.0f);
    EXPECT_FLOAT_EQ(camera.persp.fov, 40.0f);
    EXPECT_FLOAT_EQ(camera.persp.nearZ, 100.0f);
    EXPECT_FLOAT_EQ(camera.persp.farZ, 12800.0f);
    // (a + 8192, b - 8192) and (-a - 8192, b + 0x6000).
    SceneLight a{}, b{};
    // The camera has to be updated first, since both nodes take their angles from it.
    HaulBillboard_FaceCameraA(2, &a.node);
    HaulBillboard_FaceCameraB(2, &b.node);
    // The angles are 16-bit and wrap, hence the casts. The pitches are opposites and cancel; the
    // yaws differ by 0x6000 + 0x2000 = 0x8000, half a turn.
    EXPECT_EQ(static_cast<std::uint16_t>(a.pitch + b.pitch), 0);
    EXPECT_EQ(static_cast<std::uint16_t>(b.yaw - a.yaw), 0x8000);
    EXPECT_NE(a.pitch, 0);
}

TEST_F(HaulDrawTest, ThePlayObjectsFollowTheirPlayersOncePerGameFrameAndStandStillWhileTheClockDoes) {
    Begin();
    HaulState& s = gHaul.state;
    // Objects 0 to 3 are the players' bodies and 4 to 7 their loads, so 1 and 5 both belong to
    // player 1.
    SceneObject& body = gHaul.playObjects[1];
    SceneObject& load = gHaul.playObjects[5];
    s.pos[1] = HaulVec2{30.0f, -40.0f};
    s.facing[1] = 1000;
    s.loadAngle[1] = 3000;
    s.action[1] = 2;
    s.slots[1] = 4;
    gEffectClock = 7;
    mEffects.clear();
    HaulPlayer_NodeUpdate(2, &body.node);
    // The load still moves although the body was updated at the same clock value: one object's
    // update must not use up the frame for the other.
    HaulPlayer_NodeUpdate(2, &load.node);
    EXPECT_FLOAT_EQ(body.position.x, 30.0f);
    EXPECT_FLOAT_EQ(load.position.z, -40.0f);
    EXPECT_EQ(body.rotation.y, 1000);
    EXPECT_EQ(load.rotation.y, 3000);
    EXPECT_FLOAT_EQ(gHaul.tags.tags[1].offset.y, 55.0f);
    EXPECT_FLOAT_EQ(gHaul.tags.tags[1].offset.x, 30.0f);
    EXPECT_EQ(Effects(), std::vector<std::int32_t>{HAUL_SOUND_LOADED_4}) << "walking with four slots";

    // The same effect clock (a paused game): nothing moves, nothing sounds.
    s.pos[1] = HaulVec2{-60.0f, 10.0f};
    s.action[1] = HAUL_ACTION_KNOCKED;
    mEffects.clear();
    HaulPlayer_NodeUpdate(2, &body.node);
    HaulPlayer_NodeUpdate(2, &load.node);
    EXPECT_FLOAT_EQ(body.position.x, 30.0f);
    EXPECT_FLOAT_EQ(gHaul.tags.tags[1].offset.x, 30.0f);
    EXPECT_TRUE(mEffects.empty());

    gEffectClock = 8;
    HaulPlayer_NodeUpdate(2, &body.node);
    EXPECT_FLOAT_EQ(body.position.x, -60.0f);
    // Knocked down, the tag rides at table B's height for the body's next frame.
    const std::int32_t next = std::clamp(Obj_GetNextAnimFrame(&body), 0, 36);
    EXPECT_FLOAT_EQ(gHaul.tags.tags[1].offset.y, gHaulTagHeightsB[next] * 0.07923809f * 100.0f - 16.154227f);
    // The clock is global, so it is put back for the tests that follow.
    gEffectClock = 0;
}

TEST_F(HaulDrawTest, TheOpeningFiguresRunOffBehindTheFadeAndGiveThePlayersTheirModelsWhenCovered) {
    Begin();
    std::vector<Vec3f> start;
    for (int i = 0; i < HAUL_PLAY_OBJECTS; ++i) {
        const MgObj& figure = gHaul.figureSlots[i];
        ASSERT_NE(figure.flags & MG_OBJ_ACTIVE, 0u) << i;
        EXPECT_FLOAT_EQ(figure.node.position.y, 50.0f);
        EXPECT_FLOAT_EQ(figure.node.scale.x, 1.0f / 15.0f);
        start.push_back(figure.node.position);
    }
    EXPECT_FLOAT_EQ(start[2].x, start[6].x) << "a body and its load at the player's slot";
    gHaul.run.state = MG_RUN_SET_UP;
    // Each frame moves a figure 30 along z, 3.3 down and by its own step in x. After twelve frames
    // all are at height 10.4, with figure 0 moved 33.6 across and figure 7 only 8.4, so the group
    // spreads out.
    for (int f = 0; f < 12; ++f) {
        Haul_Update(&gHaul.run);
    }
    const float steps[HAUL_PLAY_OBJECTS] = {2.8f, 2.5f, 2.2f, 1.9f, 1.6f, 1.3f, 1.0f, 0.7f};
    for (int i = 0; i < HAUL_PLAY_OBJECTS; ++i) {
        const Vec3f& at = gHaul.figureSlots[i].node.position;
        EXPECT_NEAR(at.x, start[i].x + 12.0f * steps[i], 1e-3f) << i;
        EXPECT_NEAR(at.y, 50.0f - 12.0f * 3.3f, 1e-3f) << i;
        EXPECT_NEAR(at.z, start[i].z + 360.0f, 1e-3f) << i;
    }
    EXPECT_EQ(gHaul.state.tallyStep, 12);
    // Covered: the figures stand still; the players take over with their tags and shadows.
    Screen_SetFadeState(1);
    const float x = gHaul.figureSlots[0].node.position.x;
    Haul_Update(&gHaul.run);
    EXPECT_FLOAT_EQ(gHaul.figureSlots[0].node.position.x, x);
    gHaulGame.placePlayers(&gHaul.run);
    // The run-off counts its frames in the tally's step counter, so placing the players has to
    // clear it before the tally uses it.
    EXPECT_EQ(gHaul.state.tallyStep, 0);
    EXPECT_EQ(gHaul.shadowPool.used, 4);
    EXPECT_EQ(gHaul.tags.tags[0].colour[3], 180);
}

} // namespace
} // namespace KorvaneTest
