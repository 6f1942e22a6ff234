// The launcher is not built yet. What stands in for it: the settings file's recovery only sets a
// damaged file aside (so the start-up's saves do not overwrite what the user may want back), and
// Run tells the user that this build needs the ROM's path on the command line. The launcher's own
// code replaces this file.

#include "port/launcher/Launcher.h"

#include "port/engine/ProgramEntry.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Port::Launcher {

namespace {

constexpr const char kNoLauncher[] =
    "This build of Korvane has no launcher yet. Start it with the path of your Zantrel Velodra 2 (USA) "
    "ROM:\n  korvane <path to the .z64 file>";

} // namespace

std::string LoadConfigWithRecovery(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        return {};
    }
    const nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_object()) {
        return {};
    }
    const std::string aside = path + ".broken";
    std::filesystem::rename(path, aside, error);
    if (error) {
        return path + " is damaged and could not be set aside (" + error.message() +
               "); the settings start from defaults and will replace it";
    }
    return path + " is damaged; it was set aside as " + aside + " and the settings start from defaults";
}

void EnsureFonts() {}

std::string Run(const std::shared_ptr<Orro::Orro3dWindow>& /*window*/, bool& restart) {
    restart = false;
    std::fprintf(stderr, "%s\n", kNoLauncher);
    Port::ShowMissingFeatureBox(kNoLauncher);
    Port::EndProgram(1);
}

void ExportFlashFilePath() {}

} // namespace Port::Launcher
