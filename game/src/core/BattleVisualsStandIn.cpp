// The parts of the battle scene not built yet: its load (so the scene stays inactive and the loop
// never updates or draws it) and the portraits; and, until the beams are, the beam log's phase.

#include "game/core/BattleVisuals.h"

uint32_t gBattleSceneActive = 0;

extern "C" {

void Visuals_SetBeamLogPhase(uint32_t /*phase*/, uint32_t /*origin*/) {}

void BattleScene_Load(GameScreen* /*screen*/, int32_t /*stage*/, BattleEvent* /*shown*/) {}

FrameImage* BattleScene_GetPortrait(int32_t /*side*/) {
    return nullptr;
}

} // extern "C"
