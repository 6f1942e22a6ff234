#include "port/launcher/SaveImportExport.h"

#include "port/launcher/FileHelpers.h"

#include "kit/utils/filesystemtools/RegularFile.h"

namespace fs = std::filesystem;

namespace Port::Launcher {

namespace {

// Enough for every attempt a user makes by hand; beyond it the name itself is the trouble.
constexpr int kImportAttempts = 10000;

} // namespace

bool AcceptRawFlashSave(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& image,
                        std::string& message) {
    image.clear();
    message.clear();
    if (bytes.size() != kRawFlashSaveSize) {
        message =
            "Choose a raw 128 KiB Zantrel Velodra 2 (USA) cartridge save, not a save state or Memblet file.";
        return false;
    }
    image.assign(bytes.begin(), bytes.end());
    return true;
}

bool ImportRawSave(const fs::path& source, const fs::path& appFolder, std::string& newPath,
                   std::string& message) {
    newPath.clear();
    // Through the checked reader: a FIFO or a device chosen by mistake never holds the launcher, and
    // nothing larger than a save is read.
    std::vector<std::uint8_t> image;
    const Kit::RegularFileRead read = Kit::ReadRegularFile(source.native(), kRawFlashSaveSize, image);
    if (read.status == Kit::RegularFileStatus::ReadFailed) {
        message = "Could not read the complete save file.";
        return false;
    }
    if (!read.Read() || image.size() != kRawFlashSaveSize) {
        message = "Cannot read a raw 128 KiB Velodra 2 cartridge save from that file.";
        return false;
    }
    message.clear();

    const fs::path saves = appFolder / "saves";
    if (!CreateFolder(saves, "Cannot create the saves folder beside the launcher: ", message)) {
        return false;
    }
    // Written and forced to disk once, under a temporary name: the chosen save's name never shows
    // an empty or a partial file, whenever the program is stopped.
    SyncedNewFile file(saves, image);
    if (file.Status() != NewFileResult::Written) {
        message = (file.Status() == NewFileResult::NotFinished
                       ? "Could not finish writing the imported save ("
                       : "Cannot write the imported save beside the launcher (") +
                  file.Reason() + ").";
        return false;
    }
    const std::string stem = source.stem().native();
    for (int attempt = 1; attempt <= kImportAttempts; ++attempt) {
        const std::string number = attempt == 1 ? "" : "-" + std::to_string(attempt);
        const fs::path target = saves / (stem + "-imported" + number + ".flash");
        switch (file.PlaceAs(target)) {
        case NewFileResult::Written:
            newPath = target.native();
            return true;
        case NewFileResult::Exists:
            continue;
        case NewFileResult::NotCreated:
        case NewFileResult::NotFinished:
            message = "Cannot write the imported save beside the launcher (" + file.Reason() + ").";
            return false;
        }
    }
    message = "Too many imports with this name. Choose another save filename.";
    return false;
}

bool ExportRawSave(const fs::path& source, const fs::path& appFolder, std::string& newPath,
                   std::string& message) {
    newPath.clear();
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(source, bytes, kRawFlashSaveSize)) {
        if (message.empty()) {
            message = "No readable Velodra 2 cartridge save to export yet.";
        }
        return false;
    }
    std::vector<std::uint8_t> image;
    if (!AcceptRawFlashSave(bytes, image, message)) {
        return false;
    }
    const fs::path exports = appFolder / "exports";
    return CreateFolder(exports, "Cannot create exports folder: ", message) &&
           WriteUniquelyNamedFile(exports, "velodra2-", ".fla", image, newPath, message);
}

} // namespace Port::Launcher
