// The battle's parts that are not built yet. Each function here goes when its part is built; until
// then it does nothing or gives the answer that changes nothing: no rules act on a turn and no
// computer decides. A test plays its own fakes through them.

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

void Battle_StartRules(void) {
    Play(sFakes.startRules);
}

void Battle_ApplyTurnStartItems(void) {
    Play(sFakes.applyTurnStartItems);
}

uint8_t Battle_PrepareCommandRequest(int32_t side) {
    return sFakes.prepareCommandRequest ? sFakes.prepareCommandRequest(side) : 1;
}

void Battle_RunTurn(void) {
    Play(sFakes.runTurn);
}

void Battle_RunEndOfTurn(void) {
    Play(sFakes.runEndOfTurn);
}

uint8_t Battle_CountAbleInActiveGroup(int32_t side) {
    // Without the party counts the group still has its member in play.
    return sFakes.countAbleInActiveGroup ? sFakes.countAbleInActiveGroup(side) : 1;
}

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
