#pragma once

/* The series' die: a six-sided die in a small scene of its own, simulated as a soft body of eight
 * corners. Held, it spins and its thrower may roll it sideways; thrown, its corners get a kick,
 * fall, bounce on the floor and are pulled back to the die's shape by springs, its frame refitted to
 * them after every substep; resting with a face up, that face is the result. Its gravity, velocity
 * decay, spring and shot are items of the developers' tuning menu. One die runs at a time. Game
 * threads only. */

#include "game/core/GameMath.h"
#include "game/core/MgSession.h"
#include "game/core/DisplayBuffers.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgOrbit.h"
#include "game/fragments/minigame_maths/MgMaths.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG_DIE8_CORNERS 8
#define MG_DIE8_FACES 6
#define MG_DIE8_MODEL 152
#define MG_DIE8_GROUP 434
#define MG_DIE8_NO_FACE 255

/* States (SEL_diephase) */
#define MG_DIE8_IDLE 0
#define MG_DIE8_HELD 1
#define MG_DIE8_THROWN 2
#define MG_DIE8_ROLLING 3
#define MG_DIE8_SHOWING 4
#define MG_DIE8_DONE 5

/* The die object's flag: the throw's sound is due. */
#define MG_DIE8_THROW_SOUND 0x20000000u

typedef struct MgDie8Corner {
    Vec3f position;
    Vec3f velocity;
} MgDie8Corner;

typedef struct MgDie8Body {
    /* Rows: axis 0, axis 1, axis 2, the position (w = 1). */
    Mtxf matrix;
    MgDie8Corner corners[MG_DIE8_CORNERS];
    float speed;
} MgDie8Body;

typedef struct MgDie8Tuning {
    float gravity;
    float decay;
    float spring;
    float shot;
} MgDie8Tuning;

typedef struct MgDie8 {
    /* The face 0..5, MG_DIE8_NO_FACE before it rests (SEL_die). */
    uint8_t result;
    /* SEL_diephase */
    uint8_t state;
    uint8_t player;
    /* 1 in the frame of the throw. */
    uint8_t thrown;
    int32_t frames;
    MgSession* session;
    SceneNode* sceneRoot;
    SceneNode* dieModel;
    SceneNode* drawModel;
    DisplayCommand* dieSprite;
    MgObjPool diePool;
    MgDie8Body body;
    SceneNode* spotModel;
    DisplayCommand* spotSprite;
    MgObjPool spotPool;
    MgDie8Tuning tuning;
    MgCamera camera;
    MgOrbit orbitCam;
} MgDie8;

/* The die being updated or drawn. */
extern MgDie8* gMgDie8;
/* Front-end data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the scene lists of the die's scene [0x87E1B270], its drawn model [0x87E1B2DC] and the spot
 * model [0x87E1B310]; the rest corners [0x87E1B344]; the six faces as four corner indices each,
 * in pairs along axes 0, 1 and 2 [0x87E1B3A4]; the word every held substep counts up [0x87E1B404];
 * the scene group of the die scene [0x87E1EC70]. */
extern uint32_t gMgDie8SceneList;
extern uint32_t gMgDie8ModelList;
extern uint32_t gMgDie8SpotList;
extern Vec3f gMgDie8RestCorners[MG_DIE8_CORNERS];
extern int32_t gMgDie8Faces[MG_DIE8_FACES][4];
extern uint32_t gMgDie8HeldSteps;
extern SceneNode gMgDie8Group;

void MgDie8_Init(MgDie8* die, MgSession* session);
/* The defaults and the four items on the tuning menu's first page. */
void MgDie8_SetTuningItems(MgDie8* die);
/* Held by the player (0..3), spinning over the floor. */
void MgDie8_Start(MgDie8* die, int32_t player);
/* The die object alone, hidden. */
void MgDie8_CreateObject(MgDie8* die);
/* One frame; 1 when done. */
int32_t MgDie8_Update(MgDie8* die);
void MgDie8_Draw(MgDie8* die);
int32_t MgDie8_IsDone(const MgDie8* die);
int32_t MgDie8_WasThrown(const MgDie8* die);
int32_t MgDie8_GetState(const MgDie8* die);

/* ---- The soft body ------------------------------------------------------------------------------ */

void MgDie8_ThrowBody(MgDie8* die);
void MgDie8_Step(MgDie8* die);
void MgDie8_HoldStep(MgDie8* die);
void MgDie8_Shot(MgDie8* die);
void MgDie8_Relax(MgDie8* die);
void MgDie8_Collide(MgDie8* die);
void MgDie8_FitFrame(MgDie8* die);
void MgDie8_Orthonormalise(Mtxf* m);
void MgDie8_Orthogonalise(Mtxf* m);
int32_t MgDie8_IsResting(MgDie8* die);
/* The face up, -1 for none. */
int32_t MgDie8_TopFace(const Mtxf* m);
/* 1 above 0.99, -1 below -0.99, else 0. */
int32_t MgDie8_AxisSign(float y);
void MgDie8_TransformPoint(Vec3f* out, const Mtxf* m, const Vec3f* p);
void MgDie8_AveragePoints(Vec3f* out, const MgDie8Corner* corners, const int32_t* indices, int32_t n);
/* The normalised difference of the means of two index lists; a zero difference stays zero. */
void MgDie8_AxisBetween(Vec3f* out, const MgDie8Corner* corners, const int32_t* from, const int32_t* to, int32_t n);
void MgDie8_SetAxes(Mtxf* m, const Vec3f* a, const Vec3f* b, const Vec3f* c);
/* An exactly zero vector becomes (1, 0, 0). */
void MgDie8_FixZeroVector(Vec3f* v);

/* ---- Objects, camera and drawing ---------------------------------------------------------------- */

void MgDie8_UpdateObject(void);
int32_t MgDie8_CameraCallback(int32_t event, SceneNode* node);
int32_t MgDie8_DrawModel(int32_t event, SceneNode* node);
int32_t MgDie8_DrawSpotModel(int32_t event, SceneNode* node);
void MgDie8_BuildSpotModel(MgDie8* die);
void MgDie8_Nothing1(void);
void MgDie8_Nothing2(void);

#ifdef __cplusplus
}
#endif
