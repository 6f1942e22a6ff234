// The sound driver's DMA hook and its synchronous copies.

#include "game/audio/AudioDma.h"

#include "game/audio/SoundDriver.h"
#include "game/audio/SoundLoad.h"

#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/MessageQueues.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

SoundDmaHook sHook = port_osEPiStartDma;

constexpr std::uint32_t kSyncPiece = 1024;
// What the console's PI manager calls a transfer that is neither a plain read nor a write.
constexpr std::uint32_t kTransferKindOther = 2;

void MarkTransferKind(PiHandle* handle) {
    // The kind lives in the handle's transfer information, never in its type: the runtime copies
    // only from a handle whose type is the cartridge's.
    std::memcpy(handle->transferInfo, &kTransferKindOther, sizeof kTransferKindOther);
}

} // namespace

extern "C" {

void SoundDma_SetHook(SoundDmaHook hook) {
    sHook = hook != nullptr ? hook : port_osEPiStartDma;
}

SoundDmaHook SoundDma_GetHook(void) {
    return sHook;
}

PiHandle* SoundDma_HandleFor(std::int32_t medium) {
    if (medium == SOUND_MEDIUM_CARTRIDGE) {
        return gSoundDriver.cartHandle;
    }
    return medium == SOUND_MEDIUM_SECOND ? gSoundDriver.secondHandle : nullptr;
}

void SoundLoad_DmaSync(std::uint32_t deviceAddress, void* ram, std::uint32_t length, std::int32_t medium) {
    SoundDriverState& s = gSoundDriver;
    auto* cursor = static_cast<std::uint8_t*>(ram);
    std::uint64_t remaining = (std::uint64_t{length} + 15) & ~std::uint64_t{15};
    port_CacheInvalidate(ram, static_cast<std::int32_t>(std::min<std::uint64_t>(remaining, INT32_MAX)));
    PiHandle* handle = SoundDma_HandleFor(medium);
    while (remaining != 0) {
        const auto piece = static_cast<std::uint32_t>(std::min<std::uint64_t>(remaining, kSyncPiece));
        // Only a piece that was started is waited for: one that is not would never answer.
        if (s.stopCounter <= SOUND_STOP_FRAMES_WITH_TRANSFERS && handle != nullptr) {
            IoRequest& request = s.syncDmaRequest;
            request.header.priority = 1;
            request.header.returnQueue = &s.syncDmaQueue;
            request.dramAddress = cursor;
            request.deviceAddress = deviceAddress;
            request.size = piece;
            MarkTransferKind(handle);
            sHook(handle, &request, 0);
            Port_RecvMesg64(&s.syncDmaQueue, nullptr, 1);
        }
        remaining -= piece;
        cursor += piece;
        deviceAddress += piece;
    }
}

} // extern "C"
