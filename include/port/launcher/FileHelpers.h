#pragma once

// The path and file operations the launcher's services share: stored paths and back, whole-file
// reads under a limit, unique file-name suffixes, new files forced to disk and the writability
// test. None throws for a file-system failure: each says so through its result and, where it has
// one, a fixed English message naming the path as the caller gave it.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Port::Launcher {

// The full, lexically normalised path of a path text kept in the settings: a relative text is
// taken inside `base`. Empty text stays empty.
std::string ResolveStoredPath(const std::string& text, const std::filesystem::path& base);
// The text to keep in the settings for a path: relative with "/" inside `base` ("." for the base
// itself), else the full normalised path. Lexical only; empty text stays empty.
std::string StorablePath(const std::string& text, const std::filesystem::path& base);

// Reads the whole file when it is a regular file of at most `limit` bytes. After false the buffer is
// not to be used.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::uintmax_t limit);

// A file's size and modification time: what tells a cached answer about the file that it changed.
struct FileStamp {
    long long size = -1;
    long long modifiedNs = -1;
    bool operator==(const FileStamp&) const = default;
};
// False, with the stamp left at -1, when the file's status cannot be read.
bool ReadFileStamp(const std::string& path, FileStamp& stamp);

// Nanoseconds since 1970 (UTC), "-", and a process-wide counter from 0: never the same twice in a run.
std::string UniqueSuffix();

// How an exclusive creation of a new file ended.
enum class NewFileResult {
    Written,
    // Something already exists at the path; it was not touched.
    Exists,
    // The file could not be created for another reason; nothing was created.
    NotCreated,
    // Writing, flushing or forcing it to disk failed; nothing was left.
    NotFinished,
};
// A new file made so that its name never shows a part of it: the bytes are written and forced to
// disk under a hidden temporary name in the folder (".korvane-new-" and a unique suffix), which is
// then moved to a name where nothing exists yet, never over anything. A temporary file not placed
// is removed with the object; the first in a folder in the run removes those that new files cut
// short before this process started left there.
class SyncedNewFile {
  public:
    SyncedNewFile(const std::filesystem::path& folder, std::span<const std::uint8_t> bytes);
    ~SyncedNewFile();
    SyncedNewFile(const SyncedNewFile&) = delete;
    SyncedNewFile& operator=(const SyncedNewFile&) = delete;

    // Written when the bytes are on disk, else NotCreated or NotFinished (nothing is left).
    NewFileResult Status() const { return mStatus; }
    // The system's words for why the last step failed (the write, or the placing); empty when none did.
    std::string Reason() const;
    // Gives the written file the name: Written, Exists (nothing changed; another name may be
    // tried), or NotCreated (the file is gone, or was placed already).
    NewFileResult PlaceAs(const std::filesystem::path& path);

  private:
    std::filesystem::path mTempPath;
    NewFileResult mStatus = NewFileResult::NotCreated;
    bool mPlaced = false;
    int mError = 0;
};
// A SyncedNewFile in the path's folder placed at the path.
NewFileResult CreateSyncedFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// A new file with exactly these bytes, forced to disk; nothing existing is ever overwritten. On
// false the message is "Cannot create file: " or "Could not finish writing: " and the path, then
// ": " and the system's reason.
bool WriteNewFileSynced(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                        std::string& message);

// Creates the folder and its missing parents; on false the message is `failure` followed by the
// system's text for the error.
bool CreateFolder(const std::filesystem::path& folder, const std::string& failure, std::string& message);
// A new file "<prefix><unique suffix><ending>" in an existing folder, through WriteNewFileSynced;
// true with its path.
bool WriteUniquelyNamedFile(const std::filesystem::path& folder, const std::string& prefix,
                            const std::string& ending, std::span<const std::uint8_t> bytes,
                            std::string& newPath, std::string& message);

// Whether the file at the path can be written or created and its folder takes new files of `bytes`
// bytes (at least one block), so that a full disk is found; creates the folder when missing (the
// probe file it writes and removes is swept as a new file's temporary is). The message is set only
// on false.
bool CheckWritable(const std::filesystem::path& path, std::string& message, std::uintmax_t bytes = 0);

} // namespace Port::Launcher
