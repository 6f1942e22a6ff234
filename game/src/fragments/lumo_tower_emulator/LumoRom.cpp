// ROM bank buffers in the work area's bank area.

#include "game/fragments/lumo_tower_emulator/LumoRom.h"

extern "C" {

// Until the slot cache of the bank sources exists every bank has its own 16 KiB at bank x 16 KiB,
// which is also the rule for banks 0 and 1 and for a machine without slots.
uint8_t* LumoRom_GetBankBuffer(LumoMachine* machine, uint32_t bank) {
    if (machine == nullptr || machine->romBanks == nullptr) {
        return nullptr;
    }
    return machine->romBanks + static_cast<unsigned long>(bank) * LUMO_ROM_BANK_BYTES;
}

} // extern "C"
