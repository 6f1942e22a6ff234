#include "game/core/Arctangent.h"

#include <cstdint>

uint16_t gAtanTable[ATAN_TABLE_ENTRIES] = {};

namespace {

// T[numerator / denominator]: entry (int)(r * 1024 + 0.5), T[0] for a zero denominator. The ratio
// lies in [0, 1] for every caller below; NaN and out-of-range ratios stay inside the table.
std::uint32_t Entry(float numerator, float denominator) {
    if (denominator == 0.0f) {
        return gAtanTable[0];
    }
    const float scaled = numerator / denominator * 1024.0f + 0.5f;
    if (!(scaled >= 0.0f)) {
        return gAtanTable[0];
    }
    if (scaled >= static_cast<float>(ATAN_TABLE_ENTRIES - 1)) {
        return gAtanTable[ATAN_TABLE_ENTRIES - 1];
    }
    return gAtanTable[static_cast<std::int32_t>(scaled)];
}

} // namespace

extern "C" {

uint16_t Math_Atan2S(float x, float y) {
    std::uint32_t angle;
    if (y >= 0.0f) {
        if (x >= 0.0f) {
            angle = x >= y ? Entry(y, x) : 0x4000u - Entry(x, y);
        } else {
            angle = y > -x ? 0x4000u + Entry(-x, y) : 0x8000u - Entry(y, -x);
        }
    } else if (x < 0.0f) {
        angle = x <= y ? 0x8000u + Entry(y, x) : 0xC000u - Entry(x, y);
    } else {
        angle = x < -y ? 0xC000u + Entry(x, -y) : 0x10000u - Entry(-y, x);
    }
    return static_cast<std::uint16_t>(angle);
}

uint16_t Math_AtanLookup(float y, float x) {
    return static_cast<std::uint16_t>(Entry(y, x));
}

} // extern "C"
