// Reading a flash save file (writing one is in files/FileWithBackup.cpp).
#include "port/save_codec/FlashDocument.h"

#include "port/save_codec/Error.h"
#include "port/save_codec/LumoSave.h"

#include "kit/utils/filesystemtools/RegularFile.h"

#include <string>

namespace velodra_save {

Bytes ReadFileBytes(const std::string& path, std::uint64_t limit) {
    // Through the program's one reader: a FIFO never holds the launcher's frame, and a device or a
    // file past the bound is refused before anything is allocated for it.
    Bytes bytes;
    const Kit::RegularFileRead read = Kit::ReadRegularFile(path, limit, bytes);
    if (read.status == Kit::RegularFileStatus::Missing) {
        throw Error("cannot open " + path);
    }
    if (!read.Read()) {
        throw Error(path + " " + read.Clause());
    }
    return bytes;
}

Bytes ReadFlashFile(const std::string& path) {
    Bytes bytes = ReadFileBytes(path, kFlashImageSize);
    CheckFlashSize(bytes);
    return bytes;
}

Bytes ReadLumoSaveFile(const std::string& path) {
    return ReadFileBytes(path, zantrel::kLargestLumoSaveFile);
}

} // namespace velodra_save
