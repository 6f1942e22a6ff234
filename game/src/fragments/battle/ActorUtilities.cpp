// List lookups over the overlay's data, angle and float stepping, and the second visuals' reaction
// points.

#include "game/fragments/battle/ActorUtilities.h"

#include "port/runtime/GameTables.h"
#include "port/runtime/Lifting.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::int32_t kNoPoint = -2;
constexpr std::int32_t kFirstId = 252;
constexpr std::int32_t kLastId = 299;

// Second-visual ids 252 to 299 and the reaction entry each aims at (-1: from the animation table).
constexpr std::int8_t kReactionEntry[kLastId - kFirstId + 1] = {
    0,  0,  1,  -1, 3,  4,  4,  4,  5,  6,  -2, -2, 7,  8,  8,  9,  // 252-267
    10, 11, 11, 2,  0,  0,  14, -2, 13, 13, 13, 13, 12, -1, -1, -1, // 268-283
    -2, -2, -2, -2, -2, -2, 14, 15, 14, -2, -1, 11, 2,  -2, 14, 14, // 284-299
};

} // namespace

extern "C" {

float gActorEaseBand;

int32_t Table_HasI16(int32_t value, const void* list, int32_t byteLength) {
    if (list == nullptr || byteLength < 2) {
        return 0;
    }
    const auto n = static_cast<std::uint32_t>(byteLength / 2);
    const auto* bytes = static_cast<const std::uint8_t*>(list);
    if (const std::uint32_t address = Port_HostToGameAddress(list); address != 0) {
        if (const std::uint8_t* raw = Port_SegmentDataPointer(address, 2 * n); raw != nullptr) {
            bytes = raw;
        }
    }
    const auto wanted = static_cast<std::uint16_t>(value);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (static_cast<std::uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]) == wanted) {
            return 1;
        }
    }
    return 0;
}

int32_t Math_StepAngle(int16_t* angle, int16_t target, int16_t step) {
    const auto d = static_cast<std::int16_t>(static_cast<std::uint16_t>(target) - static_cast<std::uint16_t>(*angle));
    const std::int32_t s = std::abs(static_cast<std::int32_t>(step));
    if (std::abs(static_cast<std::int32_t>(d)) <= s) {
        *angle = target;
        return 0;
    }
    *angle = static_cast<std::int16_t>(static_cast<std::uint16_t>(*angle) + static_cast<std::uint16_t>(d > 0 ? s : -s));
    return 1;
}

void Math_EaseToZeroBand(float* value, float target, float fraction) {
    *value += (target - *value) * fraction;
    if (std::fabs(*value) < gActorEaseBand) {
        *value = 0.0f;
    }
}

void Vec3f_FromAngleLength(Vec3f* out, uint16_t angle, float length) {
    out->x = Math_CosS(angle) * length;
    out->z = Math_SinS(angle) * length;
}

int32_t Actor_ReactionEntryOf(int32_t id) {
    if (id < kFirstId || id > kLastId) {
        return kNoPoint;
    }
    return kReactionEntry[id - kFirstId];
}

} // extern "C"
