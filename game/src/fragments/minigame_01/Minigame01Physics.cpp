// Mini-game 1's spinning tops as rigid bodies: the integration step, the impulse between two tops,
// and the arena's surfaces (a spherical floor, a spherical centre piece and an outer plane) with
// their contacts and queries. Doubles throughout, single-precision roots and the console library's
// sine and cosine, through the maths library.

#include "game/fragments/minigame_01/Minigame01.h"

#include "Minigame01Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using namespace Mg01;

// A ball sunk deeper than this into a surface has fallen through it.
constexpr double kFallenThrough = 10000.0;

// Rounding can leave a small negative value near a sphere's edge; the clamp turns it into 0 so
// that it does not become a NaN root.
double FloatRoot(double v) {
    return static_cast<double>(std::sqrt(static_cast<float>(std::max(v, 0.0))));
}

// +1 for a dome, -1 for a bowl.
double BowlSide(const Mg01Bowl& bowl) {
    return bowl.dome != 0 ? 1.0 : -1.0;
}

// Works out to 10/3 of the mass times the radius squared: mass 3 and radius 2 give 40. The value
// is equal on the three axes, which is why Mg01_ContactImpulse can read inertia.x alone. It has to
// run again after a change of mass or radius.
void SetInertia(Mg01Body* body) {
    const double i = 2.0 * body->mass / 3.0 * body->radius * body->radius * 5.0;
    MgMath_Vec3Set(&body->inertia, i, i, i);
}

// The impulse of a surface at point p with normal n: no minimum, capped at the maximum.
void SurfaceImpulse(Mg01Body* body, const MgVec3& p, const MgVec3& n, double bounce, double friction, double sdt) {
    MgVec3 arm, contact;
    // Arm and torque are taken about tipPoint, not position, so the body must have been refreshed
    // since its last move.
    MgMath_Vec3Sub(&arm, &p, &body->tipPoint);
    MgMath_Vec3Cross(&contact, &body->angularVelocity, &arm);
    MgMath_Vec3Add(&contact, &contact, &body->velocity);
    // Dividing by sdt turns the wanted change of momentum into a force, which Mg01_IntegrateBody
    // multiplies by sdt again. With bounce 0.5, mass 2, sdt 0.01 and an approach at 10, j is 3000
    // and the step adds 15, so the top leaves at 5.
    double j = -(bounce + 1.0) * MgMath_Vec3Dot(&n, &contact) * body->mass / sdt;
    // A maximum of zero or less switches the cap off. Friction below is a share of j, so the cap
    // limits it too.
    if (T().maxImpulse > 0.0 && T().maxImpulse < j) {
        j = T().maxImpulse;
    }
    MgVec3 t, f, slide, torque;
    MgMath_Vec3Reject(&t, &contact, &n);
    MgMath_Vec3SetLength(&t, &t, 1.0);
    MgMath_Vec3Scale(&f, &n, j);
    MgMath_Vec3Scale(&slide, &t, friction * j);
    MgMath_Vec3Sub(&f, &f, &slide);
    MgMath_Vec3Add(&body->force, &body->force, &f);
    MgMath_Vec3Cross(&torque, &arm, &f);
    MgMath_Vec3Add(&body->torque, &body->torque, &torque);
}

// The contact velocity of a top taken as spinning at the spin-up rate about the vertical.
void SpinningContact(const Mg01Body* body, const MgVec3& p, MgVec3* out) {
    const MgVec3 spin{0.0, T().spinUpRate, 0.0};
    MgVec3 arm;
    MgMath_Vec3Sub(&arm, &p, &body->tipPoint);
    MgMath_Vec3Cross(out, &spin, &arm);
    MgMath_Vec3Add(out, out, &body->velocity);
}

// Force and torque add up over a sub-step until Mg01_IntegrateBody uses and clears them, so a top
// touching several others gets the sum.
void PushBody(Mg01Body* body, const MgVec3& p, const MgVec3& f) {
    MgVec3 arm, torque;
    MgMath_Vec3Add(&body->force, &body->force, &f);
    MgMath_Vec3Sub(&arm, &p, &body->tipPoint);
    MgMath_Vec3Cross(&torque, &arm, &f);
    MgMath_Vec3Add(&body->torque, &body->torque, &torque);
}

