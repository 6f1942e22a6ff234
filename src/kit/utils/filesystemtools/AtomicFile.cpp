#include "kit/utils/filesystemtools/AtomicFile.h"
#include "kit/utils/filesystemtools/RegularFile.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kit {
namespace {

std::atomic<std::uint32_t> sStampCounter{0};

long long NowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// When this process started, on the stamps' clock.
const long long sProcessStart = NowNanoseconds();

// The folders (with the marker) swept in this run.
std::mutex sSweptMutex;
std::set<std::pair<std::string, std::string>> sSwept;

// The time of a name that ends with the marker and a stamp ("<time>-<counter>"); false for any
// other name.
bool StampTime(const std::string& name, const std::string& marker, long long* time) {
    const std::size_t at = name.rfind(marker);
    if (marker.empty() || at == std::string::npos) {
        return false;
    }
    const char* first = name.data() + at + marker.size();
    const char* last = name.data() + name.size();
    const auto [timeEnd, timeError] = std::from_chars(first, last, *time);
    if (timeError != std::errc() || timeEnd == last || *timeEnd != '-' || timeEnd + 1 == last) {
        return false;
    }
    std::uint32_t counter = 0;
    const auto [counterEnd, counterError] = std::from_chars(timeEnd + 1, last, counter);
    return counterError == std::errc() && counterEnd == last;
}

// Leaves errno at the failure's error, for callers that word the message themselves.
bool Fail(std::string* errorText, const std::string& what, int error) {
    if (errorText != nullptr) {
        *errorText = what + ": " + std::strerror(error);
    }
    errno = error;
    return false;
}

constexpr const char kTemporaryMarker[] = ".tmp.";

// A temporary file beside the target ("<target>.tmp.<stamp>"), created with the permissions a new
// file gets (umask applied).
int CreateTemporary(const std::string& path, std::string& tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + kTemporaryMarker + FileStamp();
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Writes into the open temporary file, forces it to disk and closes it; the temporary file is
// removed again when that fails.
AtomicWriteStatus FinishTemporary(int fd, const std::string& tempPath, const void* data, std::size_t size,
                                  const std::string& modeOf, std::string* errorText) {
    struct stat existing {};
    if (!modeOf.empty() && ::stat(modeOf.c_str(), &existing) == 0) {
        // Never without its owner's reading and writing: the program reads back what it wrote, and
        // one it could not read would be replaced by defaults at every start.
        (void)::fchmod(fd, (existing.st_mode & 07777) | S_IRUSR | S_IWUSR);
    }
    const bool written = WriteAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : writeError;
        ::unlink(tempPath.c_str());
        Fail(errorText, "cannot write " + tempPath, error);
        return AtomicWriteStatus::WriteFailed;
    }
    return AtomicWriteStatus::Written;
}

// A file system without an exclusive rename (RENAME_NOREPLACE) or without hard links.
bool Unsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP || error == EPERM;
}

// Renames `from` to `to` only where nothing holds that name yet.
bool RenameToFreeName(const std::string& from, const std::string& to, std::error_code& error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        if (!Unsupported(errno)) {
            error.assign(errno, std::generic_category());
            return false;
        }
        // A file system that cannot refuse to replace: look first.
        struct stat existing {};
        if (::lstat(to.c_str(), &existing) == 0) {
            error = std::make_error_code(std::errc::file_exists);
            return false;
        }
        if (::rename(from.c_str(), to.c_str()) != 0) {
            error.assign(errno, std::generic_category());
            return false;
        }
    }
    SyncFolderOf(to);
    return true;
}

