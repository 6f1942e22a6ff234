// Motion tweens: the three eased moves, the bob and its settle, and the sound points of a move.

#include "game/fragments/minigame_library/MgTween.h"

#include "game/audio/SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Runs timed moves of position, scale and rotation that share one flag word, plus a vertical bob
// that acts while no position move runs. The MoveTo, ScaleTo and RotateTo calls record both ends
// and raise a flag; each MgTween_Update then steps the raised moves, writes the caller's values
// and last checks the sound points against the new counters. MgTween_Init must come first, as it
// clears the flags and counters the rest read. The factors in gMgTweenConstants are read at use,
// so they must be set by then.
MgTweenConstants gMgTweenConstants;

namespace {

const MgTweenConstants& Data() {
    return gMgTweenConstants;
}

// Rounds and keeps the low 16 bits, so angles wrap: 65537 becomes 1 and -1 becomes 65535. The wide
// integer in between matters, because converting a negative or too large float straight to 16 bits
// is undefined.
std::uint16_t ToAngle(float value, float factor) {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(std::llround(value * factor)));
}

float ToFloat(std::int16_t angle) {
    return static_cast<float>(angle) * Data().angleToFloat;
}

std::int16_t FromFloat(float value) {
    return static_cast<std::int16_t>(ToAngle(value, Data().floatToAngle));
}

// One frame of a move: the counter steps and is held at the length, where the move stops; the ease
// of the new counter.
float Step(std::int32_t& counter, std::int32_t frames, std::uint32_t& flags, std::uint32_t flag) {
    // The test uses the count before this step, so the flag outlives the arrival by one update.
    // With 10 frames the tenth update reaches counter 10 and the end value; the eleventh holds 10
    // and clears the flag. With 0 frames the first update does both.
    const std::int32_t old = counter;
    counter = old + 1;
    if (old >= frames) {
        counter = frames;
        flags &= ~flag;
    }
    return MgTween_Ease(counter, frames, Data().degreesToAngle);
}

// k is the share of the start, not of the end: 0.25 between 8 and 16 gives 14.
float Mix(float from, float to, float k) {
    return from * k + to * (1.0f - k);
}

Vec3f Mix(const Vec3f& from, const Vec3f& to, float k) {
    return Vec3f{Mix(from.x, to.x, k), Mix(from.y, to.y, k), Mix(from.z, to.z, k)};
}

bool Same(const Vec3f& a, float x, float y, float z) {
    return a.x == x && a.y == y && a.z == z;
}

// A move from the start to the end over the frames; the bob stops.
void Start(MgTween* tween, Vec3f& from, Vec3f& to, std::int32_t& counter, std::int32_t& length, const Vec3f& start,
           const Vec3f& end, std::int32_t frames, std::uint32_t flags) {
    from = start;
    to = end;
    counter = 0;
    length = frames;
    // Added to the flags already there, so moves of the other two kinds go on.
    tween->flags |= flags;
    // A scale or a turn ends the bob too; z stays where the bob last put it.
    tween->bobFlags = 0;
}

// A sound point that plays once.
void PlayOnce(MgTween* tween, std::uint32_t flag, bool now, std::int32_t effect) {
    if ((tween->flags & flag) != 0 && now) {
        Sound_PlayEffect(effect);
        tween->flags &= ~flag;
    }
}

void Bob(MgTween* tween, Vec3f* position) {
    tween->bobRamp = std::min(tween->bobRamp + 1, tween->bobRampFrames);
    tween->bobFrames += 1;
    // With 20 ramp frames the fifth update gives r = 0.25, a quarter of the full rise and wave. A
    // ramp of 0 frames is at full size at once and must not reach the division.
    const float r = tween->bobRampFrames > 0
                        ? static_cast<float>(tween->bobRamp) / static_cast<float>(tween->bobRampFrames)
                        : 1.0f;
    tween->bobRise = tween->bobHeight * r;
    // Five degrees a frame make one wave in 72 frames. The remainder cuts in after 360 frames,
    // five whole waves, so z does not jump there.
    const float degrees = 5.0f * static_cast<float>(tween->bobFrames % 360);
    tween->bobWave = Math_SinS(ToAngle(degrees, Data().degreesToAngle)) * tween->bobAmplitude * r;
    position->z = tween->bobRise + tween->bobBase + tween->bobWave;
}

