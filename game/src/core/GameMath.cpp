/*
 * Provides the game's vector, matrix and angle arithmetic on plain structs. Angles are 16-bit with
 * 65536 to the full turn, and sines and cosines come from gSineTable, which starts as zeros and
 * must be loaded before a rotation is built. Matrices apply to row vectors, with the translation
 * in row 3 and column 3 as 0, 0, 0, 1; Mtxf_FromVec3sPose is the exception and builds the
 * transposed layout. The builders draw on two rotation orders, Rzxy and Rxyz, which are not
 * interchangeable.
 */
#include "game/core/GameMath.h"

#include "game/core/Arctangent.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// Index: 1. resident data and helpers / 2. vectors / 3. matrices / 4. rotation builders /
// 5. camera-facing matrices / 6. angles, distances and stepping

// ---- 1. Resident data and helpers ------------------------------------------------------------------
float gSineTable[SINE_TABLE_ENTRIES] = {};
Vec3f gDefaultPosition = {};
Vec3f gDefaultScale[2] = {};
Vec3s gDefaultRotation = {};

namespace {

// The console's float-to-word conversion: toward zero, 0x80000000 for NaN and out of range.
std::int32_t TruncToWord(float value) {
    // The upper bound is exclusive because 2147483647 has no float of its own and would round up
    // to 2147483648. NaN fails both comparisons and so reaches the fallback; the plain cast would
    // be undefined for it and for values out of range.
    if (value >= -2147483648.0f && value < 2147483648.0f) {
        return static_cast<std::int32_t>(value);
    }
    return INT32_MIN;
}

std::int16_t TruncToShort(float value) {
    // Keeps the low 16 bits: 40000.0 becomes -25536, and a value that does not fit a word becomes
    // 0.
    return static_cast<std::int16_t>(TruncToWord(value));
}

std::int16_t Wrap(std::int32_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

float Sin(std::uint16_t angle) {
    // Drops the low 4 bits, so 16 neighbouring angles share one of the 4096 entries of a turn.
    return gSineTable[angle >> 4];
}

float Cos(std::uint16_t angle) {
    // A quarter turn is 1024 entries further on. The index reaches 4095 + 1024 = 5119, so the
    // table must run a quarter turn past the full one.
    return gSineTable[(angle >> 4) + 1024];
}

struct Trig {
    float sx, cx, sy, cy, sz, cz;
};

Trig TrigOf(const Vec3s* r) {
    const auto x = static_cast<std::uint16_t>(r->x);
    const auto y = static_cast<std::uint16_t>(r->y);
    const auto z = static_cast<std::uint16_t>(r->z);
    return {Sin(x), Cos(x), Sin(y), Cos(y), Sin(z), Cos(z)};
}

using Rows = float[3][3];

// For a row vector this turns about z first, then x, then y. With y = 0x4000 and the others 0, row
// 2 becomes (1, 0, 0): the z axis swings to +x.
void Rzxy(const Vec3s* r, Rows out) {
    const Trig t = TrigOf(r);
    out[0][0] = t.cy * t.cz + t.sx * t.sy * t.sz;
    out[0][1] = t.cx * t.sz;
    out[0][2] = t.sx * t.cy * t.sz - t.sy * t.cz;
    out[1][0] = t.sx * t.sy * t.cz - t.cy * t.sz;
    out[1][1] = t.cx * t.cz;
    out[1][2] = t.sy * t.sz + t.sx * t.cy * t.cz;
    out[2][0] = t.cx * t.sy;
    out[2][1] = -t.sx;
    out[2][2] = t.cx * t.cy;
}

// Turns about x first, then y, then z, so the same angles in general give a different matrix from
// Rzxy.
void Rxyz(const Vec3s* r, Rows out) {
    const Trig t = TrigOf(r);
    out[0][0] = t.cy * t.cz;
    out[0][1] = t.cy * t.sz;
    out[0][2] = -t.sy;
    out[1][0] = t.sx * t.sy * t.cz - t.cx * t.sz;
    out[1][1] = t.sx * t.sy * t.sz + t.cx * t.cz;
    out[1][2] = t.sx * t.cy;
    out[2][0] = t.cx * t.sy * t.cz + t.sx * t.sz;
    out[2][1] = t.cx * t.sy * t.sz - t.sx * t.cz;
    out[2][2] = t.cx * t.cy;
}

void SetColumn3(Mtxf* m) {
    m->m[0][3] = 0.0f;
    m->m[1][3] = 0.0f;
    m->m[2][3] = 0.0f;
    m->m[3][3] = 1.0f;
}

void SetRow3(Mtxf* m, float x, float y, float z) {
    m->m[3][0] = x;
    m->m[3][1] = y;
    m->m[3][2] = z;
}

float RowLength(const Mtxf* m, int row) {
    const float* r = m->m[row];
    return std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
}

float Dot(const Vec3f& a, const Vec3f& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Times 1 / length, as the view builder does it.
Vec3f ScaledToUnit(const Vec3f& v) {
    // v must not be zero, since infinity times 0 gives NaN. Vec3f_Normalize divides instead, and
    // the two can differ in the last bit.
    const float k = 1.0f / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x * k, v.y * k, v.z * k};
}

Vec3f Cross(const Vec3f& a, const Vec3f& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

extern "C" {

// ---- 2. Vectors ----------------------------------------------------------------------------------
Vec3f* Vec3f_Set(Vec3f* v, float x, float y, float z) {
    v->x = x;
    v->y = y;
    v->z = z;
    return v;
}

Vec3f* Vec3f_Add(Vec3f* dst, const Vec3f* src) {
    return Vec3f_Set(dst, dst->x + src->x, dst->y + src->y, dst->z + src->z);
}

Vec3f* Vec3f_Sum(Vec3f* dst, const Vec3f* a, const Vec3f* b) {
    return Vec3f_Set(dst, a->x + b->x, a->y + b->y, a->z + b->z);
}

Vec3f* Vec3f_Sub(Vec3f* dst, const Vec3f* src) {
    return Vec3f_Set(dst, dst->x - src->x, dst->y - src->y, dst->z - src->z);
}

Vec3f* Vec3f_Diff(Vec3f* dst, const Vec3f* a, const Vec3f* b) {
    return Vec3f_Set(dst, a->x - b->x, a->y - b->y, a->z - b->z);
}

Vec3s* Vec3s_Set(Vec3s* v, int16_t x, int16_t y, int16_t z) {
    v->x = x;
    v->y = y;
    v->z = z;
    return v;
}

Vec3s* Vec3s_Add(Vec3s* dst, const Vec3s* src) {
    // The sums are made in int and then wrapped, so an angle can run past the end of its range:
    // 32767 + 1 becomes -32768.
    return Vec3s_Set(dst, Wrap(dst->x + src->x), Wrap(dst->y + src->y), Wrap(dst->z + src->z));
}

Vec3s* Vec3s_Sum(Vec3s* dst, const Vec3s* a, const Vec3s* b) {
    return Vec3s_Set(dst, Wrap(a->x + b->x), Wrap(a->y + b->y), Wrap(a->z + b->z));
}

Vec3s* Vec3s_Sub(Vec3s* dst, const Vec3s* src) {
    return Vec3s_Set(dst, Wrap(dst->x - src->x), Wrap(dst->y - src->y), Wrap(dst->z - src->z));
}

Vec3s* Vec3s_Diff(Vec3s* dst, const Vec3s* a, const Vec3s* b) {
    return Vec3s_Set(dst, Wrap(a->x - b->x), Wrap(a->y - b->y), Wrap(a->z - b->z));
}

Vec3f* Vec3s_ToVec3f(Vec3f* dst, const Vec3s* src) {
    return Vec3f_Set(dst, src->x, src->y, src->z);
}

Vec3s* Vec3f_ToVec3s(Vec3s* dst, const Vec3f* src) {
    // Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. A 0 takes the second branch,
    // and its -0.5 truncates back to 0.
    auto round = [](float c) { return TruncToShort(c > 0.0f ? c + 0.5f : c - 0.5f); };
    return Vec3s_Set(dst, round(src->x), round(src->y), round(src->z));
}

// Read into temporaries first, so that the destination may be an operand here too.
Vec3f* Vec3f_Cross(Vec3f* dst, const Vec3f* a, const Vec3f* b) {
    const Vec3f c = Cross(*a, *b);
    return Vec3f_Set(dst, c.x, c.y, c.z);
}

Vec3f* Vec3f_Normalize(Vec3f* v) {
    const float length = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    return Vec3f_Set(v, v->x / length, v->y / length, v->z / length);
}

// The result is not normalised: its length is twice the triangle's area, and zero when the points
// lie on one line. For (0, 0, 0), (1, 0, 0), (1, 1, 0) it is (0, 0, 1), so the points run
// counter-clockwise seen from the side the normal points to.
Vec3f* Vec3f_PlaneNormal(Vec3f* dst, const Vec3f* a, const Vec3f* b, const Vec3f* c) {
    const Vec3f ab{b->x - a->x, b->y - a->y, b->z - a->z};
    const Vec3f bc{c->x - b->x, c->y - b->y, c->z - b->z};
    const Vec3f n = Cross(ab, bc);
    return Vec3f_Set(dst, n.x, n.y, n.z);
}

// ---- 3. Matrices ---------------------------------------------------------------------------------
void Mtxf_Copy(Mtxf* dst, const Mtxf* src) {
    // memcpy must not be given overlapping blocks, so copying a matrix onto itself is skipped.
    if (dst != src) {
        std::memcpy(dst, src, sizeof *dst);
    }
}

void Mtxf_Identity(Mtxf* m) {
    std::memset(m, 0, sizeof *m);
    m->m[0][0] = m->m[1][1] = m->m[2][2] = m->m[3][3] = 1.0f;
}

void Mtxf_Translate(Mtxf* m, const Vec3f* t) {
    Mtxf_Identity(m);
    SetRow3(m, t->x, t->y, t->z);
}

void Mtxf_Multiply(Mtxf* dst, const Mtxf* a, const Mtxf* b) {
    // Row i of the result needs only row i of a, so dst may be a.
    for (int i = 0; i < 4; ++i) {
        // Applies a first, then b, and takes column 3 of both as 0, 0, 0, 1 without reading it,
        // which is why row 3 adds b's translation in full. dst must not be b, whose rows are still
        // needed for later rows of the result.
        const float a0 = a->m[i][0], a1 = a->m[i][1], a2 = a->m[i][2];
        for (int j = 0; j < 3; ++j) {
            float sum = a0 * b->m[0][j] + a1 * b->m[1][j] + a2 * b->m[2][j];
            if (i == 3) {
                sum += b->m[3][j];
            }
            dst->m[i][j] = sum;
        }
    }
    SetColumn3(dst);
}

// Scales the rows, so the scale acts before src does and the translation is unchanged. dst may be
// src.
void Mtxf_Scale(Mtxf* dst, const Mtxf* src, const Vec3f* s) {
    const float factor[3] = {s->x, s->y, s->z};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            dst->m[i][j] = src->m[i][j] * factor[i];
        }
    }
    for (int j = 0; j < 4; ++j) {
        dst->m[3][j] = src->m[3][j];
    }
}

void Mtxf_GetRowLengths(const Mtxf* m, Vec3f* out) {
    Vec3f_Set(out, RowLength(m, 0), RowLength(m, 1), RowLength(m, 2));
}

void Mtxf_TransformVec3s(const Mtxf* m, Vec3s* v) {
    const float x = v->x, y = v->y, z = v->z;
    float out[3];
    for (int j = 0; j < 3; ++j) {
        out[j] = x * m->m[0][j] + y * m->m[1][j] + z * m->m[2][j] + m->m[3][j];
    }
    Vec3s_Set(v, TruncToShort(out[0]), TruncToShort(out[1]), TruncToShort(out[2]));
}

// Elements become 16.16 fixed point, with the integer halves packed two to a word in words 0 to 7
// and the fraction halves in 8 to 15. If the first pair is 1.5 and -0.25, 0x00018000 and
// 0xFFFFC000 give m[0] = 0x0001FFFF and m[8] = 0x8000C000.
void Mtxf_ToFixedMatrix(FixedMatrix* dst, const Mtxf* src) {
    const float* e = &src->m[0][0];
    for (int k = 0; k < 8; ++k) {
        const auto even = static_cast<std::uint32_t>(TruncToWord(e[2 * k] * 65536.0f));
        const auto odd = static_cast<std::uint32_t>(TruncToWord(e[2 * k + 1] * 65536.0f));
        dst->m[k] = (even & 0xFFFF0000u) | (odd >> 16);
        dst->m[8 + k] = (even << 16) | (odd & 0xFFFFu);
    }
}

// ---- 4. Rotation builders ------------------------------------------------------------------------
void Mtxf_FromTranslationRotation(Mtxf* m, const Vec3f* t, const Vec3s* r) {
    Rows rot;
    Rzxy(r, rot);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            m->m[i][j] = rot[i][j];
        }
    }
    SetRow3(m, t->x, t->y, t->z);
    SetColumn3(m);
}

