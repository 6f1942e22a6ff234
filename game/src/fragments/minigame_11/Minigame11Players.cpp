// Mini-game 11's players: their input while they ride in place, their motion state by state (riding,
// jumping, hopping, bouncing, eating, blown off, the poses of the results), their facing, and the
// computer players' plans and presses.

#include "game/fragments/minigame_11/Minigame11.h"

#include "game/core/Pads.h"
#include "port/runtime/GameLibrary.h"

#include "Minigame11Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {

using namespace Catch;

constexpr float kJumpStep = 28.0f;
constexpr float kCentreStep = 14.0f;
constexpr float kHopRadius = 100.0f;
constexpr float kBounceRadius = 75.0f;
constexpr float kDiveRadius = 0.01f;
constexpr float kBlownStep = 8.4375f;
// AnimatePlayer compares the radius with 180 exactly to make a blown-off figure solid again, so
// the two values must change together.
constexpr float kBlownRadius = 180.0f;
// The bounce moves over animation frames 3 to 16, which is fourteen frames. Fourteen of these
// steps cover 55 units, and fourteen of the next constant cover 85, for the longer way out from
// the centre.
constexpr float kBounceStep = 3.9285715f;
constexpr float kCentreBounceStep = 6.0714288f;
constexpr float kReturnSpeed = 3.75f;
constexpr float kPoseRadius = 87.5f;
// Both this and kCatchUp are angles in radians: how far from the station a press still counts, and
// how much of a gap Ride closes in one step.
constexpr float kStation = 0.032f;
constexpr float kCatchUp = 0.032f;
constexpr float kHeadHeight = 55.0f;

// Percentages by level for copying another player's hop, for the last feint and the earlier ones.
// They are compared with <= against a draw of 0 to 99, so 79 means 80 in 100.
constexpr std::int32_t kThresholdsLast[4] = {79, 59, 39, 19};
constexpr std::int32_t kThresholdsEarly[4] = {19, 14, 9, 4};

float Base(std::int32_t p) {
    return gCatchBaseAngles[p];
}

// The clamp keeps the level inside the four-entry tables it indexes.
std::int32_t Level() {
    return std::clamp(gCatchVars.level, 0, 3);
}

// The players' 16-bit facings: towards the centre, or along the ring the way it turns.
std::int16_t Yaw(float radians) {
    // Taking the floor away leaves a fraction from 0 up to 1 for negative angles too. A quarter
    // turn back is -0.25, becomes 0.75, then 49152 units, which reads as -16384 in 16 signed bits.
    const double turns = static_cast<double>(radians) / static_cast<double>(kTwoPi);
    const double units = (turns - std::floor(turns)) * 65536.0;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(units) & 0xFFFFu));
}

bool FacesAlongRing(std::int32_t state) {
    return InSet(state, {CATCH_STATE_WAIT, CATCH_STATE_RIDE, CATCH_STATE_RETURN, CATCH_STATE_RETURNING,
                         CATCH_STATE_TO_POSE, CATCH_STATE_POSED});
}

// The steps of a move over the distance at the speed, whole ones; a speed of nearly nothing still
// gives a number of steps the game can count.
std::int32_t StepsOver(float distance, float speed) {
    // The fraction is cut off: 32 units at 3.75 a step give 8 steps. A speed of 0 gives infinity
    // or no number at all, and both become 0 steps, which StepMove treats as arrived. The cap
    // keeps the conversion to an integer in range.
    const float steps = std::fabs(distance) / speed;
    return std::isfinite(steps) ? static_cast<std::int32_t>(std::min(steps, 100000.0f)) : 0;
}

void SetUpMove(std::int32_t p, float targetRadius, std::int32_t steps, float ringStep) {
    CatchVars& v = gCatchVars;
    v.moveStartRadius[p] = v.radius[p];
    v.moveTargetRadius[p] = targetRadius;
    v.moveSteps[p] = steps;
    v.moveStep[p] = 0;
    v.moveStartAngle[p] = v.angle[p];
    // The target is where the player's station will be when the move ends, not where it is now.
    // ringStep is the angle the ring loses in a step, so it is taken off once for each step of the
    // move.
    v.moveTargetAngle[p] = WrapAngle(Base(p) + v.ringAngle - ringStep * static_cast<float>(steps));
    // The move goes down the angles: a target not below the start is reached across a full turn.
    if (!(v.moveTargetAngle[p] < v.moveStartAngle[p])) {
        // From 1.0 to a target of 5.0, the start becomes 7.28 and the angle falls by 2.28. Without
        // this it would rise by 4.0, against the ring's turn.
        v.moveStartAngle[p] += kTwoPi;
    }
}

