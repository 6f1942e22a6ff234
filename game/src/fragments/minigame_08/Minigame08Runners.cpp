// Mini-game 8's runners: each runner node's update before it is drawn, its input, sideways and
// forward motion, the course's advance, contacts with the lane's obstacles and their effects,
// dashes, bumps, spins, the goal with its shared ranks, the progress, animation and sounds.
//
//   1. Small helpers
//   2. Contacts
//   3. Progress, the goal and the segment carry
//   4. The update, step by step

#include "game/fragments/minigame_08/Minigame08.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Application.h"
#include "game/core/Arctangent.h"
#include "game/core/GameMath.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgObjects.h"
#include "game/graphics/Animation.h"

#include "Minigame08Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using namespace Mg08;

// Mg08_UpdateRunner drives one lane through a fixed order of steps on event 2, and the helpers
// pass their results on through that lane's runner record. A runner mostly keeps its z: running
// adds to its segment distance and slides the lane's obstacles by a negative z, until the end of
// the course, where the node itself walks to the goal. StepMotion tests contacts before it moves;
// a contact sets a new state, which later steps of the same update turn into an animation and a
// push. The end of that animation then leads back to running, or on to the next state. Forward
// values are negative when the runner advances.
constexpr float kRunnerY = 80.0f;
constexpr std::uint16_t kDpad = PAD_BUTTON_D_UP | PAD_BUTTON_D_DOWN | PAD_BUTTON_D_LEFT | PAD_BUTTON_D_RIGHT;
// A spin turns by a sixteenth of a circle an update, so this limit ends it after nearly two turns.
constexpr std::int32_t kSpinLimit = 32;
constexpr std::int32_t kBumpFrames = 10;
constexpr float kBonusLimit = 0.75f;
constexpr float kBonusFallBack = 0.3f;
constexpr float kSlowPace = 0.3f;
// More than any frame's move carries: a dash or a push covers a few units of the 32 of a segment.
constexpr std::int32_t kMostSegmentsAFrame = 64;
constexpr float kMostProgress = std::numeric_limits<float>::max();

// ---- 1. Small helpers -----------------------------------------------------------------------------

bool Dashing(const Mg08Runner& r) {
    return r.dashPhase > 0;
}

// Scene units moved for each unit of the forward value; the bonus goes negative while a dash is
// fading.
float Speed(const Mg08Runner& r) {
    return r.forwardBonus + gMg08.verticalSpeed;
}

void SetHeading(std::int32_t lane, std::int32_t angle) {
    // Going through the unsigned type wraps the angle to 16 bits: 0xA000 becomes -0x6000, the same
    // direction.
    gMg08.runnerNodes[lane].rotation.y = static_cast<std::int16_t>(static_cast<std::uint16_t>(angle));
}

void SetShadowScale(std::int32_t lane, float scale) {
    gMg08.shadows[lane].scale.x = gMg08.shadows[lane].scale.z = scale;
}

float Sin16(std::int32_t angle) {
    return Math_SinS(static_cast<std::uint16_t>(angle));
}

// Every obstacle node of the lane moves by dz.
void MoveCourse(std::int32_t lane, float dz) {
    for (SceneObject& node : gMg08.obstacles[lane]) {
        node.position.z += dz;
    }
}

void ClearSlot(std::int32_t lane, std::int32_t k) {
    Mg08Slot& slot = gMg08.slots[lane][k];
    // Kind -1 marks the slot as empty, which is what the contact test skips; detaching the model
    // alone would leave an unseen obstacle that still hits.
    slot.kind = slot.pendingModel = -1;
    Obj_DetachModel(&gMg08.obstacles[lane][k]);
}

std::int32_t TrapPhase(std::int32_t lane, std::int32_t k) {
    // Mg08_DrawTrap advances this number, so a trap's danger follows the phase it was last drawn
    // with.
    return static_cast<std::int32_t>(gMg08.obstacles[lane][k].node.callbackArg);
}

bool TrapRaised(std::int32_t phase) {
    // Phases 13 to 26 trip the runner, 7 to 12 only make it hop, and the others do not touch it.
    return phase >= 13 && phase <= 26;
}

bool TrapSprung(std::int32_t phase) {
    return phase >= 7 && phase <= 12;
}

void RemoveAura(std::int32_t lane) {
    // This only asks for removal: Mg08_UpdateAura fades the aura and detaches its model once it is
    // faint enough.
    gMg08.runners[lane].auraState = -1;
}

void StartAuraFlash(std::int32_t lane) {
    Mg08Runner& r = gMg08.runners[lane];
    SceneObject* aura = &gMg08.auras[lane];
    // The stretch is short-lived, because each runner update writes the aura's scale afresh before
    // anything else.
    aura->scale.z *= 1.5f;
    aura->alpha = 255;
    r.auraState = 1;
    r.flashTimer = 1;
}

