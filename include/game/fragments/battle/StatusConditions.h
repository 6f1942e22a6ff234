#pragma once

/* Status conditions: the checks before every move that may stop it (recharge, sleep, freeze, flinch,
 * disable, confusion, infatuation, paralysis), the end of the states that lock a monster into its
 * move, the held items that cure, and the commands that inflict or cure a condition. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* For the attacker of the move context: sets the cancelled flag (and damage 0) when its move does
 * not happen. */
void Battle_CheckBeforeMove(void);
void Battle_EndLockedStates(int32_t side);
int32_t Battle_IsLockedIntoMove(int32_t side);

/* 1 when the side's held item cured its status. */
int32_t Battle_ItemCureStatus(int32_t side);
void Battle_ItemCureConfusion(int32_t side);
int32_t Battle_IsConsumableItem(int32_t item);
/* 1 when a member of the side's roster with hit points has any of the status bits. */
int32_t Battle_PartyHasStatus(int32_t side, int32_t bits);
int32_t Battle_CanInfatuate(void);

/* Command handlers. */
void MoveCmd_InflictSleep(void);
void MoveCmd_InflictPoison(void);
void MoveCmd_InflictParalysis(void);
void MoveCmd_InflictConfusion(void);
void MoveCmd_PoisonSecondary(void);
void MoveCmd_BurnSecondary(void);
void MoveCmd_FreezeSecondary(void);
void MoveCmd_ParalyseSecondary(void);
void MoveCmd_ConfuseSecondary(void);
void MoveCmd_Seed(void);
void MoveCmd_SetSleepDrain(void);
void MoveCmd_Infatuate(void);
void MoveCmd_ThawDefender(void);
void MoveCmd_CurePartyStatus(void);

#ifdef __cplusplus
}
#endif
