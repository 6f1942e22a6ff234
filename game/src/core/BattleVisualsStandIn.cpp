// The battle visuals are not part of this build yet. Until their code replaces this file there is
// no beam log to write, so its phase is not kept, and the battle runs without its scene (and so
// without portraits).

#include "game/core/BattleVisuals.h"

uint32_t gBattleSceneActive = 0;

extern "C" {

void Visuals_SetBeamLogPhase(uint32_t /*phase*/, uint32_t /*origin*/) {}

void BattleScene_Load(GameScreen* /*screen*/, int32_t /*stage*/, BattleEvent* /*shown*/) {}

void BattleScene_Update(void) {}

void BattleScene_Draw(void) {}

FrameImage* BattleScene_GetPortrait(int32_t /*side*/) {
    return nullptr;
}

} // extern "C"
