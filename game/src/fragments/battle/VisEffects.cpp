// The battle's effect records and their scene shapes: allocation from the fixed pools, the frame's
// ageing, motion, scale, angle, colour and alpha tracks, and retirement.

#include "game/fragments/battle/VisEffects.h"

#include "game/core/Application.h"
#include "game/core/BattleVisuals.h"
#include "game/core/Heap.h"
#include "game/fragments/battle/ActorUtilities.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/UtilOverlay.h"
#include "game/fragments/battle/VisualDriver.h"
#include "game/fragments/battle/CameraPrograms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t kBeamOrigin = 0x841007D8u;
constexpr std::uint32_t kPrimaryPhase = 0x80087200u;
constexpr std::uint32_t kPrimaryOrigin = 0x84100888u;
constexpr float kWide = 1.45f;
constexpr std::int16_t kWideModel = 316;
constexpr std::int16_t kRestModel = 18;
constexpr std::int16_t kStatusModel = 317;
constexpr std::int16_t kUndergroundModel = 211;

// The developer's debug print, which prints nothing in the released game.
void DebugPrint(const char* /*text*/) {}

// Null until VisEffect_InitPool has succeeded, so every walk over the pool has to allow for that.
VisEffect* Records() {
    return gVisEffects.records;
}

// Visits the slots in index order and tests inUse as each one is reached, so f may free the record
// it is handed. A record allocated during the walk is visited in the same pass if its slot lies
// further on.
template <typename F>
void ForEachInUse(F f) {
    VisEffect* records = Records();
    if (records == nullptr) {
        return;
    }
    for (int i = 0; i < VIS_EFFECT_RECORDS; ++i) {
        if (records[i].inUse != 0) {
            f(records[i]);
        }
    }
}

bool IsShapeKind(const VisEffect& r) {
    return r.kind == 0 || r.kind == 1 || r.kind == 7;
}

// The def pointer is untyped and the record's kind decides what it points to. Kind 3 shares the
// VisEffectDef layout although it is not a shape kind. Other kinds give null, so callers must test
// the result or go through A() and B().
const VisEffectDef* EffectDef(const VisEffect& r) {
    return IsShapeKind(r) || r.kind == 3 ? static_cast<const VisEffectDef*>(r.def) : nullptr;
}

// The exact complement of EffectDef: for a given kind just one of the two casts the pointer, and
// the other returns null.
const VisColourDef* ColourDef(const VisEffect& r) {
    return IsShapeKind(r) || r.kind == 3 ? nullptr : static_cast<const VisColourDef*>(r.def);
}

// Returns 0 when there is no definition or shape entry, the same value that stands for "no model"
// when a shape is set up.
std::int16_t ShapeModel(const VisEffect& r) {
    const VisEffectDef* d = EffectDef(r);
    return d != nullptr && d->shape != nullptr ? d->shape->model : 0;
}

// A null definition reads as no flags set, which lets callers test bits on a colour record without
// checking its kind first.
std::uint32_t A(const VisEffectDef* d) {
    return d != nullptr ? d->flagsA : 0u;
}

std::uint32_t B(const VisEffectDef* d) {
    return d != nullptr ? d->flagsB : 0u;
}

// The position is rebuilt from four separate terms, so the anchor can be replaced each frame while
// the accumulated motion survives.
Vec3f Sum(const VisEffect& r) {
    return Vec3f{r.offset.x + r.anchor.x + r.motion.x + r.speedVector.x,
                 r.offset.y + r.anchor.y + r.motion.y + r.speedVector.y,
                 r.offset.z + r.anchor.z + r.motion.z + r.speedVector.z};
}

float Widened(float x) {
    return Game::Ask(&GameApplication::Port_WideScaleBattleF, x, x);
}

// The shape goes back first, because VisEffect_Free unlinks and clears the record without
// returning the shape it holds.
void FreeRecord(VisEffect& r) {
    if (r.shape != nullptr) {
        VisShape_Free(r.shape);
    }
    VisEffect_Free(&r);
}

// Moves v toward the target by at most step (both signed 16-bit), never past it.
std::int32_t Approach(std::int32_t v, std::int32_t target, std::int32_t step) {
    if (v < target) {
        // With v 250, target 255 and step 10 the sum 260 is cut to 255, which also keeps a
        // byte-sized alpha from wrapping.
        return std::min(v + step, target);
    }
    if (v > target) {
        return std::max(v - step, target);
    }
    return v;
}

// The step must not be negative, or v would run away from the target. Callers pass std::fabs of
// their data, so the direction comes from the target alone.
float ApproachF(float v, float target, float step) {
    if (v < target) {
        return std::min(v + step, target);
    }
    if (v > target) {
        return std::max(v - step, target);
    }
    return v;
}

// The key segment of the age: its index and t, or -1 for the last key.
struct Segment {
    // Index into the key times and values. On the last key it is count - 1; for a track that does
    // not interpolate it is the wrapped age itself.
    std::int32_t i;
    std::int32_t t;
    // Set when there is no following key to blend toward; readers then take the value at i as it
    // is and must not touch i + 1.
    bool last;
};

Segment FindSegment(const VisKeyTrack& k, std::int32_t age) {
    // A period of 0 is treated like noWrap, which also avoids a division by zero. With period 20,
    // age 45 gives t 5; with noWrap set t stays 45.
    const std::int32_t t = k.noWrap != 0 || k.period == 0 ? age : age % k.period;
    const std::int32_t count = k.count;
    if (k.interpolate == 0 || k.times == nullptr || count == 0) {
        // Without interpolation the values hold one entry per frame, so the index is the age
        // modulo the period, whatever noWrap says. Age 45 with period 20 reads entry 5.
        return {k.period != 0 ? age % k.period : 0, t, true};
    }
    for (std::int32_t i = 0; i + 1 < count; ++i) {
        // Each segment includes its first time and excludes its second. With times 0, 10 and 30, t
        // 10 falls in segment 1, and t 30 falls in none and takes the last key.
        if (k.times[i] <= t && t < k.times[i + 1]) {
            return {i, t, false};
        }
    }
    return {count - 1, t, true};
}

std::int32_t Interpolate(const VisKeyTrack& k, const Segment& s, std::int32_t a, std::int32_t b) {
    // The last test has to come first: a segment marked last may belong to a track whose times
    // pointer is null.
    if (s.last || s.t == k.times[s.i]) {
        return a;
    }
    // The span cannot be zero, since FindSegment picks a segment only when times[i] <= t < times[i
    // + 1]. With times 10 and 20, values 100 and 200 and t 15, the result is 100 + 5 * 100 / 10 =
    // 150; fractions are cut off.
    const float span = static_cast<float>(k.times[s.i + 1] - k.times[s.i]);
    return static_cast<std::int32_t>(static_cast<float>(a) +
                                     static_cast<float>(s.t - k.times[s.i]) * static_cast<float>(b - a) / span);
}

void ColourAt(const VisKeyTrack* k, const std::uint8_t* values, std::int32_t age, std::uint8_t out[4]) {
    VisTrack_Colour(k, values, age, out);
}