// One step of an eased move; true once it has arrived.
bool StepMove(std::int32_t p) {
    CatchVars& v = gCatchVars;
    const std::int32_t m = v.moveSteps[p];
    const std::int32_t k = v.moveStep[p];
    // A move of one step or none has nothing to ease: it ends at its target at once.
    float e = 1.0f;
    if (m > 1) {
        // The quarter turn runs from 0 at the first step to its end at step m - 1, which takes e
        // from 0 through 0.5 at the middle to exactly the whole way. With m at 1 the division
        // would be by 0.
        const float t = (kTwoPi / 4.0f) * static_cast<float>(k) / static_cast<float>(m - 1);
        e = (1.0f + std::sin(t) - std::cos(t)) / 2.0f;
    }
    v.radius[p] = v.moveStartRadius[p] + (v.moveTargetRadius[p] - v.moveStartRadius[p]) * e;
    v.angle[p] = WrapAngle(v.moveStartAngle[p] + (v.moveTargetAngle[p] - v.moveStartAngle[p]) * e);
    v.moveLastRadius[p] = v.radius[p];
    v.moveStep[p] = k + 1;
    if (m > 1 && k + 1 < m) {
        return false;
    }
    // The exact targets replace the eased values, because TakeInput compares the radius with
    // CATCH_RING_RADIUS for equality and a rounding error would lock the player out.
    v.radius[p] = v.moveTargetRadius[p];
    v.angle[p] = v.moveTargetAngle[p];
    return true;
}

void Ride(std::int32_t p) {
    CatchVars& v = gCatchVars;
    float& r = v.radius[p];
    // From either side the radius stops exactly on the ring, which TakeInput requires before it
    // accepts a press.
    r = r < CATCH_RING_RADIUS ? std::min(r + gCatchRadialSpeed, CATCH_RING_RADIUS)
                              : std::max(r - gCatchRadialSpeed, CATCH_RING_RADIUS);
    // A rider off the station slips down the angles by a fixed amount each step, whichever side
    // the station is on. Once within that amount it locks to the ring and turns with it.
    if (std::fabs(AngleDifference(v.offset[p], v.ringAngle)) > kCatchUp) {
        v.offset[p] = WrapAngle(v.offset[p] - kCatchUp);
    } else {
        v.offset[p] = v.ringAngle;
    }
    v.angle[p] = WrapAngle(Base(p) + v.offset[p]);
}

// Rows of caught items: a new entry shows on the eating animation's first frame and flashes while
// the catch mark counts; the pieces of a bundle move into its entry one a step.
void Eat(std::int32_t p) {
    CatchVars& v = gCatchVars;
    const SceneObject* figure = &gCatchWork.players[p];
    if (v.catchMark[p] != 0) {
        // A figure without an animation counts as on frame 0 and as ended, so its entry is still
        // added, in a single step.
        if (AnimFrame(figure) == 0) {
            v.rowCount[p] = std::min(v.rowCount[p] + 1, CATCH_ROW_ENTRIES);
        }
        v.catchMark[p] += 1;
    }
    // The entry is the newest one, at rowCount - 1, so the row must not be empty. Five pending
    // pieces take five steps to arrive.
    if (v.pendingPieces[p] > 0 && v.rowCount[p] > 0) {
        v.rowPieces[p][v.rowCount[p] - 1] += 1;
        v.pendingPieces[p] -= 1;
    }
    if (!AnimEnded(figure)) {
        return;
    }
    // With neither condition below met, the player stays in this state; the cleared mark keeps the
    // row from growing again meanwhile.
    v.catchMark[p] = 0;
    if (gCatchWork.phase == CATCH_PHASE_THROW) {
        v.state[p] = CATCH_STATE_RETURN;
    } else if (v.countDone != 0) {
        v.state[p] = CATCH_STATE_POSE;
    }
}

