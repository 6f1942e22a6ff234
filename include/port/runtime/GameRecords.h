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

/* The battle state of the member a side has in play (84 bytes), rebuilt at every send-out. */
typedef struct Battler {
    uint8_t species;
    uint8_t types[2];
    uint8_t move;     /* the move being used */
    uint8_t moveSlot; /* its slot 0..3 */
    uint8_t moves[4];
    uint8_t pp[4]; /* bits 0-5 PP, 6-7 PP-ups */
    uint8_t flagsA;
    uint8_t flags14;
    uint8_t flagsB; /* bit 5 underground, bit 6 airborne: both shown */
    uint8_t flagsC; /* bit 4: drawn as the placeholder model */
    uint8_t flagsD; /* bit 7 blocks the other side's withdrawal */
    /* Bytes 18 to 29: the rules' multi-turn states and turn counts. */
    uint8_t counter18;
    uint8_t counter19;
    uint8_t counter20;
    uint8_t counter21;
    uint8_t counter22;
    uint8_t knockOutCountdown; /* byte 23 */
    uint8_t counter24;
    uint8_t counter25;
    uint8_t counter26;
    uint8_t bindingTurns; /* byte 27 */
    uint8_t counter28;
    uint8_t counter29;
    uint8_t statStages[7]; /* 1..13, 7 = neutral */
    uint8_t disabledMove;
    uint8_t lastMove;
    uint8_t lastMoveCopy;
    uint8_t frozenByEffect; /* cleared at every turn start */
    uint8_t calledMove;
    uint8_t evasionRaise;
    uint8_t reserved43;
    uint16_t displaySpecies;
    uint16_t dvWord;
    uint16_t rulesState;
    uint16_t sentOutStats[5];
    uint16_t stats[5]; /* in effect, 1..999 */
    uint16_t rulesHp;
    uint16_t rulesState72;
    uint8_t reserved74[2];
    uint32_t storedDamage;
    uint32_t hue; /* the member's colour variation */
} Battler;

/* The members a battle knows of a side, whatever its count bytes say (an edited set-up may say
 * more), and the game flow's member slots of a side. */
#define BATTLE_ROSTER_MEMBERS 6
#define BATTLE_SIDE_SLOTS 12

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
    MonRecord roster[BATTLE_ROSTER_MEMBERS];
    /* The game flow's member slots 6..11: a side shared by two players hands over twelve, picks
     * first; the battle never reads them. */
    MonRecord moreMembers[BATTLE_ROSTER_MEMBERS];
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

/* Member slot 0..BATTLE_SIDE_SLOTS - 1 of the game flow's view of a side. */
static inline MonRecord* BattleSide_Slot(BattleSide* side, int32_t slot) {
    return slot < BATTLE_ROSTER_MEMBERS ? &side->roster[slot]
                                        : &side->moreMembers[slot - BATTLE_ROSTER_MEMBERS];
}

struct BattleRules;

/* A battle's recording (108 bytes): its seed and, per turn, both sides' commands. */
#define BATTLE_RECORD_TURNS 103
typedef struct BattleRecord {
    uint32_t seed;
    /* Turn n: side 0's command in the high nibble, side 1's in the low one; 0xFF unrecorded. */
    uint8_t commands[BATTLE_RECORD_TURNS];
    uint8_t turnCount;
} BattleRecord;

/* Record modes. */
enum {
    BATTLE_RECORD_NONE = 0,
    BATTLE_RECORD_WRITE = 1,
    BATTLE_RECORD_REPLAY = 2,
};

/* What the game flow hands the battle and reads back from it (2,536 bytes). */
typedef struct BattleSetup {
    BattleSide sides[2];
    uint8_t battleMinutes;  /* battle time limit, 0 none */
    uint8_t commandSeconds; /* command time limit, 0 none */
    uint8_t recordMode;
    uint8_t demonstration; /* set by the attract demonstration */
    uint8_t weather;       /* 0 none, 1..3 */
    uint8_t weatherTurns;
    uint8_t resultByte; /* 0 or 1 the winner, 2 draw, 3 or 4 side 0 or 1 gave up */
    uint8_t opening;    /* 1 while the opening send-out runs */
    uint8_t log[12];    /* the rules' entries (side << 4 | value), 0xFF free */
    uint8_t reserved2516[4];
    const struct BattleRules* rules;
    /* Byte 952 of the 1,168-byte team-pair record; null when the mode keeps none. */
    BattleRecord* record;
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
static_assert(offsetof(Battler, flagsA) == 13 && offsetof(Battler, flagsD) == 17 &&
              offsetof(Battler, counter18) == 18 && offsetof(Battler, knockOutCountdown) == 23 &&
              offsetof(Battler, bindingTurns) == 27 && offsetof(Battler, statStages) == 30 &&
              offsetof(Battler, disabledMove) == 37 && offsetof(Battler, frozenByEffect) == 40 &&
              offsetof(Battler, evasionRaise) == 42 && offsetof(Battler, displaySpecies) == 44 &&
              offsetof(Battler, dvWord) == 46 && offsetof(Battler, sentOutStats) == 50 &&
              offsetof(Battler, stats) == 60 && offsetof(Battler, rulesHp) == 70 &&
              offsetof(Battler, rulesState72) == 72 && offsetof(Battler, storedDamage) == 76 &&
              offsetof(Battler, hue) == 80);
static_assert(sizeof(BattleSide) == 1248, "one side of the battle set-up");
static_assert(offsetof(BattleSide, memberCount) == 8 && offsetof(BattleSide, computerForLines) == 17 &&
              offsetof(BattleSide, acted) == 16 && offsetof(BattleSide, split) == 18 &&
              offsetof(BattleSide, roster) == 24 && offsetof(BattleSide, moreMembers) == 552 &&
              offsetof(BattleSide, battler) == 1080 && offsetof(BattleSide, identity) == 1164 &&
              offsetof(BattleSide, trainerClass) == 1179 && offsetof(BattleSide, sideWordHigh) == 1176 &&
              offsetof(BattleSide, computer) == 1178 && offsetof(BattleSide, profile) == 1180);
static_assert(sizeof(BattleRecord) == 108 && offsetof(BattleRecord, commands) == 4 &&
              offsetof(BattleRecord, turnCount) == 107, "the battle's recording");
static_assert(sizeof(BattleSetup) == 2536, "the battle set-up");
static_assert(offsetof(BattleSetup, battleMinutes) == 2496 && offsetof(BattleSetup, recordMode) == 2498 &&
              offsetof(BattleSetup, demonstration) == 2499 && offsetof(BattleSetup, weather) == 2500 &&
              offsetof(BattleSetup, weatherTurns) == 2501 && offsetof(BattleSetup, resultByte) == 2502 &&
              offsetof(BattleSetup, opening) == 2503 && offsetof(BattleSetup, log) == 2504 &&
              offsetof(BattleSetup, rules) == 2520 && offsetof(BattleSetup, record) == 2528);
#endif
