#pragma once

/* Move-effect visual programs: the start, update and draw callbacks that the visual driver runs in
 * its eight slots, the matrix they all draw with, the rows this program fills into the driver's
 * program tables, and the small vector and matrix helpers the effect families share. Main thread
 * only. */

#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/SceneGraph.h"

#include "port/runtime/GameLibrary.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The matrix every program draws with (the identity: effect geometry is in world coordinates). */
extern FixedMatrix gMoveVisProgramMatrix;

/* The program rows: the driver's program codes 0x2000 + row and 0x3000 + row start them. */
enum {
    MOVEVIS_ROW_WATER = 0,
    MOVEVIS_ROW_RIBBON1,
    MOVEVIS_ROW_RIBBON2,
    MOVEVIS_ROW_RIBBON3,
    MOVEVIS_ROW_VORTEX1,
    MOVEVIS_ROW_VORTEX2,
    MOVEVIS_ROW_VORTEX3,
    MOVEVIS_ROW_VORTEX4,
    MOVEVIS_ROW_SWARM1,
    MOVEVIS_ROW_SWARM5A,
    MOVEVIS_ROW_SWARM5B,
    MOVEVIS_ROW_RIPPLE1,
    MOVEVIS_ROW_RIPPLE2,
    MOVEVIS_ROW_RIPPLE3,
    MOVEVIS_ROW_SWARM2,
    MOVEVIS_ROW_SWARM3,
    MOVEVIS_ROW_SWARM4,
    MOVEVIS_ROW_RIBBON_TRAIL,
    MOVEVIS_ROW_RIBBON_ADD,
    MOVEVIS_ROW_TUBE_PAIR1,
    MOVEVIS_ROW_TUBE_PAIR2,
    MOVEVIS_ROW_TUBE_PAIR3,
    MOVEVIS_ROW_TUBE_SINGLE,
    MOVEVIS_ROW_BEAM_STREAM,
    MOVEVIS_ROW_TUBE_AND_BEAM,
    MOVEVIS_ROW_COUNT
};

/* Every row of the driver's program tables that the lifted data left empty (all three callbacks
 * null) gets this program's own: the rows above, and rows past them that end in their first
 * frame and draw nothing. */
void MoveVis_InstallPrograms(void);

/* The end-of-visual reset: both puff groups freed and spiral pool 5 with what lies behind it
 * cleared. */
void MoveVis_ResetPrograms(void);
void MoveVis_SetIdentity(void);
/* Writes the user's origin and the unit vector from it to the target point; the Above form first
 * raises the aim's height to 0 when below. */
void MoveVis_GetAimFromUser(float* x, float* y, float* z, float* dx, float* dy, float* dz);
void MoveVis_GetAimFromUserAbove(float* x, float* y, float* z, float* dx, float* dy, float* dz);

/* The trivial callbacks rows may name. */
void MoveVis_StartNothing(int32_t row, int32_t entry);
void MoveVis_DrawNothing(SceneCamera* camera, int32_t subcode);
int32_t MoveVis_UpdateEndAtOnce(SceneCamera* camera);
/* Returns its first argument unchanged. */
void* MoveVis_ReturnFirst(void* argument);

