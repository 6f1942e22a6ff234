#pragma once

// The launcher: the start window that sets the program up when no ROM path was given.

// The settings file's recovery, which the entry runs before the components are built.
#include "port/launcher/SettingsRecovery.h"

#include <memory>
#include <string>

namespace Orro {
class Orro3dWindow;
}

namespace Port::Launcher {

// Builds the launcher's font set when it does not exist yet.
void EnsureFonts();
// Runs the launcher's own frame loop; the ROM path the user chose, empty when the launcher was
// closed. Sets restart when the program must be started again.
std::string Run(const std::shared_ptr<Orro::Orro3dWindow>& window, bool& restart);
// Sets PORT_FLASH_FILE to the save chosen in the launcher, unless it is set already.
void ExportFlashFilePath();

} // namespace Port::Launcher
