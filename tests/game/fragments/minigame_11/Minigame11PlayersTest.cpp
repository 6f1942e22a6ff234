// Mini-game 11's players over the test's table set with an animated card for every model (or none),
// a seeded generator and scripted controllers: the input gate, an early press that bounces at 75,
// reaction values only for jumps more than four steps after the throw, the motion states' steps
// and their ends, the eased moves (short ones included), the wait for the ring, the facing's
// steps, and the computer players' plans, presses and hop reactions.

#include "Minigame11Fixture.h"
#include "Minigame11Tables.h"

#include "game/core/Pads.h"
#include "port/runtime/GameLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace KorvaneTest {
namespace {

// The first row is the accepted press, and each later row breaks one condition. With the ring at
// angle 0, an offset of 0.03 still counts as in place while 0.05 does not, and a radius of 127 is
// still short of the ring's 130.
TEST_F(Mg11Test, OnlyAPlayerRidingInPlaceOnTheThrowTakesAPress) {
    const struct {
        const char* name;
        std::int32_t phase;
        float radius, offset;
        std::int32_t resolved;
        std::int32_t want;
    } cases[] = {
        {"in place", CATCH_PHASE_THROW, 130.0f, 0.03f, 0, CATCH_STATE_JUMP},
        {"catching up", CATCH_PHASE_THROW, 130.0f, 0.05f, 0, CATCH_STATE_RIDE},
        {"coming in", CATCH_PHASE_THROW, 127.0f, 0.0f, 0, CATCH_STATE_RIDE},
        {"resolved", CATCH_PHASE_THROW, 130.0f, 0.0f, 1, CATCH_STATE_RIDE},
        {"presenting", CATCH_PHASE_PRESENT, 130.0f, 0.0f, 0, CATCH_STATE_RIDE},
    };
    mSession->humans = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Begin();
        // The globals carry over from row to row, so the ring is put back first and the row's
        // values are written over it. In the other order RideInPlace would wipe them out.
        RideInPlace(100);
        CatchVars& v = gCatchVars;
        gCatchWork.phase = c.phase;
        v.radius[0] = c.radius;
        v.offset[0] = c.offset;
        v.resolved = c.resolved;
        gPadStates[0].pressed = PAD_BUTTON_A;
        // Drops whatever the set-up recorded, so the count below belongs to this one update.
        mEffects.clear();
        CatchPlayer_UpdateAll();
        EXPECT_EQ(v.state[0], c.want);
        EXPECT_EQ(Effects({CATCH_SOUND_PRESS}).size(), c.want == CATCH_STATE_JUMP ? 1u : 0u);
    }
}

