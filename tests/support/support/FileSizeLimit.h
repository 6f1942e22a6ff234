#pragma once

#include <csignal>
#include <sys/resource.h>

namespace KorvaneTest {

// Caps the size of every file this process writes, so that a write past it fails with EFBIG (a
// full disk, as the writer sees it) instead of raising SIGXFSZ. Restores both on destruction.
class ScopedFileSizeLimit {
  public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &mOld);
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = mOld;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

  private:
    rlimit mOld{};
    void (*mOldHandler)(int) = SIG_DFL;
};

} // namespace KorvaneTest
