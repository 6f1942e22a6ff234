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
    std::function<void(int32_t side)> aiDecide;
};
// Null puts the stand-ins' own answers back.
void SetStandInFakesForTests(const StandInFakes* fakes);
} // namespace Game::Battle
#endif
