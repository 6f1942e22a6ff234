// The players', computer players' and presentation routines the entry calls, until they are built:
// the players stand, nothing is drawn, and a round only ends by the demo's time limit.

#include "game/fragments/minigame_01/Minigame01.h"

extern "C" {

void Mg01_CreatePlayer(Mg01Player* player, int32_t index, Mg01Control, Mg01Game*, double size) {
    player->index = static_cast<uint32_t>(index);
    player->size = size;
}
void Mg01_ResetPlayer(Mg01Player* player, int32_t index, Mg01Control control, Mg01Game* game, double size) {
    Mg01_CreatePlayer(player, index, control, game, size);
}
void Mg01_SetPlayerState(Mg01Player* player, int32_t state) {
    player->state = state;
}
void Mg01_UpdatePlayer(Mg01Player*) {}
void Mg01_StepPlayers(Mg01Game*, int32_t, double) {}
void Mg01_CheckRoundEnd(Mg01Game*) {}
void Mg01_UpdateResults(Mg01Game*) {}
void Mg01_AssignAiParams(Mg01Game*) {}
int32_t Mg01_AiControl(Mg01Player*, float*, float*) {
    return 0;
}
void Mg01_Draw(Mg01Game*) {}
int32_t Mg01_CameraCallback(int32_t, SceneNode*) {
    return 0;
}
void Mg01_SetupPlayerModels(Mg01Player*) {}
int32_t Mg01_IntroTopCallback(int32_t, SceneNode*) {
    return 1;
}
void Mg01_ResetIntroTops(void) {}
void Mg01_IntroTopsLeave(void) {}
void Mg01_AnimateIntroTops(Mg01Game*) {}
void Mg01_StepIntroTops(double) {}

} // extern "C"
