#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Kit {

// The one way the program reads a file of its own (a save, a cache, a list, a setting, a recording):
// a regular file only, up to a size the caller gives. The path is opened without blocking and its
// kind taken from the open file, so a FIFO never waits for a writer, a device (a link to /dev/zero)
// is never read without end, and a folder or an oversized file is refused before a byte is read.
enum class RegularFileStatus {
    Read,       // the bytes hold the whole file
    Missing,    // nothing at the path (nor its folder)
    CannotOpen, // it exists but cannot be opened (no permission, say)
    Folder,     // a folder
    NotRegular, // a FIFO, a device, a socket
    TooLarge,   // a regular file over the caller's bound
    ReadFailed, // an input or output error, or no memory for it
};

struct RegularFileRead {
    RegularFileStatus status = RegularFileStatus::Missing;
    int error = 0;          // the system's error number, where there was one
    std::uint64_t size = 0; // the file's size, when it is a regular file
    std::uint64_t limit = 0;

    bool Read() const { return status == RegularFileStatus::Read; }
    // What was found, to follow the file's name in a message: "is a folder", "is not a regular
    // file", "is 5242880 bytes, more than the 131072 it may hold", "cannot be opened (Permission
    // denied)", "cannot be read (Input/output error)", "does not exist".
    std::string Clause() const;
    // The same as a short phrase for parentheses: "a folder", "not a regular file", "5242880
    // bytes, more than 131072", or the system's words.
    std::string Reason() const;
};

// Reads the whole file into `bytes` (emptied on every outcome but Read).
RegularFileRead ReadRegularFile(const std::string& path, std::uint64_t limit, std::vector<std::uint8_t>& bytes);
RegularFileRead ReadRegularFile(const std::string& path, std::uint64_t limit, std::vector<char>& bytes);
RegularFileRead ReadRegularFile(const std::string& path, std::uint64_t limit, std::string& bytes);

// The first `count` bytes of a regular file of at most `limit` bytes (all of a shorter one), for a
// header: Read with fewer bytes when the file is shorter. Nothing is read of anything else.
RegularFileRead ReadRegularFileHead(const std::string& path, std::uint64_t limit, std::size_t count,
                                    std::vector<std::uint8_t>& bytes);

// The last `count` bytes of a regular file of any size (all of a shorter one), for the end of a log:
// nothing is read of anything else, and no more than `count` bytes of the file.
RegularFileRead ReadRegularFileTail(const std::string& path, std::size_t count, std::vector<char>& bytes);

// Hands the whole file to `take` in pieces of at most `piece` bytes, in order, through one buffer
// of that size, for a digest of a file too large to hold twice. On any outcome but Read, `take` saw
// nothing (refused before the first read) or a part (a read error after it).
RegularFileRead ReadRegularFileInPieces(const std::string& path, std::uint64_t limit, std::size_t piece,
                                        const std::function<void(const std::uint8_t*, std::size_t)>& take);

// The path a chain of links at the path ends at (the path itself when it is no link), so that a
// writer replaces the file a link names and the link keeps its role. A chain too long or a loop
// gives the last path reached, which is a link and so is never replaced (MayReplaceWithFile).
std::string LinkedTarget(const std::string& path);

// Opens the path for writing as a file of the program's own (a log, a recording), created when
// missing and emptied when `truncate` is set, without waiting on it: a FIFO (with or without a
// reader), a device or a folder is refused and left as it is. Gives the descriptor, blocking from
// here on, or -1 with `found` saying what is there (NotRegular, Folder, or CannotOpen with the
// system's error).
int OpenRegularFileForWriting(const std::string& path, bool truncate, RegularFileRead& found);

// Whether a writer may put a file at the path by a rename: nothing is found there, or a regular
// file (not a link). A FIFO, a device, a folder or a link is never replaced.
bool MayReplaceWithFile(const std::string& path);

// Appends one line (its text ends with "\n") to a list the program keeps, a regular file or none:
// written in one piece or not at all, so a full disk cuts nothing off in the middle. A list whose
// last line was torn off (no "\n" at its end) loses that fragment first, so the new line is never
// glued onto it. False, with errorText set, when the line was not added.
bool AppendLineToList(const std::string& path, const std::string& line, std::string* errorText = nullptr);

// The text of a list without a last line that has no "\n": an append that a kill or a full disk cut
// short, which would otherwise read as another entry.
std::string WholeLines(std::string text);

} // namespace Kit