// The controller's side and forward values: the d-pad, when any of it is held, over the stick.
void ReadInput(std::int32_t lane, float* side, float* forward) {
    const PadState* pad = PadStatePtrs[lane];
    // A missing pad reads as nothing held and a centred stick, so the lane still updates.
    const std::uint16_t held = pad != nullptr ? pad->held : 0;
    if ((held & kDpad) != 0) {
        *side = (held & PAD_BUTTON_D_LEFT) != 0 ? -60.0f : (held & PAD_BUTTON_D_RIGHT) != 0 ? 60.0f : 0.0f;
        *forward = (held & PAD_BUTTON_D_UP) != 0 ? 60.0f : (held & PAD_BUTTON_D_DOWN) != 0 ? -60.0f : 0.0f;
        // A diagonal is shortened from 60 to 45 on both axes. When opposite directions are held,
        // left wins over right and up over down.
        if (*side != 0.0f && *forward != 0.0f) {
            *side *= 0.75f;
            *forward *= 0.75f;
        }
        return;
    }
    *side = pad != nullptr ? pad->x : 0.0f;
    *forward = pad != nullptr ? pad->y : 0.0f;
}

// ---- 2. Contacts -------------------------------------------------------------------------------------

std::int32_t DashContact(std::int32_t lane, std::int32_t k, std::int32_t kind) {
    Mg08Game& g = gMg08;
    Mg08Runner& r = g.runners[lane];
    const std::int32_t phase = TrapPhase(lane, k);
    // Contacts during a dash fall into three groups: those that end it in a tumble, those that
    // cause a hop, and the pad that prolongs it.
    if (kind == 1 || kind == 2 || (kind == MG08_KIND_TRAP && TrapRaised(phase))) {
        r.state = MG08_TUMBLE_2;
        r.dashPhase = 0;
        RemoveAura(lane);
        r.sideBonus = r.forwardBonus = 0.0f;
    } else if ((kind >= 3 && kind <= 5) || (kind == MG08_KIND_TRAP && TrapSprung(phase))) {
        Sound_PlayEffectVariant(40704, lane);
        r.bumpTimer = 1;
    } else if (kind == MG08_KIND_PAD) {
        // The goal is set in points of progress from here: a row spacing of 45 puts it 45 * 5.6 /
        // 18 = 14 points on.
        r.dashGoal = r.progress + g.rowSpacing * 5.6f / 18.0f;
        StartAuraFlash(lane);
        if (r.forwardBonus + g.verticalSpeed < kBonusLimit) {
            r.forwardBonus += gMg08Data.dashForward;
        }
        // Repeated pads cannot build up speed without end. At a speed of 0.7, a dashForward of 0.1
        // would give 0.8, above 0.75, so the bonus drops to 0.3 and the side bonus is left as it
        // was.
        if (r.forwardBonus + g.verticalSpeed > kBonusLimit) {
            r.forwardBonus = kBonusFallBack;
        } else {
            r.sideBonus += gMg08Data.dashSide;
        }
    }
    if (kind == MG08_KIND_STUMBLE) {
        // The slot stays filled, so the runner is slowed for as long as it touches it; the next
        // contact test clears the flag first.
        r.slow = 1;
    } else {
        ClearSlot(lane, k);
    }
    g.runnerNodes[lane].position.y = kRunnerY;
    // Anything but -1 lets StepMotion go on, so a dashing runner keeps moving in the update of the
    // contact.
    return 1;
}

std::int32_t PlainContact(std::int32_t lane, std::int32_t k, std::int32_t kind, float depth) {
    Mg08Game& g = gMg08;
    Mg08Runner& r = g.runners[lane];
    const SceneObject& runner = g.runnerNodes[lane];
    switch (kind) {
    case MG08_KIND_STUMBLE:
        if (r.state != MG08_DASH_START) {
            r.state = MG08_STUMBLE;
            // The runner goes on moving through this one, at a lower pace, and the slot is kept.
            return 1;
        }
        break;
    case 1:
        r.state = MG08_TUMBLE;
        break;
    case 2:
        r.state = MG08_TUMBLE_2;
        break;
    case 3:
    case 4:
    case 5:
        r.state = MG08_LAUNCHED;
        break;
    case 6:
    case 7:
    case 8:
        r.state = MG08_BLOCKED;
        // This tells which way is barred. An obstacle at z 100 with half depth 30 begins at 70: a
        // runner at 50 is in front of it and gets 0, which stops the forward move, while one at 75
        // is beside it and gets 1, which stops the side move.
        r.blocking = g.obstacles[lane][k].position.z - depth <= runner.position.z ? 1 : 0;
        // Returning here leaves the slot filled, so the obstacle goes on blocking.
        return -1;
    case MG08_KIND_SWAY:
        r.state = MG08_KNOCKED;
        break;
    case MG08_KIND_PAD:
        // The dash is only requested; StepMotion starts it in a later update, once the state is
        // running.
        r.dashRequest = 1;
        break;
    default:
        // The caller has already passed over a trap that cannot be touched, so one that is not
        // sprung here is raised.
        if (TrapSprung(TrapPhase(lane, k))) {
            Sound_PlayEffectVariant(40704, lane);
            r.bumpTimer = 1;
        } else {
            r.state = MG08_TUMBLE_2;
        }
        break;
    }
    if (g.controlVariant >= 2) {
        r.sideBonus = r.forwardBonus = 0.0f;
    }
    if (g.trapChange != 0) {
        g.special[g.slots[lane][k].serial] = 1;
    }
    if (kind != MG08_KIND_TRAP) {
        ClearSlot(lane, k);
    }
    Mg08_RetargetComputer(lane);
    // -1 makes StepMotion skip the move, the pace and the progress for this update.
    return -1;
}

// ---- 3. Progress, the goal and the segment carry ------------------------------------------------------

