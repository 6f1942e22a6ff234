#include "kit/utils/filesystemtools/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kit {
namespace {

RegularFileRead Found(RegularFileStatus status, int error, std::uint64_t size, std::uint64_t limit) {
    RegularFileRead result;
    result.status = status;
    result.error = error;
    result.size = size;
    result.limit = limit;
    return result;
}

RegularFileStatus KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return RegularFileStatus::Folder;
    }
    return S_ISREG(mode) ? RegularFileStatus::Read : RegularFileStatus::NotRegular;
}

// Opens the path for reading without waiting on it and checks what it is. On Read the descriptor is
// open and `size` is the file's.
RegularFileRead OpenRegular(const std::string& path, std::uint64_t limit, int& fd) {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return Found(RegularFileStatus::Missing, error, 0, limit);
        }
        // A socket cannot be opened at all; say what it is rather than the system's words for that.
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
            return Found(KindOf(status.st_mode), error, 0, limit);
        }
        return Found(RegularFileStatus::CannotOpen, error, 0, limit);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        fd = -1;
        return Found(RegularFileStatus::ReadFailed, error, 0, limit);
    }
    const RegularFileStatus kind = KindOf(status.st_mode);
    const std::uint64_t size =
        kind == RegularFileStatus::Read ? static_cast<std::uint64_t>(status.st_size) : 0;
    if (kind == RegularFileStatus::Read && size > limit) {
        ::close(fd);
        fd = -1;
        return Found(RegularFileStatus::TooLarge, 0, size, limit);
    }
    if (kind != RegularFileStatus::Read) {
        ::close(fd);
        fd = -1;
    }
    return Found(kind, 0, size, limit);
}

// Reads up to `count` bytes into `into`, at `offset` (at the file's position when negative), until
// they are all read or the file ends: how many were, or -1 with errno on a read error.
ssize_t ReadFully(int fd, void* into, std::size_t count, off_t offset) {
    auto* at = static_cast<std::uint8_t*>(into);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = offset < 0
                                ? ::read(fd, at + done, count - done)
                                : ::pread(fd, at + done, count - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

// Reads `count` bytes of the file (all of a shorter one) into `bytes`, from its start or, with
// `fromEnd`, those that end at its end; a file that shrank meanwhile gives what it still holds.
template <typename Bytes>
RegularFileRead ReadPart(const std::string& path, std::uint64_t limit, std::uint64_t count, bool fromEnd,
                         Bytes& bytes) {
    bytes.clear();
    int fd = -1;
    RegularFileRead result = OpenRegular(path, limit, fd);
    if (!result.Read()) {
        return result;
    }
    const std::uint64_t n = std::min(count, result.size);
    try {
        bytes.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return Found(RegularFileStatus::ReadFailed, ENOMEM, result.size, limit);
    }
    const ssize_t done =
        ReadFully(fd, bytes.data(), bytes.size(), fromEnd ? static_cast<off_t>(result.size - n) : -1);
    const int error = errno;
    ::close(fd);
    if (done < 0) {
        bytes.clear();
        return Found(RegularFileStatus::ReadFailed, error, result.size, limit);
    }
    bytes.resize(static_cast<std::size_t>(done));
    return result;
}

template <typename Bytes>
RegularFileRead ReadInto(const std::string& path, std::uint64_t limit, Bytes& bytes) {
    return ReadPart(path, limit, UINT64_MAX, false, bytes);
}

bool Fail(std::string* errorText, const std::string& text) {
    if (errorText != nullptr) {
        *errorText = text;
    }
    return false;
}

// The length of the list without a torn last line: up to its last "\n". Lines of the program's
// lists are short, so a fragment longer than the tail looked at is no line of theirs and is kept
// (the new line then starts on a line of its own).
bool WholeLength(int fd, std::uint64_t size, std::uint64_t& length, bool& needsLineEnd) {
    constexpr std::uint64_t kTail = 256;
    length = size;
    needsLineEnd = false;
    if (size == 0) {
        return true;
    }
    char tail[kTail];
    const std::uint64_t n = std::min(size, kTail);
    if (::pread(fd, tail, n, static_cast<off_t>(size - n)) != static_cast<ssize_t>(n)) {
        return false;
    }
    if (tail[n - 1] == '\n') {
        return true;
    }
    const std::string_view text(tail, n);
    const std::size_t lastEnd = text.rfind('\n');
    if (lastEnd != std::string_view::npos) {
        length = size - (n - lastEnd - 1);
    } else if (size <= kTail) {
        length = 0;
    } else {
        needsLineEnd = true;
    }
    return true;
}

} // namespace

std::string RegularFileRead::Clause() const {
    switch (status) {
    case RegularFileStatus::Read:
        return "was read";
    case RegularFileStatus::Missing:
        return "does not exist";
    case RegularFileStatus::Folder:
        return "is a folder";
    case RegularFileStatus::NotRegular:
        return "is not a regular file";
    case RegularFileStatus::TooLarge:
        return "is " + std::to_string(size) + " bytes, larger than the " + std::to_string(limit) +
               " it may hold";
    case RegularFileStatus::CannotOpen:
        return "cannot be opened (" + std::string(std::strerror(error)) + ")";
    case RegularFileStatus::ReadFailed:
        break;
    }
    return "cannot be read (" + std::string(std::strerror(error)) + ")";
}

std::string RegularFileRead::Reason() const {
    switch (status) {
    case RegularFileStatus::Folder:
        return "a folder";
    case RegularFileStatus::NotRegular:
        return "not a regular file";
    case RegularFileStatus::TooLarge:
        return std::to_string(size) + " bytes, larger than " + std::to_string(limit);
    case RegularFileStatus::Read:
        return {};
    default:
        return std::strerror(error);
    }
}

RegularFileRead ReadRegularFile(const std::string& path, std::uint64_t limit,
                                std::vector<std::uint8_t>& bytes) {
    return ReadInto(path, limit, bytes);
}

RegularFileRead ReadRegularFile(const std::string& path, std::uint64_t limit, std::vector<char>& bytes) {
    return ReadInto(path, limit, bytes);
}

RegularFileRead ReadRegularFile(const std::string& path, std::uint64_t limit, std::string& bytes) {
    return ReadInto(path, limit, bytes);
}

RegularFileRead ReadRegularFileHead(const std::string& path, std::uint64_t limit, std::size_t count,
                                    std::vector<std::uint8_t>& bytes) {
    return ReadPart(path, limit, count, false, bytes);
}

RegularFileRead ReadRegularFileTail(const std::string& path, std::size_t count, std::vector<char>& bytes) {
    return ReadPart(path, UINT64_MAX, count, true, bytes);
}

RegularFileRead ReadRegularFileInPieces(const std::string& path, std::uint64_t limit, std::size_t piece,
                                        const std::function<void(const std::uint8_t*, std::size_t)>& take) {
    int fd = -1;
    RegularFileRead result = OpenRegular(path, limit, fd);
    if (!result.Read()) {
        return result;
    }
    std::vector<std::uint8_t> buffer;
    try {
        buffer.resize(std::max<std::size_t>(piece, 1));
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return Found(RegularFileStatus::ReadFailed, ENOMEM, result.size, limit);
    }
    // No more than the size it had when opened: a file growing meanwhile never takes it past its bound.
    std::uint64_t left = result.size;
    while (left > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        const ssize_t got = ReadFully(fd, buffer.data(), want, -1);
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return Found(RegularFileStatus::ReadFailed, error, result.size, limit);
        }
        if (got == 0) {
            break;
        }
        take(buffer.data(), static_cast<std::size_t>(got));
        left -= static_cast<std::uint64_t>(got);
    }
    ::close(fd);
    return result;
}

