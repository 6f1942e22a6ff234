// The enhancements are not built yet, so there are no overlay windows to add. Their code replaces
// this file.

#include "port/enhancements/Enhancements.h"

namespace Port::Enhancements {

void CreateWindows(const std::shared_ptr<Kit::Gui>& /*gui*/) {}

} // namespace Port::Enhancements

// No code lists are parsed or stored yet, so there is nothing to write into the handheld.
extern "C" void Cheats_ApplyLumoCodes(LumoCheatWriter /*writer*/, int32_t /*slot*/) {}
