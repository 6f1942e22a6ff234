// The actor effects: per-frame motions of an actor's body, its echo copies and camera 1, started
// and stepped by the effect kind the action routines chose.

#include "game/fragments/battle/ActorEffects.h"

#include "game/fragments/battle/ActorUtilities.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/MoveVisWater.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// A quarter turn in 16-bit angles, where 0x10000 is a full circle; passed as the direction of the
// hops.
constexpr std::uint16_t kUp = 0x4000;

ActorEffectData& D() {
    return gActorEffectData;
}

// Cutting to 16 bits wraps the angle, so callers may pass sums such as yaw + 0x4000 without
// normalising them.
float Sin(std::int32_t a) {
    return Math_SinS(static_cast<std::uint16_t>(a));
}

float Cos(std::int32_t a) {
    return Math_CosS(static_cast<std::uint16_t>(a));
}

// Wraps into the signed 16-bit range, so 0xC000 becomes -16384. Angle sums and differences go
// through it to stay correct across the wrap.
std::int16_t I16(std::int32_t v) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

// Whether a turn of `step` just passed the angle f: the turned angle lies in (f - step, f] for a
// positive step (the angle falls), in [f, f - step) otherwise.
bool PassedFalling(std::int32_t angle, std::int32_t f, std::int32_t step) {
    // The wrapped difference makes the test work across angle 0. With f = 16384 and step = 1000, a
    // turn from 16900 to 15900 gives d = -484, inside (-1000, 0], so it passed; 16900 gives 516,
    // not yet. A zero step never passes.
    const std::int32_t d = I16(angle - f);
    return step > 0 ? (d > -step && d <= 0) : (d >= 0 && d < -step);
}

// The same for an angle that rises by step.
bool PassedRising(std::int32_t angle, std::int32_t f, std::int32_t step) {
    // Negating both angles turns a rise into a fall: reaching 16484 past 16384 with step 1000
    // gives d = -100, a pass.
    return PassedFalling(-angle, -f, step);
}

// A divisor the overlay's data may leave at 0 divides by 1.
float Divisor(float d) {
    return d != 0.0f ? d : 1.0f;
}

// Covers a fixed share of the remaining distance, so it slows as it nears the target: from 0 to 50
// at 0.1 gives 5, then 9.5. Callers therefore end on a threshold, not on equality.
float Ease(float value, float target, float fraction) {
    return value + (target - value) * fraction;
}

// Builds the rotation matrix about the origin and takes its third row, the rotated z axis, as a
// unit direction.
Vec3f Forward(std::int16_t pitch, std::int16_t yaw, std::int16_t roll) {
    Mtxf m;
    const Vec3f origin{0.0f, 0.0f, 0.0f};
    const Vec3s r{pitch, yaw, roll};
    Mtxf_FromTranslationRotation(&m, &origin, &r);
    return Vec3f{m.m[2][0], m.m[2][1], m.m[2][2]};
}

Vec3f Scaled(Vec3f v, float s) {
    return Vec3f{v.x * s, v.y * s, v.z * s};
}

// May be null, so the effects test it before touching the camera.
SceneCamera* Camera1() {
    return gBattleScene.mainCamera;
}

void SetScale(BattleActor* a, float s) {
    a->body.scale = Vec3f{s, s, s};
}

// The fraction of a turn left before the facing: (131072 - (0x4000 - yaw)) / 131072, less 1 once
// it reaches 1.
float TurnLeft(std::int16_t yaw) {
    // Yaw 0 gives 114688 / 131072 = 0.875; yaw 0x4000 gives exactly 1, which becomes 0.
    float x = static_cast<float>(131072 - (0x4000 - yaw)) / 131072.0f;
    if (x >= 1.0f) {
        x -= 1.0f;
    }
    return x;
}

void CopyAnimation(SceneObject* to, const SceneObject* from) {
    to->animIndex = from->animIndex;
    to->animRecord = from->animRecord;
    to->animTime = from->animTime;
    to->animSpeed = from->animSpeed;
}

// Lays the echo exactly over the body in the same pose and makes it active; scale is left to the
// caller.
void ShowEcho(BattleActor* a, SceneObject& echo, std::uint8_t alpha) {
    echo.rotation = a->body.rotation;
    echo.position = a->body.position;
    echo.alpha = alpha;
    echo.node.flags |= SCENE_NODE_ACTIVE;
    CopyAnimation(&echo, &a->body);
}

