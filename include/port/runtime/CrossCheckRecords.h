#pragma once

/* The game's records as the cross-check trace reads them, byte for byte as the game lays them out,
 * and the ways it reaches the parts of the game state that are not plain records. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One monster (88 bytes). */
typedef struct MonRecord {
    uint8_t species;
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
    uint8_t unused31;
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
    uint8_t reserved1172[6];
    uint8_t computer;
    uint8_t trainerClass;
    uint8_t profile[68];
} BattleSide;

/* A console vertex (16 bytes): the quad of the WQUAD line. */
typedef struct XcheckVertex {
    int16_t x, y, z;
    uint16_t flag;
    int16_t s, t;
    uint8_t colour[4];
} XcheckVertex;

/* The water effect's values for the WATER line. */
typedef struct XcheckWaterState {
    uint16_t counter;
    uint16_t limit;
    uint32_t wave;
    uint32_t b[9];
    uint32_t h[3]; /* words 1029, 1664 and 2299 of the state */
} XcheckWaterState;

/* What the battle engine, the visuals and the drawing code give the trace. Any member may be null:
 * its values then read as 0 (and the BGT and WATER lines are left out). */
typedef struct XcheckBattleHooks {
    uint32_t (*actingSide)(void);   /* 0 or 1 */
    uint32_t (*visualsMove)(void);  /* the visuals' current move, 0 when none */
    uint32_t (*effectClock)(void);  /* the 16-bit effect clock */
    void (*setEffectClock)(uint32_t value);
    void (*setVisualsClock)(uint32_t value);
    void (*updateEffectPhases)(void);
    uint32_t (*gameSeed)(void); /* the game's own generator */
    int32_t (*sceneLook)(uint8_t rgba[4], uint8_t light[12], float* scale); /* 0: no scene */
    int32_t (*waterState)(XcheckWaterState* out); /* 0: the effect has no state */
} XcheckBattleHooks;

#ifdef __cplusplus
}

static_assert(sizeof(MonRecord) == 88, "the game's monster record");
static_assert(offsetof(MonRecord, pp) == 24 && offsetof(MonRecord, status) == 36 && offsetof(MonRecord, hp) == 38);
static_assert(sizeof(Battler) == 84, "the game's battler record");
static_assert(offsetof(Battler, statStages) == 30 && offsetof(Battler, displaySpecies) == 44 &&
              offsetof(Battler, sentOutStats) == 50);
static_assert(sizeof(BattleSide) == 1248, "one side of the battle set-up");
static_assert(offsetof(BattleSide, roster) == 24 && offsetof(BattleSide, battler) == 1080 &&
              offsetof(BattleSide, computer) == 1178);
static_assert(sizeof(XcheckVertex) == 16, "a console vertex");
#endif
