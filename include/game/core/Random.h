#pragma once

/* The game's two random generators: its own linear congruential one, and the console library's
 * (Random_LibNext) seen through 16 bits. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void Random_SetSeed(uint32_t seed);
/* seed = seed * 1664525 + 1013904223, wrapping; the new seed. */
uint32_t Random_Next(void);
/* The low 16 bits of the library's next value. */
uint16_t Random_NextU16(void);
/* Random_NextU16() / 65536: in [0, 1). */
float Random_NextFloat(void);

#ifdef __cplusplus
}
#endif