void GoalTest(std::int32_t lane) {
    const Mg08Runner& r = gMg08.runners[lane];
    // A finish of -1 means not yet in, so a lane finishes once. Distance and z must both be
    // reached: the course runs out first, then the node walks up to goalZ.
    if (r.finished == -1 && r.segments > gMg08Data.courseLength && r.segmentDistance >= gMg08Data.endDistance &&
        gMg08.runnerNodes[lane].position.z >= gMg08Data.goalZ) {
        Mg08_Finish(lane);
    }
}

// The animation of the state, chosen again.
void RestartAnimation(std::int32_t lane) {
    Mg08Game& g = gMg08;
    Mg08Runner& r = g.runners[lane];
    SceneObject* runner = &g.runnerNodes[lane];
    // Cases that break clear the request so their animation can play through. Those that return
    // leave it set, and the running rate is applied again on each update.
    switch (r.state) {
    case MG08_RUN:
        SetShadowScale(lane, 1.5f);
        [[fallthrough]];
    case MG08_STUMBLE:
        // The running animation plays at its rate.
        Obj_SetAnimation(runner, 1);
        Obj_SetAnimSpeed(runner, r.animationRate * kSpeedOne);
        return;
    case MG08_LAUNCHED:
        PlayFromStart(runner, 3, 2 * kSpeedOne);
        break;
    case MG08_TUMBLE:
    case MG08_TUMBLE_2:
        PlayFromStart(runner, 2, 2 * kSpeedOne);
        break;
    case MG08_KNOCKED:
        g.stunCount[lane] = 0;
        break;
    case MG08_BLOCKED:
        return;
    case MG08_LOST:
        PlayFromStart(runner, 4, kSpeedOne);
        Obj_SetTexAnimation(runner, 0);
        break;
    case MG08_LOST_2:
        PlayFromStart(runner, 5, kSpeedOne);
        Obj_SetTexAnimation(runner, 1);
        break;
    case MG08_WON:
        PlayFromStart(runner, 6, kSpeedOne);
        break;
    default:
        break;
    }
    r.restartAnimation = 0;
}

void OnAnimationEnd(std::int32_t lane) {
    Mg08Game& g = gMg08;
    Mg08Runner& r = g.runners[lane];
    SceneObject* runner = &g.runnerNodes[lane];
    switch (r.state) {
    case MG08_STUMBLE:
        // A stumble that ends during a dash leads into a spin, which Mg08_UpdateSpin carries on
        // until the limit.
        if (Dashing(r)) {
            r.spin = 1;
        }
        r.state = MG08_RUN;
        break;
    case MG08_BLOCKED:
        Obj_SetAnimSpeed(runner, kSpeedOne);
        [[fallthrough]];
    case MG08_RUN:
        Obj_SetAnimation(runner, 0);
        r.restartAnimation = 0;
        break;
    case MG08_LOST:
        r.state = MG08_LOST_2;
        r.restartAnimation = 1;
        break;
    case MG08_DASH_START:
        r.state = MG08_RUN;
        r.restartAnimation = 1;
        break;
    case MG08_GOAL_JUMP:
        SetHeading(lane, 0);
        r.restartAnimation = 1;
        runner->position.y = kRunnerY;
        Obj_SetAnimation(runner, 0);
        r.state = MG08_AT_GOAL;
        // Once: a race that ran out of time has ended already.
        if (g.winner == lane && g.mode == MG08_MODE_PLAY) {
            Mg08_EndRace();
        }
        break;
    case MG08_LOST_2:
    case MG08_WON:
    case MG08_AT_GOAL:
        break;
    default:
        Obj_SetAnimation(runner, 0);
        r.restartAnimation = 0;
        // Tumbles, launches and knocks recover this way. Outside a dash, Mg08_UpdateSpin ends the
        // spin at once in the same update, and that is what sets the state back to running.
        if (r.spin == 0) {
            r.spin = 1;
        }
        break;
    }
}

// A push p moves the course and the runner sideways by the push's side part.
void Push(std::int32_t lane, float p, float sideways) {
    Mg08Game& g = gMg08;
    Mg08Runner& r = g.runners[lane];
    SceneObject* runner = &g.runnerNodes[lane];
    const float speed = Speed(r);
    MoveCourse(lane, p * speed * r.pace);
    // The distance must grow by what the course moved. With p -75, speed 0.2 and pace 1 the
    // obstacles move by -15, and the distance gains 15 * courseZScale.
    r.segmentDistance += -p * speed * gMg08Data.courseZScale * r.pace;
    runner->position.x = KeepWithin(runner->position.x - (g.sideSpeed + r.sideBonus) * sideways,
                                    r.laneLeftEdge + g.laneMargin, LaneRightEdge(lane) - g.laneMargin - 10.0f);
}

void StepPushes(std::int32_t lane) {
    Mg08Game& g = gMg08;
    Mg08Runner& r = g.runners[lane];
    const SceneObject* runner = &g.runnerNodes[lane];
    // While a spin is turning the runner, its heading and place are left to the spin.
    if (r.spinPending != 0) {
        return;
    }
    const std::int32_t frame = AnimFrame(runner);
    if (r.state == MG08_TUMBLE || r.state == MG08_TUMBLE_2) {
        if (frame == 2 || frame == 3) {
            Sound_PlayEffectVariant(40705, lane);
        }
        // A tumble throws the runner forward hard at first, then lets it slide until frame 24. The
        // sideways part follows the heading it fell with.
        const float p = frame < 5 ? -75.0f : frame < 24 ? -7.0f : 0.0f;
        Push(lane, p, p * Sin16(static_cast<std::uint16_t>(runner->rotation.y)));
    } else if (r.state == MG08_LAUNCHED) {
        if (frame == 2) {
            Sound_PlayEffectVariant(40705, lane);
        }
        const float p = frame < 3 ? -180.0f : frame < 13 ? -18.0f : 0.0f;
        // Frame 40 returns to running without waiting for the animation's end.
        if (frame == 40) {
            r.state = MG08_RUN;
            r.restartAnimation = 1;
        }
        SetHeading(lane, 0);
        Push(lane, p, 0.0f);
    }
}