// The move flags govern positions only: the impulse is pushed into both tops whatever they say. A
// result of 0 from the distance test means no contact, and *point is then left unwritten.
double CollideTops(Mg01Body* a, Mg01Body* b, MgVec3* point, bool moveA, bool moveB, double sdt, double bounce,
               double friction) {
    const double reach = a->radius + b->radius + 1.0;
    if (MgMath_Vec3DistanceSq(&a->position, &b->position) > reach * reach) {
        return 0.0;
    }
    MgVec3 n, across;
    MgMath_Vec3Sub(&n, &a->position, &b->position);
    MgMath_Vec3SetLength(&n, &n, 1.0);
    MgMath_Vec3Sub(&across, &b->position, &a->position);
    // The contact point splits the line between the centres by the radii. With radii 10 and 30 at
    // distance 36 it lies 9 from a; moving both tops then puts them 10 and 30 from it, exactly
    // touching at 40, while moving a alone gives 37.
    MgMath_Vec3Scale(&across, &across, a->radius / (a->radius + b->radius));
    MgMath_Vec3Add(point, &a->position, &across);
    // The impulse comes before the moves because its arms use the tip points of the positions as
    // they still are.
    const double j = Mg01_ContactImpulse(a, b, &n, point, sdt, bounce, friction);
    MgVec3 offset;
    if (moveA) {
        MgMath_Vec3Scale(&offset, &n, a->radius);
        MgMath_Vec3Add(&a->position, point, &offset);
    }
    if (moveB) {
        MgMath_Vec3Scale(&offset, &n, -b->radius);
        MgMath_Vec3Add(&b->position, point, &offset);
    }
    Mg01_RefreshBody(a);
    Mg01_RefreshBody(b);
    return j;
}

// The surface normal at p: away from the sphere's centre on a dome, toward it in a bowl.
void BowlNormal(const Mg01Bowl& bowl, const MgVec3& p, MgVec3* out) {
    MgMath_Vec3Sub(out, &p, &bowl.centre);
    MgMath_Vec3SetLength(out, out, BowlSide(bowl));
}

// The bowl of a surface set under a horizontal position: the centre piece, else the floor.
const Mg01Bowl* BowlUnder(const Mg01Game* game, const MgVec3& p) {
    // The centre piece is tested first since its disc and the floor's share an axis, and it must
    // win where they overlap. A null result means the point is outside both rims, and callers then
    // fall back on the outer plane or an upright pose.
    if (Mg01_InsideBowl(&game->centre, &p) != 0) {
        return &game->centre;
    }
    return Mg01_InsideBowl(&game->floor, &p) != 0 ? &game->floor : nullptr;
}

} // namespace