// Kinds 6 and 23: the body shaken about its start position along its facing.
void PlaceShaken(BattleActor* a, bool atRest) {
    Vec3f start{};
    // The offset is added to the start position each time, not to the current one, so shaking
    // never accumulates drift.
    Actor_StartPosition(a, &start);
    if (atRest) {
        a->body.position = start;
        return;
    }
    const ActorEffectState& e = a->effectState;
    const float o = e.amplitude * Sin(e.angleB);
    const std::int32_t yaw = a->body.rotation.y;
    a->body.position = Vec3f{start.x + o * Cos(yaw), start.y + D().shakeHeight, start.z + o * Sin(yaw)};
}

// Each echo closes its own fraction of the gap to the body per step, so the two lag by different
// amounts. With move 0, as StepShake passes, the turn rate is just the size of trailTurn.
void EchoTrail(BattleActor* a, std::int32_t move) {
    for (int i = 0; i < 2; ++i) {
        SceneObject& echo = a->echo[i];
        CopyAnimation(&echo, &a->body);
        const float f = D().trailFraction[i];
        echo.position.x += (a->body.position.x - echo.position.x) * f;
        echo.position.y += (a->body.position.y - echo.position.y) * f;
        echo.position.z += (a->body.position.z - echo.position.z) * f;
        Math_StepAngle(&echo.rotation.y, a->body.rotation.y, I16(std::abs(move - D().trailTurn[i])));
    }
}

// Kinds 7 and 25: two after-images swinging beside the body; the body's alpha follows echo 1.
void StartAfterImages(BattleActor* a, int set) {
    for (int i = 0; i < 2; ++i) {
        a->echoPhase[i] = D().echoPhase[set][i];
        a->echoSpeed[i] = 0;
        // Alpha starts at 0 and StepAfterImages fades the echoes in, so they don't pop into view
        // on top of the body.
        ShowEcho(a, a->echo[i], 0);
        a->echo[i].scale = Vec3f{1.0f, 1.0f, 1.0f};
    }
}

void StepAfterImages(BattleActor* a, int set, bool hold) {
    const std::int32_t yaw = a->body.rotation.y;
    for (int i = 0; i < 2; ++i) {
        SceneObject& echo = a->echo[i];
        echo.alpha = static_cast<std::uint8_t>(Math_StepInt(echo.alpha, 128, 15, 15));
        a->echoSpeed[i] = static_cast<std::uint16_t>(Math_StepInt(a->echoSpeed[i], 546, 100, 100));
        std::uint16_t phase = static_cast<std::uint16_t>(a->echoPhase[i] + a->echoSpeed[i]);
        // 16198 lies just short of the quarter turn at 16384. At full speed the next step gives
        // 16198 + 546 = 16744, which is caught here again, so the echoes stay near their widest
        // spread. The signed compare catches only phases from 0x4000 to 0x7FFF.
        if (hold && I16(phase) >= 0x4000) {
            phase = 16198; // the echoes spread and stay
        }
        a->echoPhase[i] = phase;
        // The swing is the sine of the phase, scaled by the actor's framing and a factor per echo,
        // and laid out along the body's yaw.
        const float r = Sin(phase) * a->framing.distanceScale * 0.25f * D().echoFactor[set][i];
        echo.position = Vec3f{a->body.position.x + Cos(yaw) * r, a->body.position.y + D().echoHeight[set],
                              a->body.position.z + Sin(yaw) * r};
        CopyAnimation(&echo, &a->body);
    }
    const std::uint16_t phi = a->echoPhase[0];
    // The top two bits of the phase select the quadrant's factor. The weight is positive in the
    // first half turn and the negative sine in the second.
    const float w = phi < 0x4000 ? Cos(phi) : phi < 0x8000 ? -Cos(phi) : Sin(phi);
    const auto alpha = static_cast<std::int32_t>(255.0f * (1.0f + D().echoAlpha[set][phi >> 14] * w));
    const auto low = static_cast<std::uint8_t>(alpha);
    // The body never goes below half opacity: at phase 0 a factor of -0.5 gives 127, which is
    // raised to 128.
    a->body.alpha = low <= 128 ? 128 : low;
}

// Sets the shared push constants and clears the motion, so anything a kind wants in motion must be
// written after this call.
void StartPush(BattleActor* a, float pushA, float speed, float k, float f, Vec3f velocity) {
    gActorPush = ActorPush{pushA, speed, k, f};
    ActorEffectState& e = a->effectState;
    e.velocity = velocity;
    e.motion = Vec3f{0.0f, 0.0f, 0.0f};
}

