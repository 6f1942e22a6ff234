#include "kit/debug/CrashHandler.h"

#include "kit/core/Context.h"
#include "kit/log/Log.h"
#include "kit/utils/MessageBox.h"

#include <SDL3/SDL_events.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/syscall.h>
#include <thread>
#include <ucontext.h>
#include <unistd.h>
#include <vector>

namespace Kit {
namespace {

constexpr std::size_t kBufferSize = CrashHandler::kReportCapacity + 1;
constexpr int kMaxFrames = 4096;

std::weak_ptr<CrashHandler> sCrashHandler;
// The thread writing the report; 0 until a fault arrives. Only one thread ever writes it.
std::atomic<pid_t> sReportingThread{0};
// A quit signal only writes a byte here: pushing an event takes locks and may allocate, which a
// signal handler must not do, so a thread of our own pushes it.
int sQuitPipe[2] = {-1, -1};
std::once_flag sProcessSetUp;

constexpr int kFaultSignals[] = {SIGILL, SIGABRT, SIGFPE, SIGSEGV};
// SIGKILL is asked for too; the system refuses it, which is expected.
constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGQUIT, SIGKILL};

// The handlers are the process's while at least one crash handler lives; the last to go puts back
// what was there before the first came (unless someone has replaced ours meanwhile).
struct InstalledHandlers {
    std::mutex mutex;
    int holders = 0;
    struct Saved {
        int signalNumber;
        struct sigaction previous;
    };
    std::vector<Saved> saved;
};

InstalledHandlers& Installed() {
    static InstalledHandlers* sInstalled = new InstalledHandlers();
    return *sInstalled;
}

// A small fixed field that a line is formatted into, as snprintf would into a buffer of N bytes, but
// without the C library's locale and allocation paths.
template <std::size_t N>
class Field {
  public:
    Field& Put(const char* text) {
        while (*text != '\0' && mLength + 1 < N) {
            mText[mLength++] = *text++;
        }
        mText[mLength] = '\0';
        return *this;
    }

    Field& PutDecimal(long long value) {
        char digits[24];
        int count = 0;
        unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) {
            digits[count++] = '-';
        }
        return PutReversed(digits, count);
    }

    Field& PutHex(unsigned long long value, int minDigits, bool upperCase) {
        const char* alphabet = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
        char digits[24];
        int count = 0;
        do {
            digits[count++] = alphabet[value & 0xF];
            value >>= 4;
        } while (value != 0 || count < minDigits);
        return PutReversed(digits, count);
    }

    const char* Text() const { return mText; }

  private:
    Field& PutReversed(const char* digits, int count) {
        char text[24];
        for (int i = 0; i < count; ++i) {
            text[i] = digits[count - 1 - i];
        }
        text[count] = '\0';
        return Put(text);
    }

    char mText[N] = {};
    std::size_t mLength = 0;
};

const char* SignalName(int signalNumber) {
    switch (signalNumber) {
    case SIGILL:
        return "ILLEGAL INSTRUCTION";
    case SIGABRT:
        return "ABORT";
    case SIGFPE:
        return "ERRONEUS ARITHEMETIC OPERATION";
    case SIGSEGV:
        return "INVALID ACCESS TO STORAGE";
    default:
        return nullptr;
    }
}

void QuitHandler(int, siginfo_t*, void*) {
    const int savedErrno = errno;
    if (sQuitPipe[1] >= 0) {
        const char request = 1;
        (void)!::write(sQuitPipe[1], &request, 1);
    }
    errno = savedErrno;
}

