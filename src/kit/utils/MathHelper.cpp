/*
 * Limits a float to a range and mixes a value into a running 64-bit hash.
 */
#include "kit/utils/MathHelper.h"

namespace Kit {

float Clamp(float value, float lower, float upper) {
    // The upper bound is applied last, so it wins if lower exceeds it.
    const float low = lower > value ? lower : value;
    return upper < low ? upper : low;
}

std::uint64_t HashCombine(std::uint64_t seed, std::uint64_t value) {
    return seed ^ (value + 0x517CC1B727220A95ULL + (seed << 6) + (seed >> 2));
}

} // namespace Kit
