// Mini-game 9's players and hazards: the controls with the load's speed factor, the d-pad and the
// frame rate, the walking classes, moves that slide along a blocked axis, the pushes between
// players, the turning of facing and load, knock-downs with their hit masks, scattered loads and
// cooldown, and the spin of a hit load.

#include "Minigame09Fixture.h"
#include "Minigame09Tables.h"

#include "game/core/Arctangent.h"
#include "game/core/Pads.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr float kLaneZ = kHaulLaneZ[1];

// Puts a hazard into lane 1 one step short of x, so that the first pool update brings it to x:
// with x = 0 and speed 8 it starts at -8. The speed travels as the bits of a float in word0 and
// the lane in word1. The busy lane and the live count are booked by hand, as nothing else does it
// for a hazard allocated here.
MgObj* AddHazard(float x, float speed) {
    MgObj* obj = MgObj_Alloc(&gHaul.hazardPool, &HaulHazard_Update);
    obj->word0 = std::bit_cast<std::int32_t>(speed);
    obj->word1 = 1;
    obj->node.position = Vec3f{x - speed, 0.0f, kLaneZ + 5.0f};
    gHaul.laneBusy[1] = 1;
    gHaul.state.liveHazards += 1;
    return obj;
}

TEST_F(HaulTest, TheStickMovesAPlayerBySevenLessItsLoadWithTheDpadOverridingAndMoreAtFiftyHertz) {
    struct Case {
        const char* what;
        std::int32_t fps;
        float load;
        std::uint16_t held;
        float x, y;
        float dx, dz;
    };
    // A diagonal of the d-pad counts as a stick of (45, 45) out of 64, so each axis gets 7 x 45 /
    // 64 = 4.92.
    const float d = 7.0f * 45.0f / 64.0f;
    // The distance is the stick's share of 64 times the factor 7 less the load. A load of 3 gives
    // 4; a load of 5.5 gives the floor of 2, and half a stick then moves 1. At 50 Hz the 7 becomes
    // 7 x 6 / 5 = 8.4.
    const Case cases[] = {
        {"no load, full stick right", 60, 0.0f, 0, 64.0f, 0.0f, 7.0f, 0.0f},
        {"stick up goes towards -z", 60, 0.0f, 0, 0.0f, 64.0f, 0.0f, -7.0f},
        {"a load of 3: factor 4", 60, 3.0f, 0, 64.0f, 0.0f, 4.0f, 0.0f},
        {"a load above 5: factor 2", 60, 5.5f, 0, 32.0f, 0.0f, 1.0f, 0.0f},
        {"at 50 Hz six fifths", 50, 0.0f, 0, 64.0f, 0.0f, 8.4f, 0.0f},
        {"d-pad left", 60, 0.0f, PAD_BUTTON_D_LEFT, 10.0f, 30.0f, -7.0f, 0.0f},
        {"up and right: (45, 45) whatever the stick", 60, 0.0f, PAD_BUTTON_D_UP | PAD_BUTTON_D_RIGHT, -64.0f, -64.0f,
         d, -d},
        {"all four: down and left comes last", 60, 0.0f, 0x0F00, 0.0f, 0.0f, -d, d},
    };
    // Player 0 is the one human, which makes player 1 a computer for the check after the loop.
    mSession->humans = 0x01;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rate has to be set before Begin, whose set-up depends on it; the load comes after,
        // since Begin zeroes gHaul.
        SetFramesPerSecond(c.fps);
        Begin();
        gHaul.state.load[0] = c.load;
        gPadStates[0].held = c.held;
        gPadStates[0].x = c.x;
        gPadStates[0].y = c.y;
        // Started at -1 so that a result left unwritten cannot pass for a zero.
        float dx = -1.0f, dz = -1.0f;
        HaulPlayer_ReadControls(0, &dx, &dz);
        EXPECT_NEAR(dx, c.dx, 1e-5f);
        EXPECT_NEAR(dz, c.dz, 1e-5f);
    }
    // A computer player's stick rests until it steers.
    gPadStates[1].x = 64.0f;
    float dx = -1.0f, dz = -1.0f;
    HaulPlayer_ReadControls(1, &dx, &dz);
    EXPECT_EQ(dx, 0.0f);
    EXPECT_EQ(dz, 0.0f);
}

