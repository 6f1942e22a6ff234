#pragma once

/* Single-precision geometry of the mini-games' floor plane (plane vectors are two floats, whatever
 * world axes the caller maps onto them) and a few 4 x 4 matrix builders: an axis rotation, an
 * aligning rotation, the rolling of an object over the floor and a projection onto a plane for
 * flat shadows. Matrices are the game's row-major Mtxf. No state; any game thread. */

#include "game/core/GameMath.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Library data, filled from the cartridge image when the data images are lifted (zeros until then):
 * the factors that turn the callers' angles into radians for RotateAxis and RollMatrix and for
 * AlignAxis, and the square below which a projection direction counts as parallel to the plane. */
extern float gMgMath2DRotationFactor;
extern float gMgMath2DAlignFactor;
extern float gMgMath2DParallelThreshold;

/* A zero axis stays zero: cos on the diagonal. */
void MgMath2D_RotateAxis(Mtxf* out, float angle, float x, float y, float z);
/* The identity for a vertical direction. */
void MgMath2D_AlignAxis(Mtxf* out, float angle, float x, float y, float z);
/* Rolled in place by the horizontal part of the displacement (y up); unchanged without one. */
void MgMath2D_RollMatrix(Mtxf* m, const Vec3f* displacement);
/* 0 when built; 1 and the identity when the direction lies in the plane. */
int32_t MgMath2D_ProjectOntoPlane(Mtxf* out, float dx, float dy, float dz, float px, float py, float pz, float nx,
                                  float ny, float nz);
/* The length before normalising; nothing written for a zero vector. */
float MgMath2D_Normalize(float* x, float* y);
float MgMath2D_Normalize3(float* x, float* y, float* z);
/* The edge a to b turned a quarter turn left, not normalised. */
void MgMath2D_EdgeNormal(float out[2], const float a[2], const float b[2]);
/* Lines p + t d and q + u e: 1 with t and u written, 0 for parallel lines (nothing written). */
int32_t MgMath2D_IntersectLines(const float p[2], const float d[2], float* t, const float q[2], const float e[2],
                                float* u);
/* The vector from the nearest point of the line p + s d to x, and its length (also returned). */
float MgMath2D_PointLineDistance(const float p[2], const float x[2], const float d[2], float offset[2],
                                 float* length);

#ifdef __cplusplus
}
#endif
