#pragma once

/* The small records of bank 3 that many screens read and change: progress (sound settings,
 * unlock and progress flags, counters, the two player entries, the mini-game settings), academy and
 * gift flags. The accessors change memory only: a setter that changes something marks the record
 * edited, and the caller seals it and writes bank 3 to keep it. While bank 3 is not loaded the
 * getters answer 0 (blocks read as zeros) and the setters change nothing. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SAVE_UNLOCK_FLAGS_SIZE 16
#define SAVE_PROGRESS_COUNTERS_SIZE 8
#define SAVE_SETTINGS_BLOCK_SIZE 8
#define SAVE_PLAYER_ENTRY_SIZE 24

/* Progress record offsets the boot reads directly. */
#define SAVE_PROGRESS_SOUND_OUTPUT 4
#define SAVE_PROGRESS_ANNOUNCER 5

void Save_GetUnlockFlags(uint8_t out[SAVE_UNLOCK_FLAGS_SIZE]);
void Save_SetUnlockFlags(const uint8_t in[SAVE_UNLOCK_FLAGS_SIZE]);
void Save_GetProgressCounters(uint8_t out[SAVE_PROGRESS_COUNTERS_SIZE]);
void Save_SetProgressCounters(const uint8_t in[SAVE_PROGRESS_COUNTERS_SIZE]);
void Save_GetSettingsBlock(uint8_t out[SAVE_SETTINGS_BLOCK_SIZE]);
void Save_SetSettingsBlock(const uint8_t in[SAVE_SETTINGS_BLOCK_SIZE]);
/* Byte 0..1 of the pair; 0 for another index. */
uint8_t Save_GetProgressPair(int32_t i);
void Save_SetProgressPair(int32_t i, uint8_t value);
/* Bits 0..31 of the progress word; 0 (or nothing) for other bits. */
int32_t Save_TestProgressBit(int32_t n);
void Save_SetProgressBit(int32_t n);
/* Player entry 0 or 1; nothing for another index. */
void Save_GetPlayerEntry(uint8_t out[SAVE_PLAYER_ENTRY_SIZE], int32_t round);
void Save_SetPlayerEntry(const uint8_t in[SAVE_PLAYER_ENTRY_SIZE], int32_t round);
/* Byte 10 of player entry 0 (r 0) or 1 (any other r) is not 0. */
int32_t Save_IsPlayerEntryFlagSet(int32_t r);
/* 2 when byte 10 of entry 1 is set, 1 when that of entry 0 is, else 0. */
int32_t Save_GetPlayerEntryFlagLevel(void);
/* Bit 0 of bytes 6 and 9 and the low four bits of bytes 7 and 8 of the entry are all set. */
int32_t PlayerEntry_IsComplete(const uint8_t entry[SAVE_PLAYER_ENTRY_SIZE]);
/* The stored entry (0, or 1 for any other r) is complete and bit 0 of its byte 3 is set. */
int32_t Save_IsPlayerEntryComplete(int32_t r);
/* 0..4: with c(r) = completeness plus bit 0 of byte 3, 2 + c(1) when c(1) > 0, else c(0). */
int32_t Save_GetPlayerEntryLevel(void);
/* The bit of battle room 5..24 within its room group; 0 for other rooms. */
uint32_t Save_GetRoomBit(int32_t room);

/* Academy bytes 0..44 (the setter marks the record edited even when the byte is unchanged). */
uint8_t Save_GetAcademyByte(int32_t i);
void Save_SetAcademyByte(int32_t i, uint8_t value);
/* The setters below answer 1 when they changed the byte, else 0. */
uint8_t Save_GetAcademyState(void);
int32_t Save_SetAcademyState(uint8_t value);
/* Scores 0..15, class results 0..8, extras 0..2. */
uint8_t Save_GetAcademyScore(int32_t i);
int32_t Save_SetAcademyScore(int32_t i, uint8_t value);
uint8_t Save_GetAcademyClassResult(int32_t i);
int32_t Save_SetAcademyClassResult(int32_t i, uint8_t value);
uint8_t Save_GetAcademyExtra(int32_t i);
int32_t Save_SetAcademyExtra(int32_t i, uint8_t value);
uint8_t Save_GetAcademyLevel(void);
/* Returns its argument. */
int32_t Save_SetAcademyLevel(int32_t value);

/* Gift flags A 0..33 and B 0..35. */
uint8_t Save_GetGiftFlagA(int32_t i);
uint8_t Save_GetGiftFlagB(int32_t i);
void Save_SetGiftFlagA(int32_t i, uint8_t value);
void Save_SetGiftFlagB(int32_t i, uint8_t value);

#ifdef __cplusplus
}
#endif
