#include "port/runtime/SaveFileWriter.h"

#include "kit/utils/filesystemtools/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace Port {
namespace {

struct WriterState {
    std::mutex writerLock;
    std::set<fs::path> backedUp;
};

WriterState& Writer() {
    static WriterState state;
    return state;
}

constexpr const char kTemporaryPrefix[] = ".korvane-save-";

std::mutex sFailureMutex;
std::string sPendingFailure;

void RemoveQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// The whole content of the file at the path; false with errno set when it cannot be read (a
// folder, no permission).
bool ReadWhole(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bytes.clear();
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return got == 0;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

// Copies the old target into the backups folder and keeps the five newest ".bak" files there. The
// copy is written whole under a temporary name and only then given its ".bak" name, so that a
// backup is never a part of the save. Empty on success, else the failure message.
std::string BackUp(const fs::path& target, const fs::path& tempPath) {
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (ec || !fs::exists(status)) {
        return {};
    }
    const fs::path folder = fs::path(target.native() + ".backups");
    fs::create_directories(folder, ec);
    if (!ec) {
        // A copy cut short in an earlier run is never a backup: its temporary name goes.
        Kit::RemoveStaleTemporaries(folder.native(), kTemporaryPrefix);
        std::vector<std::uint8_t> old;
        const fs::path copyTemp = folder / (kTemporaryPrefix + MakeFileStamp());
        if (!ReadWhole(target, old) || Kit::WriteTemporaryFile(copyTemp.native(), old.data(), old.size(),
                                                               true) != Kit::AtomicWriteStatus::Written) {
            ec.assign(errno, std::generic_category());
        } else if (const Kit::PlaceStatus placed = Kit::PlaceTemporaryFile(
                       copyTemp.native(), (folder / (MakeFileStamp() + ".bak")).native());
                   placed != Kit::PlaceStatus::Placed) {
            ec.assign(errno, std::generic_category());
            RemoveQuietly(copyTemp);
        }
    }
    if (ec) {
        RemoveQuietly(tempPath);
        return "Cannot back up the existing save; it was kept unchanged: " + ec.message();
    }

    std::vector<fs::path> copies;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code entryError;
        // A link or an entry whose status cannot be read is skipped: it is never removed.
        if (it->path().extension() == ".bak" && fs::is_regular_file(it->path(), entryError) && !entryError) {
            copies.push_back(it->path());
        }
    }
    if (!ec) {
        std::sort(copies.begin(), copies.end());
        std::size_t first = 0;
        while (copies.size() - first >= 6 && !ec) {
            fs::remove(copies[first++], ec);
        }
    }
    if (ec) {
        RemoveQuietly(tempPath);
        return "Cannot maintain save backups; the active file was kept unchanged: " + ec.message();
    }
    return {};
}

} // namespace

std::string MakeFileStamp() {
    return Kit::FileStamp();
}

bool WriteFileAtomic(const std::string& path, const void* bytes, std::size_t size, std::string& error) {
    WriterState& state = Writer();
    std::lock_guard lock(state.writerLock);

    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::path(path), ec);
    if (ec) {
        error = "Cannot create save folder: " + ec.message();
        return false;
    }
    const fs::path target = absolute.lexically_normal();
    const fs::path folder = target.parent_path();
    const fs::path tempPath = folder / (kTemporaryPrefix + MakeFileStamp());

    fs::create_directories(folder, ec);
    if (ec) {
        error = "Cannot create save folder: " + ec.message();
        return false;
    }
    Kit::RemoveStaleTemporariesOnce(folder.native(), kTemporaryPrefix);

    switch (Kit::WriteTemporaryFile(tempPath.native(), bytes, size, true, target.native())) {
    case Kit::AtomicWriteStatus::Written:
        break;
    case Kit::AtomicWriteStatus::CannotCreate:
        error = "Cannot create file: " + tempPath.string();
        return false;
    default:
        error = "Could not finish writing: " + tempPath.string();
        return false;
    }

    if (state.backedUp.count(target) == 0) {
        std::string backupError = BackUp(target, tempPath);
        if (!backupError.empty()) {
            error = std::move(backupError);
            return false;
        }
    }

    // The folder is flushed after the rename, so that a power loss cannot undo the rename.
    if (!Kit::ReplaceWithTemporaryFile(tempPath.native(), target.native())) {
        error = "Could not replace save; the previous file was preserved.";
        return false;
    }
    state.backedUp.insert(target);
    return true;
}

void RecordSaveFailure(const std::string& message) {
    std::lock_guard lock(sFailureMutex);
    if (sPendingFailure.empty()) {
        sPendingFailure = message;
    }
}

std::string TakeSaveFailure() {
    std::lock_guard lock(sFailureMutex);
    std::string taken;
    taken.swap(sPendingFailure);
    return taken;
}

void NoteSaveSucceeded() {}

void InitFileHelpers() {}

void ResetSaveFileWriterForTests() {
    {
        std::lock_guard lock(Writer().writerLock);
        Writer().backedUp.clear();
    }
    Kit::ForgetSweptFoldersForTests();
    std::lock_guard lock(sFailureMutex);
    sPendingFailure.clear();
}

} // namespace Port
