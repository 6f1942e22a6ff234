#pragma once

/* The game's records that both the game's code and the runtime's cross-check trace read, byte for
 * byte as the game lays them out: one declaration for both. Multi-byte fields are in host order
 * unless a comment says otherwise. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One monster (88 bytes). */
typedef struct MonRecord {
    uint8_t species; /* 1..251 */
    uint8_t heldItem;
    uint8_t moves[4];
    uint16_t trainerId;
    uint32_t experience;
    uint16_t statExperience[5];
    uint16_t dvWord;
    uint8_t pp[4]; /* bits 0-5 PP, 6-7 PP-ups */
    uint8_t friendship;
    uint8_t level;
    uint8_t flags;
    uint8_t mailNumber; /* game save: entry 1..30 of its held-mail list, 0 none */
    uint8_t virus;
    uint8_t caught[2];
    uint8_t unused35;
    uint8_t status;
    uint8_t unused37;
    uint16_t hp;
    uint16_t maxHp;
    uint16_t stats[5];
    uint8_t nickname[12];
    uint8_t trainerName[12];
    uint8_t handheldTrainerName[11];
    uint8_t unused87;
} MonRecord;

/* The battle state of the member a side has in play (84 bytes). */
typedef struct Battler {
    uint8_t species;
    uint8_t types[2];
    uint8_t move;
    uint8_t moveSlot;
    uint8_t moves[4];
    uint8_t pp[4];
    uint8_t volatileFlags[5]; /* bytes 13 to 17 */
    uint8_t counters[12];
    uint8_t statStages[7]; /* 7 = neutral */
    uint8_t disabledMove;
    uint8_t lastMove;
    uint8_t lastMoveCopy;
    uint8_t frozenByEffect;
    uint8_t calledMove;
    uint8_t evasionRaise;
    uint8_t reserved43;
    uint16_t displaySpecies;
    uint16_t dvWord;
    uint16_t rulesState;
    uint16_t sentOutStats[5];
    uint16_t stats[5];
    uint16_t rulesHp;
    uint8_t reserved72[12];
} Battler;

/* One side of a battle set-up (1,248 bytes). */
typedef struct BattleSide {
    uint8_t action;
    uint8_t chosenMove;
    uint8_t controlMode;
    uint8_t splitIndex;
    uint8_t ports[2];
    uint8_t turnsInBattle;
    uint8_t rosterCount;
    uint8_t memberCount; /* members brought into the battle */
    uint8_t membersAble;
    uint8_t inPlay; /* roster index of the member in play */
    uint8_t conditionFlags;
    uint8_t conditionTurns[4];
    uint8_t acted;
    uint8_t computerForLines;
    uint8_t split;
    uint8_t reserved19[5];
    MonRecord roster[12];
    Battler battler;
    uint8_t identity[8];
    uint8_t reserved1172[4];
    /* Bytes 1176..1179 are one 32-bit side word written most significant byte first (as the
     * console stored it), so that its low half reads as the two bytes below. */
    uint8_t sideWordHigh[2];
    uint8_t computer;
    uint8_t trainerClass;
    /* The computer opponent's 68-byte profile: 64 bytes, then a 32-bit word at 1244. */
    uint8_t profile[68];
} BattleSide;

struct BattleRules;

/* What the game flow hands the battle and reads back from it (2,536 bytes). */
typedef struct BattleSetup {
    BattleSide sides[2];
    uint8_t battleMinutes;  /* battle time limit, 0 none */
    uint8_t commandSeconds; /* command time limit, 0 none */
    uint8_t battleKind;     /* 2 = both sides from the team-pair record */
    uint8_t demonstration;  /* set by the attract demonstration */
    uint8_t reserved2500[2];
    uint8_t resultByte; /* read after the battle */
    uint8_t reserved2503;
    uint8_t results[12]; /* read after the battle */
    uint8_t reserved2516[4];
    const struct BattleRules* rules;
    /* The battle's own record: byte 952 of the 1,168-byte team-pair record. */
    uint8_t* recordTail;
} BattleSetup;

#ifdef __cplusplus
}

static_assert(sizeof(MonRecord) == 88, "the game's monster record");
static_assert(offsetof(MonRecord, experience) == 8 && offsetof(MonRecord, statExperience) == 12 &&
              offsetof(MonRecord, dvWord) == 22 && offsetof(MonRecord, pp) == 24 &&
              offsetof(MonRecord, level) == 29 && offsetof(MonRecord, status) == 36 &&
              offsetof(MonRecord, hp) == 38 && offsetof(MonRecord, maxHp) == 40 &&
              offsetof(MonRecord, nickname) == 52 && offsetof(MonRecord, trainerName) == 64);
static_assert(sizeof(Battler) == 84, "the game's battler record");
static_assert(offsetof(Battler, statStages) == 30 && offsetof(Battler, displaySpecies) == 44 &&
              offsetof(Battler, sentOutStats) == 50);
static_assert(sizeof(BattleSide) == 1248, "one side of the battle set-up");
static_assert(offsetof(BattleSide, memberCount) == 8 && offsetof(BattleSide, computerForLines) == 17 &&
              offsetof(BattleSide, roster) == 24 && offsetof(BattleSide, battler) == 1080 &&
              offsetof(BattleSide, sideWordHigh) == 1176 && offsetof(BattleSide, computer) == 1178 &&
              offsetof(BattleSide, profile) == 1180);
static_assert(sizeof(BattleSetup) == 2536, "the battle set-up");
static_assert(offsetof(BattleSetup, battleMinutes) == 2496 && offsetof(BattleSetup, battleKind) == 2498 &&
              offsetof(BattleSetup, demonstration) == 2499 && offsetof(BattleSetup, resultByte) == 2502 &&
              offsetof(BattleSetup, results) == 2504 && offsetof(BattleSetup, rules) == 2520 &&
              offsetof(BattleSetup, recordTail) == 2528);
#endif
