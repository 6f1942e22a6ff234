// The mini-games' die. Each frame runs ten sub-steps, each colliding 26 points of the die against
// the five planes of its box before stepping the body.

#include "game/fragments/minigame_maths/MgDie.h"

#include "game/core/Random.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/TexturedRects.h"
#include "port/runtime/DisplayListTranslation.h"

#include <initializer_list>
#include <span>

// Throws a die that bounces in a box and keeps two copies of its model, one mirrored in y.
// MgDie_Create builds the scene parts and makes the first throw; MgDie_Update then runs the
// physics through MgBody and writes the pose into the matrices of both copies. The number reported
// is drawn at random and is not read from how the die lies. Directions, contact points, planes and
// gravity come from global tables that need their values before creation, throws and updates use
// them.
MgVec3 gMgDieFaceDirections[MG_DIE_FACES];
MgVec3 gMgDieContactPoints[MG_DIE_CONTACT_POINTS];
MgPlane gMgDiePlaneData[MG_DIE_PLANES];
MgVec3 gMgDieGravity;
uint32_t gMgDieRomStart;
SceneNode gMgDieGroups[2];

// The rows start with offset 0 and receive the real one from MgDie_BindCodeAddresses.
CodeAddressEntry gMgDieCodeAddresses[MG_DIE_CODE_ADDRESSES] = {
    {0, MG_DIE_CAMERA_CALLBACK, reinterpret_cast<GameFunction>(&MgDie_CameraCallback)},
    {0, MG_DIE_DRAW_CALLBACK, reinterpret_cast<GameFunction>(&MgDie_DrawCallback)},
};

namespace {

constexpr int kSubSteps = 10;

void MirrorY(FloatMatrix m) {
    for (int row = 0; row < 4; ++row) {
        // Flipping y in all four rows, translation included, reflects the whole pose in the plane
        // y = 0.
        m[row][1] = -m[row][1];
    }
}

constexpr int kDiePoints = MG_DIE_CONTACT_POINTS + 8;

// Contacts change only the velocities, so within a sub-step the 26 points stand still in the world
// and are placed once for all five planes.
void PlaceDiePoints(const MgDieBody* part, MgVec3 out[kDiePoints]) {
    const double s = part->halfSize;
    int n = 0;
    for (const MgVec3& point : gMgDieContactPoints) {
        // The table is laid out for a half size of 1, so scaling fits it to this die; the eight
        // corners are added below.
        MgMath_Vec3Scale(&out[n++], &point, s);
    }
    for (const double i : {-1.0, 1.0}) {
        out[n++] = MgVec3{i * s, -s, -s};
        out[n++] = MgVec3{i * s, -s, s};
        out[n++] = MgVec3{i * s, s, -s};
        out[n++] = MgVec3{i * s, s, s};
    }
    for (MgVec3& p : std::span(out, kDiePoints)) {
        MgVec3 arm;
        // The points are in body axes until here: first turned by the orientation, then moved to
        // the centre.
        MgMath_QuatRotate(&arm, &p, &part->body.orientation);
        MgMath_Vec3Add(&p, &part->body.centre, &arm);
    }
}

// The contact test of MgBody_CollidePoint over points already in the world.
void CollidePlacedPoints(MgDieBody* part, const MgDiePlane* plane, const MgVec3 points[kDiePoints],
                         double h) {
    // Each contact changes the velocities at once, so a later point meets the body as the earlier
    // ones left it and may already be moving away from the plane.
    for (const MgVec3& p : std::span(points, kDiePoints)) {
        const double d = MgMath_PlaneDistance(&plane->plane, &p);
        if (d < 0.0) {
            MgBody_ResolveContact(&part->body, &p, &plane->plane, plane->restitution, plane->friction, -d, h);
        }
    }
}

} // namespace