// ---- One frame of a shape record ---------------------------------------------------------------

void AngleTrackStep(std::uint16_t& angle, const VisAngleTrack& t, std::int32_t age, std::int16_t& speed) {
    // The track covers ages from start up to but not including end, and an end of 0 means it has
    // no end.
    if (t.end != 0 && age >= t.end) {
        return;
    }
    // The speed is fixed on the start age and kept in the record, so a random speed is rolled
    // there and then reused on later frames instead of jittering.
    if (age == t.start) {
        speed = t.speed;
        if (t.range != 0) {
            // The high byte of mode picks which random helper spreads the speed; a range of 0
            // keeps the plain speed.
            const std::int32_t kind = t.mode >> 8;
            speed = static_cast<std::int16_t>(kind == 1   ? Rand_From(t.range, t.speed)
                                              : kind == 2 ? Rand_AwayFrom(t.range, t.speed)
                                                          : Rand_AroundFrom(t.range, t.speed));
        }
    }
    if (age < t.start) {
        return;
    }
    // A nonzero mode turns without stopping and wraps at 16 bits, so 0xF000 + 0x2000 becomes
    // 0x1000. Mode 0 turns toward the target and rests there, comparing signed angles, so 0xF000
    // counts as -0x1000.
    if (t.mode != 0) {
        angle = static_cast<std::uint16_t>(angle + speed);
    } else {
        angle = static_cast<std::uint16_t>(Approach(static_cast<std::int16_t>(angle), t.target, speed));
    }
}

// The speed comes from a key that is stepped frame by frame or, when there is no key, from a track
// read afresh at each age. Key and track values are in hundredths.
void UpdateSpeed(VisEffect& r, const VisSpeedRecord& s) {
    if (const VisSpeedKey* k = s.key; k != nullptr) {
        if (k->mode == 0) {
            // An initial value of 250 gives 2.5, and the random part adds hundredths on top. It is
            // rolled on this age alone, so the speed then carries on from it.
            if (r.age == k->start) {
                r.speed = static_cast<float>(k->initial) * 0.01f;
                if (k->random != 0) {
                    r.speed += static_cast<float>(Rand_Below(k->random)) * 0.01f;
                }
            }
            // The change begins one frame after the start, leaving the initial speed in place for
            // the start frame. The sign of the acceleration is dropped; the target decides between
            // speeding up and slowing down.
            if (r.age > k->start && k->acceleration != 0) {
                r.speed = ApproachF(r.speed, static_cast<float>(k->target) * 0.01f,
                                    std::fabs(static_cast<float>(k->acceleration) * 0.01f));
            }
        }
    } else if (s.track != nullptr) {
        const auto* values = static_cast<const std::int16_t*>(s.track->values);
        // Both factors are hundredths: a speedPercent of 50 and a track value of 200 give 0.5 *
        // 2.0 = 1.0.
        r.speed = static_cast<float>(r.speedPercent) * 0.01f *
                  (static_cast<float>(VisTrack_Value(s.track->track, values, r.age)) * 0.01f);
    }
}

// Yaw 0 points along +z. The cast wraps the angle to 16 bits, so callers can add a quarter or half
// turn to the actor's yaw without caring about overflow.
Vec3f Yawed(float length, std::int32_t yaw) {
    return Vec3f{length * Math_SinS(static_cast<std::uint16_t>(yaw)), 0.0f,
                 length * Math_CosS(static_cast<std::uint16_t>(yaw))};
}

// Types 0 to 3 go along the actor's yaw plus no turn, a half, a quarter or three quarters; 4 and 5
// go straight up and down; 6 uses the record's own yaw; 7 and 8 use its yaw and pitch. Without an
// actor the actor's yaw counts as 0.
void MoveByDirection(VisEffect& r, std::int32_t type, float size) {
    const std::int32_t actorYaw = r.actor != nullptr ? r.actor->body.rotation.y : 0;
    Vec3f v{};
    switch (type) {
    case 0: v = Yawed(r.speed, actorYaw); break;
    case 1: v = Yawed(r.speed, actorYaw + 0x8000); break;
    case 2: v = Yawed(r.speed, actorYaw + 0x4000); break;
    case 3: v = Yawed(r.speed, actorYaw + 0xC000); break;
    case 4: v = Vec3f{0.0f, r.speed, 0.0f}; break;
    case 5: v = Vec3f{0.0f, -r.speed, 0.0f}; break;
    case 6: v = Yawed(r.speed, r.angles[1]); break;
    case 7:
    case 8: {
        // The cosine of the pitch shortens the horizontal part so the whole vector keeps the
        // length of the speed. The minus sign on the sine makes a positive pitch point downward.
        const float cp = Math_CosS(r.angles[0]);
        v = Vec3f{Math_SinS(r.angles[1]) * cp * r.speed, -Math_SinS(r.angles[0]) * r.speed,
                  Math_CosS(r.angles[1]) * cp * r.speed};
        break;
    }
    default: break;
    }
    if ((r.flags & VIS_UNSCALED_MOTION) == 0) {
        v = Vec3f{v.x * size, v.y * size, v.z * size};
    }
    // Type 8 replaces the motion, so the record sits at distance speed from its anchor and swings
    // with its angles. The other types add to it and so travel.
    if (type == 8) {
        r.motion = v;
    } else {
        r.motion.x += v.x;
        r.motion.y += v.y;
        r.motion.z += v.z;
    }
}

void ScaleTrackStep(VisEffect& r, const VisEffectDef* d, const VisTrackRef& t) {
    const auto* values = static_cast<const std::int16_t*>(t.values);
    // Track value and scaleRate are both thousandths: 1500 with a rate of 1000 gives a base scale
    // of 1.5.
    r.baseScale = static_cast<float>(VisTrack_Value(t.track, values, r.age)) * static_cast<float>(r.scaleRate) *
                  0.001f * 0.001f;
    // baseScale leaves out the actor's size, so the final scale must be derived again after each
    // change to it.
    VisEffect_ApplySizeToScale(&r, d);
}

