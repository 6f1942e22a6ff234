#pragma once

// The game's save code over a flash of the target's own, on a heap of its own: what the targets
// that run the game's save and Cartlink code share.

#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/save/SaveBanks.h"

#include "orro/interpreter/RenderTargets.h"
#include "port/runtime/CodeAddresses.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneFuzz {

inline constexpr std::size_t kFlashSize = 131072;
inline constexpr std::size_t kFlashSectorSize = 16384;

// 128 KiB, erased to 0xFF; a page program copies the page in.
inline std::vector<std::uint8_t>& GameFlash() {
    static std::vector<std::uint8_t> flash(kFlashSize, 0xFF);
    return flash;
}

// Bit k set: the k-th batch from now ends as a flash file the disk refused (the chip in memory took
// every step); bit 0 is the next batch.
inline std::uint32_t& RefusedBatches() {
    static std::uint32_t refused = 0;
    return refused;
}

// A fresh heap with the system pool and no bank in memory, over GameFlash().
inline void StartGameSave() {
    struct Device {
        static std::int32_t Transfer(void* buffer, std::uint32_t firstPage, std::uint32_t count,
                                     std::int32_t write) {
            constexpr std::size_t kPage = 128;
            if ((std::size_t{firstPage} + count) * kPage > kFlashSize) {
                return -1;
            }
            std::uint8_t* at = GameFlash().data() + std::size_t{firstPage} * kPage;
            if (write != 0) {
                std::memcpy(at, buffer, std::size_t{count} * kPage);
            } else {
                std::memcpy(buffer, at, std::size_t{count} * kPage);
            }
            return 0;
        }
        static std::int32_t Erase(std::uint32_t sector) {
            if (sector >= kFlashSize / kFlashSectorSize) {
                return -1;
            }
            std::fill_n(GameFlash().begin() + static_cast<std::ptrdiff_t>(sector * kFlashSectorSize),
                        kFlashSectorSize, 0xFF);
            return 0;
        }
        static void NoBatch() {}
        static std::int32_t BatchWritten() {
            const bool refused = (RefusedBatches() & 1u) != 0;
            RefusedBatches() >>= 1;
            return refused ? -1 : 0;
        }
    };
    alignas(16) static std::array<std::uint8_t, 512 * 1024> heap;
    Save_ResetForTests();
    // The heap tells the renderer of every block; nothing drains that queue here.
    Orro::ResetRenderTargetQueueForTests();
    Port::ResetVblobsForTests();
    Heap_Init(heap.data(), heap.data() + heap.size());
    // As the boot makes it: the record streams take their blocks from it.
    gSystemPool = Pool_Create(0x10000, 0);
    static const SaveFlashDevice kDevice{Device::Transfer, Device::Erase, Device::NoBatch,
                                         Device::BatchWritten};
    Save_SetFlashDeviceForTests(&kDevice);
}

} // namespace KorvaneFuzz
