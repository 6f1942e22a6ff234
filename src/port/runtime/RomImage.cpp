#include "port/runtime/RomImage.h"

#include <atomic>
#include <cstdint>

namespace {

// Pointer and size are set together before the game starts; readers on other threads only need
// to see a consistent pair once set, hence release/acquire on the pointer.
std::atomic<const uint8_t*> sRomData{nullptr};
std::atomic<uint64_t> sRomSize{0};

} // namespace

extern "C" const uint8_t* Port_RomData(void) {
    return sRomData.load(std::memory_order_acquire);
}

extern "C" uint64_t Port_RomSize(void) {
    return Port_RomData() != nullptr ? sRomSize.load(std::memory_order_relaxed) : 0;
}

extern "C" void Port_SetRomImageForTests(const uint8_t* data, uint64_t size) {
    if (data == nullptr || size == 0) {
        sRomData.store(nullptr, std::memory_order_release);
        sRomSize.store(0, std::memory_order_relaxed);
        return;
    }
    sRomSize.store(size, std::memory_order_relaxed);
    sRomData.store(data, std::memory_order_release);
}