void StartBounce(std::int32_t p, float step, std::int32_t sound) {
    CatchVars& v = gCatchVars;
    v.state[p] = CATCH_STATE_BOUNCE;
    v.bounceStep[p] = step;
    PlayAt(sound, p);
}

// Runs one step of the player's state. A state set in here first acts on the next step, while a
// jump or hop set by TakeInput moves in the same step, since that runs before.
void Move(std::int32_t p) {
    CatchVars& v = gCatchVars;
    const SceneObject* figure = &gCatchWork.players[p];
    float& r = v.radius[p];
    switch (v.state[p]) {
    case CATCH_STATE_WAIT: {
        // The player stands still while the ring turns beneath. The window is one step of the
        // ring's turn, so the station falls inside it on the step it passes the player and cannot
        // be skipped over.
        const float window = v.throwIndex == CATCH_THROWS - 1 ? -CATCH_RING_SPEED_LAST : -CATCH_RING_SPEED;
        if (WrapAngle(v.angle[p] - (Base(p) + v.ringAngle)) <= window) {
            v.state[p] = CATCH_STATE_RIDE;
        }
        break;
    }
    case CATCH_STATE_RIDE:
        Ride(p);
        break;
    case CATCH_STATE_JUMP:
        r -= kJumpStep;
        if (r < kBounceRadius) {
            r = kBounceRadius;
            // At the inner edge the flight of the item decides: while it is in the air the player
            // goes on to the centre, otherwise the player is thrown back from here.
            if (v.itemInFlight != 0) {
                v.state[p] = CATCH_STATE_INTO_CENTRE;
            } else {
                StartBounce(p, kBounceStep, CATCH_SOUND_BOUNCE);
            }
        }
        break;
    case CATCH_STATE_RETURN:
        // This state lasts one step and only fixes the move's start, target and length; StepMove
        // does the moving from the next step on.
        SetUpMove(p, CATCH_RING_RADIUS, StepsOver(CATCH_RING_RADIUS - r, kReturnSpeed), -CATCH_RING_SPEED);
        v.state[p] = CATCH_STATE_RETURNING;
        break;
    case CATCH_STATE_RETURNING:
        if (StepMove(p)) {
            v.state[p] = CATCH_STATE_RIDE;
            // Ride computes the angle as base plus offset, so the offset is worked back from the
            // angle reached. Otherwise the figure would jump on its first riding step.
            v.offset[p] = WrapAngle(v.moveTargetAngle[p] - Base(p));
        }
        break;
    case CATCH_STATE_INTO_CENTRE:
        r = std::max(r - kCentreStep, CATCH_CENTRE_RADIUS);
        // A bounce starts as soon as the centre is reached, while any other next state also waits
        // for the animation to end. The comparison is exact because the line above clamps to the
        // same constant.
        if (r == CATCH_CENTRE_RADIUS && v.nextState[p] == CATCH_STATE_BOUNCE) {
            StartBounce(p, kCentreBounceStep, CATCH_SOUND_BOUNCE_CENTRE);
        } else if (r == CATCH_CENTRE_RADIUS && AnimEnded(figure)) {
            // Only at the centre: a figure without its animation still gets there.
            v.state[p] = v.nextState[p];
        }
        break;
    case CATCH_STATE_DIVE:
        r = std::max(r - kCentreStep, kDiveRadius);
        if (r == kDiveRadius && AnimEnded(figure)) {
            v.state[p] = v.nextState[p];
        }
        break;
    case CATCH_STATE_HOP:
        r -= kJumpStep;
        // A hop turns back at 100, outside the 75 at which a jump is decided, so it does not lead
        // to the centre.
        if (r < kHopRadius) {
            r = kHopRadius;
            v.state[p] = CATCH_STATE_RETURN;
        }
        break;
    case CATCH_STATE_EAT:
        Eat(p);
        break;
    case CATCH_STATE_BOUNCE: {
        // The radius moves from the bounce's second step, with the figure's push off.
        const std::int32_t frame = AnimFrame(figure);
        if (v.previousState[p] == CATCH_STATE_BOUNCE && frame >= 3 && frame <= 16) {
            // Frame 16 sets the ring's radius outright, so neither rounding nor a frame passed
            // over leaves the player beside it.
            r = frame == 16 ? CATCH_RING_RADIUS : r + v.bounceStep[p];
        }
        if (AnimEnded(figure)) {
            v.state[p] = CATCH_STATE_RIDE;
        }
        break;
    }
    case CATCH_STATE_BLOWN:
        r = std::min(r + kBlownStep, kBlownRadius);
        // Landing needs both the full distance and the end of the animation, whichever comes
        // later.
        if (r == kBlownRadius && AnimEnded(figure)) {
            v.state[p] = CATCH_STATE_DOWN;
            PlayAt(CATCH_SOUND_LANDED, p);
        }
        break;
    case CATCH_STATE_DOWN:
        if (AnimEnded(figure)) {
            v.state[p] = CATCH_STATE_GET_UP;
        }
        break;
    case CATCH_STATE_GET_UP:
        if (AnimEnded(figure)) {
            // The player is still out at the blown radius here. Waiting lets the station come
            // round first; Ride then draws the radius back in to the ring.
            v.state[p] = CATCH_STATE_WAIT;
        }
        break;
    case CATCH_STATE_LOSE:
        if (AnimEnded(figure)) {
            // After the count-up the lost pose is final; before it the player goes back to the
            // ring for further play.
            v.state[p] = v.countDone != 0 ? CATCH_STATE_LOST : CATCH_STATE_RETURN;
        }
        break;
    case CATCH_STATE_LOST:
        break;
    case CATCH_STATE_POSE:
        SetUpMove(p, kPoseRadius, StepsOver(r - kPoseRadius, gCatchRadialSpeed), -CATCH_RING_SPEED_TALLY);
        v.state[p] = CATCH_STATE_TO_POSE;
        break;
    case CATCH_STATE_TO_POSE:
        if (StepMove(p)) {
            v.state[p] = CATCH_STATE_POSED;
        }
        break;
    case CATCH_STATE_POSED:
        // On arrival the player is tied to the ring's angle directly, so it goes on turning with
        // the ring without a planned move.
        r = kPoseRadius;
        v.offset[p] = v.ringAngle;
        v.angle[p] = WrapAngle(Base(p) + v.ringAngle);
        break;
    default:
        // Only a start value of the data image holds another state, and play never runs with it:
        // the countdown's end puts everybody in state 0. Such a player rides.
        v.state[p] = CATCH_STATE_RIDE;
        break;
    }
}