// ---- 4. The update's motion step -----------------------------------------------------------------------

// The runner's course distance carried into segments before the contact test and the goal test.
void StepMotion(std::int32_t lane, float side, float forward) {
    Mg08Game& g = gMg08;
    const Mg08Data& d = gMg08Data;
    Mg08Runner& r = g.runners[lane];
    SceneObject* runner = &g.runnerNodes[lane];
    const bool computer = IsComputer(lane);
    bool fast = false;
    // 1. The forward value, and the computer's side value.
    if (g.autoScroll == 1) {
        const float stick = forward;
        // Automatic scrolling runs at -30, and variant 1 lets the stick change it by a third: a
        // stick of 60 gives -10 and one of -60 gives -50.
        forward = -30.0f;
        if (!computer && g.controlVariant == 1) {
            forward += stick / 3.0f;
            fast = stick > 20.0f;
        }
        if (r.spinPending != 0) {
            // A turning runner does not run forward.
            forward = 0.0f;
        }
    }
    if (computer) {
        side = static_cast<float>(g.cpu[lane].steering);
    }
    // 2. Dashes.
    if (Dashing(r)) {
        // The phase counts updates since the dash animation was last started; the value 1 alone
        // makes the later step start it.
        r.dashPhase += 1;
    } else {
        if (g.controlVariant <= 1) {
            r.sideBonus = 0.0f;
        }
        if (r.state == MG08_RUN && r.dashRequest != 0) {
            r.dashGoal = r.progress + g.rowSpacing * 5.6f / 18.0f;
            r.flashTimer = 1;
            r.dashPhase = 1;
            if (g.controlVariant >= 2) {
                // Here the bonus is capped at 0.4, so asking for dashes in a row gains nothing
                // beyond that.
                r.forwardBonus = std::min(r.forwardBonus + 0.2f, 0.4f);
            } else {
                r.sideBonus += d.dashSide;
                r.forwardBonus += d.dashForward;
            }
            r.dashRequest = 0;
            SceneObject* aura = &g.auras[lane];
            MgObj_SetModel(aura, g.auraModel);
            aura->scale.z *= 1.5f;
            aura->alpha = 255;
            r.auraState = 1;
        }
    }
    // 3. Manual scrolling's limits.
    if (g.autoScroll != 1) {
        side = std::clamp(side, -60.0f, 60.0f);
        if (computer) {
            // A computer runner gives up some forward pace to steer: -60 going straight, -45 at
            // full side.
            forward = std::fabs(side) * 15.0f / 60.0f - 60.0f;
        }
        forward = std::max(forward, -60.0f) * 0.75f;
        side *= 0.75f;
    }
    // 4. The dash's end.
    if (Dashing(r)) {
        if (r.progress > r.dashGoal) {
            RemoveAura(lane);
            r.sideBonus = 0.0f;
            // The small negative bonus is the signal for the slowing below, which begins in this
            // same update.
            r.forwardBonus = -0.01f;
        }
        if (MgObj_IsAnimDone(runner)) {
            // The animation has run out: short of the goal, phase 1 plays it again, otherwise 0
            // ends the dash.
            r.dashPhase = r.progress < r.dashGoal ? 1 : 0;
        }
    }
    // 5. The slowing after a dash.
    if (r.forwardBonus < 0.0f) {
        if (MgObj_IsAnimDone(runner)) {
            r.state = MG08_RUN;
            r.restartAnimation = 1;
        }
        // The bonus falls by 0.01 an update, and is dropped before the total speed could reach
        // zero.
        r.forwardBonus = r.forwardBonus + g.verticalSpeed <= 0.01f ? 0.0f : r.forwardBonus - 0.01f;
        // The slowing ends when coasting at -35 is no faster than the asked pace. With a vertical
        // speed of 0.5 and forward at -30 the asked move is -15: a bonus of -0.07 still gives
        // -15.05, while -0.08 gives -14.7 and ends it.
        if (-35.0f * (g.verticalSpeed + r.forwardBonus) >= forward * g.verticalSpeed) {
            r.forwardBonus = 0.0f;
        } else {
            forward = -35.0f;
        }
    }
    // 6.
    const float speed = Speed(r);
    // Side values from -5 to 5 count as a stick at rest.
    const bool steering = side > 5.0f || side < -5.0f;
    if (forward >= 100.0f && !steering && !Dashing(r)) {
        Mg08_PlayRunSounds(lane);
        return;
    }
    // 7.
    if (Dashing(r)) {
        const float asked = forward;
        forward = g.autoScroll == 1 ? -60.0f : -45.0f;
        if (g.rollingBrake != 0 && asked > 5.0f) {
            // The brake weakens the dash but does not stop it: an asked 45 gives 30 - 45 = -15.
            forward = asked / 1.5f - 45.0f;
        }
        SetHeading(lane, 0);
    }
    // 8.
    if (r.flashTimer < 3) {
        // The flash adds a burst of speed: 15 at timer 1, 30 at timer 2, and nothing at 0 or from
        // 3 on.
        forward -= 15.0f * static_cast<float>(r.flashTimer);
    }
    bool moving = forward < -5.0f;
    float sideMove = steering ? side : 0.0f;
    // The state is still the one of the last contact. Dropping only the barred part lets the
    // runner slide past, because the test below then looks ahead only in the free direction.
    if (r.state == MG08_BLOCKED) {
        if (r.blocking != 0) {
            sideMove = 0.0f;
        } else {
            moving = false;
        }
    }
    // 9.
    const float sideStep = steering ? (g.sideSpeed + r.sideBonus) * sideMove : 0.0f;
    const float forwardStep = moving ? speed * forward : 0.0f;
    if (Mg08_CheckObstacleHit(lane, sideStep, forwardStep) != -1) {
        // 10. The rank correction keeps the runners apart in z by place.
        if (moving && r.state != MG08_STUMBLE && r.state != MG08_BLOCKED && r.progress > 15.0f && r.progress < 98.0f) {
            float& z = runner->position.z;
            const float step = d.rankStep;
            // The clamp keeps the table index valid for any rank.
            const std::int32_t place = std::clamp(r.rank, 1, 4);
            const float target = d.rankTargets[place - 1];
            if (r.progress > 90.0f && z > d.goalZ) {
                // Near the end a runner standing beyond goalZ is brought back, since it would
                // otherwise meet the z part of the goal test before walking there.
                z -= 2.0f * step;
            } else if (place < 4 && z < target) {
                z += step;
                r.dashGoal -= 0.019f;
            } else if (place > 1 && z > target) {
                z -= step;
                r.dashGoal += 0.019f;
            }
        }
        // 11.
        if (r.dashPhase == 1) {
            r.state = MG08_DASH_START;
            PlayFromStart(runner, 7, static_cast<std::int32_t>((r.forwardBonus + 1.0f) * kSpeedOne));
        }
        // 12.
        if (r.slow != 0) {
            r.pace = kSlowPace;
        } else {
            if (r.state == MG08_STUMBLE && !Dashing(r)) {
                // A stumble's pace is 0.4 in effect, as the recovery just below adds 0.1 at once.
                // A dash leaving a slow patch climbs from 0.3 to 1 over 7 updates, while plain
                // running is back at 1 immediately.
                r.pace = kSlowPace;
            }
            if (r.pace < 1.0f) {
                r.pace = r.state == MG08_RUN && !Dashing(r) ? 1.0f : std::min(r.pace + 0.1f, 1.0f);
            }
        }
        // 13.
        if (moving) {
            const float advance = speed * forward * r.pace;
            // On the final stretch the distance is held just past its end, so the move goes to the
            // runner's own z instead. As advance is negative, z rises.
            if (r.segments > d.courseLength && r.segmentDistance > d.endDistance) {
                runner->position.z -= advance;
            } else {
                r.segmentDistance -= advance * d.courseZScale;
            }
            MoveCourse(lane, advance);
            // Progress comes before the goal test because it carries the distance into segments,
            // and the test compares both.
            Mg08_UpdateProgress(lane);
            Mg08_RecycleObstacles(lane);
            GoalTest(lane);
        }
        // 14.
        const float m = r.creatureKind == MG08_KIND_GENERAL ? -5.0f : 0.0f;
        runner->position.x = KeepWithin(runner->position.x + (g.sideSpeed + r.sideBonus) * sideMove * r.pace,
                                        r.laneLeftEdge + g.laneMargin + m, LaneRightEdge(lane) - g.laneMargin - 4.0f - m);
    }
    // 15.
    if (r.dashPhase == 0) {
        // Outside a dash the animation is chosen again on each update, which puts the rate worked
        // out below into effect.
        r.restartAnimation = 1;
    }
    const float forwardMove = moving ? forward : 0.0f;
    float rate = 1.0f;
    if (g.autoScroll == 1) {
        // The animation's speed follows the faster direction: a forward value of -30 gives 60 / 15
        // = 4. Manual scrolling divides by 9, so -45 gives 5.
        rate = std::max(std::fabs(2.0f * forwardMove), std::fabs(sideMove)) / 15.0f;
    } else if (r.state != MG08_DASH_START) {
        rate = std::max(std::fabs(forwardMove), std::fabs(sideMove)) / 9.0f;
    }
    r.animationRate = r.state == MG08_DASH_START ? 1 : std::max(static_cast<std::int32_t>(rate), 1);
    if (fast) {
        r.animationRate = 5;
    }
    // 16.
    if (!Dashing(r)) {
        if (!moving && !steering) {
            SetHeading(lane, Math_Atan2S(1.0f, -45.0f) + 0x4000);
        } else if (r.creatureKind == MG08_KIND_GENERAL) {
            // This kind turns its side value down by half, and faces along the lane's width only
            // when the side move exceeds the forward one by more than 5.
            const bool across = std::fabs(sideMove) > std::fabs(forwardMove) + 5.0f;
            const float x = sideMove / 2.0f;
            if (across) {
                SetHeading(lane, Math_Atan2S(static_cast<float>(static_cast<std::int8_t>(static_cast<std::int32_t>(x))),
                                             -std::fabs(sideMove)) + 0x4000);
            } else {
                SetHeading(lane, Mg08_HeadingFromDirection(x, forwardMove));
            }
        } else {
            SetHeading(lane, Mg08_HeadingFromDirection(sideMove, forwardMove));
        }
    }
    // 17.
    Mg08_PlayRunSounds(lane);
}

} // namespace

