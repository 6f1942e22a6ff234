// The move lesson scene's picture: the set pieces' tracked cameras and the creature's follow and
// orbit camera, the two lights and the ambient light with their fade, the appear flash at the
// creature's anchor, the sparkles round it, and the sound effects on the set pieces' frames.

#include "LessonShared.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Application.h"
#include "game/core/GameMath.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>

extern "C" {

// Indexed by set piece, 0 to 2, which is cameraMode - 1. Each track reads its key values from the
// array of the same piece below; the arrays have their own lengths, so Keys hands out the array
// and its length together.
LessonCameraTrack gMoveLessonTracks[3];
int16_t gMoveLessonKeys1[MOVE_LESSON_KEYS_1];
int16_t gMoveLessonKeys2[MOVE_LESSON_KEYS_2];
int16_t gMoveLessonKeys3[MOVE_LESSON_KEYS_3];

} // extern "C"

namespace {

constexpr float kFov = 45.0f;
constexpr float kOrbitNear = 100.0f;
// The follow camera's easing angle grows by this much on each call while it is far from its goals.
// From 0 it reaches kEaseTop after 16 calls.
constexpr std::uint16_t kEaseStep = 0x400;
constexpr std::uint16_t kEaseTop = 0x4000;
constexpr std::uint16_t kChaseEase = 0x800;
// The species whose look-at point chases the anchor only while it is not below the goal.
constexpr std::int32_t kChaseFromAbove = 121;
constexpr std::int32_t kHighAnchorSpecies[] = {24, 70, 82, 95, 102, 127, 130, 138, 247};
// The species whose sparkles rise from their position instead of their anchor.
constexpr std::int32_t kPositionSparkleSpecies[] = {95, 23};

MoveLessonScene& L() {
    return gMoveLesson;
}

// The count always goes with the array it belongs to, so a reader cannot run past the shorter
// ones. The default case takes piece 2 and any other number, so callers check the range first.
const std::int16_t* Keys(std::int32_t piece, std::int32_t* count) {
    switch (piece) {
    case 0:
        *count = MOVE_LESSON_KEYS_1;
        return gMoveLessonKeys1;
    case 1:
        *count = MOVE_LESSON_KEYS_2;
        return gMoveLessonKeys2;
    default:
        *count = MOVE_LESSON_KEYS_3;
        return gMoveLessonKeys3;
    }
}

// The current set piece's frame (camera modes 1..3), -1 in the creature's part.
std::int32_t SetPieceFrame() {
    const MoveLessonState& s = L().s;
    if (s.cameraMode < 1 || s.cameraMode > 3) {
        return -1;
    }
    // Camera mode 1 shows set piece 0, so the index is one less. animTime has 16 fraction bits:
    // 0x00310000 gives frame 49. A piece without an animation record is timed by the scene's own
    // frame count.
    const SceneObject& piece = L().setPieces[s.cameraMode - 1];
    return piece.animRecord != nullptr ? piece.animTime >> 16 : s.frame;
}

float Distance(const Vec3f& a, const Vec3f& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool Contains(const std::int32_t* first, const std::int32_t* last, std::int32_t species) {
    return std::find(first, last, species) != last;
}

// Writes s.anchor, the point the flash, the sparkles and the follow camera work from. The
// creature's position goes in first as a fallback, then anchor 100 is tried, then 9. The species
// in kHighAnchorSpecies replace that with anchor 10, or with 9 when they have no 10.
void UpdateAnchor() {
    MoveLessonScene& l = L();
    Vec3f& a = l.s.anchor;
    a = l.monster.position;
    if (Obj_GetAnchor(&l.monster, 100, &a) == nullptr) {
        Obj_GetAnchor(&l.monster, 9, &a);
    }
    if (Contains(std::begin(kHighAnchorSpecies), std::end(kHighAnchorSpecies), l.species) &&
        Obj_GetAnchor(&l.monster, 10, &a) == nullptr) {
        Obj_GetAnchor(&l.monster, 9, &a);
    }
}

// The follow camera of the creature's part: eased toward its goals, then chasing the anchor.
void FollowCamera(SceneCamera* camera) {
    MoveLessonScene& l = L();
    MoveLessonState& s = l.s;
    // While the appearance is pending, the flash is started and the look-at point is put straight
    // on the anchor, and the easing begins again from 0.
    if (s.appearPending != 0) {
        MoveLesson_UpdateEffect(0);
        l.ease = 0;
    }
    Vec3f& look = s.lookAt;
    const float dA = Distance(look, s.anchor);
    const float dTL = Distance(look, s.lookGoal);
    const float dATL = Distance(s.anchor, s.lookGoal);
    const float dE = Distance(s.relativeEye, s.eyeGoal);
    // Far from either goal with no animation running, the camera eases in. In the other branch it
    // counts as settled, which also happens while an animation runs, however far the goals are.
    if ((dTL > 40.0f || dE > 40.0f) && s.animRunning == 0) {
        // The angle is capped before the step is added, so it climbs 0x400, 0x800 and so on, then
        // stays at 0x4400, just past the quarter turn where the sine peaks. The move therefore
        // starts slowly and then holds nearly its full rate.
        l.ease = static_cast<std::uint16_t>(std::min(l.ease, kEaseTop) + kEaseStep);
        const float sine = Math_SinS(l.ease);
        Lesson::MoveToward(look, s.lookGoal, 0.15f * sine);
        Lesson::MoveToward(s.relativeEye, s.eyeGoal, 0.05f * sine);
    } else {
        s.settled = 1;
        l.ease = 0;
        // The anchor has strayed more than searchLook from the goal. The look-at point follows it
        // only while an animation runs and the gap between the two is over searchNull, so small
        // movements leave the camera still.
        if (dATL > s.searchLook) {
            if (dA > s.searchNull && s.animRunning != 0) {
                s.chasing = 1;
                if (l.species != kChaseFromAbove || s.lookGoal.y <= look.y) {
                    Lesson::MoveToward(look, s.anchor, s.moveSpeed);
                }
                // The ease was set to 0 above, so a chase leaves it at 0x800, and an ease toward
                // the goals that follows begins at 0xC00.
                l.ease = static_cast<std::uint16_t>(l.ease + kChaseEase);
            }
        } else if (s.chasing != 0) {
            // The chase ends only when the look-at point is within 10 of its goal and the
            // animation has stopped. Until then each call takes another step back toward the goal.
            if (dTL < 10.0f && s.animRunning == 0) {
                s.chasing = 0;
            }
            // The step back is undone if it leaves the look-at point searchNull or more from the
            // anchor during an animation, so returning to the goal does not lose the moving
            // creature.
            const Vec3f before = look;
            Lesson::MoveToward(look, s.lookGoal, s.moveSpeed2);
            if (Distance(look, s.anchor) >= s.searchNull && s.animRunning != 0) {
                look = before;
            }
        }
    }
    const Vec3f& e = s.relativeEye;
    const Vec3f& o = s.cameraOffset;
    // In camera mode 4 Orbit sets the look-at again straight after this, so what carries over from
    // here is the changed lookAt and relativeEye, not this eye position.
    SceneCamera_SetLookAt(camera, 0, e.x + look.x + o.x, e.y + look.y + o.y, e.z + look.z + o.z, look.x, look.y,
                          look.z);
}

// The orbit that every camera mode but the set pieces' ends with: the eye D from the look-at point.
void Orbit(SceneCamera* camera, float d) {
    MoveLessonScene& l = L();
    MoveLessonState& s = l.s;
    // The near distance is stored in the state as well as used here, so the next camera update
    // starts from 100 unless something else sets it in between.
    s.nearZ = kOrbitNear;
    SceneCamera_SetPerspective(camera, kFov, kOrbitNear, s.farZ);
    const float cp = Math_CosS(l.orbitPitch);
    const Vec3f& look = s.lookAt;
    const Vec3f& o = s.cameraOffset;
    // With pitch and yaw 0 the eye sits d + 1 along x from the look-at point, plus the camera
    // offset. The extra 1 keeps the eye off the target when d and the offset are both 0.
    SceneCamera_SetLookAt(camera, 0, cp * d * Math_CosS(l.orbitYaw) + 1.0f + look.x + o.x,
                          d * Math_SinS(l.orbitPitch) + look.y + o.y, cp * d * Math_SinS(l.orbitYaw) + look.z + o.z,
                          look.x, look.y, look.z);
}

// The lights take their angles from the camera being drawn with, and from the scene's own camera
// when none is set.
const SceneCamera* DrawnCamera() {
    return gSceneDraw.camera != nullptr ? gSceneDraw.camera : L().camera;
}

// While the light menu's cursor is on the light number, controller 1's stick turns the selected
// light.
void SteerLight(std::int32_t which) {
    MoveLessonState& s = L().s;
    if (s.lightCursor != 2 || s.selectedLight != which) {
        return;
    }
    // The hook is optional, so it is tested before the call. It is called again on each update in
    // which this light is selected.
    if (const auto suspend = Game_Application()->Enh_SuspendAnalogToDigital) {
        suspend(3);
    }
    LessonLight& light = s.lights[which];
    const PadState& pad = *PadStatePtrs[0];
    // Readings from -5 to 5 are a dead zone. Beyond it the angle changes by a fixed 0x100 per
    // update, however far the stick is pushed. The angles are 16 bits wide, so turning on past the
    // end wraps round to the other side.
    if (pad.rawX >= 6) {
        light.ay = static_cast<std::int16_t>(light.ay + 0x100);
    } else if (pad.rawX <= -6) {
        light.ay = static_cast<std::int16_t>(light.ay - 0x100);
    }
    if (pad.rawY >= 6) {
        light.ax = static_cast<std::int16_t>(light.ax + 0x100);
    } else if (pad.rawY <= -6) {
        light.ax = static_cast<std::int16_t>(light.ax - 0x100);
    }
}

bool TrackedMode() {
    return L().s.cameraMode >= 1 && L().s.cameraMode <= 3;
}

} // namespace

extern "C" {

// Reads one value of a piece's camera track at a frame. A piece outside the table gives 0 rather
// than reading past it.
float MoveLesson_TrackValue(int32_t piece, int32_t word, int32_t frame) {
    if (piece < 0 || piece >= MOVE_LESSON_SET_PIECES) {
        return 0.0f;
    }
    std::int32_t count = 0;
    const std::int16_t* keys = Keys(piece, &count);
    return Lesson::TrackValue(gMoveLessonTracks[piece], keys, count, word, frame);
}

// Acts only on event 2 and only on a camera node, and the type is checked before the cast. Modes 1
// to 3 take the whole view from the piece's track. The other modes end in Orbit, and mode 4 first
// lets FollowCamera move the look-at point.
int32_t MoveLesson_CameraCallback(int32_t event, SceneNode* node) {
    if (event != 2 || node == nullptr || node->type != SCENE_CAMERA) {
        return 0;
    }
    auto* camera = reinterpret_cast<SceneCamera*>(node);
    MoveLessonScene& l = L();
    MoveLessonState& s = l.s;
    // The orbit distance uses only y and z of relativeEye: (0, 200, 1500) gives about 1513. It is
    // taken before FollowCamera runs, so easing done in this call changes the distance only at the
    // next one.
    const float d = std::sqrt(s.relativeEye.y * s.relativeEye.y + s.relativeEye.z * s.relativeEye.z);
    SceneCamera_SetPerspective(camera, kFov, s.nearZ, s.farZ);
    if (TrackedMode()) {
        const std::int32_t piece = s.cameraMode - 1;
        std::int32_t count = 0;
        const std::int16_t* keys = Keys(piece, &count);
        // Besides setting the camera, the track's eye, target and field of view are kept in the
        // scene, where the camera readout takes them from.
        Lesson::TrackCamera(camera, gMoveLessonTracks[piece], keys, count, SetPieceFrame(), s.nearZ, s.farZ,
                            &l.trackEye, &l.trackTarget, &l.trackFov);
        return 0;
    }
    if (s.cameraMode == 4) {
        FollowCamera(camera);
    }
    Orbit(camera, d);
    return 0;
}

int32_t MoveLesson_Light0Callback(int32_t event, SceneNode* node) {
    if (event != 2) {
        return 0;
    }
    SteerLight(0);
    const LessonLight& light = L().s.lights[0];
    std::int16_t pitch = 0;
    std::int16_t yaw = 0;
    Lesson::CameraAngles(DrawnCamera(), &pitch, &yaw);
    // The light's angles are added to the camera's, so the light keeps its place relative to the
    // view. In a set piece the light's own yaw is left out and only its pitch counts.
    Lesson::SetLight(node, light, pitch + light.ax + 0x2000, TrackedMode() ? yaw : yaw - (light.ay + 0x2000));
    return 0;
}

int32_t MoveLesson_Light1Callback(int32_t event, SceneNode* node) {
    if (event != 2) {
        return 0;
    }
    SteerLight(1);
    const LessonLight& light = L().s.lights[1];
    std::int16_t pitch = 0;
    std::int16_t yaw = 0;
    Lesson::CameraAngles(DrawnCamera(), &pitch, &yaw);
    // Mirrors light 0. With the camera and both lights at angle 0 outside the set pieces, light 0
    // has pitch 0x2000 and yaw -0x2000, and this one pitch -0x2000 and yaw 0x6000: opposite
    // pitches, half a turn apart.
    Lesson::SetLight(node, light, -0x2000 - (pitch + light.ax), TrackedMode() ? yaw : yaw + light.ay + 0x6000);
    return 0;
}

// Copies the ambient colour on event 2, so changes made by MoveLesson_FadeLights or the light menu
// show at the next update. The node type is checked before the cast.
int32_t MoveLesson_AmbientCallback(int32_t event, SceneNode* node) {
    if (event == 2 && node != nullptr && node->type == SCENE_AMBIENT) {
        auto* ambient = reinterpret_cast<SceneAmbient*>(node);
        const std::uint8_t* c = L().s.ambient;
        ambient->r = c[0];
        ambient->g = c[1];
        ambient->b = c[2];
    }
    return 0;
}

// Mode 0 starts the flash and resets the camera's goals; any other mode advances it by one step.
// In both cases the anchor is refreshed and the effect is placed on it, even when no flash is
// active, so callers can rely on s.anchor afterwards.
void MoveLesson_UpdateEffect(int32_t mode) {
    MoveLessonScene& l = L();
    MoveLessonState& s = l.s;
    UpdateAnchor();
    const Vec3f a = s.anchor;
    if (mode == 0) {
        s.eyeGoal = Vec3f{0.0f, 200.0f, 1500.0f};
        s.lookAt = s.lookGoal = s.relativeEye = a;
        Obj_AttachModel(&l.effect, 0, -1, l.flashModel);
        l.effect.alpha = 255;
        s.effectActive = 1;
    } else if (s.effectActive != 0) {
        // From 255 the alpha falls by 5 a step and reaches 5 on the 50th, where the model is
        // detached. Stopping there keeps the byte from wrapping below 0. The scale grows by 0.1% a
        // step, about 5% in all.
        l.effect.alpha = static_cast<std::uint8_t>(l.effect.alpha - 5);
        const float scale = l.effect.scale.y * 1.001f;
        l.effect.scale = Vec3f{scale, scale, scale};
        if (l.effect.alpha <= 5) {
            Obj_DetachModel(&l.effect);
            s.effectActive = 0;
            l.effect.alpha = 0;
        }
        // The creature is tinted white with the flash's alpha down to 60, which is step 39. From
        // the next step the tint is 0 while the flash itself goes on fading.
        Obj_SetPrimColor(&l.monster, 255, 255, 255, l.effect.alpha >= 60 ? l.effect.alpha : 0);
    }
    l.effect.position = Vec3f{a.x + s.effectOffset.x, a.y + s.effectOffset.y, a.z + s.effectOffset.z};
}

// Spawns up to four sparkles per call. Only x and y change their base for the species in
// kPositionSparkleSpecies; the depth is taken from the anchor for all of them.
void MoveLesson_SpawnSparkles(void) {
    MoveLessonScene& l = L();
    const MoveLessonState& s = l.s;
    const bool fromPosition =
        Contains(std::begin(kPositionSparkleSpecies), std::end(kPositionSparkleSpecies), l.species);
    const float baseX = fromPosition ? s.position.x : s.anchor.x;
    const float baseY = (fromPosition ? s.position.y : s.anchor.y) - 160.0f + s.offsetY;
    for (int i = 0; i < 4; ++i) {
        const Lesson::SparkleDraw d = Lesson::DrawSparkle();
        const auto frames = static_cast<std::int32_t>(Random_Next() % 9 + 10);
        MgObj* obj = MgFx_SpawnFlash(&l.flashes, 0, frames, baseX + d.u1 * d.sx * 2.8f * 112.5f,
                                     baseY + d.u2 * 2.8f * 180.0f, s.anchor.z + 100.0f, d.u3 * 0.8f * 4.5f);
        // The pool may have no flash to give; that sparkle is then left out and the loop goes on.
        if (obj != nullptr) {
            Lesson::SetFlashMotion(obj, 0.0f, 0.0f, 0.0f, 0.0f);
            Lesson::ColourSparkle(obj);
        }
    }
}

// Call it once per frame of the fade. Each call works out the colours afresh from the start values
// and the step number, so rounding does not build up, and once the step number passes steps it
// leaves the colours alone.
void MoveLesson_FadeLights(int32_t steps) {
    MoveLessonState& s = L().s;
    if (steps <= 0 || s.lightFadeStep > steps) {
        return;
    }
    const std::int32_t c = s.lightFadeStep;
    const auto fade = [c, steps](std::uint8_t& channel, std::int32_t start, std::int32_t end) {
        // Always subtracts, so it suits end colours no brighter than the start. From 200 to 50 in
        // 30 steps the change is 5 a step, which gives 125 at step 15 and 50 at step 30. The test
        // for steps <= 0 above protects this division.
        channel = static_cast<std::uint8_t>(start - c * (std::abs(end - start) / steps));
    };
    for (std::int32_t i = 0; i < 3; ++i) {
        // The light table holds four colours of three channels: start and end of light 0, then
        // start and end of light 1. The ambient table holds one start and one end.
        fade(s.lights[0].colour[i], gMoveLessonLightColours[i], gMoveLessonLightColours[3 + i]);
        fade(s.lights[1].colour[i], gMoveLessonLightColours[6 + i], gMoveLessonLightColours[9 + i]);
        fade(s.ambient[i], gMoveLessonAmbientColours[i], gMoveLessonAmbientColours[3 + i]);
    }
    s.lightFadeStep = c + 1;
}

// Frames are compared for equality, so this has to run once for each frame shown: a skipped frame
// loses its sound and a repeated one plays it again.
void MoveLesson_PlayFrameCues(void) {
    const std::int32_t f = SetPieceFrame();
    switch (L().s.cameraMode) {
    case 1:
        // Effect 6 plays seven times, at frames 8, 18 and so on to 68. Frame 49 is not in that
        // series, so it reaches its own test below.
        if (f >= 8 && f <= 68 && (f - 8) % 10 == 0) {
            Sound_PlaySceneEffect(6);
        } else if (f == 49) {
            Sound_PlaySceneEffect(2);
        } else if (f == 99) {
            Sound_PlaySceneEffect(3);
            Sound_PlaySceneEffect(4);
        } else if (f == 149) {
            Sound_PlaySceneEffect(5);
        }
        break;
    case 2:
        if (f == 0) {
            Sound_PlaySceneEffect(7);
        } else if (f == 49) {
            Sound_PlaySceneEffect(9);
        } else if (f == 159) {
            Sound_PlaySceneEffect(10);
        } else if (f == 168) {
            Sound_PlaySceneEffect(8);
        }
        break;
    case 3:
        if (f == 105) {
            Sound_PlaySceneEffect(11);
        }
        break;
    default:
        break;
    }
}

} // extern "C"