// The drift and the reaction plate of a jump that a press started in this step.
void StartJump(std::int32_t p, bool pressStep) {
    CatchVars& v = gCatchVars;
    const std::int32_t s = v.state[p];
    if (!InSet(s, {CATCH_STATE_JUMP, CATCH_STATE_INTO_CENTRE, CATCH_STATE_DIVE, CATCH_STATE_HOP})) {
        return;
    }
    const float inner = s == CATCH_STATE_DIVE ? 22.0f : CATCH_CENTRE_RADIUS;
    // The drift and the plate need a press step, and a player not yet as far in as the inner
    // radius for the state.
    if (pressStep && v.sparkToggle[p] == 0 && v.radius[p] > inner) {
        const float x = v.position[p][0];
        const float y = v.position[p][1];
        MgFx_SpawnDrift(&gCatchWork.drifts, 0, 15, x, 10.0f, y + 20.0f, 2.25f);
        v.reactionTime[p] = 80;
        // The head is projected once, at the jump, so the plate stays at that place on the screen
        // while the figure moves on.
        v.head[p] = Vec3f{x, kHeadHeight, y};
        MgCam_ProjectPoint(&v.camera, &v.head[p], &v.headScreen[p]);
    }
    v.sparkToggle[p] = (v.sparkToggle[p] + 1) % 3;
}

