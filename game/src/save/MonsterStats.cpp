// The monster arithmetic: growth curves, the level for an amount of experience, and the stat
// formula with DVs and stat experience.

#include "game/save/Monsters.h"

#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// ExpOnCurve has cases 1 to 5 and takes 0 in its default, so a growth rate of 6 or more has no
// curve of its own.
constexpr std::int32_t kCurves = 6;
constexpr std::uint32_t kSqrtCapInput = 64516; // 254 * 254

// Unsigned 32-bit throughout, as the curves are defined: curve 3 is negative at level 1, which no
// level search asks for.
std::uint32_t ExpOnCurve(std::int32_t curve, std::int32_t level) {
    const auto n = static_cast<std::uint32_t>(level);
    const std::uint32_t n2 = n * n;
    const std::uint32_t n3 = n2 * n;
    switch (curve) {
    case 1:
        return 3 * n3 / 4 + 10 * n2 - 30;
    case 2:
        return 3 * n3 / 4 + 20 * n2 - 70;
    case 3:
        // The running sum may wrap below zero on the way, which unsigned arithmetic undoes by the
        // end. At level 2 it is 48 / 5 = 9, then 9 - 60 + 200 - 140 = 9.
        return 6 * n3 / 5 - 15 * n2 + 100 * n - 140;
    case 4:
        return 4 * n3 / 5;
    case 5:
        return 5 * n3 / 4;
    default:
        return n3;
    }
}

// A growth-rate byte the tables should never hold reads as curve 0.
std::int32_t CurveOf(std::int32_t species) {
    const std::int32_t curve = Species_GetGrowthRate(species);
    return curve < kCurves ? curve : 0;
}

// Climbs while the next level's threshold is met, so experience equal to a threshold already
// counts as that level. On the cubic default curve 1000 gives level 10, since 10 cubed is reached
// and 1331 is not. Experience past the last threshold stays at MON_MAX_LEVEL.
std::int32_t LevelOnCurve(std::int32_t curve, std::uint32_t experience) {
    std::int32_t level = MON_MIN_LEVEL;
    while (level < MON_MAX_LEVEL && experience >= ExpOnCurve(curve, level + 1)) {
        ++level;
    }
    return level;
}

// The formula before any cap: HP adds the level and 10, the other stats 5.
std::int64_t RawStat(std::int32_t statKind, std::int32_t species, std::uint16_t statExperience, std::int32_t level,
                     std::uint16_t dvWord) {
    const std::int64_t base = Species_GetBaseStat(species, statKind);
    const std::int64_t dv = Mon_GetDv(statKind, dvWord);
    const std::int64_t bonus = Mon_CeilSqrtCapped(statExperience) / 4;
    // The product is taken before the division so that only the final result loses its fraction.
    // Base 100, DV 15, full stat experience (255 / 4 = 63) and level 100 give 230 + 63 = 293,
    // hence 403 for HP and 298 for another stat.
    const std::int64_t core = level * (2 * (base + dv) + bonus) / 100;
    return statKind == 0 ? core + level + 10 : core + 5;
}

// The clamp comes before the narrowing, as a value over 65535 would otherwise wrap to a small
// stat.
std::uint16_t Capped(std::int64_t value, std::int64_t cap) {
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(value, 0, cap));
}

} // namespace

