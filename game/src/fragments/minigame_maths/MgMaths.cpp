// The mini-game maths library's scalar, vector, plane and quaternion helpers and its camera
// helpers. Roots are single precision and sines and cosines are the console library's float ones,
// so that the mini-games' physics runs as it was tuned.

#include "game/fragments/minigame_maths/MgMaths.h"

#include "port/runtime/ConsoleLibrary.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// Small building blocks work in double and are layered: the vector helpers feed the plane and
// quaternion ones, and the camera helpers turn a scene camera into matrices that later project
// points. The tunable bounds, angle offsets and cutoffs sit in this one global, read through K()
// at every call, so a change to it acts at once on the helpers that use it. Roots, sines and
// cosines narrow their argument to float and widen the result again, so a double that passes
// through them keeps single precision. For cameras, MgCam_UpdateMatrices has to fill an MgCamera
// before the projecting functions read it.
MgMathConstants gMgMathConstants;

namespace {

const MgMathConstants& K() {
    return gMgMathConstants;
}

double Root(double v) {
    // Both the argument and the root are float, so digits beyond single precision are dropped here
    // on purpose. A negative argument gives NaN, which callers avoid by passing sums of squares or
    // 1 - x * x with |x| at most 1.
    return static_cast<double>(std::sqrt(static_cast<float>(v)));
}

double Sin(double v) {
    return static_cast<double>(port_sinf(static_cast<float>(v)));
}

double Cos(double v) {
    return static_cast<double>(port_cosf(static_cast<float>(v)));
}

// The arc tangent of |u| <= 1 by fourteen levels of its continued fraction, innermost first.
double AtanFraction(double u) {
    const double u2 = u * u;
    // The loop folds the fraction from the inside out: k = 14 gives 27 + 196 * u2 / 29, and k = 1
    // ends with 1 + u2 / d. For u = 0 the added terms vanish, d ends at 1 and the result is 0.
    // Larger |u| converges more slowly, which is why MgMath_Atan2 hands in the reciprocal of a
    // steep slope.
    double d = 29.0;
    for (int k = 14; k >= 1; --k) {
        d = static_cast<double>(2 * k - 1) + static_cast<double>(k * k) * u2 / d;
    }
    return u / d;
}

// Row vector p times the rows 0..2 of m plus row 3, column i.
float Column(const FloatMatrix m, const Vec3f& p, int i) {
    // Column 3 yields the homogeneous w. This function does not divide by it; the callers do.
    return p.x * m[0][i] + p.y * m[1][i] + p.z * m[2][i] + m[3][i];
}

std::int8_t ClampByte(double v, double upper) {
    // The test is negated so that NaN, which fails every comparison, lands here as well instead of
    // reaching the integer cast below.
    if (!(v > K().byteLower)) {
        return -127;
    }
    // Values between the bounds are cut toward zero, 12.9 to 12 and -12.9 to -12. The bounds in
    // the constants must lie within the range of a signed byte for the cast to keep the value.
    return v >= upper ? 127 : static_cast<std::int8_t>(static_cast<int>(v));
}

// A scene list puts the camera somewhere under the root; the first one found, depth first.
SceneCamera* FirstCamera(SceneNode* node, int depth) {
    // Besides ending at a leaf, the depth cap stops the recursion in a tree that is nested too
    // deeply or whose child links form a loop.
    if (node == nullptr || depth > 64) {
        return nullptr;
    }
    SceneNode* n = node;
    do {
        if (n->type == SCENE_CAMERA) {
            // The cast relies on the camera record starting with its scene node.
            return reinterpret_cast<SceneCamera*>(n);
        }
        // A node's children are searched before its next sibling, so a camera nested under an
        // early sibling wins over a later sibling that is itself a camera.
        if (SceneCamera* c = FirstCamera(n->firstChild, depth + 1)) {
            return c;
        }
        // Siblings may form a ring or a list ended by null; the loop ends on either, and a ring
        // must lead back to the node the search started from.
        n = n->next;
    } while (n != nullptr && n != node);
    return nullptr;
}

} // namespace

