#pragma once

// The launcher: the start window that sets the program up when no ROM path was given.

// The settings file's recovery, which the entry runs before the components are built.
#include "port/launcher/SettingsRecovery.h"

#include <memory>
#include <string>

struct ImFont;

namespace Orro {
class Orro3dWindow;
}

namespace Port::Launcher {

// Builds the launcher's font set when it does not exist yet.
void EnsureFonts();
// The launcher's button-role font nearest below a wanted text height in pixels, for other windows;
// its size as added is its pixel height. Null while there is no font set.
ImFont* FontForScale(float pixelSize);
// The system's language as a language id ("en", "jp", ...), empty for any other; found once.
std::string SystemLanguage();
// The name of the language `code` as a sentence in `language` writes it.
std::string LanguageName(const std::string& code, const std::string& language);
// The language's own name for itself.
std::string NativeLanguageName(const std::string& code);
// The launcher in the application window, once per process after the engine start-up: skipped
// when automatic play finds everything ready, else its own frame loop until the user starts, quits,
// closes the window, asks for a restart or a quit signal comes. On a start the window gets its size
// and title back, the chosen paths are exported (PORT_FLASH_FILE, PORT_LUMO_ROM ...) and the ROM
// path is returned; otherwise empty, with restart set when the program must be started again.
std::string Run(const std::shared_ptr<Orro::Orro3dWindow>& window, bool& restart);
// Sets PORT_FLASH_FILE to the default flash save (its folder created), unless it is set already.
void ExportFlashFilePath();
// For a start with an image path, after the engine start-up: the save, cartridges and language
// image set in the launcher, as a start from it exports them, except where the environment names
// its own; then the default flash save when there is still none. So the saves are the same however
// the game is started.
void ExportLauncherPaths();

} // namespace Port::Launcher
