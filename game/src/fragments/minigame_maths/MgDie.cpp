// The mini-games' die. Each frame runs ten sub-steps, each colliding 26 points of the die against
// the five planes of its box before stepping the body.

#include "game/fragments/minigame_maths/MgDie.h"

#include "game/core/Random.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"

#include <initializer_list>

MgVec3 gMgDieFaceDirections[MG_DIE_FACES];
MgVec3 gMgDieContactPoints[MG_DIE_CONTACT_POINTS];
MgPlane gMgDiePlaneData[MG_DIE_PLANES];
MgVec3 gMgDieGravity;

namespace {

constexpr int kSubSteps = 10;

void MirrorY(FloatMatrix m) {
    for (int row = 0; row < 4; ++row) {
        m[row][1] = -m[row][1];
    }
}

} // namespace

extern "C" {

void MgDie_Throw(MgDie* die) {
    die->result = 0;
    const MgVec3 start{0.0, 2000.0, 0.0};
    MgDie_PlaceBody(&die->part, &die->shape, &start, MG_DIE_HALF_SIZE);
    const int32_t r = Random_NextU16() % MG_DIE_FACES;
    if (r != 0) {
        MgMath_QuatBetween(&die->part.body.orientation, &gMgDieFaceDirections[r], &gMgDieFaceDirections[0]);
    }
    die->part.body.velocity = MgVec3{0.1, 0.2, 1.3};
    die->part.body.angularVelocity = MgVec3{0.1, 0.2, 0.03};
}

void MgDie_Update(MgDie* die, int32_t mode) {
    const double f = static_cast<double>(Screen_GetRetraceCount()) * 60.0 /
                     static_cast<double>(Video_GetFramesPerSecond());
    if (mode == 2) {
        die->result = -1;
    } else if (mode == 1) {
        die->result = Random_NextU16() % MG_DIE_FACES + 1;
    }
    const double h = f / kSubSteps;
    if (die->camera != nullptr) {
        MgCam_UpdateMatrices(&die->cameraMatrices, die->camera);
    }
    for (int step = 0; step < kSubSteps; ++step) {
        for (const MgDiePlane& plane : die->planes) {
            MgDie_CollidePlane(&die->part, &plane, h);
        }
        MgBody_Step(&die->part.body, &gMgDieGravity, h);
    }
    SceneObject& copy1 = die->part.copy1;
    SceneObject& copy2 = die->part.copy2;
    copy1.node.byteA |= OBJ_FLAG_USE_MATRIX;
    MgBody_GetMatrix(&die->part.body, copy1.matrix.m);
    copy2.node.byteA |= OBJ_FLAG_USE_MATRIX;
    MgBody_GetMatrix(&die->part.body, copy2.matrix.m);
    MirrorY(copy2.matrix.m);
    copy2.alpha = 200;
}

int32_t MgDie_GetResult(const MgDie* die) {
    return die->result;
}

void MgDie_SetFace(MgDieBody* part, int32_t face) {
    if (face == 1) {
        MgMath_QuatIdentity(&part->body.orientation);
    } else if (face >= 2 && face <= MG_DIE_FACES) {
        MgMath_QuatBetween(&part->body.orientation, &gMgDieFaceDirections[face - 1],
                           &gMgDieFaceDirections[0]);
    }
}

void MgDie_PlaceBody(MgDieBody* part, const MgBodyShape* shape, const MgVec3* position, float halfSize) {
    MgBody_Init(&part->body, shape, position);
    part->halfSize = halfSize;
}

void MgDie_CollidePlane(MgDieBody* part, const MgDiePlane* plane, double h) {
    const double s = part->halfSize;
    for (const MgVec3& point : gMgDieContactPoints) {
        MgVec3 scaled;
        MgMath_Vec3Scale(&scaled, &point, s);
        MgBody_CollidePoint(&part->body, &scaled, &plane->plane, plane->restitution, plane->friction, h);
    }
    for (const double i : {-1.0, 1.0}) {
        const MgVec3 corners[] = {{i * s, -s, -s}, {i * s, -s, s}, {i * s, s, -s}, {i * s, s, s}};
        for (const MgVec3& corner : corners) {
            MgBody_CollidePoint(&part->body, &corner, &plane->plane, plane->restitution, plane->friction, h);
        }
    }
}

int32_t MgDie_CameraCallback(int32_t event, SceneNode* node) {
    if (event != 2) {
        return 0;
    }
    auto* camera = reinterpret_cast<SceneCamera*>(node);
    SceneCamera_SetLookAt(camera, 0, 0.0f, 7000.0f, 5600.0f, 0.0f, 0.0f, 0.0f);
    SceneCamera_SetPerspective(camera, 45.0f, 64.0f, 32768.0f);
    return 1;
}

} // extern "C"