void Motion(VisEffect& r, const VisEffectDef* d) {
    const VisMotionRecord* m = d->motion;
    if (m == nullptr) {
        return;
    }
    if (const VisMotionProgram* p = m->program; p != nullptr) {
        float s = static_cast<float>(VisEffect_SizePercent(&r));
        // The angles are stepped before the speeds because the direction code below reads them in
        // the same frame.
        for (int axis = 0; axis < 3; ++axis) {
            if (p->angles[axis] != nullptr) {
                AngleTrackStep(r.angles[axis], *p->angles[axis], r.age, r.angleSpeeds[axis]);
            }
        }
        float* motion[3] = {&r.motion.x, &r.motion.y, &r.motion.z};
        for (int axis = 0; axis < 3; ++axis) {
            const VisVelocityTrack* v = p->velocities[axis];
            // The track moves the motion component itself toward the target, so it describes a
            // displacement with a step per frame. An end of 0 means no end.
            if (v != nullptr && (v->end == 0 || r.age < v->end) && r.age >= v->start &&
                *motion[axis] != static_cast<float>(v->target)) {
                *motion[axis] = ApproachF(*motion[axis], v->target, std::fabs(static_cast<float>(v->step)));
            }
        }
        // From here on s is a factor, not a percentage: 150 becomes 1.5. The angle and velocity
        // tracks above do not use it.
        s *= 0.01f;
        if (const VisTrackRef* t = p->speedTrack; t != nullptr) {
            r.trackSpeed = static_cast<std::int16_t>(
                VisTrack_Value(t->track, static_cast<const std::int16_t*>(t->values), r.age));
            Vec3f_TurnY(&r.speedVector, static_cast<std::uint32_t>(r.angles[1]) << 16, 0.0f, 0.0f,
                        static_cast<float>(r.trackSpeed) * s);
        }
        if (const VisDirectionGroup* g = p->direction; g != nullptr) {
            if (g->speed != nullptr) {
                UpdateSpeed(r, *g->speed);
                MoveByDirection(r, g->speed->type, s);
            }
            if (const VisRiseRecord* rise = g->rise; rise != nullptr) {
                // A step of 0 means a constant rise: it jumps to the limit here, and the clamp
                // below then leaves it there.
                if (r.age == rise->start && rise->step == 0) {
                    r.rise = rise->limit;
                }
                if (r.age >= rise->start) {
                    const std::int32_t next = r.rise + rise->step;
                    // The sign of the step chooses which side the limit bounds. With step 5 and
                    // limit 12 the rise runs 5, 10, 12, 12; a negative step runs down to its limit
                    // in the same way.
                    r.rise = static_cast<std::int16_t>(rise->step > 0 ? std::min(next, static_cast<std::int32_t>(rise->limit))
                                                                      : std::max(next, static_cast<std::int32_t>(rise->limit)));
                    // The rise is a vertical speed in hundredths, scaled by the growth percentage.
                    // A rise of 200 with growth 100 and s 1 adds 2.0 per frame.
                    r.motion.y += static_cast<float>(r.rise) * (static_cast<float>(r.growth) / 100.0f) * 0.01f * s;
                }
            }
            if (const VisGravityRecord* gr = g->gravity; gr != nullptr && r.age >= gr->start) {
                // The amount is taken off the height at the same rate on each frame; 150 at size 1
                // lowers the record by 1.5. A changing vertical speed comes from the rise record
                // instead.
                r.motion.y += static_cast<float>(gr->amount) * -0.01f * s;
            }
        }
    }
    // Runs after the program, so a scale track overrides the base scale that the scale keys set
    // earlier in VisEffect_Step.
    if (m->scaleTrack != nullptr) {
        ScaleTrackStep(r, d, *m->scaleTrack);
    }
}

// Drives the alpha byte by two ramps. A running fade takes precedence; until it begins, or when
// there is none, the start ramp applies.
void Alpha(VisEffect& r, const VisEffectDef* d, const VisAlphaRecord& a) {
    std::uint8_t& alpha = r.primary[3];
    bool fades = false;
    if (const VisAlphaFade* f = a.fade; f != nullptr) {
        // What starts the fade depends on the record: a release signal from the driver, a count of
        // frames spent in stage 1, or simply the record's age.
        if ((r.flags & VIS_WAIT_RELEASE) != 0) {
            fades = gVisualDriver.fadeRelease != 0;
        } else if ((r.flags & VIS_PERSISTENT) != 0) {
            if (gVisualDriver.stageFlag == 1) {
                // A persistent record may be of any age when the stage comes, so it counts
                // separately. With start 10 the fade begins on the tenth update made while
                // stageFlag is 1.
                ++r.fadeCounter;
                fades = r.fadeCounter >= f->start;
            }
        } else {
            fades = r.age >= f->start;
        }
        if (fades) {
            const std::uint32_t fa = A(d);
            // The record claims its own alpha unless VIS_A_ALPHA_MODE is set without
            // VIS_A_ALPHA_MODE2. The start ramp below uses the same rule.
            if ((fa & VIS_A_ALPHA_MODE) == 0 || (fa & VIS_A_ALPHA_MODE2) != 0) {
                r.flags |= VIS_OWN_ALPHA;
            }
            alpha = static_cast<std::uint8_t>(Approach(alpha, f->target, f->step));
            // Reaching the target ends the record, which VisEffect_UpdateAll then frees in the
            // same pass.
            if ((fa & VIS_A_KILL_AT_FADE) != 0 && alpha == f->target) {
                r.alive = 0;
            }
            if ((fa & VIS_A_ENV_ALPHA) != 0) {
                r.flags |= VIS_OWN_ENV_ALPHA;
                r.environment[3] = alpha;
            }
            // Leaving here keeps the start ramp from pulling the alpha back toward its own target
            // during the fade.
            return;
        }
    }
    if (const VisAlphaStart* s = a.start; s != nullptr && r.age >= s->startAge) {
        const std::uint32_t fa = A(d);
        if ((fa & VIS_A_ALPHA_MODE) == 0 || (fa & VIS_A_ALPHA_MODE2) != 0) {
            r.flags |= VIS_OWN_ALPHA;
        }
        alpha = static_cast<std::uint8_t>(Approach(alpha, s->target, s->step));
        if ((fa & VIS_A_ENV_ALPHA) != 0) {
            r.flags |= VIS_OWN_ENV_ALPHA;
            r.environment[3] = alpha;
        }
    }
}

void ApplyToShape(VisEffect& r) {
    // Comes first, because it refreshes the anchor, motion, angles, scale and alpha that the rest
    // of this function copies out.
    VisEffect_Step(&r);
    const VisEffectDef* d = EffectDef(r);
    // Written even when there is no shape, since the ground limit and VisEffect_FollowCarrier read
    // it.
    r.position = Sum(r);
    if (d != nullptr && d->motion != nullptr && d->motion->anchor != nullptr && d->motion->anchor->mode == 0 &&
        r.shape != nullptr) {
        // Anchor mode 0 publishes a point of this shape for records whose anchor mode is 1.
        // Records update in slot order, so a reader in an earlier slot gets the point left by the
        // previous pass.
        const std::int16_t i = d->motion->anchor->index;
        if (i >= 0 && i < VIS_PUBLISHED_POINTS) {
            Obj_GetAnchor(&r.shape->node, 1, &gVisPublishedPoints[i]);
        }
    }
    if (r.shape == nullptr) {
        return;
    }
    SceneObject& n = r.shape->node;
    n.position = r.position;
    // The widening is applied to a copy and r.scale stays as it was, so it does not build up from
    // frame to frame.
    Vec3f s{r.scale, r.scale, r.scale};
    if ((A(d) & VIS_A_CAMERA_ANCHOR) != 0) {
        s.x = Widened(s.x);
        s.z = Widened(s.z);
    } else if (ShapeModel(r) == kWideModel) {
        s.x = Widened(s.x);
        s.y = Widened(s.y);
    }
    n.scale = s;
    n.rotation = Vec3s{static_cast<std::int16_t>(r.angles[0]), static_cast<std::int16_t>(r.angles[1]),
                       static_cast<std::int16_t>(r.angles[2])};
    n.alpha = r.primary[3];
}

