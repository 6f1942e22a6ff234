/*
 * Supplies matrix, vector, random number and small memory routines with C linkage. Matrices are
 * built in float with points as row vectors, so translation sits in row 3, and most fixed-point
 * variants run the float builder on a temporary and convert the result. Angles are taken in
 * degrees. The random routines share one static seed without a lock; the rest keep no state here.
 */
#include "port/runtime/GameLibrary.h"
#include "port/runtime/BlockExpander.h"
#include "port/runtime/ConsoleLibrary.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// Until a seed is set, every run yields the same sequence.
std::uint32_t sSeed = 174823885u;

void Identity(FloatMatrix m) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            m[i][j] = i == j ? 1.0f : 0.0f;
        }
    }
}

void ScaleAll(FloatMatrix m, float scale) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            m[i][j] *= scale;
        }
    }
}

float Length(float x, float y, float z) {
    return std::sqrt(x * x + y * y + z * z);
}

// Directions of the look-at lights: at most 127, no lower limit, then toward zero.
std::int8_t LightDirection(float component) {
    // Only the upper side needs a clamp: 1.0 gives 128 and becomes 127, while -1.0 gives -128,
    // which a signed byte holds. Components are expected to come from unit vectors.
    float v = component * 128.0f;
    if (v > 127.0f) {
        v = 127.0f;
    }
    return static_cast<std::int8_t>(static_cast<int>(v));
}

// Lets a float builder fill a temporary matrix, then writes the fixed form. The output is
// untouched until the builder is done, so a builder may still read from it.
template <typename F>
void ToFixed(FixedMatrix* out, F&& build) {
    FloatMatrix m;
    build(m);
    Mtx_FloatToFixed(m, out);
}

} // namespace

extern "C" {

void Mtx_IdentityF(FloatMatrix m) {
    Identity(m);
}

void Mtx_Identity(FixedMatrix* m) {
    ToFixed(m, [](FloatMatrix f) { Identity(f); });
}

void Mtx_MulF(const FloatMatrix a, const FloatMatrix b, FloatMatrix out) {
    // The product is collected in a local so that out may be the same matrix as a or b. With row
    // vectors, a is applied to a point before b.
    FloatMatrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a[i][k] * b[k][j];
            }
            r[i][j] = sum;
        }
    }
    std::memcpy(out, r, sizeof r);
}

void Mtx_Mul(const FixedMatrix* a, const FixedMatrix* b, FixedMatrix* out) {
    FloatMatrix fa;
    FloatMatrix fb;
    Mtx_FixedToFloat(a, fa);
    Mtx_FixedToFloat(b, fb);
    ToFixed(out, [&](FloatMatrix f) { Mtx_MulF(fa, fb, f); });
}

// Treats the point as having a fourth component of 1 and computes no divide, so it suits matrices
// without perspective. The inputs are copies, so the outputs may point at the caller's own
// coordinates.
void Mtx_TransformPointF(const FloatMatrix m, float x, float y, float z, float* outX, float* outY, float* outZ) {
    *outX = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
    *outY = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
    *outZ = x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2];
}

// Maps each range to -1..1: with left 0 and right 320, m[0][0] is 1/160 and m[3][0] is -1, so x =
// 320 lands on 1. Opposite bounds must differ. The scale multiplies all sixteen elements, m[3][3]
// too.
void Mtx_OrthoF(FloatMatrix m, float left, float right, float bottom, float top, float nearZ, float farZ, float scale) {
    Identity(m);
    m[0][0] = 2.0f / (right - left);
    m[1][1] = 2.0f / (top - bottom);
    m[2][2] = -2.0f / (farZ - nearZ);
    m[3][0] = -(right + left) / (right - left);
    m[3][1] = -(top + bottom) / (top - bottom);
    m[3][2] = -(farZ + nearZ) / (farZ - nearZ);
    m[3][3] = 1.0f;
    ScaleAll(m, scale);
}

void Mtx_Ortho(FixedMatrix* m, float left, float right, float bottom, float top, float nearZ, float farZ, float scale) {
    ToFixed(m, [&](FloatMatrix f) { Mtx_OrthoF(f, left, right, bottom, top, nearZ, farZ, scale); });
}

