// The camera routines the camera program table and the named routine sets are made of. Each takes
// its view and its slot's argument (the actor it looks at); once-only routines remove themselves
// after their first run by storing the no-op into their own slot.

#include "game/fragments/battle/CameraRoutines.h"

#include "game/core/Application.h"
#include "game/core/Pads.h"
#include "game/core/Video.h"
#include "game/fragments/battle/ActorUtilities.h"
#include "game/fragments/battle/BattleActor.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/VisEffects.h"
#include "game/fragments/battle/VisualDriver.h"

#include <cmath>
#include <cstdint>

namespace {

// Sets up and moves a battle view whenever the slot runner calls. Setup routines reset actors, aim
// from the program's shot and retire; the running ones ease, follow, spin or orbit, some until
// they arrive and the rest until their slot is refilled. They work together through the view's
// CameraProgram, found by Of: one routine leaves distance, angles, anchor or rates there, and a
// later slot or a later run reads them, so the order of slots in a row matters. Angles are 16-bit,
// with 65536 to the full turn, and wrap on overflow.
constexpr float kFovRate = 0.05f;
// Added on each run: about 1.3 degrees, so a full circle takes some 283 runs.
constexpr std::uint16_t kSpinStep = 232;
// About ten degrees a run.
constexpr std::int16_t kTurnStep = 1820;
constexpr float kSpinFloor = 10.0f;
constexpr std::int32_t kPathCounters = 6;
constexpr std::int32_t kPathFive = 5;
constexpr float kPathX = 150.0f;

CameraProgram* Of(const SceneCamera* view) {
    return CameraProgram_OfView(view);
}

BattleActor* ActorOf(void* argument) {
    return static_cast<BattleActor*>(argument);
}

// Outside the runner the slot index stands past the last slot: there is no slot to clear.
void RemoveSelf(SceneCamera* view) {
    CameraProgram* p = Of(view);
    if (p != nullptr && gCameraSlotIndex >= 0 && gCameraSlotIndex < CAMERA_SLOTS) {
        // Only this slot changes; the program's other slots go on running.
        p->slots[gCameraSlotIndex].routine = Camera_NoOp;
    }
}

bool Airborne(const BattleActor* actor) {
    return (Actor_ShownSide(Actor_Side(actor))->displayFlags & BATTLE_SHOW_AIRBORNE) != 0;
}

bool FixedFacing(const BattleActor* actor) {
    return Table_HasI16(actor->effectKind, gCameraFixedFacingKinds, sizeof gCameraFixedFacingKinds) != 0;
}

std::int32_t EventKind() {
    // With no event shown the answer is -1, which matches none of the kinds tested here.
    return gBattleShownEvent != nullptr ? gBattleShownEvent->kind : -1;
}

void FovLerp(SceneCamera* view, const CameraProgram& p, float rate) {
    Math_EaseToZeroBand(&view->persp.fov, p.fovGoal, rate);
}

// Places the eye from aimPitch, aimYaw and distance, so these must be set first, by a shot, by
// Measure or by the caller. The target is the centre and does not move.
void EyeAroundTarget(SceneCamera* view, const CameraProgram& p) {
    Vec3f_AddPolar(&view->target, &view->eye, static_cast<std::uint16_t>(p.aimPitch),
                   static_cast<std::uint16_t>(p.aimYaw), p.distance);
}

// Takes distance and aim angles from the view as it stands, which gives Spin and Turn their
// starting values.
void Measure(SceneCamera* view, CameraProgram* p) {
    Vec3f_GetDistAndAngles(&view->eye, &view->target, &p->distance, &p->aimPitch, &p->aimYaw);
}

// The path counters: the three words of savedEye, then the three of focus (their bits as counters).
float* Counter(CameraProgram* p, std::int32_t i) {
    // Counter 4, for instance, is focus.y. This needs x, y and z to lie next to each other as
    // floats, and it means that neither savedEye nor focus holds a point while an intro path runs.
    return i < 3 ? &(&p->savedEye.x)[i] : &(&p->focus.x)[i - 3];
}

std::int16_t PathWord(const std::uint8_t* entry, std::int32_t i) {
    // Entries are big-endian and signed: the bytes 0xFF and 0x38 give -200.
    return static_cast<std::int16_t>(entry[2 * i] << 8 | entry[2 * i + 1]);
}

float Sample(std::int32_t start, float counter) {
    const std::int32_t at = start + static_cast<std::int32_t>(counter);
    // An index outside the buffer reads as 0 instead of touching other memory.
    return at >= 0 && at < CAMERA_PATH_BUFFER_WORDS ? static_cast<float>(gCameraPathBuffer[at]) : 0.0f;
}

void Turn(SceneCamera* view, std::int16_t goal) {
    CameraProgram* p = Of(view);
    if (p == nullptr) {
        return;
    }
    Math_StepAngle(&p->aimYaw, goal, kTurnStep);
    EyeAroundTarget(view, *p);
}

void Spin(SceneCamera* view, bool floor) {
    CameraProgram* p = Of(view);
    if (p == nullptr) {
        return;
    }
    // Adding in the unsigned type makes the wrap well defined: 32700 plus 232 ends as -32604.
    p->aimYaw = static_cast<std::int16_t>(static_cast<std::uint16_t>(p->aimYaw) + kSpinStep);
    EyeAroundTarget(view, *p);
    // Only the placed eye is lifted; distance and angles keep their values, so the next run's
    // circle is not changed by the floor.
    if (floor && view->eye.y < kSpinFloor) {
        view->eye.y = kSpinFloor;
    }
}

// The distance still to go at which an approach counts as finished.
constexpr float kArrived = 1.75f;
constexpr std::int16_t kApproachHold = 20;

void SetHold(std::int16_t frames) {
    // Camera routines may run with no event shown, and then there is no hold to set.
    if (gBattleShownEvent != nullptr) {
        gBattleShownEvent->hold = frames;
    }
}

constexpr std::int32_t kManualStep = 8;

// Sweeps turn the orbit pitch toward theirs while the height and eye ease in; speed 0 flies the
// intro path instead.
void Sweep(SceneCamera* view, BattleActor* actor, std::int16_t pitch, std::int16_t step, float radius,
           float height, float speed) {
    CameraProgram* p = Of(view);
    if (p == nullptr) {
        return;
    }
    if (speed == 0.0f) {
        Camera_IntroPathStep(view, actor);
        return;
    }
    Math_StepAngle(&p->orbitPitch, pitch, step);
    Math_EaseToZeroBand(&p->followRate, 0.15f, 0.03f);
    // followRate scales the height's easing, so the climb gathers pace as that rate grows: with
    // speed 2 and a followRate of 0.15 the rate is 0.3.
    Math_EaseToZeroBand(&view->target.y, height, speed * p->followRate);
    // The orbit is centred on the anchor, so it takes over the eased height; without this the eye
    // would circle a different level from the one being looked at.
    p->anchor.y = view->target.y;
    Vec3f goal{};
    Vec3f_AddPolar(&p->anchor, &goal, static_cast<std::uint16_t>(p->orbitPitch),
                   static_cast<std::uint16_t>(p->orbitYaw), radius);
    Camera_StepEyeToward(view, &goal);
}

bool EitherAirborne() {
    for (std::int32_t side = 0; side < 2; ++side) {
        const BattleSnapshot* shown = Actor_ShownSide(side);
        if (shown != nullptr && (shown->displayFlags & BATTLE_SHOW_AIRBORNE) != 0) {
            return true;
        }
    }
    return false;
}

Vec3f StageCentre(bool airborne) {
    // Looks 140 units higher when a side is airborne, so the flier is not left above the picture's
    // middle.
    return Vec3f{0.0f, airborne ? 180.0f : 40.0f, 0.0f};
}

// The stage shots: a pitch and distance around the stage's centre, raised (with its own pitch)
// when either side is airborne.
void StageOrbit(SceneCamera* view, BattleActor* actor, std::int16_t pitch, std::int16_t airbornePitch,
                float distance) {
    CameraProgram* p = Of(view);
    // The reset comes first, so the field of view, pitch, distance and target set below are what
    // stays. The yaw is not set in this function: the eye goes to whatever side aimYaw names at
    // that point.
    ActorView_ResetBoth(view, actor);
    view->persp.fov = 45.0f;
    const bool airborne = EitherAirborne();
    p->aimPitch = airborne ? airbornePitch : pitch;
    p->distance = distance;
    view->target = StageCentre(airborne);
    EyeAroundTarget(view, *p);
    RemoveSelf(view);
}

} // namespace

