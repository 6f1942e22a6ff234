#include "port/engine/SaveCarryOver.h"

#include "kit/log/Log.h"
#include "port/launcher/FileHelpers.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <span>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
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

bool Exists(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

// Copies one file as a new file with the original's modification time, so that a save last played
// months ago is not shown as changed just now; false with the reason.
bool CopyAsNewFile(const Companion& file, std::string& message) {
    std::vector<std::uint8_t> bytes;
    struct stat original {};
    if (::stat(file.from.c_str(), &original) != 0 || !S_ISREG(original.st_mode) ||
        !Launcher::ReadWholeFile(file.from, bytes, kLargestCopied)) {
        message = "it cannot be read as a save file";
        return false;
    }
    if (!Launcher::WriteNewFileSynced(file.to, std::span<const std::uint8_t>(bytes), message)) {
        return false;
    }
    const struct timespec times[2] = {original.st_atim, original.st_mtim};
    const int descriptor = ::open(file.to.c_str(), O_RDONLY | O_CLOEXEC);
    const bool timed = descriptor >= 0 && ::futimens(descriptor, times) == 0 && ::fsync(descriptor) == 0;
    const int error = errno;
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    if (!timed) {
        // The copy is whole; only its time is today's.
        const std::string text = "[save] " + file.to.native() + " keeps the time of the copy, not of " +
                                 file.from.native() + " (" + std::strerror(error) + ").";
        std::fprintf(stderr, "%s\n", text.c_str());
        KIT_LOG_INFO("{}", text);
    }
    return true;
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
