#pragma once

/* Stat stages and the stats in effect. A member in play has seven stages (attack, defence, speed,
 * special attack, special defence, accuracy, evasion; 1..13, 7 neutral) and five stats in effect,
 * 1..999, computed from the stats it was sent out with. The results of a change go into the
 * MoveContext's stage result and change code. */

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    BATTLE_STAT_ATTACK = 0,
    BATTLE_STAT_DEFENCE = 1,
    BATTLE_STAT_SPEED = 2,
    BATTLE_STAT_SPECIAL_ATTACK = 3,
    BATTLE_STAT_SPECIAL_DEFENCE = 4,
    BATTLE_STAT_ACCURACY = 5,
    BATTLE_STAT_EVASION = 6,
    /* For the stat-name argument: every stat. */
    BATTLE_STAT_ALL = 7,
};

/* Stage-change results. */
enum {
    BATTLE_STAGE_CHANGED = 0,
    BATTLE_STAGE_BLOCKED = 1,
    BATTLE_STAGE_AT_LIMIT = 2,
    BATTLE_STAGE_GUARDED = 3,
};

/* Every stat whose stage is not 0 from its sent-out value, then the status penalties: a quarter of
 * the speed when paralysed, half the attack when burned. */
void Battle_RecalcStats(Battler* battler, uint8_t status);
void Battle_RecalcSideStats(int32_t side);
/* One stat (0..4) without the penalties. */
void Battle_RecalcOneStat(int32_t side, int32_t stat);
/* out := the value at the stage (nothing for stage 0); the inverse divides by the stage's ratio. */
void Battle_ScaleByStage(uint16_t* out, uint16_t value, int32_t stage);
void Battle_UnscaleByStage(uint16_t* out, uint16_t value, int32_t stage);
void Battle_ResetStages(int32_t side);

/* amount 1 or 2; direction 0 raises, 1 lowers. */
void Battle_ChangeStage(int32_t side, int32_t stat, int32_t amount, int32_t direction);
/* The same for a side's own stage: neither a miss nor a substitute stops it, and a failure leaves
 * the missed field alone. */
void Battle_ChangeOwnStage(int32_t side, int32_t stat, int32_t amount, int32_t direction);
int32_t Battle_CanChangeStat(int32_t side, int32_t stat, int32_t direction);
int32_t Battle_IsMistBlocking(int32_t side);
int32_t Battle_MayChangeStat(int32_t side, int32_t direction);
/* Message argument 43 := the name of stat code 0..7; other codes are ignored. */
void Battle_SetStatNameArg(int32_t code);

void Battle_RaiseOwnAttack(void);
void Battle_RaiseOwnDefence(void);
void Battle_HexAnimation(void);

void MoveCmd_ResetAllStages(void);
void MoveCmd_HexOrStatTrade(void);

#ifdef __cplusplus
}
#endif
