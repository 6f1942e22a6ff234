#include "port/launcher/SettingsRecovery.h"

#include "port/launcher/FileHelpers.h"

#include "kit/config/Config.h"
#include "kit/utils/filesystemtools/AtomicFile.h"
#include "kit/utils/filesystemtools/RegularFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace Port::Launcher {

namespace {

// Larger than any settings file the program writes; reading it whole would only cost memory.
constexpr std::uint64_t kSettingsLimit = Kit::Config::kMaxFileSize;
constexpr const char kMissing[] = "missing";
constexpr const char kFolder[] = "a folder";
constexpr const char kNotRegular[] = "not a regular file";

// Whether valid JSON text holds an object: its first byte after a byte-order mark and white space.
bool IsObjectText(const std::vector<std::uint8_t>& bytes) {
    std::size_t at = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        at = 3;
    }
    while (at < bytes.size() &&
           (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\n' || bytes[at] == '\r')) {
        ++at;
    }
    return at < bytes.size() && bytes[at] == '{';
}

// The reason a file's bytes cannot be had, or empty with the bytes read. A FIFO there is never
// opened for a writer to come, and a folder or one is said as what it is.
std::string ReadSettingsBytes(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    const Kit::RegularFileRead read = Kit::ReadRegularFile(path.native(), kSettingsLimit, bytes);
    switch (read.status) {
    case Kit::RegularFileStatus::Read:
        return {};
    case Kit::RegularFileStatus::Missing:
        return kMissing;
    case Kit::RegularFileStatus::Folder:
        return kFolder;
    case Kit::RegularFileStatus::NotRegular:
        return kNotRegular;
    case Kit::RegularFileStatus::TooLarge:
        return std::to_string(read.size) + " bytes, more than the " + std::to_string(read.limit) +
               " a settings file may hold";
    default:
        return "unreadable (" + read.Reason() + ")";
    }
}

// The rest of the report once the broken file is dealt with: the backup put back, or why not.
std::string Restore(const fs::path& settings, const fs::path& backup, const std::string& backupName) {
    std::vector<std::uint8_t> bytes;
    const std::string reason = DiagnoseSettingsFile(backup, bytes);
    if (reason == kMissing) {
        return "; no " + backupName + ", starting with default settings.";
    }
    if (!reason.empty()) {
        return "; " + backupName + " is " + reason + ", starting with default settings.";
    }
    std::string message;
    if (!ReplaceFileViaTemp(settings, bytes, message)) {
        return "; " + backupName + " could not be restored (" + message +
               "), starting with default settings.";
    }
    return "; restored the settings from " + backupName + ".";
}

} // namespace

std::string DiagnoseSettingsFile(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    if (std::string reason = ReadSettingsBytes(path, bytes); !reason.empty()) {
        return reason;
    }
    if (bytes.empty()) {
        return "empty (0 bytes)";
    }
    // The parser stops at a zero byte as at the end: what it would accept is only the part before,
    // and the rest, junk or settings, would pass into the backup unread.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (const std::size_t zero = Kit::Config::ZeroByteAt(text); zero != std::string_view::npos) {
        return std::to_string(bytes.size()) + " bytes, damaged: a zero byte at byte " + std::to_string(zero);
    }
    // Checked without building the document: start-up reads the file again in the settings component.
    if (!nlohmann::json::accept(bytes.begin(), bytes.end(), /*ignore_comments=*/false)) {
        try {
            // Again, only for the parser's words on what is wrong.
            [[maybe_unused]] const nlohmann::json document = nlohmann::json::parse(
                bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/false);
        } catch (const nlohmann::json::exception& error) {
            // Not only a parse error: a number beyond a double's range is refused as out of range.
            return std::to_string(bytes.size()) + " bytes, not valid JSON (" + error.what() + ")";
        }
    }
    if (!IsObjectText(bytes)) {
        return "not a JSON object";
    }
    // The settings component refuses such a file; kept as the backup, it would be the last good copy.
    if (Kit::Config::JsonNestingDepth(text) > Kit::Config::kMaxDepth) {
        return std::to_string(bytes.size()) + " bytes, nested deeper than " +
               std::to_string(Kit::Config::kMaxDepth) + " levels";
    }
    return {};
}

