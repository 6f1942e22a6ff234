// The battle visuals' parts that are not built yet. Each function here goes when its part is
// built; until then it does nothing or answers as a scene without that part. A test plays its own
// fakes through them.

#include "game/fragments/battle/BattleActor.h"
#include "game/fragments/battle/BattleLoop.h"
#include "game/fragments/battle/VisualDriver.h"
#include "game/fragments/battle/VisualsStandIns.h"

namespace {

Game::Battle::VisualsStandInFakes sFakes;

template <typename F, typename... A>
void Play(const F& fake, A... arguments) {
    if (fake) {
        fake(arguments...);
    }
}

} // namespace

namespace Game::Battle {

void SetVisualsStandInFakesForTests(const VisualsStandInFakes* fakes) {
    sFakes = fakes != nullptr ? *fakes : VisualsStandInFakes{};
}

} // namespace Game::Battle

extern "C" {

void ActorProgram_PlayWithoutPicture(BattleActor* actor) {
    if (gBattleShownEvent != nullptr) {
        gBattleShownEvent->signals |= BATTLE_SCENELESS_SIGNALS;
    }
    actor->routines[gActorSlotIndex] = Actor_NoOp;
}

float MoveVis_WaterHeightAt(float /*x*/, float /*z*/) {
    return 0.0f;
}

float MoveVis_WaterSlopeAt(float /*x*/, float /*z*/) {
    return 0.0f;
}

float MoveVis_VortexShrink(void) {
    return 1.0f;
}

void MoveVis_ResetPrograms(void) {
    Play(sFakes.resetPrograms);
}

} // extern "C"