// The throw is set for step 100 and the press comes at step 1, so there is nothing to catch. The
// jump goes in 28 a frame: 130 to 102, then 74, which is held at 75 and turns into the bounce.
TEST_F(Mg11Test, AnEarlyPressJumpsTo75AndBouncesBackWithTheFiguresPushOffThenItMayJumpAgain) {
    mSession->humans = 1;
    Begin();
    ToPlay();
    RideInPlace(100);
    CatchVars& v = gCatchVars;
    // A marker the game would not leave by itself: finding it unchanged at the end shows that
    // nothing wrote a reaction value.
    v.reactionValue[0] = -7;
    Frame();
    Frame({PAD_BUTTON_A});
    EXPECT_EQ(v.state[0], CATCH_STATE_JUMP);
    EXPECT_EQ(v.jumpFrame[0], 1);
    EXPECT_FLOAT_EQ(v.radius[0], 102.0f);
    mEffects.clear();
    Frame();
    EXPECT_EQ(v.state[0], CATCH_STATE_BOUNCE);
    EXPECT_FLOAT_EQ(v.radius[0], 75.0f);
    // The way back is 130 - 75 = 55, split over 14 steps: 55 / 14 = 3.9285715. Thirteen of them
    // reach about 126.07, and the fourteenth lands on 130.
    EXPECT_FLOAT_EQ(v.bounceStep[0], 3.9285715f);
    EXPECT_EQ(Effects(), (std::vector<std::int32_t>{CATCH_SOUND_BOUNCE}));
    std::vector<float> radii;
    // A is pressed on every frame here, so a bounce that accepted presses would end in a jump and
    // fail the state check below. The limit of 40 ends the loop if the bounce never finishes.
    while (v.state[0] == CATCH_STATE_BOUNCE && radii.size() < 40) {
        Frame({PAD_BUTTON_A});
        radii.push_back(v.radius[0]);
    }
    ASSERT_EQ(v.state[0], CATCH_STATE_RIDE) << "no jump from a bounce";
    EXPECT_FLOAT_EQ(radii.back(), 130.0f);
    // Frames 3 to 15 push out by the step, frame 16 lands on the ring.
    const auto firstMove = std::find_if(radii.begin(), radii.end(), [](float r) { return r > 75.0f; });
    ASSERT_NE(firstMove, radii.end());
    EXPECT_NEAR(*firstMove, 75.0f + 3.9285715f, 1e-4f);
    EXPECT_EQ(std::count_if(radii.begin(), radii.end(), [](float r) { return r > 75.0f && r < 130.0f; }), 13);
    EXPECT_EQ(v.reactionValue[0], -7) << "a press before the throw has no reaction time";
    // Riding in place again, it takes the next press.
    while (v.offset[0] != v.ringAngle && v.clock < 90) {
        // No press while the player catches up with the ring, as it would be refused. Stopping at
        // step 90 keeps the next press ahead of the throw at 100.
        Frame();
    }
    Frame({PAD_BUTTON_A});
    EXPECT_EQ(v.state[0], CATCH_STATE_JUMP);
}

// Four steps late leaves the marker -7 in place. From the fifth on, the ranges fit 3 units a step
// at 60 frames a second and 4 at 50: ten steps late is five past the first counted one, so 15 to
// 17 and 20 to 23.
TEST_F(Mg11Test, OnlyAJumpMoreThanFourStepsAfterTheThrowGetsAReactionValue) {
    const struct {
        std::int32_t fps, late;
        std::int32_t low, high;
    } cases[] = {{60, 4, -7, -7}, {60, 5, 0, 2}, {60, 10, 15, 17}, {50, 5, 0, 3}, {50, 10, 20, 23}};
    mSession->humans = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.late);
        SetFramesPerSecond(c.fps);
        Begin();
        ToPlay();
        RideInPlace(30);
        CatchVars& v = gCatchVars;
        v.reactionValue[0] = -7;
        // The jump frame is the clock as it stands when the frame begins, so the wait stops
        // exactly on the wanted step and the next frame carries the press.
        ASSERT_TRUE(RunUntil([&c] { return gCatchVars.clock == 30 + c.late; }, 100));
        Frame({PAD_BUTTON_A});
        EXPECT_EQ(v.jumpFrame[0], 30 + c.late);
        EXPECT_GE(v.reactionValue[0], c.low);
        EXPECT_LE(v.reactionValue[0], c.high);
        EXPECT_EQ(v.reactionTime[0], 79) << "80 from the jump's start, one frame of it drawn";
    }
}