bool ReplaceFileViaTemp(const fs::path& target, std::span<const std::uint8_t> bytes, std::string& message) {
    constexpr const char kPrefix[] = ".korvane-config-";
    // As every writer places a file: through a link, beside the file it names, so that the link
    // keeps its role; what a rename must not replace is kept.
    const Kit::LinkedPlace place = Kit::PlaceThroughLink(target.native());
    const fs::path file(place.file);
    if (!place.placeable) {
        message = "Cannot replace " + target.native() + ": " + place.file + " is not a regular file";
        return false;
    }
    Kit::RemoveStaleTemporariesOnce(file.parent_path().native(), kPrefix);
    const fs::path temp = file.parent_path() / (kPrefix + UniqueSuffix());
    // Each message with the system's reason, as the writer gives it.
    switch (Kit::WriteTemporaryFile(temp.native(), bytes.data(), bytes.size(), true)) {
    case Kit::AtomicWriteStatus::Written:
        break;
    case Kit::AtomicWriteStatus::CannotCreate:
        message = "Cannot create file: " + temp.native() + ": " + std::strerror(errno);
        return false;
    default:
        message = "Could not finish writing: " + temp.native() + ": " + std::strerror(errno);
        return false;
    }
    if (!Kit::ReplaceWithTemporaryFile(temp.native(), file.native())) {
        message = "Cannot replace " + target.native() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

namespace {

// Main thread only: the recovery runs before the launcher, which takes its report.
std::string sLastReport;

std::string Diagnosed(const std::string& path);

} // namespace

std::string TakeSettingsRecoveryReport() {
    return std::exchange(sLastReport, std::string());
}

std::string LoadConfigWithRecovery(const std::string& path) {
    sLastReport = Diagnosed(path);
    return sLastReport;
}

namespace {

std::string Diagnosed(const std::string& path) {
    const fs::path settings(path);
    const std::string name = settings.filename().native();
    const fs::path backup(path + ".bak");
    const fs::path broken(path + ".broken");
    std::error_code error;
    const fs::file_status status = fs::status(settings, error);
    // A status that cannot be read (a loop of links) is no reason to skip the check: the file is then
    // unreadable, and set aside as any such one.
    const bool missing =
        error ? error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory
              : !fs::exists(status);
    if (missing) {
        // A link to a file that is not there (removed, or on a disk not mounted) is the user's: no
        // backup is put back through it. The settings component says so and saves nothing over it.
        if (Kit::PlaceThroughLink(path).dangling) {
            return {};
        }
        // Gone since a start that could not restore it (a full disk): the backup is still the last
        // good copy, and a start from defaults would soon refresh it with those.
        std::vector<std::uint8_t> backupBytes;
        if (!DiagnoseSettingsFile(backup, backupBytes).empty()) {
            return {};
        }
        return name + " is " + kMissing + Restore(settings, backup, backup.filename().native());
    }

    std::vector<std::uint8_t> bytes;
    const std::string reason = DiagnoseSettingsFile(settings, bytes);
    if (reason.empty()) {
        // Bytes equal to a good file's are good themselves: no need to parse the backup too.
        // Only a file is refreshed: what else stands at the backup's name is the user's.
        std::vector<std::uint8_t> backupBytes;
        const std::string backupReason = ReadSettingsBytes(backup, backupBytes);
        const bool other = backupReason == kFolder || backupReason == kNotRegular;
        // Nor is a link at the backup's name to a file not there written through: it is kept, and said.
        if (const Kit::LinkedPlace place = Kit::PlaceThroughLink(backup.native()); place.dangling) {
            return backup.filename().native() + " is a link to " + place.file +
                   ", which does not exist; kept it, and the settings are not backed up.";
        }
        if (!other && (!backupReason.empty() || backupBytes != bytes)) {
            std::string ignored;
            ReplaceFileViaTemp(backup, bytes, ignored);
        }
        return {};
    }

    // Set aside: a rename where the file system allows it, else a copy. A link to a regular file is
    // the user's way to keep the settings elsewhere: its file is copied aside and the link stays, so
    // that the backup is put back through it (Kit::SetAside). Where its file cannot be copied (it
    // cannot be read, the disk is full), the link itself is what is kept under the broken copy's name,
    // still naming that file, which is left as it is: the backup is then put back as a file of its own.
    fs::remove(broken, error);
    std::string kept = "; kept it as " + broken.filename().native();
    bool linkToFile = false;
    if (!Kit::SetAside(path, broken.native(), error, &linkToFile)) {
        if (!linkToFile) {
            fs::copy_file(settings, broken, fs::copy_options::overwrite_existing, error);
        }
        if (error) {
            kept = "; could not keep a copy (" + error.message() + ")";
        } else {
            fs::remove(settings, error);
        }
    }
    const std::string report = name + " is " + reason + kept;
    return report + Restore(settings, backup, backup.filename().native());
}

} // namespace

} // namespace Port::Launcher
