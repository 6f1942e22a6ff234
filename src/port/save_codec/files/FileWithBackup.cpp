// Writing a save file with a copy of what it held before, so that a crash or power loss at any
// moment leaves each of the two names with its old or its new content, never an empty or
// half-written one.
#include "port/save_codec/FileWithBackup.h"

#include "port/save_codec/Error.h"
#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/LumoSave.h"

#include "kit/utils/filesystemtools/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <sys/stat.h>

namespace velodra_save {

void WriteFileWithBackup(const std::string& path, const Bytes& bytes) {
    // Through a link, to the file it names: a rename over the link would make it a file of its own.
    const Kit::LinkedPlace place = Kit::PlaceThroughLink(path);
    struct stat status {};
    // Whatever stands there is read first: a loop of links, a FIFO or a device is refused by the
    // read, with what it is, and kept.
    if (::lstat(place.file.c_str(), &status) == 0) {
        // The largest of the saves it writes: whatever else stands there is refused, not copied.
        const Bytes old = ReadFileBytes(
            path, std::max<std::uint64_t>({kFlashImageSize, zantrel::kLargestLumoSaveFile, bytes.size()}));
        const std::string backup = path + ".bak";
        // Never rewritten in place: a backup cut off half way would only mislead whoever restores it.
        if (Kit::WriteFileAtomicallyThrough(backup, backup + ".tmp", old.data(), old.size()) !=
            Kit::AtomicWriteStatus::Written) {
            throw Error("cannot write " + backup + ": " + std::strerror(errno));
        }
    }
    // The writer's own words, but a temporary it could not make is told as not written and a refused
    // rename of the save's own name, as the save editor has always told them.
    std::string why;
    switch (Kit::WriteFileAtomicallyThrough(path, path + ".tmp", bytes.data(), bytes.size(), &why)) {
    case Kit::AtomicWriteStatus::Written:
        return;
    case Kit::AtomicWriteStatus::CannotCreate:
        throw Error("cannot write " + place.Temporary(path, path + ".tmp") + ": " + std::strerror(errno));
    case Kit::AtomicWriteStatus::CannotReplace:
        throw Error("cannot replace " + path + ": " + std::strerror(errno));
    case Kit::AtomicWriteStatus::WriteFailed:
    case Kit::AtomicWriteStatus::NotAFile:
        break;
    }
    throw Error(why);
}

} // namespace velodra_save
