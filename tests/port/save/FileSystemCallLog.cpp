/*
 * Records renames and syncs in one list for the whole process, guarded by a lock; opening a log
 * empties the list, and closing it stops the recording and drops what was noted.
 */
#include "FileSystemCallLog.h"

#include <cstdio>
#include <mutex>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace KorvaneTest {
namespace {

std::mutex sLock;
bool sOpen = false;
std::vector<FileSystemCall> sCalls;

void Note(FileSystemCall call) {
    std::lock_guard lock(sLock);
    if (sOpen) {
        sCalls.push_back(std::move(call));
    }
}

} // namespace

FileSystemCallLog::FileSystemCallLog() {
    std::lock_guard lock(sLock);
    sCalls.clear();
    sOpen = true;
}

FileSystemCallLog::~FileSystemCallLog() {
    std::lock_guard lock(sLock);
    sOpen = false;
    sCalls.clear();
}

std::vector<FileSystemCall> FileSystemCallLog::Calls() const {
    std::lock_guard lock(sLock);
    return sCalls;
}

} // namespace KorvaneTest

extern "C" int rename(const char* from, const char* to) noexcept {
    // Noted before the system call, so a rename that then fails is in the log too.
    KorvaneTest::Note({KorvaneTest::FileSystemCall::Rename, to});
    // Made as a direct system call, since calling rename() here would come back into this
    // function.
    return static_cast<int>(::syscall(SYS_rename, from, to));
}

extern "C" int fsync(int fd) {
    struct stat status {};
    // A descriptor carries no path, so device and inode identify what was synced; if fstat()
    // fails, nothing is noted.
    if (::fstat(fd, &status) == 0) {
        KorvaneTest::Note({S_ISDIR(status.st_mode) ? KorvaneTest::FileSystemCall::SyncFolder
                                                   : KorvaneTest::FileSystemCall::SyncFile,
                           {},
                           status.st_dev,
                           status.st_ino});
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}
