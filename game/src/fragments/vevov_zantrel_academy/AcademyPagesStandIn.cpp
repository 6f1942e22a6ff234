// What the academy's library menu asks of pages not built yet: the resets of the library's topic
// pages. Until those pages exist there is no topic page whose place could be reset, so each does
// nothing.

#include "game/fragments/vevov_zantrel_academy/AcademyTopics.h"

#include <cstdint>

extern "C" {

void AcademyDocs_ResetChoice(void) {}

void AcademyBreed_ResetIndex(void) {}

} // extern "C"
