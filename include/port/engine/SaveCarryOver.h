#pragma once

// Saves that a start with an image path once kept in the working folder, carried into the data
// folder, where every start keeps them now. Main thread, before the game's threads exist.

#include <string>

namespace Port {

// The name such a start gave its flash save, in whatever folder it was started from.
inline constexpr const char kWorkingFolderFlashName[] = "korvane.flash";

// When nothing exists at `flashPath` and the working folder holds a korvane.flash, copies it there,
// and with it the files named after it that are not at their new places yet (the SRAM image unless
// PORT_SRAM_FILE names its own, the trainer memory, the hue and shiny choices), each as a new file
// forced to disk that never replaces anything. The originals stay. What was copied, or why not, is
// said on standard error and in the log. Returns the number of files copied.
int CarryOverWorkingFolderSave(const std::string& flashPath);

} // namespace Port
