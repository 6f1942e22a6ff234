#pragma once

// Loading and saving a store of the enhancement files: the whole file parsed at once, the whole
// image written atomically. A store has `count` and `dirty`; its Parse and Serialize do the rest.

#include "kit/utils/filesystemtools/AtomicFile.h"
#include "port/enhancements/TrainerMemory.h"
#include "port/runtime/SaveFileWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace Port::Enhancements {

template <typename Store>
int LoadStoreFile(Store* store, const char* path, int (*parse)(Store*, const std::uint8_t*, std::size_t)) {
    store->count = 0;
    store->dirty = 0;
    std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    const int read = Enh_ReadWholeFile(path, &bytes, &size);
    if (read != 0) {
        return read;
    }
    const int parsed = parse(store, bytes, size);
    std::free(bytes);
    return parsed;
}

// On -1 `reason`, when given, says why, for the caller's line ("could not write <path>: <reason>");
// without it a store too large to be read back is said here.
template <typename Store>
int SaveStoreFile(Store* store, const char* path, std::size_t (*serialize)(const Store*, std::uint8_t**),
                  std::string* reason = nullptr) {
    std::uint8_t* bytes = nullptr;
    const std::size_t size = serialize(store, &bytes);
    if (size == 0) {
        if (reason != nullptr) {
            *reason = "no memory for its bytes";
        }
        return -1;
    }
    // A file the next start would refuse to read is not written: the one on disk stays.
    if (size > static_cast<std::size_t>(ENH_LARGEST_STORE_FILE)) {
        const std::string tooLarge = "would be " + std::to_string(size) + " bytes, more than the " +
                                     std::to_string(ENH_LARGEST_STORE_FILE) + " it may hold";
        if (reason != nullptr) {
            *reason = "it " + tooLarge;
        } else {
            std::fprintf(stderr, "[enhancements] %s %s: not saved\n", path, tooLarge.c_str());
        }
        std::free(bytes);
        return -1;
    }
    std::string why;
    const bool written = Kit::WriteFileAtomically(path, bytes, size, &why);
    std::free(bytes);
    if (!written) {
        if (reason != nullptr) {
            *reason = why;
        }
        return -1;
    }
    store->dirty = 0;
    return 0;
}

// Moves a file that could not be read out of the way of the next save, to "<path>.bad" or, when an
// earlier damaged copy holds that name, the first free "<path>.bad.N": no damaged file is ever
// replaced. A link to the file keeps its role: the file's bytes are copied aside and the next save
// goes through the link (Kit::SetAside); where they cannot be copied, the link itself goes aside and
// the file it names stays untouched. The new name, or empty when the file could not be moved.
inline std::string KeepDamagedFile(const char* path) {
    const std::string base = std::string(path) + ".bad";
    std::error_code error;
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? base : base + "." + std::to_string(n);
        if (Kit::SetAside(path, name, error)) {
            return name;
        }
        if (error != std::errc::file_exists) {
            return {};
        }
    }
    return {};
}

// Why a file that exists could not be opened (Enh_ReadWholeFile gave ENH_FILE_UNOPENABLE with this
// errno): the system's reason, or that it is no regular file.
inline std::string UnopenedReason(int error) {
    return error != 0 ? std::strerror(error) : "not a regular file";
}

inline constexpr const char kNotMovedAside[] = "damaged, and it could not be moved aside";

// A file that could not be read and stays where it is, because it could not be opened or moved
// aside: nothing is saved over it in this run, and the user hears why, once.
inline void TellFileKept(const char* tag, const char* path, const std::string& reason, const char* contents) {
    std::fprintf(stderr, "[%s] cannot read %s (%s); it is kept as it is and %s are not saved this run\n", tag,
                 path, reason.c_str(), contents);
    Port::RecordSaveFailure("Cannot read " + std::string(path) + " (" + reason +
                            "): it is kept as it is, and " + contents +
                            " are not saved this run. Check the file, then start again.");
}

} // namespace Port::Enhancements
