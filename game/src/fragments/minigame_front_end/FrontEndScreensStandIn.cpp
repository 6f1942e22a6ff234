// The series mode, not built yet: it is set up and drawn without doing anything and answers its way
// back at once.

#include "game/fragments/minigame_front_end/MgFrontEndScreens.h"

extern "C" {

void MgSeries_Init(MgSeries* /*series*/, MgSession* /*session*/) {}
int32_t MgSeries_Update(MgSeries* /*series*/) {
    return MG_SERIES_BACK;
}
void MgSeries_Draw(MgSeries* /*series*/) {}

} // extern "C"
