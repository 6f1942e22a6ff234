#include "port/engine/DisplayLoss.h"

#include "kit/log/Log.h"
#include "port/engine/Shutdown.h"

#include <atomic>
#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// The X library's own types are opaque here: the program does not link it, SDL loads it.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);
using DisplayString = char* (*)(void* display);

std::atomic<pid_t> sProgram{0};
DisplayString sDisplayString = nullptr;
std::atomic<bool> sEnding{false};

[[noreturn]] int DisplayLost(void* display) {
    // A message box's process: the program reports the loss itself when it meets it.
    if (::getpid() != sProgram.load() || sEnding.exchange(true)) {
        ::_exit(1);
    }
    const char* name = display != nullptr && sDisplayString != nullptr ? sDisplayString(display) : nullptr;
    const std::string text = std::string("Korvane lost its display") +
                             (name != nullptr ? std::string(" ") + name : "") +
                             ": the X server ended or closed the connection. Korvane ends here.";
    std::fprintf(stderr, "%s\n", text.c_str());
    KIT_LOG_ERROR("{}", text);
    Port::RunShutdownSteps(true);
    std::fflush(nullptr);
    ::_exit(1);
}

} // namespace

namespace Port {

void WatchForDisplayLoss() {
    // Kept loaded for good, so the handler stays in force whenever SDL opens the library.
    static void* library = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr) {
        return;
    }
    const auto setHandler = reinterpret_cast<SetIoErrorHandler>(::dlsym(library, "XSetIOErrorHandler"));
    if (setHandler == nullptr) {
        return;
    }
    sDisplayString = reinterpret_cast<DisplayString>(::dlsym(library, "XDisplayString"));
    sProgram.store(::getpid());
    setHandler(DisplayLost);
}

} // namespace Port