void StepPush(BattleActor* a) {
    ActorEffectState& e = a->effectState;
    const ActorPush& p = gActorPush;
    // Velocity decays first and the decayed value feeds the motion, which also keeps a share p.a
    // of its previous value. For kind 11, a speed of 29.5 counts as 22.125 on the first step. Only
    // x and z move the body; height is untouched.
    e.velocity = Scaled(e.velocity, p.f);
    e.motion.x = p.k * p.f * (p.a * e.motion.x + e.velocity.x);
    e.motion.z = p.k * p.f * (p.a * e.motion.z + e.velocity.z);
    a->body.position.x += e.motion.x;
    a->body.position.z += e.motion.z;
}

void StartHop(BattleActor* a, float thrust, float drag) {
    ActorEffectState& e = a->effectState;
    // Clears what an earlier effect left in these shared fields before the hop is set up.
    e.velocity = e.motion = Vec3f{0.0f, 0.0f, 0.0f};
    ActorEffect_SetHop(a, kUp, thrust);
    e.drag = drag;
}

// Height gains what the width and depth lose: base 1 with amplitude 0.2 at a quarter turn gives
// 0.8, 1.2, 0.8. Half a turn later the signs swap.
void Squash(BattleActor* a, float base) {
    const float s = Sin(a->effectState.angleB) * a->effectState.amplitude;
    a->body.scale = Vec3f{base - s, base + s, base - s};
}

// ---- The kinds ----------------------------------------------------------------------------------

void StepRise(BattleActor* a, float ceiling, float target, float step) {
    const float top = a->framing.groundHeight + ceiling;
    // Hops only while below the ceiling, then pins the height there, so the actor hovers instead
    // of overshooting.
    if (a->body.position.y < top) {
        ActorEffect_Hop(a, target, step, kUp, 18.0f);
    } else {
        a->body.position.y = top;
    }
}

// Spins up until yaw has passed the facing three times, then slows and stops exactly on the
// facing. The rate gains 364 per step and reaches 13104 after 36 steps.
void StepSpin(BattleActor* a) {
    ActorEffectState& e = a->effectState;
    const std::int32_t f = static_cast<std::uint16_t>(Actor_FacingAngle(a));
    if (a->count <= 2) {
        e.angleB = I16(Math_StepInt(e.angleB, 13104, 364, 364));
        e.yaw = I16(e.yaw - e.angleB);
        if (PassedFalling(e.yaw, f, e.angleB)) {
            ++a->count;
        }
        // On the third pass the return is skipped, so slowing down begins within the same step.
        if (a->count < 3) {
            a->body.rotation.y = e.yaw;
            return;
        }
    }
    if (a->done == 0) {
        // The floor of 3640, about 20 degrees, guarantees that the shrinking turn still reaches
        // the facing; without it the spin could creep and never finish.
        const auto s =
            std::max(static_cast<std::int32_t>(static_cast<float>(e.angleB) * TurnLeft(e.yaw) * D().spinEase), 3640);
        e.yaw = I16(e.yaw - s);
        if (PassedFalling(e.yaw, f, s)) {
            a->done = 1;
            e.yaw = I16(f);
        }
    }
    a->body.rotation.y = e.yaw;
}

// Spins up like StepSpin, but after three passes the rate stays as it is and the body sinks 5
// units per step to -3.5 times the focus height, for example -140 for a height of 40.
void StepSpinSink(BattleActor* a) {
    ActorEffectState& e = a->effectState;
    const std::int32_t f = static_cast<std::uint16_t>(Actor_FacingAngle(a));
    if (a->count < 3) {
        e.angleB = I16(Math_StepInt(e.angleB, 16380, 364, 364));
        e.yaw = I16(e.yaw - e.angleB);
        if (PassedFalling(e.yaw, f, e.angleB)) {
            ++a->count;
        }
    } else {
        e.yaw = I16(e.yaw - e.angleB);
        const auto y = static_cast<std::int32_t>(a->body.position.y);
        const auto target = static_cast<std::int32_t>(-3.5f * a->framing.focusHeight);
        a->body.position.y = static_cast<float>(Math_StepInt(y, target, 5, 5));
    }
    a->body.rotation.y = e.yaw;
}