TEST_F(HaulTest, AWalkingPlayersActionIsItsSpeedClassAndItsTargetTheWayItWalks) {
    struct Case {
        float speed;
        std::int16_t facing;
        std::int32_t action;
    };
    // The classes run backwards: just under 3 a frame is action 5, above 6 is action 1. A standing
    // player has action 0 once it faces its target, but 3 while it still has to turn, here a
    // quarter turn from 0 to 0x3FFF.
    const Case cases[] = {{2.5f, 0, 5}, {3.5f, 0, 4}, {4.5f, 0, 3}, {5.5f, 0, 2}, {6.5f, 0, 1},
                          {0.0f, 0x3FFF, 0}, {0.0f, 0, 3}};
    mSession->humans = 0x01;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Begin();
        PlaceAway();
        HaulState& s = gHaul.state;
        s.facing[0] = c.facing;
        s.target[0] = 0x3FFF;
        // The inverse of the control's formula for an empty load: a speed of 3.5 needs a stick of
        // 32, as 32 / 64 x 7 = 3.5.
        gPadStates[0].x = c.speed * 64.0f / 7.0f;
        HaulPlayer_StepAll();
        EXPECT_EQ(s.action[0], c.action);
        EXPECT_EQ(s.target[0], 0x3FFF) << "+x is 0x3FFF";
        EXPECT_NEAR(s.pos[0].x, -150.0f + c.speed, 1e-4f);
    }
}

