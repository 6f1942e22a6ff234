#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Replaces the global allocation functions to count them. A file of its own, so that the
// compiler never sees the replacement and its callers together.
namespace {
std::atomic<std::int64_t> sAllocations{0};
}

std::int64_t AllocationCount() {
    return sAllocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    sAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
