/*
 * Turns launcher paths into a stored form and back, reads file stamps and bounded contents, and
 * creates new files in two steps. The bytes first go to a temporary in the target's folder,
 * written by the SyncedNewFile constructor; PlaceAs then gives it the final name, and the
 * destructor removes it if it was never placed. The writers built on this add message texts for
 * the user. CheckWritable rehearses the same temporary write, so a full or locked folder is
 * reported without changing the file's contents.
 */
#include "port/launcher/FileHelpers.h"

#include "kit/utils/filesystemtools/AtomicFile.h"
#include "kit/utils/filesystemtools/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Port::Launcher {

namespace {

constexpr const char kNewFilePrefix[] = ".korvane-new-";
constexpr const char kWriteCheckPrefix[] = ".korvane-write-check-";
// The least the writability probe writes: one block of the usual file systems.
constexpr std::uintmax_t kWriteCheckBlock = 4096;

// Lexically normal, without the trailing separator the standard form keeps for "a/." and "a/":
// the base folder and its stored "." come back as the same text.
fs::path Normal(const fs::path& path) {
    // "/app/saves/" has no filename once normal and becomes "/app/saves". A bare "/" has no
    // relative path and is kept.
    fs::path normal = path.lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path()) {
        normal = normal.parent_path();
    }
    return normal;
}

void RemoveQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

} // namespace

// Empty text stays empty instead of turning into the base folder. With base "/app", "saves/a.sav"
// gives "/app/saves/a.sav", while a rooted path ignores the base.
std::string ResolveStoredPath(const std::string& text, const fs::path& base) {
    if (text.empty()) {
        return {};
    }
    const fs::path path(text);
    const fs::path full = path.has_root_directory() ? path : base / path;
    return Normal(full).native();
}

// Inverse of ResolveStoredPath. With base "/app", "/app/saves/a.sav" becomes "saves/a.sav" and the
// base itself "."; "/other/a.sav" stays whole, because its relative form starts with "..".
std::string StorablePath(const std::string& text, const fs::path& base) {
    if (text.empty()) {
        return {};
    }
    const fs::path path = Normal(text);
    const fs::path relative = path.lexically_relative(Normal(base));
    // The relative form is empty when only one of the two paths is absolute; the path is then kept
    // as it is.
    if (!relative.empty() && *relative.begin() != "..") {
        return relative.generic_string();
    }
    return path.native();
}

bool ReadFileStamp(const std::string& path, FileStamp& stamp) {
    // Cleared first, so a failed read leaves a default stamp rather than the caller's previous
    // one.
    stamp = {};
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return false;
    }
    stamp.size = static_cast<long long>(status.st_size);
    // Joins both parts in one number: 2 s and 5 ns give 2'000'000'005, so two writes within one
    // second can still differ.
    stamp.modifiedNs =
        static_cast<long long>(status.st_mtim.tv_sec) * 1'000'000'000LL + status.st_mtim.tv_nsec;
    return true;
}

bool ReadWholeFile(const fs::path& path, std::vector<std::uint8_t>& bytes, std::uintmax_t limit) {
    // A FIFO or a device chosen by mistake is refused rather than waited on or read without end.
    return Kit::ReadRegularFile(path.native(), limit, bytes).Read();
}

std::string UniqueSuffix() {
    return Kit::FileStamp();
}

// The write happens at once, and a failure is kept in mStatus and mError for PlaceAs and Reason to
// report.
SyncedNewFile::SyncedNewFile(const fs::path& folder, std::span<const std::uint8_t> bytes)
    : mTempPath(folder / (kNewFilePrefix + UniqueSuffix())) {
    // A new file cut short in an earlier run left its temporary behind: the first in a folder sweeps.
    Kit::RemoveStaleTemporariesOnce(folder.native(), kNewFilePrefix);
    const Kit::AtomicWriteStatus written =
        Kit::WriteTemporaryFile(mTempPath.native(), bytes.data(), bytes.size(), true);
    // errno is taken before another call can change it, and only on failure, since it means
    // nothing after a success.
    mError = written == Kit::AtomicWriteStatus::Written ? 0 : errno;
    switch (written) {
    case Kit::AtomicWriteStatus::Written:
        mStatus = NewFileResult::Written;
        break;
    case Kit::AtomicWriteStatus::WriteFailed:
        mStatus = NewFileResult::NotFinished;
        break;
    default:
        mStatus = NewFileResult::NotCreated;
        break;
    }
}

std::string SyncedNewFile::Reason() const {
    return mError != 0 ? std::strerror(mError) : std::string();
}

SyncedNewFile::~SyncedNewFile() {
    // After Exists the status is still Written, so the unplaced temporary is removed here. After a
    // failed write or placing it is not, and nothing is removed.
    if (mStatus == NewFileResult::Written && !mPlaced) {
        RemoveQuietly(mTempPath);
    }
}

