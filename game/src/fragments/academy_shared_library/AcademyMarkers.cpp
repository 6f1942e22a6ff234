// The academy's bursts: three slots of sixteen flying, falling and fading copies of one picture.

#include "game/fragments/academy_shared_library/AcademyMarkers.h"

#include "../../graphics/DisplayWords.h"
#include "AcademyLibAccess.h"
#include "game/core/GameMath.h"
#include "game/fragments/academy_shared_library/AcademyLibrary.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

AcademyMarker gAcademyMarkers[ACADEMY_MARKER_SLOTS] = {};

namespace {

using namespace AcademyLibDetail;
using Game::Put;

constexpr std::int32_t kOneTexel = 1024;
// Particle k leaves at 11.25 degrees plus k sixteenths of a turn.
constexpr std::uint16_t kFirstAngle = 0x800;
constexpr std::uint16_t kAngleStep = 0x1000;
constexpr float kSmallestScale = 0.001f;

// A constant of the library's data, or the library's own value while it is 0 or not there.
template <typename T>
T Constant(std::uint32_t address, T fallback) {
    const auto* value = static_cast<const T*>(LiftedData(address));
    return value != nullptr && *value != T{} ? *value : fallback;
}

void DrawParticles(const AcademyMarker& m) {
    CallLibraryList(gAcademyLibData.markerList);
    Put(kSetPrimColor, Game::Rgba(m.colour1[0], m.colour1[1], m.colour1[2], static_cast<std::uint8_t>(m.alpha)));
    Put(kSetEnvColor, Game::Rgba(m.colour2[0], m.colour2[1], m.colour2[2], 255));
    Image_LoadTexture(m.picture);
    for (const AcademyParticle& p : m.particles) {
        if (p.scaleX <= kSmallestScale || p.scaleY <= kSmallestScale) {
            continue;
        }
        const float w = static_cast<float>(m.picture->width) * p.scaleX;
        const float h = static_cast<float>(m.picture->height) * p.scaleY;
        // Cut at the screen's edges with the origin moved by what is cut off.
        Gfx_DrawTexRect(static_cast<std::int32_t>(p.x - w / 2.0f), static_cast<std::int32_t>(p.y - h / 2.0f),
                        static_cast<std::int32_t>(std::lround(w)), static_cast<std::int32_t>(std::lround(h)), 0, 0,
                        static_cast<std::int32_t>(static_cast<float>(kOneTexel) / p.scaleX),
                        static_cast<std::int32_t>(static_cast<float>(kOneTexel) / p.scaleY), 0);
    }
}

} // namespace

namespace AcademyLibDetail {

void ResetMarkers() {
    std::memset(gAcademyMarkers, 0, sizeof gAcademyMarkers);
}

} // namespace AcademyLibDetail

extern "C" {

void AcademyLib_InitMarkers(void) {
    std::memset(gAcademyMarkers, 0, sizeof gAcademyMarkers);
    const ImageRecord* picture = Image_Get(ACADEMY_MARKER_IMAGE_GROUP, 0);
    for (AcademyMarker& m : gAcademyMarkers) {
        m.picture = picture;
    }
}

int32_t AcademyLib_AddMarker(int16_t x, int16_t y, const uint8_t colour1[3], const uint8_t colour2[3]) {
    AcademyMarker* slot = nullptr;
    for (AcademyMarker& m : gAcademyMarkers) {
        if (m.active == 0) {
            slot = &m;
            break;
        }
    }
    if (slot == nullptr) {
        return 0;
    }
    const float speed = Constant(gAcademyLibData.markerSpeed, ACADEMY_MARKER_DEFAULT_SPEED);
    const float lift = Constant(gAcademyLibData.markerLift, ACADEMY_MARKER_DEFAULT_LIFT);
    slot->active = 1;
    slot->age = 0;
    slot->x = x;
    slot->y = y;
    std::memcpy(slot->colour1, colour1, sizeof slot->colour1);
    std::memcpy(slot->colour2, colour2, sizeof slot->colour2);
    slot->alpha = 255;
    for (std::int32_t k = 0; k < ACADEMY_MARKER_PARTICLES; ++k) {
        const auto angle = static_cast<std::uint16_t>(kFirstAngle + kAngleStep * k);
        AcademyParticle& p = slot->particles[k];
        p.x = static_cast<float>(x);
        p.y = static_cast<float>(y);
        p.scaleX = p.scaleY = ACADEMY_MARKER_SCALE;
        // Screen y grows downward: particle 0 starts up and a little to the right.
        p.vx = speed * Math_SinS(angle);
        p.vy = lift - speed * Math_CosS(angle);
    }
    return 1;
}

void AcademyLib_DrawMarkers(void) {
    const float pull = Constant(gAcademyLibData.markerPull, ACADEMY_MARKER_DEFAULT_PULL);
    const std::int32_t fade =
        Constant<std::int16_t>(gAcademyLibData.markerFadeLength, ACADEMY_MARKER_DEFAULT_FADE);
    for (AcademyMarker& m : gAcademyMarkers) {
        if (m.active == 0) {
            continue;
        }
        ++m.age;
        // A negative fade length from the data would never end the burst; it counts as one frame.
        const std::int32_t faded = (std::max<std::int32_t>(m.age, ACADEMY_MARKER_HOLD) - ACADEMY_MARKER_HOLD) * 255 /
                                   std::max(fade, 1);
        if (faded >= 255) {
            m.active = 0;
            continue;
        }
        m.alpha = static_cast<std::int16_t>(255 - faded);
        const auto t = static_cast<float>(m.age);
        for (AcademyParticle& p : m.particles) {
            p.x = static_cast<float>(m.x) + p.vx * t;
            p.y = static_cast<float>(m.y) + (p.vy + pull * t) * t;
        }
        if (m.picture != nullptr) {
            DrawParticles(m);
        }
    }
}

} // extern "C"
