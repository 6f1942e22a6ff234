#include "port/runtime/DisplayListTranslation.h"

#include <atomic>
#include <cstdint>

// Frame interpolation is not part of the program yet: there are no in-between pictures to keep
// consistent, so matrices are not recorded and only the generation is counted.
namespace {
std::atomic<std::uint64_t> sGeneration{0};
}

extern "C" void Port_InterpRecordMatrix(const void*, std::uintptr_t) {
}

extern "C" void Port_BumpGeneration(void) {
    sGeneration.fetch_add(1, std::memory_order_acq_rel);
}
