// Reading a flash save file (writing one is in files/FileWithBackup.cpp).
#include "port/save_codec/FlashDocument.h"

#include "port/save_codec/Error.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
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

  private:
    int mFd;
};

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

} // namespace velodra_save
