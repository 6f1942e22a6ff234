// The mini-games' rigid bodies. Contacts act as impulses at once; the two-body contact instead
// feeds the force accumulators, so it takes effect in the bodies' next steps.

#include "game/fragments/minigame_maths/MgBody.h"

// Simulates rigid bodies in double values. Velocities, forces and torques are kept in world axes
// while the moments of inertia belong to the body's own axes, so turning effects are rotated into
// the body, worked out there and rotated back. MgBody_ApplyImpulse changes velocities at once,
// whereas MgBody_ApplyForce adds to sums that MgBody_Step uses and clears. The centre is derived
// from position and orientation and must be brought up to date when they change. Both factors are
// read at call time and need their values first.
double gMgBodySphereMomentFactor;
// Scales the push that grows with depth in MgBody_ResolveContact; at 0 a contact just bounces.
double gMgBodyPenetrationFactor;

namespace {

MgVec3 Sub(const MgVec3& a, const MgVec3& b) {
    MgVec3 out;
    MgMath_Vec3Sub(&out, &a, &b);
    return out;
}

MgVec3 Cross(const MgVec3& a, const MgVec3& b) {
    MgVec3 out;
    MgMath_Vec3Cross(&out, &a, &b);
    return out;
}

MgVec3 ToBody(const MgBody* body, const MgVec3& v) {
    MgVec3 out;
    MgMath_QuatRotateInverse(&out, &v, &body->orientation);
    return out;
}

MgVec3 ToWorld(const MgBody* body, const MgVec3& v) {
    MgVec3 out;
    MgMath_QuatRotate(&out, &v, &body->orientation);
    return out;
}

// w.x^2/Ix + w.y^2/Iy + w.z^2/Iz.
double InverseMoment(const MgVec3& w, const MgVec3& inertia) {
    // With w as arm cross direction, this is how readily the body turns under a push along that
    // direction; it is added to 1/mass. None of the three moments may be 0.
    return w.x * w.x / inertia.x + w.y * w.y / inertia.y + w.z * w.z / inertia.z;
}

void RecomputeCentre(MgBody* body) {
    // Comes first because many small turns let the quaternion's length drift, and the rotated
    // offset would be off with it.
    MgMath_QuatNormalize(&body->orientation, &body->orientation);
    const MgVec3 offset = ToWorld(body, body->shape->centreOffset);
    MgMath_Vec3Add(&body->centre, &body->position, &offset);
}

} // namespace

