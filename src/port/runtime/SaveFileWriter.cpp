#include "port/runtime/SaveFileWriter.h"

#include "kit/utils/filesystemtools/AtomicFile.h"
#include "kit/utils/filesystemtools/RegularFile.h"
#include "port/runtime/PacingStatistics.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <system_error>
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

// A repeat this soon after its box closed belongs to the same failure.
constexpr std::int64_t kRepeatFoldNs = 5'000'000'000;
// Distinct failures waiting at once; more only repeat what the error stream says.
constexpr std::size_t kMostWaiting = 8;

struct FailureState {
    std::mutex mutex;
    std::deque<SaveFailure> waiting;
    // The failure the box shows or showed last; a repeat folds into it until foldUntil.
    std::string shown;
    bool onScreen = false;
    std::int64_t foldUntil = 0;
};

FailureState& Failures() {
    static FailureState state;
    return state;
}

// Whether a repeat of the message belongs to the box on screen, or to the one just closed.
bool FoldsIntoShown(const FailureState& state, const std::string& message) {
    return !state.shown.empty() && message == state.shown &&
           (state.onScreen || Port_NowNs() < state.foldUntil);
}

void RemoveQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// More than any save the writer is given (a flash image, a battery save, the mobile file): what
// stands at a save's path is never read without end.
constexpr std::uint64_t kLargestBackup = 64ull << 20;

// The whole content of the regular file at the path; false with the reason why not (a folder, a
// FIFO or a device, no permission).
bool ReadWhole(const fs::path& path, std::vector<std::uint8_t>& bytes, std::string& reason) {
    const Kit::RegularFileRead read = Kit::ReadRegularFile(path.native(), kLargestBackup, bytes);
    if (read.status == Kit::RegularFileStatus::Folder) {
        reason = std::strerror(EISDIR);
    } else if (!read.Read()) {
        reason = read.Reason();
    }
    return read.Read();
}

// The file a link at the target names: a save through a link is written where the link points, so
// that the link keeps its role instead of being replaced by a file of its own.
fs::path LinkedTarget(const fs::path& target) {
    // The kit's rule, which the caches follow too.
    return fs::path(Kit::LinkedTarget(target.native())).lexically_normal();
}

// A FIFO, a device, a socket or a link at the target is never replaced by a file (a folder fails at
// the backup or the rename by itself). A link left there is one whose chain does not end: a loop.
bool IsOtherKind(const fs::path& target) {
    struct stat status {};
    return ::lstat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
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
        std::string unreadable;
        const fs::path copyTemp = folder / (kTemporaryPrefix + MakeFileStamp());
        if (!ReadWhole(target, old, unreadable)) {
            const int cause = errno;
            RemoveQuietly(tempPath);
            errno = cause;
            return "Cannot back up the existing save " + target.string() +
                   "; it was kept unchanged: " + unreadable;
        }
        if (Kit::WriteTemporaryFile(copyTemp.native(), old.data(), old.size(), true) !=
            Kit::AtomicWriteStatus::Written) {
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
        errno = ec.value();
        return "Cannot back up the existing save " + target.string() +
               "; it was kept unchanged: " + ec.message();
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
        errno = ec.value();
        return "Cannot maintain the save backups in " + folder.string() +
               "; the active file was kept unchanged: " + ec.message();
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
        errno = ec.value();
        return false;
    }
    const fs::path named = absolute.lexically_normal();
    const fs::path target = LinkedTarget(named);
    if (IsOtherKind(target)) {
        error = "Cannot save over " + target.string() + ": it is not a regular file; it was kept unchanged.";
        errno = EEXIST;
        return false;
    }
    const fs::path folder = target.parent_path();
    const fs::path tempPath = folder / (kTemporaryPrefix + MakeFileStamp());

    // The save's own folder is made when missing; the folder a link leads into is the user's, and one
    // that is not there (a disk not mounted) is not made under its mount point.
    if (target != named && !fs::is_directory(folder, ec)) {
        error = "Cannot save " + named.string() + ": its link leads into " + folder.string() +
                ", which does not exist; it was kept unchanged";
        errno = ENOENT;
        return false;
    }
    fs::create_directories(folder, ec);
    if (ec) {
        error = "Cannot create the save folder " + folder.string() + ": " + ec.message();
        errno = ec.value();
        return false;
    }
    Kit::RemoveStaleTemporariesOnce(folder.native(), kTemporaryPrefix);

    // The messages name the save and the system's reason: the temporary file is gone by then.
    const Kit::AtomicWriteStatus written =
        Kit::WriteTemporaryFile(tempPath.native(), bytes, size, true, target.native());
    const int writeError = errno;
    switch (written) {
    case Kit::AtomicWriteStatus::Written:
        break;
    case Kit::AtomicWriteStatus::CannotCreate:
        error = "Cannot create a file to save " + target.string() + ": " + std::strerror(writeError);
        errno = writeError;
        return false;
    default:
        error = "Could not finish writing " + target.string() + ": " + std::strerror(writeError);
        errno = writeError;
        return false;
    }

    if (state.backedUp.count(target) == 0) {
        std::string backupError = BackUp(target, tempPath);
        if (!backupError.empty()) {
            const int cause = errno;
            error = std::move(backupError);
            errno = cause;
            return false;
        }
    }

    // The folder is flushed after the rename, so that a power loss cannot undo the rename.
    if (!Kit::ReplaceWithTemporaryFile(tempPath.native(), target.native())) {
        const int renameError = errno;
        error = "Could not replace " + target.string() + " (" + std::strerror(renameError) +
                "); the previous file was preserved.";
        errno = renameError;
        return false;
    }
    state.backedUp.insert(target);
    return true;
}

