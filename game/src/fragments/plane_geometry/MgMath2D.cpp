// The floor-plane geometry and matrix builders of the mini-games.

#include "game/fragments/plane_geometry/MgMath2D.h"

#include "port/runtime/ConsoleLibrary.h"

#include <cmath>

// Builds rotation, alignment, rolling and projection matrices and solves small line problems in
// the plane. The builders treat points as row vectors: the upper three rows hold the turn or
// projection and row 3 the shift. The factors below scale the incoming angles, and while they are
// zero each angle counts as zero. The line helpers work on plain pairs of floats and keep no
// state.
float gMgMath2DRotationFactor;
float gMgMath2DAlignFactor;
float gMgMath2DParallelThreshold;

namespace {

float Length3(float x, float y, float z) {
    return std::sqrt(x * x + y * y + z * z);
}

// Starting from the identity leaves row 3 and column 3 without shift; only the upper 3x3 part is
// replaced.
void RowsOf(Mtxf* out, const float (&r)[3][3]) {
    Mtxf_Identity(out);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            out->m[i][j] = r[i][j];
        }
    }
}

} // namespace

extern "C" {

// The axis may have any length. With axis (0, 0, 1) and a scaled angle of 90 degrees, row 0
// becomes (0, 1, 0), so the x axis turns onto y.
void MgMath2D_RotateAxis(Mtxf* out, float angle, float x, float y, float z) {
    float l = Length3(x, y, z);
    if (l == 0.0f) {
        l = 1.0f;
    }
    x /= l;
    y /= l;
    z /= l;
    const float a = angle * gMgMath2DRotationFactor;
    const float sn = port_sinf(a);
    const float cs = port_cosf(a);
    const float t = 1.0f - cs;
    RowsOf(out, {{x * x + cs * (1.0f - x * x), t * x * y + z * sn, t * x * z - y * sn},
                 {t * x * y - z * sn, y * y + cs * (1.0f - y * y), t * y * z + x * sn},
                 {t * x * z + y * sn, t * y * z - x * sn, z * z + cs * (1.0f - z * z)}});
}

// Row 2 is the negated unit axis, so the matrix takes +z to the opposite of the given direction,
// and the angle spins the other two rows around it. Axis (0, 0, -1) with angle 0 gives the
// identity.
void MgMath2D_AlignAxis(Mtxf* out, float angle, float x, float y, float z) {
    float l = Length3(x, y, z);
    if (l == 0.0f) {
        l = 1.0f;
    }
    x /= l;
    y /= l;
    z /= l;
    const float a = angle * gMgMath2DAlignFactor;
    const float sn = port_sinf(a);
    const float cs = port_cosf(a);
    const float h = std::sqrt(x * x + z * z);
    Mtxf_Identity(out);
    // The axis has no x or z part, so k would divide by zero; the identity written above stands.
    if (h == 0.0f) {
        return;
    }
    const float k = 1.0f / h;
    RowsOf(out, {{(-z * cs - x * y * sn) * k, h * sn, (x * cs - y * z * sn) * k},
                 {(z * sn - x * y * cs) * k, h * cs, (-x * sn - y * z * cs) * k},
                 {-x, -y, -z}});
}

// Turns m as a ball rolling by v over the floor: the axis is horizontal and perpendicular to v,
// and the angle is the distance. For x = 3, z = 4, d is 5 and the axis (0.8, 0, -0.6). The y of v
// is ignored.
void MgMath2D_RollMatrix(Mtxf* m, const Vec3f* v) {
    const float d = std::sqrt(v->x * v->x + v->z * v->z);
    if (!(d > 0.0f)) {
        return;
    }
    Mtxf copy;
    Mtxf_Copy(&copy, m);
    Mtxf r;
    MgMath2D_RotateAxis(&r, d, v->z / d, 0.0f, -v->x / d);
    Mtxf_Multiply(m, &copy, &r);
    // Repeated rolls gather rounding error, so each of the three rows is brought back to length
    // one.
    for (int i = 0; i < 3; ++i) {
        const float l = Length3(m->m[i][0], m->m[i][1], m->m[i][2]);
        if (l != 0.0f) {
            m->m[i][0] /= l;
            m->m[i][1] /= l;
            m->m[i][2] /= l;
        }
    }
}

// Projects along d onto the plane through p with normal n, returning 0, or 1 with the identity
// when d runs nearly along the plane. For d = (0, -1, 0), n = (0, 1, 0) and p = (0, 2, 0), m[1][1]
// is 0 and m[3][1] is 2, so (5, 9, 7) lands on (5, 2, 7).
int32_t MgMath2D_ProjectOntoPlane(Mtxf* out, float dx, float dy, float dz, float px, float py, float pz, float nx,
                                  float ny, float nz) {
    const float g = nx * dx + ny * dy + nz * dz;
    Mtxf_Identity(out);
    // The threshold is compared with the square of g, which also grows with the lengths of d and
    // n. The zero test protects the division when the threshold is zero.
    if (gMgMath2DParallelThreshold > g * g || g == 0.0f) {
        return 1;
    }
    const float v = -1.0f / g;
    const float n[3] = {nx, ny, nz};
    const float dir[3] = {dx, dy, dz};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            out->m[i][j] = (i == j ? 1.0f : 0.0f) + v * n[i] * dir[j];
        }
    }
    const float s = (nx * px + ny * py + nz * pz) / g;
    out->m[3][0] = s * dx;
    out->m[3][1] = s * dy;
    out->m[3][2] = s * dz;
    return 0;
}

