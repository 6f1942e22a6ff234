#pragma once

/* The mode selection hub, overlay "fragment25": the game's modes as picture nodes, a three-armed
 * orbiting cursor moved between them with the D-pad, a progress tier notice and an unlock
 * celebration. Game's main thread only, inside the frame loop.
 *
 *   1. the overlay's data (zero until lifted)
 *   2. progress flags and tier
 *   3. the orbiting cursor */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 1. The overlay's data ------------------------------------------------------------------- */

#define MODE_SELECT_NAME "fragment25"
#define MODE_SELECT_CONSOLE_BASE 0x82100000u
#define MODE_SELECT_ARMS 3
#define MODE_SELECT_TRAIL_POINTS 4

typedef struct ModeSelectData {
    /* The cursor's parameters. */
    float speedBoost;
    float baseAngle;
    float slowDownDistance;
    float onCircleTolerance;
    float turnFactor;
    /* Cursor scale per leaving frame: after a choice, after B. */
    float scaleChosen;
    float scaleBack;
    /* A re-sort swaps two arms only past this squared-distance margin. */
    float sortMargin;
    /* Angle wrap: above upperBound subtract upperPeriod, below lowerBound add lowerPeriod. */
    float upperBound;
    float upperPeriod;
    float lowerBound;
    float lowerPeriod;
    /* Up, down, left, right, tested against the pressed bits. */
    uint32_t directionMasks[4];
} ModeSelectData;

extern ModeSelectData gModeSelectData;

/* ---- 2. Progress flags and tier -------------------------------------------------------------- */

/* The working copy of the progress data: counters, the player entry of the round, unlock flags. */
typedef struct ModeSelectProgress {
    uint8_t counters[8];
    uint8_t playerEntry[24];
    uint8_t unlockFlags[16];
} ModeSelectProgress;

typedef struct ModeSelectFlags {
    int32_t roundFlag;
    int32_t entryByte11;
    int32_t entryByte10;
    int32_t extendedLayout;
    int32_t celebrating;
    /* 0 none, else the tier 1 or 2 to present. */
    uint8_t tierToPresent;
} ModeSelectFlags;

/* The round whose player entry the progress holds: bit 0 of byte 2 of the unlock flags. */
int32_t ModeSelect_RoundOf(const ModeSelectProgress* progress);
/* Computes the flags and applies the tier to the counters; `entryComplete` is whether player entry
 * 0 is complete, `level` the player entry level 0..4. Marks byte 11 of the entry when celebrating. */
ModeSelectFlags ModeSelect_ApplyProgress(ModeSelectProgress* progress, int32_t entryComplete,
                                         int32_t level);

/* ---- 3. The orbiting cursor ------------------------------------------------------------------ */

typedef struct OrbitArm {
    float heading;
    float points[MODE_SELECT_TRAIL_POINTS][2];
    uint32_t head;
    float turnFactor;
} OrbitArm;

typedef struct OrbitCursor {
    OrbitArm arms[MODE_SELECT_ARMS];
    /* Processing and drawing order: indices into arms. */
    int32_t order[MODE_SELECT_ARMS];
    float speedBoost;
    float baseAngle;
    float slowDownDistance;
    float onCircleTolerance;
} OrbitCursor;

float ModeSelect_WrapAngle(float angle);
/* The angle whose sine is x and whose cosine is y. */
float ModeSelect_Direction(float x, float y);
/* From the overlay's data; the arms at headings pi/2 + k * 2pi/3 on a circle of radius 100
 * centred on (100, 100). */
void OrbitCursor_Init(OrbitCursor* cursor);
/* Every arm's four points on the circle of radius r centred on (cx, cy), the head last. */
void OrbitCursor_PlaceOnCircle(OrbitCursor* cursor, float cx, float cy, float r);
void OrbitArm_Step(OrbitArm* arm, float tx, float ty, float length);
/* One frame toward the circle of radius r centred on (cx, cy). */
void OrbitCursor_Step(OrbitCursor* cursor, float cx, float cy, float r);

#ifdef __cplusplus
}
#endif
