#pragma once

/* Tubes and beams: textured pipes of ten rings laid from the move's user to its target, and
 * streams of 20 points launched from the user, both drawn with a two-tile scrolling material; and
 * the diagnostic beam prediction log (PORT_BEAM_PREDICT_LOG names its file). */

#include "game/core/DisplayBuffers.h"
#include "game/graphics/GfxRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MOVEVIS_TUBES 4
#define MOVEVIS_TUBE_RINGS 10
#define MOVEVIS_BEAMS 6
#define MOVEVIS_BEAM_POINTS 20
#define MOVEVIS_COMBINER_PAIRS 11

/* What the two-tile material of a tube or a beam is built from. */
typedef struct MoveVisTwoTile {
    uint32_t texture0, texture1; /* entries of the effects' texture table */
    uint32_t combine[16];        /* cycle 1's colour and alpha inputs, then cycle 2's */
    int16_t scroll0[2], speed0[2];
    uint16_t shift0[2];
    int16_t scroll1[2], speed1[2];
    uint16_t shift1[2];
} MoveVisTwoTile;

typedef struct MoveVisTubeRing {
    uint32_t index;
    uint8_t alpha;
    float radius, angle;
    float x, y, z;
} MoveVisTubeRing;

typedef struct MoveVisTube {
    uint16_t active, age, growFrames, state;
    float maxRadius, spin, growth;
    MoveVisTwoTile material;
    uint8_t primR, primG, primB, primA, primLod;
    uint8_t envR, envG, envB, envA;
    uint8_t glowR, glowG, glowB, glowA;
    float primFade, envFade;
    uint16_t endFrame;
    GfxVertex* vertices;
    MoveVisTubeRing rings[MOVEVIS_TUBE_RINGS];
} MoveVisTube;

typedef struct MoveVisBeamPoint {
    float delay, size, angle;
    float x, y, z;
    float vx, vy, vz;
    /* The two offsets it was last drawn with. */
    float side[2][3];
} MoveVisBeamPoint;

typedef struct MoveVisBeam {
    uint16_t active, facing, age, lifetime;
    uint8_t primR, primG, primB, primA, primLod;
    uint8_t envR, envG, envB, envA;
    float primFade, envFade;
    uint16_t spawnEnd;
    MoveVisTwoTile material;
    float maxSize, spin;
    GfxVertex* vertices;
    MoveVisBeamPoint points[MOVEVIS_BEAM_POINTS];
} MoveVisBeam;

typedef struct MoveVisBeamPool {
    uint16_t counter, state, endFrame;
    MoveVisBeam beams[MOVEVIS_BEAMS];
} MoveVisBeamPool;

extern MoveVisTube gMoveVisTubes[MOVEVIS_TUBES];
extern MoveVisBeamPool gMoveVisBeams;

/* The overlay's data of the tubes and beams; zeros until its data image is lifted. */
typedef struct MoveVisBeamData {
    const DisplayCommand* tubeMaterial;
    const DisplayCommand* beamMaterial;
    const DisplayCommand* glowMaterial;
    GfxVertex glowTemplate[10];
    /* In this order: tube rows 1 and 2, beam variant 1, tube rows 3-9, beam variant 2. */
    uint32_t combiners[MOVEVIS_COMBINER_PAIRS][2][8];
    uint8_t beamDefaultColour[5]; /* r, g, b, a, LOD */
} MoveVisBeamData;
extern MoveVisBeamData gMoveVisBeamData;

void MoveVis_ResetTubes(void);
void MoveVis_SpawnTube(int32_t growFrames, uint32_t texture0, uint32_t texture1, int32_t speed0s,
                       int32_t speed0t, int32_t shift0s, float x, float y, float z, float spin, float growth,
                       float ringRadius, float maxRadius, int32_t shift0t, int32_t speed1s, int32_t speed1t,
                       int32_t shift1s, int32_t shift1t, const uint32_t* combineCycle1,
                       const uint32_t* combineCycle2, uint8_t primR, uint8_t primG, uint8_t primB,
                       uint8_t primA, uint8_t primLod, uint8_t envR, uint8_t envG, uint8_t envB, uint8_t envA,
                       uint8_t glowR, uint8_t glowG, uint8_t glowB, uint8_t glowA);
int32_t MoveVis_UpdateTubes(void);
DisplayCommand* MoveVis_DrawTubes(DisplayCommand* cmd);

void MoveVis_ResetBeams(void);
void MoveVis_SpawnBeam(int32_t facing, uint8_t primR, uint8_t primG, uint8_t primB, uint8_t primA,
                       uint8_t primLod, float x, float y, float z, float vx, float vy, float vz, float spin,
                       float size, uint8_t envR, uint8_t envG, uint8_t envB, uint8_t envA, float maxSize,
                       int32_t lifetime, uint32_t texture0, uint32_t texture1, int32_t speed0s,
                       int32_t speed0t, int32_t shift0s, int32_t shift0t, int32_t speed1s, int32_t speed1t,
                       int32_t shift1s, int32_t shift1t, const uint32_t* combineCycle1,
                       const uint32_t* combineCycle2);
int32_t MoveVis_UpdateBeams(void);
void MoveVis_StepBeam(MoveVisBeam* beam);
DisplayCommand* MoveVis_DrawBeams(DisplayCommand* cmd);

DisplayCommand* MoveVis_EmitTwoTileMaterial(DisplayCommand* cmd, const MoveVisTwoTile* record);
DisplayCommand* MoveVis_DrawGlowBand(DisplayCommand* cmd, const float* from, const float* to,
                                     const float* eye, uint8_t r, uint8_t g, uint8_t b, float halfWidth,
                                     uint8_t a);
void MoveVis_BeamSide(int32_t mode, const float* velocity, const float* position, float* out, float size);
void MoveVis_TubeOffset(float out[3], float angle, float radius);
void MoveVis_BeamOffset(float out[3], float angle, float radius);

/* The beam log's phase register. */
uint32_t MoveVis_GetBeamPhase(void);
uint32_t MoveVis_GetBeamOrigin(void);
/* Closes the log and forgets the switch, so the next beam step reads it again (tests only). */
void MoveVis_ResetBeamLogForTests(void);

#ifdef __cplusplus
}
#endif
