#pragma once

/* The rule sets that decide whether a team may enter a battle (species, levels, level sums,
 * duplicates), and the bit sets of species they hold. */

#include "port/runtime/GameRecords.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Flags: a full team of six is required and the cap applies to the sum of all six levels; the
 * same species may appear twice; the same held item may appear twice. */
#define BATTLE_RULES_FULL_TEAM 0x80000000u
#define BATTLE_RULES_SAME_SPECIES 0x40000000u
#define BATTLE_RULES_SAME_ITEM 0x20000000u

/* 68 bytes, in host order. */
typedef struct BattleRules {
    uint8_t name[20];
    /* Bit n for species n + 1, most significant bit of each byte first. */
    uint8_t allowedSpecies[32];
    /* The row of the free-battle table these rules belong to. */
    int16_t freeBattleRow;
    uint8_t minLevel;
    uint8_t maxLevel;
    /* 0: no cap for BattleRules_CheckLevelSum. */
    uint16_t levelSumCap;
    /* An entry of asset 8's archive. */
    uint16_t picture;
    int16_t value60;
    uint16_t nameIndex;
    uint32_t flags;
} BattleRules;

/* ---- Resident data: filled from the cartridge image when the data images are lifted ---------- */

#define BATTLE_RULE_SETS 14
extern BattleRules* gBattleRulesTable[BATTLE_RULE_SETS];

/* Rule set 0..13; null from 14 on. */
BattleRules* BattleRules_Get(int32_t index);
/* The background picture (entry of asset 8) the team entry and the order selection show: 23 for
 * custom rules (kind 14); else the rules' picture, for kind 6 by the room's group (26, 27, 13);
 * mode group 5 shows 46 and group 4 shows 14 whatever the rules. 0 for null rules outside those
 * groups. */
int32_t BattleRules_SelectBackground(const BattleRules* rules, uint16_t room, uint16_t mode);
/* Bits 30 and 29 of the flags; 0 for null. */
int32_t BattleRules_HasFlag30(const BattleRules* rules);
int32_t BattleRules_HasFlag29(const BattleRules* rules);
/* 1 when the free-battle row is 1..4. */
int32_t BattleRules_IsRoomIndexed(const BattleRules* rules);
/* speciesIndex = species - 1: 0 above 250; 1 for null rules; else the level within the bounds
 * and the species allowed. */
int32_t BattleRules_AllowsSpecies(const BattleRules* rules, int32_t speciesIndex, int32_t level);
/* The same for a monster, whose species must be 1..251. */
int32_t BattleRules_AllowsMon(const BattleRules* rules, const MonRecord* mon);
/* The smallest level sum of any three members (all of them when fewer than three); 0 when the
 * first member is no monster. */
int32_t BattleRules_MinTrioLevelSum(const MonRecord* team);
/* The full check of a team of up to six. */
int32_t BattleRules_CheckTeam(const BattleRules* rules, const MonRecord* team);
/* 1 for null rules, no cap or a cap of at least the sum. */
int32_t BattleRules_CheckLevelSum(const BattleRules* rules, int32_t sum);
/* The rules' picture (entry 8 for null rules). */
void* BattleRules_GetPicture(const BattleRules* rules);
/* -1 for null. */
int32_t BattleRules_GetValue60(const BattleRules* rules);

/* Bit n, most significant bit first in each byte. */
int32_t Bitset_Test(const uint8_t* bytes, int32_t n);
void Bitset_Set(uint8_t* bytes, int32_t n, int32_t value);
/* All 256 bits set (flag non-zero) or clear. */
void Bitset_Fill256(uint8_t* bytes, int32_t flag);

#ifdef __cplusplus
}

static_assert(sizeof(BattleRules) == 68, "a rule set");
static_assert(offsetof(BattleRules, allowedSpecies) == 20 && offsetof(BattleRules, freeBattleRow) == 52 &&
              offsetof(BattleRules, minLevel) == 54 && offsetof(BattleRules, levelSumCap) == 56 &&
              offsetof(BattleRules, picture) == 58 && offsetof(BattleRules, value60) == 60 &&
              offsetof(BattleRules, flags) == 64);
#endif
