#pragma once

// The pads' way to the game: the main loop stores the live state, the retrace driver turns it once
// a retrace into the paced state, and the game's pad read takes the paced state (deterministic) or
// the live one (real time). Both are four ControllerPad records under the input mutex.

#include "libtessaro/ControllerPad.h"

#include <mutex>

extern "C" {
// Main-loop step: the four pads as the deck and the touch controls left them.
void Port_StoreLivePads(const ControllerPad* pads);
}

namespace Port {

std::mutex& InputMutex();
void CopyLivePads(ControllerPad* out);
void CopyPacedPads(ControllerPad* out);
void PublishPacedPads(const ControllerPad* pads);
void ResetPadStatesForTests();

} // namespace Port