// One update per row, so each wanted radius is the start plus one step, held at the state's limit.
// A jump or hop moves in 28, the way into the centre 14; being blown moves out 8.4375 and riding
// in 3.75. The hop from 102 would reach 74 but stops at 100, and the blown player from 175 would
// reach 183.4375 but stops at 180.
TEST_F(Mg11Test, EachMotionStateStepsItsRadiusAndLeavesAtItsLimitOrItsAnimationsEnd) {
    // Without models every animation counts as ended: the states that wait on a radius still get
    // there first.
    const struct {
        // The next state decides how the way into the centre ends: from 59 both rows reach 45, but
        // 13 leads to eating and 14 to a bounce. That bounce starts deeper, so its step is larger:
        // (130 - 45) / 14 = 6.0714288.
        const char* name;
        std::int32_t state, next, inFlight;
        float radius;
        std::int32_t wantState;
        float wantRadius, wantStep;
    } cases[] = {
        {"jump, nothing thrown", CATCH_STATE_JUMP, 7, 0, 102.0f, CATCH_STATE_BOUNCE, 75.0f, 3.9285715f},
        {"jump, item in flight", CATCH_STATE_JUMP, 7, 1, 102.0f, CATCH_STATE_INTO_CENTRE, 75.0f, 0.0f},
        {"on its way in", CATCH_STATE_INTO_CENTRE, 13, 1, 75.0f, CATCH_STATE_INTO_CENTRE, 61.0f, 0.0f},
        {"caught in the centre", CATCH_STATE_INTO_CENTRE, 13, 1, 59.0f, CATCH_STATE_EAT, 45.0f, 0.0f},
        {"another took it", CATCH_STATE_INTO_CENTRE, 14, 1, 59.0f, CATCH_STATE_BOUNCE, 45.0f, 6.0714288f},
        {"dive", CATCH_STATE_DIVE, 13, 1, 10.0f, CATCH_STATE_EAT, 0.01f, 0.0f},
        {"hop", CATCH_STATE_HOP, 7, 0, 130.0f, CATCH_STATE_HOP, 102.0f, 0.0f},
        {"hop's turn", CATCH_STATE_HOP, 7, 0, 102.0f, CATCH_STATE_RETURN, 100.0f, 0.0f},
        {"blown", CATCH_STATE_BLOWN, 7, 0, 100.0f, CATCH_STATE_BLOWN, 108.4375f, 0.0f},
        {"blown out", CATCH_STATE_BLOWN, 7, 0, 175.0f, CATCH_STATE_DOWN, 180.0f, 0.0f},
        {"riding in", CATCH_STATE_RIDE, 7, 0, 120.0f, CATCH_STATE_RIDE, 123.75f, 0.0f},
        {"riding down", CATCH_STATE_RIDE, 7, 0, 131.0f, CATCH_STATE_RIDE, 130.0f, 0.0f},
        {"a start value no rule enters", 9, 7, 0, 130.0f, CATCH_STATE_RIDE, 130.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(false);
        RideInPlace(10);
        CatchVars& v = gCatchVars;
        gCatchWork.phase = CATCH_PHASE_PRESENT;
        v.state[0] = c.state;
        v.previousState[0] = c.state;
        v.nextState[0] = c.next;
        v.itemInFlight = c.inFlight;
        v.radius[0] = c.radius;
        CatchPlayer_UpdateAll();
        EXPECT_EQ(v.state[0], c.wantState);
        EXPECT_FLOAT_EQ(v.radius[0], c.wantRadius);
        EXPECT_FLOAT_EQ(v.bounceStep[0], c.wantStep);
        // The position has to come from the radius after its step, not before it, or the drawn
        // figure would lag one update behind.
        EXPECT_FLOAT_EQ(v.position[0][0], c.wantRadius * std::cos(v.angle[0]));
    }
}

TEST_F(Mg11Test, AReturnEasesBackToWhereItsPlaceWillBeAndAShortMoveEndsAtItsTargetAtOnce) {
    Begin(false);
    RideInPlace(10);
    CatchVars& v = gCatchVars;
    gCatchWork.phase = CATCH_PHASE_PRESENT;
    v.ringAngle = 1.0f;
    v.state[0] = CATCH_STATE_RETURN;
    v.radius[0] = 45.0f;
    v.angle[0] = 1.2f;
    // This update only plans the move: it fixes the step count and the target and changes the
    // state. The radius is still 45 after the first update of the loop below, and the last of the
    // 22 lands on the target.
    CatchPlayer_UpdateAll();
    ASSERT_EQ(v.state[0], CATCH_STATE_RETURNING);
    // 85 / 3.75: 22 steps; the place moves down 0.016 a step.
    EXPECT_EQ(v.moveSteps[0], 22);
    EXPECT_NEAR(v.moveTargetAngle[0], 1.0f - 0.016f * 22, 1e-5f);
    std::vector<float> radii, angles;
    while (v.state[0] == CATCH_STATE_RETURNING && radii.size() < 30) {
        CatchPlayer_UpdateAll();
        radii.push_back(v.radius[0]);
        angles.push_back(v.angle[0]);
    }
    ASSERT_EQ(radii.size(), 22u);
    EXPECT_FLOAT_EQ(radii.front(), 45.0f);
    EXPECT_TRUE(std::is_sorted(radii.begin(), radii.end()));
    // Read backwards the angles must rise, so read forwards they fall from 1.2 towards 0.648, the
    // same way the ring turns.
    EXPECT_TRUE(std::is_sorted(angles.rbegin(), angles.rend())) << "down the angles";
    EXPECT_EQ(v.state[0], CATCH_STATE_RIDE);
    EXPECT_FLOAT_EQ(v.radius[0], 130.0f);
    EXPECT_NEAR(v.offset[0], 0.648f, 1e-5f);

    // Posing from 0.5 and 4.5 units away: no step or one to ease over.
    for (const float radius : {88.0f, 92.0f}) {
        SCOPED_TRACE(radius);
        v.state[0] = CATCH_STATE_POSE;
        // The pose radius is 87.5. By the same division, 0.5 / 3.75 gives 0 steps and 4.5 / 3.75
        // gives 1, so the second update must already be the last.
        v.radius[0] = radius;
        CatchPlayer_UpdateAll();
        EXPECT_EQ(v.state[0], CATCH_STATE_TO_POSE);
        EXPECT_LE(v.moveSteps[0], 1);
        CatchPlayer_UpdateAll();
        EXPECT_EQ(v.state[0], CATCH_STATE_POSED);
        EXPECT_FLOAT_EQ(v.radius[0], 87.5f);
        // With a step count of 0, a division by it would give an infinite or undefined angle,
        // which the radius check alone would not show.
        EXPECT_TRUE(std::isfinite(v.angle[0]));
    }
}

// The player stands at angle 1.0 and the ring comes down towards it. At 1.01 its place has yet to
// arrive, and at 0.99 it has just passed. At 0.982 it is 0.018 past, too far for throw 0 but near
// enough for throw 4, so the window widens with the throw index.
TEST_F(Mg11Test, AWaitingPlayerRidesOnceItsPlaceOnTheRingHasCaughtUpWithIt) {
    const struct {
        std::int32_t throwIndex;
        float ring;
        std::int32_t want;
    } cases[] = {
        {0, 1.01f, CATCH_STATE_WAIT},
        {0, 0.99f, CATCH_STATE_RIDE},
        {0, 0.982f, CATCH_STATE_WAIT},
        {4, 0.982f, CATCH_STATE_RIDE},
        {0, 1.0f + 6.2831853f - 0.01f, CATCH_STATE_RIDE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ring);
        Begin(false);
        RideInPlace(10);
        CatchVars& v = gCatchVars;
        gCatchWork.phase = CATCH_PHASE_PRESENT;
        v.throwIndex = c.throwIndex;
        // Brings the last row's angle, a full turn further on, back to about 0.99, so it has to
        // ride as the second row does.
        v.ringAngle = std::fmod(c.ring, 6.2831853f);
        v.state[0] = CATCH_STATE_WAIT;
        v.angle[0] = 1.0f;
        v.radius[0] = 180.0f;
        CatchPlayer_UpdateAll();
        EXPECT_EQ(v.state[0], c.want);
    }
}

// While riding, the step grows with the gap: 102 for 500, 819 for 5000, 1638 for 20000. A gap
// smaller than its step, such as 80, is closed at once. The same 20000 turns 3276 when eating,
// 6553 when jumping and 13106 when hopping, and all the way when the previous state was 14.
TEST_F(Mg11Test, TheFacingTurnsBySteppedAmountsByStateAndSnapsOnTheFirstRideAfterABounce) {
    const struct {
        std::int32_t mode, previous;
        std::int16_t target, want;
    } cases[] = {
        {CATCH_STATE_RIDE, 2, 500, 102},      {CATCH_STATE_RIDE, 2, 1000, 204},
        {CATCH_STATE_RIDE, 2, 3000, 409},     {CATCH_STATE_RIDE, 2, 5000, 819},
        {CATCH_STATE_RIDE, 2, 20000, 1638},   {CATCH_STATE_RIDE, 2, 80, 80},
        {CATCH_STATE_RIDE, 2, -5000, -819},   {CATCH_STATE_JUMP, 6, 20000, 6553},
        {CATCH_STATE_RETURN, 7, 20000, 1638}, {CATCH_STATE_HOP, 12, 20000, 13106},
        {CATCH_STATE_EAT, 13, 20000, 3276},   {CATCH_STATE_RIDE, 14, 20000, 20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        CatchVars& v = gCatchVars;
        // Starting from 0 makes the resulting facing equal to the step taken.
        v.facing[0] = 0;
        v.facingTarget[0] = c.target;
        v.previousState[0] = c.previous;
        CatchPlayer_TurnFacing(0, c.mode);
        EXPECT_EQ(v.facing[0], c.want);
    }
}

// Plans for one throw at the level, each checked by the check.
template <typename Check>
void PlanMany(int n, Check check) {
    for (int i = 0; i < n; ++i) {
        // Starts as zeros, not -1, so a slot the planner failed to write would show up as step 0
        // in the checks. The planner reads level, throw frame, class and feints from gCatchVars,
        // which the caller sets first.
        CatchPlan plan{};
        CatchCpu_PlanThrow(&plan);
        check(plan);
    }
}

TEST_F(Mg11Test, ALevelThreeComputerRarelyFallsForAnEarlyFeintButReactsToTheThrowAfter13To19Steps) {
    CatchVars& v = gCatchVars;
    v.level = 3;
    v.throwFrame = 120;
    v.itemClass = CATCH_CLASS_FOOD;
    v.feints = 2;
    v.feintFrames[0] = 30;
    v.feintFrames[1] = 70;
    const auto in = [](std::int32_t x, std::int32_t lo, std::int32_t hi) {
        return x == -1 || (x >= lo && x <= hi);
    };
    int fellEarly = 0, hoppedEarly = 0, reacted = 0;
    PlanMany(4000, [&](const CatchPlan& plan) {
        // Slots 0 and 1 answer the two feints and slot 3 the throw, each 13 to 19 steps later: 30
        // gives 43 to 49, 70 gives 83 to 89 and 120 gives 133 to 139. With two feints slot 2 stays
        // -1.
        EXPECT_TRUE(in(plan.a[0], 43, 49));
        EXPECT_TRUE(in(plan.b[0], 43, 49));
        EXPECT_TRUE(in(plan.a[1], 83, 89));
        EXPECT_TRUE(in(plan.b[1], 83, 89));
        EXPECT_TRUE(in(plan.a[3], 133, 139));
        EXPECT_EQ(plan.a[2], -1);
        EXPECT_EQ(plan.copycat, -1);
        EXPECT_GE(plan.reaction, 140);
        EXPECT_LE(plan.reaction, 143);
        // One draw decides: an early fall (below 2) is also a fall for the last feint (below 10);
        // the last feint is fallen for, hopped or the throw answered.
        if (plan.a[0] != -1) {
            EXPECT_NE(plan.a[1], -1);
        }
        EXPECT_EQ((plan.a[1] != -1) + (plan.b[1] != -1) + (plan.a[3] != -1), 1);
        fellEarly += plan.a[0] != -1;
        hoppedEarly += plan.b[0] != -1;
        reacted += plan.a[3] != -1;
    });
    // 2 in 100 of 4000 plans is about 80, and the bounds leave 60 either side. The fixture seeds
    // the generator, so the counts repeat from run to run.
    EXPECT_GT(fellEarly, 20);
    EXPECT_LT(fellEarly, 140) << "2 in 100";
    EXPECT_NEAR(hoppedEarly / 4000.0, 0.50, 0.04);
    EXPECT_NEAR(reacted / 4000.0, 0.40, 0.04);
    // Its A is held back for 13 steps from the throw.
    v.plans[1] = CatchPlan{{-1, -1, -1, 125}, {-1, -1, -1, -1}, 128, 121};
    gCatchWork.session = mSession.get();
    for (v.clock = 120; v.clock < 140; ++v.clock) {
        // The plan's steps 121, 125 and 128 all fall within the held-back stretch from 120 to 132,
        // so none of them may press A. From 133 on, A is down on every step.
        CatchCpu_Press(1);
        EXPECT_EQ((gPadStates[1].pressed & PAD_BUTTON_A) != 0, v.clock >= 133) << v.clock;
    }
}

// A bomb leaves the reaction at -1 in every plan, so an A press can come only from slot 3. Both
// chances fall with the level: jumps from 40 to 10 in 100, hops from 20 to none.
TEST_F(Mg11Test, AComputerNeverHoldsAForABombAndJumpsForOneOnlyWhenItFallsForIt) {
    CatchVars& v = gCatchVars;
    v.throwFrame = 100;
    v.itemClass = CATCH_CLASS_BOMB;
    v.feints = 0;
    const double jumps[4] = {0.40, 0.30, 0.20, 0.10};
    const double hops[4] = {0.20, 0.10, 0.0, 0.0};
    for (std::int32_t level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        v.level = level;
        int a = 0, b = 0;
        PlanMany(3000, [&](const CatchPlan& plan) {
            EXPECT_EQ(plan.reaction, -1);
            a += plan.a[3] != -1;
            b += plan.b[3] != -1;
        });
        EXPECT_NEAR(a / 3000.0, jumps[level], 0.03);
        EXPECT_NEAR(b / 3000.0, hops[level], 0.03);
    }
    // Its presses over the whole throw: A only on its planned frame.
    gCatchWork.session = mSession.get();
    v.level = 0;
    v.plans[2] = CatchPlan{{-1, -1, -1, 126}, {-1, -1, -1, -1}, -1, -1};
    int presses = 0;
    for (v.clock = 0; v.clock < 400; ++v.clock) {
        CatchCpu_Press(2);
        // Counts steps with A down, so a total of 1 also shows that the press is taken off the pad
        // again on the next step.
        presses += (gPadStates[2].pressed & PAD_BUTTON_A) != 0;
    }
    EXPECT_EQ(presses, 1);
}

TEST_F(Mg11Test, ComputersFollowAnotherPlayersHopDuringAFeintsWindow) {
    CatchVars& v = gCatchVars;
    gCatchWork.session = mSession.get();
    mSession->humans = 1;
    v.level = 0;
    v.feints = 1;
    v.feintFrames[0] = 50;
    for (auto& plan : v.plans) {
        // Zeroed variables would hold 0 here, which is not the -1 that stands for copying nobody.
        plan.copycat = -1;
    }
    int followed = 0;
    for (int n = 0; n < 1000; ++n) {
        v.hopFrame[0] = 60;
        // Cleared each round, or a copy planned in one round would be counted again in the next.
        v.plans[1].copycat = -1;
        CatchCpu_ReactToHops(60);
        EXPECT_EQ(v.plans[0].copycat, -1) << "a human copies nobody";
        if (v.plans[1].copycat != -1) {
            ++followed;
            EXPECT_GE(v.plans[1].copycat, 60 + 26);
            EXPECT_LE(v.plans[1].copycat, 60 + 38);
        }
    }
    EXPECT_NEAR(followed / 1000.0, 0.80, 0.05);
    // After the window (32 steps at level 0) nobody follows.
    v.hopFrame[0] = 83;
    v.plans[1].copycat = -1;
    // The feint at 50 keeps its window to step 82, so a hop at 83 is just outside. At 80 in 100,
    // fifty tries with no follower could hardly be chance.
    for (int n = 0; n < 50; ++n) {
        CatchCpu_ReactToHops(83);
    }
    EXPECT_EQ(v.plans[1].copycat, -1);
    // A hop with no feint thrown draws nothing.
    v.feints = 0;
    // A known seed that comes back unchanged proves that no number was drawn, so a hop without a
    // feint does not shift the later random choices.
    Random_LibSetSeed(77);
    CatchCpu_ReactToHops(83);
    EXPECT_EQ(Random_LibGetSeed(), 77u);
}

} // namespace
} // namespace KorvaneTest