void RelayQuitRequests(int readEnd) {
    for (;;) {
        char request = 0;
        const ssize_t count = ::read(readEnd, &request, 1);
        if (count == 1) {
            SDL_Event event{};
            event.type = SDL_EVENT_QUIT;
            SDL_PushEvent(&event);
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

void SetUpProcessOnce() {
    // The first backtrace loads the unwinder, which allocates; do it now rather than in a fault.
    void* frame = nullptr;
    (void)backtrace(&frame, 1);

    if (::pipe2(sQuitPipe, O_CLOEXEC) != 0) {
        sQuitPipe[0] = sQuitPipe[1] = -1;
        KIT_LOG_ERROR("Quit requests by signal are unavailable: {}", std::strerror(errno));
        return;
    }
    // A full pipe already holds a request; the handler must never wait for room.
    ::fcntl(sQuitPipe[1], F_SETFL, ::fcntl(sQuitPipe[1], F_GETFL) | O_NONBLOCK);
    std::thread(RelayQuitRequests, sQuitPipe[0]).detach();
}

} // namespace

// The fault path, with access to the report buffer.
struct CrashReport {
    static void FaultHandler(int signalNumber, siginfo_t* info, void* signalContext);
    static void Write(CrashHandler& handler, int signalNumber, const void* signalContext, int frameCount);
    static void AppendFrame(CrashHandler& handler, void* address);
    static void ShowMessageBox(const CrashHandler& handler);
};

void CrashReport::FaultHandler(int signalNumber, siginfo_t*, void* signalContext) {
    const auto self = static_cast<pid_t>(::syscall(SYS_gettid));
    pid_t writer = 0;
    if (!sReportingThread.compare_exchange_strong(writer, self)) {
        if (writer == self) {
            // The report itself faulted: nothing more can be trusted.
            ::_exit(1);
        }
        // Another thread is writing the report and will end the process.
        for (;;) {
            ::pause();
        }
    }
    std::shared_ptr<CrashHandler> handler = sCrashHandler.lock();
    if (!handler) {
        ::_exit(1);
    }
    // Captured here, so that frame 0 is this handler.
    const int frameCount = backtrace(handler->mFrames.get(), kMaxFrames);
    Write(*handler, signalNumber, signalContext, frameCount);
}

void CrashReport::Write(CrashHandler& handler, int signalNumber, const void* signalContext, int frameCount) {
    Field<16> signalLine;
    signalLine.Put("Signal: ").PutDecimal(signalNumber);
    handler.AppendLine(signalLine.Text());
    if (const char* name = SignalName(signalNumber)) {
        handler.AppendLine(name);
    }
    handler.PrintRegisters(signalContext);
    handler.AppendLine("Traceback:");
    // Frame 0 is this handler.
    for (int i = 1; i < frameCount; ++i) {
        Field<16> index;
        index.PutDecimal(i).Put(" ");
        handler.AppendStr(index.Text());
        AppendFrame(handler, handler.mFrames[static_cast<std::size_t>(i)]);
        handler.AppendChar('\n');
    }

    ShowMessageBox(handler);
    handler.PrintCommon();

    if (spdlog::logger* logger = spdlog::default_logger_raw()) {
        logger->flush();
    }
    spdlog::shutdown();
    std::exit(1);
}

void CrashReport::AppendFrame(CrashHandler& handler, void* address) {
    Dl_info info{};
    const auto where = reinterpret_cast<std::uintptr_t>(address);
    if (::dladdr(address, &info) != 0 && info.dli_sname != nullptr) {
        int status = 0;
        // Only mangled names go to the demangler, which allocates.
        char* demangled = std::strncmp(info.dli_sname, "_Z", 2) == 0
                              ? abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status)
                              : nullptr;
        handler.AppendStr(demangled != nullptr ? demangled : info.dli_sname);
        std::free(demangled);
        Field<24> offset;
        offset.Put(" (+0x")
            .PutHex(static_cast<std::uint32_t>(where - reinterpret_cast<std::uintptr_t>(info.dli_saddr)), 1,
                    true)
            .Put(")");
        handler.AppendStr(offset.Text());
        return;
    }
    // What the system's backtrace symbols give for an address without a symbol name.
    Field<64> text;
    if (info.dli_fname != nullptr) {
        handler.AppendStr(info.dli_fname);
        text.Put("(+0x").PutHex(where - reinterpret_cast<std::uintptr_t>(info.dli_fbase), 1, false).Put(") ");
    }
    text.Put("[0x").PutHex(where, 1, false).Put("]");
    handler.AppendStr(text.Text());
}

void CrashReport::ShowMessageBox(const CrashHandler& handler) {
    // Static, so the fault path allocates nothing for the texts; a process reports once.
    static Field<512> sTitle;
    static Field<768> sText;
    const std::shared_ptr<Context> context = handler.GetContext();
    const char* name = context ? context->GetName().c_str() : "Application";
    sTitle.Put(name).Put(" has crashed");
    sText.Put(name).Put(" has crashed. Please include the logs when you report this crash.");

    ShowErrorMessageBox(sTitle.Text(), sText.Text());
}

CrashHandler::CrashHandler()
    : Component("CrashHandler"), mOutBuffer(new char[kBufferSize]()), mFrames(new void*[kMaxFrames]()) {
    InstallHandlers();
    MarkInitialized();
}

CrashHandler::CrashHandler(CrashHandlerCallback callback) : CrashHandler() {
    mCallback = callback;
}

CrashHandler::~CrashHandler() {
    KIT_LOG_TRACE("destruct crash handler");
    RestoreHandlers();
}

void CrashHandler::InstallHandlers() {
    std::call_once(sProcessSetUp, SetUpProcessOnce);

    InstalledHandlers& installed = Installed();
    std::lock_guard lock(installed.mutex);
    if (installed.holders++ > 0) {
        return;
    }
    const auto install = [&installed](int signalNumber, void (*handler)(int, siginfo_t*, void*)) {
        struct sigaction action {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO;
        action.sa_sigaction = handler;
        InstalledHandlers::Saved saved{signalNumber, {}};
        if (::sigaction(signalNumber, &action, &saved.previous) == 0) {
            installed.saved.push_back(saved);
        }
    };
    for (const int signalNumber : kFaultSignals) {
        install(signalNumber, CrashReport::FaultHandler);
    }
    for (const int signalNumber : kQuitSignals) {
        install(signalNumber, QuitHandler);
    }
}

void CrashHandler::RestoreHandlers() {
    InstalledHandlers& installed = Installed();
    std::lock_guard lock(installed.mutex);
    if (--installed.holders > 0) {
        return;
    }
    for (const InstalledHandlers::Saved& saved : installed.saved) {
        struct sigaction current {};
        if (::sigaction(saved.signalNumber, nullptr, &current) != 0) {
            continue;
        }
        const bool ours =
            (current.sa_flags & SA_SIGINFO) != 0 &&
            (current.sa_sigaction == CrashReport::FaultHandler || current.sa_sigaction == QuitHandler);
        if (ours) {
            ::sigaction(saved.signalNumber, &saved.previous, nullptr);
        }
    }
    installed.saved.clear();
}

void CrashHandler::OnAdded(bool forced) {
    Component::OnAdded(forced);
    sCrashHandler = std::dynamic_pointer_cast<CrashHandler>(GetSharedSelf());
}

void CrashHandler::AppendChar(char c) {
    if (mOutBufferSize < kReportCapacity) {
        mOutBuffer[mOutBufferSize++] = c;
        mOutBuffer[mOutBufferSize] = '\0';
    }
}

void CrashHandler::AppendStr(const char* text) {
    if (!CheckStrLen(text)) {
        AppendStrTrunc(text);
        return;
    }
    const std::size_t length = std::strlen(text);
    std::memcpy(mOutBuffer.get() + mOutBufferSize, text, length + 1);
    mOutBufferSize += length;
}

void CrashHandler::AppendLine(const char* text) {
    AppendStr(text);
    AppendChar('\n');
}

void CrashHandler::AppendStrTrunc(const char* text) {
    while (*text != '\0' && mOutBufferSize < kReportCapacity) {
        mOutBuffer[mOutBufferSize++] = *text++;
    }
    mOutBuffer[mOutBufferSize] = '\0';
}

bool CrashHandler::CheckStrLen(const char* text) const {
    return mOutBufferSize + std::strlen(text) < kBufferSize;
}

void CrashHandler::PrintRegisters(const void* signalContext) {
    struct Register {
        const char* label;
        int index;
    };
    static constexpr Register kRegisters[] = {
        {"RAX: 0x", REG_RAX}, {"RDI: 0x", REG_RDI}, {"RSI: 0x", REG_RSI}, {"RDX: 0x", REG_RDX},
        {"RCX: 0x", REG_RCX}, {"R8:  0x", REG_R8},  {"R9:  0x", REG_R9},  {"R10: 0x", REG_R10},
        {"R11: 0x", REG_R11}, {"RSP: 0x", REG_RSP}, {"RBX: 0x", REG_RBX}, {"RBP: 0x", REG_RBP},
        {"R12: 0x", REG_R12}, {"R13: 0x", REG_R13}, {"R14: 0x", REG_R14}, {"R15: 0x", REG_R15},
        {"RIP: 0x", REG_RIP}, {"EFL: 0x", REG_EFL},
    };
    const auto* context = static_cast<const ucontext_t*>(signalContext);
    AppendLine("Registers:");
    for (const Register& reg : kRegisters) {
        Field<30> line;
        line.Put(reg.label).PutHex(static_cast<unsigned long long>(context->uc_mcontext.gregs[reg.index]), 16,
                                   true);
        AppendLine(line.Text());
    }
}

void CrashHandler::PrintCommon() {
    if (mCallback != nullptr) {
        mCallback(mOutBuffer.get(), &mOutBufferSize);
        // The callback is outside code: never read past the report, whatever length it left.
        if (mOutBufferSize > kReportCapacity) {
            mOutBufferSize = kReportCapacity;
        }
        mOutBuffer[mOutBufferSize] = '\0';
    }
    KIT_LOG_CRITICAL("{}", std::string_view(mOutBuffer.get(), mOutBufferSize));
}

} // namespace Kit
