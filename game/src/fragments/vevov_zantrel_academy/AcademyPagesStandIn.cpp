// What the academy's start, frame, hall, class battles and library menu ask of pages not built yet: the lesson
// reader's resume point, the evolution chart's portraits and the resets of the library's topic
// pages. Until those pages exist there is no lesson to resume, no chart and no topic page whose
// place could be reset, so each does nothing.

#include "game/fragments/vevov_zantrel_academy/AcademyTopics.h"
#include "game/fragments/vevov_zantrel_academy/EvolutionChart.h"
#include "game/fragments/vevov_zantrel_academy/LessonReader.h"

#include <cstdint>

extern "C" {

void LessonReader_SetResumeMenu(int32_t /*course*/, int32_t /*lesson*/) {}

void LessonReader_ClearResume(void) {}

void LessonReader_SetResumeLesson(int32_t /*course*/, int32_t /*lesson*/) {}

// No lesson can have been opened from the class battles.
int32_t LessonReader_IsResumingLesson(void) {
    return 0;
}

void EvolutionChart_Tick(void) {}

void ItemIndex_Reset(void) {}

void SpeciesSearch_Reset(void) {}

void MoveIndex_Reset(void) {}

void TypeChart_Reset(void) {}

void AcademyDocs_ResetChoice(void) {}

void AcademyBreed_ResetIndex(void) {}

} // extern "C"
