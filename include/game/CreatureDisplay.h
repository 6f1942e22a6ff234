#pragma once

/* What the game's screens show of a species. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Reads the resident display table of the species (scale, offset, frame, colour bounds). */
void Species_LoadDisplayTable(void);
/* The species' name from the resident messages; null for an invalid number. */
const char* Species_GetName(int32_t species);

#ifdef __cplusplus
}
#endif
