// The battle's parts that are not built yet. Each function here goes when its part is built; until
// then it does nothing or gives the answer that changes nothing: no rules act on a turn, no screen
// element exists (so none animates and every one counts as hidden), no message box or HUD is drawn,
// no computer decides and no random team is drawn. A test plays its own fakes through them.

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

void BattleCmd_Update(void) {
    Play(sFakes.commandUpdate);
}

void BattleCmd_OpenMenus(int32_t side) {
    Play(sFakes.openMenus, side);
}

void Battle_Judge(void) {
    Play(sFakes.judge);
}

void Battle_EndBattle(int32_t winner, int32_t kind) {
    Play(sFakes.endBattle, winner, kind);
}

void BattleTimer_Update(void) {
    Play(sFakes.timerUpdate);
}

void Element_Command(int32_t kind, int32_t side, int32_t sub, int32_t command, int32_t argument) {
    Play(sFakes.elementCommand, kind, side, sub, command, argument);
}

int32_t Element_IsHidden(int32_t /*kind*/, int32_t /*side*/, int32_t /*sub*/) {
    return 1;
}

void Element_UpdateAll(void) {
    Play(sFakes.elementUpdateAll);
}

void BattleMsg_Setup(int32_t /*demonstration*/) {}

void BattleMsg_Update(void) {
    Play(sFakes.messageUpdate);
}

void BattleShown_Update(void) {
    Play(sFakes.shownUpdate);
}

void BattleShown_ApplyAtOnce(BattleEvent* event) {
    Play(sFakes.applyAtOnce, event);
}

void BattleLine_Init(void) {}

void BattleLine_Arm(int32_t /*side*/, int32_t /*kind*/) {}

int32_t BattleEvent_TryTrainerLine(BattleEvent* /*event*/, int32_t /*side*/, int32_t /*delay*/, int32_t /*count*/,
                                   int32_t /*kind*/, int32_t /*argument*/) {
    return 0;
}

void RandomTeam_Build(BattleSetup* setup, int32_t arena) {
    Play(sFakes.randomTeams, setup, arena);
}

void BattleHud_DrawFrame(int32_t /*demonstration*/) {}

void BattleHud_DrawMinimal(void) {}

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
