// Input recording, replay, sync points and the script pipes are not built yet: the live pads pass
// through to the game unchanged and there is no recording to end. Their own code replaces this file.

#include "port/runtime/InputAutomation.h"

extern "C" {

void Port_InputSetUp(void) {}

void Port_InputBeforePads(void) {}

void Port_InputOnPads(ControllerPad* /*pads*/) {}

void Port_RecordingEnd(void) {}

} // extern "C"
