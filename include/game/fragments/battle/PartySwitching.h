#pragma once

/* A side's whole party in battle: how many members can still fight (by active group when two
 * controllers share the side), which member may come in, what a switch clears, putting a member
 * into play and the normal and move-driven switches. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

uint8_t Battle_CountAbleMembers(int32_t side);
uint8_t Battle_CountAbleInRange(int32_t side, int32_t from, int32_t to);
uint8_t Battle_CountAbleInGroup(int32_t side);
uint8_t Battle_CountAbleInOtherGroup(int32_t side);
uint8_t Battle_CountAbleInActiveGroup(int32_t side);
int32_t Battle_CanSwitch(int32_t side);
int32_t Battle_CanForceSwitch(int32_t side);
int32_t Battle_IsInvalidSwitchTarget(int32_t side, int32_t position);

void Battle_PutInMember(int32_t side, int32_t position);
void Battle_ResetOnSwitchOut(int32_t side);
/* The member's volatile states, counters, last moves, disabled move, shrink and binding: what a
 * faint, a switch and a switch-in clear (stages and stored damage stay). */
void Battle_ClearVolatile(int32_t side);
void Battle_ClearInfatuations(void);
/* The entry (side << 4 | value & 15) into the first free byte of the setup's log; the last byte is
 * overwritten once all are taken. */
void Battle_LogResult(int32_t side, int32_t value);

void MoveCmd_ForceSwitch(void);
void MoveCmd_SetFaintLink(void);
void MoveCmd_StartFaintCountdown(void);

/* Puts roster member `member` into play: the Battler's species, types, moves, stats and colour
 * from the record (nothing else of it), the stat cheats, the status penalties and a full refresh. */
void Battle_SendOut(int32_t side, int32_t member);
/* The member named by the side's command byte - 4. */
void Battle_SendOutChosen(int32_t side);
/* The normal switch: stages reset. */
void Battle_SwitchToChosen(int32_t side);
/* The switch during the side's own move: the stages of the member leaving stay. */
void Battle_SwitchKeepingStages(int32_t side);
void Battle_ClearMoveLinks(int32_t side);
void MoveCmd_SwitchOutKeepingStages(void);

#ifdef __cplusplus
}
#endif
