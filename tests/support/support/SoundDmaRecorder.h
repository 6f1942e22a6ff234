#pragma once

// A DMA hook for the sound driver's tests: it records every piece the driver hands over, then lets
// the runtime's ROM DMA copy it.

#include "port/runtime/SaveDevices.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {

struct DmaPiece {
    std::uint32_t device;
    std::uint64_t size;
    std::uint8_t priority;
    std::uint8_t handleType;
    std::uint32_t transferKind;
    void* ram;
    MessageQueue* reply;
};

inline std::vector<DmaPiece>& RecordedDmaPieces() {
    static std::vector<DmaPiece> pieces;
    return pieces;
}

inline std::int32_t RecordingDmaHook(PiHandle* handle, IoRequest* request, std::int32_t direction) {
    std::uint32_t kind = 0;
    std::memcpy(&kind, handle->transferInfo, sizeof kind);
    RecordedDmaPieces().push_back({request->deviceAddress, request->size, request->header.priority,
                                   handle->type, kind, request->dramAddress, request->header.returnQueue});
    return port_osEPiStartDma(handle, request, direction);
}

} // namespace KorvaneTest
