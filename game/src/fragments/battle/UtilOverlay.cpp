// The battle's helper overlay: flag words, random ranges and small vector steps shared by the
// camera, effect and emitter code of the battle visuals.

#include "game/fragments/battle/UtilOverlay.h"

#include "game/core/EffectPhases.h"

#include "CodeAddressBinding.h"

namespace {

// One draw of the library generator, mixed with the effect clock so that two visuals started in
// the same frame from the same seed still differ.
std::uint32_t Draw() {
    return (Random_LibNext() + gEffectClock) / 10u;
}

// R mod 2n - n, 0 for an empty range; the draw happens either way.
std::int32_t Around(std::int32_t n) {
    const std::uint32_t r = Draw();
    const std::uint32_t span = 2u * static_cast<std::uint32_t>(n);
    if (span == 0) { // n is 0 (or so large that 2n wraps to 0): no range to draw from
        return 0;
    }
    return static_cast<std::int32_t>(r % span - static_cast<std::uint32_t>(n));
}

using Game::Battle::Code;

// In the overlay's own order, its entry first.
const GameFunction kRoutines[UTIL_OVERLAY_ROUTINES] = {
    Code(&Bits_Set),         Code(&Bits_Clear),     Code(&Bits_Toggle),  Code(&Bits_TestAny),
    Code(&Bits_TestNone),    Code(&Rand_Below),     Code(&Rand_Around),  Code(&Rand_From),
    Code(&Rand_AroundFrom),  Code(&Rand_AwayFrom),  Code(&Vec3f_TurnY),  Code(&Vec3f_Copy),
    Code(&Vec3s_Copy),
};

} // namespace

extern "C" {

void Bits_Set(uint32_t* word, uint32_t mask) {
    *word |= mask;
}

void Bits_Clear(uint32_t* word, uint32_t mask) {
    *word &= ~mask;
}

void Bits_Toggle(uint32_t* word, uint32_t mask) {
    *word ^= mask;
}

int32_t Bits_TestAny(uint32_t word, uint32_t mask) {
    return (word & mask) != 0 ? 1 : 0;
}

int32_t Bits_TestNone(uint32_t word, uint32_t mask) {
    return (word & mask) == 0 ? 1 : 0;
}

int32_t Rand_Below(int32_t n) {
    const std::uint32_t r = Draw();
    return n == 0 ? 0 : static_cast<std::int32_t>(r % static_cast<std::uint32_t>(n));
}

int32_t Rand_Around(int32_t n) {
    return Around(n);
}

int32_t Rand_From(int32_t n, int32_t base) {
    return base + Rand_Below(n);
}

int32_t Rand_AroundFrom(int32_t n, int32_t base) {
    return base + Around(n);
}

int32_t Rand_AwayFrom(int32_t n, int32_t gap) {
    const std::int32_t d = Around(n);
    return d >= 0 ? d + gap : d - gap;
}

void Vec3f_TurnY(Vec3f* out, uint32_t rotation, float x, float y, float z) {
    const auto a = static_cast<std::uint16_t>(rotation >> 16);
    const float s = Math_SinS(a);
    const float c = Math_CosS(a);
    out->x = x * c + z * s;
    out->y = y;
    out->z = z * c - x * s;
}

void Vec3f_Copy(Vec3f* dst, const Vec3f* src) {
    *dst = *src;
}

void Vec3s_Copy(Vec3s* dst, const Vec3s* src) {
    *dst = *src;
}

uint32_t UtilOverlay_Entry(uint32_t mask, void* word) {
    if (word != nullptr) {
        Bits_Set(static_cast<uint32_t*>(word), mask);
    }
    return 0;
}

uint32_t gUtilOverlayRomStart;
uint32_t gUtilOverlayAddresses[UTIL_OVERLAY_ROUTINES];
CodeAddressEntry gUtilOverlayCodeAddresses[UTIL_OVERLAY_ROUTINES];
const uint32_t gUtilOverlayCodeAddressCount = UTIL_OVERLAY_ROUTINES;

void UtilOverlay_BindCodeAddresses(void) {
    Game::Battle::BindCodeAddresses(gUtilOverlayCodeAddresses, kRoutines, gUtilOverlayAddresses,
                                    UTIL_OVERLAY_ROUTINES, gUtilOverlayRomStart);
}

} // extern "C"
