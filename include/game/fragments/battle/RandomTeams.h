#pragma once

/* The random teams of a demonstration battle (the overlay fragment86, loaded beside the battle's):
 * two teams of three different species drawn from the arena's pool, each member with three moves
 * that suit it against the member it faces, avoiding a category or a move given before. */

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RANDOM_TEAM_POOLS 5
#define RANDOM_TEAM_TRAINER_NAME_BYTES 7

/* The overlay's data, zero while nothing fills it: the species pools (each a count, then that many
 * species; a drawn species leaves its pool), the move categories of moves 1..251 (bits 5-7 the
 * selection kind, bits 0-4 the category) and the members' trainer name. */
extern uint8_t* gRandomTeamPools[RANDOM_TEAM_POOLS];
extern uint8_t gRandomTeamMoveCategories[251];
extern uint8_t gRandomTeamTrainerName[RANDOM_TEAM_TRAINER_NAME_BYTES];

/* The overlay's entry: both sides of the set-up drawn for the arena; 0. */
uint32_t RandomTeam_OverlayEntry(uint32_t arena, void* setup);
void RandomTeam_Build(BattleSetup* setup, int32_t arena);
/* The pool an arena draws from, 0..4. */
int32_t RandomTeam_PoolOfArena(int32_t arena);
/* A member of the pool's next random species at level 100, healed. */
void RandomTeam_DrawMember(MonRecord* member, int32_t pool);
/* The member's moves against the target. */
void RandomTeam_GiveMoves(MonRecord* member, const MonRecord* target);
/* A move for the member (mode 0 and 1 against the target, 2 for itself), 0 when none; the move's
 * category and the move itself are remembered for the rest of the build. */
uint8_t RandomTeam_PickMove(const MonRecord* member, const MonRecord* target, int32_t mode);
/* The used categories and the moves given forgotten, as at the start of every build. */
void RandomTeam_Reset(void);
/* The selection kind in bits 5-7 (160 for moves outside 1..251), and the category. */
uint8_t RandomTeam_GetMoveKindBits(int32_t move);
uint8_t RandomTeam_GetMoveCategory(int32_t move);

#ifdef __cplusplus
}
#endif
