#pragma once

#include <cstdint>

namespace Kit {

// Clamps to [lower, upper] without checking the bounds against each other; NaN comes back as it is.
float Clamp(float value, float lower, float upper);

// Mixes value into seed (the boost-style combiner, 64-bit constant).
std::uint64_t HashCombine(std::uint64_t seed, std::uint64_t value);

} // namespace Kit
