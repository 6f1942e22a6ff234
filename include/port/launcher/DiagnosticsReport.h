#pragma once

// The diagnostics report a user can hand on: which build runs with which renderer, and the ends of
// the program's logs with the user's own paths cut away and lines that may carry a setting, a credential or a game
// file's name replaced. No ROM, save, settings or environment contents go into it.

#include <filesystem>
#include <string>
#include <vector>

namespace Port::Launcher {

// The text with every line cut to 1,024 bytes, every path inside one of the user's own folders
// (longest first, without a trailing separator) cut away, and lines that hold "=", a credential word
// or a game file's extension replaced whole. Every line ends in a line feed.
std::string RedactLog(const std::string& text, const std::vector<std::string>& ownFolders);
// The user's own folders of a report: the data folder and the home folder, longest first.
std::vector<std::string> OwnFolders(const std::filesystem::path& appFolder);

// Writes diagnostics/launcher-<unique suffix>.txt in the application data folder with the redacted
// ends of logs/korvane.log and saves/last_run.log. True with the file's path, else false with the
// message for the user.
bool WriteDiagnosticsReport(const std::filesystem::path& appFolder, const std::string& build,
                            const std::string& requestedRenderer, const std::string& activeRenderer,
                            std::string& newPath, std::string& message);

} // namespace Port::Launcher
