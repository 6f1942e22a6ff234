#pragma once

/* Ribbon trails: ten chains of 20 points streaming from the move's user, drawn each frame from
 * triangle buffers of five cross-sections, and the two groups of puffs that type-5 ribbons shed. */

#include "game/core/DisplayBuffers.h"
#include "game/graphics/GfxRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MOVEVIS_RIBBONS 10
#define MOVEVIS_RIBBON_POINTS 20
#define MOVEVIS_PUFF_GROUPS 2
#define MOVEVIS_PUFFS 20

typedef struct MoveVisRibbonPoint {
    float delay;
    uint8_t alpha;
    float width, angle;
    float x, y, z;
    float vx, vy, vz;
} MoveVisRibbonPoint;

typedef struct MoveVisRibbon {
    uint16_t active;
    int16_t puffGroup;
    uint16_t age, lifetime, type;
    uint8_t primR, primG, primB, primA;
    uint8_t envR, envG, envB;
    float maxWidth, spin;
    GfxVertex* vertices;
    MoveVisRibbonPoint points[MOVEVIS_RIBBON_POINTS];
} MoveVisRibbon;

typedef struct MoveVisPuff {
    uint16_t active, age, lifetime;
    float size, x, y, z;
} MoveVisPuff;

typedef struct MoveVisPuffGroup {
    uint16_t inUse;
    MoveVisPuff puffs[MOVEVIS_PUFFS];
} MoveVisPuffGroup;

extern MoveVisRibbon gMoveVisRibbons[MOVEVIS_RIBBONS];
extern MoveVisPuffGroup gMoveVisPuffGroups[MOVEVIS_PUFF_GROUPS];

/* The ribbon trail program's type-5 ribbon, spawned at the user's origin. */
typedef struct MoveVisTrailSpawn {
    uint8_t r, g, b, alpha;
    uint16_t lifetime;
    float vx, vy, vz, spin, width, maxWidth;
} MoveVisTrailSpawn;

/* The overlay's data the ribbons draw with; zeros until its data image is lifted. */
typedef struct MoveVisRibbonData {
    const DisplayCommand* stripMaterial;
    const DisplayCommand* tubeMaterial;
    const DisplayCommand* puffMaterial;
    /* Channel c of arm j at byte 4c + j. */
    uint8_t armColours[12];
    /* The first three: the spiral's radius factors. */
    float radiusFactors[5];
    MoveVisTrailSpawn trail;
} MoveVisRibbonData;
extern MoveVisRibbonData gMoveVisRibbonData;

int16_t MoveVis_ResetRibbons(void);
void MoveVis_SpawnRibbon(int32_t type, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, int32_t lifetime,
                         float x, float y, float z, float vx, float vy, float vz, float spin, float width,
                         float maxWidth);
void MoveVis_SpawnRibbonWaveVel1(int32_t type, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, uint8_t envR,
                                 uint8_t envG, uint8_t envB, float maxWidth, int32_t lifetime, float x,
                                 float y, float z, float vx, float vy, float vz, float spin, float width);
void MoveVis_SpawnRibbonWaveVel2(int32_t type, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, uint8_t envR,
                                 uint8_t envG, uint8_t envB, float maxWidth, int32_t lifetime, float x,
                                 float y, float z, float vx, float vy, float vz, float spin, float width);
void MoveVis_SpawnRibbonWavePos(int32_t type, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, float maxWidth,
                                int32_t lifetime, float x, float y, float z, float vx, float vy, float vz,
                                float spin, float width);
/* -1 when no ribbon was stepped. */
int32_t MoveVis_UpdateRibbons(void);
DisplayCommand* MoveVis_DrawRibbons(DisplayCommand* cmd);
void MoveVis_RibbonOffset(float out[3], float a, float r);

/* -1 when both groups are in use. */
int16_t MoveVis_ClaimPuffGroup(void);
void MoveVis_SpawnPuff(int32_t group, int32_t lifetime, float x, float y, float z, float size);
void MoveVis_StepPuffs(int32_t group);
DisplayCommand* MoveVis_DrawPuffGroup(int32_t group, DisplayCommand* cmd);
void MoveVis_FreePuffGroups(void);

#ifdef __cplusplus
}
#endif
