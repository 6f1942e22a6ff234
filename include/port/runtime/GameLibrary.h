#pragma once

/* The console library's matrix routines, random numbers and block expansion, as the game's code
 * calls them. Float matrices are row-major m[row][column], points are row vectors multiplied on
 * the left and the translation is row 3. Angles are in degrees. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The 16 entries as signed 16.16 values: word i (0..7) holds the integer halves of entries 2i
 * (upper 16 bits) and 2i + 1 (lower), word 8 + i their fraction halves the same way. */
typedef struct FixedMatrix {
    uint32_t m[16];
} FixedMatrix;

/* One light of the look-at record; the last four bytes are not written. */
typedef struct LookAtLight {
    uint8_t color[3];
    uint8_t pad0;
    uint8_t colorCopy[3];
    uint8_t pad1;
    int8_t direction[3];
    uint8_t pad2;
    uint8_t unused[4];
} LookAtLight;

typedef struct LookAtRecord {
    LookAtLight light[2];
} LookAtRecord;

typedef float FloatMatrix[4][4];

void Mtx_IdentityF(FloatMatrix m);
void Mtx_Identity(FixedMatrix* m);
void Mtx_MulF(const FloatMatrix a, const FloatMatrix b, FloatMatrix out);
void Mtx_Mul(const FixedMatrix* a, const FixedMatrix* b, FixedMatrix* out);
void Mtx_TransformPointF(const FloatMatrix m, float x, float y, float z, float* outX, float* outY, float* outZ);
void Mtx_OrthoF(FloatMatrix m, float left, float right, float bottom, float top, float nearZ, float farZ, float scale);
void Mtx_Ortho(FixedMatrix* m, float left, float right, float bottom, float top, float nearZ, float farZ, float scale);
/* normalisation may be null. */
void Mtx_PerspectiveF(FloatMatrix m, uint16_t* normalisation, float fovy, float aspect, float nearZ, float farZ,
                      float scale);
void Mtx_Perspective(FixedMatrix* m, uint16_t* normalisation, float fovy, float aspect, float nearZ, float farZ,
                     float scale);
void Mtx_RotateF(FloatMatrix m, float angle, float x, float y, float z);
void Mtx_Rotate(FixedMatrix* m, float angle, float x, float y, float z);
void Mtx_RotateRPYF(FloatMatrix m, float roll, float pitch, float yaw);
void Mtx_RotateRPY(FixedMatrix* m, float roll, float pitch, float yaw);
void Mtx_ScaleF(FloatMatrix m, float x, float y, float z);
void Mtx_Scale(FixedMatrix* m, float x, float y, float z);
void Mtx_TranslateF(FloatMatrix m, float x, float y, float z);
void Mtx_Translate(FixedMatrix* m, float x, float y, float z);
void Mtx_LookAtReflectF(FloatMatrix m, LookAtRecord* record, float eyeX, float eyeY, float eyeZ, float targetX,
                        float targetY, float targetZ, float upX, float upY, float upZ);
void Mtx_LookAtReflect(FixedMatrix* m, LookAtRecord* record, float eyeX, float eyeY, float eyeZ, float targetX,
                       float targetY, float targetZ, float upX, float upY, float upZ);

void Math_Normalize3F(float* x, float* y, float* z);
void Mtx_FloatToFixed(const FloatMatrix m, FixedMatrix* out);
void Mtx_FixedToFloat(const FixedMatrix* m, FloatMatrix out);

uint32_t Random_LibNext(void);
void Random_LibSetSeed(uint32_t seed);
uint32_t Random_LibGetSeed(void);

/* Expands a compressed block into the buffer, which must hold its expanded size. */
void Decomp_ExpandBlock(const void* block, void* output);

float Math_AbsF(float value);
/* Copies eight 32-bit words. */
void Mem_CopyWords8(void* destination, const void* source);

#ifdef __cplusplus
}
#endif