/* The program callbacks of the first half of the program code. */
void MoveVis_StartWaterProgram(int32_t row, int32_t entry);
int32_t MoveVis_UpdateWaterProgram(SceneCamera* camera);
void MoveVis_DrawWaterProgram(SceneCamera* camera, int32_t subcode);
void MoveVis_StartRibbonProgram1(int32_t row, int32_t entry);
void MoveVis_StartRibbonProgram2(int32_t row, int32_t entry);
void MoveVis_StartRibbonProgram3(int32_t row, int32_t entry);
int32_t MoveVis_UpdateRibbonProgram1(SceneCamera* camera);
int32_t MoveVis_UpdateRibbonProgram2(SceneCamera* camera);
int32_t MoveVis_UpdateRibbonProgram3(SceneCamera* camera);
void MoveVis_StartVortexProgram1(int32_t row, int32_t entry);
void MoveVis_StartVortexProgram2(int32_t row, int32_t entry);
void MoveVis_StartVortexProgram3(int32_t row, int32_t entry);
void MoveVis_StartVortexProgram4(int32_t row, int32_t entry);
int32_t MoveVis_UpdateVortexProgram(SceneCamera* camera);
int32_t MoveVis_UpdateVortexProgram2(SceneCamera* camera);
void MoveVis_DrawVortexProgram(SceneCamera* camera, int32_t subcode);
void MoveVis_StartSwarmProgram1(int32_t row, int32_t entry);
int32_t MoveVis_UpdateSwarmProgram1(SceneCamera* camera);
void MoveVis_DrawSwarmProgram1(SceneCamera* camera, int32_t subcode);
/* One start for both pool-5 programs: it resets the pool and both counters. */
void MoveVis_StartSwarmProgram5(int32_t row, int32_t entry);
int32_t MoveVis_UpdateSwarmProgram5a(SceneCamera* camera);
int32_t MoveVis_UpdateSwarmProgram5b(SceneCamera* camera);
void MoveVis_DrawSwarmProgram5a(SceneCamera* camera, int32_t subcode);
void MoveVis_DrawSwarmProgram5b(SceneCamera* camera, int32_t subcode);
void MoveVis_StartRippleProgram1(int32_t row, int32_t entry);
int32_t MoveVis_UpdateRippleProgram1(SceneCamera* camera);
void MoveVis_DrawRippleProgram1(SceneCamera* camera, int32_t subcode);
void MoveVis_StartRippleProgram2(int32_t row, int32_t entry);
int32_t MoveVis_UpdateRippleProgram2(SceneCamera* camera);

/* The forwarding entries of the effect points. */
void MoveVis_ForwardTargetPoint(Vec3f* out);
void MoveVis_ForwardTargetPoint2(Vec3f* out);
void MoveVis_ForwardUserOrigin(Vec3f* out);
void MoveVis_ForwardUserBodyPoint(Vec3f* out);
float MoveVis_ForwardTargetSize(void);
float MoveVis_ForwardAttackerSize(void);
float MoveVis_ForwardCurrentSize(void);
void MoveVis_ForwardCurrentOrigin(Vec3f* out);
void MoveVis_ForwardCurrentBodyPoint(Vec3f* out);
float MoveVis_ForwardPointSize(void);
void MoveVis_ForwardCurrentVisualOrigin(Vec3f* out);

/* The program callbacks of the second half of the program code. */
void MoveVis_DrawRippleProgram2(SceneCamera* camera, int32_t subcode);
void MoveVis_StartRippleProgram3(int32_t row, int32_t entry);
int32_t MoveVis_UpdateRippleProgram3(SceneCamera* camera);
void MoveVis_DrawRippleProgram3(SceneCamera* camera, int32_t subcode);
void MoveVis_StartSwarmProgram2(int32_t row, int32_t entry);
int32_t MoveVis_UpdateSwarmProgram2(SceneCamera* camera);
void MoveVis_DrawSwarmProgram2(SceneCamera* camera, int32_t subcode);
void MoveVis_StartSwarmProgram3(int32_t row, int32_t entry);
int32_t MoveVis_UpdateSwarmProgram3(SceneCamera* camera);
void MoveVis_DrawSwarmProgram3(SceneCamera* camera, int32_t subcode);
void MoveVis_StartSwarmProgram4(int32_t row, int32_t entry);
int32_t MoveVis_UpdateSwarmProgram4(SceneCamera* camera);
void MoveVis_DrawSwarmProgram4(SceneCamera* camera, int32_t subcode);
void MoveVis_StartRibbonTrail(int32_t row, int32_t entry);
void MoveVis_StartRibbonAdd(int32_t row, int32_t entry);
int32_t MoveVis_UpdateRibbonTrail(SceneCamera* camera);
void MoveVis_DrawRibbonProgram(SceneCamera* camera, int32_t subcode);
void MoveVis_StartTubePair1(int32_t row, int32_t entry);
void MoveVis_StartTubePair2(int32_t row, int32_t entry);
void MoveVis_StartTubePair3(int32_t row, int32_t entry);
void MoveVis_StartTubeSingle(int32_t row, int32_t entry);
int32_t MoveVis_UpdateTubeProgram(SceneCamera* camera);
void MoveVis_DrawTubeProgram(SceneCamera* camera, int32_t subcode);
void MoveVis_StartBeamStream(int32_t row, int32_t entry);
int32_t MoveVis_UpdateBeamStream(SceneCamera* camera);
void MoveVis_DrawBeamProgram(SceneCamera* camera, int32_t subcode);
void MoveVis_StartTubeAndBeam(int32_t row, int32_t entry);
int32_t MoveVis_UpdateTubeAndBeam(SceneCamera* camera);
void MoveVis_DrawTubeAndBeam(SceneCamera* camera, int32_t subcode);

