#pragma once

/* What the cross-check trace reads of the game beside its shared records (GameRecords.h): the
 * vertices and water values it prints and the ways it reaches the parts of the game state that
 * are not plain records. */

#include "port/runtime/GameRecords.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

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
    uint32_t (*actingSide)(void);  /* 0 or 1 */
    uint32_t (*visualsMove)(void); /* the visuals' current move, 0 when none */
    uint32_t (*effectClock)(void); /* the 16-bit effect clock */
    void (*setEffectClock)(uint32_t value);
    void (*setVisualsClock)(uint32_t value);
    void (*updateEffectPhases)(void);
    uint32_t (*gameSeed)(void);                                             /* the game's own generator */
    int32_t (*sceneLook)(uint8_t rgba[4], uint8_t light[12], float* scale); /* 0: no scene */
    int32_t (*waterState)(XcheckWaterState* out);                           /* 0: the effect has no state */
} XcheckBattleHooks;

#ifdef __cplusplus
}

static_assert(sizeof(XcheckVertex) == 16, "a console vertex");
#endif
