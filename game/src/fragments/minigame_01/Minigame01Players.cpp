// Mini-game 1's players: their records and nine states, the per-frame update, the physics sub-step
// that reads the controllers and lets the tops collide, the dash, hit reactions, the knock-out
// credit, the round's end and the winners' walk while the results show.

#include "game/fragments/minigame_01/Minigame01.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_library/MgMenuSteps.h"

#include "Minigame01Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// The entries are animation indices, closed by a negative one; PlayableResultsSequence looks for
// the same kind of ending.
const int16_t gMg01IdleA[] = {5, 5, 5, 4, -3};
const int16_t gMg01IdleB[] = {4, 4, 4, 5, -4};
const int16_t gMg01Launch[] = {6, MG_ANIM_SEQUENCE_END};
// Mg01_UpdateResults watches for animation 9 to bring up the results early, so this list has to
// keep it.
const int16_t gMg01Arrival[] = {2, 2, 8, 9, 9, 9, -6};
const int16_t gMg01Landing[] = {8, 3, -4};
const int16_t gMg01Out[] = {11, 12, 12, 12, 12, 12, -4};
const int16_t gMg01Leaving[] = {10, 2, 2, -4};

namespace Mg01 {

void StartIdle(MgAnim* anim) {
    MgAnim_SetSequence(anim, Random_NextFloat() > 0.5f ? gMg01IdleB : gMg01IdleA, 1);
    // Drawn in its own statement because C++ does not fix the order in which arguments are
    // evaluated; the sequence of random draws stays defined this way.
    const float entry = Random_NextFloat();
    MgAnim_SetSequenceProgress(anim, entry, Random_NextFloat());
    MgAnim_SetSpeed(anim, 0.99f + 0.02f * Random_NextFloat());
}

// The list comes from data, so it is checked before use: an index at or past MG01_ANIMATIONS, or
// no negative entry within the array's length, rejects it.
bool PlayableResultsSequence() {
    const std::int16_t* sequence = gMg01Data.resultsSequence;
    for (std::int32_t i = 0; i < MG01_RESULT_SEQUENCE; ++i) {
        if (sequence[i] < 0) {
            return true;
        }
        if (sequence[i] >= MG01_ANIMATIONS) {
            return false;
        }
    }
    return false;
}

void StartSequence(MgAnim* anim, const std::int16_t* sequence) {
    MgAnim_SetIndex(anim, sequence[0], 1);
    MgAnim_SetSequence(anim, sequence, 1);
}

bool Dashing(const Mg01Player* player) {
    return player->state == MG01_PLAYER_IN_PLAY && player->dash > 0.0;
}

} // namespace Mg01