bool TakeInput(std::int32_t p, std::uint32_t draw) {
    CatchVars& v = gCatchVars;
    const bool inPlace = v.state[p] == CATCH_STATE_RIDE && v.radius[p] == CATCH_RING_RADIUS &&
                         std::fabs(AngleDifference(v.offset[p], v.ringAngle)) <= kStation;
    // A press counts until 100 steps after the throw and also before it, which is how a feint can
    // draw a player out. It needs the player riding, exactly on the ring's radius and close to the
    // station.
    if (v.resolved != 0 || v.clock >= v.throwFrame + 100 || gCatchWork.phase != CATCH_PHASE_THROW ||
        !inPlace) {
        return false;
    }
    const std::uint16_t pressed = gPadStates[p].pressed;
    // With both buttons pressed in the same step, the jump wins.
    if ((pressed & PAD_BUTTON_A) != 0) {
        v.jumpFrame[p] = v.clock;
        v.state[p] = CATCH_STATE_JUMP;
        const std::int32_t late = v.clock - v.throwFrame;
        // The draw fills the gap between steps, so neighbouring ranges meet without overlapping:
        // at 60, ten steps late gives 15 to 17 and eleven gives 18 to 20. Otherwise ten steps give
        // 20 to 23.
        if (late > 4) {
            v.reactionValue[p] = At60() ? 3 * late - 15 + static_cast<std::int32_t>(draw % 3)
                                        : 4 * late - 20 + static_cast<std::int32_t>(draw % 4);
        }
    } else if ((pressed & PAD_BUTTON_B) != 0) {
        v.hopFrame[p] = v.clock;
        v.state[p] = CATCH_STATE_HOP;
    } else {
        return false;
    }
    PlayAt(CATCH_SOUND_PRESS, p);
    return true;
}

// Gives the level's base plus 0 to spread - 1: at 60, level 0 answers after 23 to 33 steps. The
// bases equal the blocked times in CatchCpu_Press, so the quickest planned jump falls on the first
// step allowed; keep the tables equal.
std::int32_t Delay(std::int32_t level) {
    static constexpr std::int32_t kBase60[4] = {23, 17, 14, 13};
    static constexpr std::int32_t kBase50[4] = {18, 13, 11, 10};
    static constexpr std::int32_t kSpread[4] = {11, 11, 9, 7};
    return (At60() ? kBase60 : kBase50)[level] + RandMod(kSpread[level]);
}

void PlanWithoutFeints(CatchPlan* plan, const std::int32_t x[4], const std::int32_t y[4], std::int32_t u) {
    const CatchVars& v = gCatchVars;
    const std::int32_t t = v.throwFrame;
    const std::int32_t level = Level();
    // Slot 3 of a plan belongs to the throw itself, the lower ones to the feints. For a bomb at
    // level 1, a draw under 30 jumps, 30 to 39 hops and the rest stay put; levels 2 and 3 do not
    // hop.
    if (v.itemClass == CATCH_CLASS_BOMB) {
        // The chance of jumping for a bomb, and below its upper bound of hopping.
        static constexpr std::int32_t kJump[4] = {40, 30, 20, 10};
        static constexpr std::int32_t kHop[4] = {60, 40, 0, 0};
        if (u < kJump[level]) {
            plan->a[3] = t + x[3];
        } else if (u < kHop[level]) {
            plan->b[3] = t + y[3];
        }
        return;
    }
    static constexpr std::int32_t kHopInstead[4] = {20, 10, 0, 0};
    if (u < kHopInstead[level]) {
        plan->b[3] = t + y[3];
    } else {
        plan->a[3] = t + x[3];
    }
}

} // namespace

extern "C" {

// The order inside the loop matters. The old position is saved before the move, since the riding
// animation takes its speed from the difference, and the computer's buttons are written before
// TakeInput reads them. The previous state is stored last, because Move and CatchPlayer_TurnFacing
// compare against the step before.
void CatchPlayer_UpdateAll(void) {
    CatchVars& v = gCatchVars;
    // Two draws a step; the second serves all four reaction values.
    (void)Random_LibNext();
    const std::uint32_t draw = Random_LibNext();
    bool pressStep = false;
    for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
        v.previousPosition[p][0] = v.position[p][0];
        v.previousPosition[p][1] = v.position[p][1];
        CatchCpu_Press(p);
        // Scaled so that 200 units become 64, which keeps the place inside a signed byte: the
        // blown radius of 180 gives 57.
        v.soundPosition[p][0] = static_cast<std::int8_t>(v.position[p][0] * 64.0f / 200.0f);
        v.soundPosition[p][1] = static_cast<std::int8_t>(v.position[p][1] * 64.0f / 200.0f);
        // TakeInput stands first so that it runs for each player even when the flag is already
        // set. The flag then stays set for the players after the one who pressed.
        pressStep = TakeInput(p, draw) || pressStep;
        Move(p);
        v.position[p][0] = v.radius[p] * std::cos(v.angle[p]);
        v.position[p][1] = v.radius[p] * std::sin(v.angle[p]);
        const float a = v.angle[p];
        v.facingTarget[p] = FacesAlongRing(v.state[p]) ? Yaw(kTwoPi / 2.0f - a) : Yaw(-a - kTwoPi / 4.0f);
        CatchPlayer_TurnFacing(p, v.state[p]);
        StartJump(p, pressStep);
        v.previousState[p] = v.state[p];
    }
}

