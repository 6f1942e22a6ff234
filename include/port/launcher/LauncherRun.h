#pragma once

// The parts of the launcher's run loop that stand on their own: the test script, the window sizes
// before and after the launcher, the renderer notice, and the paths handed to the game on a start.

#include "port/launcher/LauncherSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace Port::Launcher {

// One line of a launcher test script: "<frame> <command> [<argument>]".
struct LauncherScriptEntry {
    int frame = 0;
    std::string command;
    std::string argument;
};

// Trailing blanks and carriage returns go; empty lines, "#" comments and lines without a space are
// skipped (false). The frame number reads as strtol does (0 without digits); the argument is
// everything after the second space.
bool ParseScriptLine(std::string line, LauncherScriptEntry& entry);
// The entries in file order; empty when the file cannot be read.
std::vector<LauncherScriptEntry> ReadScript(const std::string& path);

struct WindowSize {
    int width = 0;
    int height = 0;
};
// The launcher window for a design size: the display's content scale (its display scale over the
// pixel density, at least 1), within its usable area less 32 x 80 when that is known. 0 x 0 when
// the scale is not positive.
WindowSize LauncherWindowSize(float displayScale, float pixelDensity, std::optional<WindowSize> usableArea,
                              float designWidth, float designHeight);
// The game's window after the launcher: the height it had before, 16:9 for aspect 1, else 4:3.
WindowSize StartWindowSize(int savedHeight, int aspect);

// What the launcher says when the chosen renderer (1 to 4) could not start; asks SDL about Vulkan.
std::string RendererNotice(int failedBackend);

// On a start: PORT_FLASH_FILE (its folder created), PORT_LUMO_ROM / PORT_LUMO_SAVE and their
// 2 to 4 for the enabled slots with a ROM, and PORT_LANGUAGE_ROM when it is not set yet and the
// language ROM is recognised. With keepEnvironment, PORT_FLASH_FILE and a slot whose ROM or save
// variable is set already keep what the environment names.
void ExportStartPaths(const LauncherSettings& settings, bool keepEnvironment = false);

} // namespace Port::Launcher