void Settle(MgTween* tween, Vec3f* position) {
    // Sinks by a fixed share of bobHeight; the step that passes bobBase is cut back to it and ends
    // the settling.
    position->z -= tween->bobHeight * Data().settleRate;
    if (position->z < tween->bobBase) {
        position->z = tween->bobBase;
        tween->bobFlags &= ~MG_TWEEN_SETTLING;
    }
}

void Sounds(MgTween* tween) {
    const std::uint32_t flags = tween->flags;
    // Halves round away from zero: 15 frames give 7.5 and the point falls at counter 8.
    const std::int32_t half = static_cast<std::int32_t>(std::lround(static_cast<float>(tween->posFrames) / 2.0f));
    PlayOnce(tween, MG_TWEEN_SOUND_HALF, tween->posCounter == half, MG_TWEEN_EFFECT_HALF);
    const std::int32_t point =
        static_cast<std::int32_t>(std::lround(static_cast<float>(tween->posFrames) * Data().soundFraction));
    PlayOnce(tween, MG_TWEEN_SOUND_FRACTION, tween->posCounter == point, MG_TWEEN_EFFECT_FRACTION);
    if ((flags & MG_TWEEN_MOVING) != 0) {
        // Due one update before the counter reaches the length, at 9 for 10 frames. A running
        // position move decides the end sound alone, then a rotation, then a scale.
        PlayOnce(tween, MG_TWEEN_SOUND_END, tween->posCounter + 1 == tween->posFrames, MG_TWEEN_EFFECT_END);
    } else if ((flags & MG_TWEEN_ROTATING) != 0) {
        PlayOnce(tween, MG_TWEEN_SOUND_END, tween->rotCounter + 1 == tween->rotFrames, MG_TWEEN_EFFECT_END);
    } else if ((flags & MG_TWEEN_SCALING) != 0) {
        PlayOnce(tween, MG_TWEEN_SOUND_END, tween->scaleCounter + 1 == tween->scaleFrames, MG_TWEEN_EFFECT_END);
    } else {
        // With every move over the end sound can no longer come (a one-frame move never reaches it);
        // left set it would keep the tween looking busy for good.
        tween->flags &= ~MG_TWEEN_SOUND_END;
    }
    // Not a one-time point: a 10-frame turn starts the effect in nine updates, at counters 1 to 9.
    if ((flags & MG_TWEEN_ROTATING) != 0 && (flags & MG_TWEEN_SOUND_SPIN) != 0 &&
        tween->rotCounter < tween->rotFrames) {
        Sound_PlayEffect(MG_TWEEN_EFFECT_SPIN);
    }
    PlayOnce(tween, MG_TWEEN_SOUND_TURN, (flags & MG_TWEEN_ROTATING) != 0, MG_TWEEN_EFFECT_TURN);
}

} // namespace

