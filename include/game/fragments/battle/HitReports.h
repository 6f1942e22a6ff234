#pragma once

/* The damage family's special cases: the roll of a move's secondary effect, the damage modifiers,
 * the report of a hit with its messages and poses (a single hit, a multi-hit, a binding hit), and the
 * strike of every party member. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void MoveCmd_RollSecondary(void);
void MoveCmd_RollTriStatus(void);
void MoveCmd_DoubleIfSwitched(void);
void MoveCmd_DoubleIfAirborne(void);
void MoveCmd_DoubleIfUnderground(void);
void MoveCmd_DoubleIfEvasionRaised(void);
void MoveCmd_ReturnSpecialDamage(void);
void MoveCmd_ScaleByCounter29(void);
void MoveCmd_CheckTypeImmunity(void);
void MoveCmd_ClearDamageIfMissed(void);
void MoveCmd_ReportHitOrMiss(void);
void MoveCmd_ReportHit(void);
void MoveCmd_ReportMultiHit(void);
void MoveCmd_ReportBindingHit(void);
void MoveCmd_PartyStrike(void);
void MoveCmd_ReportHitIndex(void);
void MoveCmd_KeepEffectiveness(void);
void MoveCmd_ClearHitCounter(void);
void MoveCmd_MarkByte14(void);

#ifdef __cplusplus
}
#endif
