// The game's Cartlink driver is not part of this build yet: no cartridge is ever found, so its main
// data never loads and no slot has flags. Only the poll mask is kept, so that a caller restores what
// it saved. The driver replaces this file.

#include "game/Cartlink.h"

#include <atomic>

namespace {

std::atomic<std::uint32_t> sPollMask{0};

} // namespace

extern "C" {

void Cartlink_ScanPorts(void) {}

void Cartlink_PollNextPort(void) {}

uint32_t Cartlink_GetPresentMask(void) {
    return 0;
}

void Cartlink_ReleasePorts(void) {}

uint32_t Cartlink_SetPollMask(uint32_t mask) {
    return sPollMask.exchange(mask);
}

int32_t Cartlink_GetSlotFlag19(int32_t) {
    return 0;
}

int32_t Cartlink_LoadMainData(int32_t) {
    return 0;
}

void Cartlink_RequirePort(int32_t) {}

void Cartlink_ReleasePort(int32_t) {}

int32_t Cartlink_GetPortStatus(int32_t) {
    return 1; // no accessory
}

int32_t Cartlink_GetGameId(int32_t) {
    return 0;
}

void Cartlink_LoadPartsScanSpecies(int32_t) {}

int32_t Cartlink_VerifyOrRemove(int32_t) {
    return 0;
}

void Cartlink_StoreCartridgeIdentity(int32_t) {}

} // extern "C"
