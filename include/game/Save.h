#pragma once

/* The game's save banks in flash and their records, as the game flow uses them. */

#include "game/SaveBanks.h"
#include "game/SaveProgress.h"
#include "game/SaveRecords.h"

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The bank of the options, the progress record and the continue record. */
#define SAVE_BANK_OPTIONS 3
/* The record of an interrupted battle series and the size of its state block, whose first u16 is
 * the series' mode code (0xFFFF: nothing to continue). */
#define SAVE_RECORD_CONTINUE SAVE_KIND_CONTINUE
#define SAVE_CONTINUE_STATE_SIZE 32

/* The state block of the continue record into state, and (monsters not null) its members; the
 * number of members. */
int32_t Save_ReadContinueTeam(void* state, MonRecord* monsters);
/* Stores the state block and count (0..6) members; the caller seals and writes. */
void Save_WriteContinueTeam(const void* state, const MonRecord* monsters, int32_t count);

#ifdef __cplusplus
}
#endif
