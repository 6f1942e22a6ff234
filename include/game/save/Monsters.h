#pragma once

/* A monster in the flash save's 60-byte form and its conversion to and from the 88-byte game
 * record, and the monster arithmetic: the six growth curves, the level for an amount of
 * experience, and the stat formula with its DVs and stat experience. Multi-byte fields are in host
 * order, in memory and in the save alike. */

#include "game/save/CreatureTables.h"

#include "port/runtime/GameRecords.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MON_MIN_LEVEL 2
#define MON_MAX_LEVEL 100
#define MON_STAT_CAP 999
#define MON_RECORD_HEAD_BYTES 36

/* A monster as the team, box, continue and named-team records store it (60 bytes). What can be
 * rebuilt (level, stats, current HP, status, the decoded names) is not stored. */
typedef struct SaveMonEntry {
    /* Bytes 0..35 of the MonRecord. */
    uint8_t head[MON_RECORD_HEAD_BYTES];
    /* In handheld characters, ended by 0x50. */
    uint8_t nickname[12];
    /* Bytes 76..86 of the MonRecord. */
    uint8_t trainerName[11];
    /* Never written by the pack; zero in a cleared record. */
    uint8_t unused59;
} SaveMonEntry;

/* ---- Records ---------------------------------------------------------------------------------- */

/* Fills the record from the entry; the level and stats are left as they were, the status cleared. */
void Mon_UnpackSaveEntry(MonRecord* mon, const SaveMonEntry* entry);
void Mon_PackSaveEntry(SaveMonEntry* entry, const MonRecord* mon);
/* Unpacks, rebuilds the level and stats, and sets current HP to the maximum. */
void Mon_LoadFromSaveEntry(MonRecord* mon, const SaveMonEntry* entry);
void Mon_PackToSaveEntry(const MonRecord* mon, SaveMonEntry* entry);
/* 1 when a record read from a save holds what the game can show and battle with: species 1..251,
 * level 1..100, a held item 0..250 and moves 0..251. */
int32_t Mon_IsInRange(const MonRecord* mon);
/* Level from experience, then maximum HP and the five stats; nothing else changes. */
void Mon_RecalcLevelAndStats(MonRecord* mon);
/* Current HP to the maximum, status cleared, full PP in every slot holding a move. */
void Mon_HealFully(MonRecord* mon);
/* The species' name text into the buffer (empty without one); the buffer. */
char* Species_CopyName(char* buffer, int32_t species);
/* Always 1: a stored name is always decoded rather than replaced by the species' name. */
int32_t Mon_IsHandheldNameValid(const uint8_t* name);
/* Copies a zero-ended game text; the destination. */
char* Text_CopyString(char* destination, const char* source);

/* ---- Arithmetic ------------------------------------------------------------------------------- */

/* Stat kinds: 0 HP, 1 attack, 2 defence, 3 speed, 4 special attack, 5 special defence (6, the first
 * generation's special, for DVs and base stats). */
uint16_t Mon_CalcStat(int32_t statKind, int32_t species, uint16_t statExperience, int32_t level,
                      uint16_t dvWord);
/* 0..15; HP's is made of the lowest bit of each other DV. 0 above kind 6. */
int32_t Mon_GetDv(int32_t statKind, uint16_t dvWord);
/* The smallest k in 1..254 with k * k >= x; 255 above 64,516. */
int32_t Mon_CeilSqrtCapped(uint32_t x);
/* The value limited to the stats with stat experience 0 and with the given one (the lower bound
 * wins when they cross). */
uint16_t Mon_ClampStat(int32_t statKind, int32_t species, uint16_t statExperience, int32_t level,
                       uint16_t dvWord, uint16_t value);
/* The first odd r up to 65,533 whose stat with stat experience r + 2 exceeds the target; 0xFFFF
 * when none does. */
uint16_t Mon_FindStatExpAbove(int32_t statKind, int32_t species, uint16_t target, int32_t level,
                              uint16_t dvWord);
/* Experience for the level on the species' curve (a growth rate above 5 reads as curve 0). */
uint32_t Mon_ExpForLevel(int32_t species, int32_t level);
/* 2..100: the highest level whose experience is reached. */
int32_t Mon_LevelFromExp(int32_t species, uint32_t experience);
/* The same level, found by bisection from the hint. */
int32_t Mon_LevelFromExpNear(int32_t species, uint32_t experience, int32_t levelHint);

#ifdef __cplusplus
}

static_assert(sizeof(SaveMonEntry) == 60 && offsetof(SaveMonEntry, nickname) == 36 &&
                  offsetof(SaveMonEntry, trainerName) == 48 && offsetof(SaveMonEntry, unused59) == 59,
              "a stored monster");
static_assert(offsetof(MonRecord, friendship) == 28 && offsetof(MonRecord, flags) == 30 &&
                  offsetof(MonRecord, virus) == 32 && offsetof(MonRecord, caught) == 33 &&
                  offsetof(MonRecord, stats) == 42 && offsetof(MonRecord, handheldTrainerName) == 76,
              "the monster record's other fields");
#endif