// Moves a point by t first and then turns it by the inverse of Rzxy, which for a rotation is its
// transpose; hence the swapped indices and the turned t in row 3.
void Mtxf_FromRotatedTranslation(Mtxf* m, const Vec3f* t, const Vec3s* r) {
    Rows rot;
    Rzxy(r, rot);
    float row3[3];
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            m->m[i][j] = rot[j][i];
        }
        row3[j] = t->x * rot[j][0] + t->y * rot[j][1] + t->z * rot[j][2];
    }
    SetRow3(m, row3[0], row3[1], row3[2]);
    SetColumn3(m);
}

// The transpose of what Mtxf_FromTranslationRotation gives, with the translation in column 3.
// Mtxf_Multiply would lose it, since it ignores and rewrites that column.
void Mtxf_FromVec3sPose(Mtxf* m, const Vec3s* t, const Vec3s* r) {
    Rows rot;
    Rzxy(r, rot);
    const float column3[3] = {static_cast<float>(t->x), static_cast<float>(t->y), static_cast<float>(t->z)};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            m->m[i][j] = rot[j][i];
        }
        m->m[i][3] = column3[i];
    }
    SetRow3(m, 0.0f, 0.0f, 0.0f);
    m->m[3][3] = 1.0f;
}

void Mtxf_FromScaledRotationXyz(Mtxf* m, const Vec3f* t, const Vec3s* r, const Vec3f* s) {
    Rows rot;
    Rxyz(r, rot);
    const float factor[3] = {s->x, s->y, s->z};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            m->m[i][j] = rot[i][j] * factor[i];
        }
    }
    SetRow3(m, t->x, t->y, t->z);
    SetColumn3(m);
}

