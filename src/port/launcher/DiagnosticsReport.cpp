#include "port/launcher/DiagnosticsReport.h"

#include "port/launcher/FileHelpers.h"

#include <array>
#include <fstream>
#include <string_view>

namespace fs = std::filesystem;

namespace Port::Launcher {

namespace {

constexpr std::size_t kLineLimit = 1024;
constexpr std::streamoff kTailBytes = 16384;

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

std::string RedactLine(std::string_view original) {
    std::string line(original.substr(0, kLineLimit));
    if (const std::size_t slash = line.find_first_of("/\\"); slash != std::string::npos) {
        std::size_t start = slash;
        while (start > 0 && !IsSpace(line[start - 1])) {
            --start;
        }
        line.replace(start, std::string::npos, "[path redacted]");
    }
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
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0) {
        return false;
    }
    const std::streamoff count = size < kTailBytes ? size : kTailBytes;
    tail.resize(static_cast<std::size_t>(count));
    in.seekg(size - count);
    in.read(tail.data(), count);
    if (in.gcount() != count) {
        return false;
    }
    if (size > kTailBytes) {
        const std::size_t feed = tail.find('\n');
        tail.erase(0, feed == std::string::npos ? std::string::npos : feed + 1);
    }
    return true;
}

} // namespace

std::string RedactLog(const std::string& text) {
    std::string result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        result += RedactLine(std::string_view(text).substr(start, end - start));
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
    for (const char* log : {"logs/korvane.log", "saves/last_run.log"}) {
        std::string tail;
        if (ReadLogTail(appFolder / log, tail)) {
            report += "\nRecent log (paths redacted):\n" + RedactLog(tail) + "\n";
        }
    }

    const fs::path folder = appFolder / "diagnostics";
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(report.data()),
                                              report.size());
    return CreateFolder(folder, "Cannot create diagnostics folder: ", message) &&
           WriteUniquelyNamedFile(folder, "launcher-", ".txt", bytes, newPath, message);
}

} // namespace Port::Launcher
