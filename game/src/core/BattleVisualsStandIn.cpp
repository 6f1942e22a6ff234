// The battle visuals are not part of this build yet. Until their code replaces this file there is
// no beam log to write, so its phase is not kept.

#include "game/core/BattleVisuals.h"

extern "C" {

void Visuals_SetBeamLogPhase(uint32_t /*phase*/, uint32_t /*origin*/) {}

} // extern "C"
