// What the academy's frame, library menu and species search ask of pages not built yet: the
// evolution chart's portraits, the species grid's scroll and the resets of the library's topic
// pages. Until those pages exist there is no chart, no grid and no topic page whose place could be
// reset, so each does nothing.

#include "game/fragments/vevov_zantrel_academy/AcademyTopics.h"
#include "game/fragments/vevov_zantrel_academy/EvolutionChart.h"
#include "game/fragments/vevov_zantrel_academy/SpeciesSearch.h"

#include <cstdint>

extern "C" {

void EvolutionChart_Tick(void) {}

// No species grid yet, so no scroll of it to clear.
void SpeciesResults_ClearScroll(void) {}

void ItemIndex_Reset(void) {}

void MoveIndex_Reset(void) {}

void TypeChart_Reset(void) {}

void AcademyDocs_ResetChoice(void) {}

void AcademyBreed_ResetIndex(void) {}

} // extern "C"