extern "C" {

MgDie* MgDie_Create(Arena* heap) {
    SceneNode* group1 = SceneGroup_Create(nullptr, &gMgDieGroups[1]);
    SceneNode* group2 = SceneGroup_Create(nullptr, &gMgDieGroups[0]);
    auto* die = static_cast<MgDie*>(Arena_Alloc(heap, sizeof(MgDie), 4));
    if (die == nullptr) {
        return nullptr;
    }
    ModelBank_LoadInArena(heap, MG_DIE_MODEL);
    die->model = Model_Create(heap, MG_DIE_MODEL);
    die->root = Geo_Build(heap, MG_DIE_GEO_LIST);
    die->camera = MgCam_FindNode(die->root);
    const MgVec3 edges{500.0, 500.0, 500.0};
    MgBody_InitBoxShape(&die->shape, &edges, 10.0);
    // Must come before MgDie_AttachModels, which reads the half size and the pose set here.
    MgDie_Throw(die);
    for (int i = 0; i < MG_DIE_PLANES; ++i) {
        die->planes[i].plane = gMgDiePlaneData[i];
        die->planes[i].restitution = 0.9;
        // The first plane alone has friction; the others do not slow a sliding die.
        die->planes[i].friction = i == 0 ? 0.4 : 0.0;
    }
    MgDie_AttachModels(&die->part, group2, group1, die->model);
    return die;
}

void MgDie_Throw(MgDie* die) {
    die->result = 0;
    const MgVec3 start{0.0, 2000.0, 0.0};
    MgDie_PlaceBody(&die->part, &die->shape, &start, MG_DIE_HALF_SIZE);
    // A remainder of 0 keeps the unturned pose from MgDie_PlaceBody; other values turn direction r
    // to where direction 0 points. The box shape has no centre offset, so the centre stays right
    // without a sync.
    const int32_t r = Random_NextU16() % MG_DIE_FACES;
    if (r != 0) {
        MgMath_QuatBetween(&die->part.body.orientation, &gMgDieFaceDirections[r], &gMgDieFaceDirections[0]);
    }
    // The start speeds are the same for each throw, so the variety comes from the starting turn
    // and the step lengths.
    die->part.body.velocity = MgVec3{0.1, 0.2, 1.3};
    die->part.body.angularVelocity = MgVec3{0.1, 0.2, 0.03};
}

void MgDie_Update(MgDie* die, int32_t mode) {
    const double f = static_cast<double>(Screen_GetRetraceCount()) * 60.0 /
                     static_cast<double>(Video_GetFramesPerSecond());
    // The result is 0 after a throw, -1 in mode 2 and 1 to MG_DIE_FACES in mode 1. Mode 1 draws
    // again on each call, so passing it in two frames can change the number.
    if (mode == 2) {
        die->result = -1;
    } else if (mode == 1) {
        die->result = Random_NextU16() % MG_DIE_FACES + 1;
    }
    // Two retraces at 60 a second give f = 2 and h = 0.2. Short steps limit how far a point can
    // get behind a plane before the contact is noticed.
    const double h = f / kSubSteps;
    if (die->camera != nullptr) {
        MgCam_UpdateMatrices(&die->cameraMatrices, die->camera);
    }
    MgVec3 points[kDiePoints];
    for (int step = 0; step < kSubSteps; ++step) {
        // Placed again in each sub-step because the body step below moves the die.
        PlaceDiePoints(&die->part, points);
        for (const MgDiePlane& plane : die->planes) {
            CollidePlacedPoints(&die->part, &plane, points, h);
        }
        MgBody_Step(&die->part.body, &gMgDieGravity, h);
    }
    SceneObject& copy1 = die->part.copy1;
    SceneObject& copy2 = die->part.copy2;
    copy1.node.byteA |= OBJ_FLAG_USE_MATRIX;
    MgBody_GetMatrix(&die->part.body, copy1.matrix.m);
    copy2.node.byteA |= OBJ_FLAG_USE_MATRIX;
    MgBody_GetMatrix(&die->part.body, copy2.matrix.m);
    // The matrix has just been written afresh; flipping last frame's again would undo the
    // mirroring.
    MirrorY(copy2.matrix.m);
    copy2.alpha = 200;
}

int32_t MgDie_GetResult(const MgDie* die) {
    return die->result;
}

// Faces count from 1 and the table from 0, so face 3 uses direction 2. Face 1 is the unturned die,
// and numbers out of range change nothing.
void MgDie_SetFace(MgDieBody* part, int32_t face) {
    if (face == 1) {
        MgMath_QuatIdentity(&part->body.orientation);
    } else if (face >= 2 && face <= MG_DIE_FACES) {
        MgMath_QuatBetween(&part->body.orientation, &gMgDieFaceDirections[face - 1],
                           &gMgDieFaceDirections[0]);
    }
}

// Resets the whole body, speeds and force sums included. The shape is held by pointer and must
// live as long as the body uses it.
void MgDie_PlaceBody(MgDieBody* part, const MgBodyShape* shape, const MgVec3* position, float halfSize) {
    MgBody_Init(&part->body, shape, position);
    part->halfSize = halfSize;
}

// Tests one plane by itself and places the points for it; MgDie_Update shares one placement among
// all its planes.
void MgDie_CollidePlane(MgDieBody* part, const MgDiePlane* plane, double h) {
    MgVec3 points[kDiePoints];
    PlaceDiePoints(part, points);
    CollidePlacedPoints(part, plane, points, h);
}

void MgDie_AttachModels(MgDieBody* part, SceneNode* group2, SceneNode* group1, SceneNode* model) {
    // The model fits a die of MG_DIE_HALF_SIZE, so a half size twice that gives scale 2.
    const float s = part->halfSize / MG_DIE_HALF_SIZE;
    const struct {
        SceneObject* copy;
        SceneNode* group;
    } copies[] = {{&part->copy1, group1}, {&part->copy2, group2}};
    for (const auto& c : copies) {
        Obj_InitInGroup(c.copy, c.group);
        Obj_DetachModel(c.copy);
        Obj_AttachModel(c.copy, 0, -1, model);
        c.copy->scale = Vec3f{s, s, s};
        MgBody_GetMatrix(&part->body, c.copy->matrix.m);
    }
    MirrorY(part->copy2.matrix.m);
}

void MgDie_Draw(MgDie* die) {
    Obj_DrawTree(die->root);
}

int32_t MgDie_CameraCallback(int32_t event, SceneNode* node) {
    // Other events leave the node untouched. For event 2 it must be a SceneCamera, as the cast
    // below checks nothing.
    if (event != 2) {
        return 0;
    }
    auto* camera = reinterpret_cast<SceneCamera*>(node);
    SceneCamera_SetLookAt(camera, 0, 0.0f, 7000.0f, 5600.0f, 0.0f, 0.0f, 0.0f);
    SceneCamera_SetPerspective(camera, 45.0f, 64.0f, 32768.0f);
    return 1;
}

int32_t MgDie_DrawCallback(int32_t event, SceneNode* node) {
    if (event != 2) {
        return 0;
    }
    // The byte the die's list is drawn at is an object's alpha; other nodes have no such byte.
    if (node != nullptr && node->type == SCENE_OBJECT) {
        reinterpret_cast<SceneObject*>(node)->alpha = 100;
    }
    // When the list does not resolve, nothing is drawn.
    if (const DisplayCommand* list = Port_ResolveDisplayList(MG_DIE_DRAW_LIST)) {
        Gfx_CallList(list);
    }
    return 0;
}

void MgDie_NoOp1(void) {}
void MgDie_NoOp2(void) {}
void MgDie_NoOp3(void) {}

// gMgDieRomStart must be set before this runs; a later change reaches the table with another call.
void MgDie_BindCodeAddresses(void) {
    for (CodeAddressEntry& e : gMgDieCodeAddresses) {
        e.romOffset = gMgDieRomStart;
    }
}

} // extern "C"
