#pragma once

#include "game/Application.h"

#include <memory>

namespace Kit {
class Gui;
}

namespace Port::Enhancements {

// Creates the enhancement overlay windows and adds them to the GUI host.
void CreateWindows(const std::shared_ptr<Kit::Gui>& gui);

} // namespace Port::Enhancements

extern "C" {
// The handheld's GameShark codes of a Cartlink slot, through the writer, once per emulated frame.
void Cheats_ApplyLumoCodes(LumoCheatWriter writer, int32_t slot);
}
