// What the academy's frame and library menu ask of pages not built yet: the evolution chart's
// portraits and the resets of the library's topic pages. Until those pages exist there is no chart
// and no topic page whose place could be reset, so each does nothing.

#include "game/fragments/vevov_zantrel_academy/AcademyTopics.h"
#include "game/fragments/vevov_zantrel_academy/EvolutionChart.h"

#include <cstdint>

extern "C" {

void EvolutionChart_Tick(void) {}

void ItemIndex_Reset(void) {}

void MoveIndex_Reset(void) {}

void TypeChart_Reset(void) {}

void AcademyDocs_ResetChoice(void) {}

void AcademyBreed_ResetIndex(void) {}

} // extern "C"
