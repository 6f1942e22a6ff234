#pragma once

/* The ROM offsets of the game's main archives (messages, images, fonts, species data and the
 * others), read once at start from 19 big-endian words at ROM 0x437620. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ROM_ASSET_TABLE_COUNT 19
#define ROM_ASSET_TABLE_ROM_START 0x437620u
#define ROM_ASSET_TABLE_ROM_END 0x437670u

/* Reads the table inside the heap mark "ROMT" and lets the language set-up adjust it for another
 * region's ROM. A table that cannot be read stays as it was (all 0 at start). */
void RomAssetTable_Load(void);
/* Entry i, 0 for i > 18. */
uint32_t RomAssetTable_GetOffset(uint32_t i);

#ifdef __cplusplus
}
#endif
