#pragma once

/* The mini-games' rigid bodies in double precision: one body at a time integrated under a constant
 * acceleration, forces and torques gathered in accumulators, and contacts of body points against
 * planes with restitution, a penetration term and friction, plus a two-body contact. Time is in
 * the caller's units. Any thread; no state of its own beyond the two constants. */

#include "game/fragments/minigame_maths/MgMaths.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The overlay's constants, filled from its data image when the data images are lifted (zeros until
 * then): the moment factor of a sphere [0x87C03DF0] and the penetration factor of a contact
 * [0x87C03DF8]. */
extern double gMgBodySphereMomentFactor;
extern double gMgBodyPenetrationFactor;

/* Mass properties, shared by bodies of the same kind. */
typedef struct MgBodyShape {
    double mass;
    /* Principal moments about the body's x, y and z axes. */
    MgVec3 inertia;
    /* The centre of mass in body coordinates, from the body's position. */
    MgVec3 centreOffset;
} MgBodyShape;

typedef struct MgBody {
    const MgBodyShape* shape;
    /* The reference point, where the model is drawn. */
    MgVec3 position;
    MgVec3 velocity;
    /* Body to world, kept normalised. */
    MgQuat orientation;
    /* World axes. */
    MgVec3 angularVelocity;
    /* Accumulators in world axes, cleared by each step. */
    MgVec3 force;
    MgVec3 torque;
    /* The centre of mass in the world. */
    MgVec3 centre;
} MgBody;

void MgBody_InitBoxShape(MgBodyShape* shape, const MgVec3* edges, double mass);
void MgBody_InitSphereShape(MgBodyShape* shape, double mass, double radius);
void MgBody_Init(MgBody* body, const MgBodyShape* shape, const MgVec3* position);
void MgBody_SyncPose(MgBody* body);
void MgBody_ClearForces(MgBody* body);
void MgBody_ApplyForce(MgBody* body, const MgVec3* point, const MgVec3* force);
void MgBody_PointVelocity(const MgBody* body, const MgVec3* point, MgVec3* out);
/* Takes effect at once on the velocities. */
void MgBody_ApplyImpulse(MgBody* body, const MgVec3* point, const MgVec3* impulse);
/* A body-local point below the plane is pushed out of it; on or above it nothing happens. */
void MgBody_CollidePoint(MgBody* body, const MgVec3* local, const MgPlane* plane, double restitution,
                         double friction, double h);
/* The normal impulse given; 0 when the point is not approaching the plane. */
double MgBody_ResolveContact(MgBody* body, const MgVec3* point, const MgPlane* plane, double restitution,
                             double friction, double depth, double h);
double MgBody_InverseInertiaAlong(const MgBody* body, const MgVec3* n, const MgVec3* point);
double MgBody_PairImpulse(const MgBody* a, const MgBody* b, const MgVec3* n, const MgVec3* point,
                          double restitution, double scale);
/* The impulse enters both bodies' force accumulators, for their next steps; its magnitude. */
double MgBody_CollidePair(MgBody* a, MgBody* b, const MgVec3* n, const MgVec3* point, double restitution,
                          double friction, double scale);
/* Euler's equations: the angular acceleration in body axes. */
void MgBody_EulerRate(MgVec3* out, const MgVec3* omega, const MgVec3* torque, const MgVec3* inertia);
/* The increment of omega over h, by the fourth-order Runge-Kutta rule. */
void MgBody_EulerRk4(MgVec3* out, const MgVec3* omega, const MgVec3* torque, const MgVec3* inertia, double h);
void MgBody_Step(MgBody* body, const MgVec3* acceleration, double h);
void MgBody_GetMatrix(const MgBody* body, FloatMatrix out);

#ifdef __cplusplus
}
#endif