void Mtx_PerspectiveF(FloatMatrix m, std::uint16_t* normalisation, float fovy, float aspect, float nearZ, float farZ,
                      float scale) {
    const float radians = static_cast<float>(static_cast<double>(fovy) * 0.017453292222222222);
    const float half = radians / 2.0f;
    // Cotangent of half the field of view: 90 degrees gives 1.
    const float t = static_cast<float>(std::cos(static_cast<double>(half)) / std::sin(static_cast<double>(half)));
    Identity(m);
    m[0][0] = t / aspect;
    m[1][1] = t;
    m[2][2] = (nearZ + farZ) / (nearZ - farZ);
    // Puts -z into the fourth component, so after the divide a point at -nearZ gets depth -1 and
    // one at -farZ gets 1.
    m[2][3] = -1.0f;
    m[3][2] = 2.0f * nearZ * farZ / (nearZ - farZ);
    m[3][3] = 0.0f;
    ScaleAll(m, scale);
    if (normalisation != nullptr) {
        const float sum = nearZ + farZ;
        if (sum <= 2.0f) {
            *normalisation = 0xFFFF;
        } else {
            // The factor is 131072 / (near + far), cut to an integer: 10 and 1000 give 129. Sums
            // up to 2 are handled above because the quotient would reach 65536 and no longer fit
            // 16 bits; very large sums would give 0 and are raised to 1.
            const auto quotient = static_cast<std::uint32_t>(131072.0f / sum);
            *normalisation = (quotient & 0xFFFF) == 0 ? 1 : static_cast<std::uint16_t>(quotient);
        }
    }
}

void Mtx_Perspective(FixedMatrix* m, std::uint16_t* normalisation, float fovy, float aspect, float nearZ, float farZ,
                     float scale) {
    ToFixed(m, [&](FloatMatrix f) { Mtx_PerspectiveF(f, normalisation, fovy, aspect, nearZ, farZ, scale); });
}

void Mtx_RotateF(FloatMatrix m, float angle, float x, float y, float z) {
    // Normalises the by-value copies, so the caller's axis is unchanged. The axis must not be
    // zero, as its length is a divisor. Turning 90 degrees about z takes (1, 0, 0) to (0, 1, 0).
    Math_Normalize3F(&x, &y, &z);
    const float radians = angle * kDegreesToRadians;
    const float sn = port_sinf(radians);
    const float cs = port_cosf(radians);
    Identity(m);
    m[0][0] = (1.0f - x * x) * cs + x * x;
    m[1][1] = (1.0f - y * y) * cs + y * y;
    m[2][2] = (1.0f - z * z) * cs + z * z;
    m[0][1] = x * y * (1.0f - cs) + sn * z;
    m[1][0] = x * y * (1.0f - cs) - sn * z;
    m[0][2] = x * z * (1.0f - cs) - sn * y;
    m[2][0] = x * z * (1.0f - cs) + sn * y;
    m[1][2] = y * z * (1.0f - cs) + sn * x;
    m[2][1] = y * z * (1.0f - cs) - sn * x;
}

void Mtx_Rotate(FixedMatrix* m, float angle, float x, float y, float z) {
    ToFixed(m, [&](FloatMatrix f) { Mtx_RotateF(f, angle, x, y, z); });
}

// Equals the product of Mtx_RotateF about x by roll, about y by pitch and about z by yaw, applied
// to a point in that order.
void Mtx_RotateRPYF(FloatMatrix m, float roll, float pitch, float yaw) {
    const float r = roll * kDegreesToRadians;
    const float p = pitch * kDegreesToRadians;
    const float h = yaw * kDegreesToRadians;
    const float sr = port_sinf(r), cr = port_cosf(r);
    const float sp = port_sinf(p), cp = port_cosf(p);
    const float sy = port_sinf(h), cy = port_cosf(h);
    Identity(m);
    m[0][0] = cp * cy;
    m[0][1] = cp * sy;
    m[0][2] = -sp;
    m[1][0] = sr * sp * cy - cr * sy;
    m[1][1] = sr * sp * sy + cr * cy;
    m[1][2] = sr * cp;
    m[2][0] = cr * sp * cy + sr * sy;
    m[2][1] = cr * sp * sy - sr * cy;
    m[2][2] = cr * cp;
}