void CatchPlayer_TurnFacing(int32_t player, int32_t mode) {
    CatchVars& v = gCatchVars;
    std::int16_t& facing = v.facing[player];
    const std::int16_t target = v.facingTarget[player];
    // The first riding step after a bounce faces the way at once.
    if (mode == CATCH_STATE_RIDE && v.previousState[player] == CATCH_STATE_BOUNCE) {
        facing = target;
        return;
    }
    // Subtracting in 16 bits gives the shorter way round: from 32000 to -32000 the difference is
    // 1536, not -64000.
    const auto d =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(target) - static_cast<std::uint16_t>(facing));
    const std::int32_t distance = std::abs(static_cast<std::int32_t>(d));
    std::int32_t step = 3276;
    if (mode == CATCH_STATE_RIDE || mode == 9) {
        // The turn slows as it nears its target: 3000 units away it turns by 409 a step, and from
        // under 1638 by 204. For scale, 65536 units are a full turn, so the default 3276 is about
        // 18 degrees.
        step = distance < 819    ? 102
               : distance < 1638 ? 204
               : distance < 3276 ? 409
               : distance < 6553 ? 819
                                 : 1638;
    } else if (mode == CATCH_STATE_JUMP) {
        step = 6553;
    } else if (mode == CATCH_STATE_RETURN) {
        step = 1638;
    } else if (mode == CATCH_STATE_HOP) {
        step = 13106;
    }
    // Landing on the target when it is within one step stops the figure from swinging to and fro
    // around it.
    if (distance <= step) {
        facing = target;
    } else {
        facing = static_cast<std::int16_t>(static_cast<std::uint16_t>(facing) + (d > 0 ? step : -step));
    }
}

void CatchCpu_Press(int32_t player) {
    const CatchVars& v = gCatchVars;
    const std::int32_t phase = gCatchWork.phase;
    // In the phases from the results to the end menu the pad is left as it is.
    if (!IsComputer(player) || (phase >= CATCH_PHASE_RESULTS_START && phase <= CATCH_PHASE_END_MENU)) {
        return;
    }
    static constexpr std::int32_t kBlocked60[4] = {23, 17, 14, 13};
    static constexpr std::int32_t kBlocked50[4] = {18, 13, 11, 10};
    const CatchPlan& plan = v.plans[player];
    const std::int32_t c = v.clock;
    const auto has = [c](const std::int32_t(&frames)[4]) {
        return std::find(std::begin(frames), std::end(frames), c) != std::end(frames);
    };
    // Planned and copied presses match one exact step, while the reaction holds from its step on
    // and so repeats until the player can jump. A reaction of -1 fails the first test and switches
    // it off.
    bool a = has(plan.a) || plan.copycat == c || (plan.reaction > 0 && c >= plan.reaction);
    const bool b = has(plan.b);
    // Nobody reacts faster than the level allows.
    const std::int32_t blocked = (At60() ? kBlocked60 : kBlocked50)[Level()];
    // Only the jump is held back, and only from the throw on, so answers to earlier feints and
    // hops pass. A planned jump inside this span is lost, as its step does not come again.
    if (c >= v.throwFrame && c < v.throwFrame + blocked) {
        a = false;
    }
    PadState& pad = gPadStates[player];
    // Only the two play buttons are replaced. The plan then reaches TakeInput by the same path as
    // a human's press.
    pad.pressed = static_cast<std::uint16_t>(pad.pressed & ~(PAD_BUTTON_A | PAD_BUTTON_B));
    pad.pressed = static_cast<std::uint16_t>(pad.pressed | (a ? PAD_BUTTON_A : 0u) | (b ? PAD_BUTTON_B : 0u));
}

