#pragma once

/* The records of the save that hold monsters as whole records: the team slots of the selected
 * battle mode (kind 16, ten per mode), the fourteen boxes with their names (kind 17) and the
 * continue record of an interrupted battle series (kind 21). Single entries of slots and boxes go
 * through Save_ReadEntry / Save_WriteEntry and the record streams. Edit, seal, write the bank. */

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SAVE_TEAM_SLOT_SIZE 384
#define SAVE_TEAM_SIZE 6
#define SAVE_BOX_SIZE 20

/* The record of an interrupted battle series and the size of its state block, whose first u16 is
 * the series' mode code (0xFFFF: nothing to continue). */
#define SAVE_RECORD_CONTINUE SAVE_KIND_CONTINUE
#define SAVE_CONTINUE_STATE_SIZE 32

/* Whole team slots 0..9 of the selected mode: 1 after copying 384 bytes, 0 for another slot or a
 * bank not in memory. A written slot is marked edited; the caller seals it. */
int32_t Save_ReadTeamSlot(void* destination, int32_t slot);
int32_t Save_WriteTeamSlot(const void* source, int32_t slot);
/* The first unused slot of the selected mode; 10 when all are used, 0 when the bank is not in
 * memory. */
int32_t Save_FindFreeTeamSlot(void);
/* Moves the used slots of the selected mode down to 0..k-1 in their order; the slots above end
 * empty and sealed. The caller writes the bank. */
void Save_CompactTeamSlots(void);

/* Empties out, then decodes the name of a used box (at most 15 characters: out holds 16 bytes). */
void Save_GetBoxName(int32_t box, char* out);
/* Stores at most 15 characters of the name (nothing for null) and marks the box edited. */
void Save_SetBoxName(int32_t box, const char* name);

/* The state block (when state is not null) and, when monsters is not null, the stored members
 * rebuilt with full HP; the number of members (0..6). 0 without touching anything while bank 3 is
 * not loaded. */
int32_t Save_ReadContinueTeam(void* state, MonRecord* monsters);
/* The state block (SAVE_CONTINUE_STATE_SIZE bytes) into state and 1; while bank 3 is not loaded a
 * block of 0xFF, whose mode code 0xFFFF says that no continue is stored, and 0: a save that could
 * not be read holds no suspended round its reader knows of. */
int32_t Save_ReadContinueState(void* state);
/* The state block and the first min(count, 6) members (none for null monsters); the caller seals
 * and writes. Nothing while bank 3 is not loaded. */
void Save_WriteContinueTeam(const void* state, const MonRecord* monsters, int32_t count);

#ifdef __cplusplus
}
#endif
