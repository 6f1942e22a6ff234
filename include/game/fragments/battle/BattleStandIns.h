#pragma once

/* The parts of the battle that are not built yet, each one function under the name it will keep,
 * in the one file that later work replaces function by function
 * (game/src/fragments/battle/BattleStandIns.cpp). Until then each answers as a battle without that
 * part: it does nothing, or gives the answer that changes nothing. */

#include "game/fragments/battle/BattleEvents.h"

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Turn order and turn execution ---- */

/* The opening send-out, first thing on the rules' thread. */
void Battle_StartRules(void);
void Battle_ApplyTurnStartItems(void);
/* The side's command request for the coming turn: 1 choose a command, 12 none this turn. */
uint8_t Battle_PrepareCommandRequest(int32_t side);
void Battle_RunTurn(void);
void Battle_RunEndOfTurn(void);

/* ---- Party counts and switching ---- */

/* Members of the side's active group still able to fight. */
uint8_t Battle_CountAbleInActiveGroup(int32_t side);

/* ---- Command input, menus, clocks, screen elements, messages, trainer lines, random teams ---- */

/* Phase 1's command input of one frame. */
void BattleCmd_Update(void);
/* Phase 4's opening of the side's command windows. */
void BattleCmd_OpenMenus(int32_t side);
/* The battle time is up: the result by the members left. */
void Battle_Judge(void);
/* The closing event of the winner code's kind and phase 6. */
void Battle_EndBattle(int32_t winner, int32_t kind);
/* Once per frame: the clocks. */
void BattleTimer_Update(void);
void Element_Command(int32_t kind, int32_t side, int32_t sub, int32_t command, int32_t argument);
int32_t Element_IsHidden(int32_t kind, int32_t side, int32_t sub);
/* Once per frame: both sides' ready bytes set, then the elements animated. */
void Element_UpdateAll(void);
void BattleMsg_Setup(int32_t demonstration);
/* The shown event's message box and trainer line. */
void BattleMsg_Update(void);
/* The shown event's hit-point, member and status changes of both sides. */
void BattleShown_Update(void);
void BattleShown_ApplyAtOnce(BattleEvent* event);
void BattleLine_Init(void);
/* Marks a trainer-line kind of a computer side as armed for the next try. */
void BattleLine_Arm(int32_t side, int32_t kind);
/* 1 when the side's line of the armed kind fired into the event. */
int32_t BattleEvent_TryTrainerLine(BattleEvent* event, int32_t side, int32_t delay, int32_t count, int32_t kind,
                                   int32_t argument);
/* Both sides of a demonstration drawn for the arena. */
void RandomTeam_Build(BattleSetup* setup, int32_t arena);

/* ---- The HUD ---- */

void BattleHud_DrawFrame(int32_t demonstration);
void BattleHud_DrawMinimal(void);

/* ---- The computer opponent ---- */

void BattleAi_Reset(void);
/* The side's decision, written into its BattleInput. */
void BattleAi_Decide(int32_t side);
uint8_t BattleAi_WantsControl(int32_t side);

#ifdef __cplusplus
}

#include <functional>

namespace Game::Battle {
// What a test plays in place of the stand-ins; an empty member keeps the stand-in's own answer.
struct StandInFakes {
    std::function<void()> startRules;
    std::function<void()> applyTurnStartItems;
    std::function<uint8_t(int32_t side)> prepareCommandRequest;
    std::function<void()> runTurn;
    std::function<void()> runEndOfTurn;
    std::function<uint8_t(int32_t side)> countAbleInActiveGroup;
    std::function<void()> commandUpdate;
    std::function<void(int32_t side)> openMenus;
    std::function<void()> judge;
    std::function<void(int32_t winner, int32_t kind)> endBattle;
    std::function<void()> timerUpdate;
    std::function<void(int32_t kind, int32_t side, int32_t sub, int32_t command, int32_t argument)> elementCommand;
    std::function<void()> elementUpdateAll;
    std::function<void()> messageUpdate;
    std::function<void()> shownUpdate;
    std::function<void(BattleEvent* event)> applyAtOnce;
    std::function<void(BattleSetup* setup, int32_t arena)> randomTeams;
    std::function<void(int32_t side)> aiDecide;
};
// Null puts the stand-ins' own answers back.
void SetStandInFakesForTests(const StandInFakes* fakes);
} // namespace Game::Battle
#endif
