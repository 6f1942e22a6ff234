#pragma once

/* The game's math: vectors of floats and shorts, 4 x 4 float matrices and their fixed-point form,
 * 16-bit angles read from the sine table, distances and polar offsets, stepping toward targets and
 * a packed bit-field reader. Plain functions on the caller's records: nothing allocates, locks or
 * keeps state, and any game thread may call them.
 *
 * Matrices are row-major (m[row][column]); points are row vectors multiplied from the left, so
 * rows 0 to 2 are the images of the axes and row 3 is the translation. Angles are 0x10000 a turn;
 * only their top 12 bits select a table entry. */

#include "port/runtime/GameLibrary.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Vec3f {
    float x, y, z;
} Vec3f;

/* Coordinates, or three angles. */
typedef struct Vec3s {
    int16_t x, y, z;
} Vec3s;

typedef struct Mtxf {
    float m[4][4];
} Mtxf;

/* ---- Resident data: filled from the cartridge image when the data images are lifted ---------- */

/* Entry i: the sine of i / 4096 of a turn. Two symbols of the image lie here one after the other:
 * the first 1,024 entries, then the 4,096 from which the cosine is read. */
#define SINE_TABLE_ENTRIES 5120
extern float gSineTable[SINE_TABLE_ENTRIES];

/* The defaults of new scene objects: the position, a pair of which the first is the scale, and
 * the rotation beside them. */
extern Vec3f gDefaultPosition;
extern Vec3f gDefaultScale[2];
extern Vec3s gDefaultRotation;

/* ---- Vectors: each returns the destination, which may be an operand ------------------------- */

Vec3f* Vec3f_Set(Vec3f* v, float x, float y, float z);
Vec3f* Vec3f_Add(Vec3f* dst, const Vec3f* src);
Vec3f* Vec3f_Sum(Vec3f* dst, const Vec3f* a, const Vec3f* b);
Vec3f* Vec3f_Sub(Vec3f* dst, const Vec3f* src);
Vec3f* Vec3f_Diff(Vec3f* dst, const Vec3f* a, const Vec3f* b);
/* The short forms wrap modulo 2^16. */
Vec3s* Vec3s_Set(Vec3s* v, int16_t x, int16_t y, int16_t z);
Vec3s* Vec3s_Add(Vec3s* dst, const Vec3s* src);
Vec3s* Vec3s_Sum(Vec3s* dst, const Vec3s* a, const Vec3s* b);
Vec3s* Vec3s_Sub(Vec3s* dst, const Vec3s* src);
Vec3s* Vec3s_Diff(Vec3s* dst, const Vec3s* a, const Vec3s* b);
Vec3f* Vec3s_ToVec3f(Vec3f* dst, const Vec3s* src);
/* Rounds half away from zero; 0 stays 0. */
Vec3s* Vec3f_ToVec3s(Vec3s* dst, const Vec3f* src);
Vec3f* Vec3f_Cross(Vec3f* dst, const Vec3f* a, const Vec3f* b);
/* No guard: a zero vector gives non-finite components. */
Vec3f* Vec3f_Normalize(Vec3f* v);
/* (b - a) x (c - b), not normalised. */
Vec3f* Vec3f_PlaneNormal(Vec3f* dst, const Vec3f* a, const Vec3f* b, const Vec3f* c);

/* ---- Matrices ---------------------------------------------------------------------------------- */

