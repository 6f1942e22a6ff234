#pragma once

/* The monster record helpers: the stat formulas, the save form of a monster and species names. */

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A monster as the flash save keeps it (60 bytes). */
typedef struct SaveMonEntry {
    uint8_t bytes[60];
} SaveMonEntry;

/* Experience for the level on the species' curve. */
uint32_t Mon_ExpForLevel(int32_t species, int32_t level);
/* One stat: kind 0 HP, 1 attack, 2 defence, 3 speed, 4 special attack, 5 special defence. */
uint16_t Mon_CalcStat(int32_t statKind, int32_t species, uint16_t statExperience, int32_t level,
                      uint16_t dvWord);
/* Full PP of the move with the PP-ups of the PP byte's top two bits kept above it. */
uint8_t Move_GetMaxPP(int32_t move, uint8_t ppByte);
void Mon_PackToSaveEntry(const MonRecord* mon, SaveMonEntry* entry);
/* Unpacks, recomputes the level and stats, and heals. */
void Mon_LoadFromSaveEntry(MonRecord* mon, const SaveMonEntry* entry);
/* The species' name text into the buffer; the buffer. */
char* Species_CopyName(char* buffer, int32_t species);

#ifdef __cplusplus
}
#endif
