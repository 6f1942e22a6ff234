// The computer opponent's simulated turns, valuation and scoring by effect, not built yet: every
// candidate keeps terms of 0, so the choice falls to the standing terms and the coin flips.

#include "game/fragments/battle/BattleAi.h"

extern "C" {

void BattleAi_SimulateMove(AiCandidate* /*candidate*/) {}

void BattleAi_SimulateSwitch(AiCandidate* /*candidate*/) {}

void BattleAi_ValueCandidate(AiCandidate* /*candidate*/, int32_t /*side*/) {}

void BattleAi_AdjustForEffect(AiCandidate* /*candidate*/) {}

void BattleAi_ScoreEffect(AiTurn* /*turn*/, int32_t /*side*/) {}

} // extern "C"
