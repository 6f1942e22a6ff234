#pragma once

/* What the game's other code calls of the battle visuals. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The diagnostic beam log's phase word and where it came from. */
void Visuals_SetBeamLogPhase(uint32_t phase, uint32_t origin);

#ifdef __cplusplus
}
#endif
