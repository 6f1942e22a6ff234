// The Speed arithmetic of the battle tracker: effective Speed and the narrowing of an estimate by
// the turn order.

#include "port/enhancements/SpeedEstimate.h"

#include "port/enhancements/TrainerMemory.h"

#include <algorithm>
#include <cstdint>

namespace {

// Computes a Speed after battle modifiers and narrows a range of possible Speeds by who moved
// first. A SpeedModifier packs the stage in bits 0-7, the quarterings in 8-15 and a ratio's
// numerator and denominator in the next two 16-bit fields; Speed_Effective applies them in that
// order. SpeedRange_Narrow tries candidates through Speed_Effective against the viewer's Speed.
// Nothing is stored between calls.
struct Ratio {
    std::int32_t numerator;
    std::int32_t denominator;
};

// Stages -6 to +6.
constexpr Ratio kStageMultipliers[13] = {{25, 100}, {28, 100}, {33, 100}, {40, 100}, {50, 100}, {66, 100}, {1, 1},
                                         {15, 10},  {2, 1},    {25, 10},  {3, 1},    {35, 10},  {4, 1}};
constexpr std::int32_t kSpeedCap = 999;

std::int32_t StageOf(SpeedModifier modifier) {
    // The signed cast restores negative stages: 0xFF is -1.
    return static_cast<std::int8_t>(modifier & 0xFF);
}

std::int32_t QuarteringsOf(SpeedModifier modifier) {
    return static_cast<std::int32_t>((modifier >> 8) & 0xFF);
}

} // namespace

extern "C" {

SpeedModifier SpeedModifier_Make(int32_t stage, int32_t quarterings) {
    // Keeps the ratio of SpeedModifier_None and replaces the low 16 bits. The byte casts stop a
    // negative stage from spilling into the other fields.
    return (SpeedModifier_None & ~0xFFFFull) | static_cast<std::uint8_t>(stage) |
           static_cast<SpeedModifier>(static_cast<std::uint8_t>(quarterings)) << 8;
}

int32_t Speed_ApplyStage(int32_t stat, int32_t stage) {
    const Ratio& m = kStageMultipliers[std::clamp(stage, -6, 6) + 6];
    // Division drops the fraction: 101 at stage -1 gives 66.
    const std::int64_t value = std::min<std::int64_t>(static_cast<std::int64_t>(stat) * m.numerator / m.denominator,
                                                      kSpeedCap);
    return value <= 0 ? 1 : static_cast<std::int32_t>(value);
}

int32_t Speed_Effective(int32_t stat, SpeedModifier modifier) {
    std::int64_t value = Speed_ApplyStage(stat, StageOf(modifier));
    const std::int32_t quarterings = QuarteringsOf(modifier);
    if (quarterings > 0 && value > 1) {
        for (std::int32_t i = 0; i < quarterings; ++i) {
            // Each quartering rounds down but not below 1, so 100 goes to 25, 6 and 1.
            value = std::max<std::int64_t>(value / 4, 1);
            if (value < 2) {
                break;
            }
        }
    }
    const std::int64_t numerator = (modifier >> 16) & 0xFFFF;
    const std::int64_t denominator = (modifier >> 32) & 0xFFFF;
    // A zero denominator means no ratio is applied.
    if (denominator != 0) {
        value = value * numerator / denominator;
    }
    // The result fits 16 bits, so the casts in SpeedRange_Effective lose nothing.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 1, 0xFFFF));
}

uint32_t SpeedRange_Effective(uint32_t range, SpeedModifier modifier) {
    return SpeedRange_Make(static_cast<std::uint16_t>(Speed_Effective(SpeedRange_Low(range), modifier)),
                           static_cast<std::uint16_t>(Speed_Effective(SpeedRange_High(range), modifier)));
}

bool SpeedRange_Narrow(uint32_t* range, bool opponentSecond, uint16_t viewerSpeed, SpeedModifier modifier,
                       uint16_t trueSpeed, uint32_t resetRange, bool* failsafe) {
    *failsafe = false;
    std::int32_t low = SpeedRange_Low(*range);
    std::int32_t high = SpeedRange_High(*range);
    if (low <= high) {
        // A tie can go either way, so equal Speeds satisfy both orders.
        if (opponentSecond) {
            // Lowers the top to the highest Speed that is not faster than the viewer. With no
            // modifier, 50-120 against 90 becomes 50-90 here and 90-120 in the other branch. If no
            // candidate fits, the bound stays.
            if (Speed_Effective(high, modifier) > viewerSpeed) {
                for (std::int32_t s = high - 1; s >= low; --s) {
                    if (Speed_Effective(s, modifier) <= viewerSpeed) {
                        high = s;
                        break;
                    }
                }
            }
        } else {
            for (std::int32_t s = low; s <= high; ++s) {
                if (Speed_Effective(s, modifier) >= viewerSpeed) {
                    low = s;
                    break;
                }
            }
        }
    }
    // An estimate that excludes the true Speed is replaced by resetRange. A range with low above
    // high always ends here. The result is false although the range was written, so callers must
    // look at failsafe too.
    if (trueSpeed < low || trueSpeed > high) {
        *range = resetRange;
        *failsafe = true;
        return false;
    }
    const std::uint32_t narrowed =
        SpeedRange_Make(static_cast<std::uint16_t>(low), static_cast<std::uint16_t>(high));
    if (narrowed == *range) {
        return false;
    }
    *range = narrowed;
    return true;
}

// Sets failsafe only on a miss and does not clear it, unlike SpeedRange_Narrow.
uint32_t SpeedRange_Check(uint32_t range, uint16_t value, uint32_t fallback, bool* failsafe) {
    if (value >= SpeedRange_Low(range) && value <= SpeedRange_High(range)) {
        return range;
    }
    *failsafe = true;
    return fallback;
}

} // extern "C"