std::string LinkedTarget(const std::string& path) {
    std::string target = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return target;
        }
        std::string to(4096, '\0');
        const ssize_t n = ::readlink(target.c_str(), to.data(), to.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= to.size()) {
            return target;
        }
        to.resize(static_cast<std::size_t>(n));
        if (to.front() != '/') {
            const std::size_t slash = target.rfind('/');
            to = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + to;
        }
        target = std::move(to);
    }
    return target;
}

int OpenRegularFileForWriting(const std::string& path, bool truncate, RegularFileRead& found) {
    found = Found(RegularFileStatus::Read, 0, 0, 0);
    // Not emptied at the open: what turns out to be no regular file keeps its contents.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        // ENXIO: a FIFO nobody reads (or a socket); EISDIR: a folder.
        found = Found(error == ENXIO    ? RegularFileStatus::NotRegular
                      : error == EISDIR ? RegularFileStatus::Folder
                                        : RegularFileStatus::CannotOpen,
                      error, 0, 0);
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = errno;
        found = Found(S_ISDIR(status.st_mode) ? RegularFileStatus::Folder
                      : status.st_mode != 0   ? RegularFileStatus::NotRegular
                                              : RegularFileStatus::CannotOpen,
                      error, 0, 0);
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if ((truncate && ::ftruncate(fd, 0) != 0) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        found = Found(RegularFileStatus::CannotOpen, errno, 0, 0);
        ::close(fd);
        return -1;
    }
    found.size = truncate ? 0 : static_cast<std::uint64_t>(status.st_size);
    return fd;
}

bool MayReplaceWithFile(const std::string& path) {
    // Where nothing can be found (no such file, a folder of the path missing or a file) the write
    // itself fails or succeeds and says so; only something found to be no file is kept from it.
    struct stat status {};
    return ::lstat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode);
}

bool AppendLineToList(const std::string& path, const std::string& line, std::string* errorText) {
    // Not blocking: a FIFO without a reader refuses at once, and one with a reader is refused below.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        return Fail(errorText, path + ": " + std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return Fail(errorText, path + " is not a regular file");
    }
    // A descriptor open for appending cannot read: the tail is looked at through a second one.
    std::uint64_t length = static_cast<std::uint64_t>(status.st_size);
    bool needsLineEnd = false;
    if (const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); reader >= 0) {
        const bool looked = WholeLength(reader, length, length, needsLineEnd);
        ::close(reader);
        if (!looked) {
            ::close(fd);
            return Fail(errorText, path + ": cannot read its end");
        }
    }
    if (length < static_cast<std::uint64_t>(status.st_size) &&
        ::ftruncate(fd, static_cast<off_t>(length)) != 0) {
        const int error = errno;
        ::close(fd);
        return Fail(errorText, path + ": " + std::strerror(error));
    }
    const std::string text = needsLineEnd ? "\n" + line : line;
    ssize_t written = -1;
    do {
        written = ::write(fd, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    const int error = errno;
    bool ok = written == static_cast<ssize_t>(text.size());
    if (!ok) {
        // A part of the line is no line: the list goes back to what it held.
        (void)::ftruncate(fd, static_cast<off_t>(length));
    }
    if (::close(fd) != 0 && ok) {
        return Fail(errorText, path + ": " + std::strerror(errno));
    }
    if (!ok) {
        return Fail(errorText, path + ": " + (written < 0 ? std::strerror(error) : "short write"));
    }
    return true;
}

std::string WholeLines(std::string text) {
    text.erase(text.rfind('\n') + 1);
    return text;
}

} // namespace Kit
