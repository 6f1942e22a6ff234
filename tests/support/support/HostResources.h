#pragma once

// What the process holds of the host, for tests that check nothing grows over many rounds: open
// descriptors, threads, and the heap bytes in use where a sanitizer's allocator counts them (the
// AddressSanitizer and ThreadSanitizer trees; elsewhere HostHeapBytesCounted() is false and a test
// skips that check).

#include <cstddef>
#include <filesystem>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer runtimes' allocator interface (declared here: not every compiler ships its header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#define KORVANE_TEST_COUNTS_HEAP_BYTES 1
#else
#define KORVANE_TEST_COUNTS_HEAP_BYTES 0
#endif

namespace KorvaneTest {

// Descriptors open in the process (the listing's own among them, the same at every call).
inline std::size_t OpenDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

// Threads of the process.
inline std::size_t ProcessThreads() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

inline constexpr bool HostHeapBytesCounted() {
    return KORVANE_TEST_COUNTS_HEAP_BYTES != 0;
}

// Bytes the program has allocated and not freed, all threads together; 0 where nothing counts them.
inline std::size_t HostHeapBytes() {
#if KORVANE_TEST_COUNTS_HEAP_BYTES
    return __sanitizer_get_current_allocated_bytes();
#else
    return 0;
#endif
}

} // namespace KorvaneTest
