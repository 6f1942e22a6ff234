#pragma once

/* The records the game's threads hand to the overlay windows: plain fixed-size fields, no
 * pointers, so that each is copied whole through the exchange. Texts are UTF-8, zero-terminated. */

#include "port/enhancements/BattleTracker.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ENH_SNAPSHOT_TEXT 32

/* Both sides' cards as the summary bars show them; zero-filled before each build. */
typedef struct SummaryBarsSnapshot {
    TrackedSide sides[2];
    char names[2][6][ENH_SNAPSHOT_TEXT];
    char moveNames[2][6][4][ENH_SNAPSHOT_TEXT];
    uint8_t moveTypes[2][6][4]; /* type icon index, 18 for none */
    uint32_t shownSpeed[2][6];  /* packed Speed range */
    char itemNames[2][6][ENH_SNAPSHOT_TEXT];
    int32_t viewer;
    uint8_t modelReady[2][6];
    uint8_t shownSpecies[2][6];
    uint8_t gender[2][6]; /* 0 none, 1 male, 2 female */
    uint8_t orderSelect;
} SummaryBarsSnapshot;

/* One known creature of the highlighted trainer on the trainer memory screen. */
typedef struct MemoryScreenCard {
    char speciesName[ENH_SNAPSHOT_TEXT];
    uint8_t species;
    int32_t iconId; /* 0x1000000 + species when cached, else -1 */
    uint8_t level;  /* 0 when unknown */
    uint8_t speedKnown;
    uint16_t speedLow;
    uint16_t speedHigh;
    char moveNames[4][ENH_SNAPSHOT_TEXT]; /* the name when seen, "-" when not yet, empty for no move */
    uint8_t moveTypes[4];
    char itemName[ENH_SNAPSHOT_TEXT];
} MemoryScreenCard;

typedef struct MemoryScreenSnapshot {
    int32_t open;
    float frameFraction;
    float contentAlpha;
    int32_t trainerCount;
    int32_t selected;
    char trainerNames[8][ENH_SNAPSHOT_TEXT]; /* empty for trainers not met */
    uint8_t trainerMet[8];
    int32_t portraitId; /* -1 when none */
    int32_t teamCount;
    MemoryScreenCard team[6];
} MemoryScreenSnapshot;

/* The seeded cup's seed entry panel. */
typedef struct SeedEntryState {
    int32_t editing;
    float openFraction;
    int32_t cursor;
    uint32_t shownSeed;
    int32_t noPending;
    int32_t showLast;
} SeedEntryState;

#ifdef __cplusplus
}
#endif
