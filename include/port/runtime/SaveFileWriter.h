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
// writes of all threads run one at a time. On false the target is unchanged, error holds a
// one-line message and errno the system's error of the step that failed (RefusalOf); on true error
// is not touched.
bool WriteFileAtomic(const std::string& path, const void* bytes, std::size_t size, std::string& error);

// What a save failure leaves on disk, which words the advice the "Save failed" box gives with it.
enum class SaveFailureKind {
    // The message says what was kept and what to do; nothing is added to it.
    Explained,
    // The system refused a file write (a full disk, a size limit, an I/O error, no write access):
    // the file keeps what it held before, and room or access lets the next save write it.
    WriteRefused,
};

struct SaveFailure {
    std::string message; // empty for none
    SaveFailureKind kind = SaveFailureKind::Explained;
};

// What refused a write of the file at the path, from what stands there and the system's error the
// writer left (errno after its false), with the advice true to it, to go before ", then save again":
// "free disk space" (a full disk, a size limit) or "make <folder> writable" (no write access), both
// WriteRefused, as an input or output error is ("check the disk that holds <folder>"); what stands
// at the name and is no file (a folder, a FIFO, a device, a link to one or to nothing: "move <path>
// away") or a folder that is not there ("make sure the folder <folder> is there") is Explained, for
// neither room nor access lets the next save through.
struct WriteRefusal {
    SaveFailureKind kind = SaveFailureKind::WriteRefused;
    std::string advice;
};
WriteRefusal RefusalOf(const std::string& path, int error);
// Records a refused write's message with the kind RefusalOf gives; an Explained one gets its advice
// as a sentence of its own.
void RecordRefusedWrite(const std::string& path, const std::string& message, int error);

// Keeps a failure until the main loop has shown it; every failure waits its turn. A message that
// already waits, or that the box shows or closed a few seconds ago with no save succeeding since,
// is not kept again: a failure repeated by every save folds into the box on screen. An empty
// message records nothing.
void RecordSaveFailure(const std::string& message, SaveFailureKind kind = SaveFailureKind::Explained);
// The oldest waiting failure's message (empty when none), which then waits no more.
std::string TakeSaveFailure();
// The oldest waiting failure for the box (an empty message when none). From now until a few
// seconds after EndShowingSaveFailure, a repeat of its message folds into the box.
SaveFailure BeginShowingSaveFailure();
// The box was closed.
void EndShowingSaveFailure();
// Called after a successful save: a repeat of the failure shown last is then a new failure.
void NoteSaveSucceeded();
// Removes the temporary files that writes of this kind cut short before this process started,
// beside the save and in its backups folder: called as a save file is first read, so that what a
// killed write left goes at start and not only at the next write there.
void SweepSaveTemporaries(const std::string& path);
// Called once by the program's entry; nothing to do.
void InitFileHelpers();
// Nanoseconds since 1970 (UTC), "-", and a process-wide counter: byte order is time order.
std::string MakeFileStamp();

// Forgets which targets were backed up, which folders were swept and every pending or shown
// failure (tests only).
void ResetSaveFileWriterForTests();

} // namespace Port