TEST_F(HaulTest, AMoveSlidesAlongTheFreeAxisAndStopsInACorner) {
    struct Case {
        const char* what;
        HaulVec2 from, by;
        std::vector<HaulVec2> others;
        bool item;
        HaulVec2 to;
        std::int32_t moved;
    };
    // The full move is wanted first, then one axis alone. In the second case going across would
    // bring the other player from 35 to 30 away in x and is refused, while going along z keeps the
    // 35 and widens the gap. In the third case either axis ends 30 from somebody, so the player
    // stays and the result is 0.
    const Case cases[] = {
        {"free", {0, 0}, {5, 5}, {}, false, {5, 5}, 1},
        {"blocked across: slides along z", {0, 0}, {5, -5}, {{35, 20}}, false, {0, -5}, 1},
        {"blocked both ways: stays", {0, 0}, {5, -5}, {{35, 0}, {0, -35}}, false, {0, 0}, 0},
        {"at the field's side: slides along z", {168, 0}, {5, 5}, {}, false, {168, 5}, 1},
        {"at the far edge: slides across", {0, 122}, {5, 5}, {}, false, {5, 122}, 1},
        {"into an item's box: only across", {0, 100}, {3, 10}, {}, true, {3, 100}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin();
        PlaceAll({c.from, {-160, -140}, {-100, -140}, {160, -140}});
        // Player 0 is the one that moves, so the others named by a case replace players 1 and up;
        // the rest stay parked at z = -140.
        for (std::size_t i = 0; i < c.others.size(); ++i) {
            gHaul.state.pos[i + 1] = c.others[i];
        }
        if (c.item) {
            // The item lies at z = 135. A step to z = 110 runs into its box while z = 100 is clear
            // of it, so just the 3 across remain.
            gHaul.state.items[0] = HaulItemEntry{0.0f, 135.0f, {0, 0}, 0};
            gHaul.state.itemCount = 1;
        }
        EXPECT_EQ(HaulPlayer_Move(0, c.by.x, c.by.z), c.moved);
        EXPECT_FLOAT_EQ(gHaul.state.pos[0].x, c.to.x);
        EXPECT_FLOAT_EQ(gHaul.state.pos[0].z, c.to.z);
    }
}

TEST_F(HaulTest, APlayerNearAnotherIsPushedAwayByTheOthersSpeedAndTheOverlap) {
    struct Case {
        const char* what;
        HaulVec2 other;
        bool pushed;
    };
    // The reach is a box of about 44.1 on either side, not a circle: (40, 40) is 56.6 away and
    // still pushed, (45, 0) is nearer and is not. On the same spot the player counts as pushed,
    // but with no direction to push in both pushes stay zero.
    const Case cases[] = {
        {"alongside", {20.0f, 0.0f}, true},
        {"diagonally inside the box", {40.0f, 40.0f}, true},
        {"beyond 31.2 x sqrt 2", {45.0f, 0.0f}, false},
        {"on the same spot", {0.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin();
        PlaceAll({{0, 0}, c.other, {-160, -140}, {160, -140}});
        // A speed of 5, so the first push has length 0.55 whatever the distance; the second one
        // shrinks with distance, from 4.66 at 20 to 0.64 at 56.6.
        gHaul.state.vel[1] = HaulVec2{3.0f, 4.0f};
        HaulPlayer_AddPush(0);
        const HaulState& s = gHaul.state;
        EXPECT_EQ(s.pushed[0], c.pushed ? 1 : 0);
        const float r = std::hypot(c.other.x, c.other.z);
        const float push = std::hypot(s.push[0].x, s.push[0].z);
        const float push2 = std::hypot(s.push2[0].x, s.push2[0].z);
        EXPECT_NEAR(push, c.pushed && r > 0.0f ? 5.0f * 0.11f : 0.0f, 1e-5f) << "the other's speed x 0.11";
        EXPECT_NEAR(push2, c.pushed && r > 0.0f ? (62.4f - r) * 0.11f : 0.0f, 1e-4f) << "(62.4 - r) x 0.11";
        // Opposite signs in x, or zero, mean that the push leads away from the other player.
        EXPECT_LE(s.push2[0].x * c.other.x, 0.0f) << "away from the other";
    }
    // Two standing players inside each other's push box move apart by as much each.
    Begin();
    // Standing players have no speed to pass on, which leaves the overlap alone: (62.4 - 35) x
    // 0.11 = 3.01 each, so they end at -3.01 and 38.01.
    PlaceAll({{0, 0}, {35, 0}, {-160, -140}, {160, -140}});
    HaulPlayer_StepAll();
    EXPECT_NEAR(gHaul.state.pos[0].x, -(62.4f - 35.0f) * 0.11f, 1e-4f);
    EXPECT_NEAR(gHaul.state.pos[1].x, 35.0f + (62.4f - 35.0f) * 0.11f, 1e-4f);
}

TEST_F(HaulTest, TheLoadFollowsTheFacingFasterTheFurtherBehindAndTheFacingTurnsByTheSpeed) {
    struct Case {
        std::int16_t load, facing;
        std::int16_t loadAfter;
    };
    // Steps grow with the angle still to go, and a gap smaller than its step is closed exactly, as
    // 300 is. The last two cases cross the 16-bit wrap: from 30000 to -30000 the short way is
    // +5536, which gives a step of 1638 up to 31638, not a long turn back.
    const Case loads[] = {
        {0, 20000, 4914}, {0, 10000, 3276}, {0, 5000, 1638}, {0, 1000, 409}, {0, 300, 300},
        {0, -10000, -3276}, {30000, -30000, 31638}, {-32000, 32000, -32409},
    };
    Begin();
    HaulState& s = gHaul.state;
    for (const Case& c : loads) {
        SCOPED_TRACE(c.facing);
        s.loadAngle[0] = c.load;
        // The facing already sits on its target, so just the load turns in this half of the test.
        s.facing[0] = s.target[0] = c.facing;
        HaulPlayer_Turn(0);
        EXPECT_EQ(s.loadAngle[0], c.loadAfter);
    }
    const struct {
        float speed;
        std::int16_t facing;
    } rates[] = {{0.0f, 3276}, {3.0f, 4914}, {7.0f, 5733}};
    for (const auto& c : rates) {
        SCOPED_TRACE(c.speed);
        s.facing[0] = s.loadAngle[0] = 0;
        s.target[0] = 20000;
        s.vel[0] = HaulVec2{c.speed, 0.0f};
        HaulPlayer_Turn(0);
        EXPECT_EQ(s.facing[0], c.facing);
    }
}

TEST_F(HaulTest, AHazardKnocksDownWhoeverItHitsAndItsMatesUnlessBusyOrJustKnocked) {
    struct Case {
        const char* what;
        std::int32_t action, counter, cooldown;
        bool knocked;
    };
    // Catching, depositing and a running cooldown each protect player 0, but not player 2, which
    // is hit through its mask in each case.
    const Case cases[] = {
        {"walking", 2, 0, 0, true},
        {"catching", HAUL_ACTION_CATCH, 20, 0, false},
        {"depositing", HAUL_ACTION_DEPOSIT, 20, 0, false},
        {"just knocked", 0, 0, 4, false},
        {"standing", 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin();
        PlaceAway();
        HaulState& s = gHaul.state;
        s.pos[0] = HaulVec2{3.0f, kLaneZ + 5.0f};
        s.action[0] = c.action;
        s.counter[0] = c.counter;
        s.cooldown[0] = c.cooldown;
        ASSERT_EQ(HaulLoad_Add(0, 0), 1);
        ASSERT_EQ(HaulLoad_Add(0, 1), 1);
        // Player 2 shares player 0's bit: it goes down whenever player 0 stands in the way, wherever
        // it stands itself.
        gHaulHitMasks[2] = 0x5;
        // The hazard arrives at x = 0 in the one pool update below, 3 to the left of player 0.
        AddHazard(0.0f, 8.0f);
        mEffects.clear();
        Haul_UpdatePools();
        EXPECT_EQ(s.action[0] == HAUL_ACTION_KNOCKED, c.knocked);
        EXPECT_EQ(s.action[2], HAUL_ACTION_KNOCKED);
        EXPECT_NE(s.action[1], HAUL_ACTION_KNOCKED);
        if (!c.knocked) {
            // A spared player keeps its load: kinds 0 and 1 take 1 + 2 = 3 slots.
            EXPECT_EQ(s.slots[0], 3);
            continue;
        }
        // The push is half the hazard's speed along x plus a tenth of it away from the hazard. The
        // z distance of 5 is taken from the lane's line, not from the node, which stands 5 beyond
        // it. With a distance of 5.83 the speed becomes (4.41, 0.69).
        const float dist = std::hypot(3.0f, 5.0f);
        EXPECT_NEAR(s.vel[0].x, 8.0f * 0.5f + 3.0f * 8.0f / dist / 10.0f, 1e-5f);
        EXPECT_NEAR(s.vel[0].z, 5.0f * 8.0f / dist / 10.0f, 1e-5f);
        EXPECT_EQ(s.counter[0], HAUL_KNOCKED_FRAMES);
        EXPECT_EQ(s.cooldown[0], HAUL_KNOCK_COOLDOWN);
        EXPECT_EQ(s.slots[0], 0);
        EXPECT_EQ(gHaul.scatterPool.used, 2) << "the whole load thrown off";
        EXPECT_EQ(Effects(), (std::vector<std::int32_t>{HAUL_SOUND_KNOCKED_LOADED, HAUL_SOUND_KNOCKED_EMPTY}));
    }
    // The player standing, knocked down last, slides for 16 frames, then lies still until it gets up.
    std::int32_t sliding = 0;
    // Counts the frames in which x changed, so the slide is measured by its effect and not by a
    // counter.
    for (std::int32_t f = 0; f < 36; ++f) {
        const float x = gHaul.state.pos[0].x;
        HaulPlayer_StepAll();
        sliding += gHaul.state.pos[0].x != x ? 1 : 0;
        EXPECT_EQ(gHaul.state.action[0], HAUL_ACTION_KNOCKED) << f;
    }
    EXPECT_EQ(sliding, 16);
    HaulPlayer_StepAll();
    EXPECT_NE(gHaul.state.action[0], HAUL_ACTION_KNOCKED);
    // The cooldown stood still through all 36 frames on the ground; otherwise it would have run
    // down before the player could move again.
    EXPECT_EQ(gHaul.state.cooldown[0], HAUL_KNOCK_COOLDOWN - 1) << "counting down once it is free";
}

TEST_F(HaulTest, ScatteredItemsFlyOffFadeAndFallAway) {
    Begin();
    HaulScatter_Spawn(1, 10.0f, 20.0f, 2.0f, -1.0f);
    ASSERT_EQ(gHaul.scatterPool.used, 1);
    const MgObj* obj = gHaul.scatterPool.head;
    EXPECT_FLOAT_EQ(obj->node.position.y, 1.0f);
    // word0 and word2 hold the flight's x and z speeds. Taking the push of (2, -1) off again
    // leaves the random part, whose length is fixed at 4 though its direction is not.
    const float vx = std::bit_cast<float>(obj->word0) - 2.0f;
    const float vz = std::bit_cast<float>(obj->word2) + 1.0f;
    EXPECT_NEAR(std::hypot(vx, vz), 4.0f, 1e-3f) << "4 in a random direction beside the push";
    std::int32_t frames = 0;
    while (gHaul.scatterPool.used != 0 && frames < 100) {
        Haul_UpdatePools();
        ++frames;
        // The object is read just while the pool still holds it, as the last update gives it back.
        if (gHaul.scatterPool.used != 0) {
            EXPECT_EQ(obj->node.alpha, 255 - 7 * frames);
        }
    }
    // Up at 8 less 1 a frame from height 1: below -100/9 in the 19th frame.
    EXPECT_EQ(frames, 19);
}

TEST_F(HaulTest, AHazardThroughTheLoadSpinsThePlayerForAsManyFramesAsItsSpeedTurningLessEachFrame) {
    Begin();
    PlaceAway();
    HaulState& s = gHaul.state;
    // The load rides 10 behind, towards -z: the hazard passes it without touching the body's box.
    s.pos[0] = HaulVec2{0.0f, kLaneZ + 20.0f};
    s.action[0] = 2;
    // Facing 0 puts the load at 10 beyond the lane's line, and x = 1 makes the distance 10.05,
    // inside the hit radius of 12. The body itself is 20 away.
    AddHazard(1.0f, -10.0f);
    mEffects.clear();
    Haul_UpdatePools();
    EXPECT_EQ(Effects(), std::vector<std::int32_t>{HAUL_SOUND_SPUN});
    EXPECT_EQ(s.counter[0], 10);
    EXPECT_EQ(s.spin[0], 1) << "above the lane, hit by a hazard moving left";
    EXPECT_EQ(s.action[0], 2) << "a spinning player keeps its action";
    // The turn is the frames left times 1023: 10230 in the first frame, 1023 in the last. Facing
    // and target are carried along with the load, so no turning is left over when the spin flag
    // drops in the tenth frame.
    for (std::int32_t k = 10; k >= 1; --k) {
        const std::int16_t before = s.loadAngle[0];
        HaulPlayer_StepAll();
        EXPECT_NEAR(Haul_AngleDistance(before, s.loadAngle[0]), k * 1023, 1) << k;
        EXPECT_EQ(s.facing[0], s.loadAngle[0]);
        EXPECT_EQ(s.target[0], s.loadAngle[0]);
        EXPECT_EQ(s.spin[0], k > 1 ? 1 : 0);
    }
    EXPECT_EQ(s.counter[0], 0);
}

} // namespace
} // namespace KorvaneTest
