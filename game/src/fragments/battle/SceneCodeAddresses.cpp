// The battle overlay's tree callbacks as the code-address table knows them: the stage and portrait
// layouts name them by console address, and the geometry builder resolves that address here.

#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/VisCamera.h"

#include "CodeAddressBinding.h"

namespace {

using Game::Battle::Code;

// In the order of gBattleSceneCallbackAddresses.
const GameFunction kCallbacks[BATTLE_SCENE_CALLBACKS] = {
    Code(&BattleScene_NodeDraw),       Code(&StageLight_Light1Callback), Code(&StageLight_Light2Callback),
    Code(&StageLight_AmbientCallback), Code(&BattleVis_SetDrawLayer3),   Code(&BattleVis_SetDrawLayer0),
    Code(&BattleVis_DrawLayerNoOp),    Code(&BattleVis_OnDrawPortraitStrip),
};

} // namespace

extern "C" {

uint32_t gBattleOverlayRomStart;
uint32_t gBattleSceneCallbackAddresses[BATTLE_SCENE_CALLBACKS];
CodeAddressEntry gBattleSceneCodeAddresses[BATTLE_SCENE_CALLBACKS];
const uint32_t gBattleSceneCodeAddressCount = BATTLE_SCENE_CALLBACKS;

void BattleScene_BindCodeAddresses(void) {
    Game::Battle::BindCodeAddresses(gBattleSceneCodeAddresses, kCallbacks, gBattleSceneCallbackAddresses,
                                    BATTLE_SCENE_CALLBACKS, gBattleOverlayRomStart);
}

} // extern "C"