// Returns the length from before the scaling; a zero vector stays as it is and gives 0.
float MgMath2D_Normalize(float* x, float* y) {
    const float l = std::sqrt(*x * *x + *y * *y);
    if (l != 0.0f) {
        *x /= l;
        *y /= l;
    }
    return l;
}

float MgMath2D_Normalize3(float* x, float* y, float* z) {
    const float l = Length3(*x, *y, *z);
    if (l != 0.0f) {
        *x /= l;
        *y /= l;
        *z /= l;
    }
    return l;
}

// The edge turned a quarter, not scaled to length one: from (0, 0) to (2, 0) it gives (0, 2).
void MgMath2D_EdgeNormal(float out[2], const float a[2], const float b[2]) {
    out[0] = -(b[1] - a[1]);
    out[1] = b[0] - a[0];
}

// Solves p + t * d = q + u * e. For p = (0, 0), d = (1, 0), q = (2, -1), e = (0, 1) it gives t = 2
// and u = 1, meeting at (2, 0). Neither value is limited to a segment, and parallel lines return 0
// with both left unwritten.
int32_t MgMath2D_IntersectLines(const float p[2], const float d[2], float* t, const float q[2], const float e[2],
                                float* u) {
    if (e[0] * d[1] == e[1] * d[0]) {
        return 0;
    }
    *u = ((q[1] - p[1]) * d[0] + (p[0] - q[0]) * d[1]) / (e[0] * d[1] - e[1] * d[0]);
    *t = ((q[0] - p[0]) * e[1] + (p[1] - q[1]) * e[0]) / (e[1] * d[0] - e[0] * d[1]);
    return 1;
}

// The offset leads from p to the nearest point of the line through x along d. For p = (0, 3), x =
// (4, 0), d = (2, 0), w starts as (4, -3), s is -2, and the offset is (0, -3) with length 3. A
// zero d measures to x itself.
float MgMath2D_PointLineDistance(const float p[2], const float x[2], const float d[2], float offset[2],
                                 float* length) {
    float w[2] = {x[0] - p[0], x[1] - p[1]};
    const float g = d[0] * d[0] + d[1] * d[1];
    if (g != 0.0f) {
        const float s = -(d[0] * w[0] + d[1] * w[1]) / g;
        w[0] += s * d[0];
        w[1] += s * d[1];
    }
    offset[0] = w[0];
    offset[1] = w[1];
    *length = std::sqrt(w[0] * w[0] + w[1] * w[1]);
    return *length;
}

} // extern "C"
