// The launcher window is not built yet. What stands in for it: Run tells the user that this build
// needs the ROM's path on the command line. The launcher window's own code replaces this file.

#include "port/launcher/Launcher.h"

#include "port/engine/ProgramEntry.h"

#include <cstdio>

namespace Port::Launcher {

namespace {

constexpr const char kNoLauncher[] =
    "This build of Korvane has no launcher yet. Start it with the path of your Zantrel Velodra 2 (USA) "
    "ROM:\n  korvane <path to the .z64 file>";

} // namespace

void EnsureFonts() {}

std::string Run(const std::shared_ptr<Orro::Orro3dWindow>& /*window*/, bool& restart) {
    restart = false;
    std::fprintf(stderr, "%s\n", kNoLauncher);
    Port::ShowMissingFeatureBox(kNoLauncher);
    Port::EndProgram(1);
}

void ExportFlashFilePath() {}

} // namespace Port::Launcher
