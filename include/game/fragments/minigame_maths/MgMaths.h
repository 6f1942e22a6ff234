#pragma once

/* The mini-game maths library: scalar, vector, plane and quaternion helpers in double precision
 * (square roots in single precision, sines and cosines of the float argument, as the mini-games'
 * physics expects), and the camera helpers that turn a scene camera into two float matrices and
 * project points with them. No state of its own: every operation works on the caller's records.
 * Any thread. */

#include "game/graphics/SceneGraph.h"

#include "port/runtime/GameLibrary.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MgVec3 {
    double x, y, z;
} MgVec3;

/* Scalar first. */
typedef struct MgQuat {
    double w, x, y, z;
} MgQuat;

/* Unit normal and distance: the points p with n.p = d. */
typedef struct MgPlane {
    double x, y, z, d;
} MgPlane;

typedef struct MgCamera {
    /* view x projection x scale(64, -64, 1): points into a signed-byte screen range. */
    FloatMatrix point;
    /* view x projection x viewport: points to screen pixels. */
    FloatMatrix screen;
} MgCamera;

/* The overlay's constants, filled from its data image when the data images are lifted (zeros until
 * then); the console address of each in brackets. */
typedef struct MgMathConstants {
    double wrapUpper;          /* 0x87C03D90 */
    double wrapUpperPeriod;    /* 0x87C03D98 */
    double wrapLower;          /* 0x87C03DA0 */
    double wrapLowerPeriod;    /* 0x87C03DA8 */
    double smallLengthSq;      /* 0x87C03DB0 */
    double atanUp;             /* 0x87C03DB8: x = 0, y > 0 */
    double atanDown;           /* 0x87C03DC0: x = 0, y < 0 */
    double atanSteep;          /* 0x87C03DC8: y/x > 1 */
    double atanSteepNegative;  /* 0x87C03DD0: y/x < -1 */
    double atanLeftUp;         /* 0x87C03DD8: added for x < 0, y > 0 */
    double atanLeftDown;       /* 0x87C03DE0: subtracted for x < 0, y <= 0 */
    double negArcSineMinusOne; /* 0x87C03DE8 */
    float viewportDepth;       /* 0x87C04250 */
    double byteLower;          /* 0x87C04258 */
    double byteUpperX;         /* 0x87C04260 */
    double byteUpperY;         /* 0x87C04268 */
} MgMathConstants;

extern MgMathConstants gMgMathConstants;

/* ---- Scalars ----------------------------------------------------------------------------------- */

double MgMath_WrapAngle(double x);
/* b has no effect. */
double MgMath_WrapAngle2(double a, double b);
/* The target itself once within one step of it. */
double MgMath_Approach(double value, double target, double step);
/* 0 for (0, 0). */
double MgMath_Atan2(double y, double x);
double MgMath_NegArcSine(double x);

/* ---- Vectors: out may be an input unless stated ------------------------------------------------ */

MgVec3* MgMath_Vec3Set(MgVec3* out, double x, double y, double z);
MgVec3* MgMath_Vec3Zero(MgVec3* out);
void MgMath_Vec3Sub(MgVec3* out, const MgVec3* a, const MgVec3* b);
void MgMath_Vec3Add(MgVec3* out, const MgVec3* a, const MgVec3* b);
void MgMath_Vec3Mul(MgVec3* out, const MgVec3* a, const MgVec3* b);
double MgMath_Vec3Dot(const MgVec3* a, const MgVec3* b);
/* out must not be a or b. */
void MgMath_Vec3Cross(MgVec3* out, const MgVec3* a, const MgVec3* b);
void MgMath_Vec3Scale(MgVec3* out, const MgVec3* v, double s);
/* Sign bits flipped: 0 becomes -0. */
void MgMath_Vec3Negate(MgVec3* out, const MgVec3* v);
void MgMath_Vec3Lerp(MgVec3* out, const MgVec3* a, const MgVec3* b, double t);
/* n a unit direction. */
void MgMath_Vec3Project(MgVec3* out, const MgVec3* v, const MgVec3* n);
void MgMath_Vec3Reject(MgVec3* out, const MgVec3* v, const MgVec3* n);
double MgMath_Vec3Decompose(const MgVec3* v, const MgVec3* n, MgVec3* along, MgVec3* across);
double MgMath_Vec3LengthSq(const MgVec3* v);
double MgMath_Vec3Length(const MgVec3* v);
double MgMath_Vec3DistanceSq(const MgVec3* a, const MgVec3* b);
double MgMath_Vec3Distance(const MgVec3* a, const MgVec3* b);
/* The zero vector for a squared length at or below the small-length threshold. */
void MgMath_Vec3SetLength(MgVec3* out, const MgVec3* v, double s);
void MgMath_Vec3ToFloat(Vec3f* out, const MgVec3* v);