namespace {

using namespace Mg01;

constexpr double kFlatTarget = 0.6;
constexpr std::uint16_t kDashButtons = 0xA000;
constexpr std::uint16_t kDpadUp = 0x0800, kDpadDown = 0x0400, kDpadLeft = 0x0200, kDpadRight = 0x0100;
// A held direction reads like a stick pushed 64 along one axis.
constexpr float kDpadReach = 64.0f;

double Atan2(double y, double x) {
    return MgMath_Atan2(y, x);
}

// Eases the spin toward the target by the spin acceleration of this frame, times the factor.
void EaseSpin(Mg01Player* p, double target, double factor = 1.0) {
    p->spin = MgMath_Approach(p->spin, target, T().spinAccel * factor * GameOf(p)->dt);
}

// The spin is an angle per call, not per second, so it is added without dt; only its easing is
// scaled by time.
void TurnBySpin(Mg01Player* p) {
    p->facing = MgMath_WrapAngle(p->facing + p->spin);
}

// Angles run from positive z toward positive x, matching the sine for x and cosine for z used
// elsewhere. A top at x = -100, z = 0 gets a quarter turn and faces positive x.
void FaceCentre(Mg01Player* p) {
    p->facing = Atan2(-p->body.position.x, -p->body.position.z);
}

bool InsideFloorRim(const Mg01Game* game, const MgVec3& p) {
    return Mg01_InsideBowl(&game->floor, &p) != 0;
}

void CountDownToZero(double& value, double dt) {
    value = std::max(value - dt, 0.0);
}

void StopBody(Mg01Player* p) {
    MgMath_Vec3Zero(&p->body.velocity);
    MgMath_Vec3Zero(&p->body.angularVelocity);
}

void SetAnimIndex(Mg01Player* p, std::int32_t n) {
    MgAnim_SetIndex(&Parts(p).anim, n, 0);
}

// The stick of the controller: the analog stick, or a fixed vector while the d-pad is held.
void ReadStick(const PadState& pad, float* x, float* y) {
    const std::uint16_t d = pad.held;
    const float(*diagonals)[2] = gMg01Data.dpadDiagonals;
    const float* fixed = nullptr;
    static const float kUpV[2] = {0.0f, kDpadReach}, kDownV[2] = {0.0f, -kDpadReach}, kRightV[2] = {kDpadReach, 0.0f},
                       kLeftV[2] = {-kDpadReach, 0.0f};
    // Diagonals are tested before single directions, which would otherwise match first and lose
    // the second button. If up, down and right are all held, up-right wins.
    if ((d & (kDpadUp | kDpadRight)) == (kDpadUp | kDpadRight)) {
        fixed = diagonals[0];
    } else if ((d & (kDpadUp | kDpadLeft)) == (kDpadUp | kDpadLeft)) {
        fixed = diagonals[1];
    } else if ((d & (kDpadDown | kDpadRight)) == (kDpadDown | kDpadRight)) {
        fixed = diagonals[2];
    } else if ((d & (kDpadDown | kDpadLeft)) == (kDpadDown | kDpadLeft)) {
        fixed = diagonals[3];
    } else if ((d & kDpadUp) != 0) {
        fixed = kUpV;
    } else if ((d & kDpadDown) != 0) {
        fixed = kDownV;
    } else if ((d & kDpadRight) != 0) {
        fixed = kRightV;
    } else if ((d & kDpadLeft) != 0) {
        fixed = kLeftV;
    }
    *x = fixed != nullptr ? fixed[0] : pad.x;
    *y = fixed != nullptr ? fixed[1] : pad.y;
}

// The controls of one player for one sub-step; a computer player's controller is not read.
void ReadControls(Mg01Player* p, double sdt) {
    F47P& parts = Parts(p);
    const PadState& pad = gPadStates[p->index];
    // The press is read before the control test because it also matters to a top that cannot
    // steer: Mg01_StartDash uses it to cut a launch short. Buttons are a mask, so either one will
    // do.
    std::int32_t dash = parts.control == nullptr ? pad.pressed & kDashButtons : 0;
    if (Mg01_IsControllable(p) != 0) {
        float x = 0.0f, y = 0.0f;
        if (parts.control != nullptr) {
            dash = parts.control(p, &x, &y);
        } else {
            ReadStick(pad, &x, &y);
        }
        Mg01_ApplyStickForce(&p->body, x, y, sdt);
        // Kept for UpdateTilt. While the top cannot be steered these hold their last values.
        p->stick[0] = x;
        p->stick[1] = y;
    }
    // If the press is still set in the next sub-step nothing more happens, since a running dash or
    // the spin-up state makes Mg01_StartDash do nothing.
    if (dash != 0) {
        Mg01_StartDash(p);
    }
}

// The surfaces of the player's set: as they are, for a top stunned by a dash, or for players out.
void TouchSurfaces(Mg01Game* game, Mg01Player* p, double sdt) {
    const Mg01Bowl* floor = &game->floor;
    const Mg01Bowl* centre = &game->centre;
    // Only a stun dealt by a dash changes the surfaces; an ordinary hit leaves the normal set in
    // place.
    if (p->state == MG01_PLAYER_IN_PLAY && p->stun > 0.0 && p->hitByDash != 0) {
        floor = &game->stunnedFloor;
        centre = &game->stunnedCentre;
    } else if (p->state == MG01_PLAYER_OUT || p->state == MG01_PLAYER_LOSER) {
        floor = &game->outFloor;
        centre = &game->outCentre;
    }
    // The normal floor decides the side of the rim for all sets, as they share one shape.
    if (InsideFloorRim(game, p->body.position)) {
        Mg01_SurfaceContact(&p->body, centre, 0.0, sdt);
        // A centre bowl replaces the floor within its rim, so that disc is excluded. A dome sits
        // on the floor, so there the whole floor still counts. The centre contact runs first and
        // may already have moved the body.
        Mg01_SurfaceContact(&p->body, floor, centre->dome != 0 ? 0.0 : centre->rimRadius, sdt);
    } else {
        Mg01_PlaneContact(&p->body, &game->outerPlane, sdt);
    }
}

double Bounce(const Mg01Player* a, const Mg01Player* b) {
    const int dashing = (a->dash > 0.0 ? 1 : 0) + (b->dash > 0.0 ? 1 : 0);
    return dashing == 2 ? T().bounceBothDash : dashing == 1 ? T().bounceOneDash : T().bouncePlain;
}

// A dashing top shrugs off the hit: animation, stun and hitByDash stay as they were. byDash tells
// whether the other top was dashing.
void HitReaction(Mg01Player* p, bool byDash) {
    if (Dashing(p)) {
        return;
    }
    MgAnim_SetIndex(&Parts(p).anim, 7, 1);
    p->stun = byDash ? T().stunDash : T().stunHit;
    p->hitByDash = byDash ? 1 : 0;
}

// Runs once per frame. The stun field doubles as the timer of the launch, the spin-up and the wait
// after a fall, so a state has to set it on entry or leave it at zero. After a change of state the
// rest of the old case still runs for that frame.
void UpdateState(Mg01Player* p) {
    Mg01Game* game = GameOf(p);
    const double dt = game->dt;
    F47P& parts = Parts(p);
    switch (p->state) {
    case MG01_PLAYER_WAITING:
        if (game->state == MG01_STATE_PLAY) {
            Mg01_SetPlayerState(p, MG01_PLAYER_LAUNCH);
        } else {
            EaseSpin(p, 0.0);
            FaceCentre(p);
        }
        break;
    case MG01_PLAYER_LAUNCH:
        p->stun -= dt;
        if (p->stun <= 0.0) {
            p->stun = 0.0;
            Mg01_SetPlayerState(p, MG01_PLAYER_SPIN_UP);
        } else if (parts.anim.ended != 0) {
            EaseSpin(p, T().idleSpin);
            TurnBySpin(p);
        } else {
            p->spin = 31.41592788696289;
            FaceCentre(p);
        }
        Mg01_PlaySpinSound(p);
        break;
    case MG01_PLAYER_SPIN_UP:
        p->stun -= dt;
        SetNodeAlpha(&parts.top, 100);
        if (p->stun <= 0.0) {
            p->stun = 0.0;
            // When the time is up the top still waits here until no other top is near, so it does
            // not enter play inside one. Meanwhile stun stays at 0, which lets it steer and makes
            // Mg01_StepPlayers move it out of overlaps.
            if (Mg01_HasClearance(p, T().clearance) != 0) {
                Mg01_SetPlayerState(p, MG01_PLAYER_IN_PLAY);
            }
        } else {
            EaseSpin(p, T().idleSpin);
        }
        TurnBySpin(p);
        Mg01_PlaySpinSound(p);
        break;
    case MG01_PLAYER_IN_PLAY:
        CountDownToZero(p->hitCooldown, dt);
        if (p->stun > 0.0) {
            p->stun -= dt;
            EaseSpin(p, T().stunnedSpin);
        } else {
            // The spin shows how far the dash has recovered. With idle 0.2 and full 1.0, the
            // target is 1.0 right after a dash, 0.6 at half recovery and 0.2 when the next dash is
            // ready.
            const double target = p->dash > 0.0 ? T().fullSpin
                                                : T().idleSpin + (T().fullSpin - T().idleSpin) * p->recovery /
                                                                     T().fullRecovery;
            p->stun = 0.0;
            EaseSpin(p, target);
            // The spinning animation comes back once the hit or the dash has shown.
            if (p->dash <= 0.0 && MgAnim_GetIndex(&parts.anim) != 0) {
                SetAnimIndex(p, 0);
            }
        }
        TurnBySpin(p);
        Mg01_PlaySpinSound(p);
        if (!InsideFloorRim(game, p->body.position)) {
            Mg01_SetPlayerState(p, MG01_PLAYER_FALLEN);
        }
        break;
    case MG01_PLAYER_FALLEN: {
        const double h = Mg01_HeightAboveSurface(game, &p->body);
        EaseSpin(p, 0.0);
        FaceCentre(p);
        // A fallen top that drifts back over the floor is put on the start ring at the same angle,
        // so it lands outside the rim. Its height is left alone.
        if (InsideFloorRim(game, p->body.position)) {
            p->startAngle = Atan2(p->body.position.x, p->body.position.z);
            const double ring = game->floor.rimRadius + T().startRingOffset;
            p->body.position.x = ring * FloatSin(p->startAngle);
            p->body.position.z = ring * FloatCos(p->startAngle);
        }
        CountDownToZero(p->hitCooldown, dt);
        // Landing takes both a small vertical speed and a small height, so a top passing close to
        // the ground at speed is not taken as landed.
        if (std::fabs(p->body.velocity.y) < 100.0 && h <= T().landingHeight + p->body.radius) {
            MgMath_Vec3Zero(&p->body.velocity);
            // The sequence pointer marks whether the landing has begun. The first pass sets the
            // wait and starts the animation; later passes count the wait down to the relaunch.
            if (parts.anim.sequence == nullptr) {
                p->stun = T().relaunchWait;
                StartSequence(&parts.anim, gMg01Landing);
            } else {
                p->stun -= dt;
                if (p->stun <= 0.0) {
                    p->stun = 0.0;
                    Mg01_SetPlayerState(p, MG01_PLAYER_LAUNCH);
                }
            }
        }
        break;
    }
    case MG01_PLAYER_ARRIVED:
        EaseSpin(p, 0.0);
        // Set each frame, because the frame of arrival still adds the walking spin after the state
        // change has cleared the angle.
        p->facing = 0.0;
        break;
    case MG01_PLAYER_WALKING: {
        parts.control = &Mg01_WalkControl;
        EaseSpin(p, T().idleSpin);
        const double flat = FlatDistanceSq(p->body.position, p->target.x, p->target.z);
        // Arrived means within half the top's size of the target, height ignored: size 20 gives a
        // distance of 10.
        if (flat < p->size * 0.5 * p->size * 0.5) {
            Mg01_SetPlayerState(p, MG01_PLAYER_ARRIVED);
        }
        TurnBySpin(p);
        Mg01_PlaySpinSound(p);
        break;
    }
    case MG01_PLAYER_OUT:
    case MG01_PLAYER_LOSER:
        // Applied per frame and not scaled by dt: a speed of 100 falls to 40, then 16.
        MgMath_Vec3Scale(&p->body.velocity, &p->body.velocity, 0.4);
        EaseSpin(p, 0.0, 10.0);
        TurnBySpin(p);
        Mg01_PlaySpinSound(p);
        MgAnim_SetSequence(&parts.anim, gMg01Out, 0);
        break;
    default:
        break;
    }
}

// The display tilt eases toward the surface's orientation, leaned by the stick while steered.
void UpdateTilt(Mg01Player* p) {
    // The tilt is for display and is kept apart from the body's orientation, so leaning does not
    // disturb the physics.
    const Mg01Game* game = GameOf(p);
    MgQuat target;
    Mg01_SurfaceOrientation(game, &p->body.position, &target);
    // The same height limit as in Mg01_IsControllable, so a top in the air does not lean with the
    // stick.
    const bool onSurface = Mg01_HeightAboveSurface(game, &p->body) <= p->body.radius + T().landingHeight;
    const bool steered = ((p->state == MG01_PLAYER_LAUNCH || p->state == MG01_PLAYER_SPIN_UP) && p->stun <= 0.0) ||
                         p->state == MG01_PLAYER_WALKING || (p->state == MG01_PLAYER_IN_PLAY && p->stun <= 0.0);
    if (onSurface && steered) {
        const double lean = T().stickTilt * 0.01;
        const MgVec3 r{p->stick[1] * lean, 0.0, p->stick[0] * lean};
        MgMath_QuatRotateByVector(&target, &r);
    }
    // Blending shortens the quaternion, so it is normalised before it is used as a rotation.
    MgMath_QuatLerp(&p->tilt, &p->tilt, &target, T().tiltBlend);
    MgMath_QuatNormalize(&p->tilt, &p->tilt);
}

// Sets the mass anew each frame from the dash and stun timers, so no state change needs to restore
// it. On the frame a dash runs out the dash mass still holds; the normal one returns on the next.
void UpdateDash(Mg01Player* p) {
    const double dt = GameOf(p)->dt;
    if (p->dash > 0.0) {
        p->dash -= dt;
        p->stun = 0.0;
        // Held at full during the dash, so recovery starts to run only once the dash is over.
        p->recovery = T().fullRecovery;
        Mg01_SetMass(&p->body, T().dashMassFactor * T().mass);
        if (p->dash <= 0.0) {
            p->dash = 0.0;
            p->recovery = T().fullRecovery;
            SetAnimIndex(p, 0);
        }
        return;
    }
    p->dash = 0.0;
    Mg01_SetMass(&p->body, T().mass);
    if (p->state == MG01_PLAYER_IN_PLAY && p->stun > 0.0) {
        Mg01_SetMass(&p->body, T().mass * T().stunnedMassFactor);
        // Mg01_UpdatePlayer restores the normal limit just before this function, so the lower or
        // higher value lasts only while the stun does.
        p->body.speedLimit = T().speedLimitHit;
    }
    CountDownToZero(p->recovery, dt);
}

bool IsOut(const Mg01Player& p) {
    return p.state == MG01_PLAYER_OUT || p.state == MG01_PLAYER_LOSER;
}

// The winners' points on an arc around the centre, on the surface under them.
void PlacePodium(Mg01Game* game) {
    // Counts walking tops, so the winners must already be in that state. With no winners nothing
    // is placed.
    std::int32_t winners = 0;
    for (const Mg01Player& p : game->players) {
        winners += p.state == MG01_PLAYER_WALKING ? 1 : 0;
    }
    const double r = game->floor.rimRadius * gMg01Data.podiumRadiusFactor;
    std::int32_t k = 0;
    for (Mg01Player& p : game->players) {
        if (p.state != MG01_PLAYER_WALKING) {
            continue;
        }
        // Centres the group on the middle of the arc: three winners get the steps -1, 0 and 1, two
        // get -0.5 and 0.5, and a single one gets 0.
        const double angle =
            (static_cast<double>(k++) - static_cast<double>(winners - 1) / 2.0) * gMg01Data.podiumAngleStep * 30.0 / 180.0;
        p.target = MgVec3{FloatSin(angle) * r, 0.0, FloatCos(angle) * r};
        const Mg01Bowl& under = Mg01_InsideBowl(&game->centre, &p.target) != 0 ? game->centre : game->floor;
        p.target.y = Mg01_BowlHeight(&under, p.target.x, p.target.z);
    }
}

} // namespace

