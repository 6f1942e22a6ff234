#pragma once

// What the code under test asked of the file system, seen from inside this test binary: it defines
// rename() and fsync() itself, so every call of the program's libraries comes here first, is noted
// while a log is open, and then goes on to the system call unchanged.

#include <sys/types.h>

#include <string>
#include <vector>

namespace KorvaneTest {

struct FileSystemCall {
    enum Kind { Rename, SyncFile, SyncFolder } kind;
    std::string path; // the new name of a rename
    dev_t device = 0; // the synchronised file or folder
    ino_t inode = 0;
};

// Notes the calls of its lifetime; one at a time.
class FileSystemCallLog {
  public:
    FileSystemCallLog();
    ~FileSystemCallLog();
    FileSystemCallLog(const FileSystemCallLog&) = delete;
    FileSystemCallLog& operator=(const FileSystemCallLog&) = delete;

    std::vector<FileSystemCall> Calls() const;
};

} // namespace KorvaneTest
