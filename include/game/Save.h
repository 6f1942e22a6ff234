#pragma once

/* The game's save banks in flash and their records, as the game flow uses them. */

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The bank of the options, the progress record and the continue record. */
#define SAVE_BANK_OPTIONS 3
/* The record of an interrupted battle series and the size of its state block, whose first u16 is
 * the series' mode code (0xFFFF: nothing to continue). */
#define SAVE_RECORD_CONTINUE 21
#define SAVE_CONTINUE_STATE_SIZE 32
#define SAVE_UNLOCK_FLAGS_SIZE 16

/* Loads and checks the bank when it is not in memory. */
void Save_EnsureBankLoaded(int32_t bank);
/* The unlock flag block of the progress record. */
void Save_GetUnlockFlags(uint8_t out[SAVE_UNLOCK_FLAGS_SIZE]);
/* The state block of the continue record into state, and (monsters not null) its members; the
 * number of members. */
int32_t Save_ReadContinueTeam(void* state, MonRecord* monsters);
/* Stores the state block and count (0..6) members; the caller seals and writes. */
void Save_WriteContinueTeam(const void* state, const MonRecord* monsters, int32_t count);
/* Empties a record and seals it. */
void Save_ResetRecord(int32_t kind, int32_t index);
/* Footer and checksum of an edited record. */
void Save_SealRecord(int32_t kind, int32_t index);
/* Writes a loaded, changed bank to flash. */
void Save_WriteBank(int32_t bank);

#ifdef __cplusplus
}
#endif