void StepShake(BattleActor* a) {
    ActorEffectState& e = a->effectState;
    if (a->done == 0) {
        // Easing never reaches 50, so 49 ends the build-up, after about 38 steps from 0. From then
        // on, done selects the decay.
        e.amplitude = Ease(e.amplitude, 50.0f, 0.1f);
        if (e.amplitude > 49.0f) {
            a->done = 1;
        }
    } else {
        e.amplitude = Ease(e.amplitude, 0.0f, 0.1f);
    }
    e.angleB = I16(e.angleB + 3640);
    // Once the decay is down to 0.5 the body is put exactly on its start position instead of
    // shaking invisibly.
    PlaceShaken(a, a->done != 0 && e.amplitude <= 0.5f);
    EchoTrail(a, 0);
}

// Rodrigues' turn of v about the unit axis k by the angle.
Vec3f TurnAbout(Vec3f v, Vec3f k, std::int32_t angle) {
    const float c = Cos(angle);
    const float s = Sin(angle);
    const float dot = k.x * v.x + k.y * v.y + k.z * v.z;
    const Vec3f cross{k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
    return Vec3f{v.x * c + cross.x * s + k.x * dot * (1 - c), v.y * c + cross.y * s + k.y * dot * (1 - c),
                 v.z * c + cross.z * s + k.z * dot * (1 - c)};
}

void StepRoll(BattleActor* a) {
    ActorEffectState& e = a->effectState;
    e.angleA = I16(Math_StepInt(e.angleA, 1456, 60, 60));
    // Read as unsigned so that the half turn compares as 32768; stored signed it is -32768, which
    // would be stepped towards 0x8000 all over again.
    const std::int32_t roll = static_cast<std::uint16_t>(e.angleC);
    e.angleC = I16(Math_StepInt(roll, 0x8000, e.angleA, e.angleA));
    if (SceneCamera* c = Camera1(); c != nullptr) {
        Vec3f k{c->target.x - c->eye.x, c->target.y - c->eye.y, c->target.z - c->eye.z};
        const float n = std::sqrt(k.x * k.x + k.y * k.y + k.z * k.z);
        // When eye and target coincide there is no view line to roll about, and dividing by the
        // length would fail, so the up vector is left alone.
        if (n > 0.0f) {
            // Always turned from the upright vector by the total angle, so rounding errors don't
            // build up. At the half turn the picture is upside down.
            c->up = TurnAbout(Vec3f{0.0f, 1.0f, 0.0f}, Scaled(k, 1.0f / n), static_cast<std::uint16_t>(e.angleC));
        }
    }
    if (a->body.position.y < 0.0f) {
        a->body.position.y = 0.0f;
    }
}

void StepGrow(BattleActor* a) {
    // Scales uniformly, with x as the running value, and writes nothing once y equals the target.
    if (a->body.scale.y != D().growTarget) {
        SetScale(a, Math_StepFloat(a->body.scale.x, D().growTarget, D().growStep, D().growStep));
    }
}

void StepFloat(BattleActor* a) {
    const float x = a->body.position.x;
    const float z = a->body.position.z;
    float slope = 0.0f;
    a->body.position.y = a->framing.groundHeight + MoveVis_WaterHeightAt(&slope, x, z);
    // About 182 angle units make one degree, so a slope of 10 tilts the body by 1820.
    a->body.rotation.x = I16(static_cast<std::int32_t>(slope * 182.0f));
}

void StepShrink(BattleActor* a) {
    Vec3f& s = a->body.scale;
    s.x = Math_StepFloat(s.x, 0.0f, D().shrinkStep[0], D().shrinkStep[0]);
    s.y = Math_StepFloat(s.y, 0.0f, D().shrinkStep[1], D().shrinkStep[1]);
    s.z = Math_StepFloat(s.z, 0.0f, D().shrinkStep[2], D().shrinkStep[2]);
    // Each axis shrinks at its own rate, but y alone decides the end; all three then take the same
    // final scale.
    if (s.y <= D().shrinkLimit) {
        SetScale(a, D().shrinkFinal);
    }
}

// Works in two phases. The first swings angleB up to a quarter turn, the strongest deformation;
// the second lets it oscillate and die away. The resting scale was stored in velocity.x at the
// start, since this kind doesn't move the body.
void StepSquash(BattleActor* a) {
    ActorEffectState& e = a->effectState;
    const float base = e.velocity.x;
    if (a->done == 0) {
        if (e.angleA >= 0) { // below 0x8000
            e.angleA = I16(e.angleA + 45);
        }
        // The rate follows a sine with a peak of 2730, so the deformation starts gently and
        // gathers speed.
        e.angleC = I16(static_cast<std::int32_t>(Sin(e.angleA) * 182.0f * 15.0f));
        if (e.angleB <= 0x4000) {
            e.angleB = I16(e.angleB + e.angleC);
        }
        Squash(a, base);
        if (e.angleB > 0x3FFF) {
            e.angleC = 5460;
            a->done = 1;
        }
        return;
    }
    e.angleB = I16(e.angleB + e.angleC);
    // While the deformation is at or below the limit, including the whole negative half of the
    // swing, each step makes the oscillation faster and weaker.
    if (e.amplitude * Sin(e.angleB) <= D().squashLimit) {
        e.angleC = I16(e.angleC + 1092);
        e.amplitude *= D().squashFactor;
    }
    Squash(a, base);
    // Restores the exact resting scale, so no trace of the oscillation remains.
    if (e.amplitude <= D().squashLimit) {
        SetScale(a, base);
    }
}

void StepBounce(BattleActor* a) {
    ActorEffectState& e = a->effectState;
    e.angleC = I16(e.angleC + 3276);
    e.amplitude = Math_StepFloat(e.amplitude, 0.0f, D().bounceStep, D().bounceStep);
    // The absolute value gives one flattening per half turn, about ten steps at 3276 each. As the
    // amplitude falls to 0, the scale settles at 1, whatever it was before.
    const float s = std::fabs(Sin(e.angleC)) * e.amplitude;
    a->body.scale = Vec3f{1.0f + s, 1.0f - s, 1.0f + s};
}

void StepVortex(BattleActor* a) {
    // A shrink value of 1 gives no deformation. At 0.5 with a factor of 1, b is 0.5 and the
    // targets are 0.5, 1.5, 0.5; each step covers half the remaining gap.
    const float b = (1.0f - MoveVis_VortexShrink()) * D().vortexFactor;
    Vec3f& s = a->body.scale;
    s.x = Ease(s.x, 1.0f - b, 0.5f);
    s.y = Ease(s.y, 1.0f + b, 0.5f);
    s.z = Ease(s.z, 1.0f - b, 0.5f);
}

void StepTip(BattleActor* a) {
    ActorEffectState& e = a->effectState;
    // Counting stops at 255 so that the counter cannot wrap and replay the opening delay.
    if (a->count < 255) {
        ++a->count;
    }
    // The first 18 steps only hop; tipping and flattening start on the 19th.
    if (a->count >= 19) {
        a->body.scale.z = Ease(a->body.scale.z, 0.2f, 0.5f);
        // Pitch is a signed 16-bit value, so the target is converted too; the plain number 49152
        // would never compare equal.
        if (e.pitch != I16(0xC000)) {
            Math_StepAngle(&e.pitch, I16(0xC000), 2730);
            if (e.pitch != I16(0xC000)) {
                a->body.rotation.x = e.pitch;
            }
        } else {
            e.sway = I16(e.sway + 1820);
            std::int16_t yaw = 0;
            if (SceneCamera* c = Camera1(); c != nullptr) {
                float dist = 0.0f;
                std::int16_t pitch = 0;
                Vec3f_GetDistAndAngles(&c->target, &c->eye, &dist, &pitch, &yaw);
            }
            Vec3f start{};
            Actor_StartPosition(a, &start);
            // Adding a quarter turn to the camera's yaw makes the sway run across the view, up to
            // 12 units either side of the start. Without a camera, yaw stays 0.
            const float o = 12.0f * Sin(e.sway);
            a->body.position.x = start.x + o * Sin(yaw + 0x4000);
            a->body.position.z = start.z + o * Cos(yaw + 0x4000);
        }
    }
    ActorEffect_Hop(a, 0.945f, 0.025f, kUp, D().tipGravity);
    // Applied after the hop so that the body never ends a step lower than 2 units above the
    // ground.
    a->body.position.y = std::max(a->body.position.y, a->framing.groundHeight + 2.0f);
}

void StepSpinBack(BattleActor* a) {
    ActorEffectState& e = a->effectState;
    const std::int32_t f = static_cast<std::uint16_t>(Actor_FacingAngle(a));
    // At the start amplitude was set to the stretched height, not to an oscillation; dividing it
    // gives the height to settle at.
    const float settled = e.amplitude / Divisor(D().spinBackDivisor);
    // Yaw rises here, unlike in StepSpin, hence PassedRising. After more than three passes the
    // body also hops and stretches; the twelfth ends this phase.
    if (a->count < 12) {
        e.angleB = I16(Math_StepInt(e.angleB, 14924, 728, 728));
        e.yaw = I16(e.yaw + e.angleB);
        if (PassedRising(e.yaw, f, e.angleB)) {
            ++a->count;
        }
        if (a->count > 3) {
            ActorEffect_Hop(a, 1.24f, 0.009f, kUp, 18.0f);
            a->body.position.y = std::max(a->body.position.y, a->framing.groundHeight);
            a->body.scale.y = Ease(a->body.scale.y, e.amplitude, 0.2f);
        }
    } else if (a->done == 0) {
        a->body.scale.y = Ease(a->body.scale.y, settled, 0.2f);
        // As in StepSpin, a floor keeps the slowing turn moving until it passes the facing, where
        // yaw and height snap to their final values.
        const auto s = std::max(
            static_cast<std::int32_t>(static_cast<float>(e.angleB) * TurnLeft(e.yaw) * D().spinBackEase), 5460);
        e.yaw = I16(e.yaw + s);
        if (PassedRising(e.yaw, f, s)) {
            a->done = 1;
            e.yaw = I16(f);
            a->body.scale.y = settled;
        }
    }
    a->body.rotation.y = e.yaw;
}

void StepTurnAway(BattleActor* a) {
    ActorEffectState& e = a->effectState;
    // Half a turn from the facing, worked out anew on each step, so the body follows if the facing
    // changes later.
    const std::int32_t away = static_cast<std::uint16_t>(Actor_FacingAngle(a) + 0x8000);
    if (a->count == 0) {
        e.angleB = I16(Math_StepInt(e.angleB, 11284, 182, 182));
        e.yaw = I16(e.yaw - e.angleB);
        if (PassedFalling(e.yaw, away, e.angleB)) {
            a->count = 1;
        }
    }
    if (a->count != 0) {
        e.yaw = I16(away);
    }
    a->body.rotation.y = e.yaw;
}

void StepPushAndGrow(BattleActor* a) {
    StepPush(a);
    if (a->count < 255) {
        ++a->count;
    }
    // The first four steps only push; from the fifth, each axis moves to its own target at its own
    // rate.
    if (a->count >= 5) {
        float* s[3] = {&a->body.scale.x, &a->body.scale.y, &a->body.scale.z};
        for (int i = 0; i < 3; ++i) {
            *s[i] = Math_StepFloat(*s[i], D().push21Target[i], D().push21Step[i], D().push21Step[i]);
        }
    }
}

// Moves the actor's extra node rather than its body. Unlike StepPush, it keeps all of the previous
// motion and does not read p.a.
void StepThrow(BattleActor* a) {
    ActorEffectState& e = a->effectState;
    const ActorPush& p = gActorPush;
    SceneObject& n = a->extraNode;
    e.velocity.x *= p.f;
    e.velocity.z *= p.f;
    // Set afresh each step as a constant downward pull, while x and z decay.
    e.velocity.y = -p.f;
    e.motion.x = p.k * p.f * (e.motion.x + e.velocity.x);
    e.motion.y = p.k * p.f * (e.motion.y + e.velocity.y);
    e.motion.z = p.k * p.f * (e.motion.z + e.velocity.z);
    n.position.x += e.motion.x;
    n.position.y += e.motion.y;
    n.position.z += e.motion.z;
    if (n.position.y > 5.0f) {
        n.rotation.z = I16(n.rotation.z + 7281);
        n.rotation.x = I16(n.rotation.x + 10922);
        n.rotation.y = I16(n.rotation.y + 10922);
    } else {
        // At a height of 5 or less the node is laid in a fixed pose and stopped. The pull returns
        // on the next step, but this branch catches it again, so the node stays put.
        n.rotation = Vec3s{0, 0x4000, 0};
        n.position.y = 5.0f;
        e.velocity = e.motion = Vec3f{0.0f, 0.0f, 0.0f};
    }
}

void StepQuake(BattleActor* a) {
    ActorEffectState& e = a->effectState;
    if (a->count < 31) {
        ++a->count;
        e.amplitude = Ease(e.amplitude, 0.6f, 0.4f);
        e.angleB = I16(e.angleB + 25486);
    } else {
        e.amplitude = Ease(e.amplitude, 0.0f, 0.1f);
        e.angleB = I16(e.angleB + 0x4000);
    }
    // The count test matters because the amplitude starts small: the first step gives 0.24, which
    // would already count as rest. After the 31 strong steps it decays from about 0.6 to 0.54 and
    // then 0.486, where the body comes to rest.
    PlaceShaken(a, a->count >= 31 && e.amplitude <= 0.5f);
}

void StepSwell(BattleActor* a) {
    ActorEffectState& e = a->effectState;
    if (a->count < 255) {
        ++a->count;
    }
    // Waits 14 steps before growing.
    if (a->count < 15) {
        return;
    }
    // For this kind amplitude is the growth per step, itself rising, so the swelling accelerates.
    // The target scales were stored in velocity at the start.
    e.amplitude = Math_StepFloat(e.amplitude, D().growRate, D().growRateStep, D().growRateStep);
    Vec3f& s = a->body.scale;
    s.x = Math_StepFloat(s.x, e.velocity.x, e.amplitude, e.amplitude);
    s.y = Math_StepFloat(s.y, e.velocity.y, e.amplitude, e.amplitude);
    s.z = Math_StepFloat(s.z, e.velocity.z, e.amplitude, e.amplitude);
}

void StepWobble(BattleActor* a) {
    ActorEffectState& e = a->effectState;
    const float base = e.velocity.x;
    e.angleB = I16(e.angleB + e.angleC);
    e.angleC = I16(e.angleC + 1274);
    // The oscillation speeds up by 1274 per step while its amplitude shrinks by a constant factor,
    // until the resting scale in velocity.x is restored exactly.
    e.amplitude *= D().wobbleFactor;
    Squash(a, base);
    if (e.amplitude <= D().wobbleLimit) {
        SetScale(a, base);
    }
}

} // namespace

