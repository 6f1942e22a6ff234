// Until the beams are built, the beam log's phase goes nowhere.

#include "game/core/BattleVisuals.h"

extern "C" {

void Visuals_SetBeamLogPhase(uint32_t /*phase*/, uint32_t /*origin*/) {}

} // extern "C"
