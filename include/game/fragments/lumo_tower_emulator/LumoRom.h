#pragma once

/* Where the ROM banks of the cartridge live in the emulator's work area. */

#include "game/fragments/lumo_tower_emulator/LumoMachine.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The bank's 16 KiB buffer. */
uint8_t* LumoRom_GetBankBuffer(LumoMachine* machine, uint32_t bank);

#ifdef __cplusplus
}
#endif
