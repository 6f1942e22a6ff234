#pragma once

/* The evolution rules of the evolution and move-learning panel: the species a creature evolves
 * into by level, friendship and stats, by exchange, and by the six kinds of evolution item, and
 * the walk of the species' level-up moves at the creature's level. Game thread only. */

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The held item that stops every evolution. */
#define EVO_STOP_ITEM 112
/* Friendship from which a friendship evolution happens. */
#define EVO_FRIENDSHIP 221
/* The friendship targets by the cartridge clock: hours 4..17, the others. */
#define EVO_DAY_TARGET 196
#define EVO_NIGHT_TARGET 197

enum {
    EVO_METHOD_END = 0,
    EVO_METHOD_LEVEL = 1,
    EVO_METHOD_FRIENDSHIP = 3,
    EVO_METHOD_ATTACK_HIGHER = 5,
    EVO_METHOD_ATTACK_LOWER = 6,
    EVO_METHOD_ATTACK_EQUAL = 7,
};

/* The species that an evolution item of kind 2..7 turns the species into; 0 when none. */
int32_t Evo_ItemTargetKind2(int32_t species);
int32_t Evo_ItemTargetKind3(int32_t species);
int32_t Evo_ItemTargetKind4(int32_t species);
int32_t Evo_ItemTargetKind5(int32_t species);
int32_t Evo_ItemTargetKind6(int32_t species);
int32_t Evo_ItemTargetKind7(int32_t species);
/* The first entry of the species' evolution list that the creature meets; 0 when none. With
 * readClock 0 a friendship evolution takes its parameter's target without the clock. */
int32_t Evo_CheckLevel(const MonRecord* mon, int32_t readClock);
/* The exchange evolution of the creature arriving from the cartridge in the port; 0 when none. */
int32_t Evo_CheckTrade(const MonRecord* mon, int32_t port);

/* The edition bit of a game id in the level-up list. */
uint8_t Learnset_EditionBit(int32_t gameId);
/* *cursor is set to the start of the species' level-up list, then as Learnset_NextMove. */
int32_t Learnset_FirstMove(const uint8_t** cursor, const MonRecord* mon, int32_t port);
/* From *cursor the next entry at the creature's level whose move it does not know and whose
 * edition bit for the port's game is set: its move, the cursor after it. 0 at the end of the list
 * or past the level. */
int32_t Learnset_NextMove(const uint8_t** cursor, const MonRecord* mon, int32_t port);

/* What the rules ask of the Cartlink: the game id of a port and its clock's hour (0 when read). */
typedef struct EvoCartlink {
    int32_t (*getGameId)(int32_t port);
    int32_t (*readHour)(int32_t port, uint8_t* hour);
} EvoCartlink;
/* Tests only: null gives the real Cartlink again. */
void Evo_SetCartlinkForTests(const EvoCartlink* cartlink);

#ifdef __cplusplus
}
#endif