extern "C" {

// Creates the scene node and then fills the record. Mg01_ResetPlayer starts a player again without
// making a second node.
void Mg01_CreatePlayer(Mg01Player* player, int32_t index, Mg01Control control, Mg01Game* game, double size) {
    SceneNode_CreateObject(nullptr, &Parts(player).top, -1, &gMg01Data.newTopPosition, &gMg01Data.newTopRotation,
                           &gMg01Data.newTopScale);
    Mg01_InitPlayer(player, index, control, game, size);
}

// The game's floor has to be set up already, since its rim places the top. Passing the control
// again also undoes the walking control given to winners.
void Mg01_InitPlayer(Mg01Player* player, int32_t index, Mg01Control control, Mg01Game* game, double size) {
    F47P& parts = Parts(player);
    parts.control = control;
    parts.game = game;
    // The parameter set is handed out again from the first frame of play.
    parts.ai = nullptr;
    Mg01Player& p = *player;
    p.size = size;
    p.index = static_cast<std::uint32_t>(index);
    p.facing = 0.0;
    MgMath_QuatIdentity(&p.tilt);
    // Clears position and velocity, so it has to come before the placing on the start ring.
    Mg01_SetSize(&p.body, size);
    p.falls = 0;
    p.stick[0] = p.stick[1] = 0.0f;
    p.state = MG01_PLAYER_WAITING;
    p.knockOuts = 0;
    p.lastHitter = -1;
    p.stun = 0.0;
    p.startAngle = index >= 0 && index < MG01_PLAYERS ? gMg01Data.startAngles[index] : 0.0;
    p.spin = 0.0;
    p.dash = 0.0;
    p.recovery = T().initialRecovery;
    p.squash = 1.0f;
    p.hitCooldown = 0.0;
    p.hitMemory = -1.0;
    for (Mg01TrailEntry& entry : p.trail) {
        entry = Mg01TrailEntry{0.0f, 0.0f, 0, -1, 0.0f, 0.0f};
    }
    p.trailIndex = 0;
    // Needs the game pointer, the start angle and the cleared body from above.
    Mg01_PlaceOnStartRing(player);
    // A provisional target; PlacePodium replaces it for the winners.
    p.target = MgVec3{0.0, 0.0, kFlatTarget * game->floor.rimRadius};
    std::memset(p.victims, MG01_NO_VICTIM, sizeof p.victims);
}

void Mg01_ResetPlayer(Mg01Player* player, int32_t index, Mg01Control control, Mg01Game* game, double size) {
    Mg01_InitPlayer(player, index, control, game, size);
    player->state = MG01_PLAYER_WAITING;
    SetNodeAlpha(&Parts(player).top, 255);
    player->dash = 0.0;
    player->solid = 0;
    player->hits = 0;
    StartIdle(&Parts(player).anim);
}

// Runs the entry actions of a state, even if the player is already in it. Every call ends a dash
// and restores full alpha. In these states solid set to 1 puts the top in the physics list, and
// hits set to 1 lets it take part in full collisions there.
void Mg01_SetPlayerState(Mg01Player* player, int32_t state) {
    Mg01Player& p = *player;
    F47P& parts = Parts(player);
    // Stored before the entry actions because Mg01_StartFall may call back in here with the loser
    // state, and that later state has to stand.
    p.state = state;
    SetNodeAlpha(&parts.top, 255);
    p.dash = 0.0;
    switch (state) {
    case MG01_PLAYER_WAITING:
        p.solid = 0;
        p.hits = 0;
        StartIdle(&parts.anim);
        break;
    case MG01_PLAYER_LAUNCH:
        Mg01_StartLaunch(player);
        break;
    case MG01_PLAYER_SPIN_UP:
        p.solid = 1;
        p.hits = 0;
        SetAnimIndex(player, 0);
        FaceCentre(player);
        p.body.angularVelocity = MgVec3{0.0, T().spinUpRate, 0.0};
        p.stun = T().spinUpTime;
        SetNodeAlpha(&parts.top, 100);
        break;
    case MG01_PLAYER_IN_PLAY:
        p.solid = 1;
        p.hits = 1;
        SetAnimIndex(player, 0);
        p.stun = 0.0;
        break;
    case MG01_PLAYER_FALLEN:
        Mg01_StartFall(player);
        break;
    case MG01_PLAYER_ARRIVED:
        p.solid = 0;
        p.hits = 1;
        StartSequence(&parts.anim, gMg01Arrival);
        p.facing = 0.0;
        break;
    case MG01_PLAYER_WALKING:
        p.solid = 1;
        p.hits = 1;
        parts.control = &Mg01_WalkControl;
        break;
    case MG01_PLAYER_OUT:
        p.solid = 0;
        p.hits = 1;
        MgAnim_SetSequence(&parts.anim, gMg01Out, 0);
        StopBody(player);
        break;
    case MG01_PLAYER_LOSER:
        p.solid = 1;
        p.hits = 1;
        StartSequence(&parts.anim, gMg01Out);
        StopBody(player);
        // Each entry multiplies the radius again, so a top must enter this state only once between
        // resets. Mg01_CheckRoundEnd skips tops already out for that reason to hold. The inertia
        // follows at the next Mg01_SetMass.
        p.body.radius *= 3.0;
        break;
    default:
        break;
    }
}

void Mg01_StartLaunch(Mg01Player* player) {
    Mg01Player& p = *player;
    p.solid = 0;
    p.hits = 0;
    Sound_PlayEffectAt(20230, static_cast<std::int32_t>(p.index), p.screenPosition);
    StartSequence(&Parts(player).anim, gMg01Launch);
    p.stun = T().launchWait;
    // Taken from where the top is now, so it launches from the nearest part of the ring; the
    // placing below then overwrites the position.
    p.startAngle = Atan2(p.body.position.x, p.body.position.z);
    Mg01_PlaceOnStartRing(player);
}

// Puts the top on the ring and throws it inward and up. At angle 0, with a rim of 300 and an
// offset of 20, it starts at z = 320 and its flat velocity points toward negative z.
void Mg01_PlaceOnStartRing(Mg01Player* player) {
    Mg01Player& p = *player;
    const Mg01Game* game = GameOf(player);
    const double a = p.startAngle;
    const double ring = game->floor.rimRadius + T().startRingOffset;
    p.body.position.x = ring * FloatSin(a);
    p.body.position.z = ring * FloatCos(a);
    p.body.position.y = Mg01_BowlHeight(&game->floor, p.body.position.x, p.body.position.z);
    p.body.velocity = MgVec3{-T().launchSpeed[0] * FloatSin(a), T().launchSpeed[1], -T().launchSpeed[0] * FloatCos(a)};
}

void Mg01_StartFall(Mg01Player* player) {
    Mg01Player& p = *player;
    Mg01Game* game = GameOf(player);
    p.solid = 1;
    p.hits = 0;
    p.falls += 1;
    Sound_PlayEffectAt(20229, static_cast<std::int32_t>(p.index), p.screenPosition);
    p.startAngle = Atan2(-p.body.position.x, -p.body.position.z);
    p.body.position.y += T().landingHeight;
    // The credit goes to the last top that touched this one, if the memory of that hit is still
    // running and the hitter is itself in play.
    if (p.hitMemory > 0.0 && p.lastHitter >= 0 && p.lastHitter < MG01_PLAYERS) {
        Mg01Player& hitter = game->players[p.lastHitter];
        if (hitter.state == MG01_PLAYER_IN_PLAY) {
            // Knock-outs past the list's room are counted, not listed.
            if (hitter.knockOuts >= 0 && hitter.knockOuts < MG01_VICTIMS) {
                hitter.victims[hitter.knockOuts] = static_cast<std::uint8_t>(p.index);
            }
            hitter.knockOuts += 1;
            Sound_PlayEffectVariant(3844, p.lastHitter);
        }
    }
    // Ends the memory so that one hit cannot earn a second knock-out.
    p.hitMemory = -1.0;
    // A limit of 0 means falls are unlimited. This comes last, so the hitter is credited even when
    // the fall puts the player out.
    if (T().fallLimit != 0 && p.falls >= T().fallLimit) {
        Mg01_SetPlayerState(player, MG01_PLAYER_LOSER);
    }
}

// Compares centres in three dimensions against both sizes plus the clearance. Tops that are out
// still count as obstacles, and a distance exactly equal to the reach is clear.
int32_t Mg01_HasClearance(const Mg01Player* player, double clearance) {
    for (const Mg01Player& other : GameOf(player)->players) {
        if (&other == player) {
            continue;
        }
        const double reach = player->size + other.size + clearance;
        if (MgMath_Vec3DistanceSq(&player->body.position, &other.body.position) < reach * reach) {
            return 0;
        }
    }
    return 1;
}

// The frame update works from the positions left by the physics sub-steps. Timers and state come
// first, then tilt and mass, which depend on the state, and the animation advances last with
// whatever was chosen.
void Mg01_UpdatePlayer(Mg01Player* player) {
    Mg01Player& p = *player;
    F47P& parts = Parts(player);
    SetNodePosition(&parts.top, static_cast<float>(p.body.position.x), static_cast<float>(p.body.position.y),
                    static_cast<float>(p.body.position.z));
    // Spin from contacts is dropped each frame; the turning of the top comes from spin and facing
    // instead.
    MgMath_Vec3Zero(&p.body.angularVelocity);
    Mg01_SoundPosition(parts.game, &p.body.position, p.screenPosition);
    if (p.hitMemory > 0.0) {
        p.hitMemory -= parts.game->dt;
        if (p.hitMemory <= 0.0) {
            p.hitMemory = -1.0;
        }
    }
    UpdateState(player);
    // Has to precede UpdateDash, which replaces the limit for a stunned top.
    p.body.speedLimit = T().speedLimit;
    UpdateTilt(player);
    UpdateDash(player);
    MgAnim_Update(&parts.anim);
}

// A dash needs a top in play, not stunned, with recovery run down and no dash under way. Returns 1
// only if one starts; during a launch the same button skips the remaining wait and returns 0.
int32_t Mg01_StartDash(Mg01Player* player) {
    Mg01Player& p = *player;
    if (p.recovery <= 0.0 && p.dash <= 0.0 && p.state == MG01_PLAYER_IN_PLAY && p.stun <= 0.0) {
        p.dash = T().dashTime;
        Sound_PlayEffectAt(20226, static_cast<std::int32_t>(p.index), p.screenPosition);
        SetAnimIndex(player, 1);
        return 1;
    }
    if (p.state == MG01_PLAYER_LAUNCH) {
        Mg01_SetPlayerState(player, MG01_PLAYER_SPIN_UP);
    }
    return 0;
}

int32_t Mg01_IsControllable(const Mg01Player* player) {
    const Mg01Player& p = *player;
    if (Mg01_HeightAboveSurface(GameOf(player), &p.body) > p.body.radius + T().landingHeight) {
        return 0;
    }
    switch (p.state) {
    case MG01_PLAYER_LAUNCH:
    case MG01_PLAYER_SPIN_UP:
    case MG01_PLAYER_IN_PLAY:
        return p.stun <= 0.0 ? 1 : 0;
    case MG01_PLAYER_WALKING:
        return 1;
    default:
        return 0;
    }
}

// One physics sub-step: controls and contacts gather forces, and the integration at the end spends
// them. With reactions at 0 the tops still bounce, but there is no stun, sound or knock-out
// memory.
void Mg01_StepPlayers(Mg01Game* game, int32_t reactions, double sdt) {
    Mg01Player* listed[MG01_PLAYERS];
    std::int32_t n = 0;
    for (Mg01Player& p : game->players) {
        // The list is fixed here, so a state change caused by the controls below does not add or
        // drop a top until the next sub-step.
        if (p.solid == 1) {
            listed[n++] = &p;
        }
    }
    MgVec3 point;
    // Tops that cannot be hit yet are only moved out of the way.
    for (std::int32_t i = 0; i < n; ++i) {
        for (std::int32_t j = i + 1; j < n; ++j) {
            Mg01Player* a = listed[i];
            Mg01Player* b = listed[j];
            const bool softA = a->hits == 0 && a->stun <= 0.0;
            const bool softB = b->hits == 0 && b->stun <= 0.0;
            if (softA || softB) {
                Mg01_CollideBodiesSome(&a->body, &b->body, &point, softA, softB, sdt, 0.1);
            }
        }
    }
    for (Mg01Player& p : game->players) {
        ReadControls(&p, sdt);
    }
    // Contacts measure from the tip points, so these must match the positions first.
    for (std::int32_t i = 0; i < n; ++i) {
        Mg01_RefreshBody(&listed[i]->body);
    }
    for (std::int32_t i = 0; i < n; ++i) {
        TouchSurfaces(game, listed[i], sdt);
    }
    for (std::int32_t i = 0; i < n; ++i) {
        for (std::int32_t j = i + 1; j < n; ++j) {
            Mg01Player* a = listed[i];
            Mg01Player* b = listed[j];
            // A top with hits at 0 had its only contact in the pass above.
            if (a->hits != 1 || b->hits != 1) {
                continue;
            }
            const double impulse = Mg01_CollideBodies(&a->body, &b->body, &point, sdt, Bounce(a, b));
            if (impulse > 0.0 && reactions != 0) {
                std::int8_t at[2];
                Mg01_SoundPosition(game, &point, at);
                const bool dash = Dashing(a) || Dashing(b);
                Mg01_OnCollision(a, b, at, impulse);
                Mg01_HitEffect(game, static_cast<std::int32_t>(a->index), static_cast<std::int32_t>(b->index), &point,
                               dash ? 1 : 0);
            }
        }
    }
    // Runs after every contact because it clears the forces.
    for (std::int32_t i = 0; i < n; ++i) {
        Mg01Player* p = listed[i];
        MgVec3 a{0.0, -T().gravity, 0.0};
        if (IsOut(*p)) {
            // Players out slide off along the surface under them.
            Mg01_SurfaceNormal(game, &p->body.position, &a);
            // Gravity pulls straight into the surface for these tops, so a slope gives them no
            // push along it.
            MgMath_Vec3Scale(&a, &a, -T().gravity);
        }
        Mg01_IntegrateBody(&p->body, &a, sdt);
    }
}

void Mg01_OnCollision(Mg01Player* a, Mg01Player* b, const int8_t position[2], double impulse) {
    const bool dashA = Dashing(a);
    const bool dashB = Dashing(b);
    // Each top reacts to the other's dash. If both dash, neither is stunned.
    HitReaction(a, dashB);
    HitReaction(b, dashA);
    const double* levels = T().impactLevels;
    std::int32_t sound = 0;
    // Tested from the strongest level down. Without a dash even the hardest impact gets the middle
    // sound at most.
    if ((dashA || dashB) && impulse > levels[2]) {
        sound = 20228;
    } else if (impulse > levels[1]) {
        sound = 20231;
    } else if (impulse > levels[0]) {
        sound = 20227;
    }
    if (sound != 0) {
        Sound_PlayEffectAt(sound, static_cast<std::int32_t>(a->index), position);
    }
    // Each records the other, so whichever falls first while the memory lasts credits its partner.
    a->lastHitter = static_cast<std::int32_t>(b->index);
    b->lastHitter = static_cast<std::int32_t>(a->index);
    // Uses the stun just set by the reaction: a stun of 1.2 gives a cooldown of 1.2, one of 0.3
    // gives 0.5.
    a->hitCooldown = std::max(0.5, a->stun);
    b->hitCooldown = std::max(0.5, b->stun);
    a->hitMemory = b->hitMemory = T().hitMemory;
}

void Mg01_CheckRoundEnd(Mg01Game* game) {
    // A finished demo round waits for the demo's end as it stands.
    if (game->state > MG01_STATE_PLAY || (game->flags & MG01_FLAG_DEMO_ROUND_OVER) != 0) {
        return;
    }
    std::int32_t out = 0, best = 0;
    for (const Mg01Player& p : game->players) {
        if (IsOut(p)) {
            ++out;
        } else {
            best = std::max(best, p.knockOuts);
        }
    }
    // Play goes on while time is left, no more than two tops are out and no remaining top has
    // reached the goal. Knock-outs of tops already out do not count toward best.
    if (game->elapsed < static_cast<double>(T().timeLimit) && out <= 2 && best < T().knockOutGoal) {
        return;
    }
    // All players are compared, out or not. Equal scores, such as four zeros, leave no winner, and
    // the tops still in become losers.
    bool tie = true;
    for (const Mg01Player& p : game->players) {
        tie = tie && p.knockOuts == game->players[0].knockOuts;
    }
    for (Mg01Player& p : game->players) {
        p.stun = 0.0;
    }
    if (tie) {
        for (Mg01Player& p : game->players) {
            if (!IsOut(p)) {
                Mg01_SetPlayerState(&p, MG01_PLAYER_LOSER);
            }
        }
    } else {
        // Two passes are needed, since the fewest falls are known only once all leaders are found.
        // With knock-outs 3, 3, 1, 0 and falls 2, 1, 0, 0, the last two lose at once; under a fall
        // limit the first then loses to the second, and without a limit both win.
        bool leaders[MG01_PLAYERS] = {};
        std::int32_t fewestFalls = -1;
        for (std::int32_t i = 0; i < MG01_PLAYERS; ++i) {
            Mg01Player& p = game->players[i];
            if (IsOut(p)) {
                continue;
            }
            if (p.knockOuts < best) {
                Mg01_SetPlayerState(&p, MG01_PLAYER_LOSER);
                continue;
            }
            leaders[i] = true;
            fewestFalls = fewestFalls < 0 ? p.falls : std::min(fewestFalls, p.falls);
        }
        if (T().fallLimit != 0) {
            fewestFalls = std::min(fewestFalls, T().fallLimit);
        }
        for (std::int32_t i = 0; i < MG01_PLAYERS; ++i) {
            Mg01Player* p = &game->players[i];
            if (!leaders[i]) {
                continue;
            }
            if (T().fallLimit != 0 && p->falls > fewestFalls) {
                Mg01_SetPlayerState(p, MG01_PLAYER_LOSER);
                continue;
            }
            // A winner caught outside play is taken through the entry actions in order, which put
            // it on the start ring, make it solid and finally clear the stun.
            if (p->state != MG01_PLAYER_IN_PLAY) {
                Mg01_SetPlayerState(p, MG01_PLAYER_LAUNCH);
                Mg01_SetPlayerState(p, MG01_PLAYER_SPIN_UP);
                Mg01_SetPlayerState(p, MG01_PLAYER_IN_PLAY);
            }
            Mg01_SetPlayerState(p, MG01_PLAYER_WALKING);
        }
    }
    PlacePodium(game);
    if (InDemo()) {
        // The game state stays as it is in a demo; the flag makes the check at the top return from
        // now on.
        game->flags |= MG01_FLAG_DEMO_ROUND_OVER;
    } else {
        Mg01_SetGameState(game, MG01_STATE_RESULTS);
    }
}

void Mg01_UpdateResults(Mg01Game* game) {
    // Physics goes on with reactions off so that the winners can still walk to their places.
    SubSteps(game, [&](double sdt) { Mg01_StepPlayers(game, 0, sdt); });
    Mg01Scene& sc = gMg01Scene;
    // Once the flag is set, only the results step runs, and the selection of winners below is not
    // repeated.
    if ((game->flags & MG01_FLAG_RESULTS) != 0) {
        if (MgMenuStep_Results(&sc.results, sc.session, &Leave) != 0) {
            Mg01_SetGameState(game, MG01_STATE_END_MENU);
        }
        return;
    }
    bool busy = false, arriving = false;
    for (const Mg01Player& p : game->players) {
        // Relies on the order of the state values. The results wait while any top is in a lower
        // state, unless one of those already plays animation 9.
        if (p.state < MG01_PLAYER_FALLEN) {
            busy = true;
            arriving = arriving || MgAnim_GetIndex(&Parts(&p).anim) == 9;
        }
    }
    if (busy && !arriving) {
        return;
    }
    game->flags |= MG01_FLAG_RESULTS;
    std::int32_t won[MG01_PLAYERS] = {};
    std::int32_t winners = 0;
    for (std::int32_t i = 0; i < MG01_PLAYERS; ++i) {
        Mg01Player& p = game->players[i];
        if (p.state == MG01_PLAYER_LOSER) {
            // Makes the loser no longer solid, so it drops out of the physics list.
            Mg01_SetPlayerState(&p, MG01_PLAYER_OUT);
        }
        won[i] = p.state == MG01_PLAYER_ARRIVED || p.state == MG01_PLAYER_WALKING ? 1 : 0;
        winners += won[i];
    }
    // If everyone won, nobody is shown as a winner.
    if (winners == MG01_PLAYERS) {
        std::memset(won, 0, sizeof won);
    }
    MgResult_ShowWinners(&sc.results, sc.session, MG01_GAME, won[0], won[1], won[2], won[3]);
    if (!PlayableResultsSequence()) {
        return;
    }
    for (Mg01Player& p : game->players) {
        MgAnim& anim = Parts(&p).anim;
        // Tops already playing a sequence, such as the landing, are left to it.
        if (p.state == MG01_PLAYER_FALLEN && anim.sequence == nullptr) {
            StartSequence(&anim, gMg01Data.resultsSequence);
        }
    }
}

} // extern "C"
