#pragma once

// The program's own fatal-signal and quit-signal handlers. The crash handler reports through
// descriptor writes only: no stdio and no heap, since the fault may have hit either.

#include <csignal>

extern "C" {
void Port_CrashSignalHandler(int signal, siginfo_t* information, void* context);
void Port_QuitSignalHandler(int signal);
}

namespace Port {

// A 64 KiB alternate stack (once per process; kept for good), then the crash handler for SIGSEGV,
// SIGBUS, SIGABRT, SIGTRAP and SIGILL on that stack and the quit handler for SIGTERM and SIGINT;
// SIGPIPE is ignored, so that a write to a pipe or socket whose reader is gone fails with EPIPE.
// Safe to call again: the kit's crash handler installs its own, ours must be the ones in force.
void InstallSignalHandlers();

// From the moment start-up is done, the first SIGTERM or SIGINT only asks the loops to end as if
// the window were closed; before that, or for a second one, the process ends at once with 0.
void MarkStartupDone();
bool QuitSignalReceived();

// A wait of the main thread that does not poll the quit flag (a message box). While one lasts, a
// quit signal ends the process at once with 0, and so does one that came just before it; a process
// forked meanwhile (the box's own) is ended with the program. The program's quit handler is in force
// for the wait's length, whatever handler another part installed before it; that one is back after.
class BlockingWait {
  public:
    BlockingWait();
    ~BlockingWait();
    BlockingWait(const BlockingWait&) = delete;
    BlockingWait& operator=(const BlockingWait&) = delete;
};
// Back to before start-up and no signal received (tests only).
void ResetQuitSignalForTests();

} // namespace Port