extern "C" {

uint16_t Mg08_HeadingFromDirection(float x, float y) {
    const auto sx = static_cast<std::int8_t>(static_cast<std::int32_t>(x));
    const auto iy = static_cast<std::int32_t>(y);
    // Bit 7 serves as a sign test for values from -128 to 127: -30 is used as it is, while 20
    // counts as 0, so the runner does not turn to face backwards.
    return static_cast<uint16_t>(Math_Atan2S(static_cast<float>(sx), (iy & 0x80) != 0 ? static_cast<float>(iy) : 0.0f) +
                                 0x4000);
}

void Mg08_PlayRunSounds(int32_t lane) {
    Mg08Runner& r = gMg08.runners[lane];
    if (r.state == MG08_RUN || r.state == MG08_STUMBLE) {
        StepFootsteps(&gMg08.runnerNodes[lane], r, r.state == MG08_RUN ? 40707 : 40708, lane);
    }
}

void Mg08_SpawnDust(int32_t lane) {
    // Separate statements fix the order of the random draws, which C++ leaves open among call
    // arguments.
    const std::uint32_t r1 = Random_Next();
    const std::uint32_t r3 = Random_Next();
    const float u = RandomFraction();
    MgFx_SpawnPuff(&gMg08.puffs, 0, &gMg08.runnerNodes[lane].node, static_cast<std::uint16_t>((r1 % 31) << 9),
                   static_cast<std::int32_t>(r3 % 3) + 2, 10.0f, 90.0f, -20.0f, u * 7.5f);
}

void Mg08_UpdateAura(int32_t lane) {
    Mg08Runner& r = gMg08.runners[lane];
    SceneObject* aura = &gMg08.auras[lane];
    std::int32_t alpha = aura->alpha;
    // From an alpha of 70 the removal takes five updates: 60, 50, 40, 30, then 20, where the model
    // is detached.
    if (r.auraState == -1) {
        alpha -= 10;
        if (alpha <= 20) {
            alpha = 0;
            r.auraState = 0;
            Obj_DetachModel(aura);
        }
    } else if (r.auraState == 1) {
        // A flash starts at 255, is cut to 200 on its first update and loses 10 on each one after,
        // settling at 70 on the fourteenth.
        alpha -= 10;
        if (alpha <= 70) {
            alpha = 70;
            aura->scale.z = 0.55f;
            r.auraState = 0;
        }
    }
    if (alpha > 200) {
        alpha = 200;
    }
    if (alpha <= 4) {
        alpha = 0;
    }
    aura->alpha = static_cast<std::uint8_t>(alpha);
}

void Mg08_UpdateSpin(int32_t lane) {
    Mg08Runner& r = gMg08.runners[lane];
    if (r.spin == 0) {
        return;
    }
    r.spin += 1;
    // Without a dash the spin is over at once, which is how the other recoveries use it; with one
    // it turns the heading by 4096 an update and then ends the dash as well.
    if (Dashing(r) && r.spin < kSpinLimit) {
        r.spinPending = 1;
        SetHeading(lane, r.spin * 4096);
        return;
    }
    r.spin = 0;
    r.state = MG08_RUN;
    r.dashPhase = 0;
    r.spinPending = 0;
}

int32_t Mg08_CheckObstacleHit(int32_t lane, float sideStep, float forwardStep) {
    Mg08Game& g = gMg08;
    Mg08Runner& r = g.runners[lane];
    // A hopping runner touches nothing, so one obstacle cannot hit it again in the air.
    if (r.bumpTimer > 0) {
        return 1;
    }
    // Stumbling and blocking are decided anew on each test, so they last only as long as the
    // contact does.
    if (r.state != MG08_DASH_START) {
        r.state = MG08_RUN;
    }
    r.slow = 0;
    const SceneObject& runner = g.runnerNodes[lane];
    g.lookAhead = runner.position.z + 8.0f * g.rowSpacing;
    // The test looks two steps ahead. The forward step is negative, so -12 probes 24 units further
    // up the lane, and the contact is found before the runner is inside the obstacle.
    const float z = runner.position.z - 2.0f * forwardStep;
    const float x = runner.position.x + 2.0f * sideStep;
    for (std::int32_t k = 0; k < MG08_SLOTS; ++k) {
        const std::int32_t kind = g.slots[lane][k].kind;
        // This passes over empty slots and keeps the kind a valid index for kindSizes.
        if (kind < 0 || kind >= MG08_KINDS) {
            continue;
        }
        const SceneObject& node = g.obstacles[lane][k];
        if (node.position.z > g.lookAhead) {
            continue;
        }
        const float depth = gMg08Data.kindSizes[kind].halfDepth * g.unitWidth;
        const float width = gMg08Data.kindSizes[kind].halfWidth * g.unitWidth;
        if (!(node.position.z + depth > z && z > node.position.z - depth && node.position.x + width > x &&
              x > node.position.x - width)) {
            continue;
        }
        // A trap at rest is not there to touch.
        if (kind == MG08_KIND_TRAP && !TrapSprung(TrapPhase(lane, k)) && !TrapRaised(TrapPhase(lane, k))) {
            continue;
        }
        // The first slot that is hit decides; later ones are not looked at in this update.
        return Dashing(r) ? DashContact(lane, k, kind) : PlainContact(lane, k, kind, depth);
    }
    return 1;
}

void Mg08_CarrySegments(int32_t lane) {
    Mg08Runner& r = gMg08.runners[lane];
    const Mg08Data& d = gMg08Data;
    // A frame's move carries a segment or two; the bound keeps a distance that broken data made huge
    // or infinite from holding the frame for ever.
    for (std::int32_t carried = 0; r.segmentDistance >= 32.0f && carried < kMostSegmentsAFrame; ++carried) {
        // A distance of 70 becomes 6 with two more segments.
        r.segmentDistance -= 32.0f;
        r.segments += 1;
    }
    // Held past the end distance only beyond the course's length: held at the last segment itself,
    // the runner could never carry into the final stretch.
    if (r.segments > d.courseLength && r.segmentDistance >= d.endDistance) {
        r.segmentDistance = d.endDistance + 1.0f;
    }
    if (r.segments >= 61) {
        r.segments = 0;
    }
}

void Mg08_UpdateProgress(int32_t lane) {
    Mg08Runner& r = gMg08.runners[lane];
    // Borrowing comes first, since the carry below handles only distances of 32 and more: -5
    // becomes 27 with one segment fewer.
    for (std::int32_t carried = 0; r.segmentDistance < 0.0f && carried < kMostSegmentsAFrame; ++carried) {
        r.segments -= 1;
        r.segmentDistance += 32.0f;
    }
    // Without its floor drawn a runner still counts its whole segments.
    Mg08_CarrySegments(lane);
    float left = (-280.0f - gMg08.runnerNodes[lane].position.z) * gMg08Data.courseZScale;
    std::int32_t remaining = 58;
    // Once no segment remains the course is over whatever is left: no progress to count.
    while (left < 0.0f && remaining > 0) {
        left += 32.0f;
        remaining -= 1;
    }
    const float course = left + 32.0f * static_cast<float>(remaining - 1);
    // Written as a negation so that a course that is not a number is refused too, before it is
    // divided by.
    if (!(course > 0.0f)) {
        return;
    }
    const float run = r.segmentDistance + 32.0f * static_cast<float>(r.segments - 1);
    // Early on the runner is held back by 33 units less half its progress. That term reaches 0 at
    // 66, so the two formulas meet without a jump. At 10 segments and 16 units run is 304, and
    // from progress 0 over 1784 the result is about 15.2.
    r.progress = r.progress <= 66.0f ? (run - 33.0f + r.progress / 2.0f) / course * 100.0f : run / course * 100.0f;
    // Kept finite and not below 0, also when a value of the data is infinite: the ranking compares
    // progresses for equality.
    if (!(r.progress >= 0.0f)) {
        r.progress = 0.0f;
    } else if (r.progress > kMostProgress) {
        r.progress = kMostProgress;
    }
}

void Mg08_Finish(int32_t lane) {
    Mg08Game& g = gMg08;
    Mg08Runner& r = g.runners[lane];
    SceneObject* runner = &g.runnerNodes[lane];
    SetHeading(lane, 0);
    Sound_PlayEffect(24328);
    if (g.finished == 0) {
        g.firstFinishFrame = g.lastFinishFrame = g.raceFrames;
        g.currentRank = 1;
        r.finished = 1;
        MgTimer_Stop();
        Sound_PlayEffectWithArg(7175, 68);
    } else if (g.raceFrames == g.firstFinishFrame) {
        r.finished = 1;
    } else {
        r.finished = 0;
        if (g.raceFrames != g.lastFinishFrame) {
            // Runners of one frame share a rank, and the places they use up are skipped: after two
            // firsts the next is third.
            g.currentRank = g.finished + 1;
        }
        g.lastFinishFrame = g.raceFrames;
    }
    r.rank = r.finishRank = g.currentRank;
    // The fixed values 117, 114, 111 and so on keep finished runners in the order of their ranks.
    r.progress = 120.0f - 3.0f * static_cast<float>(r.rank);
    g.finished += 1;
    const float x = runner->position.x;
    if (x < r.laneLeftEdge + g.laneMargin + 30.0f || x > LaneRightEdge(lane) - g.laneMargin - 30.0f) {
        // A runner near either edge of its lane is steered towards the centre by a tenth of the
        // way for each early step of the jump.
        r.finishDrift = (LaneCentre(lane) - x) / 10.0f;
    }
    Obj_SetAnimation(runner, 8);
    r.state = MG08_GOAL_JUMP;
    RemoveAura(lane);
    if (g.finished == MG08_LANES) {
        g.winner = lane;
    }
}

int32_t Mg08_UpdateRunner(int32_t event, SceneNode* node) {
    Mg08Game& g = gMg08;
    if (event != 2 || node == nullptr || node->callbackArg >= MG08_LANES) {
        return 0;
    }
    const auto lane = static_cast<std::int32_t>(node->callbackArg);
    Mg08Runner& r = g.runners[lane];
    SceneObject* runner = &g.runnerNodes[lane];
    SceneObject* shadow = &g.shadows[lane];
    SceneObject* aura = &g.auras[lane];
    // 1. The shadow under the runner, the aura around its first anchor.
    shadow->position.x = runner->position.x;
    shadow->position.z = runner->position.z;
    const Vec3f& anchor = runner->anchorCount > 0 ? runner->anchors[0].position : runner->position;
    aura->position = Vec3f{anchor.x, anchor.y, runner->position.z};
    aura->scale = Vec3f{0.55f, 0.55f, r.forwardBonus + 0.55f};
    aura->rotation.x = 704;
    // 2.
    if (g.paused != 0) {
        // The shadow and the aura are placed before this return, so they stay with the runner
        // while the race is paused.
        return 0;
    }
    // 3.
    Mg08_UpdateAura(lane);
    // 4, 5.
    const std::int32_t frame = AnimFrame(runner);
    if (r.state == MG08_WON) {
        if (frame == 20 && r.celebrated == 0) {
            Sound_PlayEffect(40706);
            r.celebrated = 1;
        }
        // The shadow follows a cosine that takes about 50 frames for a full turn.
        SetShadowScale(lane, 1.5f * Math_CosS(static_cast<std::uint16_t>((frame + 1) * 1310)));
    }
    if (r.state == MG08_LOST_2 && r.creatureKind == MG08_KIND_GENERAL) {
        SetShadowScale(lane, 2.25f);
    }
    // 6. The stick is read here, not turned into the d-pad.
    Game::Tell(&GameApplication::Enh_SuspendAnalogToDigital, 3u);
    float side = 0.0f, forward = 0.0f;
    ReadInput(lane, &side, &forward);
    // 7, 8.
    r.laneOffset = runner->position.x - LaneCentre(lane);
    // The phase is shared by the lanes and advances once for each runner updated, not once a
    // frame.
    g.swayPhase = static_cast<std::uint16_t>(g.swayPhase + 256);
    r.animationRate = 1;
    Mg08_PlaceSwaying(lane);
    // 9.
    if (IsComputer(lane)) {
        Mg08_UpdateComputerSteering(lane);
    }
    // 10. The goal jump.
    if (r.state == MG08_GOAL_JUMP) {
        if (frame < 8) {
            const bool drifting = r.finishDrift != 0.0f;
            const auto across = static_cast<std::int8_t>(static_cast<std::int32_t>(r.finishDrift * 5.0f));
            SetHeading(lane, drifting ? Math_Atan2S(static_cast<float>(across), -45.0f) + 0x4000 : 0);
            runner->position.x += r.finishDrift;
        } else {
            SetHeading(lane, 0);
        }
        if (frame >= 0 && frame <= 11) {
            // The shadow mirrors the height of the jump: gone near frame 5, at a quarter turn, and
            // back to 1.5 by frame 11, close to half a turn.
            SetShadowScale(lane, 1.5f - 1.5f * Sin16((frame + 1) * 2730));
            runner->position.z += (g.verticalSpeed + 1.6f * r.forwardBonus) * 30.0f;
        }
        for (SceneObject& obstacle : g.obstacles[lane]) {
            Obj_DetachModel(&obstacle);
        }
    }
    // 11. The dash flash.
    if (r.flashTimer > 0) {
        if (r.flashTimer == 3) {
            Sound_PlayEffectVariant(40715, lane);
        }
        r.flashTimer = r.flashTimer >= 10 ? 0 : r.flashTimer + 1;
    }
    // 12. The bump hop.
    if (r.bumpTimer > 0) {
        const std::int32_t was = r.bumpTimer;
        const std::int32_t k = was + 1;
        r.bumpTimer = was >= kBumpFrames ? 0 : k;
        SetShadowScale(lane, 1.5f - 1.5f * Sin16(k * 3276));
        // The hop peaks at k = 5, where the sine is about 1: the runner is at 80 + 60 = 140 and
        // the shadow has shrunk to nothing.
        runner->position.y = kRunnerY + 60.0f * Sin16(k * 3276);
        if (k == 5) {
            r.sideBonus = 0.01f;
            r.forwardBonus = 0.05f;
        }
    }
    // 13. Motion.
    if (g.mode == MG08_MODE_PLAY && (r.state == MG08_RUN || r.state == MG08_STUMBLE || r.state == MG08_BLOCKED ||
                                     r.state == MG08_DASH_START)) {
        StepMotion(lane, side, forward);
    }
    // 14. Knocked by a swaying obstacle: stunned for a while.
    if (r.state == MG08_KNOCKED) {
        SetShadowScale(lane, 0.0f);
        if (AnimFrame(runner) == 11) {
            if (r.spin == 0) {
                Mg08_SpawnDust(lane);
            }
            g.stunCount[lane] += 1;
            // The stun replays frames 9 to 11 until the thirtieth arrival at frame 11, which jumps
            // to 12 and lets the animation finish.
            Obj_SetAnimFrame(runner, g.stunCount[lane] <= 29 ? 9 : 12);
        }
    }
    // 15.
    if (r.restartAnimation != 0) {
        RestartAnimation(lane);
    }
    // 16.
    StepPushes(lane);
    // 17.
    if (MgObj_IsAnimDone(runner)) {
        OnAnimationEnd(lane);
    }
    // 18, 19.
    Mg08_CheckSpawn(lane);
    // Placed after the end of the animation, so that a spin requested there is dealt with in this
    // update and not the next.
    Mg08_UpdateSpin(lane);
    return 0;
}

} // extern "C"
