// The sound front end is not part of this build yet: the frame step and the stop do nothing, and
// the game is silent. The front end replaces this file.

#include "game/Sound.h"

extern "C" {

void Sound_FrameUpdate(void) {}

void Sound_StopAll(void) {}

} // extern "C"
