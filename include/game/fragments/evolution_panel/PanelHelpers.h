#pragma once

/* The helpers that the storage PC's panels share about a creature's moves. Game thread only. */

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Whether one of the four move slots holds the move. */
int32_t Mon_HasMove(const MonRecord* mon, int32_t move);
/* The move into the first empty slot, or into slot gLabPcMoveIndex when all four are used, with
 * its base PP and no PP-ups. */
void Mon_LearnMove(MonRecord* mon, int32_t move);

#ifdef __cplusplus
}
#endif
