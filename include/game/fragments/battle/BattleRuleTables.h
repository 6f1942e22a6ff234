#pragma once

/* Rows of the battle overlay's data that the rules look things up in, zero until its data image is
 * lifted, and the three lookups the rules and the computer opponent share. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 13 pairs (numerator, denominator) for stages 1..13, two bytes of padding, then the accuracy
 * ratios in the same form. */
#define BATTLE_STAGE_RATIO_BYTES 54
#define BATTLE_ACCURACY_RATIO_OFFSET 28
extern uint8_t gBattleStageRatios[BATTLE_STAGE_RATIO_BYTES];
/* Triples (weather kind, type, factor in tenths) ended by a first byte 0xFF; the walk never leaves
 * the array. */
#define BATTLE_TYPE_FACTOR_BYTES 48
extern uint8_t gBattleTypeFactors[BATTLE_TYPE_FACTOR_BYTES];
/* Six pairs (threshold, value) by rising threshold: the power by the ratio of hit points left. */
#define BATTLE_RATIO_PAIRS 6
extern uint8_t gBattleRatioPowers[2 * BATTLE_RATIO_PAIRS];
/* The moves with a high critical chance ended by 0xFF, and from byte 8 the critical thresholds of
 * stages 0..4. */
#define BATTLE_CRITICAL_TABLE_BYTES 13
#define BATTLE_CRITICAL_THRESHOLDS 8
extern uint8_t gBattleCriticalTable[BATTLE_CRITICAL_TABLE_BYTES];
/* Pairs (threshold, power) by rising threshold, ended by a threshold 0xFF: the random power. */
#define BATTLE_RANDOM_POWER_BYTES 16
extern uint8_t gBattleRandomPowers[BATTLE_RANDOM_POWER_BYTES];
/* Pairs (threshold, power) by rising threshold: the power of the random-strength move by a byte
 * drawn; past the row the last pair holds. */
#define BATTLE_SCALED_POWER_BYTES 16
extern uint8_t gBattleScaledPowers[BATTLE_SCALED_POWER_BYTES];
/* The held-item effects used up when they act, ended by 0xFF; the walk never leaves the array. */
#define BATTLE_CONSUMABLE_BYTES 16
extern uint8_t gBattleConsumableEffects[BATTLE_CONSUMABLE_BYTES];

/* Move lists ended by 0xFF: the four that choose the wording of a move's announcement, and the
 * moves a random call never picks. */
#define BATTLE_MOVE_LIST_BYTES 32
#define BATTLE_ANNOUNCE_LISTS 4
extern uint8_t gBattleAnnounceLists[BATTLE_ANNOUNCE_LISTS][BATTLE_MOVE_LIST_BYTES];
extern uint8_t gBattleRandomCallExclusions[BATTLE_MOVE_LIST_BYTES];

/* Pairs (effect id, priority) ended by an effect id of 0xFF. */
#define BATTLE_PRIORITY_TABLE_BYTES 32
extern uint8_t gBattlePriorityTable[BATTLE_PRIORITY_TABLE_BYTES];
/* Hold effects whose item the end-of-turn healing uses up, ended by 0xFF. */
#define BATTLE_USED_UP_EFFECT_BYTES 16
extern uint8_t gBattleUsedUpEffects[BATTLE_USED_UP_EFFECT_BYTES];

/* With the first triple of the factor table that matches both keys: damage x factor / 10, 1 when
 * that product lies in -9..9; nothing for damage 0 or without a match. */
void BattleRule_ApplyTypeFactor(int32_t* damage, int32_t first, int32_t second);
/* The stat scaled by the accuracy ratio of the stage and that of 14 - other: 1..255. */
void BattleRule_ScaleStatByStages(uint8_t* stat, int32_t stage, int32_t other);
/* The value of the first ratio pair whose threshold is at least a x 48 / b, else of the sixth. */
uint8_t BattleRule_LookupByRatio(uint32_t a, uint32_t b);

#ifdef __cplusplus
}
#endif
