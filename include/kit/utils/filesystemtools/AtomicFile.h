#pragma once

#include <cstddef>
#include <string>
#include <system_error>

namespace Kit {

// Every file the program writes goes through these: the bytes go to a temporary file in the
// target's folder, which is flushed to disk and then renamed into place, and the folder is flushed
// after the rename so that the rename itself survives a power loss. At every instant the target's
// name holds its old content or its new content, whole, never a part. After a failure errno holds
// the error of the step that failed.

// Writes the bytes over the target through a temporary file "<target>.tmp.<stamp>" (see FileStamp).
// A link at the path is written through, to the file it names (one that names nothing yet makes that
// file, where its folder exists); a FIFO, a device, a folder or a link that never ends at a file (a
// loop) is refused and kept. An existing target keeps its permissions (with its owner's reading and
// writing added, where it had none: the program reads back what it writes). False, with the target
// untouched, on any failure; errorText then says why. Its first write into a folder in the run
// removes the temporaries there that its writes cut short before this process started left behind
// (RemoveStaleTemporariesOnce).
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size,
                         std::string* errorText = nullptr);

enum class AtomicWriteStatus { Written, CannotCreate, WriteFailed, CannotReplace, NotAFile };

// The same through a temporary file of a fixed name, for files whose temporary name is part of
// their format; the status tells which step failed. The file is placed as WriteFileAtomically places
// one: a link at the path is written through, the temporary beside the file it names (the path's
// part of the temporary's name becomes that file's); a FIFO, a device or a link that never ends at a
// file (a loop) is refused before anything is written (NotAFile) and kept, and a folder refuses the
// rename (CannotReplace).
AtomicWriteStatus WriteFileAtomicallyThrough(const std::string& path, const std::string& tempPath,
                                             const void* data, std::size_t size,
                                             std::string* errorText = nullptr);

// The two halves, for writers that do something between them (a backup copy) or place one
// temporary file under one of several names.
//
// Creates the temporary file (exclusive: failing when the name exists; else replacing what is
// there), writes all bytes, flushes them to disk and closes it. When `modeOf` names an existing
// file, the temporary takes its permissions, and its owner's reading and writing in any case. On
// WriteFailed the temporary file is removed again; on CannotCreate nothing was made. Never
// CannotReplace.
AtomicWriteStatus WriteTemporaryFile(const std::string& tempPath, const void* data, std::size_t size,
                                     bool exclusive, const std::string& modeOf = {},
                                     std::string* errorText = nullptr);
// Renames the written temporary file over the target and flushes the folder. On false the
// temporary file is removed and the target is as it was.
bool ReplaceWithTemporaryFile(const std::string& tempPath, const std::string& path,
                              std::string* errorText = nullptr);

enum class PlaceStatus { Placed, Exists, Failed };
// Moves the written temporary file to a name where nothing exists yet, never over anything, and
// flushes the folder. Exists keeps the temporary file for another name; Failed removes it.
PlaceStatus PlaceTemporaryFile(const std::string& tempPath, const std::string& path,
                               std::string* errorText = nullptr);

// A name part no two temporaries share: nanoseconds since 1970 (UTC), "-" and a process-wide counter,
// so that byte order is time order and a name tells when it was made.
std::string FileStamp();

// A write cut short between its temporary file and the rename (the program killed, a crash, a power
// cut) leaves the temporary behind. These remove the regular files in the folder whose names end with
// the writer's marker and a stamp made before this process started: those are such leftovers, while
// newer ones may be another running process's and other names are not the writer's.
void RemoveStaleTemporaries(const std::string& folder, const std::string& marker);
// The same once per folder and marker in the run: at a writer's first write there.
void RemoveStaleTemporariesOnce(const std::string& folder, const std::string& marker);
// Forgets which folders were swept (tests only).
void ForgetSweptFoldersForTests();

// Where a writer through a link puts its file: the file the link's chain ends at (LinkedTarget),
// or the path itself. `placeable` is false when something stands there that a rename must not
// replace (a FIFO, a device, a socket, a link left over by a loop); a folder refuses the rename by
// itself. `dangling` is true for a link whose chain ends where nothing is (its file removed, or a
// folder on the way not there: a disk not mounted). `temporary`, given a temporary name made from
// the path (the path followed by a suffix, or any name in its folder), is the same name beside the
// file placed.
struct LinkedPlace {
    std::string file;
    bool placeable = true;
    bool dangling = false;
    std::string Temporary(const std::string& path, const std::string& temporary) const;
};
LinkedPlace PlaceThroughLink(const std::string& path);

// Puts what stands at the path out of the way of the next write, under the name `aside`, never over
// anything that holds that name (the error is then file_exists, for a caller that tries the next
// name). It is renamed there, whatever it is (a file, a folder, a FIFO, a loop of links), except a
// link (or a chain of them) that ends at a regular file: that is the user's way to keep the file
// elsewhere, so its bytes are copied to `aside` (written whole under a temporary name beside it and
// flushed before they take the name) and the link stays, for the next write to go through it to the
// file it names. Where that copy fails for another reason than the name being taken (the file
// cannot be read, the disk has no room for a second copy), the link itself is renamed aside as it
// is: the file it names is left untouched, and the next write makes a file of its own at the path
// instead of going through the link over the file that could not be kept. `copies`, when given, is
// set when the bytes were to be copied and the link stays: false where the link went aside. False,
// with the system's error, when nothing was set aside: the path is then as it was.
bool SetAside(const std::string& path, const std::string& aside, std::error_code& error,
              bool* copies = nullptr);

// Flushes the folder that holds the path (its entries: names made, renamed or removed). A file
// system that cannot flush a folder changes nothing a caller could act on, so there is no result.
void SyncFolderOf(const std::string& path);

} // namespace Kit
