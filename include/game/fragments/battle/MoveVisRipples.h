#pragma once

/* Screen ripple grids: three 16 x 16 sheets held just in front of the camera, their heights moved
 * by waves and their normals carried in the vertex colours. */

#include "game/core/DisplayBuffers.h"
#include "game/graphics/GfxRecords.h"

#include "port/runtime/GameLibrary.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MOVEVIS_RIPPLE_SIDE 16
#define MOVEVIS_RIPPLE_VERTICES (MOVEVIS_RIPPLE_SIDE * MOVEVIS_RIPPLE_SIDE)

typedef struct MoveVisRippleVertex {
    float x, y, z;
    float nx, ny, nz;
    int16_t s, t;
    float phase; /* grid 2 only */
} MoveVisRippleVertex;

typedef struct MoveVisRippleGrid {
    int16_t age, lifetime;
    uint16_t alpha;
    float amplitude;
    GfxVertex* vertices;
    FixedMatrix* matrix;
    MoveVisRippleVertex grid[MOVEVIS_RIPPLE_VERTICES]; /* row-major */
} MoveVisRippleGrid;

/* Grids 1, 2 and 3 at 0, 1 and 2, and their ending flags. */
extern MoveVisRippleGrid gMoveVisRipples[3];
extern uint16_t gMoveVisRippleEnding[3];

/* The overlay's data of the grids; zeros until its data image is lifted. */
typedef struct MoveVisRippleData {
    const void* texture[2]; /* grid 1's; grids 2 and 3's */
    const DisplayCommand* material[3];
    float grid3AmplitudeStep, grid3Falloff, grid3PhaseFactor;
} MoveVisRippleData;
extern MoveVisRippleData gMoveVisRippleData;

void MoveVis_StartRippleGrid1(int32_t lifetime);
void MoveVis_StartRippleGrid2(int32_t lifetime);
void MoveVis_StartRippleGrid3(int32_t lifetime);
int32_t MoveVis_UpdateRippleGrid1(void);
int32_t MoveVis_UpdateRippleGrid2(void);
int32_t MoveVis_UpdateRippleGrid3(void);
DisplayCommand* MoveVis_DrawRippleGrid1(DisplayCommand* cmd);
DisplayCommand* MoveVis_DrawRippleGrid2(DisplayCommand* cmd);
DisplayCommand* MoveVis_DrawRippleGrid3(DisplayCommand* cmd);
/* The normal of vertex (row, col) from its neighbours, stored in the vertex. */
void MoveVis_RippleNormal1(int32_t row, int32_t col);
void MoveVis_RippleNormal2(int32_t row, int32_t col);
void MoveVis_RippleNormal3(int32_t row, int32_t col);
void MoveVis_PackRippleVertex1(GfxVertex* out, int32_t row, int32_t col);
void MoveVis_PackRippleVertex2(GfxVertex* out, int32_t row, int32_t col);
void MoveVis_PackRippleVertex3(GfxVertex* out, int32_t row, int32_t col);
void MoveVis_AddRippleCentre2(int32_t col, int32_t row);
/* The frame's placement matrix of the grid (null when the frame has no room for it). */
void MoveVis_PlaceRippleGrid1(void);
void MoveVis_PlaceRippleGrid2(void);
void MoveVis_PlaceRippleGrid3(void);

#ifdef __cplusplus
}
#endif
