// The rule rows of the battle overlay's data and the lookups on them.

#include "game/fragments/battle/BattleRuleTables.h"

#include <cstdint>

uint8_t gBattleStageRatios[BATTLE_STAGE_RATIO_BYTES] = {};
uint8_t gBattleTypeFactors[BATTLE_TYPE_FACTOR_BYTES] = {};
uint8_t gBattleRatioPowers[2 * BATTLE_RATIO_PAIRS] = {};
uint8_t gBattleCriticalTable[BATTLE_CRITICAL_TABLE_BYTES] = {};
uint8_t gBattleRandomPowers[BATTLE_RANDOM_POWER_BYTES] = {};
uint8_t gBattleConsumableEffects[BATTLE_CONSUMABLE_BYTES] = {};
uint8_t gBattleScaledPowers[BATTLE_SCALED_POWER_BYTES] = {};
uint8_t gBattleAnnounceLists[BATTLE_ANNOUNCE_LISTS][BATTLE_MOVE_LIST_BYTES] = {};
uint8_t gBattleRandomCallExclusions[BATTLE_MOVE_LIST_BYTES] = {};
uint8_t gBattlePriorityTable[BATTLE_PRIORITY_TABLE_BYTES] = {};
uint8_t gBattleUsedUpEffects[BATTLE_USED_UP_EFFECT_BYTES] = {};

namespace {

// A ratio row of stage 1..13 (another stage reads as the neutral 1/1 rather than past the row).
void AccuracyRatio(std::int32_t stage, std::uint32_t& numerator, std::uint32_t& denominator) {
    if (stage < 1 || stage > 13) {
        numerator = denominator = 1;
        return;
    }
    const std::uint8_t* row = gBattleStageRatios + BATTLE_ACCURACY_RATIO_OFFSET + 2 * (stage - 1);
    numerator = row[0];
    denominator = row[1];
}

// value x numerator / denominator on 16 bits, 1 when the product is below the denominator.
std::uint32_t ScaleRatio16(std::uint32_t value, std::uint32_t numerator, std::uint32_t denominator) {
    const std::uint32_t product = (numerator * value) & 0xFFFFu;
    if (product < denominator || denominator == 0) {
        return 1;
    }
    return product / denominator;
}

} // namespace

extern "C" {

void BattleRule_ApplyTypeFactor(int32_t* damage, int32_t first, int32_t second) {
    if (*damage == 0) {
        return;
    }
    for (std::int32_t i = 0; i + 2 < BATTLE_TYPE_FACTOR_BYTES && gBattleTypeFactors[i] != 0xFF; i += 3) {
        if (gBattleTypeFactors[i] == first && gBattleTypeFactors[i + 1] == second) {
            const std::int32_t product = *damage * gBattleTypeFactors[i + 2];
            *damage = product > -10 && product < 10 ? 1 : product / 10;
            return;
        }
    }
}

void BattleRule_ScaleStatByStages(uint8_t* stat, int32_t stage, int32_t other) {
    std::uint32_t n1 = 0, d1 = 0, n2 = 0, d2 = 0;
    AccuracyRatio(stage, n1, d1);
    AccuracyRatio(14 - other, n2, d2);
    const std::uint32_t a = ScaleRatio16(*stat, n1, d1);
    const std::uint32_t b = ScaleRatio16(a, n2, d2);
    *stat = static_cast<std::uint8_t>(b > 255 ? 255 : b);
}

uint8_t BattleRule_LookupByRatio(uint32_t a, uint32_t b) {
    // A maximum of 0 never belongs to a member in play; it takes the last row like any ratio past
    // the thresholds.
    const std::uint32_t ratio = b != 0 ? a * 48u / b : 0xFFFFFFFFu;
    for (std::int32_t i = 0; i < BATTLE_RATIO_PAIRS; ++i) {
        if (gBattleRatioPowers[2 * i] >= ratio) {
            return gBattleRatioPowers[2 * i + 1];
        }
    }
    return gBattleRatioPowers[2 * (BATTLE_RATIO_PAIRS - 1) + 1];
}

} // extern "C"