extern "C" {

void MgBody_InitBoxShape(MgBodyShape* shape, const MgVec3* edges, double mass) {
    const double xx = edges->x * edges->x;
    const double yy = edges->y * edges->y;
    const double zz = edges->z * edges->z;
    shape->mass = mass;
    // The edges are full side lengths. A cube of side 500 and mass 10 gets 10 * (250000 + 250000)
    // / 12, about 416667, on each axis.
    shape->inertia = MgVec3{mass * (yy + zz) / 12.0, mass * (zz + xx) / 12.0, mass * (xx + yy) / 12.0};
    MgMath_Vec3Zero(&shape->centreOffset);
}

void MgBody_InitSphereShape(MgBodyShape* shape, double mass, double radius) {
    const double moment = mass * radius * radius * gMgBodySphereMomentFactor;
    shape->mass = mass;
    shape->inertia = MgVec3{moment, moment, moment};
    MgMath_Vec3Zero(&shape->centreOffset);
}

// The body starts at rest and unturned. The shape is not copied: contacts and steps read it
// through the pointer, so it must outlive the body.
void MgBody_Init(MgBody* body, const MgBodyShape* shape, const MgVec3* position) {
    *body = MgBody{};
    body->shape = shape;
    body->position = *position;
    MgMath_QuatIdentity(&body->orientation);
    RecomputeCentre(body);
}

// For use after position or orientation is written directly, since contacts measure their arms
// from the centre.
void MgBody_SyncPose(MgBody* body) {
    RecomputeCentre(body);
}

void MgBody_ClearForces(MgBody* body) {
    MgMath_Vec3Zero(&body->force);
    MgMath_Vec3Zero(&body->torque);
}

void MgBody_ApplyForce(MgBody* body, const MgVec3* point, const MgVec3* force) {
    MgMath_Vec3Add(&body->force, &body->force, force);
    // A force whose line misses the centre also turns the body. Force and torque stay in the sums
    // until the next step.
    const MgVec3 torque = Cross(Sub(*point, body->centre), *force);
    MgMath_Vec3Add(&body->torque, &body->torque, &torque);
}

void MgBody_PointVelocity(const MgBody* body, const MgVec3* point, MgVec3* out) {
    const MgVec3 spin = Cross(body->angularVelocity, Sub(*point, body->centre));
    MgMath_Vec3Add(out, &spin, &body->velocity);
}

void MgBody_ApplyImpulse(MgBody* body, const MgVec3* point, const MgVec3* impulse) {
    const MgBodyShape* shape = body->shape;
    MgVec3 dv;
    MgMath_Vec3Scale(&dv, impulse, 1.0 / shape->mass);
    MgMath_Vec3Add(&body->velocity, &body->velocity, &dv);
    const MgVec3 momentB = ToBody(body, Cross(Sub(*point, body->centre), *impulse));
    MgVec3 omegaB = ToBody(body, body->angularVelocity);
    MgVec3 delta;
    // With the impulse's moment in the torque's place, the rate serves as the change of spin
    // itself. For equal moments, as in a cube or a sphere, it is just moment divided by inertia.
    MgBody_EulerRate(&delta, &omegaB, &momentB, &shape->inertia);
    MgMath_Vec3Add(&omegaB, &omegaB, &delta);
    body->angularVelocity = ToWorld(body, omegaB);
}

// local is measured from the centre in body axes. A negative distance means the point is behind
// the plane, and its opposite is the positive depth handed on.
void MgBody_CollidePoint(MgBody* body, const MgVec3* local, const MgPlane* plane, double restitution,
                         double friction, double h) {
    const MgVec3 arm = ToWorld(body, *local);
    MgVec3 p;
    MgMath_Vec3Add(&p, &body->centre, &arm);
    const double d = MgMath_PlaneDistance(plane, &p);
    // Written as a negation so that a NaN distance is turned away too.
    if (!(d < 0.0)) {
        return;
    }
    MgBody_ResolveContact(body, &p, plane, restitution, friction, -d, h);
}

double MgBody_ResolveContact(MgBody* body, const MgVec3* point, const MgPlane* plane, double restitution,
                             double friction, double depth, double h) {
    const MgBodyShape* shape = body->shape;
    // The normal must have length 1, as the split into normal and sliding speed rests on it.
    const MgVec3 n{plane->x, plane->y, plane->z};
    const MgVec3 nb = ToBody(body, n);
    const MgVec3 r = Sub(*point, body->centre);
    const MgVec3 rb = ToBody(body, r);
    MgVec3 vp;
    MgBody_PointVelocity(body, point, &vp);
    const double vn = MgMath_Vec3Dot(&vp, &n);
    MgVec3 normalPart;
    MgMath_Vec3Scale(&normalPart, &n, vn);
    const MgVec3 vt = Sub(vp, normalPart);
    // A point already leaving the plane gets no impulse, even while it is still behind it, so one
    // contact is not bounced again and again.
    if (!(vn < 0.0)) {
        return 0.0;
    }
    const double k = 1.0 / shape->mass + InverseMoment(Cross(rb, nb), shape->inertia);
    // Without the depth push, take mass 10, the point in line with the centre along the normal, vn
    // = -2 and restitution 0.9. Then k is 0.1 and j is 1.9 * 2 / 0.1 = 38, which changes the speed
    // by 3.8 to +1.8, 0.9 of the impact speed.
    const double j = depth * shape->mass * h * gMgBodyPenetrationFactor - (1.0 + restitution) * vn / k;
    MgVec3 impulse;
    MgMath_Vec3Scale(&impulse, &n, j);
    MgBody_ApplyImpulse(body, point, &impulse);
    if (friction > 0.0) {
        MgVec3 rub;
        // The sliding velocity dates from before the bounce. The negative length turns the rub
        // against it, and its size follows the whole of j, depth push included.
        MgMath_Vec3SetLength(&rub, &vt, -j * friction);
        MgBody_ApplyImpulse(body, point, &rub);
    }
    return j;
}

double MgBody_InverseInertiaAlong(const MgBody* body, const MgVec3* n, const MgVec3* point) {
    return InverseMoment(ToBody(body, Cross(Sub(*point, body->centre), *n)), body->shape->inertia);
}

// Takes the speeds of the two centres; spin is left out of the closing speed. Dividing by the step
// length as scale makes the impulse a force. Two bodies of mass 10 closing at 2 in line with their
// centres, with restitution 0.5 and scale 0.1, give 3 / (0.2 * 0.1) = 150; a step of 0.1 changes
// each speed by 1.5, so they part at 1.
double MgBody_PairImpulse(const MgBody* a, const MgBody* b, const MgVec3* n, const MgVec3* point,
                          double restitution, double scale) {
    const MgVec3 relative = Sub(a->velocity, b->velocity);
    const double k = -(1.0 + restitution) * MgMath_Vec3Dot(&relative, n);
    const double inverse = 1.0 / a->shape->mass + 1.0 / b->shape->mass +
                           MgBody_InverseInertiaAlong(a, n, point) + MgBody_InverseInertiaAlong(b, n, point);
    return k / (inverse * scale);
}

double MgBody_CollidePair(MgBody* a, MgBody* b, const MgVec3* n, const MgVec3* point, double restitution,
                          double friction, double scale) {
    MgVec3 va, vb;
    MgBody_PointVelocity(a, point, &va);
    MgBody_PointVelocity(b, point, &vb);
    // The velocity of b seen from a, the reverse of the difference in MgBody_PairImpulse. With a
    // positive j the rub therefore drags a along with b.
    const MgVec3 u = Sub(vb, va);
    MgVec3 along;
    MgMath_Vec3Scale(&along, n, MgMath_Vec3Dot(&u, n));
    const MgVec3 across = Sub(u, along);
    MgVec3 t;
    MgMath_Vec3SetLength(&t, &across, 1.0);
    const double j = MgBody_PairImpulse(a, b, n, point, restitution, scale);
    MgVec3 impulse, rub;
    MgMath_Vec3Scale(&impulse, n, j);
    MgMath_Vec3Scale(&rub, &t, friction * j);
    MgMath_Vec3Add(&impulse, &impulse, &rub);
    MgBody_ApplyForce(a, point, &impulse);
    // The same force with its sign turned acts on b, so the pair's total momentum is kept.
    MgMath_Vec3Negate(&impulse, &impulse);
    MgBody_ApplyForce(b, point, &impulse);
    return j;
}

// Euler's equations in body axes: torque plus a term coupling the other two spins, divided by the
// moment. The coupling vanishes when the moments are equal.
void MgBody_EulerRate(MgVec3* out, const MgVec3* omega, const MgVec3* torque, const MgVec3* inertia) {
    const MgVec3 w = *omega;
    const MgVec3 i = *inertia;
    *out = MgVec3{((i.y - i.z) * w.y * w.z + torque->x) / i.x, ((i.z - i.x) * w.z * w.x + torque->y) / i.y,
                  ((i.x - i.y) * w.x * w.y + torque->z) / i.z};
}

// Gives the change of spin over h, not the new spin, as each stage is already multiplied by h. The
// torque is held fixed through the step, and the weights 1, 2, 2, 1 add up to the divisor 6.
void MgBody_EulerRk4(MgVec3* out, const MgVec3* omega, const MgVec3* torque, const MgVec3* inertia,
                     double h) {
    auto stage = [&](const MgVec3& w) {
        MgVec3 rate;
        MgBody_EulerRate(&rate, &w, torque, inertia);
        MgMath_Vec3Scale(&rate, &rate, h);
        return rate;
    };
    auto plus = [&](const MgVec3& k, double f) {
        return MgVec3{omega->x + k.x * f, omega->y + k.y * f, omega->z + k.z * f};
    };
    const MgVec3 k1 = stage(*omega);
    const MgVec3 k2 = stage(plus(k1, 0.5));
    const MgVec3 k3 = stage(plus(k2, 0.5));
    const MgVec3 k4 = stage(plus(k3, 1.0));
    *out =
        MgVec3{(k1.x + 2.0 * k2.x + 2.0 * k3.x + k4.x) / 6.0, (k1.y + 2.0 * k2.y + 2.0 * k3.y + k4.y) / 6.0,
               (k1.z + 2.0 * k2.z + 2.0 * k3.z + k4.z) / 6.0};
}

void MgBody_Step(MgBody* body, const MgVec3* acceleration, double h) {
    const MgBodyShape* shape = body->shape;
    MgVec3 weight;
    // Multiplied by the mass that the line for dv divides out again, so bodies of different mass
    // fall alike.
    MgMath_Vec3Scale(&weight, acceleration, shape->mass);
    MgMath_Vec3Add(&body->force, &body->force, &weight);
    // Gravity acts at the centre of mass, so it adds no torque.
    MgVec3 dv, dp, turn;
    MgMath_Vec3Scale(&dv, &body->force, h / shape->mass);
    MgMath_Vec3Add(&body->velocity, &body->velocity, &dv);
    // Uses the velocity just updated: from rest, with acceleration -1 and h = 0.5, the speed
    // becomes -0.5 and the body moves by -0.25 in the same step.
    MgMath_Vec3Scale(&dp, &body->velocity, h);
    MgMath_Vec3Add(&body->position, &body->position, &dp);
    MgMath_Vec3Scale(&turn, &body->angularVelocity, h);
    MgMath_QuatRotateByVector(&body->orientation, &turn);
    // Taken after the turn, so spin and torque go into the new body axes, the same ones that
    // deltaWorld is rotated back from.
    const MgVec3 omegaB = ToBody(body, body->angularVelocity);
    const MgVec3 torqueB = ToBody(body, body->torque);
    MgVec3 delta;
    MgBody_EulerRk4(&delta, &omegaB, &torqueB, &shape->inertia, h);
    const MgVec3 deltaWorld = ToWorld(body, delta);
    MgMath_Vec3Add(&body->angularVelocity, &body->angularVelocity, &deltaWorld);
    // Without this a force given once would act in every later step and the weight would pile up.
    MgBody_ClearForces(body);
    RecomputeCentre(body);
}

// The translation goes in the fourth row and is the position, not the centre; doubles are narrowed
// to float here.
void MgBody_GetMatrix(const MgBody* body, FloatMatrix out) {
    MgMath_QuatToMatrix(&body->orientation, out);
    out[3][0] = static_cast<float>(body->position.x);
    out[3][1] = static_cast<float>(body->position.y);
    out[3][2] = static_cast<float>(body->position.z);
}

} // extern "C"
