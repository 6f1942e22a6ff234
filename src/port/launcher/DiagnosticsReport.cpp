#include "port/launcher/DiagnosticsReport.h"

#include "port/launcher/FileHelpers.h"

#include "kit/utils/filesystemtools/RegularFile.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace Port::Launcher {

namespace {

constexpr std::size_t kLineLimit = 1024;
constexpr std::size_t kTailBytes = 16384;

constexpr std::array<std::string_view, 6> kCredentialWords = {"port_env",      "password", "secret",
                                                              "authorization", "token",    "bearer"};
constexpr std::array<std::string_view, 8> kGameFileExtensions = {".z64", ".vantix", ".v64", ".lumo",
                                                                 ".sav", ".flash",  ".fla", ".sra"};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <std::size_t N>
bool ContainsAny(std::string_view text, const std::array<std::string_view, N>& words) {
    for (const std::string_view word : words) {
        if (text.find(word) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Where a path ends: whitespace, a quote, or what closes a log field or a source position.
bool EndsPath(char c) {
    return IsSpace(c) || std::string_view("'\"`]),:").find(c) != std::string_view::npos;
}

// Every path inside one of the user's own folders (the home folder, the data folder) becomes
// "[path redacted]" up to its end; the rest of the line stays, source file names included.
void RedactOwnPaths(std::string& line, const std::vector<std::string>& ownFolders) {
    constexpr std::string_view kRedacted = "[path redacted]";
    for (const std::string& folder : ownFolders) {
        std::size_t at = 0;
        while ((at = line.find(folder, at)) != std::string::npos) {
            const std::size_t after = at + folder.size();
            // "/home/ann" is not a prefix of "/home/anna".
            if (after < line.size() && line[after] != '/' && line[after] != '\\' && !EndsPath(line[after])) {
                at = after;
                continue;
            }
            std::size_t end = after;
            while (end < line.size() && !EndsPath(line[end])) {
                ++end;
            }
            line.replace(at, end - at, kRedacted);
            at += kRedacted.size();
        }
    }
}

std::string RedactLine(std::string_view original, const std::vector<std::string>& ownFolders) {
    std::string line(original.substr(0, kLineLimit));
    RedactOwnPaths(line, ownFolders);
    std::string lower = line;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    // The game-file test comes last: its wording wins over the credential one.
    if (ContainsAny(lower, kGameFileExtensions)) {
        return "[game file log line redacted]";
    }
    if (line.find('=') != std::string::npos || ContainsAny(lower, kCredentialWords)) {
        return "[environment or credential log line redacted]";
    }
    return line;
}

// The last bytes of the log from its first whole line on; nothing when it cannot be read or is empty.
bool ReadLogTail(const fs::path& path, std::string& tail) {
    // Through the checked reader: a FIFO or a device put where a log is never holds the launcher.
    std::vector<char> bytes;
    const Kit::RegularFileRead read = Kit::ReadRegularFileTail(path.native(), kTailBytes, bytes);
    if (!read.Read() || bytes.empty() || bytes.size() != std::min<std::uint64_t>(read.size, kTailBytes)) {
        return false;
    }
    tail.assign(bytes.begin(), bytes.end());
    if (read.size > kTailBytes) {
        const std::size_t feed = tail.find('\n');
        tail.erase(0, feed == std::string::npos ? std::string::npos : feed + 1);
    }
    return true;
}

} // namespace

std::vector<std::string> OwnFolders(const fs::path& appFolder) {
    std::vector<std::string> folders;
    const auto add = [&](fs::path folder) {
        std::string text = folder.lexically_normal().native();
        while (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) {
            text.pop_back();
        }
        // The root alone would take every absolute path.
        if (text.size() > 1 && std::find(folders.begin(), folders.end(), text) == folders.end()) {
            folders.push_back(std::move(text));
        }
    };
    if (!appFolder.empty()) {
        std::error_code error;
        const fs::path absolute = fs::absolute(appFolder, error);
        add(error ? appFolder : absolute);
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        add(home);
    }
    // The longer first, so that a data folder inside the home folder is found whole.
    std::sort(folders.begin(), folders.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return folders;
}

std::string RedactLog(const std::string& text, const std::vector<std::string>& ownFolders) {
    std::string result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        result += RedactLine(std::string_view(text).substr(start, end - start), ownFolders);
        result += '\n';
        start = end + 1;
    }
    return result;
}

bool WriteDiagnosticsReport(const fs::path& appFolder, const std::string& build,
                            const std::string& requestedRenderer, const std::string& activeRenderer,
                            std::string& newPath, std::string& message) {
    newPath.clear();
    std::string report = "korvane launcher diagnostics\n";
    report += "Build: " + build + "\n";
    report += "Requested renderer: " + requestedRenderer + "\n";
    report += "Active renderer: " + activeRenderer + "\n";
    report += "No ROM, save, config contents or environment variables included.\n";
    const std::vector<std::string> folders = OwnFolders(appFolder);
    for (const char* log : {"logs/korvane.log", "saves/last_run.log"}) {
        std::string tail;
        if (ReadLogTail(appFolder / log, tail)) {
            report += "\nRecent log (paths redacted):\n" + RedactLog(tail, folders) + "\n";
        }
    }

    const fs::path folder = appFolder / "diagnostics";
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(report.data()),
                                              report.size());
    return CreateFolder(folder, "Cannot create diagnostics folder: ", message) &&
           WriteUniquelyNamedFile(folder, "launcher-", ".txt", bytes, newPath, message);
}

} // namespace Port::Launcher