// Ends a record when its animation has run out, unless VIS_A_KEEP_SHAPE is set. Only kind 0 goes
// through this check.
void CheckShapeEnd(VisEffect& r) {
    const VisEffectDef* d = EffectDef(r);
    if (r.shape == nullptr || d == nullptr || (d->flagsA & VIS_A_KEEP_SHAPE) != 0) {
        return;
    }
    const SceneObject& n = r.shape->node;
    if ((Anim_GetFlags(static_cast<const AnimRecord*>(n.animRecord)) & 0x2) == 0) {
        return;
    }
    // A reversed animation runs from its last frame down, so its end is time 0 rather than the
    // usual end test.
    if ((d->flagsA & VIS_A_REVERSED) != 0 ? n.animTime == 0 : Obj_IsAnimAtEnd(&n)) {
        r.alive = 0;
    }
}

// Kinds 2, 4 and 8: the colour into the fade colour or the environment colour.
void ColourStep(VisEffect& r, bool fade) {
    const VisColourDef* d = ColourDef(r);
    const VisColourTracks* t = d != nullptr ? d->tracks[0] : nullptr;
    if (t == nullptr) {
        return;
    }
    // Opaque white stands when the tracks entry has neither a track nor a primary colour.
    std::uint8_t c[4] = {255, 255, 255, 255};
    if (t->track != nullptr) {
        // A period of 30 shows colours for ages 0 to 29 and ends at age 30. Returning before the
        // write leaves the previous colour in place.
        if (r.age == t->track->period) {
            r.alive = 0;
            return;
        }
        const std::int32_t i = t->track->period != 0 ? r.age % t->track->period : r.age;
        VisTrack_Colour(t->track, t->primary, i, c);
    } else if (t->primary != nullptr) {
        std::memcpy(c, t->primary, 4);
    }
    // For a fade the fourth byte is the strength of the fade, not an alpha of the record.
    if (fade) {
        BattleScene& s = gBattleScene;
        s.fadeColour[0] = c[0];
        s.fadeColour[1] = c[1];
        s.fadeColour[2] = c[2];
        s.fadeAmount = c[3];
    } else {
        std::memcpy(r.environment, c, 4);
    }
}

void ActorColourStep(VisEffect& r) {
    Port_SetBeamPhase(kPrimaryPhase, kPrimaryOrigin);
    const VisColourDef* d = ColourDef(r);
    const VisColourTracks* t = d != nullptr ? d->tracks[0] : nullptr;
    if (t == nullptr || t->track == nullptr) {
        return;
    }
    // Freezing stops VisEffect_TickAll from advancing the age, so the colour at freezeAge is held
    // and the end below is not reached until the record is unfrozen. A freezeAge of 0 means no
    // freeze.
    if (d->freezeAge != 0 && r.age == d->freezeAge) {
        r.flags |= VIS_FROZEN | VIS_POINT_SIZES;
    }
    const std::int32_t period = t->track->period;
    if (r.age == period) {
        r.alive = 0;
        return;
    }
    const std::int32_t i = period != 0 ? r.age % period : r.age;
    std::uint8_t p[4] = {255, 255, 255, 255};
    std::uint8_t e[4] = {255, 255, 255, 255};
    ColourAt(t->track, t->primary, i, p);
    ColourAt(t->track, t->environment, i, e);
    if (r.actor != nullptr) {
        Obj_SetPrimColor(&r.actor->body, p[0], p[1], p[2], p[3]);
        // The body's alpha comes from the environment colour; the primary colour's fourth byte
        // goes in with the tint above.
        Obj_SetAlpha(&r.actor->body, e[3]);
    }
}

void LightColourStep(VisEffect& r) {
    const VisColourDef* d = ColourDef(r);
    if (d == nullptr) {
        return;
    }
    if (d->freezeAge != 0 && r.age == d->freezeAge) {
        r.flags |= VIS_FROZEN | VIS_POINT_SIZES;
    }
    bool running = false;
    // The three lights have tracks of their own length. With periods 10 and 20, at age 15 the
    // first holds its entry 9 while the second reads entry 15; at age 20 neither runs and the
    // record ends.
    for (int light = 0; light < 3; ++light) {
        const VisColourTracks* t = d->tracks[light];
        if (t == nullptr || t->track == nullptr) {
            continue;
        }
        const std::int32_t period = t->track->period;
        // The std::max keeps the modulo from dividing by zero. A period of 0 leaves i at -1, which
        // is raised to 0 before the lookup.
        const std::int32_t i = r.age <= period - 1 ? r.age % std::max(period, 1) : period - 1;
        running = running || r.age <= period - 1;
        std::uint8_t c[4] = {255, 255, 255, 255};
        ColourAt(t->track, t->primary, std::max(i, 0), c);
        std::memcpy(gVisualDriver.lights[light], c, 3);
    }
    if (!running) {
        r.alive = 0;
    }
}

// Sends the record to the work for its kind. Kind 3 falls to the default and has no work of its
// own here.
void KindWork(VisEffect& r) {
    switch (r.kind) {
    case 0:
        ApplyToShape(r);
        CheckShapeEnd(r);
        break;
    case 1:
    case 7:
        // These two kinds do not step until VisEffect_TickAll has cleared the delay, so their
        // tracks first run once the wait is over.
        if ((r.flags & VIS_DELAYED) == 0) {
            ApplyToShape(r);
        }
        break;
    case 2:
        ColourStep(r, true);
        break;
    case 4:
        if (r.shape != nullptr) {
            // Moved again on each update so the shape stays 50 units along the view as the camera
            // moves.
            BattleVis_PointAlongView(&r.shape->node.position, 50.0f);
        }
        ColourStep(r, false);
        break;
    case 5:
        ActorColourStep(r);
        break;
    case 6:
        LightColourStep(r);
        break;
    case 8:
        ColourStep(r, false);
        break;
    default:
        break;
    }
}

// The release of an actor's attached records; `keep` spares the records it names.
template <typename Keep>
void Release(BattleActor* actor, Keep keep) {
    ForEachInUse([&](VisEffect& r) {
        // Only shape kinds can be spared, since keep judges by model. An attached colour record of
        // this actor is released in every case.
        if (r.actor != actor || (r.flags & VIS_ATTACHED) == 0 || (IsShapeKind(r) && keep(ShapeModel(r)))) {
            return;
        }
        // The record is let go, not freed: once unfrozen it ages again and ends by its own rules,
        // and VisEffect_ClearAll no longer passes over it.
        r.flags &= ~static_cast<std::uint32_t>(VIS_ATTACHED | VIS_FROZEN);
        // These records end at the next VisEffect_UpdateAll. The node is switched off at once so
        // the shape does not linger until then.
        if ((r.flags & VIS_HIDE_ON_RELEASE) != 0) {
            r.alive = 0;
            if (r.shape != nullptr) {
                r.shape->node.node.flags &= static_cast<std::uint8_t>(~SCENE_NODE_ACTIVE);
            }
        }
    });
}

