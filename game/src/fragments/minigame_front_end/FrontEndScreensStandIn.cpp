// The front end's screens that are not built yet: each is set up, entered, drawn and left without
// doing anything and answers its way back at once. Each screen's own file takes its part of this
// one.

#include "game/fragments/minigame_front_end/MgFrontEndScreens.h"

extern "C" {

void MgGameSelect_Init(MgGameSelect* /*select*/, MgSession* /*session*/) {}
void MgGameSelect_Start(MgGameSelect* /*select*/, int32_t /*player*/) {}
int32_t MgGameSelect_Update(MgGameSelect* /*select*/) {
    return MG_GAME_SELECT_BACK;
}
void MgGameSelect_End(MgGameSelect* /*select*/) {}
void MgGameSelect_Draw(MgGameSelect* /*select*/) {}

void MgSeries_Init(MgSeries* /*series*/, MgSession* /*session*/) {}
int32_t MgSeries_Update(MgSeries* /*series*/) {
    return MG_SERIES_BACK;
}
void MgSeries_Draw(MgSeries* /*series*/) {}

void MgQuizSetup_Init(MgQuizSetup* /*setup*/, MgSession* /*session*/) {}
int32_t MgQuizSetup_Update(MgQuizSetup* /*setup*/) {
    return MG_QUIZ_SETUP_BACK;
}
void MgQuizSetup_Draw(MgQuizSetup* /*setup*/) {}
void MgQuizSetup_End(void) {}

} // extern "C"