void Mtx_RotateRPY(FixedMatrix* m, float roll, float pitch, float yaw) {
    ToFixed(m, [&](FloatMatrix f) { Mtx_RotateRPYF(f, roll, pitch, yaw); });
}

void Mtx_ScaleF(FloatMatrix m, float x, float y, float z) {
    Identity(m);
    m[0][0] = x;
    m[1][1] = y;
    m[2][2] = z;
}

void Mtx_Scale(FixedMatrix* m, float x, float y, float z) {
    ToFixed(m, [&](FloatMatrix f) { Mtx_ScaleF(f, x, y, z); });
}

void Mtx_TranslateF(FloatMatrix m, float x, float y, float z) {
    Identity(m);
    m[3][0] = x;
    m[3][1] = y;
    m[3][2] = z;
}

void Mtx_Translate(FixedMatrix* m, float x, float y, float z) {
    ToFixed(m, [&](FloatMatrix f) { Mtx_TranslateF(f, x, y, z); });
}

void Mtx_LookAtReflectF(FloatMatrix m, LookAtRecord* record, float eyeX, float eyeY, float eyeZ, float targetX,
                        float targetY, float targetZ, float upX, float upY, float upZ) {
    Identity(m);
    float lookX = targetX - eyeX;
    float lookY = targetY - eyeY;
    float lookZ = targetZ - eyeZ;
    // The negative factor makes the vector point from target to eye, so the view looks down -z.
    // Eye and target must differ.
    const float inverse = -1.0f / Length(lookX, lookY, lookZ);
    lookX *= inverse;
    lookY *= inverse;
    lookZ *= inverse;

    // Cross product of up and the backward vector; up must not be parallel to the line of sight,
    // or its length is zero.
    float rightX = upY * lookZ - upZ * lookY;
    float rightY = upZ * lookX - upX * lookZ;
    float rightZ = upX * lookY - upY * lookX;
    Math_Normalize3F(&rightX, &rightY, &rightZ);

    // Up is derived again from the other two axes, so the caller's up need not be perpendicular to
    // the view.
    float upX2 = lookY * rightZ - lookZ * rightY;
    float upY2 = lookZ * rightX - lookX * rightZ;
    float upZ2 = lookX * rightY - lookY * rightX;
    Math_Normalize3F(&upX2, &upY2, &upZ2);

    // The axes fill the columns, and row 3 moves the eye to the origin. With the eye at (0, 0,
    // 10), target at the origin and up along y, the axes are unit vectors and m[3][2] is -10.
    m[0][0] = rightX;
    m[1][0] = rightY;
    m[2][0] = rightZ;
    m[3][0] = -(eyeX * rightX + eyeY * rightY + eyeZ * rightZ);
    m[0][1] = upX2;
    m[1][1] = upY2;
    m[2][1] = upZ2;
    m[3][1] = -(eyeX * upX2 + eyeY * upY2 + eyeZ * upZ2);
    m[0][2] = lookX;
    m[1][2] = lookY;
    m[2][2] = lookZ;
    m[3][2] = -(eyeX * lookX + eyeY * lookY + eyeZ * lookZ);
    m[0][3] = 0.0f;
    m[1][3] = 0.0f;
    m[2][3] = 0.0f;
    m[3][3] = 1.0f;

    const std::uint8_t colors[2][3] = {{0, 0, 0}, {0, 0x80, 0}};
    // Light 0 carries the right axis and light 1 the up axis, both in the caller's space.
    const float directions[2][3] = {{rightX, rightY, rightZ}, {upX2, upY2, upZ2}};
    for (int i = 0; i < 2; ++i) {
        LookAtLight& light = record->light[i];
        for (int c = 0; c < 3; ++c) {
            light.color[c] = colors[i][c];
            light.colorCopy[c] = colors[i][c];
            light.direction[c] = LightDirection(directions[i][c]);
        }
        light.pad0 = light.pad1 = light.pad2 = 0;
    }
}

