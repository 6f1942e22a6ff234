#pragma once

/* Each turn: which side acts first, and the turn from the chosen commands to the faint handling;
 * the rules' start and the side's command request before each turn. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Turn cases: side 0 first, side 1 first (both moves), side 0 switches, side 1 switches, both. */
enum {
    BATTLE_TURN_SIDE0_FIRST = 1,
    BATTLE_TURN_SIDE1_FIRST = 2,
    BATTLE_TURN_SIDE0_SWITCHES = 3,
    BATTLE_TURN_SIDE1_SWITCHES = 4,
    BATTLE_TURN_BOTH_SWITCH = 5,
};

/* The opening: the seed, the sides' records cleared, the send-outs announced. */
void Battle_StartRules(void);
void Battle_UpdateSideAiFlags(void);
void Battle_ApplyTurnStartItems(void);
/* 1 the side chooses a command, 12 it makes no choice this turn. */
uint8_t Battle_PrepareCommandRequest(int32_t side);
int32_t Battle_CanChooseCommand(int32_t side);
void Battle_ResetSideCommand(int32_t side);

uint8_t Battle_GetMovePriority(int32_t side);
/* 0 equal, 1 side 0's higher, 2 side 1's. */
int32_t Battle_ComparePriority(void);
/* 1 side 0 faster, 2 side 1. */
int32_t Battle_CompareSpeed(void);
int32_t Battle_DecideTurnOrder(void);

void Battle_RunTurn(void);
void Battle_RunAction(int32_t side);
/* 1 when the action ended in a faint that was handled. */
int32_t Battle_RunActionAndCheck(int32_t side);
/* The loaded script from its first command (a command handler). */
void Battle_RunScript(void);
void Battle_CheckBothFainted(void);
void Battle_SwitchSide(int32_t side);

#ifdef __cplusplus
}
#endif
