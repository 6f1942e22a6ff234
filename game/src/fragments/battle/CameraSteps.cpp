// The steps the battle camera routines are built from: placing the focus on an actor, aiming a
// shot, orbiting the eye, following and tracking a moving actor with the damping tables, and the
// shake of view 1.

#include "game/fragments/battle/CameraPrograms.h"

#include "game/core/Video.h"
#include "game/fragments/battle/ActorUtilities.h"
#include "game/fragments/battle/BattleActor.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/VisualDriver.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// Added to the focus height, while the two heights after it replace that height outright.
constexpr float kFocusLift = 200.0f;
constexpr float kUndergroundHeight = 30.0f;
constexpr float kFaintedHeight = 50.0f;
constexpr float kEyeFloor = 10.0f;
constexpr float kRiseEyeFloor = 5.0f;
constexpr std::int16_t kRisePitch = 2730;
constexpr std::int16_t kRiseStep = 100;
constexpr std::uint16_t kShakeStep = 14560;
// TrackTarget leaves the aim point 2 units farther from this species than the step table alone
// gives.
constexpr std::int32_t kTrackExtraSpecies = 161;

// Damping rows: the ratio the distance must exceed, then the four tables' factors (0: none).
struct DampingRow {
    // Compared with distance divided by reach; a ratio equal to this value does not match the row.
    float above;
    // Tables are numbered from 1 by the callers, so table 1 reads k[0].
    float k[4];
};
// Rows must stay in descending order of the ratio, because the lookup takes the first row
// exceeded. A ratio of 1.45 stops at the 1.4 row and gives table 1 a factor of 0.71; put a smaller
// ratio first and it would swallow the larger ones.
constexpr DampingRow kDamping[] = {
    {1.7f, {0.68f, 0.6f, 0.3f, 0.6f}},   {1.6f, {0.68f, 0.6f, 0.3f, 0.75f}},
    {1.5f, {0.68f, 0.75f, 0.3f, 0.85f}}, {1.4f, {0.71f, 0.85f, 0.41f, 0.0f}},
    {1.3f, {0.72f, 0.0f, 0.42f, 0.0f}},  {1.2f, {0.73f, 0.0f, 0.43f, 0.0f}},
    {1.1f, {0.74f, 0.0f, 0.44f, 0.0f}},  {1.0f, {0.75f, 0.0f, 0.45f, 0.0f}},
    {0.9f, {0.76f, 0.0f, 0.56f, 0.0f}},  {0.8f, {0.78f, 0.0f, 0.58f, 0.0f}},
    {0.7f, {0.8f, 0.0f, 0.6f, 0.0f}},    {0.6f, {0.86f, 0.0f, 0.66f, 0.0f}},
    {0.5f, {0.95f, 0.0f, 0.75f, 0.0f}},  {0.4f, {0.99f, 0.0f, 0.89f, 0.0f}},
};

// Callers check the result for null and leave the view alone when no program belongs to it.
CameraProgram* Of(const SceneCamera* view) {
    return CameraProgram_OfView(view);
}

const BattleSnapshot& Side(const BattleActor* actor) {
    return *Actor_ShownSide(Actor_Side(actor));
}

// The length is in bytes, not entries: the lists below hold two bytes per entry, so pass sizeof
// the array.
bool Has(std::int32_t value, const std::uint8_t* list, std::int32_t bytes) {
    return Table_HasI16(value, list, bytes) != 0;
}