// Succeeds at most once: a failed write is reported again from mStatus without trying, and a call
// after a success gives NotCreated.
NewFileResult SyncedNewFile::PlaceAs(const fs::path& path) {
    if (mStatus != NewFileResult::Written || mPlaced) {
        return mPlaced ? NewFileResult::NotCreated : mStatus;
    }
    switch (Kit::PlaceTemporaryFile(mTempPath.native(), path.native())) {
    case Kit::PlaceStatus::Placed:
        mPlaced = true;
        return NewFileResult::Written;
    case Kit::PlaceStatus::Exists:
        // mStatus stays Written, so the caller may try another name with the same temporary.
        mError = EEXIST;
        return NewFileResult::Exists;
    case Kit::PlaceStatus::Failed:
        break;
    }
    // The temporary file is gone with the failure.
    mError = errno;
    mStatus = NewFileResult::NotCreated;
    return mStatus;
}

NewFileResult CreateSyncedFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
    SyncedNewFile file(path.parent_path(), bytes);
    return file.PlaceAs(path);
}

bool WriteNewFileSynced(const fs::path& path, std::span<const std::uint8_t> bytes, std::string& message) {
    SyncedNewFile file(path.parent_path(), bytes);
    switch (file.PlaceAs(path)) {
    case NewFileResult::Written:
        return true;
    case NewFileResult::Exists:
    case NewFileResult::NotCreated:
        message = "Cannot create file: " + path.native() + ": " + file.Reason();
        return false;
    case NewFileResult::NotFinished:
        break;
    }
    message = "Could not finish writing: " + path.native() + ": " + file.Reason();
    return false;
}

bool CreateFolder(const fs::path& folder, const std::string& failure, std::string& message) {
    std::error_code error;
    fs::create_directories(folder, error);
    // create_directories also returns false for a folder that already exists, so the error code
    // decides.
    if (error) {
        message = failure + error.message();
        return false;
    }
    return true;
}

bool WriteUniquelyNamedFile(const fs::path& folder, const std::string& prefix, const std::string& ending,
                            std::span<const std::uint8_t> bytes, std::string& newPath, std::string& message) {
    const fs::path target = folder / (prefix + UniqueSuffix() + ending);
    if (!WriteNewFileSynced(target, bytes, message)) {
        return false;
    }
    // Set only once the file is in place; on failure the caller's old value stays.
    newPath = target.native();
    return true;
}

// Tests in order that the folder can be made, that an existing file opens for writing and that a
// new file of the needed size fits. A folder made here stays, even when a later step fails.
bool CheckWritable(const fs::path& path, std::string& message, std::uintmax_t bytes) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        message = "Cannot create folder: " + folder.native();
        return false;
    }
    const fs::file_status status = fs::status(path, error);
    if (!error && fs::exists(status)) {
        // "r+b" opens for writing without emptying the file or creating a missing one.
        std::FILE* file = std::fopen(path.c_str(), "r+b");
        if (file == nullptr) {
            message = "File is not writable: " + path.native();
            return false;
        }
        // Asked of the open handle, so the answer is about the very file that was opened.
        struct stat opened {};
        const bool regular = ::fstat(fileno(file), &opened) == 0 && S_ISREG(opened.st_mode);
        std::fclose(file);
        if (!regular) {
            message = "File is not writable: " + path.native();
            return false;
        }
    }
    Kit::RemoveStaleTemporariesOnce(folder.native(), kWriteCheckPrefix);
    // The probe holds as many bytes as the file will: an empty one needs no room, so a full disk would
    // pass.
    const std::vector<std::uint8_t> block(std::max<std::uintmax_t>(bytes, kWriteCheckBlock), 0xFF);
    const fs::path probe = folder / (kWriteCheckPrefix + UniqueSuffix());
    const Kit::AtomicWriteStatus written =
        Kit::WriteTemporaryFile(probe.native(), block.data(), block.size(), true);
    // Copied before the messages are built, since that work may change errno.
    const std::string reason = std::strerror(errno);
    switch (written) {
    case Kit::AtomicWriteStatus::Written:
        break;
    case Kit::AtomicWriteStatus::CannotCreate:
        message = "Cannot create a file in " + folder.native() + ": " + reason;
        return false;
    default:
        // Rounds up to whole KB: 4096 bytes give 4, 4097 give 5.
        message = "Cannot write " + std::to_string((block.size() + 1023) / 1024) + " KB in " +
                  folder.native() + ": " + reason;
        return false;
    }
    // remove returns false without an error when the probe is already gone; that counts as a
    // failure too.
    if (!fs::remove(probe, error) || error) {
        message = "Cannot remove temporary file in: " + folder.native();
        return false;
    }
    return true;
}

} // namespace Port::Launcher
