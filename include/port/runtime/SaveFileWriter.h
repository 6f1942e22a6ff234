#pragma once

#include <cstddef>
#include <string>

namespace Port {

// Writes a save file so that it is never half written: the bytes go to a hidden temporary file
// in the target's folder, which is flushed to disk and renamed over the target, and the folder is
// flushed after the rename. Before a target is replaced for the first time in the run its old
// contents are copied into "<target>.backups" (written whole under a temporary name first), which
// keeps the five newest copies. The first write into a folder in the run removes the
// temporary files there that writes cut short before this process started left behind. All
// writes of all threads run one at a time. On false the target is unchanged and error holds a
// one-line message; on true error is not touched.
bool WriteFileAtomic(const std::string& path, const void* bytes, std::size_t size, std::string& error);

// Keeps the first failure until the main loop takes it; an empty message records nothing.
void RecordSaveFailure(const std::string& message);
// The pending failure (empty when none), which is then cleared.
std::string TakeSaveFailure();
// Called after a successful save; nothing to do.
void NoteSaveSucceeded();
// Called once by the program's entry; nothing to do.
void InitFileHelpers();
// Nanoseconds since 1970 (UTC), "-", and a process-wide counter: byte order is time order.
std::string MakeFileStamp();

// Forgets which targets were backed up, which folders were swept and any pending failure (tests
// only).
void ResetSaveFileWriterForTests();

} // namespace Port
