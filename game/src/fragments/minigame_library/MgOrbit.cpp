// Orbit cameras: the eye on its sphere, the eased move and the developers' free look.

#include "game/fragments/minigame_library/MgOrbit.h"

#include "game/core/Application.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_library/MgTween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

MgOrbitConstants gMgOrbitConstants;

namespace {

constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr float kFreeLookTurn = 5.0f;

float Mix(float from, float to, float k) {
    return from * k + to * (1.0f - k);
}

std::uint16_t ToAngle(float value) {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(std::llround(value * gMgOrbitConstants.floatToAngle)));
}

// The stored angle in the float unit, whole turns added or taken so that it lies within half a turn
// of where the move goes. A pitch below zero (the eye above the centre) is kept as nearly a whole
// turn; eased from there to another such pitch, or a yaw across zero, the eye would swing the long
// way round, under the floor.
float FromAngleToward(std::uint16_t angle, float to) {
    const float from = static_cast<float>(angle) * gMgOrbitConstants.angleToFloat;
    const float turn = 65536.0f * gMgOrbitConstants.angleToFloat;
    const float turns = std::round((to - from) / turn);
    return std::isfinite(turns) ? from + turns * turn : from;
}

// Unit length; a zero vector stays zero rather than turning into not-a-number.
Vec3f Unit(Vec3f v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length > 0.0f) {
        v.x /= length;
        v.y /= length;
        v.z /= length;
    }
    return v;
}

Vec3f Cross(const Vec3f& a, const Vec3f& b) {
    return Vec3f{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

extern "C" {

void MgOrbit_Init(MgOrbit* orbit, uint16_t pitch, uint16_t yaw, float x, float y, float z, float distance) {
    orbit->pitch = pitch;
    orbit->yaw = yaw;
    orbit->centre = Vec3f{x, y, z};
    orbit->distance = distance;
    orbit->moving = 0;
    orbit->counter = 0;
    orbit->frames = 1;
    MgOrbit_Place(orbit);
}

void MgOrbit_Place(MgOrbit* orbit) {
    const float cosPitch = Math_CosS(orbit->pitch);
    const float d = orbit->distance;
    orbit->eye.x = cosPitch * Math_SinS(orbit->yaw) * d + orbit->centre.x;
    orbit->eye.y = orbit->centre.y - Math_SinS(orbit->pitch) * d;
    orbit->eye.z = cosPitch * Math_CosS(orbit->yaw) * d + orbit->centre.z;
}

void MgOrbit_MoveTo(MgOrbit* orbit, int32_t frames, float x, float y, float z, float distance, float pitch,
                    float yaw) {
    orbit->fromCentre = orbit->centre;
    orbit->fromDistance = orbit->distance;
    orbit->fromPitch = FromAngleToward(orbit->pitch, pitch);
    orbit->fromYaw = FromAngleToward(orbit->yaw, yaw);
    orbit->toCentre = Vec3f{x, y, z};
    orbit->toDistance = distance;
    orbit->toPitch = pitch;
    orbit->toYaw = yaw;
    orbit->moving = 1;
    orbit->counter = 0;
    orbit->frames = frames;
}

void MgOrbit_Update(MgOrbit* orbit) {
    if ((orbit->moving & 1) == 0) {
        return;
    }
    const float k = MgTween_Ease(orbit->counter, orbit->frames, gMgOrbitConstants.degreesToAngle);
    orbit->centre = Vec3f{Mix(orbit->fromCentre.x, orbit->toCentre.x, k), Mix(orbit->fromCentre.y, orbit->toCentre.y, k),
                          Mix(orbit->fromCentre.z, orbit->toCentre.z, k)};
    orbit->distance = Mix(orbit->fromDistance, orbit->toDistance, k);
    orbit->pitch = ToAngle(Mix(orbit->fromPitch, orbit->toPitch, k));
    orbit->yaw = ToAngle(Mix(orbit->fromYaw, orbit->toYaw, k));
    MgOrbit_Place(orbit);
    const std::int32_t old = orbit->counter;
    orbit->counter = old + 1;
    if (old >= orbit->frames) {
        orbit->moving = 0;
    }
}

void MgOrbit_FreeLook(MgOrbit* orbit) {
    Game::Tell(&GameApplication::Enh_SuspendAnalogToDigital, 3u);
    const Vec3f forward =
        Unit(Vec3f{orbit->centre.x - orbit->eye.x, orbit->centre.y - orbit->eye.y, orbit->centre.z - orbit->eye.z});
    const Vec3f side = Unit(Cross(forward, Vec3f{0.0f, 1.0f, 0.0f}));
    const Vec3f up = Unit(Cross(side, forward));
    const PadState* pad = PadStatePtrs[0];
    if ((pad->held & kA) != 0) {
        orbit->distance = std::max(gMgOrbitConstants.minDistance, orbit->distance - pad->y);
    } else if ((pad->held & kB) != 0) {
        orbit->centre.x += up.x * pad->y + side.x * pad->x;
        orbit->centre.y += up.y * pad->y + side.y * pad->x;
        orbit->centre.z += up.z * pad->y + side.z * pad->x;
    } else {
        orbit->pitch = static_cast<std::uint16_t>(orbit->pitch + static_cast<std::int32_t>(-pad->y * kFreeLookTurn));
        orbit->yaw = static_cast<std::uint16_t>(orbit->yaw + static_cast<std::int32_t>(pad->x * kFreeLookTurn));
    }
    MgOrbit_Place(orbit);
}

} // extern "C"