/* ---- Helpers of the effect families ---- */

/* n bytes of the frame's dynamic area for a builder at cmd that writes at most `commands` more
 * commands after it; null, with nothing taken, when the vertices and those commands would not both
 * fit. A builder that gets null skips what it would have drawn with them. */
void* MoveVis_Alloc(DisplayCommand* cmd, uint32_t bytes, uint32_t commands);
/* The command loading the program matrix as the model-view matrix. */
DisplayCommand* MoveVis_EmitProgramMatrix(DisplayCommand* cmd);
/* G_VTX of n vertices into slots 0.. and the triangle pairs, as the builders write them. */
DisplayCommand* MoveVis_EmitVertices(DisplayCommand* cmd, const GfxVertex* v, uint32_t n);
DisplayCommand* MoveVis_EmitTri2(DisplayCommand* cmd, int a, int b, int c, int d, int e, int f);
DisplayCommand* MoveVis_EmitTri1(DisplayCommand* cmd, int a, int b, int c);
/* A call of a material list; nothing when the list is not there. */
DisplayCommand* MoveVis_EmitCall(DisplayCommand* cmd, const DisplayCommand* list);
/* The four one-vertex loads of grid cell (i, j) (rows of `side` vertices) into slots 0-3: (i, j),
 * (i, j + 1), (i + 1, j), (i + 1, j + 1). */
DisplayCommand* MoveVis_EmitCellLoads(DisplayCommand* cmd, const GfxVertex* grid, int side, int i, int j);
/* A texture loaded as one block into tile 7 and drawn from tile 0 (or the pool's tile word). */
typedef struct MoveVisBlockTexture {
    uint64_t image, loadTile, loadTileWord, block, drawTile, drawTileWord;
} MoveVisBlockTexture;
DisplayCommand* MoveVis_EmitBlockTexture(DisplayCommand* cmd, const MoveVisBlockTexture* t,
                                         const void* texture);
/* (0, 0, r) turned by a radians about the x axis, as the console's matrix routines do it. */
void MoveVis_TurnAboutX(float out[3], float a, float r);

/* The pitch of the placement matrix, in degrees, is the 16-bit angle of the arctangent times
 * scale[0] / scale[1]: resident data, zeros until the data images are lifted. */
extern float gPlaceFacingPitchScale[2];
void Mtx_PlaceFacing(FixedMatrix* m, float px, float py, float pz, float tx, float ty, float tz);
void MeshFx_CrossParts(float* outX, float* outY, float* outZ, float ax, float ay, float az, float bx,
                       float by, float bz);
/* Length 0 is taken as 1. */
void Vec3f_NormalizeParts(float* x, float* y, float* z);
float MeshFx_AbsF(float x);

#ifdef __cplusplus
}
#endif
