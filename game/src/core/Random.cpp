/*
 * Steps a wrapping 32-bit generator held in one file-wide seed, and scales Random_LibNext draws to
 * 16 bits or a fraction.
 */
#include "game/core/Random.h"

#include "port/runtime/GameLibrary.h"

#include <cstdint>

namespace {
std::uint32_t sSeed = 0;
} // namespace

extern "C" {

void Random_SetSeed(uint32_t seed) {
    sSeed = seed;
}

uint32_t Random_Next(void) {
    sSeed = sSeed * 1664525u + 1013904223u;
    return sSeed;
}

uint16_t Random_NextU16(void) {
    return static_cast<std::uint16_t>(Random_LibNext());
}

// Stays below 1: the largest draw, 65535, gives 65535/65536.
float Random_NextFloat(void) {
    return static_cast<float>(Random_NextU16()) * (1.0f / 65536.0f);
}

} // extern "C"
