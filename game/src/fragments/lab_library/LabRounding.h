#pragma once

// The library's one rounding: a quotient with halves away from zero.

#include <cmath>
#include <cstdint>

namespace LabRound {

inline std::int32_t Quotient(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(std::lround(static_cast<double>(a) / b));
}

} // namespace LabRound