float Distance(const Vec3f& a, const Vec3f& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The unit direction a -> b and the distance.
float Toward(const Vec3f& a, const Vec3f& b, Vec3f* direction) {
    // Coincident points give a zero direction instead of a division by zero, so a caller that adds
    // direction times a length simply stays at a.
    const float d = Distance(a, b);
    *direction =
        d > 0.0f ? Vec3f{(b.x - a.x) / d, (b.y - a.y) / d, (b.z - a.z) / d} : Vec3f{0.0f, 0.0f, 0.0f};
    return d;
}

// The eye moves the program's follow rate of the way to the goal; the remaining distance.
float MoveEye(SceneCamera* view, const CameraProgram& p, const Vec3f& goal, float floor) {
    // A rate of 0 holds the eye still and 1 puts it on the goal. With rate 0.25, an eye at height
    // 20 and a goal at 100 give 40 after one call.
    Vec3f& eye = view->eye;
    eye.x += (goal.x - eye.x) * p.followRate;
    eye.y += (goal.y - eye.y) * p.followRate;
    eye.z += (goal.z - eye.z) * p.followRate;
    // The clamp precedes the distance measurement, so a goal below the floor can never report a
    // remaining distance of zero.
    if (eye.y < floor) {
        eye.y = floor;
    }
    return Distance(eye, goal);
}

// Finds the point on the orbit around centre from the program's current pitch and yaw; the
// distance is passed separately so that a caller can widen the orbit without changing the stored
// one.
void Goal(const CameraProgram& p, const Vec3f& centre, float distance, Vec3f* goal) {
    Vec3f_AddPolar(&centre, goal, static_cast<std::uint16_t>(p.orbitPitch),
                   static_cast<std::uint16_t>(p.orbitYaw), distance);
}

// The angle is mirrored for a negative facing, so one shot record serves both sides: with angle
// 1000, facing 16384 becomes 17384 and facing -16384 becomes -17384 once cast back to 16 bits.
std::uint16_t AddFacing(std::int16_t facing, std::uint16_t angle) {
    return static_cast<std::uint16_t>(facing < 0 ? facing - angle : facing + angle);
}

// The actor's current focus, or the anchor the first time (done then set).
Vec3f FollowPoint(BattleActor* actor, const CameraProgram& p) {
    // The flag lives on the actor and is shared by FollowStep and TrackTarget: whichever runs
    // first gets the anchor, and later calls get the live point. Camera_PlaceFocus reads the same
    // flag to decide whether the live point matters.
    if (actor->done == 0) {
        actor->done = 1;
        return p.anchor;
    }
    Vec3f point{};
    Actor_GetAnchorPointTurned(actor, &point, &p);
    return point;
}

} // namespace