// Copies the regular file to `to`, a name nothing holds yet, through a temporary beside it: the
// name holds the whole copy or nothing.
bool CopyToFreeName(const std::string& file, const std::string& to, std::error_code& error) {
    std::string tempPath;
    const int fd = CreateTemporary(to, tempPath);
    if (fd < 0) {
        error.assign(errno, std::generic_category());
        return false;
    }
    int failure = 0;
    const RegularFileRead read =
        ReadRegularFileInPieces(file, UINT64_MAX, 1u << 20, [&](const std::uint8_t* bytes, std::size_t size) {
            if (failure == 0 && !WriteAll(fd, reinterpret_cast<const char*>(bytes), size)) {
                failure = errno;
            }
        });
    if (failure == 0 && !read.Read()) {
        failure = read.error != 0 ? read.error : EIO;
    }
    struct stat status {};
    if (failure == 0 && ::stat(file.c_str(), &status) == 0) {
        (void)::fchmod(fd, (status.st_mode & 07777) | S_IRUSR | S_IWUSR);
    }
    if (failure == 0 && ::fsync(fd) != 0) {
        failure = errno;
    }
    if (::close(fd) != 0 && failure == 0) {
        failure = errno;
    }
    if (failure != 0) {
        ::unlink(tempPath.c_str());
        error.assign(failure, std::generic_category());
        return false;
    }
    switch (PlaceTemporaryFile(tempPath, to)) {
    case PlaceStatus::Placed:
        return true;
    case PlaceStatus::Exists:
        ::unlink(tempPath.c_str());
        error = std::make_error_code(std::errc::file_exists);
        return false;
    case PlaceStatus::Failed:
        break;
    }
    error.assign(errno, std::generic_category());
    return false;
}

} // namespace

std::string FileStamp() {
    return std::to_string(NowNanoseconds()) + "-" + std::to_string(sStampCounter.fetch_add(1));
}

void RemoveStaleTemporaries(const std::string& folder, const std::string& marker) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        long long time = 0;
        std::error_code entryError;
        if (StampTime(it->path().filename().string(), marker, &time) && time < sProcessStart &&
            fs::is_regular_file(it->symlink_status(entryError)) && !entryError) {
            fs::remove(it->path(), entryError);
        }
    }
}

void RemoveStaleTemporariesOnce(const std::string& folder, const std::string& marker) {
    std::error_code ec;
    std::filesystem::path key = std::filesystem::absolute(folder.empty() ? "." : folder, ec);
    if (ec) {
        return;
    }
    {
        const std::lock_guard lock(sSweptMutex);
        if (!sSwept.emplace(key.lexically_normal().native(), marker).second) {
            return;
        }
    }
    RemoveStaleTemporaries(folder, marker);
}

void ForgetSweptFoldersForTests() {
    const std::lock_guard lock(sSweptMutex);
    sSwept.clear();
}

void SyncFolderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

AtomicWriteStatus WriteTemporaryFile(const std::string& tempPath, const void* data, std::size_t size,
                                     bool exclusive, const std::string& modeOf, std::string* errorText) {
    // Not blocking: a FIFO left at a fixed temporary name would otherwise hold the writer until some
    // reader came; without one the open fails at once.
    const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
    const int fd = ::open(tempPath.c_str(), flags, 0666);
    if (fd < 0) {
        Fail(errorText, "cannot create " + tempPath, errno);
        return AtomicWriteStatus::CannotCreate;
    }
    return FinishTemporary(fd, tempPath, data, size, modeOf, errorText);
}

bool ReplaceWithTemporaryFile(const std::string& tempPath, const std::string& path, std::string* errorText) {
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        return Fail(errorText, "cannot rename " + tempPath + " to " + path, error);
    }
    SyncFolderOf(path);
    return true;
}

PlaceStatus PlaceTemporaryFile(const std::string& tempPath, const std::string& path, std::string* errorText) {
    const auto failed = [&](int error) {
        ::unlink(tempPath.c_str());
        Fail(errorText, "cannot rename " + tempPath + " to " + path, error);
        return PlaceStatus::Failed;
    };
    const auto placed = [&] {
        SyncFolderOf(path);
        return PlaceStatus::Placed;
    };
    if (::renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
        return placed();
    }
    if (errno == EEXIST) {
        return PlaceStatus::Exists;
    }
    if (!Unsupported(errno)) {
        return failed(errno);
    }
    // A second name for the file, then the temporary one goes: the link fails when the name exists.
    if (::link(tempPath.c_str(), path.c_str()) == 0) {
        ::unlink(tempPath.c_str());
        return placed();
    }
    if (errno == EEXIST) {
        return PlaceStatus::Exists;
    }
    if (!Unsupported(errno)) {
        return failed(errno);
    }
    // Neither (some network and removable-disk file systems): a plain rename where nothing is now.
    // Only another program making the same name at the same moment could be replaced.
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0) {
        return PlaceStatus::Exists;
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        return failed(errno);
    }
    return placed();
}

