#pragma once

// The launcher: the start window that sets the program up when no ROM path was given.

#include <memory>
#include <string>

namespace Orro {
class Orro3dWindow;
}

namespace Port::Launcher {

// Reads the settings file's health before the start-up opens it: a damaged file is set aside and
// the settings start from defaults. Returns what happened for the user, empty when all was well.
std::string LoadConfigWithRecovery(const std::string& path);
// Builds the launcher's font set when it does not exist yet.
void EnsureFonts();
// Runs the launcher's own frame loop; the ROM path the user chose, empty when the launcher was
// closed. Sets restart when the program must be started again.
std::string Run(const std::shared_ptr<Orro::Orro3dWindow>& window, bool& restart);
// Sets PORT_FLASH_FILE to the save chosen in the launcher, unless it is set already.
void ExportFlashFilePath();

} // namespace Port::Launcher
