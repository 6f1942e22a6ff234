#pragma once

/* The remaining move effects: power rules (low happiness, a random strength, the individual
 * values), the weather a move sets and the healing it scales, the side protection, freeing oneself,
 * the delayed attack, the flinch of a first strike, and small setters. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void MoveCmd_PowerFromLowHappiness(void);
void MoveCmd_RandomPower(void);
void MoveCmd_TypeAndPowerFromDvs(void);
void MoveCmd_SetWeather1(void);
void MoveCmd_SetWeather2(void);
/* Registered under four command bytes. */
void MoveCmd_HealByWeather(void);
void MoveCmd_SkipChargeInWeather2(void);
void MoveCmd_AccuracyByWeather(void);
void MoveCmd_SetSideProtection(void);
void MoveCmd_BlockBySideProtection(void);
void MoveCmd_FreeSelf(void);
void MoveCmd_StartDelayedAttack(void);
void MoveCmd_ReleaseDelayedDamage(void);
/* The flinch of a first strike that fails the move otherwise (the other flinch command leaves the
 * move alone). */
void MoveCmd_FlinchOrFail(void);
void MoveCmd_SwapSides(void);
void MoveCmd_MarkByte16Bit6(void);
void MoveCmd_FailSelf(void);

#ifdef __cplusplus
}
#endif
