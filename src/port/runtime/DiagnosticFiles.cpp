/*
 * Opens a file for diagnostic output as a stdio stream, and on failure prints one line to stderr
 * and returns null so that the caller can carry on.
 */
#include "port/runtime/DiagnosticFiles.h"

#include "kit/utils/filesystemtools/RegularFile.h"

#include <cerrno>

#include <unistd.h>

extern "C" FILE* Port_OpenDiagnosticFile(const char* path, const char* tag, const char* what) {
    Kit::RegularFileRead found;
    const int fd = Kit::OpenRegularFileForWriting(path, /*truncate=*/true, found);
    FILE* file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (file == nullptr) {
        if (fd >= 0) {
            found.status = Kit::RegularFileStatus::CannotOpen;
            // Read before close, which may overwrite errno.
            found.error = errno;
            ::close(fd);
        }
        std::fprintf(stderr, "[%s] cannot write the %s %s: it %s; going on without it\n", tag, what, path,
                     found.Clause().c_str());
    }
    return file;
}