/* ---- Planes ------------------------------------------------------------------------------------ */

void MgMath_PlaneSet(MgPlane* plane, double nx, double ny, double nz, double d);
/* Signed: positive on the normal's side. */
double MgMath_PlaneDistance(const MgPlane* plane, const MgVec3* p);
void MgMath_PlaneProjectPoint(const MgPlane* plane, const MgVec3* p, MgVec3* out);

/* ---- Quaternions: out may be an input; a zero quaternion is never normalised or inverted ------ */

void MgMath_QuatSet(MgQuat* q, double w, double x, double y, double z);
void MgMath_QuatIdentity(MgQuat* q);
void MgMath_QuatCopy(MgQuat* out, const MgQuat* q);
void MgMath_QuatAdd(MgQuat* out, const MgQuat* a, const MgQuat* b);
void MgMath_QuatSub(MgQuat* out, const MgQuat* a, const MgQuat* b);
/* The Hamilton product a (x) b. */
void MgMath_QuatMultiply(MgQuat* out, const MgQuat* a, const MgQuat* b);
double MgMath_QuatDot(const MgQuat* a, const MgQuat* b);
double MgMath_QuatLength(const MgQuat* q);
void MgMath_QuatNormalize(MgQuat* out, const MgQuat* q);
void MgMath_QuatConjugate(MgQuat* out, const MgQuat* q);
void MgMath_QuatInverse(MgQuat* out, const MgQuat* q);
/* Not normalised. */
void MgMath_QuatLerp(MgQuat* out, const MgQuat* a, const MgQuat* b, double t);
/* The axis is used as it is. */
void MgMath_QuatFromAxisAngle(MgQuat* out, const MgVec3* axis, double angle);
/* Radians; x is applied first, then y, then z. */
void MgMath_QuatFromEulerVec(MgQuat* out, const MgVec3* angles);
void MgMath_QuatFromEuler(MgQuat* out, double x, double y, double z);
/* v rotated by the unit quaternion q. */
void MgMath_QuatRotate(MgVec3* out, const MgVec3* v, const MgQuat* q);
/* v rotated by the inverse of q (normalised first). */
void MgMath_QuatRotateInverse(MgVec3* out, const MgVec3* v, const MgQuat* q);
/* q turned by the rotation vector r (an angular velocity times the step). */
void MgMath_QuatRotateByVector(MgQuat* q, const MgVec3* r);
/* The turn from unit vector a toward b, scaled by t; a unit quaternion only for perpendicular or
 * opposite a and b (opposite ones turn half a turn about an axis across a). */
void MgMath_QuatBetweenScaled(MgQuat* out, const MgVec3* a, const MgVec3* b, double t);
void MgMath_QuatBetween(MgQuat* out, const MgVec3* a, const MgVec3* b);
void MgMath_QuatToMatrix(const MgQuat* q, FloatMatrix out);
void MgMath_QuatRightVector(const MgQuat* q, MgVec3* out);
void MgMath_QuatUpVector(const MgQuat* q, MgVec3* out);
void MgMath_QuatForwardVector(const MgQuat* q, MgVec3* out);

/* ---- Cameras ----------------------------------------------------------------------------------- */

/* The first camera node of the tree, depth first; null when it has none. */
SceneCamera* MgCam_FindNode(SceneNode* root);

void MgCam_UpdateMatrices(MgCamera* camera, const SceneCamera* node);
/* Through the screen matrix, divided by w. */
void MgCam_ProjectPoint(const MgCamera* camera, const Vec3f* p, Vec3f* out);
float MgCam_ProjectedScale(const MgCamera* camera, const Vec3f* p);
/* Through the point matrix, each axis clamped to -127..127 (not a number: -127). */
void MgCam_ProjectToScreenBytes(const MgCamera* camera, const Vec3f* p, int8_t out[2]);

#ifdef __cplusplus
}
#endif
