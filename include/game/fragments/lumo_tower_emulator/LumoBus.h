#pragma once

/* The handheld's memory map: ROM windows, video and work RAM, cartridge RAM and the real-time
 * clock behind the four mapper types, OAM, the I/O registers and high RAM. */

#include "game/fragments/lumo_tower_emulator/LumoCore.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

uint8_t LumoBus_Read(uint16_t address);
void LumoBus_Write(uint16_t address, uint8_t value);
/* Masks the bank and switches the 0x4000 window to it (a switch to the current bank changes nothing);
 * a bank that is not loaded becomes the wanted and missing bank. */
void LumoBus_SetRomBankHigh(uint32_t bank);
/* The cartridge flags, ROM size and RAM size from header bytes 0x147, 0x148 and 0x149 through the
 * tower's tables. */
void LumoBus_DescribeCartridge(LumoMachine* machine, uint8_t typeCode, uint8_t romSizeCode,
                               uint8_t ramSizeCode);
/* Part of every processor reset: mapper, windows and masks from the machine's description. */
void LumoBus_Reset(LumoMachine* machine);

/* Sets the running clock from the clock read from the cartridge and the retraces since. */
void LumoClock_Resume(LumoMachine* machine);
/* Once per running step: the retraces passed since the last tick (1 or 2) advance the clock. */
void LumoClock_Tick(LumoMachine* machine);

#ifdef __cplusplus
}
#endif
