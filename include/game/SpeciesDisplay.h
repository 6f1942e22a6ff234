#pragma once

/* What the game's screens show of a species. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The species' name from the resident messages; null for an invalid number. */
const char* Species_GetName(int32_t species);

#ifdef __cplusplus
}
#endif
