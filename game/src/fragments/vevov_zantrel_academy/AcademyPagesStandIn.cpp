// What the academy's start and frame ask of pages not built yet: the hall's cursor presets, the
// lesson reader's resume and the evolution chart's portraits. Until those pages exist there is no
// cursor to place, no lesson to resume and no chart, so each does nothing.

#include "game/fragments/vevov_zantrel_academy/AcademyHall.h"
#include "game/fragments/vevov_zantrel_academy/EvolutionChart.h"
#include "game/fragments/vevov_zantrel_academy/LessonReader.h"

#include <cstdint>

extern "C" {

void AcademyHall_PresetBattle(void) {}

void AcademyHall_PresetCursor(int32_t /*column*/, int32_t /*row*/) {}

void AcademyHall_PresetLesson(int32_t /*row*/) {}

void LessonReader_SetResumeMenu(int32_t /*course*/, int32_t /*lesson*/) {}

void EvolutionChart_Tick(void) {}

} // extern "C"
