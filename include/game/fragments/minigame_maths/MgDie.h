#pragma once

/* The mini-games' six-sided die: thrown into a box of five planes, it tumbles as a rigid body and
 * is drawn with a mirror copy below the floor. Its result comes from the random generator, not
 * from how it lands; the caller may turn it to show a face. Game thread. */

#include "game/core/Pools.h"
#include "game/fragments/minigame_maths/MgBody.h"
#include "game/fragments/minigame_maths/MgMaths.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneGraph.h"
#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG_DIE_PLANES 5
#define MG_DIE_FACES 6
#define MG_DIE_CONTACT_POINTS 18
#define MG_DIE_MODEL 152
#define MG_DIE_HALF_SIZE 250.0f

/* The overlay's data, filled from its data image when the data images are lifted (zeros until
 * then); the console address of each in brackets. */
extern MgVec3 gMgDieFaceDirections[MG_DIE_FACES];         /* 0x87C03E00: face n at n - 1 */
extern MgVec3 gMgDieContactPoints[MG_DIE_CONTACT_POINTS]; /* 0x87C03ED8: of the unit die */
extern MgPlane gMgDiePlaneData[MG_DIE_PLANES];            /* 0x87C040C8 */
extern MgVec3 gMgDieGravity;                              /* 0x87C04168 */
/* The overlay's ROM offset, lifted with the rest. */
extern uint32_t gMgDieRomStart;

#define MG_DIE_DRAW_LIST 0x87C03CD0u
#define MG_DIE_GEO_LIST 0x87C03D00u
#define MG_DIE_CAMERA_CALLBACK 0x87C02D80u
#define MG_DIE_DRAW_CALLBACK 0x87C03178u
/* The two group nodes the die's copies hang under, built in place by MgDie_Create: copy 2's
 * (0x87C04270) at 0, copy 1's (0x87C04288) at 1. */
extern SceneNode gMgDieGroups[2];

typedef struct MgDiePlane {
    MgPlane plane;
    double restitution;
    double friction;
} MgDiePlane;

/* What the contact and drawing operations take instead of the whole die. */
typedef struct MgDieBody {
    SceneObject copy1;
    /* Mirrored in y: the reflection below the floor. */
    SceneObject copy2;
    MgBody body;
    /* The contact points and the drawn scale follow it. */
    float halfSize;
} MgDieBody;

typedef struct MgDie {
    SceneNode* root;
    SceneNode* model;
    SceneCamera* camera;
    MgBodyShape shape;
    MgDieBody part;
    MgDiePlane planes[MG_DIE_PLANES];
    MgCamera cameraMatrices;
    /* 0 after a throw; 1..6 or -1 as the updates set it. */
    int32_t result;
} MgDie;

/* Builds the die and its scene from the heap and throws it; null when the heap runs out. */
MgDie* MgDie_Create(Arena* heap);
void MgDie_Throw(MgDie* die);
/* Mode 1 draws a result, mode 2 marks it -1; any mode runs one frame of the physics. */
void MgDie_Update(MgDie* die, int32_t mode);
int32_t MgDie_GetResult(const MgDie* die);
/* Faces 1..6; any other leaves the die as it is. */
void MgDie_SetFace(MgDieBody* part, int32_t face);
void MgDie_PlaceBody(MgDieBody* part, const MgBodyShape* shape, const MgVec3* position, float halfSize);
/* The 18 contact points of the table and the 8 corners, in this order. */
void MgDie_CollidePlane(MgDieBody* part, const MgDiePlane* plane, double h);
/* Both copies made to show the model at the die's pose, copy 2 mirrored in y; the drawn scale is
 * half size / 250. */
void MgDie_AttachModels(MgDieBody* part, SceneNode* group2, SceneNode* group1, SceneNode* model);
void MgDie_Draw(MgDie* die);
/* The scene camera's set-up on event 2. */
int32_t MgDie_CameraCallback(int32_t event, SceneNode* node);
/* On event 2 the die's display list is drawn, the node (an object) at alpha 100. */
int32_t MgDie_DrawCallback(int32_t event, SceneNode* node);
/* Entry points of the overlay that do nothing. */
void MgDie_NoOp1(void);
void MgDie_NoOp2(void);
void MgDie_NoOp3(void);

/* The two scene callbacks the geo list names, by console address, ascending; the ROM offset is
 * bound from gMgDieRomStart by MgDie_BindCodeAddresses once the data is lifted. */
#define MG_DIE_CODE_ADDRESSES 2
extern CodeAddressEntry gMgDieCodeAddresses[MG_DIE_CODE_ADDRESSES];
void MgDie_BindCodeAddresses(void);

#ifdef __cplusplus
}
#endif
