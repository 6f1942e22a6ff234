#pragma once

#include <memory>

namespace Kit {
class Gui;
}

namespace Port::Enhancements {

// Creates the enhancement overlay windows and adds them to the GUI host.
void CreateWindows(const std::shared_ptr<Kit::Gui>& gui);

} // namespace Port::Enhancements
