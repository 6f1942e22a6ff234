#pragma once

/* Moves that last more than one turn or one hit (stored damage, multi-hit, two-turn moves, rampage,
 * rolling, binding), the protections a monster or a side puts up, and a few plain commands. Most of
 * them steer the script: they end it, skip past a command byte or rewind to one, so that one script
 * serves the first, the middle and the last turn of a move. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void MoveCmd_StartStoring(void);
void MoveCmd_ContinueStoring(void);
void MoveCmd_MultiHit(void);
void MoveCmd_CheckRepeatHit(void);
void MoveCmd_ChargeTurn(void);
void MoveCmd_ReleaseCharge(void);
void MoveCmd_Bind(void);
void MoveCmd_StartRampage(void);
void MoveCmd_ContinueRampage(void);
void MoveCmd_ContinueRolling(void);
void MoveCmd_Screen(void);
void MoveCmd_SetStatGuard(void);
void MoveCmd_SetCriticalFocus(void);
void MoveCmd_SetMustRecharge(void);
void MoveCmd_Trap(void);
void MoveCmd_Protect(void);
void MoveCmd_Endure(void);
void MoveCmd_SetEntryHazard(void);
void MoveCmd_Identify(void);
void MoveCmd_SetWeather(void);
void MoveCmd_SetSureHit(void);
void MoveCmd_RequireSleep(void);
void MoveCmd_NothingMessage(void);
/* The same after forgetting the attacker's last moves. */
void MoveCmd_NothingMessageForgetting(void);
void MoveCmd_Nop(void);

/* 1 when this use of protect or endure holds; a failure is reported and resets the run of uses. */
int32_t Battle_RollProtect(void);

#ifdef __cplusplus
}
#endif
