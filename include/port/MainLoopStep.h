#pragma once

// The first half of every turn of the main loop: a pending save failure, whether the window still
// runs, and, paced against the game's frame deadline, the window's service: controller requests,
// window and GUI events, the display and focus, the four pads with the touch controls and the test
// automation switches. Main thread only.

#include <cstdint>

extern "C" {
// False once the window no longer runs (the main loop then ends).
bool Port_MainLoopStep(void);
}

namespace Port {

// Whether the window is serviced now: 33 ms since the last service; or, with a deadline (0: none),
// at most 1.5 ms before it when the last service lies more than 2 ms before it, or half a frame
// period after the previous deadline when the last service lies before that one.
bool IsWindowServiceDue(std::int64_t now, std::int64_t lastService, std::int64_t deadline, double speed);

// The step's state back to the start, switches read again (tests only).
void ResetMainLoopStepForTests();

} // namespace Port
