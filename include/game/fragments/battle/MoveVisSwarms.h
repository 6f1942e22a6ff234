#pragma once

/* Spiral swarms: five pools of short glowing trails whose head flies, turns and spins while the
 * points behind it repeat its earlier states; drawn as ribbon strips with a small model at the
 * head. */

#include "game/core/DisplayBuffers.h"
#include "game/graphics/GfxRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MOVEVIS_SPIRAL_POINTS 15
#define MOVEVIS_SPIRALS1 14
#define MOVEVIS_SPIRALS2 4
#define MOVEVIS_SPIRALS5 26

typedef struct MoveVisSpiralPoint {
    uint8_t alpha;
    float width, angle;
    float x, y, z;
    float vx, vy, vz;
    /* The previous frame's width, angle, x, y, z, vx, vy, vz. */
    float previous[8];
    /* Pool 1: the point's index, its hover velocity and the two vertices it was drawn with last. */
    float index;
    float hover[3];
    GfxVertex last[2];
    /* Pool 5: the orbit velocity. */
    float orbit[3];
} MoveVisSpiralPoint;

typedef struct MoveVisSpiral {
    uint16_t active;
    int16_t mode; /* pools 1 and 5 */
    int16_t age, lifetime, direction;
    uint8_t r, g, b;
    float scale, maxWidth, spin;
    float heading; /* pool 3: degrees */
    GfxVertex* vertices;
    float originX, originY, originZ;
    MoveVisSpiralPoint points[MOVEVIS_SPIRAL_POINTS];
} MoveVisSpiral;

/* Pools 1 and 5 also keep a frame counter, a state (0 running, 1 winding down, 2 ending) and an end
 * frame. */
typedef struct MoveVisSpiralPool {
    uint16_t counter, state, endFrame;
} MoveVisSpiralPool;

extern MoveVisSpiral gMoveVisSpirals1[MOVEVIS_SPIRALS1];
extern MoveVisSpiral gMoveVisSpirals2[MOVEVIS_SPIRALS2];
extern MoveVisSpiral gMoveVisSpirals3[MOVEVIS_SPIRALS2];
extern MoveVisSpiral gMoveVisSpirals4[MOVEVIS_SPIRALS2];
extern MoveVisSpiral gMoveVisSpirals5[MOVEVIS_SPIRALS5];
extern MoveVisSpiralPool gMoveVisSpiralPool1;
extern MoveVisSpiralPool gMoveVisSpiralPool5;

/* The overlay's data of the pools (index 0 for pool 1 .. 4 for pool 5); zeros until its data image
 * is lifted. Pool 5 takes its texture from the effects' texture table instead. */
typedef struct MoveVisSwarmData {
    const void* texture[5];
    const DisplayCommand* headModel[5];
    const DisplayCommand* trailMaterial[5];
} MoveVisSwarmData;
extern MoveVisSwarmData gMoveVisSwarmData;

void MoveVis_ResetSpirals1(void);
void MoveVis_ResetSpirals2(void);
void MoveVis_ResetSpirals3(void);
void MoveVis_ResetSpirals4(void);
void MoveVis_ResetSpirals5(void);
void MoveVis_SpawnSpiral1(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, int32_t lifetime, float x, float y,
                          float z, float vx, float vy, float vz, float spin);
void MoveVis_SpawnSpiral2(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, int32_t lifetime, float x, float y,
                          float z, float vx, float vy, float vz, float spin, float width, float maxWidth);
void MoveVis_SpawnSpiral3(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, int32_t lifetime, float x, float y,
                          float z, float vx, float vy, float vz, float spin, float width, float maxWidth);
void MoveVis_SpawnSpiral4(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, int32_t lifetime, float x, float y,
                          float z, float vx, float vy, float vz, float spin, float width, float maxWidth);
/* mode: the mode the spiral starts in (the programs give 0, orbiting). */
void MoveVis_SpawnSpiral5(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, int32_t lifetime, int32_t mode,
                          float x, float y, float z, float vx, float vy, float vz, float spin, float width,
                          float maxWidth);
void MoveVis_StepSpiral1(MoveVisSpiral* s);
void MoveVis_StepSpiral2(MoveVisSpiral* s);
void MoveVis_StepSpiral3(MoveVisSpiral* s);
void MoveVis_StepSpiral4(MoveVisSpiral* s);
void MoveVis_StepSpiral5(MoveVisSpiral* s);
int32_t MoveVis_UpdateSpirals1(void);
int32_t MoveVis_UpdateSpirals2(void);
int32_t MoveVis_UpdateSpirals3(void);
int32_t MoveVis_UpdateSpirals4(void);
int32_t MoveVis_UpdateSpirals5(void);
DisplayCommand* MoveVis_DrawSpirals1(DisplayCommand* cmd);
DisplayCommand* MoveVis_DrawSpirals2(DisplayCommand* cmd);
DisplayCommand* MoveVis_DrawSpirals3(DisplayCommand* cmd);
DisplayCommand* MoveVis_DrawSpirals4(DisplayCommand* cmd);
DisplayCommand* MoveVis_DrawSpirals5(DisplayCommand* cmd, uint32_t texture);
/* The trail offset of a point at angle a (radians) and radius r, as each pool's draw turns it. */
void MoveVis_SpiralOffset1(float out[3], float a, float r);
void MoveVis_SpiralOffset2(float out[3], float a, float r);
void MoveVis_SpiralOffset3(float out[3], float a, float r);
void MoveVis_SpiralOffset4(float out[3], float a, float r);
void MoveVis_SpiralOffset5(float out[3], float a, float r);

#ifdef __cplusplus
}
#endif