extern "C" {

// The HP DV has no bits of its own: it is built from the lowest bit of each of the four nibbles,
// highest nibble first. For 0xA5F0 those bits are 0, 1, 1, 0, so HP gets 6. Kinds 4 to 6 share the
// lowest nibble.
int32_t Mon_GetDv(int32_t statKind, uint16_t dvWord) {
    switch (statKind) {
    case 0:
        return ((dvWord >> 12) & 1) << 3 | ((dvWord >> 8) & 1) << 2 | ((dvWord >> 4) & 1) << 1 | (dvWord & 1);
    case 1:
        return (dvWord >> 12) & 0xF;
    case 2:
        return (dvWord >> 8) & 0xF;
    case 3:
        return (dvWord >> 4) & 0xF;
    case 4:
    case 5:
    case 6:
        return dvWord & 0xF;
    default:
        return 0;
    }
}

// The root is rounded up and kept within 1 to 255: 0 gives 1, 2 gives 2, and 64517 gives 255.
int32_t Mon_CeilSqrtCapped(uint32_t x) {
    if (x > kSqrtCapInput) {
        return 255;
    }
    auto k = static_cast<std::int32_t>(std::sqrt(static_cast<double>(x)));
    // The two loops correct the truncated floating-point root in either direction, so the result
    // is the exact ceiling.
    while (static_cast<std::uint32_t>(k * k) < x) {
        ++k;
    }
    while (k > 1 && static_cast<std::uint32_t>((k - 1) * (k - 1)) >= x) {
        --k;
    }
    return std::max(k, 1);
}

uint16_t Mon_CalcStat(int32_t statKind, int32_t species, uint16_t statExperience, int32_t level, uint16_t dvWord) {
    return Capped(RawStat(statKind, species, statExperience, level, dvWord), MON_STAT_CAP);
}

// The lower bound is the stat with no stat experience, the upper one the stat with the amount
// given; a value between them is returned unchanged.
uint16_t Mon_ClampStat(int32_t statKind, int32_t species, uint16_t statExperience, int32_t level, uint16_t dvWord,
                       uint16_t value) {
    const std::uint16_t low = Mon_CalcStat(statKind, species, 0, level, dvWord);
    const std::uint16_t high = Mon_CalcStat(statKind, species, statExperience, level, dvWord);
    return std::max(std::min(value, high), low);
}

// Tests r + 2 but returns r, the odd amount one step below the first that lifts the stat over the
// target. With base 100, DV 15 and level 100 a non-HP stat is 235 at 9 and 236 at 11, so target
// 235 returns 9. When no amount exceeds the target, as with a target at the cap, the answer is
// 0xFFFF.
uint16_t Mon_FindStatExpAbove(int32_t statKind, int32_t species, uint16_t target, int32_t level, uint16_t dvWord) {
    for (std::uint32_t r = 1; r <= 65533; r += 2) {
        if (Mon_CalcStat(statKind, species, static_cast<std::uint16_t>(r + 2), level, dvWord) > target) {
            return static_cast<std::uint16_t>(r);
        }
    }
    return 0xFFFF;
}

uint32_t Mon_ExpForLevel(int32_t species, int32_t level) {
    return ExpOnCurve(CurveOf(species), level);
}

int32_t Mon_LevelFromExp(int32_t species, uint32_t experience) {
    return LevelOnCurve(CurveOf(species), experience);
}

// Starts at the hint and halves the remaining range on a miss, so a hint close to the real level
// ends the search early.
int32_t Mon_LevelFromExpNear(int32_t species, uint32_t experience, int32_t levelHint) {
    const std::int32_t curve = CurveOf(species);
    std::int32_t low = MON_MIN_LEVEL;
    std::int32_t high = MON_MAX_LEVEL + 1;
    std::int32_t probe = std::clamp(levelHint, MON_MIN_LEVEL, MON_MAX_LEVEL);
    for (;;) {
        if (experience < ExpOnCurve(curve, probe)) {
            if (probe + low < 6) {
                return MON_MIN_LEVEL;
            }
            high = probe;
            probe = (probe + low) / 2;
        } else if (experience <= ExpOnCurve(curve, probe + 1)) {
            // Experience exactly on the next threshold belongs to the next level: with probe 10 on
            // the cubic curve, 1330 gives 10 and 1331 gives 11.
            return experience == ExpOnCurve(curve, probe + 1) ? std::min(probe + 1, MON_MAX_LEVEL) : probe;
        } else {
            if (probe + high > 199) {
                return MON_MAX_LEVEL;
            }
            low = probe;
            probe = (probe + high) / 2;
        }
    }
}

// Experience is the source here: the stored level is overwritten, and the new one feeds every
// stat. Current HP is left alone, so a caller that wants it full sets it afterwards, as
// Mon_LoadFromSaveEntry does.
void Mon_RecalcLevelAndStats(MonRecord* mon) {
    const std::int32_t level = LevelOnCurve(CurveOf(mon->species), mon->experience);
    mon->level = static_cast<std::uint8_t>(level);
    // No cap on HP: at most 713 with the largest base stat and DV.
    mon->maxHp = Capped(RawStat(0, mon->species, mon->statExperience[0], level, mon->dvWord), 0xFFFF);
    for (std::int32_t kind = 1; kind <= 5; ++kind) {
        // Kinds 4 and 5 share the last stat experience entry and the same DV, so they differ only
        // by their base stat.
        const std::uint16_t statExperience = mon->statExperience[std::min(kind, 4)];
        mon->stats[kind - 1] = Mon_CalcStat(kind, mon->species, statExperience, level, mon->dvWord);
    }
}

} // extern "C"
