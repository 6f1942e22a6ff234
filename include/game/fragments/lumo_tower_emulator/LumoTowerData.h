#pragma once

/* The constant tables of the tower segment, read from the game ROM image at run time. Every lookup
 * answers a neutral value when the image is too short to hold the table. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum LumoTowerTable {
    LUMO_TOWER_LOGO,
    LUMO_TOWER_CART_TYPES,
    LUMO_TOWER_ROM_SIZES,
    LUMO_TOWER_RAM_SIZES,
    LUMO_TOWER_TITLES_AND_PATCHES,
    LUMO_TOWER_TEXT_PALETTES,
    LUMO_TOWER_STRIP_VALUES,
    LUMO_TOWER_MENU_HELP,
    LUMO_TOWER_LABEL_LAYOUTS,
    LUMO_TOWER_START_PROGRAMS,
    LUMO_TOWER_TABLE_COUNT
} LumoTowerTable;

#define LUMO_START_PROGRAM_BYTES 336u

/* The table's bytes in the game ROM (big-endian values) and its size; null when the ROM is short. */
const uint8_t* LumoTowerData_Table(LumoTowerTable table, uint32_t* size);
/* The game ROM offset of a table. */
uint32_t LumoTowerData_RomOffset(LumoTowerTable table);
/* The size bytes at a console address of the loaded tower segment; null outside the segment or
 * past the ROM's end. */
const uint8_t* LumoTowerData_SegmentBytes(uint32_t address, uint32_t size);

/* Cartridge flags by header byte 0x147 (0 when unknown). */
uint32_t LumoTowerData_CartridgeFlags(uint8_t typeCode);
/* ROM size by header byte 0x148 (codes above 7: 0x8000). */
uint32_t LumoTowerData_RomSize(uint8_t code);
/* RAM size by header byte 0x149 (codes above 5: 0). */
uint32_t LumoTowerData_RamSize(uint8_t code);
/* The emulator menu's sound clip 2..8 (signed 8-bit samples) and its size; null while the clips'
 * place in the tower segment is not known. */
const int8_t* LumoTowerData_PromptClip(uint32_t clip, uint32_t* size);
/* The 336-byte built-in start program of the colour (1) or monochrome (0) hardware, or null. */
const uint8_t* LumoTowerData_StartProgram(int32_t colour);
/* Entry 0..15 of key table 0 (indexed by the buttons nibble) or 1 (by the directions nibble). */
uint16_t LumoTowerData_KeyTable(uint32_t table, uint32_t index);

#ifdef __cplusplus
}
#endif