void CatchCpu_PlanThrow(CatchPlan* plan) {
    const CatchVars& v = gCatchVars;
    const std::int32_t level = Level();
    const std::int32_t t = v.throwFrame;
    std::fill(std::begin(plan->a), std::end(plan->a), -1);
    std::fill(std::begin(plan->b), std::end(plan->b), -1);
    plan->copycat = -1;
    std::int32_t x[4] = {};
    std::int32_t y[4] = {};
    // All eight delays are drawn whether or not they are used, so this loop advances the generator
    // by the same number of draws for any plan.
    for (std::int32_t k = 0; k < 4; ++k) {
        x[k] = Delay(level);
        y[k] = Delay(level);
    }
    // One draw settles the whole plan. At level 0 with two feints, 20 hops at the first and jumps
    // at the second.
    const std::int32_t u = RandMod(100);
    const std::int32_t feints = std::clamp(v.feints, 0, CATCH_MAX_FEINTS);
    if (feints == 0) {
        PlanWithoutFeints(plan, x, y, u);
    }
    static constexpr std::int32_t kFallLast[4] = {40, 30, 20, 10};
    static constexpr std::int32_t kFallEarly[4] = {10, 7, 5, 2};
    static constexpr std::int32_t kHopEarly[4] = {30, 37, 45, 52};
    for (std::int32_t k = 0; k < feints; ++k) {
        const std::int32_t f = v.feintFrames[k];
        if (k == feints - 1) {
            // At level 0 a draw under 40 falls for the last feint, 40 to 59 hops at it, and 60 or
            // more waits for the throw. Higher levels fall for it less and hop more.
            if (u < kFallLast[level]) {
                plan->a[k] = f + y[k];
            } else if (u < 60) {
                plan->b[k] = f + y[k];
            } else {
                plan->a[3] = t + x[k];
            }
        } else if (u < kFallEarly[level]) {
            plan->a[k] = f + y[k];
        } else if (u < kHopEarly[level]) {
            plan->b[k] = f + y[k];
        }
    }
    static constexpr std::int32_t kHold60[4] = {34, 28, 23, 20};
    static constexpr std::int32_t kHold50[4] = {29, 24, 20, 17};
    // A fallback for anyone still riding when the planned jumps are over. Its bases are one step
    // past the longest delay: at 60, level 0 plans up to 33 steps and this starts at 34 to 37. A
    // bomb gets none, so the computer can leave it alone.
    plan->reaction =
        v.itemClass == CATCH_CLASS_BOMB ? -1 : t + (At60() ? kHold60 : kHold50)[level] + RandMod(4);
}

void CatchCpu_ReactToHops(int32_t clock) {
    CatchVars& v = gCatchVars;
    const std::int32_t feints = std::clamp(v.feints, 0, CATCH_MAX_FEINTS);
    if (feints == 0) {
        return;
    }
    static constexpr std::int32_t kWindow60[4] = {32, 24, 18, 14};
    static constexpr std::int32_t kWindow50[4] = {27, 20, 15, 12};
    static constexpr std::int32_t kFollow[4] = {26, 21, 14, 11};
    static constexpr std::int32_t kFollowSpread[4] = {13, 11, 9, 7};
    const std::int32_t level = Level();
    const std::int32_t window = (At60() ? kWindow60 : kWindow50)[level];
    for (std::int32_t i = 0; i < CATCH_PLAYERS; ++i) {
        if (!IsComputer(i)) {
            continue;
        }
        for (std::int32_t j = 0; j < CATCH_PLAYERS; ++j) {
            // Only a hop made on this very step by another player counts, human or computer.
            if (j == i || v.hopFrame[j] != clock) {
                continue;
            }
            const std::int32_t u = RandMod(100);
            for (std::int32_t k = 0; k < feints; ++k) {
                const std::int32_t threshold = (k == feints - 1 ? kThresholdsLast : kThresholdsEarly)[level];
                const std::int32_t f = v.feintFrames[k];
                // The hop must fall within the window after a feint. At 60 and level 0, a feint at
                // 100 and a hop at 120 fit 100 to 132, and the copied jump comes at 146 to 158. A
                // plan holds one such step, so a later match replaces an earlier one.
                if (u <= threshold && f <= clock && clock <= f + window) {
                    v.plans[i].copycat = clock + kFollow[level] + RandMod(kFollowSpread[level]);
                }
            }
        }
    }
}

} // extern "C"