void Mtxf_FromRotationXyzScaledTranslation(Mtxf* m, const Vec3f* t, const Vec3s* r, const Vec3f* s) {
    Rows rot;
    Rxyz(r, rot);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            m->m[i][j] = rot[i][j];
        }
    }
    SetRow3(m, t->x * s->x, t->y * s->y, t->z * s->z);
    SetColumn3(m);
}

// ---- 5. Camera-facing matrices -------------------------------------------------------------------
void Mtxf_LookAt(Mtxf* m, const Vec3f* eye, const Vec3f* target, uint16_t roll) {
    // eye and target must differ in x or z: k divides by the horizontal distance, so a view
    // straight up or down yields NaN.
    float dx = target->x - eye->x;
    float dz = target->z - eye->z;
    const float k = -1.0f / std::sqrt(dx * dx + dz * dz);
    dx *= k;
    dz *= k;
    const float sr = Sin(roll);
    const Vec3f up{sr * dz, Cos(roll), -sr * dx};
    // z points from the target back to the eye, so the view looks along -z. With eye (0, 0, 10),
    // target at the origin and no roll, the axes are the world's and row 3 is (0, 0, -10).
    const Vec3f z = ScaledToUnit({eye->x - target->x, eye->y - target->y, eye->z - target->z});
    const Vec3f x = ScaledToUnit(Cross(up, z));
    const Vec3f y = ScaledToUnit(Cross(z, x));
    const Vec3f axes[3] = {x, y, z};
    for (int j = 0; j < 3; ++j) {
        m->m[0][j] = axes[j].x;
        m->m[1][j] = axes[j].y;
        m->m[2][j] = axes[j].z;
        m->m[3][j] = -Dot(*eye, axes[j]);
    }
    SetColumn3(m);
}