WriteRefusal RefusalOf(const std::string& path, int error) {
    // What stands there, through a link as the writers go: a link to nothing is the user's to mend.
    const Kit::LinkedPlace place = Kit::PlaceThroughLink(path);
    struct stat status {};
    const bool found = ::lstat(place.file.c_str(), &status) == 0;
    if (place.dangling || (found && !S_ISREG(status.st_mode))) {
        return {SaveFailureKind::Explained, "move " + path + " away"};
    }
    const std::string folder = fs::path(place.file).parent_path().string();
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return {SaveFailureKind::WriteRefused, "free disk space"};
    case EACCES:
    case EPERM:
    case EROFS:
        return {SaveFailureKind::WriteRefused, "make " + folder + " writable"};
    case ENOENT:
    case ENOTDIR:
        return {SaveFailureKind::Explained, "make sure the folder " + folder + " is there"};
    default:
        return {SaveFailureKind::WriteRefused, "check the disk that holds " + folder};
    }
}

void RecordRefusedWrite(const std::string& path, const std::string& message, int error) {
    WriteRefusal refusal = RefusalOf(path, error);
    if (refusal.kind == SaveFailureKind::WriteRefused) {
        RecordSaveFailure(message, refusal.kind);
        return;
    }
    // No room or access lets the next save through: the message says what does.
    refusal.advice.front() =
        static_cast<char>(std::toupper(static_cast<unsigned char>(refusal.advice.front())));
    const bool ended = !message.empty() && message.back() == '.';
    RecordSaveFailure(message + (ended ? " " : ". ") + refusal.advice + ", then save again.", refusal.kind);
}

void RecordSaveFailure(const std::string& message, SaveFailureKind kind) {
    if (message.empty()) {
        return;
    }
    FailureState& state = Failures();
    std::lock_guard lock(state.mutex);
    const bool waiting = std::any_of(state.waiting.begin(), state.waiting.end(),
                                     [&](const SaveFailure& failure) { return failure.message == message; });
    if (waiting || FoldsIntoShown(state, message) || state.waiting.size() >= kMostWaiting) {
        return;
    }
    state.waiting.push_back({message, kind});
}

std::string TakeSaveFailure() {
    FailureState& state = Failures();
    std::lock_guard lock(state.mutex);
    if (state.waiting.empty()) {
        return {};
    }
    std::string taken = std::move(state.waiting.front().message);
    state.waiting.pop_front();
    return taken;
}

SaveFailure BeginShowingSaveFailure() {
    FailureState& state = Failures();
    std::lock_guard lock(state.mutex);
    if (state.waiting.empty()) {
        return {};
    }
    SaveFailure taken = std::move(state.waiting.front());
    state.waiting.pop_front();
    state.shown = taken.message;
    state.onScreen = true;
    return taken;
}

void EndShowingSaveFailure() {
    FailureState& state = Failures();
    std::lock_guard lock(state.mutex);
    state.onScreen = false;
    state.foldUntil = Port_NowNs() + kRepeatFoldNs;
}

void NoteSaveSucceeded() {
    FailureState& state = Failures();
    std::lock_guard lock(state.mutex);
    // The box may still be open; only what comes after this success is a new failure.
    state.shown.clear();
}

void SweepSaveTemporaries(const std::string& path) {
    std::error_code ec;
    const fs::path target = fs::absolute(fs::path(path), ec).lexically_normal();
    if (ec || path.empty()) {
        return;
    }
    Kit::RemoveStaleTemporariesOnce(target.parent_path().native(), kTemporaryPrefix);
    const fs::path backups = fs::path(target.native() + ".backups");
    if (fs::is_directory(backups, ec)) {
        Kit::RemoveStaleTemporariesOnce(backups.native(), kTemporaryPrefix);
    }
}

void InitFileHelpers() {}

void ResetSaveFileWriterForTests() {
    {
        std::lock_guard lock(Writer().writerLock);
        Writer().backedUp.clear();
    }
    Kit::ForgetSweptFoldersForTests();
    FailureState& state = Failures();
    std::lock_guard lock(state.mutex);
    state.waiting.clear();
    state.shown.clear();
    state.onScreen = false;
    state.foldUntil = 0;
}

} // namespace Port
