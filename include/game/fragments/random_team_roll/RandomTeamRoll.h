#pragma once

/* The random team roll, library overlay "fragment81": six monsters for one position of a round,
 * varied (no two members share a type unless the round's pattern forces it, no species or held
 * item twice), sensible (attacks of its own types first, coverage second, a support move third, a
 * fourth attack by the stronger attacking stat) and balanced (the members' base-stat totals are
 * steered towards the class's target). The cups map the overlay for their line-up, and the round
 * build calls the roll directly; game's main thread only.
 *
 *   1. placement
 *   2. the overlay's data
 *   3. the roll
 *   4. tests only */

#include "port/runtime/GameRecords.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 1. Placement ----------------------------------------------------------------------------- */

#define RANDOM_TEAM_ROLL_NAME "fragment81"
#define RANDOM_TEAM_ROLL_CONSOLE_BASE 0x84300000u

/* ---- 2. The overlay's data -------------------------------------------------------------------- */

/* Filled from the cartridge image when the overlay's data image is lifted (zero until then). The
 * counted lists are a count byte followed by that many entries. */

#define ROLL_TYPE_COUNT 18
#define ROLL_TEAM_SIZE 6
#define ROLL_CLASS_COUNT 8
#define ROLL_COMPUTER_CLASSES 4
#define ROLL_COMPUTER_ROUNDS 8
#define ROLL_HUMAN_PATTERNS 6
/* A type of a pattern that any type not used yet may fill. */
#define ROLL_FREE_TYPE 255
/* Ends a pattern's list of preferred move effects. */
#define ROLL_EFFECTS_END 255
#define ROLL_COUNTED_LIST_BYTES 256
#define ROLL_PARTNER_CAPACITY 64
#define ROLL_GENERAL_ITEMS 4
#define ROLL_MORE_ITEMS 10

/* One type's species of a class. */
typedef struct RollSpeciesList {
    uint8_t count;
    const uint8_t* species;
} RollSpeciesList;

/* A class: the members' level, the base-stat total the roll steers toward, the species by type
 * index. */
typedef struct RollClass {
    uint8_t level;
    uint16_t targetTotal;
    RollSpeciesList types[ROLL_TYPE_COUNT];
} RollClass;

/* The type index of each member (ROLL_FREE_TYPE: any unused type) and the move effects a member
 * takes for its third move first (ended by ROLL_EFFECTS_END; null: none). */
typedef struct RollPattern {
    uint8_t types[ROLL_TEAM_SIZE];
    uint8_t reserved6[2];
    const uint8_t* effects;
} RollPattern;

/* After the move is taken, the partner gets that many extra copies in every list holding it. */
typedef struct RollPartner {
    uint8_t move;
    uint8_t partner;
    uint8_t copies;
} RollPartner;

extern RollClass gRollClasses[ROLL_CLASS_COUNT];
/* By (class & 3, round). */
extern RollPattern gRollComputerPatterns[ROLL_COMPUTER_CLASSES][ROLL_COMPUTER_ROUNDS];
extern RollPattern gRollHumanPatterns[ROLL_HUMAN_PATTERNS];
/* Counted move lists: strong attacks (A), weaker attacks (B), support moves (X, Y), and the moves
 * never offered. */
extern uint8_t gRollAttackClassA[ROLL_COUNTED_LIST_BYTES];
extern uint8_t gRollAttackClassB[ROLL_COUNTED_LIST_BYTES];
extern uint8_t gRollMoveClassX[ROLL_COUNTED_LIST_BYTES];
extern uint8_t gRollMoveClassY[ROLL_COUNTED_LIST_BYTES];
extern uint8_t gRollExcludedMoves[ROLL_COUNTED_LIST_BYTES];
/* Ended by a row of move 0 (or the table's end). */
extern RollPartner gRollPartners[ROLL_PARTNER_CAPACITY];
extern uint8_t gRollGeneralItems[ROLL_GENERAL_ITEMS];
extern uint8_t gRollMoreItems[ROLL_MORE_ITEMS];

/* The game's content the roll's code names: species with an item of their own, the item for a
 * move type (a second item, when not 0, is chosen by a coin), items refused for species of a type
 * code, two species with fixed moves, the one species that may carry bit 1 of the flag byte and
 * the trainer name every member gets (game text). Zero until the game's data gives them. */
#define ROLL_SIGNATURE_ITEMS 5
#define ROLL_ITEM_RULES 3
#define ROLL_FIXED_MOVE_SETS 2
#define ROLL_TRAINER_NAME_BYTES 12

typedef struct RollSignatureItem {
    uint8_t species;
    uint8_t item;
} RollSignatureItem;

typedef struct RollItemRule {
    uint8_t type;
    uint8_t item;
} RollItemRule;

typedef struct RollFixedMoves {
    uint8_t species;
    uint8_t moves[4];
} RollFixedMoves;

extern RollSignatureItem gRollSignatureItems[ROLL_SIGNATURE_ITEMS];
extern uint8_t gRollTypeItems[ROLL_TYPE_COUNT][2];
extern RollItemRule gRollItemRules[ROLL_ITEM_RULES];
extern RollFixedMoves gRollFixedMoves[ROLL_FIXED_MOVE_SETS];
extern uint8_t gRollFlagSpecies;
extern char gRollTrainerName[ROLL_TRAINER_NAME_BYTES];

/* ---- 3. The roll ------------------------------------------------------------------------------ */

/* Rolls six members into team (nothing for null): round is the round block's round, computer 1 for
 * a computer position outside mode group 2 (computer patterns, no stat experience), else 0. The
 * class is the session's room - 1; series 1 and mode groups 1 and 2 learn from every source. The
 * game's generator is seeded from the console counter (through the cross-check and seeded-cup
 * hooks), so the same seed, round and flag give the same team. */
void func_84302148(MonRecord* team, int32_t round, int32_t computer);

/* The uniform pick of the roll: entry trunc(f32(r x 2^-32) x n) of n, the last one for a draw that
 * rounds to 1.0. n > 0. */
int32_t Roll_PickIndex(uint32_t r, int32_t n);

/* ---- 4. Tests only ---------------------------------------------------------------------------- */

/* Every table of section 2 zero again. */
void Roll_ResetForTests(void);

#ifdef __cplusplus
}

static_assert(sizeof(RollPattern) == 16 && offsetof(RollPattern, effects) == 8, "a pattern's host form");
static_assert(sizeof(RollPartner) == 3, "a partner row");
#endif
