#include "port/engine/SaveCarryOver.h"

#include "kit/log/Log.h"
#include "port/launcher/FileHelpers.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace Port {

namespace {

// Far more than any of these files holds; a larger one is not a save, and stays where it is.
constexpr std::uintmax_t kLargestCopied = 16u << 20;

struct Companion {
    fs::path from;
    fs::path to;
};

// The files the program names after the flash save's path (the SRAM image's rule replaces the
// extension; the enhancements append theirs), at the old place and the new one.
std::vector<Companion> Companions(const fs::path& oldFlash, const fs::path& newFlash) {
    std::vector<Companion> files{{oldFlash, newFlash}};
    if (std::getenv("PORT_SRAM_FILE") == nullptr) {
        files.push_back(
            {fs::path(oldFlash).replace_extension(".sra"), fs::path(newFlash).replace_extension(".sra")});
    }
    for (const char* suffix : {".memory", ".hue", ".shiny"}) {
        files.push_back({oldFlash.native() + suffix, newFlash.native() + suffix});
    }
    return files;
}

bool IsRegularFile(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool Exists(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

// Copies one file as a new file; false with the reason.
bool CopyAsNewFile(const Companion& file, std::string& message) {
    std::vector<std::uint8_t> bytes;
    if (!IsRegularFile(file.from) || !Launcher::ReadWholeFile(file.from, bytes, kLargestCopied)) {
        message = "it cannot be read as a save file";
        return false;
    }
    return Launcher::WriteNewFileSynced(file.to, std::span<const std::uint8_t>(bytes), message);
}

} // namespace

int CarryOverWorkingFolderSave(const std::string& flashPath) {
    std::error_code error;
    const fs::path oldFlash = fs::absolute(kWorkingFolderFlashName, error);
    const fs::path newFlash = flashPath;
    if (error || flashPath.empty() || Exists(newFlash) || !Exists(oldFlash)) {
        return 0;
    }
    fs::create_directories(newFlash.parent_path(), error);

    std::string copied;
    int count = 0;
    for (const Companion& file : Companions(oldFlash, newFlash)) {
        if (!Exists(file.from) || Exists(file.to)) {
            continue;
        }
        std::string message;
        if (!CopyAsNewFile(file, message)) {
            const std::string text = "[save] Could not copy " + file.from.native() + " to " +
                                     file.to.native() + " (" + message +
                                     "); it stays where it is, and this run does without it.";
            std::fprintf(stderr, "%s\n", text.c_str());
            KIT_LOG_INFO("{}", text);
            // The files named after a save belong with it: none goes without the save itself.
            if (count == 0) {
                return 0;
            }
            continue;
        }
        copied += (count == 0 ? "" : ", ") + file.from.filename().native();
        ++count;
    }
    if (count > 0) {
        const std::string text =
            "[save] Copied " + copied + " from the working folder " + oldFlash.parent_path().native() +
            " to " + newFlash.parent_path().native() +
            ", where every start keeps the saves now; the originals stay where they were.";
        std::fprintf(stderr, "%s\n", text.c_str());
        KIT_LOG_INFO("{}", text);
    }
    return count;
}

} // namespace Port
