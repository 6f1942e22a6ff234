#pragma once

/* The cartridge's ROM banks: where they live in the work area (16 KiB slots, least recently
 * switched-to evicted first), the two 16-bit sums every bank is checked against, the checksum table
 * at the end of the cartridge's ROM, the built-in copies of the handheld games in the game's own
 * ROM (asset 9) and the loading phases of the frame runner. */

#include "game/fragments/lumo_tower_emulator/LumoMachine.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The game's ROM asset that holds the built-in banks. */
#define LUMO_ROM_ASSET 9u
/* The bank bookkeeping covers 128 banks. */
#define LUMO_ROM_MAX_BYTES (LUMO_ROM_BANK_FLAGS * LUMO_ROM_BANK_BYTES)
#define LUMO_HALF_SUM_START 0xFEFEu

/* ---- Bank buffers ---- */

/* The bank's 16 KiB buffer; called at every bank switch, so that the bank becomes the most recently
 * used. Null when the work area has no bank area (or too few slots). */
uint8_t* LumoRom_GetBankBuffer(LumoMachine* machine, uint32_t bank);

/* ---- Sums and the cartridge's table ---- */

/* The two half-bank sums of bank `bank` of the data (bank 0 without bytes 0x14E and 0x14F, the table
 * bank's second half without its four table bytes). */
void LumoRom_HalfBankSums(const uint8_t* data, uint32_t bank, uint32_t tableBank, uint16_t sums[2]);
/* Both sums equal the bank map's entries of the bank. */
int32_t LumoRom_BankSumsMatch(const LumoMachine* machine, const uint8_t* data, uint32_t bank);
/* The table's CRC of the bytes (reflected, polynomial 0xC387, from 0xFEFE). */
uint16_t LumoRom_TableCrc(const uint8_t* bytes, uint32_t length);
/* Accepts the cartridge's table from the last 544 bytes of its ROM (in the table tail): 0, or 1
 * when it is refused. */
int32_t LumoRom_ParseTable(LumoMachine* machine, uint32_t descriptorCount);
/* The preload list by the cartridge's clock, RAM and ROM size. */
void LumoRom_BuildPreloadList(LumoMachine* machine, uint32_t romSize, uint32_t ramSize, int32_t hasClock);

/* ---- The built-in source ---- */

/* DMA from the built-in asset, and from the game's ROM: 0, or -1 when the transfer failed. */
int32_t LumoRom_ReadAsset(uint32_t offset, void* buffer, uint32_t length);
int32_t LumoRom_ReadGameRom(uint32_t address, void* buffer, uint32_t length);
/* Builds the bank from the built-in data into the buffer and checks its sums; the bank number, or
 * 0 when it was not built (so it must be read from the cartridge). */
uint32_t LumoRom_LoadBuiltinBank(LumoMachine* machine, uint8_t* buffer, uint32_t bank);

/* ---- Requests the data thread serves for the loader (0 done, 1 failed: retry, 2 lost) ---- */

int32_t LumoRom_ServePreload(LumoMachine* machine);
int32_t LumoRom_ServeFetchBank(LumoMachine* machine);

/* ---- The loading phases of the frame runner, one call per retrace ---- */

/* Phase 5: the RAM test, then the built-in descriptors or the cartridge's table; on to 6 or 2. */
void LumoRom_ChooseSource(LumoMachine* machine);
/* Phase 2: the first bank of the full read; on to 3. */
void LumoRom_StartFullRead(LumoMachine* machine);
/* Phase 3: one bank per call, bank 0 first, then from the top down; the global checksum at the end;
 * on to 4. */
void LumoRom_ReadNextBank(LumoMachine* machine);
/* Phase 4: the clock, the power-off, the machine reset; on to 0. */
void LumoRom_FinishFullRead(LumoMachine* machine);
/* The running step's missing bank: built at once when it can be (1), else asked of the data thread
 * with the prompt sound on (2); 0 when there is nothing to fetch or the thread is busy. */
int32_t LumoRom_FetchMissingBank(LumoMachine* machine);

#ifdef __cplusplus
}
#endif
