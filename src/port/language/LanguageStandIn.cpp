// The subtitles are not part of this build yet. Until their code replaces this file an announcer
// line is not remembered for display, so no subtitle is shown.

#include "port/language/Subtitles.h"

extern "C" {

void Subtitles_OnTextLine(int32_t /*lineId*/) {}

} // extern "C"
