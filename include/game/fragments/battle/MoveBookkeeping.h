#pragma once

/* Which move a side really uses, its announcement and its PP, the commands that call another move
 * (the opponent's last one, a random one, one of its own while asleep), copy moves or types,
 * disable, lock into a repeat, cut PP or take the held item, and the small move and DV functions
 * the computer opponent shares. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Once per turn before the order is decided: each side's command turned into the move it uses. */
void Battle_ResolveCommands(void);
/* The attacker's chosen move becomes its current move, then starts. */
void Battle_LoadChosenMove(void);

/* Command handlers. */
void MoveCmd_AnnounceMove(void);
void MoveCmd_SpendPp(void);
void MoveCmd_CopyOpponentMove(void);
void MoveCmd_CallRandomMove(void);
void MoveCmd_CallMoveWhileAsleep(void);
void MoveCmd_ConvertType(void);
void MoveCmd_ConvertToResist(void);
void MoveCmd_Transform(void);
void MoveCmd_LearnOpponentMove(void);
void MoveCmd_Disable(void);
void MoveCmd_SetRepeatLock(void);
void MoveCmd_CutLastMovePp(void);
void MoveCmd_StealItem(void);

/* Predicates and small functions. */
int32_t Battle_IsRandomCallExcluded(int32_t move);
int32_t Battle_HasAsleepCallMove(void);
int32_t Battle_IsAsleepCallSlotUsable(int32_t slot);
int32_t Battle_IsChargeMove(int32_t move);
int32_t Battle_CanConvertType(void);
int32_t Battle_TypeResists(int32_t attackingType, int32_t type);
int32_t Battle_CanLearnOpponentMove(void);
/* 1..4 for the first slot holding the move (the scan stops at an empty slot), 0 when absent. */
int32_t Battle_FindMoveSlot(int32_t side, int32_t move);
int32_t Battle_HasType(int32_t side, int32_t type);
int32_t Battle_IsFirstMover(void);
int32_t Battle_IsSpecialMove(int32_t move);
/* The list must end with 0xFF. */
int32_t Battle_IsInList(int32_t value, const uint8_t* list);
int32_t Battle_SwapNibbles(int32_t value);
int32_t Battle_UseCurrentStats(int32_t special);
/* 31..70 from the DV word. */
int32_t Battle_DvPower(uint16_t dv);
int32_t Battle_DvType(uint16_t dv);
int32_t Battle_HasTrainerReactions(int32_t side);

#ifdef __cplusplus
}
#endif
