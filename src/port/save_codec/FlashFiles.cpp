// Reading a flash save file, and writing one so that a crash or power loss at any moment leaves
// either the old or the new save on disk, never an empty or half-written one.
#include "port/save_codec/FlashDocument.h"

#include "port/save_codec/Error.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velodra_save {

namespace {

// Closes a descriptor on every path out of a scope.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : mFd(fd) {}
    ~FileDescriptor() {
        if (mFd >= 0) {
            ::close(mFd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return mFd; }
    bool Close() {
        const int fd = mFd;
        mFd = -1;
        return ::close(fd) == 0;
    }

  private:
    int mFd;
};

// All bytes written, forced to the disk and the file closed; false at the first failure.
bool WriteDurably(const std::string& path, const Bytes& bytes) {
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.Get() < 0) {
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(file.Get(), bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return ::fsync(file.Get()) == 0 && file.Close();
}

// So that the rename itself survives a power loss. Some file systems cannot sync a folder; the
// new file is complete either way, so a failure here changes nothing the caller could act on.
void SyncFolderOf(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() >= 0) {
        (void)::fsync(directory.Get());
    }
}

} // namespace

Bytes ReadFileBytes(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        throw Error("cannot open " + path);
    }
    Bytes bytes;
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // A folder, or a read error: nothing complete to give.
            throw Error("cannot open " + path);
        }
        if (got == 0) {
            return bytes;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
}

Bytes ReadFlashFile(const std::string& path) {
    Bytes bytes = ReadFileBytes(path);
    CheckFlashSize(bytes);
    return bytes;
}

void WriteFileWithBackup(const std::string& path, const Bytes& bytes) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        const Bytes old = ReadFileBytes(path);
        const std::string backup = path + ".bak";
        if (!WriteDurably(backup, old)) {
            // A cut-off copy would only mislead whoever restores it later.
            ::unlink(backup.c_str());
            throw Error("cannot write " + backup);
        }
    }
    const std::string temporary = path + ".tmp";
    if (!WriteDurably(temporary, bytes)) {
        ::unlink(temporary.c_str());
        throw Error("cannot write " + temporary);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        throw Error("cannot replace " + path);
    }
    SyncFolderOf(path);
}

} // namespace velodra_save
