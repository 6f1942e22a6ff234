#pragma once

/* Each turn's commands: the per-side menu state machine that the players' controllers, the
 * computer opponent, a replay's record, the demonstration and the command clock's time-out all
 * drive; the clocks of the battle and of the commands; and the judgement and the end of a battle.
 * The main thread's, in the battle loop's command phase (BattleLoop.h); the rules' thread only
 * ends the battle (Battle_Finish, BattleEvents.h).
 *
 * A command (BattleSide byte 0) is 0..3 for the move in that slot, 4..9 to send out roster member
 * command - 4. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Menu states; a side is still choosing while its state is at most BATTLE_MENU_ASK_COMPUTER. */
enum {
    BATTLE_MENU_TOP = 1,
    BATTLE_MENU_MOVES = 2,
    BATTLE_MENU_MOVE_INFO = 3,
    BATTLE_MENU_MOVE_HIGHLIGHT = 4,
    BATTLE_MENU_PARTY = 5,
    BATTLE_MENU_MEMBER_INFO = 6,
    BATTLE_MENU_MEMBER_HIGHLIGHT = 7,
    BATTLE_MENU_GIVE_UP = 8,
    BATTLE_MENU_NOTICE = 9,
    /* The side's computer flag takes the computer opponent's answer. */
    BATTLE_MENU_ASK_COMPUTER = 10,
    BATTLE_MENU_CHOSEN = 11,
    BATTLE_MENU_NO_COMMAND = 12,
};

/* Notices: the value of the notice element. */
enum {
    BATTLE_NOTICE_NO_PP = 0,
    BATTLE_NOTICE_DISABLED = 1,
    BATTLE_NOTICE_CANNOT_FIGHT = 2,
    BATTLE_NOTICE_NO_WITHDRAWAL = 4,
    BATTLE_NOTICE_IN_BATTLE = 5,
    BATTLE_NOTICE_OTHER_CONTROLLER = 6,
};

/* Result codes of BattleSetup byte 2502. */
enum {
    BATTLE_RESULT_SIDE0_WINS = 0,
    BATTLE_RESULT_SIDE1_WINS = 1,
    BATTLE_RESULT_DRAW = 2,
    /* + side. */
    BATTLE_RESULT_GAVE_UP = 3,
};

/* Phase 1's command input of one frame: each side whose elements are ready is driven by its
 * replay, the demonstration, the time-out, the computer, or (after the order queue's look) its
 * controllers. */
void BattleCmd_Update(void);
/* Phase 4: the side's command windows open for its requested menu. */
void BattleCmd_OpenMenus(int32_t side);

/* The transitions; ChooseMove, ChooseMember and OpenMenu are also the order queue's. */
void BattleCmd_Set(int32_t side, int32_t command);
void BattleCmd_ChooseMove(int32_t side, int32_t slot);
void BattleCmd_ChooseMember(int32_t side, int32_t member);
void BattleCmd_OpenMenu(int32_t side, int32_t state);
void BattleCmd_BackToTop(int32_t side, int32_t state);
void BattleCmd_Reopen(int32_t side);
void BattleCmd_ShowNotice(int32_t side, int32_t notice);
void BattleCmd_CloseNotice(int32_t side);
void BattleCmd_OpenGiveUp(int32_t side);
void BattleCmd_CloseGiveUp(int32_t side);

/* A move with PP left that is not the disabled one. */
int32_t BattleCmd_HasUsableMove(int32_t side);
int32_t Battle_HasMoveWithPP(int32_t side);
/* Whether the member is on the same half of a split side as the member in play (1 on a side that
 * is not split). */
int32_t BattleCmd_IsOwnMember(int32_t side, int32_t member);

/* In a replay: whether both sides' recorded commands of this turn are ones their players could
 * have given, checked as a player's choice is. */
int32_t BattleCmd_IsRecordedTurnPlayable(void);

/* The battle time is up: BattleSetup byte 2502 from the members left and their hit points. */
void Battle_Judge(void);
/* The closing event of the kind for a winner code 0..2, the panels hidden, phase 6. */
void Battle_EndBattle(int32_t winner, int32_t kind);

/* Once per frame: both clocks count the last frame's retraces, warn, tick and show. */
void BattleTimer_Update(void);

#ifdef __cplusplus
}
#endif