bool WriteFileAtomically(const std::string& linkedPath, const void* data, std::size_t size,
                         std::string* errorText) {
    // Through a link to the file it names, as the saves are written; a FIFO, a device, a folder or a
    // link that ends nowhere is never renamed over.
    const std::string path = LinkedTarget(linkedPath);
    if (!MayReplaceWithFile(path)) {
        if (errorText != nullptr) {
            *errorText = path + " is not a regular file; it was kept as it is";
        }
        errno = EEXIST;
        return false;
    }
    RemoveStaleTemporariesOnce(std::filesystem::path(path).parent_path().native(), kTemporaryMarker);
    std::string tempPath;
    const int fd = CreateTemporary(path, tempPath);
    if (fd < 0) {
        return Fail(errorText, "cannot create a temporary file beside " + path, errno);
    }
    return FinishTemporary(fd, tempPath, data, size, path, errorText) == AtomicWriteStatus::Written &&
           ReplaceWithTemporaryFile(tempPath, path, errorText);
}

LinkedPlace PlaceThroughLink(const std::string& path) {
    LinkedPlace place;
    place.file = LinkedTarget(path);
    struct stat status {};
    const bool found = ::lstat(place.file.c_str(), &status) == 0;
    place.placeable = !found || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode);
    place.dangling = !found && place.file != path;
    return place;
}

bool SetAside(const std::string& path, const std::string& aside, std::error_code& error, bool* copies) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        error.assign(errno, std::generic_category());
        return false;
    }
    const std::string file = S_ISLNK(status.st_mode) ? LinkedTarget(path) : path;
    const bool copy = file != path && ::lstat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    if (copies != nullptr) {
        *copies = copy;
    }
    if (!copy) {
        return RenameToFreeName(path, aside, error);
    }
    if (CopyToFreeName(file, aside, error)) {
        return true;
    }
    if (error == std::errc::file_exists) {
        return false;
    }
    // The file cannot be copied (unreadable, or no room for a second copy): the link itself goes
    // aside, so that the next write makes a file at the path and never goes over the one it names.
    if (copies != nullptr) {
        *copies = false;
    }
    return RenameToFreeName(path, aside, error);
}

std::string LinkedPlace::Temporary(const std::string& path, const std::string& temporary) const {
    if (file == path) {
        return temporary;
    }
    // In the file's own folder: a rename never crosses file systems.
    if (temporary.size() > path.size() && temporary.compare(0, path.size(), path) == 0) {
        return file + temporary.substr(path.size());
    }
    return (std::filesystem::path(file).parent_path() / std::filesystem::path(temporary).filename()).native();
}

AtomicWriteStatus WriteFileAtomicallyThrough(const std::string& path, const std::string& tempPath,
                                             const void* data, std::size_t size, std::string* errorText) {
    // As WriteFileAtomically places a file: a rename over the name itself would turn a link into a
    // file of its own, and the file it names would never be written again.
    const LinkedPlace place = PlaceThroughLink(path);
    if (!place.placeable) {
        if (errorText != nullptr) {
            *errorText = place.file + " is not a regular file; it was kept as it is";
        }
        errno = EEXIST;
        return AtomicWriteStatus::NotAFile;
    }
    const std::string temporary = place.Temporary(path, tempPath);
    const AtomicWriteStatus written = WriteTemporaryFile(temporary, data, size, false, place.file, errorText);
    if (written != AtomicWriteStatus::Written) {
        return written;
    }
    return ReplaceWithTemporaryFile(temporary, place.file, errorText) ? AtomicWriteStatus::Written
                                                                      : AtomicWriteStatus::CannotReplace;
}

} // namespace Kit