void Mtx_LookAtReflect(FixedMatrix* m, LookAtRecord* record, float eyeX, float eyeY, float eyeZ, float targetX,
                       float targetY, float targetZ, float upX, float upY, float upZ) {
    ToFixed(m, [&](FloatMatrix f) {
        Mtx_LookAtReflectF(f, record, eyeX, eyeY, eyeZ, targetX, targetY, targetZ, upX, upY, upZ);
    });
}

// Divides in place with no test for zero length, so callers must pass a nonzero vector.
void Math_Normalize3F(float* x, float* y, float* z) {
    const float length = Length(*x, *y, *z);
    *x /= length;
    *y /= length;
    *z /= length;
}

// Elements must lie within the signed 16.16 range, about -32768 to 32768, because converting a
// larger float to a 32-bit integer is undefined.
void Mtx_FloatToFixed(const FloatMatrix m, FixedMatrix* out) {
    for (int i = 0; i < 8; ++i) {
        const int e0 = 2 * i;
        const int e1 = 2 * i + 1;
        // Truncation toward zero of v x 65536, as a signed 32-bit value.
        const auto v0 = static_cast<std::uint32_t>(static_cast<std::int32_t>(m[e0 / 4][e0 % 4] * 65536.0f));
        const auto v1 = static_cast<std::uint32_t>(static_cast<std::int32_t>(m[e1 / 4][e1 % 4] * 65536.0f));
        // Words 0 to 7 hold the integer halves of two neighbouring elements, words 8 to 15 their
        // fractions. The pair 1.5 and -0.25 is 0x00018000 and 0xFFFFC000, stored as 0x0001FFFF and
        // 0x8000C000.
        out->m[i] = (v0 & 0xFFFF0000u) | (v1 >> 16);
        out->m[8 + i] = (v0 << 16) | (v1 & 0xFFFFu);
    }
}

void Mtx_FixedToFloat(const FixedMatrix* m, FloatMatrix out) {
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t integer = m->m[i];
        const std::uint32_t fraction = m->m[8 + i];
        // Rejoins the halves before the signed cast, so the sign comes from the integer half.
        // Values needing more than 24 significant bits are rounded by the float.
        const auto v0 = static_cast<std::int32_t>((integer & 0xFFFF0000u) | (fraction >> 16));
        const auto v1 = static_cast<std::int32_t>((integer << 16) | (fraction & 0xFFFFu));
        out[(2 * i) / 4][(2 * i) % 4] = static_cast<float>(v0) * (1.0f / 65536.0f);
        out[(2 * i + 1) / 4][(2 * i + 1) % 4] = static_cast<float>(v1) * (1.0f / 65536.0f);
    }
}

std::uint32_t Random_LibNext(void) {
    // Unsigned arithmetic wraps at 32 bits, and the shift keeps results below 2^30. Seed 0 gives
    // 1, then 10, then 451. The seed's top two bits drop out in the multiplication by 4.
    sSeed = ((4u * sSeed + 3u) * (4u * sSeed + 2u)) >> 2;
    return sSeed;
}

void Random_LibSetSeed(std::uint32_t seed) {
    sSeed = seed;
}

std::uint32_t Random_LibGetSeed(void) {
    return sSeed;
}

void Decomp_ExpandBlock(const void* block, void* output) {
    Port::ExpandBlock(static_cast<const std::uint8_t*>(block), static_cast<std::uint8_t*>(output));
}

float Math_AbsF(float value) {
    // Clearing the sign bit also turns -0 into +0 and needs no comparison, so NaN passes through
    // as NaN.
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(value) & 0x7FFFFFFFu);
}

void Mem_CopyWords8(void* destination, const void* source) {
    // Copies eight 32-bit words; the two areas must not overlap.
    std::memcpy(destination, source, 32);
}

} // extern "C"
