#include "port/engine/SignalHandlers.h"

#include "port/runtime/RecordingEnd.h"
#include "port/runtime/Timers.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <link.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

constexpr std::size_t kAlternateStackSize = 65536;
constexpr int kMaxFrames = 48;

std::atomic<bool> sStartupDone{false};
std::atomic<bool> sQuitSignal{false};
// Waits of the main thread that nothing polls the quit flag in (a message box): while one runs, a
// quit signal ends the program at once.
std::atomic<int> sBlockingWaits{0};
// The process that forked, as the child of a fork sees its parent.
std::atomic<pid_t> sForkingProcess{0};
// Where the executable was loaded, found once at installation: the lookup is not signal-safe.
std::uintptr_t sImageSlide = 0;
bool sAlternateStackTried = false;
// The quit signals' actions in force before the outermost blocking wait, given back after it. Main
// thread only, as the waits are.
struct sigaction sActionsBeforeWait[2];
constexpr int kQuitSignals[2] = {SIGTERM, SIGINT};
// Never freed: a handler may be running on it at any time.
void* sAlternateStack = nullptr;

static_assert(std::atomic<bool>::is_always_lock_free, "the quit flag is read in a signal handler");
static_assert(std::atomic<int>::is_always_lock_free, "the wait count is read in a signal handler");

void NoteForkingProcess() {
    sForkingProcess.store(::getpid());
}

// A process forked during a blocking wait shows what the program waits on (SDL shows its message
// box from such a child): it must go when the program goes, also when a quit signal ends it.
void TieChildToBlockingWait() {
    if (sBlockingWaits.load() > 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The program may have ended between the fork and the line above.
        if (::getppid() != sForkingProcess.load()) {
            ::_exit(0);
        }
    }
}

// The crash report's small formatter: appends to a fixed buffer, no locale, no heap.
class ReportLine {
  public:
    void Text(const char* text) {
        while (*text != '\0' && mLength < sizeof mBuffer) {
            mBuffer[mLength++] = *text++;
        }
    }
    void Decimal(unsigned long long value) {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (n > 0 && mLength < sizeof mBuffer) {
            mBuffer[mLength++] = digits[--n];
        }
    }
    void Signed(long long value) {
        if (value < 0) {
            Text("-");
            Decimal(0ull - static_cast<unsigned long long>(value));
        } else {
            Decimal(static_cast<unsigned long long>(value));
        }
    }
    // "0x" and lower-case digits without padding, as printf's %p and 0x%lx give them.
    void Hex(unsigned long long value) {
        Text("0x");
        char digits[16];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        } while (value != 0);
        while (n > 0 && mLength < sizeof mBuffer) {
            mBuffer[mLength++] = digits[--n];
        }
    }
    void Pointer(const void* pointer) {
        if (pointer == nullptr) {
            Text("(nil)");
        } else {
            Hex(reinterpret_cast<std::uintptr_t>(pointer));
        }
    }
    void WriteTo(int descriptor) {
        std::size_t done = 0;
        while (done < mLength) {
            const ssize_t n = ::write(descriptor, mBuffer + done, mLength - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        mLength = 0;
    }

  private:
    char mBuffer[256];
    std::size_t mLength = 0;
};

int FirstObjectBase(dl_phdr_info* info, std::size_t, void* out) {
    *static_cast<std::uintptr_t*>(out) = static_cast<std::uintptr_t>(info->dlpi_addr);
    return 1; // the first object is the executable itself
}

void InstallCrashHandler(int signal) {
    struct sigaction action {};
    action.sa_sigaction = Port_CrashSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigaction(signal, &action, nullptr);
}

void InstallQuitHandler(int signal) {
    struct sigaction action {};
    action.sa_handler = Port_QuitSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

} // namespace

extern "C" {

void Port_CrashSignalHandler(int signal, siginfo_t* information, void* context) {
    ReportLine line;
    line.Text("\n*** crash: signal ");
    line.Signed(signal);
    line.Text(", fault address ");
    line.Pointer(information != nullptr ? information->si_addr : nullptr);
    line.Text(", image slide ");
    line.Hex(sImageSlide);
    line.Text(", game frame ");
    line.Decimal(static_cast<unsigned long long>(Port_GetRetraceCount()));
    line.Text("\n");
    line.WriteTo(STDERR_FILENO);

    if (context != nullptr) {
        const auto* machine = static_cast<const ucontext_t*>(context);
        line.Text("  ");
        line.Hex(static_cast<unsigned long long>(machine->uc_mcontext.gregs[REG_RIP]));
        line.Text("\n");
        line.WriteTo(STDERR_FILENO);
    }

    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    for (int i = 0; i < count; ++i) {
        line.Text("  ");
        line.Pointer(frames[i]);
        line.Text("\n");
        line.WriteTo(STDERR_FILENO);
    }

    // The crash-safe form of the recording's end line: the recording stream's lock may be held.
    Port_RecordingEndOnCrash(Port_GetRetraceCount());
    ::_exit(128 + signal);
}

void Port_QuitSignalHandler(int /*signal*/) {
    // Before start-up is done there is no loop to end; during a blocking wait no loop would see
    // the flag; a second signal means "now".
    if (!sStartupDone.load() || sBlockingWaits.load() > 0 || sQuitSignal.exchange(true)) {
        ::_exit(0);
    }
}

} // extern "C"

namespace Port {

void InstallSignalHandlers() {
    if (!sAlternateStackTried) {
        sAlternateStackTried = true;
        sAlternateStack = std::malloc(kAlternateStackSize);
        if (sAlternateStack != nullptr) {
            stack_t stack{};
            stack.ss_sp = sAlternateStack;
            stack.ss_size = kAlternateStackSize;
            stack.ss_flags = 0;
            sigaltstack(&stack, nullptr);
        }
        dl_iterate_phdr(FirstObjectBase, &sImageSlide);
        // The first backtrace loads the unwinder, which allocates: do it now, not in a crash.
        void* warm[1];
        ::backtrace(warm, 1);
        pthread_atfork(NoteForkingProcess, nullptr, TieChildToBlockingWait);
    }
    for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGTRAP, SIGILL}) {
        InstallCrashHandler(signal);
    }
    for (int signal : {SIGTERM, SIGINT}) {
        InstallQuitHandler(signal);
    }
    // A script or reader that goes away must not end the program: the write fails with EPIPE
    // instead, and the writer treats that as the other side's end.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

void MarkStartupDone() {
    sStartupDone.store(true);
}

bool QuitSignalReceived() {
    return sQuitSignal.load();
}

BlockingWait::BlockingWait() {
    // Whoever installed a quit handler since ours (the kit's, during start-up, only writes to a pipe
    // no loop reads then): the box must end on a quit signal all the same.
    if (sBlockingWaits.load() == 0) {
        for (int i = 0; i < 2; ++i) {
            struct sigaction action {};
            action.sa_handler = Port_QuitSignalHandler;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            sigaction(kQuitSignals[i], &action, &sActionsBeforeWait[i]);
        }
    }
    // Counted before the flag is looked at, so that a signal from here on ends the program; one that
    // came before is seen.
    sBlockingWaits.fetch_add(1);
    if (sQuitSignal.load()) {
        ::_exit(0);
    }
}

BlockingWait::~BlockingWait() {
    if (sBlockingWaits.fetch_sub(1) == 1) {
        for (int i = 0; i < 2; ++i) {
            sigaction(kQuitSignals[i], &sActionsBeforeWait[i], nullptr);
        }
    }
}

void ResetQuitSignalForTests() {
    sStartupDone.store(false);
    sQuitSignal.store(false);
}

} // namespace Port
