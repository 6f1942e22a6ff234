#pragma once

/* What happens between and after the two actions of a turn: the residual damage, a member fainting,
 * the withdrawal and send-out announcements with the trainers' lines, and the end-of-turn effects
 * in their fixed order (side 0 first in each). */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 0 when the member fainted (or had no hit points), else 1. */
int32_t Battle_ApplyResidualDamage(int32_t side);
/* The member of 1 - winner fainted (the winner's may have too). */
void Battle_HandleFaint(int32_t winner);
void Battle_Withdraw(int32_t side);
/* 1 when the member had no hit points or fainted from the strike at the withdrawing member. */
int32_t Battle_HitWithdrawing(int32_t side);
void Battle_AnnounceSendOut(int32_t side, int32_t previousFainted, int32_t duringMove);

void Battle_RunEndOfTurn(void);
void Battle_EndTurnDelayedAttack(void);
void Battle_EndTurnWeather(void);
void Battle_EndTurnBinding(void);
void Battle_EndTurnCountdownKnockOut(void);
void Battle_EndTurnHoldEffect3(void);
void Battle_EndTurnHoldEffect6(void);
void Battle_EndTurnThaw(void);
void Battle_EndTurnSideCountdown(void);
void Battle_EndTurnScreens(void);
void Battle_EndTurnHoldEffect1(void);
void Battle_EndTurnMoveLock(void);

#ifdef __cplusplus
}
#endif
