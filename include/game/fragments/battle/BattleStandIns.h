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
    std::function<void(int32_t side)> aiDecide;
};
// Null puts the stand-ins' own answers back.
void SetStandInFakesForTests(const StandInFakes* fakes);
} // namespace Game::Battle
#endif
