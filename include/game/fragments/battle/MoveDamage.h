#pragma once

/* The damage commands of the move scripts: the critical roll, attack and defence, the base formula,
 * the type modifiers, the random factor, applying the damage and the fixed, variable, draining,
 * recoil, healing and substitute commands; and the hit-point helpers the other rules share. Every
 * command works on what the earlier ones left in the MoveContext. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void MoveCmd_RollCritical(void);
void MoveCmd_LoadAttackDefence(void);
void MoveCmd_CalcDamage(void);
void MoveCmd_ApplyTypeModifiers(void);
void MoveCmd_ApplyRandomFactor(void);
void MoveCmd_ForceMiss(void);
void MoveCmd_AddDamageTaken(void);
void MoveCmd_ApplyDamage(void);
void MoveCmd_LeaveOneHp(void);
void MoveCmd_ClearCritical(void);
void MoveCmd_CopyEffectiveness(void);
void MoveCmd_CheckFaint(void);
void MoveCmd_SetSpecialDamage(void);
void MoveCmd_ReturnPhysicalDamage(void);
void MoveCmd_NextHitIndex(void);
void MoveCmd_ScaleByHitIndex(void);
void MoveCmd_RollingPower(void);
void MoveCmd_EscalatingPower(void);
void MoveCmd_HappinessPower(void);
void MoveCmd_RandomPowerOrHeal(void);
void MoveCmd_Recoil(void);
void MoveCmd_DrainHalf(void);
void MoveCmd_DrainHalfNoMinimum(void);
void MoveCmd_SelfFaint(void);
void MoveCmd_SplitHp(void);
void MoveCmd_Heal(void);
void MoveCmd_MakeSubstitute(void);

/* The attacker hits itself in its confusion (before its own move starts). */
void Battle_ConfusionSelfHit(void);
/* The hit points removed: min(HP, amount), or 0 while the infinite-HP cheat covers the side. */
uint16_t Battle_DamageSide(int32_t side, int32_t amount);
/* The hit points added, up to the maximum. */
uint16_t Battle_HealSide(int32_t side, int32_t amount);
/* min(HP, maximum >> shift). */
uint16_t Battle_HpFraction(int32_t side, int32_t shift);
/* min(maximum >> shift, maximum - HP). */
uint16_t Battle_HealRoom(int32_t side, int32_t shift);
/* The entry hazard's eighth as the side's member comes in. */
void Battle_EntryHazardDamage(int32_t side);

#ifdef __cplusplus
}
#endif
