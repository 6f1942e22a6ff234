#pragma once

/* Vertex-animated mesh effects: small meshes of at most ten vertices (flames, fluttering and
 * hanging parts of creatures) whose vertices follow the model, spring toward their rest shape,
 * fall or rise and keep their distances to their neighbours. The mesh tables lie in the game's
 * data in console order and are converted to host order once per console address into a cache
 * that lives for the run. */

#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MESH_MAX_VERTICES 10
#define MESH_KIND_COUNT 258
#define MESH_CLASS_COUNT 16
#define MESH_ASSET_CACHE_SLOTS 16
#define MESH_SPRING_GAINS 32
#define MESH_EXCHANGE_ENTRIES 32
#define MESH_MATRICES 16

typedef struct MeshConstraint {
    int16_t a, b;         /* vertex numbers; a = -1 ends the list */
    int16_t codeA, codeB; /* class codes */
    float rest;           /* -1.0 at the end */
} MeshConstraint;

typedef struct MeshVertex {
    int16_t order;          /* slot n: the vertex that comes n-th in class order */
    int16_t orderListStart; /* the neighbour-list start of that vertex */
    int16_t listStart;      /* this vertex's list, in 16-bit entries */
    int16_t spare;
    MeshConstraint constraint; /* constraint n, stored in slot n */
    Vec3f rest;
    Vec3f position;
    Vec3f velocity;
    Vec3f normal;
    int16_t s, t;
    uint8_t alpha;
    uint8_t spareByte;
    int16_t hold;  /* 0 free */
    int16_t count; /* contributions to the velocity */
    uint8_t pad[2];
} MeshVertex;

/* Console data in the model, written in host order by the effect's own code. */
typedef struct MeshEffect {
    uint16_t built;
    uint16_t initialised;
    uint8_t reserved[4];
    uint16_t type;
    uint16_t second;
    uint16_t vertexCount;
    uint16_t triangleCount;
    uint32_t triangles;
    uint32_t neighbours;
    uint32_t kinds;
    uint32_t masters;
    uint32_t vertexTable;
    uint32_t displayList;
    uint8_t unused[24];
    MeshVertex vertices[MESH_MAX_VERTICES];
} MeshEffect;

/* The 16 bytes of accumulated normals of one vertex. */
typedef struct MeshAccumulator {
    float x, y, z;
    int32_t count;
} MeshAccumulator;

/* Per vertex kind, 16-bit properties of the game's data. */
typedef struct MeshKindTables {
    int16_t cls[MESH_KIND_COUNT];
    int16_t link[MESH_KIND_COUNT];
    int16_t gain[MESH_KIND_COUNT]; /* spring gain index + 1 */
    int16_t rigid[MESH_KIND_COUNT];
    int16_t publishA[MESH_KIND_COUNT];
    int16_t publishB[MESH_KIND_COUNT];
    int16_t joint[MESH_KIND_COUNT];
    int16_t special[MESH_KIND_COUNT];
    int16_t special2[MESH_KIND_COUNT]; /* 1 or 2 select the lift */
} MeshKindTables;

/* Resident data, filled from the cartridge image when the data images are lifted. */
extern MeshKindTables gMeshKinds;
extern float gMeshSpringGains[MESH_SPRING_GAINS];
extern int16_t gMeshPublishIndexA[MESH_KIND_COUNT];
extern int16_t gMeshPublishIndexB[MESH_KIND_COUNT];
/* Eight words: host order when the image stores 4-byte scalars there, else big-endian. */
extern uint32_t gMeshEffectSource[8];
/* The effects' material and restore lists (console addresses or host pointers). */
extern uint64_t gMeshEffectMaterialList;
extern uint64_t gMeshEffectRestoreList;

/* Shared state of the module: 60-byte vertex records published by kinds 2 and 3, the matrices of
 * the joint-mode vertices (entry 0 the root) and the normal accumulators. */
extern uint8_t gMeshExchange[MESH_EXCHANGE_ENTRIES][60];
extern Mtxf gMeshMatrices[MESH_MATRICES];
extern MeshAccumulator gMeshAccumulators[MESH_MAX_VERTICES];

static inline uint32_t MeshFx_VertexOffset(uint32_t n) {
    return 64 + 80 * n;
}
static inline uint32_t MeshFx_EntryOffset(uint32_t n) {
    return 16 * n;
}

/* ---- The asset cache ------------------------------------------------------------------------- */

/* The host copy made for the address, else Addr_ToHost(address). */
void* AssetCache_Get(uint32_t address);
/* Takes the copy for the address for the rest of the run; a full cache grows. */
void AssetCache_Put(uint32_t address, void* copy);
/* Forgets and frees every copy (tests only). */
void AssetCache_ResetForTests(void);

