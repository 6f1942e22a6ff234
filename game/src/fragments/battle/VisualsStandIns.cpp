// The battle visuals' parts that are not built yet. Each function here goes when its part is
// built; until then it does nothing or answers as a scene without that part.

#include "game/fragments/battle/BattleActor.h"
#include "game/fragments/battle/BattleLoop.h"
#include "game/fragments/battle/VisualDriver.h"
#include "game/fragments/battle/VisualsStandIns.h"

extern "C" {

void ActorProgram_PlayWithoutPicture(BattleActor* actor) {
    if (gBattleShownEvent != nullptr) {
        gBattleShownEvent->signals |= BATTLE_SCENELESS_SIGNALS;
    }
    actor->routines[gActorSlotIndex] = Actor_NoOp;
}

} // extern "C"
