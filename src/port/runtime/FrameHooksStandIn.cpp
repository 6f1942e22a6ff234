// Frame drawing is not built yet: these stand-ins draw nothing and report so,
// and a stop or shot request has no picture to keep. The frame-drawing code replaces this file.

#include "port/runtime/FrameHooks.h"

extern "C" {

bool Port_MustDrawFrame(Orro::DisplayCommand* /*displayList*/) {
    return false;
}

bool Port_DrawGameFrame(Orro::DisplayCommand* /*displayList*/) {
    return false;
}

void Port_RequestStopShot(std::uint64_t /*frame*/) {}

} // extern "C"