extern "C" {

// Half a cosine wave from 1 at m = 0 down to 0 at m = n, flat at both ends so a move starts and
// stops gently. A quarter of the way, at 45 degrees, it gives about 0.85, so some 15 percent of
// the path is done. A length of 0 or less gives 0, the end value at once.
float MgTween_Ease(int32_t m, int32_t n, float degreesToAngle) {
    if (n <= 0) {
        return 0.0f;
    }
    const float degrees = 180.0f * static_cast<float>(m) / static_cast<float>(n);
    return (1.0f + Math_CosS(ToAngle(degrees, degreesToAngle))) / 2.0f;
}

int32_t MgTween_Init(MgTween* tween, const Vec3f* position, const Vec3f* scale, const Vec3s* rotation) {
    tween->posFrom = *position;
    tween->scaleFrom = *scale;
    tween->rotFrom = Vec3f{ToFloat(rotation->x), ToFloat(rotation->y), ToFloat(rotation->z)};
    tween->posCounter = 0;
    tween->scaleCounter = 0;
    tween->rotCounter = 0;
    tween->posFrames = 1;
    tween->scaleFrames = 1;
    tween->rotFrames = 1;
    tween->flags = 0;
    tween->bobFlags = 0;
    return 1;
}

void MgTween_MoveTo(MgTween* tween, const Vec3f* from, int32_t frames, uint32_t soundFlags, float x, float y,
                    float z) {
    // A target equal to from changes nothing at all: no sound is armed, and a running move or bob
    // goes on.
    if (!Same(*from, x, y, z)) {
        Start(tween, tween->posFrom, tween->posTo, tween->posCounter, tween->posFrames, *from, Vec3f{x, y, z}, frames,
              soundFlags | MG_TWEEN_MOVING);
    }
}

void MgTween_ScaleTo(MgTween* tween, const Vec3f* from, int32_t frames, uint32_t soundFlags, float x, float y,
                     float z) {
    if (!Same(*from, x, y, z)) {
        Start(tween, tween->scaleFrom, tween->scaleTo, tween->scaleCounter, tween->scaleFrames, *from, Vec3f{x, y, z},
              frames, soundFlags | MG_TWEEN_SCALING);
    }
}

void MgTween_RotateTo(MgTween* tween, const Vec3s* from, int32_t frames, uint32_t soundFlags, float x, float y,
                      float z) {
    if (from->x == FromFloat(x) && from->y == FromFloat(y) && from->z == FromFloat(z)) {
        return;
    }
    // The target is kept as an unwrapped float, so the turn follows the plain numeric way from
    // start to end, not the shorter way round.
    Start(tween, tween->rotFrom, tween->rotTo, tween->rotCounter, tween->rotFrames,
          Vec3f{ToFloat(from->x), ToFloat(from->y), ToFloat(from->z)}, Vec3f{x, y, z}, frames,
          soundFlags | MG_TWEEN_ROTATING);
}

void MgTween_StartBob(MgTween* tween, int32_t rampFrames, float base, float height, float amplitude) {
    // Lets a caller ask for the bob every frame without restarting its ramp. A settling bob passes
    // this test and starts anew.
    if ((tween->bobFlags & MG_TWEEN_BOBBING) != 0) {
        return;
    }
    tween->bobFrames = 0;
    tween->bobRamp = 0;
    tween->bobRampFrames = rampFrames;
    tween->bobFlags = MG_TWEEN_BOBBING;
    tween->bobBase = base;
    tween->bobHeight = height;
    tween->bobAmplitude = amplitude;
}

void MgTween_SettleBob(MgTween* tween) {
    if ((tween->bobFlags & MG_TWEEN_BOBBING) != 0 && (tween->bobFlags & MG_TWEEN_SETTLING) == 0) {
        // The assignment drops the bobbing flag as well, so Settle takes over from the height Bob
        // left.
        tween->bobFlags = MG_TWEEN_SETTLING;
    }
}

void MgTween_StopBob(MgTween* tween) {
    tween->bobFlags = 0;
}

void MgTween_Update(MgTween* tween, Vec3f* position, Vec3f* scale, Vec3s* rotation) {
    if ((tween->flags & MG_TWEEN_MOVING) != 0) {
        const float k = Step(tween->posCounter, tween->posFrames, tween->flags, MG_TWEEN_MOVING);
        *position = Mix(tween->posFrom, tween->posTo, k);
    } else {
        // These points hang on the position counter, which stands still without a position move,
        // so they are dropped.
        tween->flags &= ~(MG_TWEEN_SOUND_HALF | MG_TWEEN_SOUND_FRACTION);
    }
    if ((tween->flags & MG_TWEEN_SCALING) != 0) {
        const float k = Step(tween->scaleCounter, tween->scaleFrames, tween->flags, MG_TWEEN_SCALING);
        *scale = Mix(tween->scaleFrom, tween->scaleTo, k);
    }
    if ((tween->flags & MG_TWEEN_ROTATING) != 0) {
        const float k = Step(tween->rotCounter, tween->rotFrames, tween->flags, MG_TWEEN_ROTATING);
        const Vec3f r = Mix(tween->rotFrom, tween->rotTo, k);
        *rotation = Vec3s{FromFloat(r.x), FromFloat(r.y), FromFloat(r.z)};
    } else {
        tween->flags &= ~(MG_TWEEN_SOUND_SPIN | MG_TWEEN_SOUND_TURN);
    }
    // Tested after the step, so a bob asked for during a move begins in the update where the
    // move's flag falls, and its z replaces the one just written.
    if ((tween->flags & MG_TWEEN_MOVING) == 0) {
        if ((tween->bobFlags & MG_TWEEN_BOBBING) != 0) {
            Bob(tween, position);
        } else if ((tween->bobFlags & MG_TWEEN_SETTLING) != 0) {
            Settle(tween, position);
        }
    }
    Sounds(tween);
}

} // extern "C"