// Uses the transpose of the view's rotation, which cancels it when the two are multiplied, and
// keeps the parent's scale per axis. m must be neither view nor parent, as both are still read
// after m has been written to.
void Mtxf_Billboard(Mtxf* m, const Mtxf* view, const Mtxf* parent, const Vec3f* pos, float scale) {
    for (int i = 0; i < 3; ++i) {
        const float length = RowLength(parent, i) * scale;
        for (int j = 0; j < 3; ++j) {
            m->m[i][j] = length * view->m[j][i];
        }
    }
    for (int j = 0; j < 3; ++j) {
        m->m[3][j] =
            pos->x * parent->m[0][j] + pos->y * parent->m[1][j] + pos->z * parent->m[2][j] + parent->m[3][j];
    }
    SetColumn3(m);
}

void Mtxf_AlignToNormal(Mtxf* m, Vec3f* up, const Vec3f* pos, uint16_t yaw) {
    // Normalises the caller's vector in place, so it comes back changed.
    Vec3f_Normalize(up);
    const Vec3f lateral{Sin(yaw), 0.0f, Cos(yaw)};
    // up must not be parallel to the yaw direction, or this product is zero and normalising it
    // gives NaN. forward is then the yaw direction laid into the plane across up; with up = +y and
    // yaw 0 the rows are the identity.
    Vec3f left = Cross(*up, lateral);
    Vec3f_Normalize(&left);
    Vec3f forward = Cross(left, *up);
    Vec3f_Normalize(&forward);
    const Vec3f rows[3] = {left, *up, forward};
    for (int i = 0; i < 3; ++i) {
        m->m[i][0] = rows[i].x;
        m->m[i][1] = rows[i].y;
        m->m[i][2] = rows[i].z;
    }
    SetRow3(m, pos->x, pos->y, pos->z);
    SetColumn3(m);
}