/* ---- Effects --------------------------------------------------------------------------------- */

/* Steps or builds the current effect of the object being drawn. */
void MeshEffect_Run(void);
/* Its commands at the cursor; the effect index advances by one. */
DisplayCommand* MeshEffect_Draw(DisplayCommand* cursor);
DisplayCommand* MeshEffect_DrawMaterial(DisplayCommand* cursor);

/* 0 when the effect was refused (too many vertices, a table naming a vertex past the count). */
int32_t MeshEffect_Init(MeshEffect* effect, MeshAccumulator* accumulators, Mtxf* matrices, const uint32_t* source,
                        const Mtxf* restMatrix);
int32_t MeshEffect_Rebuild(MeshEffect* effect, Mtxf* matrices, const Mtxf* restMatrix);
void MeshEffect_BuildVertices(MeshEffect* effect, const Mtxf* matrices, const Mtxf* restMatrix);
void MeshEffect_PlaceVertices(MeshEffect* effect, const Mtxf* matrices);
void MeshEffect_BuildConstraints(MeshEffect* effect);
void MeshEffect_Step(MeshEffect* effect, const Mtxf* matrices);
void MeshEffect_Follow(MeshEffect* effect, const Mtxf* matrices);
void MeshEffect_FollowAlt(MeshEffect* effect, const Mtxf* matrices);
void MeshEffect_ComputeNormals(MeshEffect* effect);
void MeshEffect_Gravity(MeshEffect* effect, MeshVertex* vertices, float amount);
void MeshEffect_Lift(MeshEffect* effect, MeshVertex* vertices, float amount);
void MeshEffect_LiftAlt(MeshEffect* effect, MeshVertex* vertices, float amount);
void MeshEffect_Integrate(MeshEffect* effect);
void MeshEffect_RelaxConstraints(MeshVertex* vertices, float stiffness);
void MeshEffect_RelaxConstraintsVel(MeshVertex* vertices, float stiffness);
/* 16 bytes a vertex; nothing for a type above 14. */
void MeshEffect_WriteVertices(const MeshEffect* effect, uint8_t* destination);
DisplayCommand* MeshEffect_EmitDraw(DisplayCommand* cursor, const MeshEffect* effect, uint8_t* destination);

/* ---- Single vertices and kinds -------------------------------------------------------------- */

void MeshFx_PlaceRigid(const Mtxf* matrix, MeshVertex* vertex);
void MeshFx_SpringStep(const Mtxf* matrix, MeshVertex* vertex, float gain);
void MeshFx_SpringForce(const Mtxf* matrix, MeshVertex* vertex, float gain);
void MeshFx_CopyVertex(const MeshVertex* from, void* to);
float MeshFx_Distance(const MeshVertex* a, const MeshVertex* b);
void MeshFx_RelaxPair(MeshVertex* a, MeshVertex* b, float rest, float stiffness);
void MeshFx_RelaxPairVel(MeshVertex* a, MeshVertex* b, float rest, float stiffness);

int32_t MeshKind_GetClass(const int16_t* kinds, int32_t vertex);
int32_t MeshKind_GetLinkId(const int16_t* kinds, int32_t vertex);
int32_t MeshKind_GetGainIndex(const int16_t* kinds, int32_t vertex);
int32_t MeshKind_GetPublishA(const int16_t* kinds, int32_t vertex);
int32_t MeshKind_GetPublishB(const int16_t* kinds, int32_t vertex);
int32_t MeshKind_GetJoint(const int16_t* kinds, int32_t vertex);
int32_t MeshKind_GetSpecial(const int16_t* kinds, int32_t vertex);
/* 0 rigid, 1 spring, 2 and 3 publishing, 4 joint, 5 special, else the kind or 6. */
int32_t MeshKind_GetMotion(const int16_t* kinds, int32_t vertex);

/* ---- Matrix and vector helpers -------------------------------------------------------------- */

void Mtxf_InvertRotation(Mtxf* out, const Mtxf* m);
void Mtxf_GetScale(const Mtxf* m, Vec3f* out);
void Mtxf_StripRotation(Mtxf* m);
void Mtxf_ApplyCameraInverse(Mtxf* m);
void Mtx_AimFromTo(FixedMatrix* out, float fromX, float fromY, float fromZ, float toX, float toY, float toZ);
void Gfx_MakeCombine(DisplayCommand* command, const uint8_t* inputs);

#ifdef __cplusplus
}

static_assert(sizeof(MeshVertex) == 80, "mesh vertex");
static_assert(offsetof(MeshEffect, vertices) == 64, "first mesh vertex");
static_assert(offsetof(MeshVertex, rest) == 20, "rest position");
#endif
