// The front end's screens that are not built yet: each is set up, entered, drawn and left without
// doing anything and answers its way back at once, so that every start of the front end comes back
// to the mode menu, whose back ends the mode. Each screen's own file takes its part of this one.

#include "game/fragments/minigame_front_end/MgFrontEndScreens.h"

extern "C" {

void MgModeMenu_Init(MgModeMenu* /*menu*/, MgSession* /*session*/) {}
void MgModeMenu_Enter(MgModeMenu* /*menu*/) {}
int32_t MgModeMenu_Update(MgModeMenu* /*menu*/) {
    return MG_MODE_MENU_BACK;
}
void MgModeMenu_Draw(MgModeMenu* /*menu*/) {}

void MgPlayerEntry_Init(MgPlayerEntry* /*entry*/, MgSession* /*session*/) {}
void MgPlayerEntry_Enter(MgPlayerEntry* /*entry*/) {}
void MgPlayerEntry_Leave(MgPlayerEntry* /*entry*/) {}
int32_t MgPlayerEntry_Update(MgPlayerEntry* /*entry*/) {
    return MG_PLAYER_ENTRY_BACK;
}
void MgPlayerEntry_Draw(MgPlayerEntry* /*entry*/) {}

void MgLevelMenu_Init(MgLevelMenu* /*menu*/, MgSession* /*session*/) {}
void MgLevelMenu_Enter(MgLevelMenu* /*menu*/) {}
void MgLevelMenu_Leave(MgLevelMenu* /*menu*/) {}
int32_t MgLevelMenu_Update(MgLevelMenu* /*menu*/) {
    return MG_LEVEL_MENU_BACK;
}
void MgLevelMenu_Draw(MgLevelMenu* /*menu*/) {}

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