// Type 0 gives model 211, type 1 gives 317 and any other type gives 18.
std::int16_t StatusModel(std::int32_t type) {
    return type == 0 ? kUndergroundModel : type == 1 ? kStatusModel : kRestModel;
}

} // namespace

extern "C" {

// One heap block of records with a cursor marking where the next search for a free slot begins.
VisEffectPool gVisEffects;
VisShape gVisShapes[VIS_SHAPES];
SceneNode gVisShapeGroup;
// Slots through which one record passes a point to others: anchor mode 0 writes them and mode 1
// reads them.
Vec3f gVisPublishedPoints[VIS_PUBLISHED_POINTS];
// A single point shared by the whole battle, written for VIS_B_SAVE_POINT and read for
// VIS_B_USE_SAVED; the latest writer wins.
Vec3f gVisSavedPoint;

// Returns 0 when the heap has no room. The record pointer is then null, and the pool walks and
// VisEffect_Alloc quietly do nothing.
int32_t VisEffect_InitPool(void) {
    gVisEffects.cursor = 0;
    gVisEffects.records = static_cast<VisEffect*>(Heap_Alloc(sizeof(VisEffect) * VIS_EFFECT_RECORDS, 0));
    if (gVisEffects.records == nullptr) {
        return 0;
    }
    std::memset(static_cast<void*>(gVisEffects.records), 0, sizeof(VisEffect) * VIS_EFFECT_RECORDS);
    return 1;
}

// Leaves kind, def, anchorId, visualId, scaleKey, scaleRate, growth and speedPercent alone. A
// reused slot still holds the former owner's values there, so whoever allocates the record must
// fill in those it relies on.
void VisEffect_InitRecord(VisEffect* r) {
    r->inUse = 1;
    r->alive = 1;
    r->next = nullptr;
    r->link = nullptr;
    r->actor = nullptr;
    r->shape = nullptr;
    r->flags = 0;
    r->scale = r->baseScale = 1.0f;
    r->position = r->offset = r->anchor = r->motion = r->speedVector = Vec3f{0.0f, 0.0f, 0.0f};
    r->speed = 0.0f;
    r->rise = 0;
    r->trackSpeed = 0;
    std::memset(r->angles, 0, sizeof r->angles);
    std::memset(r->angleSpeeds, 0, sizeof r->angleSpeeds);
    r->age = r->scaleKeyStart = r->delay = r->fadeCounter = 0;
    // Colours start as opaque white, which gives a fade full alpha to descend from.
    std::memset(r->primary, 255, sizeof r->primary);
    std::memset(r->environment, 255, sizeof r->environment);
}

// Returns null when every slot is taken or the pool was never created, so callers must check.
VisEffect* VisEffect_Alloc(void) {
    VisEffect* records = Records();
    if (records == nullptr) {
        return nullptr;
    }
    // Looks at each slot once, starting at the cursor and wrapping at the end of the pool.
    for (int n = 0, i = gVisEffects.cursor; n < VIS_EFFECT_RECORDS; ++n, i = (i + 1) % VIS_EFFECT_RECORDS) {
        if (records[i].inUse == 0) {
            VisEffect_InitRecord(&records[i]);
            // The next search starts behind this slot, so a slot freed a moment ago tends to be
            // reused late. After the last slot the cursor returns to 0.
            gVisEffects.cursor = (i + 1) % VIS_EFFECT_RECORDS;
            return &records[i];
        }
    }
    return nullptr;
}

// Does not give back the shape; FreeRecord is the path that does both.
void VisEffect_Free(VisEffect* r) {
    r->flags = 0;
    r->alive = 0;
    // link is the address of the pointer that leads to this record, so it can be unlinked without
    // knowing the list head or searching for it.
    if (r->link != nullptr) {
        *r->link = r->next;
    }
    if (r->next != nullptr) {
        // The following record must now point back to whatever led here, or its own removal would
        // write through a stale address.
        r->next->link = r->link;
    }
    r->next = nullptr;
    r->link = nullptr;
    r->inUse = 0;
}

void VisEffect_ClearAll(int32_t all) {
    const BattleEvent* shown = gBattleShownEvent;
    // While one of these four moves is the shown event, the clear is forced to a full one,
    // whatever the caller asked for.
    if (shown != nullptr && (shown->move == 39 || shown->move == 43 || shown->move == 134 || shown->move == 184)) {
        all = 1;
    }
    std::memset(gVisualDriver.lights, 255, sizeof gVisualDriver.lights);
    // The screen fade and actor tints are reset for exactly 1, while the loop below takes any
    // nonzero value as leave to free persistent records.
    if (all == 1) {
        BattleScene& s = gBattleScene;
        s.fadeColour[0] = s.fadeColour[1] = s.fadeColour[2] = 255;
        s.fadeAmount = 0;
        for (BattleActor* a : gBattleActors) {
            if (a != nullptr) {
                Obj_SetPrimColor(&a->body, 255, 255, 255, 0);
                Obj_SetAlpha(&a->body, 255);
            }
        }
    }
    ForEachInUse([all](VisEffect& r) {
        // Attached records survive even a full clear; they must be released from their actor
        // first.
        if ((r.flags & VIS_ATTACHED) == 0 && (all != 0 || (r.flags & VIS_PERSISTENT) == 0)) {
            FreeRecord(r);
        }
    });
}

// Counts delayed and frozen records too, and those marked dead but not yet freed.
int32_t VisEffect_CountActive(void) {
    int32_t n = 0;
    ForEachInUse([&n](VisEffect&) { ++n; });
    return n;
}

int32_t VisEffect_CountInUse(void) {
    return VisEffect_CountActive();
}

void VisEffect_TickAll(void) {
    ForEachInUse([](VisEffect& r) {
        if ((r.flags & VIS_DELAYED) != 0) {
            // With a delay of 3 the flag clears on the third call and the age stays 0 until the
            // fourth, so the record's first active update still sees age 0.
            if (r.delay > 0) {
                --r.delay;
            }
            if (r.delay == 0) {
                r.flags &= ~static_cast<std::uint32_t>(VIS_DELAYED);
                const VisEffectDef* d = EffectDef(r);
                // A shape without a model keeps its node switched off, as there is nothing to
                // show.
                if (r.shape != nullptr && d != nullptr && d->shape != nullptr && d->shape->model != 0) {
                    r.shape->node.node.flags |= SCENE_NODE_ACTIVE;
                    if (d->shape->anim != 0) {
                        r.shape->node.node.byteA |= OBJ_FLAG_ANIMATE;
                    }
                }
            }
        } else if ((r.flags & VIS_FROZEN) == 0) {
            ++r.age;
        }
    });
}

void VisEffect_UpdateAll(void) {
    ForEachInUse([](VisEffect& r) {
        KindWork(r);
        // Checked straight after the record's own work, so one that ended in this pass is freed
        // before the next slot runs.
        if (VisEffect_IsFinished(&r) != 0) {
            FreeRecord(r);
        }
    });
}

void VisEffect_ReleasePhaseWaiters(void) {
    ForEachInUse([](VisEffect& r) {
        if ((r.flags & VIS_WAIT_PHASE) != 0) {
            // VIS_WAIT_PHASE itself stays set, so a record that freezes again is let go by the
            // next call as well.
            r.flags &= ~static_cast<std::uint32_t>(VIS_FROZEN);
        }
    });
}

void VisEffect_SetFlags(VisEffect* r, uint32_t mask) {
    r->flags |= mask;
}

void VisEffect_ClearFlags(VisEffect* r, uint32_t mask) {
    r->flags &= ~mask;
}

void VisEffect_ToggleFlags(VisEffect* r, uint32_t mask) {
    r->flags ^= mask;
}

// One matching bit of the mask is enough; a mask of 0 gives 0.
int32_t VisEffect_TestFlags(const VisEffect* r, uint32_t mask) {
    return (r->flags & mask) != 0 ? 1 : 0;
}

// All bits of the mask must be clear, making this the exact opposite of VisEffect_TestFlags.
int32_t VisEffect_TestFlagsClear(const VisEffect* r, uint32_t mask) {
    return (r->flags & mask) == 0 ? 1 : 0;
}

// Only marks the record. It keeps its slot and shape until VisEffect_UpdateAll frees it, so the
// pointer stays valid up to then.
void VisEffect_Kill(VisEffect* r) {
    r->alive = 0;
}

int32_t VisEffect_IsFinished(const VisEffect* r) {
    // A record that nothing else ends is retired at age 255 unless it is persistent. The ground
    // limit ends a record once its height is at or below 0.
    return r->alive == 0 || (r->age == 255 && (r->flags & VIS_PERSISTENT) == 0) ||
                   ((r->flags & VIS_GROUND_LIMIT) != 0 && r->position.y <= 0.0f)
               ? 1
               : 0;
}

void VisEffect_ReleaseForActor(BattleActor* actor) {
    Release(actor, [](std::int16_t) { return false; });
}

void VisEffect_ReleaseForActorChecked(BattleActor* actor) {
    const BattleSnapshot& s = *Actor_ShownSide(Actor_Side(actor));
    const auto status = static_cast<std::uint8_t>(s.status);
    Release(actor, [&](std::int16_t model) {
        // An attached shape stays while the shown side still has the matching state: one shared
        // bit is enough for the rest model, but the pose model needs the whole status byte to be
        // equal.
        return (model == kRestModel && (status & ACTOR_STATUS_REST_BITS) != 0) ||
               (model == kStatusModel && status == ACTOR_STATUS_POSE) ||
               (model == kUndergroundModel && (s.displayFlags & BATTLE_SHOW_UNDERGROUND) != 0);
    });
}

void VisEffect_ReleaseExceptCode211(BattleActor* actor) {
    Release(actor, [](std::int16_t model) { return model == kUndergroundModel; });
}

void VisEffect_HideStatusShape(BattleActor* actor, int32_t type) {
    const std::int16_t model = StatusModel(type);
    ForEachInUse([&](VisEffect& r) {
        if (r.actor != actor || !IsShapeKind(r) || ShapeModel(r) != model) {
            return;
        }
        // Type 2 is hidden through a flag on the record, the others through their scene node.
        // VisEffect_ShowStatusShape must undo it the same way.
        if (type == 2) {
            r.flags |= VIS_HIDDEN;
        } else if (r.shape != nullptr) {
            r.shape->node.node.flags &= static_cast<std::uint8_t>(~SCENE_NODE_ACTIVE);
        }
    });
}

// Shows the first matching record in slot order and stops there, whereas VisEffect_HideStatusShape
// acts on every match.
void VisEffect_ShowStatusShape(BattleActor* actor, int32_t type) {
    const std::int16_t model = StatusModel(type);
    VisEffect* records = Records();
    for (int i = 0; records != nullptr && i < VIS_EFFECT_RECORDS; ++i) {
        VisEffect& r = records[i];
        if (r.inUse == 0 || r.actor != actor || ShapeModel(r) != model) {
            continue;
        }
        if (type == 2) {
            r.flags &= ~static_cast<std::uint32_t>(VIS_HIDDEN);
            return;
        }
        // A match without a shape is passed over and the search goes on.
        if (r.shape != nullptr) {
            r.shape->node.node.flags |= SCENE_NODE_ACTIVE;
            return;
        }
    }
}

// The percentage that scales both size and motion; without an actor it is 100, so nothing changes.
int32_t VisEffect_SizePercent(const VisEffect* r) {
    if (r->actor == nullptr) {
        return 100;
    }
    const VisEffectDef* d = EffectDef(*r);
    if ((A(d) & VIS_A_REACTION_POINT) != 0) {
        return Actor_VisualPointByte(r->actor, r->visualId, ACTOR_POINT_KIND);
    }
    return r->actor->originKind;
}

void VisEffect_ApplySizeToScale(VisEffect* r, const VisEffectDef* def) {
    const bool plain = (r->flags & VIS_SCREEN_SPACE) != 0 || r->actor == nullptr ||
                       (A(def) & (VIS_A_NO_SIZE | VIS_A_NO_SIZE_AT_ALL)) != 0;
    // A base scale of 1.2 on an actor of 150 percent gives 1.8. Screen-space records, those
    // without an actor and those flagged to ignore size keep the base scale.
    r->scale = r->baseScale * (plain ? 1.0f : static_cast<float>(VisEffect_SizePercent(r)) * 0.01f);
}

void VisEffect_Step(VisEffect* r) {
    const VisEffectDef* d = EffectDef(*r);
    if (d == nullptr) {
        return;
    }
    // Without this flag the anchor keeps the value taken when the shape was allocated.
    if ((d->flagsA & VIS_A_FOLLOW_ANCHOR) != 0) {
        VisEffect_UpdateAnchor(r);
    }
    if ((d->flagsA & VIS_A_CAMERA_ANCHOR) != 0) {
        BattleVis_PointAlongView(&r->anchor, d->shape != nullptr ? d->shape->cameraDistance : 0.0f);
    }
    if (d->instances != nullptr && d->instances->scaleKeys != nullptr) {
        // scaleKey must select an entry of this definition's keys. An entry with step 0 leaves the
        // scale alone.
        const VisScaleKey& key = d->instances->scaleKeys[r->scaleKey];
        if (key.step != 0) {
            // Targets and steps are thousandths: from 1.0, target 1500 and step 100 reach 1.5 in
            // five frames.
            if (r->age >= key.start) {
                r->baseScale = ApproachF(r->baseScale, static_cast<float>(key.target) * 0.001f,
                                         std::fabs(static_cast<float>(key.step) * 0.001f));
            }
            // Done even before the key starts, so the scale follows a change in the actor's size.
            VisEffect_ApplySizeToScale(r, d);
        }
    }
    Motion(*r, d);
    // Set after Motion so that the camera's yaw replaces whatever the yaw track produced.
    if ((d->flagsA & VIS_A_FACE_CAMERA) != 0) {
        r->angles[1] = static_cast<std::uint16_t>(BattleVis_GetBackYaw());
    }
    if (const VisShapeRecord* s = d->shape; s != nullptr) {
        // At endAge the record is either frozen, holding its last state, or ended. An endAge of 0
        // means no end in the second case.
        if ((d->flagsA & VIS_A_FREEZE_AT_END) != 0) {
            if (r->age == s->endAge) {
                r->flags |= VIS_FROZEN;
            }
        } else if (s->endAge != 0 && r->age == s->endAge) {
            r->alive = 0;
        }
        if (const VisColourTracks* c = s->colours; c != nullptr) {
            Port_SetBeamPhase(kPrimaryPhase, kPrimaryOrigin);
            const std::int32_t period = c->track != nullptr ? c->track->period : 1;
            // The colours do not loop here: with period 16, age 40 is held at entry 15. Without a
            // track the period counts as 1 and the first colour is used throughout.
            const std::int32_t i = period > 0 ? std::min<std::int32_t>(r->age, period - 1) % period : 0;
            if (c->primary != nullptr) {
                VisTrack_Colour(c->track, c->primary, i, r->primary);
            }
            if (c->environment != nullptr) {
                VisTrack_Colour(c->track, c->environment, i, r->environment);
            }
        }
        // Must follow the colour tracks, which write all four bytes and would otherwise overwrite
        // the alpha set by the ramp.
        if (s->alpha != nullptr) {
            Alpha(*r, d, *s->alpha);
        }
    }
}

void VisEffect_UpdateAnchor(VisEffect* r) {
    const VisEffectDef* d = EffectDef(*r);
    const std::uint32_t a = A(d);
    const VisAnchorRecord* ar = d != nullptr && d->motion != nullptr ? d->motion->anchor : nullptr;
    // A published point is taken as it is, so none of the adjustments below apply. An index out of
    // range leaves the anchor unchanged.
    if (ar != nullptr && ar->mode == 1) {
        if (ar->index >= 0 && ar->index < VIS_PUBLISHED_POINTS) {
            r->anchor = gVisPublishedPoints[ar->index];
        }
        return;
    }
    BattleActor* actor = r->actor;
    if ((a & VIS_A_ORIGIN_ANCHOR) != 0) {
        r->anchor = Vec3f{0.0f, 0.0f, 0.0f};
    } else if ((a & VIS_A_START_X_ANCHOR) != 0) {
        r->anchor = Vec3f{actor != nullptr ? static_cast<float>(Actor_FacingSign(actor)) * -150.0f : 0.0f, 0.0f, 0.0f};
    } else if (actor != nullptr) {
        if ((a & VIS_A_FOCUS_ANCHOR) != 0) {
            Actor_FocusPoint(actor, &r->anchor);
        } else {
            const std::uint16_t id = (a & VIS_A_ANCHOR_100) != 0 ? 100 : r->anchorId;
            // An actor whose body lacks the requested anchor falls back to its focus point.
            if (Obj_GetAnchor(&actor->body, id, &r->anchor) == nullptr) {
                Actor_FocusPoint(actor, &r->anchor);
            }
        }
        if ((a & VIS_A_ANCHOR_Y0) != 0) {
            r->anchor.y = 0.0f;
        } else if ((a & VIS_A_ANCHOR_ABOVE_BASE) != 0) {
            r->anchor.y = Actor_GetAnchorHeightAboveBase(actor);
        }
    }
    // For a side shown underground this replaces the point chosen above with one at the body
    // itself, unless the definition opts out.
    if (actor != nullptr && (Actor_ShownSide(Actor_Side(actor))->displayFlags & BATTLE_SHOW_UNDERGROUND) != 0 &&
        (B(d) & VIS_B_NO_SIDE_ANCHOR) == 0 && (a & VIS_A_ANCHOR_Y0) == 0) {
        r->anchor.x = actor->body.position.x;
        r->anchor.z = actor->body.position.z;
        const float height = actor->framing.focus.y - actor->framing.groundHeight;
        // The height is the body's own plus the focus height above ground, cut at 30. With a focus
        // height of 60, a body at -45 gives 15 and a body at 0 gives 30.
        r->anchor.y = std::min(actor->body.position.y + height, 30.0f);
        if ((a & VIS_A_ANCHOR_ABOVE_BASE) != 0) {
            r->anchor.y = 0.0f;
        }
    }
    // Comes last so the saved point wins over every other choice. The record's own offset is
    // dropped because the saved point already contains the saver's offset.
    if ((B(d) & VIS_B_USE_SAVED) != 0) {
        r->offset = Vec3f{0.0f, 0.0f, 0.0f};
        r->anchor = gVisSavedPoint;
    }
}

// Adds the position of the first carrier on the same side to the offset. It accumulates, so
// calling it twice for one record would shift it twice; with no carrier nothing changes.
void VisEffect_FollowCarrier(VisEffect* r) {
    VisEffect* records = Records();
    for (int i = 0; records != nullptr && i < VIS_EFFECT_RECORDS; ++i) {
        const VisEffect& c = records[i];
        if (c.inUse != 0 && (A(EffectDef(c)) & VIS_A_CARRIER) != 0 &&
            (c.flags & VIS_OTHER_SIDE) == (r->flags & VIS_OTHER_SIDE)) {
            r->offset.x += c.position.x;
            r->offset.y += c.position.y;
            r->offset.z += c.position.z;
            return;
        }
    }
}

// Missing values read as 0, and a missing track means a constant taken from the first value.
int32_t VisTrack_Value(const VisKeyTrack* track, const int16_t* values, int32_t age) {
    if (values == nullptr) {
        return 0;
    }
    if (track == nullptr) {
        return values[0];
    }
    const Segment s = FindSegment(*track, age);
    if (track->interpolate == 0 || track->times == nullptr || track->count == 0) {
        return values[s.i];
    }
    return s.last ? values[s.i] : Interpolate(*track, s, values[s.i], values[s.i + 1]);
}

// Returns the segment index when two keys were blended and -1 otherwise. When values is null, out
// is left untouched, which is why callers preset a colour.
int32_t VisTrack_Colour(const VisKeyTrack* track, const uint8_t* values, int32_t age, uint8_t out[4]) {
    if (values == nullptr) {
        return -1;
    }
    if (track == nullptr) {
        std::memcpy(out, values, 4);
        return -1;
    }
    const Segment s = FindSegment(*track, age);
    const bool interpolates = track->interpolate != 0 && track->times != nullptr && track->count != 0;
    for (int c = 0; c < 4; ++c) {
        const std::int32_t a = values[4 * s.i + c];
        // Each key holds four bytes, so the second channel of key 2 is at 4 * 2 + 1 = 9.
        out[c] = static_cast<std::uint8_t>(!interpolates || s.last ? a : Interpolate(*track, s, a, values[4 * (s.i + 1) + c]));
    }
    if (interpolates && !s.last) {
        Port_SetBeamPhase(static_cast<std::uint32_t>(static_cast<std::int16_t>(s.t)), kBeamOrigin);
        return s.i;
    }
    return -1;
}

// ---- Shapes -------------------------------------------------------------------------------------

int32_t VisShape_InitPool(void) {
    SceneGroup_Create(nullptr, &gVisShapeGroup);
    for (VisShape& s : gVisShapes) {
        s = VisShape{};
        const Vec3f origin{0.0f, 0.0f, 0.0f};
        const Vec3s upright{0, 0, 0};
        const Vec3f unit{1.0f, 1.0f, 1.0f};
        SceneNode_CreateObject(nullptr, &s.node, -1, &origin, &upright, &unit);
        s.node.id = 0xFFFF;
        SceneGroup_AddNode(&gVisShapeGroup, &s.node.node);
        s.node.node.flags &= static_cast<std::uint8_t>(~SCENE_NODE_ACTIVE);
    }
    return 1;
}

VisShape* VisShape_Alloc(void) {
    for (VisShape& s : gVisShapes) {
        if (s.inUse == 0) {
            s.inUse = 1;
            return &s;
        }
    }
    DebugPrint("Can't Alloc Hms Effect Dynamic");
    return nullptr;
}

// Searches by address, so a pointer that is not from this pool changes nothing.
void VisShape_Free(VisShape* shape) {
    for (VisShape& s : gVisShapes) {
        if (&s == shape) {
            s.inUse = 0;
            s.effect = nullptr;
            // Cleared so that the next effect to use this shape does not inherit the former
            // actor's marker bit.
            s.node.node.byteA &= static_cast<std::uint8_t>(~ACTOR_NODE_GROUND_MARKER);
            Obj_DetachModel(&s.node);
            return;
        }
    }
    DebugPrint("Can't Remove Hms Shape");
}

// Entry 0 means "none", and numbers outside the table also give null.
static void *EffectModel(std::int32_t n) {
    return n > 0 && n < EFFECT_MODEL_ENTRIES ? gEffectModelTable[n] : nullptr;
}

// The record's kind, definition, actor and offset must be set beforehand, since the anchor and
// model are worked out here. On failure it returns null and leaves the record as it was.
VisShape* VisShape_AllocForEffect(VisEmitter* /*emitter*/, VisEffect* r, uint8_t anchorId) {
    VisShape* shape = VisShape_Alloc();
    if (shape == nullptr) {
        return nullptr;
    }
    const VisEffectDef* d = EffectDef(*r);
    shape->effect = r;
    r->shape = shape;
    r->anchorId = anchorId;
    if ((A(d) & VIS_A_CAMERA_ANCHOR) != 0) {
        BattleVis_PointAlongView(&r->anchor, d != nullptr && d->shape != nullptr ? d->shape->cameraDistance : 0.0f);
    } else {
        VisEffect_UpdateAnchor(r);
    }
    SceneObject& n = shape->node;
    // Places the node now, so it does not appear where the shape's previous user left it before
    // the first update.
    n.position = Sum(*r);
    if ((B(d) & VIS_B_SAVE_POINT) != 0) {
        gVisSavedPoint = Vec3f{r->offset.x + r->anchor.x, r->offset.y + r->anchor.y, r->offset.z + r->anchor.z};
    }
    if (d != nullptr && d->motion != nullptr && d->motion->anchor != nullptr && d->motion->anchor->mode == 0) {
        const std::int16_t i = d->motion->anchor->index;
        if (i >= 0 && i < VIS_PUBLISHED_POINTS) {
            // Gives readers a usable point from the start; ApplyToShape later replaces it with an
            // anchor of the shape.
            gVisPublishedPoints[i] = r->anchor;
        }
    }
    if (const VisShapeRecord* s = d != nullptr ? d->shape : nullptr; s != nullptr) {
        if (s->model != 0) {
            VisShape_AttachModel(shape, s->model);
            if (r->actor != nullptr) {
                // Copies just this one bit from the actor's body and keeps the node's other bits.
                n.node.byteA = static_cast<std::uint8_t>((n.node.byteA & ~ACTOR_NODE_GROUND_MARKER) |
                                                         (r->actor->body.node.byteA & ACTOR_NODE_GROUND_MARKER));
            }
            if ((B(d) & VIS_B_LAYER3) != 0) {
                n.node.byteB = 3;
            }
        }
        if (s->anim != 0) {
            if ((A(d) & VIS_A_REVERSED) != 0) {
                VisShape_StartAnimationReversed(shape, s->anim);
            } else {
                VisShape_StartAnimation(shape, s->anim);
            }
        }
        if ((A(d) & VIS_A_LAST_FRAME) != 0) {
            VisShape_JumpToLastFrame(shape);
        }
    }
    n.alpha = r->primary[3];
    return shape;
}

// Uses neither the definition nor an anchor, so it suits the colour kinds. KindWork repeats the
// same placement for kind 4.
VisShape* VisShape_AllocFacingCamera(VisEffect* r) {
    VisShape* shape = VisShape_Alloc();
    if (shape == nullptr) {
        return nullptr;
    }
    shape->effect = r;
    r->shape = shape;
    BattleVis_PointAlongView(&shape->node.position, 50.0f);
    VisShape_AttachModel(shape, VIS_FACING_QUAD_MODEL);
    return shape;
}

void VisShape_SetAnimFrame(VisShape* shape, int32_t n) {
    Obj_SetAnimFrame(&shape->node, n);
}

void VisShape_AttachModel(VisShape* shape, int32_t n) {
    // The previous model is taken off first, so a shape can be given a new model at any time.
    Obj_DetachModel(&shape->node);
    Obj_AttachModel(&shape->node, 0, -1, static_cast<SceneNode*>(EffectModel(n)));
}

void VisShape_StartAnimation(VisShape* shape, int32_t n) {
    // A number without a table entry starts nothing, and whatever was playing is left as it was.
    if (void* anim = EffectModel(n); anim != nullptr) {
        Obj_PlayAnimRecord(&shape->node, static_cast<std::int16_t>(n), reinterpret_cast<std::uintptr_t>(anim), 0x10000);
    }
}

void VisShape_StartAnimationReversed(VisShape* shape, int32_t n) {
    if (void* anim = EffectModel(n); anim != nullptr) {
        Obj_PlayAnimRecord(&shape->node, static_cast<std::int16_t>(n), reinterpret_cast<std::uintptr_t>(anim), -0x10000);
        // Playing backward has to begin at the end; CheckShapeEnd then waits for time 0.
        VisShape_JumpToLastFrame(shape);
    }
}

void VisShape_JumpToLastFrame(VisShape* shape) {
    const std::int32_t count = Anim_GetFrameCount(static_cast<const AnimRecord*>(shape->node.animRecord));
    // Frames count from 0, so 24 frames end at 23; an empty animation stays at 0.
    Obj_SetAnimFrame(&shape->node, count > 0 ? count - 1 : 0);
}

} // extern "C"