extern "C" {

ActorEffectData gActorEffectData;
// One set of constants for all actors: kinds 11, 21 and 22 write it at their start, and StepPush
// and StepThrow read it on each step, so the most recent start determines how a running push goes
// on.
ActorPush gActorPush;

// Must run before the first ActorEffect_Step of the same kind. The kinds share the fields of
// effectState with different meanings, such as velocity as a stored scale, so leftovers from
// another kind would be misread.
void ActorEffect_Start(BattleActor* actor, int32_t kind) {
    BattleActor* a = actor;
    ActorEffectState& e = a->effectState;
    const float sign = static_cast<float>(Actor_FacingSign(a));
    // Takes yaw from the body so that the spin continues from the current heading without a jump.
    const auto spinStart = [&] {
        e.angleA = e.angleB = 0;
        a->count = a->done = 0;
        e.yaw = a->body.rotation.y;
    };
    switch (kind) {
    case 3:
    case 14:
        StartHop(a, D().riseThrust, D().riseDrag);
        break;
    case 4:
        spinStart();
        StartHop(a, D().spinThrust, D().spinDrag);
        break;
    case 5:
    case 20:
        spinStart();
        break;
    case 6:
        e.angleA = e.angleB = 0;
        a->count = a->done = 0;
        e.amplitude = 0.0f;
        for (SceneObject& echo : a->echo) {
            ShowEcho(a, echo, 128);
            echo.scale = a->body.scale;
        }
        break;
    case 7:
        StartAfterImages(a, 0);
        break;
    case 25:
        StartAfterImages(a, 1);
        break;
    case 8:
        if (SceneCamera* c = Camera1(); c != nullptr) {
            // Sets the camera upright so the roll starts level.
            c->up = Vec3f{0.0f, 1.0f, 0.0f};
        }
        e.angleA = e.angleB = e.angleC = 0;
        a->count = 0;
        e.amplitude = 0.0f;
        break;
    case 10:
        a->count = 0;
        break;
    case 11:
        // The negative factor sends the actor against its forward direction when the facing sign
        // is 1, and along it when the sign is -1.
        StartPush(a, D().push11A, 29.5f, D().push11K, 0.75f,
                  Scaled(Forward(D().pushPitch, a->body.rotation.y, D().pushRoll), -(sign * 29.5f)));
        break;
    case 13:
        e.angleA = 364;
        e.angleB = e.angleC = 0;
        e.amplitude = D().squashAmplitude;
        // Keeps the current scale as the resting value that StepSquash returns to.
        e.velocity.x = a->body.scale.x;
        a->done = 0;
        break;
    case 15:
        e.angleC = 1820;
        e.amplitude = D().bounceAmplitude;
        break;
    case 18:
        StartHop(a, 0.9f, D().tipDrag);
        e.sway = e.pitch = 0;
        a->count = 0;
        break;
    case 19:
        spinStart();
        e.amplitude = a->body.scale.y * D().spinBackScale;
        StartHop(a, 1.0f, D().spinBackDrag);
        break;
    case 21:
        StartPush(a, 0.5f, 50.0f, D().push21K, D().push21F,
                  Scaled(Forward(D().pushPitch, a->body.rotation.y, D().pushRoll), 50.0f));
        a->count = 0;
        break;
    case 22: {
        const std::int32_t side = Actor_Side(a);
        const auto yaw = I16(static_cast<std::int32_t>(sign) * D().push22Yaw);
        StartPush(a, 0.5f, D().push22Speed, D().push22K, D().push22F,
                  Scaled(Forward(D().pushPitch, yaw, D().pushRoll), -D().push22Speed));
        a->extraNode.rotation = Vec3s{0, I16(static_cast<std::int32_t>(sign) * 0x4000), 0};
        a->extraNode.position = Vec3f{sign * D().throwDistance[side], 20.0f, 0.0f};
        Obj_SetAnimFrame(&a->extraNode, 0);
        // Has to follow StartPush, which clears the motion; this is the upward speed that lifts
        // the node before the pull brings it down.
        e.motion.y = 50.0f;
        break;
    }
    case 23:
        e.angleA = e.angleB = 0;
        a->count = a->done = 0;
        e.amplitude = 0.0f;
        break;
    case 24:
        // Target scales for StepSwell, relative to the current size: the height doubles.
        e.velocity = Vec3f{a->body.scale.x * D().growXZ, a->body.scale.y * 2.0f, a->body.scale.z * D().growXZ};
        a->count = 0;
        e.amplitude = 0.0f;
        break;
    case 26:
        e.angleB = 0;
        e.angleC = 2730;
        e.amplitude = D().wobbleAmplitude;
        e.velocity.x = a->body.scale.x;
        break;
    default: // 9, 12, 16 start with nothing; other kinds do nothing
        break;
    }
}

// Some kinds share a routine and differ only in arguments: 3 and 14 rise to different ceilings,
// and 7 and 25 use different after-image sets. Only 25 holds the echoes apart. A kind without a
// case does nothing.
void ActorEffect_Step(BattleActor* actor, int32_t kind) {
    switch (kind) {
    case 3: StepRise(actor, 200.0f, 1.45f, 0.015f); break;
    case 4: StepSpin(actor); break;
    case 5: StepSpinSink(actor); break;
    case 6: StepShake(actor); break;
    case 7: StepAfterImages(actor, 0, false); break;
    case 8: StepRoll(actor); break;
    case 9: StepGrow(actor); break;
    case 10: StepFloat(actor); break;
    case 11: StepPush(actor); break;
    case 12: StepShrink(actor); break;
    case 13: StepSquash(actor); break;
    case 14: StepRise(actor, 90.0f, 2.0f, 0.002f); break;
    case 15: StepBounce(actor); break;
    case 16: StepVortex(actor); break;
    case 18: StepTip(actor); break;
    case 19: StepSpinBack(actor); break;
    case 20: StepTurnAway(actor); break;
    case 21: StepPushAndGrow(actor); break;
    case 22: StepThrow(actor); break;
    case 23: StepQuake(actor); break;
    case 24: StepSwell(actor); break;
    case 25: StepAfterImages(actor, 1, true); break;
    case 26: StepWobble(actor); break;
    default: break;
    }
}

// Produces a start and a step function for each kind in ACTOR_EFFECT_KINDS, taking only the actor.
// A new kind needs an entry in that list as well as cases in both switches.
#define ACTOR_EFFECT_DEFINE(n)                                                                         \
    void ActorEffect_StartKind##n(BattleActor* actor) { ActorEffect_Start(actor, n); }                 \
    void ActorEffect_StepKind##n(BattleActor* actor) { ActorEffect_Step(actor, n); }
ACTOR_EFFECT_KINDS(ACTOR_EFFECT_DEFINE)
#undef ACTOR_EFFECT_DEFINE

} // extern "C"
