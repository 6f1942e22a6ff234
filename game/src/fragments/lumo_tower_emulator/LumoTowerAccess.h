#pragma once

// What the start-up, the driver and the running step share.

#include "game/fragments/lumo_tower_emulator/LumoMachine.h"

#include <cstdint>

namespace LumoTowerDetail {

// The pixels of frame image 0 or 1.
std::uint8_t* FramePixels(std::uint32_t index);
// The handheld's picture comes from the colour hardware only after the TV adapter's first frames:
// the header's colour byte asks for colour without requiring it.
bool ColourCapable(const LumoMachine* machine);
// One running step (phase 0, and the slice of the preload phase).
void RunningStep(LumoMachine* machine);

} // namespace LumoTowerDetail
