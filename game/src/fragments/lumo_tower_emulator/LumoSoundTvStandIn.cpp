// The handheld's sound synthesiser and TV adapter are not built yet: sound register writes are only
// stored in the register file, 0xFF26 reads back what was stored, P1 pulses and screen transfers do
// nothing. Their code replaces this file.

#include "game/fragments/lumo_tower_emulator/LumoApu.h"
#include "game/fragments/lumo_tower_emulator/LumoCore.h"
#include "game/fragments/lumo_tower_emulator/LumoTv.h"

extern "C" {

uint32_t LumoApu_PostRegister(uint16_t /*address*/, uint8_t /*value*/, uint32_t /*stamp*/) {
    return 0;
}

uint8_t LumoApu_ReadStatus(uint16_t address) {
    const LumoMachine* machine = gLumoCore.machine;
    return machine != nullptr ? machine->io[address & 0xFF] : 0;
}

void LumoTv_ReceivePulse(uint8_t /*p1*/) {}

void LumoTv_Transfer(uint8_t /*command*/, uint8_t /*argument*/) {}

} // extern "C"
