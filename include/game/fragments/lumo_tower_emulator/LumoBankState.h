#pragma once

/* Where the cartridge's ROM banks come from and where they are kept: the bank map with its
 * preload list and half-bank sums, the built-in source's flags, the buffers the start-up gives the
 * loader in the work area, and the least-recently-used list of the bank slots. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LUMO_BANK_MAP_ENTRIES 528u
/* Bank map: per ROM bank its built-in entry (0xFF00 and above: filled with the low byte). */
#define LUMO_BANK_MAP_BANKS 0u
/* The preload list: ROM banks, 0x8000 | n for RAM bank n, LUMO_PRELOAD_CLOCK; 0 ends it. */
#define LUMO_BANK_MAP_PRELOAD 128u
#define LUMO_BANK_MAP_PRELOAD_ENTRIES 144u
/* Two half-bank sums per ROM bank. */
#define LUMO_BANK_MAP_SUMS 272u
#define LUMO_PRELOAD_CLOCK 0xFEFEu
#define LUMO_PRELOAD_RAM 0x8000u
#define LUMO_BANK_FILL 0xFF00u

#define LUMO_ASSET_HEAD_BYTES 2048u
#define LUMO_TABLE_TAIL_BYTES 544u
#define LUMO_EXPANSION_BYTES 0x8000u

typedef struct LumoBankSources {
    /* In the work area (the start-up sets them): the bank map (528 entries, host order), the head
     * of the built-in asset, the last bytes of the cartridge's ROM and the expansion buffer. */
    uint16_t* bankMap;
    uint8_t* assetHead;
    uint8_t* tableTail;
    uint8_t* expansion;
    /* A descriptor of the built-in data matched the cartridge (full), or the cartridge's table
     * named one (partial: only the banks of cartridgeBanks). */
    uint8_t fullSource;
    uint8_t partialSource;
    /* The bank holding the checksum table; 0 when the table is not used. */
    uint16_t tableBank;
    /* Preload list entries to walk at most; 0 for all. */
    uint16_t preloadLimit;
    /* The full read: the bank handled last and whether it was built instead of read. */
    uint16_t fullReadBank;
    uint8_t fullReadBuilt;
    /* From the cartridge's table: bit b set when the built-in data may supply bank b. */
    uint8_t cartridgeBanks[16];
    /* Slots in use (banks 0 and 1 always hold theirs) and the other banks as bank << 16 | slot,
     * least recently switched to first. */
    uint32_t slotsInUse;
    uint32_t lruCount;
    uint32_t lru[128];
} LumoBankSources;

#ifdef __cplusplus
}
#endif
