#pragma once

/* Full monster records from the 24-byte member templates of the game's data (the trainers of the
 * round tables, the rental teams): a trainer row holds its member count at byte 4, then from byte 8
 * one template per member. */

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MON_TEMPLATE_SIZE 24
#define MON_TEMPLATE_ROW_MEMBERS_AT 8

/* One member from its template: level at 0, species 1, held item 2, moves 4..7, happiness at 9,
 * five big-endian stat experiences from 10 and the big-endian DV word at 20; the record is cleared
 * first, then gets the experience for the level, its stats, full hit points, the species name and
 * each move's PP. */
void Mon_FromCompact(MonRecord* mon, const uint8_t* memberTemplate);
/* min(member count, 6) members of the trainer row; the rest of the six get species 0. */
void Team_FromCompact(MonRecord* team, const uint8_t* row);
/* Asks for the name of species 1..256 once each. */
void Species_TouchAllNames(void);

#ifdef __cplusplus
}
#endif
