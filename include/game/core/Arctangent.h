#pragma once

/* Directions as 16-bit angles (0x10000 a turn, 0x4000 = 90 degrees, counter-clockwise from the
 * positive x axis), from the game's arctangent table. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ATAN_TABLE_ENTRIES 1025

/* Entry i: atan(i / 1024) as an angle. Resident game data: filled from the cartridge image when
 * the data images are lifted (all 0 until then). */
extern uint16_t gAtanTable[ATAN_TABLE_ENTRIES];

/* The angle of the direction (x, y); 0 for (0, 0). */
uint16_t Math_Atan2S(float x, float y);
/* The entry for round(y / x * 1024), entry 0 when x is 0; ratios outside [0, 1] take the nearest
 * end of the table. */
uint16_t Math_AtanLookup(float y, float x);

#ifdef __cplusplus
}
#endif