extern "C" {

// ---- Scalars ------------------------------------------------------------------------------------

double MgMath_WrapAngle(double x) {
    // Without lifted bounds there is nothing to wrap to (and a zero period would never end).
    if (K().wrapUpperPeriod > 0.0) {
        // Whole periods are taken off one at a time, so the cost grows with the distance from the
        // bounds and x has to be finite.
        while (x >= K().wrapUpper) {
            x -= K().wrapUpperPeriod;
        }
    }
    if (K().wrapLowerPeriod > 0.0) {
        // Running after the upper loop, this one also catches a value that landed exactly on the
        // lower bound. With example bounds of -10 and 10 and periods of 20, 25 becomes 5, while 10
        // drops to -10 and is lifted back to 10.
        while (x <= K().wrapLower) {
            x += K().wrapLowerPeriod;
        }
    }
    return x;
}

// The second argument has no effect on the result.
double MgMath_WrapAngle2(double a, double /*b*/) {
    return MgMath_WrapAngle(a);
}

// Moves value toward target by step without overshooting: once the gap is no more than step, the
// target itself is returned, so repeated calls settle exactly. From 0 to 10 with step 3 the values
// run 3, 6, 9, 10. The step must not be negative, and angles are not wrapped.
double MgMath_Approach(double value, double target, double step) {
    if (value < target - step) {
        return value + step;
    }
    if (value > target + step) {
        return value - step;
    }
    return target;
}

double MgMath_Atan2(double y, double x) {
    // With no direction to measure, 0 is returned; the next test then keeps a zero x out of the
    // division.
    if (y == 0.0 && x == 0.0) {
        return 0.0;
    }
    if (x == 0.0) {
        return y > 0.0 ? K().atanUp : K().atanDown;
    }
    const double t = y / x;
    // The continued fraction takes arguments up to 1 in size, so a steeper slope goes in as its
    // reciprocal and is turned back by subtracting from the steep constant of matching sign. For y
    // = 2 and x = 1 the fraction sees 0.5, gives about 0.4636, and the result is atanSteep less
    // that.
    double a = AtanFraction(std::fabs(t) > 1.0 ? 1.0 / t : t);
    if (t > 1.0) {
        a = K().atanSteep - a;
    } else if (t < -1.0) {
        a = K().atanSteepNegative - a;
    }
    if (x > 0.0) {
        return a;
    }
    // The slope alone can't tell opposite directions apart, so a negative x shifts the result by a
    // constant picked by the sign of y. A y of zero takes the subtracting side. For y = 1 and x =
    // -2 the fraction gives about -0.4636, to which atanLeftUp is added.
    return y > 0.0 ? a + K().atanLeftUp : a - K().atanLeftDown;
}

// Gets the arc sine as the angle of the point (sqrt(1 - x * x), x) and negates it: x = 0.5 gives a
// root of about 0.866 and a result of about -0.5236. Input beyond 1 in size returns 0 rather than
// taking the root of a negative number.
double MgMath_NegArcSine(double x) {
    if (std::fabs(x) > 1.0) {
        return 0.0;
    }
    const double s = Root(1.0 - x * x);
    if (s != 0.0) {
        return -MgMath_Atan2(x, s);
    }
    return x > 0.0 ? 0.0 : K().negArcSineMinusOne;
}

// ---- Vectors ------------------------------------------------------------------------------------

MgVec3* MgMath_Vec3Set(MgVec3* out, double x, double y, double z) {
    *out = MgVec3{x, y, z};
    return out;
}

MgVec3* MgMath_Vec3Zero(MgVec3* out) {
    return MgMath_Vec3Set(out, 0.0, 0.0, 0.0);
}

// The whole result is built before it is stored, so out may be a or b. The other helpers that
// assign a complete MgVec3 work the same way.
void MgMath_Vec3Sub(MgVec3* out, const MgVec3* a, const MgVec3* b) {
    *out = MgVec3{a->x - b->x, a->y - b->y, a->z - b->z};
}

void MgMath_Vec3Add(MgVec3* out, const MgVec3* a, const MgVec3* b) {
    *out = MgVec3{a->x + b->x, a->y + b->y, a->z + b->z};
}

void MgMath_Vec3Mul(MgVec3* out, const MgVec3* a, const MgVec3* b) {
    *out = MgVec3{a->x * b->x, a->y * b->y, a->z * b->z};
}

double MgMath_Vec3Dot(const MgVec3* a, const MgVec3* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

// The components are stored one after another while the inputs are still being read, so out must
// be a different vector from a and b. The order is right-handed: (1, 0, 0) with (0, 1, 0) gives
// (0, 0, 1).
void MgMath_Vec3Cross(MgVec3* out, const MgVec3* a, const MgVec3* b) {
    out->x = a->y * b->z - b->y * a->z;
    out->y = a->z * b->x - a->x * b->z;
    out->z = a->x * b->y - b->x * a->y;
}

void MgMath_Vec3Scale(MgVec3* out, const MgVec3* v, double s) {
    *out = MgVec3{v->x * s, v->y * s, v->z * s};
}

void MgMath_Vec3Negate(MgVec3* out, const MgVec3* v) {
    *out = MgVec3{-v->x, -v->y, -v->z};
}

// t is not clamped, so values outside 0 to 1 extend the line past a or b.
void MgMath_Vec3Lerp(MgVec3* out, const MgVec3* a, const MgVec3* b, double t) {
    *out = MgVec3{a->x + (b->x - a->x) * t, a->y + (b->y - a->y) * t, a->z + (b->z - a->z) * t};
}

// There is no division by the squared length of n, so n must be a unit vector. For v = (3, 4, 0),
// n = (1, 0, 0) gives (3, 0, 0), whereas n = (2, 0, 0) would give (12, 0, 0).
void MgMath_Vec3Project(MgVec3* out, const MgVec3* v, const MgVec3* n) {
    MgMath_Vec3Scale(out, n, MgMath_Vec3Dot(v, n));
}

void MgMath_Vec3Reject(MgVec3* out, const MgVec3* v, const MgVec3* n) {
    MgVec3 along;
    MgMath_Vec3Project(&along, v, n);
    MgMath_Vec3Sub(out, v, &along);
}

// Splits v into the part along the unit vector n and the remainder across it, and returns the
// signed length of the first part. The copy of v lets along or across be v itself, since along is
// written before v is read for the last time.
double MgMath_Vec3Decompose(const MgVec3* v, const MgVec3* n, MgVec3* along, MgVec3* across) {
    const MgVec3 vv = *v;
    const double dot = MgMath_Vec3Dot(&vv, n);
    MgMath_Vec3Scale(along, n, dot);
    MgMath_Vec3Sub(across, &vv, along);
    return dot;
}

double MgMath_Vec3LengthSq(const MgVec3* v) {
    return MgMath_Vec3Dot(v, v);
}

double MgMath_Vec3Length(const MgVec3* v) {
    return Root(MgMath_Vec3LengthSq(v));
}

double MgMath_Vec3DistanceSq(const MgVec3* a, const MgVec3* b) {
    MgVec3 d;
    MgMath_Vec3Sub(&d, a, b);
    return MgMath_Vec3LengthSq(&d);
}

double MgMath_Vec3Distance(const MgVec3* a, const MgVec3* b) {
    return Root(MgMath_Vec3DistanceSq(a, b));
}

void MgMath_Vec3SetLength(MgVec3* out, const MgVec3* v, double s) {
    const double m = MgMath_Vec3LengthSq(v);
    // The cutoff is compared with the squared length. A vector at or below it has no usable
    // direction and becomes zero instead of being divided by almost nothing; NaN ends up there
    // too. Otherwise (3, 4, 0) set to length 10 is scaled by 10 / 5 to (6, 8, 0).
    if (m > K().smallLengthSq) {
        MgMath_Vec3Scale(out, v, s / Root(m));
    } else {
        MgMath_Vec3Zero(out);
    }
}

void MgMath_Vec3ToFloat(Vec3f* out, const MgVec3* v) {
    *out = Vec3f{static_cast<float>(v->x), static_cast<float>(v->y), static_cast<float>(v->z)};
}

// ---- Planes -------------------------------------------------------------------------------------

void MgMath_PlaneSet(MgPlane* plane, double nx, double ny, double nz, double d) {
    *plane = MgPlane{nx, ny, nz, d};
}

// d is the plane's offset along its normal, hence the subtraction, and the result is positive on
// the side the normal points to. It is a true distance when the normal has unit length: plane (0,
// 1, 0) with d = 2 puts the point (5, 7, 0) at 5.
double MgMath_PlaneDistance(const MgPlane* plane, const MgVec3* p) {
    return plane->x * p->x + plane->y * p->y + plane->z * p->z - plane->d;
}

void MgMath_PlaneProjectPoint(const MgPlane* plane, const MgVec3* p, MgVec3* out) {
    // Stepping back along the normal by the signed distance lands on the plane from either side;
    // the point (5, 7, 0) over the plane y = 2 goes to (5, 2, 0).
    const double h = MgMath_PlaneDistance(plane, p);
    *out = MgVec3{p->x - plane->x * h, p->y - plane->y * h, p->z - plane->z * h};
}

// ---- Quaternions --------------------------------------------------------------------------------

void MgMath_QuatSet(MgQuat* q, double w, double x, double y, double z) {
    *q = MgQuat{w, x, y, z};
}

void MgMath_QuatIdentity(MgQuat* q) {
    MgMath_QuatSet(q, 1.0, 0.0, 0.0, 0.0);
}

void MgMath_QuatCopy(MgQuat* out, const MgQuat* q) {
    *out = *q;
}

void MgMath_QuatAdd(MgQuat* out, const MgQuat* a, const MgQuat* b) {
    *out = MgQuat{a->w + b->w, a->x + b->x, a->y + b->y, a->z + b->z};
}

void MgMath_QuatSub(MgQuat* out, const MgQuat* a, const MgQuat* b) {
    *out = MgQuat{a->w - b->w, a->x - b->x, a->y - b->y, a->z - b->z};
}

// Hamilton product with w first. Used with MgMath_QuatRotate, the product applies b's turn first
// and then a's. The copies let out be either factor, which MgMath_QuatRotate and
// MgMath_QuatRotateByVector depend on.
void MgMath_QuatMultiply(MgQuat* out, const MgQuat* a, const MgQuat* b) {
    const MgQuat p = *a, q = *b;
    out->w = p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z;
    out->x = p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y;
    out->y = p.w * q.y + p.y * q.w + p.z * q.x - p.x * q.z;
    out->z = p.w * q.z + p.z * q.w + p.x * q.y - p.y * q.x;
}

double MgMath_QuatDot(const MgQuat* a, const MgQuat* b) {
    return a->w * b->w + a->x * b->x + a->y * b->y + a->z * b->z;
}

double MgMath_QuatLength(const MgQuat* q) {
    return Root(MgMath_QuatDot(q, q));
}

void MgMath_QuatNormalize(MgQuat* out, const MgQuat* q) {
    // The length is not tested, so q must not be zero; 0 / 0 would fill the result with NaN.
    const double n = MgMath_QuatLength(q);
    *out = MgQuat{q->w / n, q->x / n, q->y / n, q->z / n};
}

// This undoes the rotation of a unit quaternion; for another length the scale remains, which is
// why MgMath_QuatRotateInverse normalises first.
void MgMath_QuatConjugate(MgQuat* out, const MgQuat* q) {
    *out = MgQuat{q->w, -q->x, -q->y, -q->z};
}

void MgMath_QuatInverse(MgQuat* out, const MgQuat* q) {
    const double n = MgMath_QuatLength(q);
    *out = MgQuat{q->w / n, -q->x / n, -q->y / n, -q->z / n};
}

// Blends the components in a straight line, without renormalising and without flipping b to the
// shorter way round. Halfway between (1, 0, 0, 0) and (0, 1, 0, 0) the length is about 0.707, so
// normalise the result where a pure rotation is needed.
void MgMath_QuatLerp(MgQuat* out, const MgQuat* a, const MgQuat* b, double t) {
    const double s = 1.0 - t;
    *out = MgQuat{a->w * s + b->w * t, a->x * s + b->x * t, a->y * s + b->y * t, a->z * s + b->z * t};
}

// The axis must have unit length for a unit result. The angle is halved because MgMath_QuatRotate
// multiplies by the quaternion on both sides of the vector.
void MgMath_QuatFromAxisAngle(MgQuat* out, const MgVec3* axis, double angle) {
    const double s = Sin(angle / 2.0);
    *out = MgQuat{Cos(angle / 2.0), axis->x * s, axis->y * s, axis->z * s};
}

// The expanded product of three axis turns, equal to turning about x first, then y, then z, with
// angles in radians. Changing a sign here changes that order, not just one angle.
void MgMath_QuatFromEulerVec(MgQuat* out, const MgVec3* angles) {
    const double cx = Cos(angles->x / 2.0), sx = Sin(angles->x / 2.0);
    const double cy = Cos(angles->y / 2.0), sy = Sin(angles->y / 2.0);
    const double cz = Cos(angles->z / 2.0), sz = Sin(angles->z / 2.0);
    *out = MgQuat{cx * cy * cz + sx * sy * sz, sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz,
                  cx * cy * sz - sx * sy * cz};
}

void MgMath_QuatFromEuler(MgQuat* out, double x, double y, double z) {
    const MgVec3 angles{x, y, z};
    MgMath_QuatFromEulerVec(out, &angles);
}

// Treats v as a quaternion with w = 0 and forms q * v * conjugate(q). With a q that is not of unit
// length the vector is also scaled by the squared length of q. Results go through locals, so out
// may be v.
void MgMath_QuatRotate(MgVec3* out, const MgVec3* v, const MgQuat* q) {
    const MgQuat p{0.0, v->x, v->y, v->z};
    MgQuat conjugate, r;
    MgMath_QuatConjugate(&conjugate, q);
    MgMath_QuatMultiply(&r, q, &p);
    MgMath_QuatMultiply(&r, &r, &conjugate);
    *out = MgVec3{r.x, r.y, r.z};
}

void MgMath_QuatRotateInverse(MgVec3* out, const MgVec3* v, const MgQuat* q) {
    MgQuat unit, inverse;
    MgMath_QuatNormalize(&unit, q);
    MgMath_QuatConjugate(&inverse, &unit);
    MgMath_QuatRotate(out, v, &inverse);
}

void MgMath_QuatRotateByVector(MgQuat* q, const MgVec3* r) {
    const double m = MgMath_Vec3LengthSq(r);
    // A zero vector names no axis, and leaving early keeps q exactly as it was; a NaN length
    // leaves by the same way.
    if (!(m > 0.0)) {
        return;
    }
    const double length = Root(m);
    MgVec3 axis{0.0, 0.0, 0.0};
    // Below the cutoff the axis stays zero, so the turn that follows has only its cosine part and
    // no direction is made out of rounding noise.
    if (m > K().smallLengthSq) {
        MgMath_Vec3Scale(&axis, r, 1.0 / length);
    }
    const double h = static_cast<double>(static_cast<float>(length) * 0.5f);
    const MgQuat d{Cos(h), axis.x * Sin(h), axis.y * Sin(h), axis.z * Sin(h)};
    // The new turn is the right-hand factor, so it acts in q's own frame, before the rotation q
    // already held. The product is not renormalised, and rounding can build up over many calls.
    MgMath_QuatMultiply(q, q, &d);
}

void MgMath_QuatBetweenScaled(MgQuat* out, const MgVec3* a, const MgVec3* b, double t) {
    // The turn is by the angle between a and b, the angle of the point (a·b, |a × b|): taking the
    // arc sine of a·b instead would turn perpendicular directions by nothing and equal ones by a
    // quarter turn.
    const double k = MgMath_Vec3Dot(a, b);
    MgVec3 axis;
    MgMath_Vec3Cross(&axis, a, b);
    double f = 0.0;
    // k is the cosine for unit vectors. Rounding can push it just past 1, where the root would be
    // NaN; f then stays 0 and the result is the identity.
    if (std::fabs(k) <= 1.0) {
        const double s = Root(1.0 - k * k);
        f = -MgMath_Atan2(s, k);
        if (s == 0.0 && k < 0.0) {
            // Opposite directions have no cross product: half a turn about an axis across a.
            const MgVec3 across = std::fabs(a->x) < 0.5 ? MgVec3{1.0, 0.0, 0.0} : MgVec3{0.0, 1.0, 0.0};
            MgMath_Vec3Cross(&axis, a, &across);
            // The cross product with a fixed axis is generally shorter than 1, so it is brought to
            // unit length before the sine scales it. The axis chosen above can't be parallel to a
            // unit vector a, so it isn't zero.
            MgMath_Vec3SetLength(&axis, &axis, 1.0);
        }
    }
    // The angle was negated above, and the factor of -0.5 both halves it and restores its sign.
    const double h = f * t * -0.5;
    const double sine = Sin(h);
    *out = MgQuat{Cos(h), axis.x * sine, axis.y * sine, axis.z * sine};
}

void MgMath_QuatBetween(MgQuat* out, const MgVec3* a, const MgVec3* b) {
    MgMath_QuatBetweenScaled(out, a, b, 1.0);
}

// The rows are the images of the x, y and z axes, which suits the row-vector convention of Column.
// The fourth row and column are those of a matrix without translation, and q has to be of unit
// length for the rows to be.
void MgMath_QuatToMatrix(const MgQuat* q, FloatMatrix out) {
    MgVec3 rows[3];
    MgMath_QuatRightVector(q, &rows[0]);
    MgMath_QuatUpVector(q, &rows[1]);
    MgMath_QuatForwardVector(q, &rows[2]);
    for (int i = 0; i < 3; ++i) {
        out[i][0] = static_cast<float>(rows[i].x);
        out[i][1] = static_cast<float>(rows[i].y);
        out[i][2] = static_cast<float>(rows[i].z);
        out[i][3] = 0.0f;
        out[3][i] = 0.0f;
    }
    out[3][3] = 1.0f;
}

// The image of (1, 0, 0) under q, written out instead of going through MgMath_QuatRotate; the two
// agree for a unit q. The up and forward functions do the same for (0, 1, 0) and (0, 0, 1).
void MgMath_QuatRightVector(const MgQuat* q, MgVec3* out) {
    const double w = q->w, x = q->x, y = q->y, z = q->z;
    *out = MgVec3{1.0 - 2.0 * y * y - 2.0 * z * z, 2.0 * x * y + 2.0 * w * z, 2.0 * x * z - 2.0 * w * y};
}

void MgMath_QuatUpVector(const MgQuat* q, MgVec3* out) {
    const double w = q->w, x = q->x, y = q->y, z = q->z;
    *out = MgVec3{2.0 * x * y - 2.0 * w * z, 1.0 - 2.0 * x * x - 2.0 * z * z, 2.0 * y * z + 2.0 * w * x};
}

void MgMath_QuatForwardVector(const MgQuat* q, MgVec3* out) {
    const double w = q->w, x = q->x, y = q->y, z = q->z;
    *out = MgVec3{2.0 * x * z + 2.0 * w * y, 2.0 * y * z - 2.0 * w * x, 1.0 - 2.0 * x * x - 2.0 * y * y};
}

// ---- Cameras ------------------------------------------------------------------------------------

SceneCamera* MgCam_FindNode(SceneNode* root) {
    return FirstCamera(root, 0);
}

void MgCam_UpdateMatrices(MgCamera* camera, const SceneCamera* node) {
    FloatMatrix perspective, view, viewport, scale;
    const ScenePerspective& p = node->persp;
    Mtx_PerspectiveF(perspective, nullptr, p.fov, p.aspect, p.nearZ, p.farZ, p.scale);
    LookAtRecord lights;
    Mtx_LookAtReflectF(view, &lights, node->eye.x, node->eye.y, node->eye.z, node->target.x, node->target.y,
                       node->target.z, node->up.x, node->up.y, node->up.z);
    // The library's product forms it apart before storing, so out may be an input.
    Mtx_MulF(view, perspective, camera->screen);
    // The copy has to be taken now, while screen holds just view times perspective; the viewport
    // multiplied in below belongs to screen alone.
    std::memcpy(camera->point, camera->screen, sizeof(FloatMatrix));
    const float w = static_cast<float>(node->width), h = static_cast<float>(node->height);
    const float depth = gMgMathConstants.viewportDepth;
    Mtx_IdentityF(viewport);
    // Maps the -1 to 1 range onto the camera's rectangle, with y flipped because screen rows run
    // downward. For a 320 by 240 camera at 0, 0 the centre falls on (160, 120) and the corner (1,
    // 1) on (320, 0).
    viewport[0][0] = w / 2.0f;
    viewport[1][1] = -h / 2.0f;
    viewport[2][2] = depth;
    viewport[3][0] = static_cast<float>(node->x) + w / 2.0f;
    viewport[3][1] = static_cast<float>(node->y) + h / 2.0f;
    viewport[3][2] = depth;
    Mtx_MulF(camera->screen, viewport, camera->screen);
    Mtx_IdentityF(scale);
    // The edges of the view land on -64 and 64 in this matrix, so a signed byte can still hold
    // points some way outside it.
    scale[0][0] = 64.0f;
    scale[1][1] = -64.0f;
    Mtx_MulF(camera->point, scale, camera->point);
}

// Applies the screen matrix and divides by w. The point should lie in front of the camera, since w
// is zero in the camera's own plane.
void MgCam_ProjectPoint(const MgCamera* camera, const Vec3f* p, Vec3f* out) {
    const float w = Column(camera->screen, *p, 3);
    *out = Vec3f{Column(camera->screen, *p, 0) / w, Column(camera->screen, *p, 1) / w,
                 Column(camera->screen, *p, 2) / w};
}

float MgCam_ProjectedScale(const MgCamera* camera, const Vec3f* p) {
    // Takes just the share that p's x adds to screen x, without the other axes or the translation,
    // over the same w that MgCam_ProjectPoint divides by.
    return p->x * camera->screen[0][0] / Column(camera->screen, *p, 3);
}

void MgCam_ProjectToScreenBytes(const MgCamera* camera, const Vec3f* p, int8_t out[2]) {
    const double w = Column(camera->point, *p, 3);
    const double x = static_cast<double>(Column(camera->point, *p, 0)) / w;
    const double y = static_cast<double>(Column(camera->point, *p, 1)) / w;
    // A w of zero needs no test of its own: the infinite quotients clamp to 127 or -127, and NaN
    // becomes -127. The two axes have their own upper bounds and share the lower one.
    out[0] = ClampByte(x, K().byteUpperX);
    out[1] = ClampByte(y, K().byteUpperY);
}

} // extern "C"
