#pragma once

// The retrace driver's calls into input recording, replay, sync points and the script pipes, in
// the order the driver makes them.

#include "libtessaro/ControllerPad.h"

extern "C" {
// Deterministic set-up: replay file, recording file, sync points.
void Port_InputSetUp(void);
// After the retrace count moved: sync points, then the planner's poll and idle requests.
void Port_InputBeforePads(void);
// On the copy of the live pads: autostart, replay, bot pipe, recording, in that order.
void Port_InputOnPads(ControllerPad* pads);
// Ends an open input recording with its "# end" line; before every orderly end of the process.
void Port_RecordingEnd(void);
}