void Mtxf_Copy(Mtxf* dst, const Mtxf* src);
void Mtxf_Identity(Mtxf* m);
void Mtxf_Translate(Mtxf* m, const Vec3f* t);
/* dst = a . b for affine matrices (column 3 of both taken as 0, 0, 0, 1); dst may be a, not b. */
void Mtxf_Multiply(Mtxf* dst, const Mtxf* a, const Mtxf* b);
/* Rows 0, 1, 2 of src (all four columns) times s.x, s.y, s.z; row 3 copied. */
void Mtxf_Scale(Mtxf* dst, const Mtxf* src, const Vec3f* s);
/* The lengths of rows 0, 1 and 2: the scale along each axis. */
void Mtxf_GetRowLengths(const Mtxf* m, Vec3f* out);
/* v <- v . M + row 3, each component truncated back into the short. */
void Mtxf_TransformVec3s(const Mtxf* m, Vec3s* v);
/* Each element as trunc(e x 65536) (0x80000000 when out of range): integer halves in words 0-7,
 * fraction halves in words 8-15, two elements a word. */
void Mtxf_ToFixedMatrix(FixedMatrix* dst, const Mtxf* src);

/* The rotation Rzxy of the angles, row 3 = t. */
void Mtxf_FromTranslationRotation(Mtxf* m, const Vec3f* t, const Vec3s* r);
/* Rzxy transposed, row 3 = t turned by it. */
void Mtxf_FromRotatedTranslation(Mtxf* m, const Vec3f* t, const Vec3s* r);
/* The same transform for column vectors: Rzxy transposed, t in column 3, row 3 = (0, 0, 0, 1). */
void Mtxf_FromVec3sPose(Mtxf* m, const Vec3s* t, const Vec3s* r);
/* The rows of Rxyz times s.x, s.y, s.z; row 3 = t. */
void Mtxf_FromScaledRotationXyz(Mtxf* m, const Vec3f* t, const Vec3s* r, const Vec3f* s);
/* Rxyz unscaled; row 3 = t scaled component by component. */
void Mtxf_FromRotationXyzScaledTranslation(Mtxf* m, const Vec3f* t, const Vec3s* r, const Vec3f* s);
/* A view matrix from the eye toward the target, rolled about the line of sight. */
void Mtxf_LookAt(Mtxf* m, const Vec3f* eye, const Vec3f* target, uint16_t roll);
/* Faces the camera of the view with the parent's scale (times scale), at pos in the parent. */
void Mtxf_Billboard(Mtxf* m, const Mtxf* view, const Mtxf* parent, const Vec3f* pos, float scale);
/* y follows the normal up (normalised in place), turned by yaw about it, at pos. */
void Mtxf_AlignToNormal(Mtxf* m, Vec3f* up, const Vec3f* pos, uint16_t yaw);
/* A joint's matrix that faces the camera of the view, inside the parent. */
void Mtxf_JointBillboard(Mtxf* m, const Vec3f* t, const Vec3s* r, const Vec3f* s, const Mtxf* view,
                         const Mtxf* parent);

/* ---- Angles, distances and stepping ------------------------------------------------------------ */

float Math_SinS(uint16_t angle);
float Math_CosS(uint16_t angle);
/* The distance from one point to the other, its pitch and its yaw. */
void Vec3f_GetDistAndAngles(const Vec3f* from, const Vec3f* to, float* outDist, int16_t* outPitch,
                            int16_t* outYaw);
/* out = from + dist along the direction (pitch, yaw). */
void Vec3f_AddPolar(const Vec3f* from, Vec3f* out, uint16_t pitch, uint16_t yaw, float dist);
/* The angle held within range of ref the short way round; the caller keeps the low 16 bits. */
int32_t Math_ClampAngleAround(int32_t ref, int32_t angle, int32_t range);
/* Toward the target by up or down, never past it. */
int32_t Math_StepInt(int32_t current, int32_t target, int32_t up, int32_t down);
float Math_StepFloat(float current, float target, float up, float down);
/* Field index of width bits (12 or 16) of a stream of host-order 16-bit units read most
 * significant bit first, sign-extended; 0 for widths outside 1..16 and negative indexes. */
int32_t Bits_ReadPackedField(const uint16_t* data, int32_t index, int32_t width);
/* Stores the value truncated toward zero and returns the fraction. */
float Math_SplitFloat(float* out, float value);

#ifdef __cplusplus
}
#endif