void Mtxf_JointBillboard(Mtxf* m, const Vec3f* t, const Vec3s* r, const Vec3f* s, const Mtxf* view,
                         const Mtxf* parent) {
    Rows rot;
    Rzxy(r, rot);
    const float length[3] = {RowLength(parent, 0), RowLength(parent, 1), RowLength(parent, 2)};
    const float factor[3] = {s->x, s->y, s->z};
    const float g[3] = {gDefaultPosition.x, gDefaultPosition.y, gDefaultPosition.z};
    const float tv[3] = {t->x, t->y, t->z};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k) {
                // The order for a row vector is joint scale, joint rotation, the parent's scale
                // per axis, then the transposed view rotation.
                sum += rot[i][k] * view->m[j][k] * length[k];
            }
            m->m[i][j] = factor[i] * sum;
        }
        float row3 = parent->m[3][j];
        for (int k = 0; k < 3; ++k) {
            // gDefaultPosition is turned with the view, while t below goes through the parent's
            // own axes.
            row3 += view->m[j][k] * length[k] * g[k];
        }
        for (int k = 0; k < 3; ++k) {
            row3 += tv[k] * parent->m[k][j];
        }
        m->m[3][j] = row3;
    }
    SetColumn3(m);
}

// ---- 6. Angles, distances and stepping -----------------------------------------------------------
float Math_SinS(uint16_t angle) {
    return Sin(angle);
}

