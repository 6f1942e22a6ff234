/*
 * Splits one running clock into masked, divided and single-bit phases, so that readers share one
 * consistent snapshot per update.
 */
#include "game/core/EffectPhases.h"

uint16_t gEffectClock = 0;
EffectPhases gEffectPhases = {};

extern "C" {

// With the clock at 13, c & 7 gives 5, c / 3 gives 4.
void Gfx_UpdateEffectPhases(void) {
    const unsigned c = gEffectClock;
    auto u = [](unsigned v) { return static_cast<uint16_t>(v); };
    gEffectPhases =
        EffectPhases{u(c),          u(c & 63),     u(c & 31),    u(c & 15),     u(c & 7),      u(c & 3),
                     u(c % 3),      u(c & 1),      u(c >> 6),    u(c >> 5),     u(c >> 4),     u(c >> 3),
                     u(c >> 2),     u(c / 3),      u(c >> 1),    u(c >> 6 & 1), u(c >> 5 & 1), u(c >> 4 & 1),
                     u(c >> 3 & 1), u(c >> 2 & 1), u(c / 3 & 1), u(c >> 1 & 1)};
}

uint16_t Gfx_GetEffectClock(void) {
    return gEffectPhases.clock;
}

} // extern "C"
