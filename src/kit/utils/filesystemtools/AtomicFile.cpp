#include "kit/utils/filesystemtools/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kit {
namespace {

std::atomic<unsigned> sTempCounter{0};

bool Fail(std::string* errorText, const std::string& what, int error) {
    if (errorText != nullptr) {
        *errorText = what + ": " + std::strerror(error);
    }
    return false;
}

// A temporary file beside the target, created with the permissions a new file gets (umask applied).
int CreateTemporary(const std::string& path, std::string& tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(sTempCounter++);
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

} // namespace

namespace {

// Writes into the open temporary file and renames it over the target; the temporary file is gone
// afterwards whatever happened.
AtomicWriteStatus Finish(int fd, const std::string& tempPath, const std::string& path, const void* data,
                         std::size_t size, std::string* errorText) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        (void)::fchmod(fd, existing.st_mode & 07777);
    }
    const bool written = WriteAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : writeError;
        ::unlink(tempPath.c_str());
        Fail(errorText, "cannot write " + tempPath, error);
        return AtomicWriteStatus::WriteFailed;
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        Fail(errorText, "cannot rename " + tempPath + " to " + path, error);
        return AtomicWriteStatus::CannotReplace;
    }
    // Make the rename itself durable.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return AtomicWriteStatus::Written;
}

} // namespace

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size,
                         std::string* errorText) {
    std::string tempPath;
    const int fd = CreateTemporary(path, tempPath);
    if (fd < 0) {
        return Fail(errorText, "cannot create a temporary file beside " + path, errno);
    }
    return Finish(fd, tempPath, path, data, size, errorText) == AtomicWriteStatus::Written;
}

AtomicWriteStatus WriteFileAtomicallyThrough(const std::string& path, const std::string& tempPath,
                                             const void* data, std::size_t size, std::string* errorText) {
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        Fail(errorText, "cannot create " + tempPath, errno);
        return AtomicWriteStatus::CannotCreate;
    }
    return Finish(fd, tempPath, path, data, size, errorText);
}

} // namespace Kit
