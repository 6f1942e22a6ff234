// The battle's parts that are not built yet. Each function here goes when its part is built; until
// then it does nothing or gives the answer that changes nothing: no computer decides. A test plays
// its own fakes through them.

#include "game/fragments/battle/BattleStandIns.h"

#include "game/fragments/battle/AiKnowledge.h"

namespace {

Game::Battle::StandInFakes sFakes;

template <typename F, typename... A>
void Play(const F& fake, A... arguments) {
    if (fake) {
        fake(arguments...);
    }
}

} // namespace

namespace Game::Battle {

void SetStandInFakesForTests(const StandInFakes* fakes) {
    sFakes = fakes != nullptr ? *fakes : StandInFakes{};
}

} // namespace Game::Battle

extern "C" {

void BattleAi_Reset(void) {
    // Of the opponent's reset, what it knows of the other side exists already.
    BattleAi_InitKnowledge();
}

void BattleAi_Decide(int32_t side) {
    Play(sFakes.aiDecide, side);
}

uint8_t BattleAi_WantsControl(int32_t /*side*/) {
    return 0;
}

} // extern "C"
