#pragma once

// The ranges the creature tables and the monster code share.

#include <cstdint>

namespace Creature {

inline bool IsSpecies(std::int32_t species) {
    return species >= 1 && species <= 251;
}

inline bool IsMove(std::int32_t move) {
    return move >= 1 && move <= 251;
}

inline bool IsLevel(std::int32_t level) {
    return level >= 1 && level <= 100;
}

} // namespace Creature