float Math_CosS(uint16_t angle) {
    return Cos(angle);
}

void Vec3f_GetDistAndAngles(const Vec3f* from, const Vec3f* to, float* outDist, int16_t* outPitch,
                            int16_t* outYaw) {
    const float dx = to->x - from->x;
    const float dy = to->y - from->y;
    const float dz = to->z - from->z;
    *outDist = std::sqrt(dx * dx + dy * dy + dz * dz);
    *outPitch = static_cast<std::int16_t>(Math_Atan2S(std::sqrt(dz * dz + dx * dx), dy));
    *outYaw = static_cast<std::int16_t>(Math_Atan2S(dz, dx));
}

// Yaw 0 points along +z and 0x4000 along +x; the cosine of pitch shrinks the horizontal part. From
// the origin, pitch 0, yaw 0x4000 and dist 10 give (10, 0, 0).
void Vec3f_AddPolar(const Vec3f* from, Vec3f* out, uint16_t pitch, uint16_t yaw, float dist) {
    const float cp = Cos(pitch);
    Vec3f_Set(out, from->x + dist * cp * Sin(yaw), from->y + dist * Sin(pitch),
              from->z + dist * cp * Cos(yaw));
}

int32_t Math_ClampAngleAround(int32_t ref, int32_t angle, int32_t range) {
    // Wrapping gives the shorter signed way round, so the clamp works across the 65535 to 0 seam.
    // With ref 65520, angle 256 and range 128, d is 272, the excess 144 and the result 112, which
    // is ref + 128 wrapped. The returned value itself is not wrapped to 16 bits.
    const std::int16_t d = Wrap(angle - ref);
    if (d >= 0) {
        const std::int16_t excess = Wrap(d - range);
        return excess > 0 ? angle - excess : angle;
    }
    const std::int16_t excess = Wrap(d + range);
    return excess < 0 ? angle - excess : angle;
}

int32_t Math_StepInt(int32_t current, int32_t target, int32_t up, int32_t down) {
    // 64 bits keep the step from overflowing near the ends of the 32-bit range before it is
    // clamped to target.
    std::int64_t next;
    if (current < target) {
        next = static_cast<std::int64_t>(current) + up;
        if (next > target) {
            next = target;
        }
    } else {
        next = static_cast<std::int64_t>(current) - down;
        if (next < target) {
            next = target;
        }
    }
    return static_cast<std::int32_t>(next);
}

float Math_StepFloat(float current, float target, float up, float down) {
    if (target > current) {
        const float next = current + up;
        return next > target ? target : next;
    }
    const float next = current - down;
    return next < target ? target : next;
}

int32_t Bits_ReadPackedField(const uint16_t* data, int32_t index, int32_t width) {
    if (width < 1 || width > 16 || index < 0) {
        return 0;
    }
    const auto bit = static_cast<std::uint32_t>(index) * static_cast<std::uint32_t>(width);
    const std::uint32_t unit = bit / 16;
    const std::uint32_t shift = bit % 16;
    std::uint32_t word = static_cast<std::uint32_t>(data[unit]) << 16;
    // The next unit only when the field reaches into it: never read past the table's end.
    if (shift + static_cast<std::uint32_t>(width) > 16) {
        word |= data[unit + 1];
    }
    // Fields are signed and packed from the top bit down: the left shift drops the bits before the
    // field, and the arithmetic right shift brings it down with its sign. With width 4 and data[0]
    // = 0x1F00, index 0 gives 1 and index 1 gives -1.
    return static_cast<std::int32_t>(word << shift) >> (32 - width);
}

float Math_SplitFloat(float* out, float value) {
    *out = std::trunc(value);
    // The fraction keeps the sign of value: -2.75 splits into -2 and -0.75.
    return value - *out;
}

} // extern "C"