extern "C" {

// Offsets and radius are set before the reset, which derives the tip and top points from them. The
// reset also clears position and velocity, so a caller places the top afterwards.
void Mg01_SetSize(Mg01Body* body, double r) {
    body->mass = T().mass;
    body->speedLimit = T().speedLimit;
    body->radius = r;
    body->height = r * T().heightFactor;
    body->tipOffset = r * T().tipFactor;
    SetInertia(body);
    Mg01_ResetBody(body);
}

// Keeps the inertia in step with the mass and leaves the motion alone, so it can be called on a
// moving top.
void Mg01_SetMass(Mg01Body* body, double m) {
    body->mass = m;
    SetInertia(body);
}

void Mg01_ResetBody(Mg01Body* body) {
    MgMath_Vec3Zero(&body->velocity);
    MgMath_Vec3Zero(&body->position);
    MgMath_Vec3Zero(&body->angularVelocity);
    MgMath_QuatIdentity(&body->orientation);
    Mg01_RefreshBody(body);
    MgMath_Vec3Zero(&body->force);
    MgMath_Vec3Zero(&body->torque);
}

// The axis, tip point and top point are derived from position and orientation and go stale when
// either changes. Code that writes those directly has to call this before the next contact.
void Mg01_RefreshBody(Mg01Body* body) {
    MgMath_QuatNormalize(&body->orientation, &body->orientation);
    MgMath_QuatUpVector(&body->orientation, &body->axis);
    MgVec3 offset;
    MgMath_Vec3Scale(&offset, &body->axis, body->tipOffset);
    MgMath_Vec3Add(&body->tipPoint, &body->position, &offset);
    MgMath_Vec3Scale(&offset, &body->axis, body->height + body->radius);
    MgMath_Vec3Add(&body->topPoint, &body->position, &offset);
}

// The force carries the mass, so a top made heavier by a dash steers with the same acceleration.
// sdt enters here and again in the integration, which ties the tuned strength to the sub-step
// length. Stick up pushes toward negative z.
void Mg01_ApplyStickForce(Mg01Body* body, double x, double y, double sdt) {
    const double k = T().stickForce * sdt * body->mass;
    const MgVec3 f{x * k, 0.0, -y * k};
    MgMath_Vec3Add(&body->force, &body->force, &f);
}

// Velocity is updated and limited first and the position then moves by the new velocity. The
// acceleration is turned into a force so that it joins the contact forces gathered earlier in the
// sub-step.
void Mg01_IntegrateBody(Mg01Body* body, const MgVec3* acceleration, double sdt) {
    Mg01_RefreshBody(body);
    MgVec3 v;
    MgMath_Vec3Scale(&v, acceleration, body->mass);
    MgMath_Vec3Add(&body->force, &body->force, &v);
    MgMath_Vec3Scale(&v, &body->force, sdt / body->mass);
    MgMath_Vec3Add(&body->velocity, &body->velocity, &v);
    if (MgMath_Vec3LengthSq(&body->velocity) > body->speedLimit * body->speedLimit) {
        MgMath_Vec3SetLength(&body->velocity, &body->velocity, body->speedLimit);
    }
    MgMath_Vec3Scale(&v, &body->velocity, sdt);
    MgMath_Vec3Add(&body->position, &body->position, &v);
    MgMath_Vec3Scale(&v, &body->angularVelocity, sdt);
    MgMath_QuatRotateByVector(&body->orientation, &v);
    MgMath_QuatNormalize(&body->orientation, &body->orientation);
    MgMath_QuatUpVector(&body->orientation, &body->axis);

    // Euler's equations in the body frame.
    MgVec3 w, t;
    MgMath_QuatRotateInverse(&w, &body->angularVelocity, &body->orientation);
    MgMath_QuatRotateInverse(&t, &body->torque, &body->orientation);
    const MgVec3& i = body->inertia;
    // With the equal inertias from SetInertia the cross terms vanish and this reduces to torque
    // over inertia.
    const MgVec3 dw{((i.y - i.z) * w.y * w.z + t.x) / i.x, ((i.z - i.x) * w.z * w.x + t.y) / i.y,
                    ((i.x - i.y) * w.x * w.y + t.z) / i.z};
    MgVec3 change;
    MgMath_Vec3Scale(&change, &dw, sdt);
    // The constant is added after the scaling, so each sub-step gets it in full, in the body
    // frame, whatever sdt is.
    MgMath_Vec3Add(&change, &gMg01Data.spinConstant, &change);
    MgMath_QuatRotate(&change, &change, &body->orientation);
    MgMath_Vec3Add(&body->angularVelocity, &body->angularVelocity, &change);

    Mg01_RefreshBody(body);
    // The gathered loads are spent. Forces meant for a sub-step have to be added before this call.
    MgMath_Vec3Zero(&body->force);
    MgMath_Vec3Zero(&body->torque);
}

// The normal points from b to a. Friction drags a along the way b's surface slides past it, and b
// gets the exact opposite.
double Mg01_ContactImpulse(Mg01Body* a, Mg01Body* b, const MgVec3* n, const MgVec3* point, double sdt, double bounce,
                           double friction) {
    MgVec3 ca, cb, t, relative;
    SpinningContact(a, *point, &ca);
    SpinningContact(b, *point, &cb);
    MgMath_Vec3Sub(&t, &cb, &ca);
    MgMath_Vec3Reject(&t, &t, n);
    MgMath_Vec3SetLength(&t, &t, 1.0);
    // Only the bodies' own velocities decide how hard they meet; the assumed spin affects just the
    // friction direction.
    MgMath_Vec3Sub(&relative, &a->velocity, &b->velocity);
    // The two radius terms let part of the impulse go into turning. For two tops of mass 2 they
    // are 0.15 each, so share is 0.5 + 0.5 + 0.15 + 0.15 = 1.3.
    const double share = 1.0 / a->mass + 1.0 / b->mass + a->radius * a->radius / a->inertia.x +
                         b->radius * b->radius / b->inertia.x;
    double j = -(bounce + 1.0) * MgMath_Vec3Dot(&relative, n) / (share * sdt);
    // Tops touching are always pushed apart, however slowly they meet.
    j = std::max(j, T().minImpulse);
    // The cap comes after the minimum, so it wins if the two conflict.
    if (T().maxImpulse > 0.0 && T().maxImpulse < j) {
        j = T().maxImpulse;
    }
    MgVec3 f, slide;
    MgMath_Vec3Scale(&f, n, j);
    MgMath_Vec3Scale(&slide, &t, friction * j);
    MgMath_Vec3Add(&f, &f, &slide);
    PushBody(a, *point, f);
    MgMath_Vec3Negate(&f, &f);
    PushBody(b, *point, f);
    return j;
}

double Mg01_CollideBodies(Mg01Body* a, Mg01Body* b, MgVec3* point, double sdt, double bounce) {
    return CollideTops(a, b, point, true, true, sdt, bounce, T().topFriction);
}

double Mg01_CollideBodiesSome(Mg01Body* a, Mg01Body* b, MgVec3* point, int32_t moveA, int32_t moveB, double sdt,
                              double bounce) {
    return CollideTops(a, b, point, moveA != 0, moveB != 0, sdt, bounce, T().topFriction);
}

void Mg01_InitSurfaces(Mg01Game* game) {
    const Mg01Data& d = gMg01Data;
    const Mg01Tuning& t = T();
    Mg01Bowl& floor = game->floor;
    floor = Mg01Bowl{};
    floor.dome = 0;
    floor.rimRadius = d.floorRimRadius;
    // This angle places the sphere so that the rim lies at height 0. If its cosine is 0.6 and its
    // sine 0.8, a rim radius of 300 gives a sphere radius of 500 centred at y = 400: the bottom is
    // at -100 and the rim at 0.
    const double c = (d.arcConstant - t.floorArc * d.degreeFactor) / 2.0;
    floor.sphereRadius = floor.rimRadius / FloatCos(c);
    MgMath_Vec3Set(&floor.centre, 0.0, -(BowlSide(floor) * floor.sphereRadius * FloatSin(c)), 0.0);
    floor.bounce[0] = t.floorBounce;
    floor.friction[0] = t.floorFriction;

    Mg01Bowl& centre = game->centre;
    centre = Mg01Bowl{};
    centre.dome = t.centreIsDome != 0 ? 1 : 0;
    centre.rimRadius = d.centreSizeFactor * t.centreSize * floor.rimRadius;
    // The centre piece's rim is set at the floor's height there so that the two surfaces meet. The
    // floor has to be complete before this call.
    const double h = Mg01_BowlHeight(&floor, centre.rimRadius, 0.0);
    const double c2 = (d.arcConstant - t.centreArc * d.degreeFactor) / 2.0;
    centre.sphereRadius = centre.rimRadius / FloatCos(c2);
    MgMath_Vec3Set(&centre.centre, 0.0, h - BowlSide(centre) * centre.sphereRadius * FloatSin(c2), 0.0);
    centre.bounce[0] = t.centreBounce;
    centre.friction[0] = t.centreFriction;

    // The copies are taken once the shapes are final and differ only in bounce and friction, so a
    // top can change sets without a jump in height.
    game->stunnedFloor = floor;
    game->stunnedFloor.bounce[0] = t.stunnedFloorBounce;
    game->stunnedFloor.friction[0] = t.stunnedFloorFriction;
    game->stunnedCentre = centre;
    game->stunnedCentre.bounce[0] = t.stunnedCentreBounce;
    game->stunnedCentre.friction[0] = t.stunnedCentreFriction;
    game->outFloor = floor;
    game->outFloor.bounce[0] = d.outFloorBounce;
    game->outFloor.friction[0] = d.outFloorFriction;
    game->outCentre = centre;
    game->outCentre.bounce[0] = d.outCentreBounce;
    game->outCentre.friction[0] = d.outCentreFriction;

    game->outerPlane.bounce[0] = t.planeBounce[0];
    game->outerPlane.bounce[1] = t.planeBounce[1];
    game->outerPlane.friction[0] = t.planeFriction[0];
    game->outerPlane.friction[1] = t.planeFriction[1];
}

// Distances past the rim are held at the rim, so a point outside gets the rim's height.
// Mg01_PlaceOnStartRing can therefore ask for a point beyond the floor.
double Mg01_BowlHeight(const Mg01Bowl* bowl, double x, double z) {
    const double r2 = bowl->rimRadius * bowl->rimRadius;
    const double d2 = std::min(FlatDistanceSq(bowl->centre, x, z), r2);
    const double r = bowl->sphereRadius;
    return BowlSide(*bowl) * FloatRoot(r * r - d2) + bowl->centre.y;
}

// Height is ignored, and a point exactly on the rim counts as outside.
int32_t Mg01_InsideBowl(const Mg01Bowl* bowl, const MgVec3* p) {
    return FlatDistanceSq(*p, bowl->centre.x, bowl->centre.z) < bowl->rimRadius * bowl->rimRadius ? 1 : 0;
}

int32_t Mg01_SurfaceContact(Mg01Body* body, const Mg01Bowl* bowl, double exclusion, double sdt) {
    MgVec3 v;
    MgMath_Vec3Sub(&v, &bowl->centre, &body->position);
    const double d = MgMath_Vec3Length(&v);
    const double r = bowl->sphereRadius;
    // How far the ball reaches through the surface: outward in a bowl, inward on a dome.
    const double f = bowl->dome != 0 ? r + body->radius - d : d - r + body->radius;
    // A sphere radius of 500, a ball of radius 20 and a distance of 490 give f = 10 in a bowl. The
    // test on d also keeps the division by d below from a zero.
    if (!(d > 0.0) || f <= 0.0 || f > kFallenThrough) {
        return 0;
    }
    MgVec3 g;
    // v points from the ball to the sphere's centre, so the negative scale gives the surface point
    // on the ray through the ball.
    MgMath_Vec3Scale(&g, &v, -r / d);
    MgMath_Vec3Add(&g, &bowl->centre, &g);
    const double flat = FlatDistanceSq(g, bowl->centre.x, bowl->centre.z);
    // Only the upper half of a dome or the lower half of a bowl is a surface; the rest of the
    // sphere must not catch a ball.
    const bool capSide = bowl->dome != 0 ? g.y >= bowl->centre.y : g.y < bowl->centre.y;
    if (!(flat < bowl->rimRadius * bowl->rimRadius) || flat < exclusion * exclusion || !capSide) {
        return 0;
    }
    MgVec3 n, move;
    BowlNormal(*bowl, g, &n);
    SurfaceImpulse(body, g, n, bowl->bounce[0], bowl->friction[0], sdt);
    MgMath_Vec3Scale(&move, &n, f);
    MgMath_Vec3Add(&body->position, &body->position, &move);
    Mg01_RefreshBody(body);
    return 1;
}

int32_t Mg01_PlaneContact(Mg01Body* body, const Mg01Plane* plane, double sdt) {
    const MgPlane p{plane->normal.x, plane->normal.y, plane->normal.z, plane->distance};
    const double above = MgMath_PlaneDistance(&p, &body->position);
    // A negative s is the depth: a ball of radius 20 with its centre 15 above the plane gives -5
    // and is moved 5 along the normal. There is no depth limit here, so a ball below the plane is
    // lifted back too.
    const double s = above - body->radius;
    if (s > 0.0) {
        return 0;
    }
    MgVec3 point, move;
    MgMath_PlaneProjectPoint(&p, &body->position, &point);
    SurfaceImpulse(body, point, plane->normal, plane->bounce[0], plane->friction[0], sdt);
    MgMath_Vec3Scale(&move, &plane->normal, s);
    MgMath_Vec3Sub(&body->position, &body->position, &move);
    Mg01_RefreshBody(body);
    return 1;
}

// Measured from the ball's centre along the sphere's radius, not straight down. A ball at rest
// therefore reads about its own radius, which is why callers compare with the radius plus a
// margin.
double Mg01_HeightAboveSurface(const Mg01Game* game, const Mg01Body* body) {
    if (const Mg01Bowl* bowl = BowlUnder(game, body->position)) {
        const double fromCentre = MgMath_Vec3Distance(&body->position, &bowl->centre);
        // Above a bowl is inside its sphere, above a dome outside it.
        return bowl->dome != 0 ? fromCentre - bowl->sphereRadius : bowl->sphereRadius - fromCentre;
    }
    const MgPlane p{game->outerPlane.normal.x, game->outerPlane.normal.y, game->outerPlane.normal.z,
                    game->outerPlane.distance};
    return MgMath_PlaneDistance(&p, &body->position);
}

void Mg01_SurfaceOrientation(const Mg01Game* game, const MgVec3* position, MgQuat* out) {
    const Mg01Bowl* bowl = BowlUnder(game, *position);
    if (bowl == nullptr) {
        MgMath_QuatIdentity(out);
        return;
    }
    MgVec3 n;
    BowlNormal(*bowl, *position, &n);
    MgMath_QuatBetween(out, &gMg01Data.upVector, &n);
    // The turn is not of unit length for every pair of directions; its users take it as a rotation.
    MgMath_QuatNormalize(out, out);
}

void Mg01_SurfaceNormal(const Mg01Game* game, const MgVec3* position, MgVec3* out) {
    if (const Mg01Bowl* bowl = BowlUnder(game, *position)) {
        BowlNormal(*bowl, *position, out);
    } else {
        *out = game->outerPlane.normal;
    }
}

} // extern "C"