extern "C" {

// A match with the actor's effectKind makes AimFacing use Actor_FacingAngle instead of the body's
// yaw.
uint8_t gCameraFixedFacingKinds[4 * 2];
// Shots for which Camera_Orbit skips the easing and jumps to its goal.
uint8_t gCameraSnapShots[6 * 2];
// Shots that get a side offset in Camera_PlaceFocus.
uint8_t gCameraOffsetShots[12 * 2];
// Species whose aim point Camera_TrackTarget leaves unchanged.
uint8_t gCameraNoTrackSpecies[28 * 2];

// Loads the actor's framing into the program, turns the focus offset by facing, adds the body's x
// and z, then corrects the height for the actor's state. Aiming relies on the anchor and distance
// set here, so it must run before the eye is placed.
void Camera_PlaceFocus(SceneCamera* view, BattleActor* actor, int16_t facing, int32_t shot,
                       int32_t keepFainted) {
    CameraProgram* p = Of(view);
    if (p == nullptr || actor == nullptr) {
        return;
    }
    const ActorFraming& f = actor->framing;
    const std::int32_t species = actor->body.species;
    p->reach[0] = f.limit[0];
    p->reach[1] = f.limit[1];
    p->heightOffset = f.heightOffset;
    p->distance = f.distanceScale;
    // With a distance scale of 100 the offset is 60, or 20 for species 95. It joins z before the
    // turn, so it swings round with the facing.
    p->sideOffset = Has(shot, gCameraOffsetShots, sizeof gCameraOffsetShots)
                        ? f.distanceScale * (species == 95 ? 0.2f : 0.6f)
                        : 0.0f;
    const float x = f.focus.x;
    const float z = f.focus.z + p->sideOffset;
    const float c = Math_CosS(static_cast<std::uint16_t>(facing));
    const float s = Math_SinS(static_cast<std::uint16_t>(facing));
    Vec3f focus{x * c + z * s + actor->body.position.x, f.focusHeight,
                z * c - x * s + actor->body.position.z};
    const BattleSnapshot& side = Side(actor);
    if ((side.displayFlags & BATTLE_SHOW_AIRBORNE) != 0 || (actor->poseFlags & 0x8) != 0) {
        focus.y += kFocusLift;
        // These extras come on top of the lift: species 84 and 85 rise by 250 in total, species
        // 163 by 230.
        focus.y += species == 84 || species == 85 ? 50.0f : species == 163 ? 30.0f : 0.0f;
    }
    // With no event shown, -1 matches neither kind tested below, so the pose flag alone decides.
    const std::int32_t kind = gBattleShownEvent != nullptr ? gBattleShownEvent->kind : -1;
    const bool underground = (side.displayFlags & BATTLE_SHOW_UNDERGROUND) != 0;
    // Event kinds 4 and 8 cancel the pose flag's effect but not that of the display flag. The
    // height is replaced, so this wins over the airborne lift.
    if (underground || ((kind != 4 && kind != 8) && (actor->poseFlags & 0x10) != 0)) {
        focus.y = kUndergroundHeight;
    }
    // Tested last, so for a side with no hp this height overrides both the lift and the
    // underground height.
    if (keepFainted == 1 && side.hp == 0) {
        focus.y = kFaintedHeight;
    }
    p->focus = focus;
    p->anchor = focus;
    view->target = focus;
    // The anchor stays at the framed position while focus and target may switch to the live point.
    // With reach 40, an actor 50 away is aimed at where it is now, and one 30 away at the anchor.
    if (actor->done != 0 && static_cast<std::uint8_t>(side.status) != ACTOR_STATUS_POSE) {
        Vec3f current{};
        Actor_GetAnchorPointTurned(actor, &current, p);
        if (Distance(p->anchor, current) > p->reach[0]) {
            p->focus = current;
            view->target = current;
        }
    }
}

static std::int16_t AimFacing(const BattleActor* actor) {
    const bool fixed = Has(actor->effectKind, gCameraFixedFacingKinds, sizeof gCameraFixedFacingKinds);
    return fixed ? Actor_FacingAngle(actor) : actor->body.rotation.y;
}

// Leaves sideOffset alone, so a caller that needs none must clear it.
static void TakeFraming(CameraProgram* p, const BattleActor* actor) {
    const ActorFraming& f = actor->framing;
    p->reach[0] = f.limit[0];
    p->reach[1] = f.limit[1];
    p->heightOffset = f.heightOffset;
    p->distance = f.distanceScale;
}

// The goal is set along with the current value, so the two agree after a cut.
static void SetFov(SceneCamera* view, CameraProgram* p, float fov) {
    view->persp.fov = fov;
    p->fovGoal = fov;
}

// The shot's aim angles and distance factor from the anchor; the eye is kept as savedEye.
static void AimFromAnchor(SceneCamera* view, CameraProgram* p, std::int16_t facing, std::int32_t shot,
                          float fov) {
    const CameraShot s = Camera_ReadShot(shot);
    p->aimPitch = s.aimPitch;
    p->aimYaw = static_cast<std::int16_t>(AddFacing(facing, s.aimYaw));
    // Scales in place, so the framing distance must be reloaded before each aim. A scale of 100
    // with factor 0.8 gives 80; a second pass without reloading would give 64.
    p->distance *= s.distanceFactor;
    SetFov(view, p, fov);
    Vec3f_AddPolar(&p->anchor, &view->eye, static_cast<std::uint16_t>(p->aimPitch),
                   static_cast<std::uint16_t>(p->aimYaw), p->distance);
    p->savedEye = view->eye;
}

static void Aim(SceneCamera* view, BattleActor* actor, int32_t shot, int32_t keepFainted) {
    CameraProgram* p = Of(view);
    if (p == nullptr || actor == nullptr) {
        return;
    }
    // The same facing turns the focus and the shot's yaw, which keeps the eye in step with the
    // offset.
    const std::int16_t facing = AimFacing(actor);
    // Starting from zero lets the orbit steps ease the eye away from the aimed position.
    p->followRate = 0.0f;
    Camera_PlaceFocus(view, actor, facing, shot, keepFainted);
    // Shots 36 to 38 use the wide 80 degree view.
    AimFromAnchor(view, p, facing, shot, shot >= 36 && shot <= 38 ? 80.0f : 45.0f);
}

void Camera_AimFixedPoint(SceneCamera* view, BattleActor* actor, int32_t shot) {
    CameraProgram* p = Of(view);
    if (p == nullptr || actor == nullptr) {
        return;
    }
    TakeFraming(p, actor);
    const ActorFraming& f = actor->framing;
    // The framing offset is taken as a stage position, with neither body position nor turn added,
    // so the point does not move with the actor; the facing affects only the eye's yaw.
    const Vec3f point{f.focus.x, f.focusHeight, f.focus.z};
    p->focus = point;
    p->anchor = point;
    view->target = point;
    AimFromAnchor(view, p, AimFacing(actor), shot, 45.0f);
}

// Places the eye relative to the actor's framed position but looks at its live point. The height
// corrections of Camera_PlaceFocus do not apply to the anchor here.
void Camera_AimFromFraming(SceneCamera* view, BattleActor* actor, int32_t shot) {
    CameraProgram* p = Of(view);
    if (p == nullptr || actor == nullptr) {
        return;
    }
    const std::int16_t facing = AimFacing(actor);
    p->followRate = 0.0f;
    TakeFraming(p, actor);
    p->sideOffset = 0.0f;
    p->anchor = Camera_TurnedFraming(actor, facing);
    Vec3f current{};
    Actor_GetAnchorPointTurned(actor, &current, p);
    p->focus = current;
    view->target = current;
    AimFromAnchor(view, p, facing, shot, 45.0f);
}

void Camera_AimSide(SceneCamera* view, BattleActor* actor, int32_t shot) {
    CameraProgram* p = Of(view);
    if (p == nullptr || actor == nullptr) {
        return;
    }
    ActorView_SelfOnly(view, actor);
    const std::int16_t facing = AimFacing(actor);
    p->followRate = 0.0f;
    Camera_PlaceFocus(view, actor, facing, shot, 1);
    const CameraShot s = Camera_ReadShot(shot);
    const float sign = facing < 0 ? -1.0f : 1.0f;
    p->aimPitch = s.aimPitch;
    p->aimYaw = static_cast<std::int16_t>(AddFacing(facing, s.aimYaw));
    // Only x and y are pinned; z still comes from Camera_PlaceFocus. A negative facing gives x =
    // 150, otherwise -150. The program's focus keeps its earlier value.
    p->anchor.x = sign * -150.0f;
    p->anchor.y = 20.0f;
    view->target.x = p->anchor.x;
    view->target.y = p->anchor.y;
    // Replaces the framing distance, so the shot's distance factor has no effect here.
    p->distance = 50.0f;
    SetFov(view, p, 45.0f);
    Vec3f_AddPolar(&p->anchor, &view->eye, static_cast<std::uint16_t>(p->aimPitch),
                   static_cast<std::uint16_t>(p->aimYaw), p->distance);
    p->savedEye = view->eye;
}

// Takes over the eye wherever it stands: the position is recorded as savedEye and the follow rate
// restarts from zero.
void Camera_KeepEye(SceneCamera* view, BattleActor* /*actor*/) {
    CameraProgram* p = Of(view);
    if (p == nullptr) {
        return;
    }
    p->followRate = 0.0f;
    SetFov(view, p, 45.0f);
    p->savedEye = view->eye;
}

// The same turn as in Camera_PlaceFocus, without side offset or state corrections. The body's
// height is not added: y is the framing's focus height alone.
Vec3f Camera_TurnedFraming(const BattleActor* actor, int16_t yaw) {
    const ActorFraming& f = actor->framing;
    const float c = Math_CosS(static_cast<std::uint16_t>(yaw));
    const float s = Math_SinS(static_cast<std::uint16_t>(yaw));
    return Vec3f{f.focus.x * c + f.focus.z * s + actor->body.position.x, f.focusHeight,
                 f.focus.z * c - f.focus.x * s + actor->body.position.z};
}

// Puts the eye near the actor's side of the stage and aims it at the opponent, tilting by the
// height difference between the two. The orbit values are then derived from the resulting eye and
// anchor.
void Camera_FrameBoth(SceneCamera* view, BattleActor* actor) {
    CameraProgram* p = Of(view);
    BattleActor* o = actor != nullptr ? Actor_Opponent(actor) : nullptr;
    if (p == nullptr || o == nullptr) {
        return;
    }
    SetFov(view, p, 35.0f);
    p->followRate = 0.0f;
    const float sign = static_cast<float>(Actor_FacingSign(actor));
    const float aFocus = actor->framing.focusHeight;
    const float aBody = actor->body.position.y;
    const float oFocus = o->framing.focusHeight;
    const float oBody = o->body.position.y;
    const float oGround = o->framing.groundHeight;
    view->eye = Vec3f{sign * -160.0f, aFocus, 0.0f};
    Vec3f point = Camera_TurnedFraming(o, o->body.rotation.y);
    const bool underground = (Side(o).displayFlags & BATTLE_SHOW_UNDERGROUND) != 0;
    // How far the actor's focus stands above the opponent's; an underground opponent counts as
    // height 0. Body heights 0 with focus heights 60 and 30 give 30, so the third case below does
    // not apply and the target height becomes 90.
    const float m = (aBody + aFocus) - (underground ? 0.0f : oBody + oFocus);
    if (m <= -20.0f) {
        view->target = Vec3f{point.x, std::fmax(10.0f, aBody - aFocus), point.z};
        point.y = 0.1f * oFocus + oBody + oFocus - oGround;
    } else if (m >= 20.0f) {
        view->target = Vec3f{point.x, 1.5f * aFocus + aBody, point.z};
        point.y = -0.1f * oFocus + oBody + oFocus - oGround + (actor->body.species == 208 ? 0.7f * oFocus : 0.0f);
    } else {
        point.y = oFocus + oBody - oGround;
        view->target = point;
    }
    // Runs after the target is stored, so it changes the anchor and orbit angles but not where the
    // view looks now.
    if (underground) {
        point.y = 10.0f;
    }
    p->anchor = point;
    Vec3f_GetDistAndAngles(&view->eye, &point, &p->orbitDist, &p->orbitPitch, &p->orbitYaw);
}

// Works straight on the view without a program. The record's x offset and yaw are multiplied by
// the facing sign, so both sides share one record.
void Camera_CloseUp(SceneCamera* view, BattleActor* actor) {
    if (actor == nullptr || actor->speciesRecord == nullptr) {
        return;
    }
    ActorView_SelfOnly(view, actor);
    view->persp.fov = 80.0f;
    const ActorSpeciesRecord& r = *actor->speciesRecord;
    const float sign = static_cast<float>(Actor_FacingSign(actor));
    const std::uint16_t yaw = static_cast<std::uint16_t>(actor->body.rotation.y);
    const float c = Math_CosS(yaw);
    const float s = Math_SinS(yaw);
    const Vec3f& body = actor->body.position;
    view->target = Vec3f{sign * r.x * c - r.z * s + body.x, r.y + body.y, r.z * c + sign * r.x * s + body.z};
    Vec3f_AddPolar(&view->target, &view->eye, static_cast<std::uint16_t>(r.pitch),
                   static_cast<std::uint16_t>(static_cast<std::int16_t>(sign * r.yaw)), r.distance);
}

void Camera_RaiseFocus(SceneCamera* view, BattleActor* actor) {
    CameraProgram* p = Of(view);
    if (p == nullptr || actor == nullptr) {
        return;
    }
    Vec3f current{};
    Actor_GetAnchorPointTurned(actor, &current, p);
    // Only height follows, and only once the actor is beyond 60 percent of its reach: with reach
    // 50, more than 30 units from the anchor. Nearer than that, the stored focus height is simply
    // reapplied.
    if (Distance(current, p->anchor) > 0.6f * p->reach[0]) {
        Math_EaseToZeroBand(&p->focus.y, current.y, 0.3f);
    }
    view->target.y = p->focus.y;
}

void Camera_PullFocus(SceneCamera* view, BattleActor* actor) {
    CameraProgram* p = Of(view);
    if (p == nullptr || actor == nullptr) {
        return;
    }
    Vec3f current{};
    Actor_GetAnchorPointTurned(actor, &current, p);
    float d = 0.0f;
    std::int16_t pitch = 0;
    std::int16_t yaw = 0;
    Vec3f_GetDistAndAngles(&current, &p->anchor, &d, &pitch, &yaw);
    // reach[0] is a distance, while reach[1] acts as a fraction. With d = 100 and reach[1] = 0.5
    // the focus lands 45 units from the live point, towards the anchor.
    if (p->focus.y > 0.0f && d > p->reach[0]) {
        Vec3f_AddPolar(&current, &p->focus, static_cast<std::uint16_t>(pitch), static_cast<std::uint16_t>(yaw),
                       d * (p->reach[1] * 0.9f));
    }
    view->target.y = p->focus.y;
}

// Minus infinity switches the floor clamp off. A view without a program returns 0, which a caller
// cannot tell from having arrived.
float Camera_StepEyeToward(SceneCamera* view, const Vec3f* goal) {
    CameraProgram* p = Of(view);
    return p != nullptr ? MoveEye(view, *p, *goal, -INFINITY) : 0.0f;
}

// The arena shots use the record five below the program's shot, about a fixed stage centre.
static constexpr std::int32_t kArenaShotBase = 5;
// Stands in for the actor's distance scale, so arena framing does not depend on the actor's size.
static constexpr float kArenaScale = 50.0f;

void Camera_AimArena(SceneCamera* view, BattleActor* actor, int32_t shot) {
    CameraProgram* p = Of(view);
    if (p == nullptr || actor == nullptr) {
        return;
    }
    ActorView_ResetBothSecondScale(view, actor);
    p->followRate = 0.0f;
    // Shot 12 reads record 7; Camera_ArenaApproach applies the same shift, and the two must agree.
    const CameraShot s = Camera_ReadShot(shot - kArenaShotBase);
    p->aimPitch = s.aimPitch;
    p->aimYaw = static_cast<std::int16_t>(s.aimYaw);
    p->distance = s.distanceFactor * kArenaScale;
    SetFov(view, p, s.fov);
    view->target = Vec3f{0.0f, 40.0f, 0.0f};
    Vec3f_AddPolar(&view->target, &view->eye, static_cast<std::uint16_t>(p->aimPitch),
                   static_cast<std::uint16_t>(p->aimYaw), p->distance);
}

float Camera_ArenaApproach(SceneCamera* view) {
    CameraProgram* p = Of(view);
    if (p == nullptr) {
        return 0.0f;
    }
    const CameraShot s = Camera_ReadShot(p->shot - kArenaShotBase);
    // At 50 frames per second there are fewer steps each second, so the rates are raised to
    // compensate: a goal of 0.1 becomes 0.11 and a step of 0.01 becomes 0.013.
    const bool pal = Video_GetFramesPerSecond() == 50;
    p->orbitPitch = s.orbitPitch;
    p->orbitYaw = static_cast<std::int16_t>(s.orbitYaw);
    p->orbitDist = s.orbitDistanceFactor * kArenaScale;
    p->rateGoal = s.rateGoal * (pal ? 1.1f : 1.0f);
    p->rateStep = s.rateStep * (pal ? 1.3f : 1.0f);
    Math_EaseToZeroBand(&p->followRate, p->rateGoal, p->rateStep);
    Vec3f goal{};
    // Circles the target already in the view, so Camera_AimArena or another aim has to set it
    // first.
    Goal(*p, view->target, p->orbitDist, &goal);
    return MoveEye(view, *p, goal, -INFINITY);
}

void Camera_RaiseEye(SceneCamera* view) {
    // Acts only while the eye is below the target, so it never lowers the eye.
    if (view != nullptr && view->eye.y < view->target.y) {
        Math_EaseToZeroBand(&view->eye.y, view->target.y, 0.02f);
    }
}

void Camera_AimShot(SceneCamera* view, BattleActor* actor, int32_t shot) {
    // The 1 lets Camera_PlaceFocus use the fainted height when the side has no hp.
    Aim(view, actor, shot, 1);
}

void Camera_AimShotNoFaint(SceneCamera* view, BattleActor* actor, int32_t shot) {
    Aim(view, actor, shot, 0);
}

// Both pointers are dereferenced unchecked, so neither may be null. The orbit distance comes from
// the framing itself, not from program->distance, which aiming has already scaled.
void Camera_SetOrbitFromShot(CameraProgram* program, BattleActor* actor, int32_t shot, int16_t facing) {
    const CameraShot s = Camera_ReadShot(shot);
    program->orbitPitch = s.orbitPitch;
    program->orbitYaw = static_cast<std::int16_t>(AddFacing(facing, s.orbitYaw));
    program->orbitDist = s.orbitDistanceFactor * actor->framing.distanceScale;
    program->rateGoal = s.rateGoal;
    program->rateStep = s.rateStep;
}

void Camera_Orbit(SceneCamera* view, const Vec3f* centre) {
    CameraProgram* p = Of(view);
    if (p == nullptr) {
        return;
    }
    // A rate of 1 puts the eye on the goal in this very call, apart from the floor clamp.
    if (Has(p->shot, gCameraSnapShots, sizeof gCameraSnapShots)) {
        p->followRate = 1.0f;
    } else {
        Math_EaseToZeroBand(&p->followRate, p->rateGoal, p->rateStep);
    }
    Vec3f goal{};
    Goal(*p, *centre, p->orbitDist, &goal);
    MoveEye(view, *p, goal, kEyeFloor);
}

void Camera_OrbitSlow(SceneCamera* view, const Vec3f* centre) {
    CameraProgram* p = Of(view);
    if (p == nullptr) {
        return;
    }
    // Fixed rates replace the shot's own, and the orbit is 1.3 times wider; the stored orbit
    // distance stays unchanged.
    Math_EaseToZeroBand(&p->followRate, 0.15f, 0.03f);
    Vec3f goal{};
    Goal(*p, *centre, p->orbitDist * 1.3f, &goal);
    MoveEye(view, *p, goal, kEyeFloor);
}

void Camera_OrbitRise(SceneCamera* view, const Vec3f* centre) {
    CameraProgram* p = Of(view);
    if (p == nullptr) {
        return;
    }
    // The new pitch is kept in the program, so the climb continues from call to call, and a later
    // Camera_Orbit starts from the raised angle.
    Math_StepAngle(&p->orbitPitch, kRisePitch, kRiseStep);
    Math_EaseToZeroBand(&p->followRate, 0.2f, 0.06f);
    Vec3f goal{};
    Goal(*p, *centre, p->orbitDist, &goal);
    MoveEye(view, *p, goal, kRiseEyeFloor);
}

float Camera_DampingFactor(int32_t table, float r) {
    if (table < 1 || table > 4) {
        return 0.0f;
    }
    // Ratio 1.75 in table 2 gives 0.6. Ratio 1.35 stops at the 1.3 row, where table 2 holds 0, and
    // the caller then keeps its focus instead of damping.
    for (const DampingRow& row : kDamping) {
        if (r > row.above) {
            return row.k[table - 1];
        }
    }
    return 0.0f;
}

int32_t Camera_DampingTableOf(int32_t species) {
    switch (species) {
    case 36:
    case 226:
    case 232:
        return 2;
    case 73:
    case 87:
    case 113:
    case 156:
        return 3;
    case 155:
        return 4;
    default:
        return 1;
    }
}

// Follows x and z at once through the damping tables, but eases the height separately. Beyond
// reach the focus trails the actor; within reach it drifts back to the anchor.
void Camera_FollowStep(SceneCamera* view, BattleActor* actor) {
    CameraProgram* p = Of(view);
    if (p == nullptr || actor == nullptr) {
        return;
    }
    const BattleSnapshot& side = Side(actor);
    // In these states the focus stays as it was, and the actor's done flag is not touched either.
    if ((side.displayFlags & BATTLE_SHOW_UNDERGROUND) != 0 || (actor->poseFlags & 0x10) != 0 ||
        static_cast<std::uint8_t>(side.status) == ACTOR_STATUS_POSE || actor->body.scale.y <= 0.1f) {
        return;
    }
    const std::int32_t species = actor->body.species;
    const Vec3f point = FollowPoint(actor, *p);
    const float reach = p->reach[0];
    float height = 0.0f;
    float rate = 0.0f;
    Vec3f moved{};
    if (Distance(point, p->anchor) > reach) {
        Vec3f direction{};
        const float d = Toward(point, view->target, &direction);
        // Species 232 keeps the anchor's height however far it moves.
        height = species == 232 ? p->anchor.y : point.y;
        // Fallback when no damping factor applies: x and z hold their present focus.
        moved = Vec3f{p->focus.x, p->anchor.y, p->focus.z};
        const float k =
            reach != 0.0f ? Camera_DampingFactor(Camera_DampingTableOf(species), d / reach) : 0.0f;
        // The focus is placed on the line from the actor to the old target, at a share of the old
        // gap. With reach 40 and d = 50 the ratio is 1.25, table 1 gives 0.73, and the gap shrinks
        // to 36.5.
        if (k != 0.0f) {
            moved = Vec3f{point.x + direction.x * k * d, point.y + direction.y * k * d,
                          point.z + direction.z * k * d};
        }
        const float dh = std::fabs(height - p->focus.y);
        if (species == 155) {
            rate = dh > 1.2f * reach ? 0.05f : dh > 1.1f * reach ? 0.04f : 0.0f;
        } else {
            constexpr std::pair<float, float> kRates[] = {{1.0f, 0.18f}, {0.9f, 0.15f}, {0.8f, 0.13f},
                                                          {0.7f, 0.1f},  {0.6f, 0.08f}, {0.5f, 0.06f}};
            // The first threshold exceeded wins, so the order must stay descending. With reach 40,
            // a height gap of 30 passes 0.7 * 40 = 28 and gives rate 0.1; a gap of 20 or less
            // leaves the rate at 0.
            for (const auto& [above, r] : kRates) {
                if (dh > above * reach) {
                    rate = r;
                    break;
                }
            }
        }
    } else {
        const Vec3f& a = p->anchor;
        // Each call removes a tenth of the horizontal offset: a focus 50 units from the anchor
        // comes to 45.
        moved = Vec3f{a.x + 0.9f * (p->focus.x - a.x), a.y, a.z + 0.9f * (p->focus.z - a.z)};
        height = a.y;
        rate = 0.15f;
    }
    p->focus.x = moved.x;
    p->focus.z = moved.z;
    view->target.x = moved.x;
    view->target.z = moved.z;
    // A zero rate means the height is held, not that it snaps.
    if (rate != 0.0f) {
        Math_EaseToZeroBand(&p->focus.y, height, rate);
    }
    view->target.y = p->focus.y;
}

void Camera_TrackTarget(SceneCamera* view, BattleActor* actor) {
    CameraProgram* p = Of(view);
    if (p == nullptr || actor == nullptr) {
        return;
    }
    const Vec3f point = FollowPoint(actor, *p);
    Vec3f direction{};
    const float d = Toward(point, view->target, &direction);
    const std::int32_t species = actor->body.species;
    // Tested after FollowPoint, so even a listed species uses up its first call and has done set.
    if (Has(species, gCameraNoTrackSpecies, sizeof gCameraNoTrackSpecies)) {
        return;
    }
    const float reach = p->reach[0];
    constexpr std::pair<float, float> kSteps[] = {{1.0f, 0.2f}, {0.9f, 0.3f}, {0.8f, 0.4f},
                                                  {0.7f, 0.5f}, {0.6f, 0.6f}, {0.5f, 0.7f}};
    float length = d * 0.9f;
    bool found = false;
    // The farther the target lags, the smaller the share of the gap that is kept. With reach 50, d
    // = 60 leaves 12 units, while d = 32 passes only the 0.6 step and leaves 19.2.
    for (const auto& [above, k] : kSteps) {
        if (d > above * reach) {
            length = d * k + (species == kTrackExtraSpecies ? 2.0f : 0.0f);
            found = true;
            break;
        }
    }
    // A gap between 0.4 and 0.5 of the reach keeps 80 percent; a smaller one keeps the 90 percent
    // set above.
    if (!found && d > 0.4f * reach) {
        length = d * 0.8f;
    }
    // Only the view's target moves; the program's focus is left alone, unlike in
    // Camera_FollowStep.
    view->target =
        Vec3f{point.x + direction.x * length, point.y + direction.y * length, point.z + direction.z * length};
}

void Camera_Shake(SceneCamera* view) {
    CameraProgram* p = gCameraPrograms[0];
    // Only the view owned by the first program shakes; a call for another view does nothing.
    if (p == nullptr || view == nullptr || p->view != view) {
        return;
    }
    // The sum is cut to 16 bits, so the phase wraps by itself: 60000 + 14560 becomes 9024. Adding
    // in unsigned form avoids depending on signed values.
    p->shakePhase = static_cast<int16_t>(static_cast<std::uint16_t>(p->shakePhase) + kShakeStep);
    Math_EaseToZeroBand(&p->shake, 0.0f, 0.16f);
    const float s = p->shake * Math_SinS(static_cast<std::uint16_t>(p->shakePhase));
    // Eye and target shift by the same amount here and below, so the picture jolts without the
    // view direction turning.
    view->eye.y += s / 3.0f;
    view->target.y += s / 3.0f;
    // Sideways: the horizontal perpendicular of the view direction.
    float dx = view->target.x - view->eye.x;
    float dz = view->target.z - view->eye.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    // Looking straight up or down leaves no horizontal direction to normalise, so only the
    // vertical shake remains.
    if (length > 0.0f) {
        dx /= length;
        dz /= length;
        // For a view along +z, dx is 0 and dz is 1, so the whole sideways shift falls on x as -s.
        view->eye.x += -dz * s;
        view->eye.z += dx * s;
        view->target.x += -dz * s;
        view->target.z += dx * s;
    }
}

} // extern "C"
