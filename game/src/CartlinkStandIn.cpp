// The game's Cartlink driver and its record streams are not part of this build yet: no cartridge is
// ever found, so no port is active until a mode sets one, no record is read and no slot has flags.
// Only the poll mask and the active port are kept, so that a caller reads back what it stored. The
// driver replaces this file.

#include "game/Cartlink.h"

#include <atomic>

namespace {

std::atomic<std::uint32_t> sPollMask{0};
std::atomic<std::int32_t> sActivePort{-1};

} // namespace

extern "C" {

uint32_t Cartlink_SetPollMask(uint32_t mask) {
    return sPollMask.exchange(mask);
}

int32_t Cartlink_GetActivePort(void) {
    return sActivePort.load();
}

int32_t Cartlink_SetActivePort(int32_t port) {
    if (port < 0 || port > 3) {
        return 0;
    }
    sActivePort = port;
    return 1;
}

int32_t Cartlink_GetSlotFlag19(int32_t) {
    return 0;
}

int32_t Cartlink_LoadMainData(int32_t) {
    return 0;
}

RecordStream* RecordStream_Open(int32_t, int32_t, int32_t, int32_t) {
    return nullptr;
}

int32_t RecordStream_Read(void*, int32_t, RecordStream*) {
    return 0;
}

void RecordStream_Close(RecordStream*) {}

} // extern "C"
