/*
 * Reads a regular file into memory up to a byte limit and sorts failures into missing, unopenable
 * and unreadable. The path is checked with stat before it is opened, then one loop collects chunks
 * until the end of the file or the limit. On a failure the caller gets an empty buffer and a
 * reason.
 */
#include "CartlinkFiles.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace Port::Detail {

CartlinkFileRead ReadCartlinkFile(const std::string& path, std::size_t maxBytes,
                                  std::vector<std::uint8_t>& bytes, std::string& reason) {
    bytes.clear();
    // Only regular files: a folder cannot be read, and a device or pipe could block or never end.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        reason = std::strerror(errno);
        // A path through a file names nothing that could exist.
        return errno == ENOENT || errno == ENOTDIR ? CartlinkFileRead::Missing : CartlinkFileRead::CannotOpen;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
        return CartlinkFileRead::ReadFailed;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return errno == ENOENT ? CartlinkFileRead::Missing : CartlinkFileRead::CannotOpen;
    }
    CartlinkFileRead result = CartlinkFileRead::Read;
    try {
        // The size from stat is only a hint for the reservation, since the file can grow or shrink
        // afterwards. The loop decides what is kept: a file longer than maxBytes is cut there and
        // still counts as Read.
        bytes.reserve(std::min(static_cast<std::size_t>(info.st_size), maxBytes));
        std::array<std::uint8_t, 65536> chunk;
        while (result == CartlinkFileRead::Read && bytes.size() < maxBytes) {
            const std::size_t want = std::min(chunk.size(), maxBytes - bytes.size());
            const ssize_t got = ::read(fd, chunk.data(), want);
            // A signal interrupted the read before any data came, so it is tried again.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                reason = std::strerror(errno);
                result = CartlinkFileRead::ReadFailed;
            } else if (got == 0) {
                break;
            } else {
                bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
            }
        }
    } catch (const std::bad_alloc&) {
        // Caught here so that the descriptor is still closed below.
        reason = "not enough memory";
        result = CartlinkFileRead::ReadFailed;
    }
    ::close(fd);
    if (result != CartlinkFileRead::Read) {
        bytes.clear();
    }
    return result;
}

} // namespace Port::Detail
