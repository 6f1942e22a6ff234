// Interpolation scheduling is not built yet: a game frame is drawn plainly and there is no series
// to finish. The scheduling code replaces this file.

#include "port/runtime/FrameHooks.h"

extern "C" {

void Port_InterpolateFrames(Orro::DisplayCommand* displayList, bool /*force*/) {
    Port_DrawGameFrame(displayList);
}

void Port_InterpReset(void) {}

} // extern "C"
