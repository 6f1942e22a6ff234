#pragma once

/* Full monster records from the compact team records of the game's data (the computer teams):
 * byte 4 the member count, then from byte 8 one 24-byte record per member. */

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define COMPACT_MEMBER_SIZE 24
#define COMPACT_TEAM_MEMBERS_AT 8

/* One member from its 24-byte record: level at 0, species 1, held item 2, moves 4..7, byte 9,
 * five big-endian stat experiences from 10 and the big-endian DV word at 20. */
void Mon_FromCompact(MonRecord* mon, const uint8_t* compact);
/* The team's members (at most six); the rest of the six get species 0. */
void Team_FromCompact(MonRecord* team, const uint8_t* compactTeam);
/* Asks for the name of species 1..256 once each. */
void Species_TouchAllNames(void);

#ifdef __cplusplus
}
#endif
