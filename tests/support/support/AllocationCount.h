#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer runtimes' hook interface (declared here: not every compiler ships its header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
#define KORVANE_TEST_COUNTS_ALLOCATIONS 1
#else
#define KORVANE_TEST_COUNTS_ALLOCATIONS 0
#endif

namespace KorvaneTest {

// Counts the allocations the calling thread makes while it lives, through the sanitizers' allocation
// hooks. Where no sanitizer runs there are no hooks: Available() is false and a test skips.
class AllocationCount {
  public:
    AllocationCount() {
        Install();
        sCounted = 0;
        sFreed = 0;
        sCounting = true;
    }
    ~AllocationCount() { sCounting = false; }
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    static bool Available() { return KORVANE_TEST_COUNTS_ALLOCATIONS != 0 && Install(); }
    // Allocations made, and those of them and of earlier ones freed, by this thread meanwhile.
    std::int64_t Count() const { return sCounted; }
    std::int64_t Freed() const { return sFreed; }

  private:
    static bool Install() {
#if KORVANE_TEST_COUNTS_ALLOCATIONS
        // The hooks cannot be removed and their slots are few: one installation for the process.
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
        return installed;
#else
        return false;
#endif
    }
    static void OnMalloc(const volatile void*, std::size_t) {
        if (sCounting) {
            ++sCounted;
        }
    }
    static void OnFree(const volatile void*) {
        if (sCounting) {
            ++sFreed;
        }
    }

    static inline thread_local bool sCounting = false;
    static inline thread_local std::int64_t sCounted = 0;
    static inline thread_local std::int64_t sFreed = 0;
};

} // namespace KorvaneTest
