#pragma once

/* The water surface (a 16 x 16 height field driven by waves along its first row, with a frame in
 * front of the camera for its drawing) and the vortex column (up to 200 points circling a centre,
 * drawn as one band). */

#include "game/core/DisplayBuffers.h"
#include "game/graphics/GfxRecords.h"

#include "port/runtime/CrossCheckRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MOVEVIS_WATER_SIDE 16
#define MOVEVIS_VORTEX_POINTS 200

typedef struct MoveVisWaterPoint {
    float x, y, z, next;
    uint16_t value; /* the alpha its vertex is drawn with */
} MoveVisWaterPoint;

typedef struct MoveVisWater {
    float wave;
    int16_t counter, preSteps, limit;
    GfxVertex* vertices;
    MoveVisWaterPoint points[MOVEVIS_WATER_SIDE][MOVEVIS_WATER_SIDE]; /* [row][column] */
} MoveVisWater;

typedef struct MoveVisWaterFrame {
    float centre[3], halfWidth[3], halfHeight[3];
} MoveVisWaterFrame;

typedef struct MoveVisVortexPoint {
    float x, y, z, radius;
    float x2, y2, z2;
} MoveVisVortexPoint;

typedef struct MoveVisVortex {
    int16_t age, loops, lifetime;
    float centre[3];
    float outerRadius, minRadius, scale, closeFactor;
    int16_t count, fade;
    GfxVertex* vertices;
    uint8_t primR, primG, primB;
    uint8_t envR, envG, envB;
    MoveVisVortexPoint points[MOVEVIS_VORTEX_POINTS];
} MoveVisVortex;

extern MoveVisWater gMoveVisWater;
extern MoveVisWaterFrame gMoveVisWaterFrame;
extern MoveVisVortex gMoveVisVortex;

/* The overlay's data of the water and the vortex; zeros until its data image is lifted. */
typedef struct MoveVisWaterData {
    float angleFactor, widthFactor;
    float row0Wave, stepBefore, stepAfter, waveLimit, waveAfterLimit;
    const void* texture[3];
    const DisplayCommand* setupList;
    const DisplayCommand* coverList;
    float coverScale;
    const DisplayCommand* vortexMaterial;
} MoveVisWaterData;
extern MoveVisWaterData gMoveVisWaterData;

void MoveVis_BuildWaterFrame(MoveVisWaterFrame* frame);
/* The height under (x, z); its slope angle in degrees into outSlope (may be null). */
float MoveVis_WaterHeightAt(float* outSlope, float x, float z);
int32_t MoveVis_StepWater(void);
void MoveVis_SetWaterMark(uint16_t value);

void MoveVis_StartVortex(uint8_t r, uint8_t g, uint8_t b, uint8_t envR, uint8_t envG, uint8_t envB, float x,
                         float y, float z, float scale);
float MoveVis_VortexShrink(void);
int32_t MoveVis_StepVortex(int32_t useMovePoint);
DisplayCommand* MoveVis_DrawVortex(DisplayCommand* cmd);

/* The water program's values for the cross-check trace; 0 while it has not run. */
int32_t MoveVis_WaterTraceState(XcheckWaterState* out);
/* Forgets that the water program ran (a new battle's visuals). */
void MoveVis_ForgetWaterProgram(void);

#ifdef __cplusplus
}
#endif
