#pragma once

#include <sanitizer/common_interface_defs.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

// Weak: the same targets build without a sanitizer too, as replay programs, where nothing defines it.
#pragma weak __sanitizer_set_report_fd

namespace KorvaneFuzz {

// Sends what the code under test prints on standard error nowhere while it lives: damaged input
// makes the game's and the Cartlink's code print a line on nearly every run, and printing would be
// most of the work. The sanitizers keep reporting to the real standard error.
class QuietStderr {
  public:
    QuietStderr() {
        static const int sNowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        (void)Real();
        std::fflush(stderr);
        ::dup2(sNowhere, 2);
    }
    ~QuietStderr() { Loud(); }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

    // Standard error back, for a target's own report of a fault found inside a quiet stretch.
    static void Loud() {
        std::fflush(stderr);
        ::dup2(Real(), 2);
    }

  private:
    static int Real() {
        static const int sReal = [] {
            const int real = ::dup(2);
            if (&__sanitizer_set_report_fd != nullptr) {
                __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(real)));
            }
            return real;
        }();
        return sReal;
    }
};

// A target's own report of a fault: its line on the real standard error, then the abort that makes
// the input a finding.
[[noreturn]] inline void Fail(const char* what) {
    QuietStderr::Loud();
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace KorvaneFuzz