extern "C" {

// Room for fourteen 16-bit shot numbers kept as raw bytes, which is why lookups pass the size in
// bytes.
uint8_t gCameraTargetOrbitShots[14 * 2];
uint8_t gCameraQuietOrbitShots[8 * 2];
uint8_t gCameraStageViews[CAMERA_STAGE_VIEWS][CAMERA_STAGE_VIEW_BYTES];

// ---- orbit helpers ------------------------------------------------------------------------------

void Camera_OrbitTarget(SceneCamera* view, BattleActor* actor) {
    CameraProgram* p = Of(view);
    if (p == nullptr || actor == nullptr) {
        return;
    }
    std::int16_t facing = actor->body.rotation.y;
    if (FixedFacing(actor)) {
        // CameraRoutine_Follow skips the follow step for fixed-facing kinds; kind 4, when it is
        // one of them, gets its step here instead.
        if (actor->effectKind == 4) {
            Camera_FollowStep(view, actor);
        }
        facing = Actor_FacingAngle(actor);
    }
    Camera_SetOrbitFromShot(p, actor, p->shot, facing);
    // A copy, because Camera_Orbit is also given the view: the centre stays put whatever happens
    // to view->target during the call.
    const Vec3f centre = view->target;
    Camera_Orbit(view, &centre);
}

// Circles the program's anchor, not its focus field and not the view's target, so the point looked
// at and the centre of the orbit can differ.
void Camera_OrbitFocus(SceneCamera* view, BattleActor* actor) {
    CameraProgram* p = Of(view);
    if (p == nullptr || actor == nullptr) {
        return;
    }
    const std::int16_t facing = FixedFacing(actor) ? Actor_FacingAngle(actor) : actor->body.rotation.y;
    Camera_SetOrbitFromShot(p, actor, p->shot, facing);
    const Vec3f centre = p->anchor;
    Camera_Orbit(view, &centre);
}

void Camera_OrbitFocusUnless17(SceneCamera* view, BattleActor* actor) {
    // While event 17 is shown the eye is left where it is; with no event the orbit goes on.
    if (EventKind() != 17) {
        Camera_OrbitFocus(view, actor);
    }
}

void Camera_OrbitFacing(SceneCamera* view, BattleActor* actor) {
    // Ignores the actor's own rotation and uses a quarter turn to its side, 16384 or -16384, so
    // the framing holds while the actor turns.
    CameraProgram* p = Of(view);
    if (p == nullptr || actor == nullptr) {
        return;
    }
    // The facing rule of a negative facing subtracts the shot's yaw for the side-1 actor.
    Camera_SetOrbitFromShot(p, actor, p->shot, static_cast<std::int16_t>(Actor_FacingSign(actor) * 0x4000));
    const Vec3f centre = p->anchor;
    Camera_Orbit(view, &centre);
}

// ---- the intro path -----------------------------------------------------------------------------

void Camera_StartIntroPath(SceneCamera* view, BattleActor* actor) {
    CameraProgram* p = Of(view);
    if (p == nullptr || actor == nullptr) {
        return;
    }
    ActorView_SelfOnly(view, actor);
    const float sign = static_cast<float>(Actor_FacingSign(actor));
    // The path's samples are relative to this same point: x is -150 for a sign of 1 and 150 for
    // -1.
    p->anchor.x = sign * -kPathX;
    p->anchor.y = 20.0f;
    p->distance = 180.0f;
    view->persp.fov = 45.0f;
    p->fovGoal = 45.0f;
    // Started at -1 because the step adds one before it samples, so the first run reads index 0.
    // Starting at 0 would skip the first sample.
    for (std::int32_t i = 0; i < kPathCounters; ++i) {
        *Counter(p, i) = -1.0f;
    }
    // Steps once right away, so the view is on the path in the same run that sets it up.
    Camera_IntroPathStep(view, actor);
}

void Camera_IntroPathStep(SceneCamera* view, BattleActor* actor) {
    CameraProgram* p = Of(view);
    const std::int32_t path = gCameraIntroPath;
    if (p == nullptr || actor == nullptr || path < 0 || path >= CAMERA_INTRO_PATHS) {
        return;
    }
    const std::uint8_t* entry = gCameraIntroPaths[path];
    float s[kPathCounters];
    for (std::int32_t i = 0; i < kPathCounters; ++i) {
        float* c = Counter(p, i);
        *c = std::fmin(*c + 1.0f, static_cast<float>(PathWord(entry, i)));
        // Word i of the entry is the counter's last value, and word 6 + i is where that curve
        // starts in the buffer. With 90 and 200 the runs read 200, 201 and so on up to 290, then
        // stay at 290, so a finished curve holds its end and shorter curves wait for longer ones.
        s[i] = Sample(PathWord(entry, kPathCounters + i), *c);
    }
    // Samples are in tenths of a unit. Path 5 is drawn in a little, but only across the ground;
    // heights keep the factor 0.1.
    const float k = path == kPathFive ? 0.085f : 0.1f;
    const float sign = static_cast<float>(Actor_FacingSign(actor));
    const float cy = Math_CosS(static_cast<std::uint16_t>(actor->body.rotation.y));
    view->eye.z = cy * sign * (s[0] * k);
    view->eye.y = s[1] * 0.1f;
    // The sign mirrors the path for the other side: a sample of 500 at 0.1 gives x = -100 for sign
    // 1 and x = 100 for sign -1.
    view->eye.x = s[2] * k * sign - kPathX * sign;
    view->target.z = cy * sign * (s[3] * k);
    view->target.y = s[4] * 0.1f;
    view->target.x = s[5] * k * sign - kPathX * sign;
}

// ---- routines -----------------------------------------------------------------------------------

void CameraRoutine_ResetAim(SceneCamera* view, void* argument) {
    ActorView_SelfOnly(view, ActorOf(argument));
    Camera_AimShot(view, ActorOf(argument), Of(view)->shot);
    RemoveSelf(view);
}

void CameraRoutine_ResetAimNoFaint(SceneCamera* view, void* argument) {
    ActorView_SelfOnlyPlaced(view, ActorOf(argument));
    Camera_AimShotNoFaint(view, ActorOf(argument), Of(view)->shot);
    RemoveSelf(view);
}

void CameraRoutine_ResetAllAim(SceneCamera* view, void* argument) {
    ActorView_ResetBoth(view, ActorOf(argument));
    Camera_AimShot(view, ActorOf(argument), Of(view)->shot);
    RemoveSelf(view);
}

void CameraRoutine_ResetPlaceAim(SceneCamera* view, void* argument) {
    BattleActor* actor = ActorOf(argument);
    ActorView_SelfOnly(view, actor);
    // Put back before aiming, so the shot is worked out from the actor's reset position.
    Actor_ResetPosition(actor);
    Camera_AimShot(view, actor, Of(view)->shot);
    RemoveSelf(view);
}

void CameraRoutine_ResetAimPlace(SceneCamera* view, void* argument) {
    BattleActor* actor = ActorOf(argument);
    ActorView_SelfOnly(view, actor);
    Camera_AimShot(view, actor, Of(view)->shot);
    // Put back after aiming, the reverse of CameraRoutine_ResetPlaceAim: the shot is worked out
    // while the actor is still where it stood.
    Actor_ResetPosition(actor);
    Actor_ShowBody(actor);
    RemoveSelf(view);
}

void CameraRoutine_AimWide(SceneCamera* view, void* argument) {
    BattleActor* actor = ActorOf(argument);
    CameraProgram* p = Of(view);
    // Overwrites the chosen shot, so later orbit routines of this program use 34 or 35 too.
    p->shot = actor->body.species == 249 || actor->body.species == 95 ? 35 : 34;
    Camera_AimShot(view, actor, p->shot);
    // Set after the aim so that it wins over any field of view the shot brings.
    view->persp.fov = 70.0f;
    RemoveSelf(view);
}

static void ShowSides(SceneCamera* view, BattleActor* actor, bool split) {
    // The same routine serves both programs. Only the main one's run makes the split, so it
    // happens once however many views carry the routine; the second program's run marks its
    // actor's body instead.
    if (Of(view) == gCameraPrograms[0]) {
        if (split) {
            Camera_SplitSideBySide();
        }
        Actor_ShowBody(actor);
    } else {
        actor->body.id = 3;
    }
    Camera_AimShot(view, actor, Of(view)->shot);
    RemoveSelf(view);
}

void CameraRoutine_SplitSides(SceneCamera* view, void* argument) {
    ShowSides(view, ActorOf(argument), true);
}

void CameraRoutine_ShowBoth(SceneCamera* view, void* argument) {
    ShowSides(view, ActorOf(argument), false);
}

void CameraRoutine_SplitTopBottom(SceneCamera* view, void* /*argument*/) {
    view->persp.fov = 30.0f;
    // Both views get the narrow field of view, but only the main program's run stacks them.
    if (Of(view) == gCameraPrograms[0]) {
        Camera_SplitStacked();
    }
    RemoveSelf(view);
}

// Meant to run ahead of a spin or turn slot, which places the eye from the values stored here.
void CameraRoutine_MeasureOrbit(SceneCamera* view, void* /*argument*/) {
    Measure(view, Of(view));
    RemoveSelf(view);
}

void CameraRoutine_TurnThird(SceneCamera* view, void* /*argument*/) {
    CameraProgram* p = Of(view);
    Measure(view, p);
    // 21845 is a third of 65536. A yaw of 20000 becomes 41845, stored as -23691. The measuring has
    // to come first, or the third would be added to an old yaw.
    p->aimYaw = static_cast<std::int16_t>(static_cast<std::uint16_t>(p->aimYaw) + 21845u);
    EyeAroundTarget(view, *p);
    RemoveSelf(view);
}

void CameraRoutine_Spin(SceneCamera* view, void* /*argument*/) {
    Spin(view, true);
}

void CameraRoutine_SpinFree(SceneCamera* view, void* /*argument*/) {
    Spin(view, false);
}

void CameraRoutine_SpinFlat(SceneCamera* view, void* /*argument*/) {
    Spin(view, false);
    // Squeezes the circle into an ellipse. The eye is placed afresh on each run, so the factor
    // does not build up: a z of 100 gives 60 each time.
    view->eye.z *= 0.6f;
}

void CameraRoutine_TurnBehind(SceneCamera* view, void* /*argument*/) {
    // Half a turn as a signed 16-bit angle; 32768 itself does not fit the type.
    Turn(view, -32768);
}

void CameraRoutine_TurnSide(SceneCamera* view, void* /*argument*/) {
    Turn(view, 16384);
}

void CameraRoutine_SideViews(SceneCamera* view, void* /*argument*/) {
    view->persp.fov = 30.0f;
    view->target = Vec3f{0.0f, 30.0f, 0.0f};
    // The two views look at the same point from opposite ends of the x axis, level with it.
    view->eye = Vec3f{Of(view) == gCameraPrograms[0] ? 100.0f : -100.0f, 30.0f, 0.0f};
}

void CameraRoutine_TargetPoint0(SceneCamera* view, void* /*argument*/) {
    // Stays in its slot and copies the point on each run, so the view keeps up as the effects
    // publish new positions.
    view->target = gVisPublishedPoints[0];
}

void CameraRoutine_Follow(SceneCamera* view, void* argument) {
    BattleActor* actor = ActorOf(argument);
    CameraProgram* p = Of(view);
    FovLerp(view, *p, kFovRate);
    if (!FixedFacing(actor)) {
        Camera_FollowStep(view, actor);
    }
    // The shots listed in the table circle the point being looked at; the others circle the
    // program's anchor.
    if (Table_HasI16(p->shot, gCameraTargetOrbitShots, sizeof gCameraTargetOrbitShots) != 0) {
        Camera_OrbitTarget(view, actor);
    } else {
        Camera_OrbitFocus(view, actor);
    }
    // Last, because the orbit moves the eye and would otherwise write over the shake.
    Camera_Shake(view);
}

void CameraRoutine_FollowQuiet(SceneCamera* view, void* argument) {
    BattleActor* actor = ActorOf(argument);
    CameraProgram* p = Of(view);
    // An airborne actor is not followed here, so its rise and fall do not drag the target along.
    // Unlike CameraRoutine_Follow, this one leaves the field of view alone.
    if (!Airborne(actor)) {
        Camera_FollowStep(view, actor);
    }
    if (Table_HasI16(p->shot, gCameraQuietOrbitShots, sizeof gCameraQuietOrbitShots) != 0) {
        Camera_OrbitTarget(view, actor);
    } else {
        Camera_OrbitFocusUnless17(view, actor);
    }
    Camera_Shake(view);
}

void CameraRoutine_FollowTarget(SceneCamera* view, void* argument) {
    BattleActor* actor = ActorOf(argument);
    FovLerp(view, *Of(view), kFovRate);
    // For a fixed-facing kind only the field of view changes; target and eye stay still.
    if (!FixedFacing(actor)) {
        Camera_FollowStep(view, actor);
        Camera_OrbitTarget(view, actor);
    }
}

void CameraRoutine_TrackSlow(SceneCamera* view, void* argument) {
    BattleActor* actor = ActorOf(argument);
    CameraProgram* p = Of(view);
    FovLerp(view, *p, kFovRate);
    Camera_TrackTarget(view, actor);
    Camera_SetOrbitFromShot(p, actor, p->shot, actor->body.rotation.y);
    const Vec3f centre = view->target;
    Camera_OrbitSlow(view, &centre);
}

void CameraRoutine_FollowSlow(SceneCamera* view, void* argument) {
    BattleActor* actor = ActorOf(argument);
    CameraProgram* p = Of(view);
    FovLerp(view, *p, kFovRate);
    // Keeps the target from sinking under 10. Once it sits at 10 the test fails, so this routine
    // stops following until something else raises the target.
    if (view->target.y > 10.0f) {
        Camera_FollowStep(view, actor);
    } else {
        view->target.y = 10.0f;
    }
    Camera_SetOrbitFromShot(p, actor, p->shot, actor->body.rotation.y);
    const Vec3f centre = view->target;
    Camera_OrbitSlow(view, &centre);
}

// Loads no orbit from the shot: it rises with the orbit values already in the program, so an
// earlier slot or routine must have set them.
void CameraRoutine_FollowRise(SceneCamera* view, void* argument) {
    BattleActor* actor = ActorOf(argument);
    FovLerp(view, *Of(view), kFovRate);
    Camera_FollowStep(view, actor);
    const Vec3f centre = view->target;
    Camera_OrbitRise(view, &centre);
}

void CameraRoutine_OrbitFov45(SceneCamera* view, void* argument) {
    // Eases toward 45, where CameraRoutine_OrbitFocus jumps to it; use this one when the view
    // before it may have had another lens.
    Math_EaseToZeroBand(&view->persp.fov, 45.0f, 0.02f);
    Camera_OrbitFocus(view, ActorOf(argument));
}

void CameraRoutine_OrbitFocus(SceneCamera* view, void* argument) {
    view->persp.fov = 45.0f;
    Camera_OrbitFocus(view, ActorOf(argument));
}

void CameraRoutine_IntroPath(SceneCamera* view, void* argument) {
    Camera_IntroPathStep(view, ActorOf(argument));
}

void CameraRoutine_AimFixedPoint(SceneCamera* view, void* argument) {
    Camera_AimFixedPoint(view, ActorOf(argument), Of(view)->shot);
    RemoveSelf(view);
}

void CameraRoutine_ResetFrameBoth(SceneCamera* view, void* argument) {
    // The actors are reset before the framing is worked out, so the framing starts from their
    // reset state.
    ActorView_OpponentOnly(view, ActorOf(argument));
    Camera_FrameBoth(view, ActorOf(argument));
    RemoveSelf(view);
}

void CameraRoutine_ResetAimFraming(SceneCamera* view, void* argument) {
    ActorView_ResetOpponent(view, ActorOf(argument));
    Camera_AimFromFraming(view, ActorOf(argument), Of(view)->shot);
    RemoveSelf(view);
}

// This and the two Keep routines after it differ only in how the actors are reset; Camera_KeepEye
// then follows in each.
void CameraRoutine_ResetKeep(SceneCamera* view, void* argument) {
    ActorView_SelfOnly(view, ActorOf(argument));
    Camera_KeepEye(view, ActorOf(argument));
    RemoveSelf(view);
}

void CameraRoutine_ResetKeepB(SceneCamera* view, void* argument) {
    ActorView_OpponentRestart(view, ActorOf(argument));
    Camera_KeepEye(view, ActorOf(argument));
    RemoveSelf(view);
}

void CameraRoutine_ResetKeepC(SceneCamera* view, void* argument) {
    ActorView_OpponentRestartPlaced(view, ActorOf(argument));
    Camera_KeepEye(view, ActorOf(argument));
    RemoveSelf(view);
}

void CameraRoutine_AimHalf(SceneCamera* view, void* argument) {
    BattleActor* actor = ActorOf(argument);
    CameraProgram* p = Of(view);
    Camera_AimShot(view, actor, p->shot);
    // Fills the orbit values from the shot, so the orbitPitch of 0 stored below has to come after
    // it.
    Camera_SetOrbitFromShot(p, actor, p->shot, actor->body.rotation.y);
    // Puts the eye level with the anchor at half the aim's distance: 200 becomes 100. An orbit
    // that follows then has room to pull back.
    Vec3f_AddPolar(&p->anchor, &view->eye, 0, static_cast<std::uint16_t>(p->aimYaw), p->distance * 0.5f);
    p->orbitPitch = 0;
    RemoveSelf(view);
}

void CameraRoutine_StageOverview(SceneCamera* view, void* argument) {
    CameraProgram* p = Of(view);
    ActorView_ResetBoth(view, ActorOf(argument));
    view->persp.fov = 45.0f;
    p->aimPitch = 546;
    p->distance = 500.0f;
    view->target = StageCentre(EitherAirborne());
    // The eye is a fixed point here. aimPitch and distance are stored for later routines and do
    // not place it, and only the target's height depends on a side being airborne.
    view->eye = Vec3f{-323.0f, 394.0f, 268.0f};
    RemoveSelf(view);
}

void CameraRoutine_StageOrbitA(SceneCamera* view, void* argument) {
    // About 3 degrees of pitch, or about -12 when a side is airborne.
    StageOrbit(view, ActorOf(argument), 546, -2184, 500.0f);
}

void CameraRoutine_StageOrbitB(SceneCamera* view, void* argument) {
    // The pitch, about 40 degrees, is the same in both cases, so an airborne side only raises the
    // point looked at.
    StageOrbit(view, ActorOf(argument), 7280, 7280, 550.0f);
}

void CameraRoutine_StageOrbitC(SceneCamera* view, void* argument) {
    StageOrbit(view, ActorOf(argument), 2548, -2548, 550.0f);
}

void CameraRoutine_RaiseFocus(SceneCamera* view, void* argument) {
    view->persp.fov = 45.0f;
    Camera_RaiseFocus(view, ActorOf(argument));
}

void CameraRoutine_PullOrbit(SceneCamera* view, void* argument) {
    view->persp.fov = 45.0f;
    // Pulled before the orbit, so that the orbit is computed from this run's pulled state and not
    // the last one's.
    Camera_PullFocus(view, ActorOf(argument));
    Camera_OrbitFacing(view, ActorOf(argument));
}

void CameraRoutine_AimArena(SceneCamera* view, void* argument) {
    Camera_AimArena(view, ActorOf(argument), Of(view)->shot);
    RemoveSelf(view);
}

void CameraRoutine_ArenaApproach(SceneCamera* view, void* /*argument*/) {
    // The step returns the distance left. On arrival the shown event's hold is dropped and the
    // slot is freed; until then the routine runs again next time.
    if (Camera_ArenaApproach(view) <= kArrived) {
        SetHold(0);
        RemoveSelf(view);
    }
}

void CameraRoutine_SettleHeight(SceneCamera* view, void* /*argument*/) {
    CameraProgram* p = Of(view);
    // The rate itself grows slowly toward 0.3, so the height starts moving gently.
    Math_EaseToZeroBand(&p->followRate, 0.3f, 0.005f);
    Math_EaseToZeroBand(&view->target.y, p->anchor.y, p->followRate);
    const bool held = gBattleShownEvent != nullptr && gBattleShownEvent->hold > 40;
    // Two conditions end it: the height is within 0.1 of the anchor's, and the shown event's hold
    // is not above 40. A height that is right from the start therefore does not cut a long hold
    // short.
    if (!held && std::fabs(view->target.y - p->anchor.y) < 0.1f) {
        SetHold(0);
        RemoveSelf(view);
    }
}

// Lays out the state that CameraRoutine_ApproachShot runs on: state and counter at 0, a followRate
// of 0 so the move starts from rest, and the focus to move to. It has to run before that routine
// does.
void CameraRoutine_PrepareApproach(SceneCamera* view, void* argument) {
    BattleActor* actor = ActorOf(argument);
    CameraProgram* p = Of(view);
    const BattleSnapshot& side = *Actor_ShownSide(Actor_Side(actor));
    p->counter = 0;
    p->state = 0;
    p->shot = static_cast<std::uint8_t>(side.status) == ACTOR_STATUS_POSE ? 38 : 36;
    p->followRate = 0.0f;
    p->reach[0] = actor->framing.limit[0];
    p->reach[1] = actor->framing.limit[1];
    p->heightOffset = actor->framing.heightOffset;
    p->distance = actor->framing.distanceScale;
    p->sideOffset = 0.0f;
    // The height is settled in order: the framing's own, then the actor's present anchor height if
    // airborne, then 30 if underground or posed with flag 0x10. The last one that applies wins, so
    // 30 beats the airborne height.
    Vec3f focus = Camera_TurnedFraming(actor, actor->body.rotation.y);
    if ((side.displayFlags & BATTLE_SHOW_AIRBORNE) != 0) {
        Vec3f current{};
        Actor_GetAnchorPointTurned(actor, &current, p);
        focus.y = current.y;
    }
    if ((side.displayFlags & BATTLE_SHOW_UNDERGROUND) != 0 || (actor->poseFlags & 0x10) != 0) {
        focus.y = 30.0f;
    }
    // Focus and anchor start out as the same point; the approach eases its target toward the
    // anchor.
    p->focus = focus;
    p->anchor = focus;
    p->savedEye = view->eye;
    RemoveSelf(view);
    p->fovGoal = 80.0f;
}

void CameraRoutine_ApproachShot(SceneCamera* view, void* argument) {
    BattleActor* actor = ActorOf(argument);
    CameraProgram* p = Of(view);
    // State 0 moves target and eye toward the shot; once the eye arrives, state 1 only counts.
    if (p->state == 0) {
        Math_EaseToZeroBand(&view->persp.fov, p->fovGoal, 0.02f);
        Math_EaseToZeroBand(&p->followRate, p->rateGoal, p->rateStep);
        Vec3f& t = view->target;
        // Moves each axis by the share followRate of what is left: at 0.25, with 100 to go, the
        // first run covers 25 and the next 18.75 if the rate stays the same.
        t = Vec3f{t.x + (p->anchor.x - t.x) * p->followRate, t.y + (p->anchor.y - t.y) * p->followRate,
                  t.z + (p->anchor.z - t.z) * p->followRate};
        const std::int16_t yaw = actor->body.rotation.y;
        Camera_SetOrbitFromShot(p, actor, p->shot, yaw);
        // With fewer frames a second, each step has to be larger to keep the same pace. The easing
        // above has already used rateStep, so the larger value counts from the next run on.
        if (Video_GetFramesPerSecond() == 50) {
            p->rateStep *= 1.3f;
        }
        // After the shot's orbit is loaded, so these values replace it. The eye stands back by
        // 1.3, at 30 degrees to one side: 60075 is -5461 as a signed angle, the mirror of 5461.
        if (Airborne(actor)) {
            p->orbitDist *= 1.3f;
            p->orbitYaw = static_cast<std::int16_t>(yaw < 0 ? 60075 : 5461);
        }
        Vec3f goal{};
        Vec3f_AddPolar(&p->anchor, &goal, static_cast<std::uint16_t>(p->orbitPitch),
                       static_cast<std::uint16_t>(p->orbitYaw), p->orbitDist);
        if (Camera_StepEyeToward(view, &goal) <= kArrived) {
            p->state = 1;
        }
        p->counter = 0;
        return;
    }
    // The view rests for 20 runs after arriving; the twentieth clears the event's hold and frees
    // the slot.
    if (++p->counter >= kApproachHold) {
        SetHold(0);
        RemoveSelf(view);
    }
}

void CameraRoutine_StageView(SceneCamera* view, void* argument) {
    ActorView_ResetBoth(view, ActorOf(argument));
    const std::int32_t stage = gBattleScene.stage;
    // A stage without an entry keeps the view that the reset left.
    if (stage >= 0 && stage < CAMERA_STAGE_VIEWS) {
        const std::uint8_t* e = gCameraStageViews[stage];
        const auto at = [&](std::int32_t i) { return static_cast<float>(PathWord(e, i)); };
        // An entry is seven signed words: target, eye, then the field of view in whole degrees.
        view->target = Vec3f{at(0), at(1), at(2)};
        view->eye = Vec3f{at(3), at(4), at(5)};
        view->persp.fov = at(6);
    }
    RemoveSelf(view);
}

void Camera_SweepOrbitA(SceneCamera* view, void* argument, int16_t step, float radius, float height, float speed) {
    // The pitch to sweep to, about -22 degrees; the B variant stops at about -20. The speed is
    // passed through, so 0 flies the intro path here too.
    Sweep(view, ActorOf(argument), -4004, step, radius, height, speed);
}

void Camera_SweepOrbitB(SceneCamera* view, void* argument, int16_t step, float radius, float height, float speed) {
    Sweep(view, ActorOf(argument), -3640, step, radius, height, speed);
}

void CameraRoutine_Manual(SceneCamera* view, void* /*argument*/) {
    CameraProgram* p = Of(view);
    view->persp.fov = 45.0f;
    const PadState& pad = *PadStatePtrs[0];
    const std::int32_t kind = EventKind();
    // Only in this range of events are the target fixed and the two button bits read. For other
    // kinds the target stays as it was, and just the stick turns the view around it.
    if (kind >= 48 && kind <= 53) {
        view->target = Vec3f{0.0f, 40.0f, 0.0f};
        if ((pad.held & 0x0400) != 0) {
            p->aimPitch = static_cast<std::int16_t>(p->aimPitch - kManualStep);
        }
        if ((pad.held & 0x0800) != 0) {
            p->aimPitch = static_cast<std::int16_t>(p->aimPitch + kManualStep);
        }
        if (gBattleActors[1] != nullptr) {
            gBattleActors[1]->body.node.flags |= SCENE_NODE_ACTIVE;
        }
    }
    // The stick turns the camera this frame, not the d-pad.
    Game::Tell(&GameApplication::Enh_SuspendAnalogToDigital, 3u);
    if (pad.x != 0.0f) {
        // The product is cut to a whole number: 0.5 turns by 4, and a push smaller than 0.125 does
        // nothing.
        p->aimYaw = static_cast<std::int16_t>(p->aimYaw + static_cast<std::int32_t>(pad.x * kManualStep));
    }
    if (pad.y != 0.0f) {
        p->aimPitch = static_cast<std::int16_t>(p->aimPitch + static_cast<std::int32_t>(pad.y * kManualStep));
    }
    // Placed on each run even without input, so the eye keeps to the stored angles and distance.
    EyeAroundTarget(view, *p);
}

void CameraRoutine_Nothing(SceneCamera* /*view*/, void* /*argument*/) {}

} // extern "C"
