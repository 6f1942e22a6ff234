#pragma once

/* Objects and models. An object is the scene node (type 22) that places a model in a scene: its
 * pose or matrix, colours, animation states, identity and the anchor points captured while it
 * draws. Its model is a tree of scene nodes hung under it as its first child; the model's root (a
 * model part, type 14) carries a header source, either a host function of the game's code or a
 * model blob holding console code, which yields the model header for a variant. Creature models may
 * carry an expression record whose hooks run for objects with a species word. */

#include "game/graphics/SceneGraph.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Object flags (type byte A). */
#define OBJ_FLAG_HIDE_CHILDREN 0x04
#define OBJ_FLAG_BILLBOARD 0x08
#define OBJ_FLAG_USE_MATRIX 0x10
#define OBJ_FLAG_ANIMATE 0x20
#define OBJ_FLAG_ALT_ROTATION 0x80

#define OBJ_ANCHOR_CAPACITY 12

typedef struct ObjAnchor {
    uint16_t id;
    uint16_t pad;
    Vec3f position;
} ObjAnchor;

typedef struct SceneObject {
    SceneNode node;
    uint16_t id;
    /* -1 none; 0 or more runs the species expression hooks, except 219. */
    int16_t species;
    uint8_t renderEffect;
    /* 255 opaque, 0 not drawn. */
    uint8_t alpha;
    Vec3s rotation;
    Vec3f position;
    Vec3f scale;
    /* Scales the colours of texture-swap nodes below the object. */
    uint32_t tint;
    /* The joint animation. */
    int16_t animIndex;
    void* animRecord;
    int32_t animTime;  /* 16.16 frames */
    int32_t animSpeed; /* 16.16 */
    int16_t animLastTick;
    /* The texture animation. */
    int16_t texAnimIndex;
    uint8_t texAnimLock; /* bit 0 */
    void* texAnimRecord;
    int16_t texAnimFrame;
    int16_t texAnimLastTick;
    /* Used instead of the pose with OBJ_FLAG_USE_MATRIX. */
    Mtxf matrix;
    uint32_t primColor;
    uint8_t pattern;
    uint8_t anchorCount;
    ObjAnchor anchors[OBJ_ANCHOR_CAPACITY];
    uint8_t reserved[8];
} SceneObject;

/* The model header in its host form (built by the model loader or from a blob's ROM header). */
typedef struct ModelHeader {
    uint16_t modelId;
    /* Low nibble: the loader buffer holding the model; bit 7: the alternate palette. */
    uint8_t buffer;
    uint8_t partCount;
    uint8_t animCount;
    uint8_t texAnimCount;
    uint8_t extra[2];
    SceneNode** parts;
    /* 64-bit entries: console addresses of animation records, or curve numbers. */
    uint64_t* animations;
    uint64_t* texAnimations;
    const uint8_t* source;
    /* The console header's word at byte 24 in host form: null when the model has none. */
    struct ExpressionRecord* expression;
} ModelHeader;

/* Offsets of the console-order header that blob code returns. */
#define MODEL_HEADER_CONSOLE_ANIMATIONS 12
#define MODEL_HEADER_CONSOLE_TEX_ANIMATIONS 16
#define MODEL_HEADER_CONSOLE_EXPRESSION 24

/* Console data: the counters in host order, the addresses big-endian. */
typedef struct ExpressionRecord {
    uint16_t effectIndex;
    uint16_t drawCounter;
    uint16_t lastTick;
    /* 1 when the effect clock moved since the previous draw. */
    uint16_t tickChanged;
    uint8_t particleBlock[4];
    uint8_t meshEffects[3][4];
} ExpressionRecord;

/* A header source that is a host function. */
typedef void* (*ModelHeaderFunction)(int32_t variant, int32_t unused);

#define MODEL_HEADER_CACHE_ENTRIES 128

/* The two roots the scene drivers draw. */
extern SceneNode gSceneRoot;
extern SceneNode gSceneRoot2;
/* Creature objects drawn since the last species expression began. */
extern int32_t gDrawnCreatureObjects;

/* ---- Objects -------------------------------------------------------------------------------- */

/* From the arena, or in place: id 0, alpha 255, tint and primitive colour 0xFFFFFF00, animation
 * speed 1.0, node flags 0x11 and object flags 0x60. */
SceneObject* SceneNode_CreateObject(Arena* arena, SceneObject* node, int16_t species, const Vec3f* position,
                                    const Vec3s* rotation, const Vec3f* scale);
void Scene_InitRoots(void);
/* In place at the resident default pose, appended to a root or group, inactive. */
void Obj_InitInScene(SceneObject* object);
void Obj_InitInGroup(SceneObject* object, SceneNode* group);
void Obj_InitInRoot2(SceneObject* object);
/* Appends the model and makes the object active with fresh colours and no animations; the caller
 * detaches a previous model first. */
void Obj_AttachModel(SceneObject* object, uint16_t id, int16_t species, SceneNode* modelRoot);
/* Forgets the model (which is neither freed nor unlinked) and makes the object inactive; 0. */
int32_t Obj_DetachModel(SceneObject* object);
void Obj_SetPrimColor(SceneObject* object, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void Obj_SetPrimColorAlt(SceneObject* object, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void Obj_SetAlpha(SceneObject* object, uint8_t value);
void Obj_SetRenderEffect(SceneObject* object, uint8_t value);
/* The pattern byte from the value; 0 for a null object, else 1. */
int32_t Obj_SetSpeciesPattern(SceneObject* object, int32_t species, int32_t value);
/* (value as u16) mod 9 for species 235, else 0. */
int32_t Species_PatternFromValue(int32_t species, int32_t value);
int32_t Math_Mod9(int32_t value);
/* The position of the object's first anchor with the id, copied to out when given; null when it
 * has none. */
Vec3f* Obj_GetAnchor(SceneObject* object, uint16_t id, Vec3f* out);

/* ---- Model headers -------------------------------------------------------------------------- */

void Model_SetHeaderSource(SceneNode* root, uint64_t source);
/* The header of the model part's source for the variant: a function's result, the cached host
 * header of a blob for variant 0, else the console-order header its code returns. Null for no
 * root, no source or nothing found. */
void* Model_GetHeader(const SceneNode* root, int32_t variant);
/* Of the object's model; a null object means the one being drawn. */
void* Obj_GetModelHeader(const SceneObject* object, int32_t variant);
ExpressionRecord* Obj_GetExpressionRecord(const SceneObject* object);
void* ModelHeaderCache_Find(uint64_t source);
/* A known source's header is replaced in place; a new one takes the entry after the last new one. */
void ModelHeaderCache_Store(uint64_t source, void* header);
/* The console address of the ROM header the blob's code would return, found without running it
 * (0 when its code has no such address); moved into the blob's window when it has one. */
uint32_t Model_FindHeaderAddress(const uint8_t* blob);
/* A host header built in the arena from the blob's ROM header (no parts) and cached for it; null
 * when none is found or the arena is full. */
ModelHeader* ModelHeaderCache_AddFromBlob(Arena* arena, const uint8_t* blob);
/* Forgets every entry (tests only). */
void ModelHeaderCache_ResetForTests(void);

/* ---- Species expression hooks ----------------------------------------------------------------- */

/* When the model is attached. */
void Obj_BeginSpeciesExpression(SceneObject* object);
/* Before the object's children draw. */
void Obj_StepSpeciesExpression(SceneObject* object);
/* After them. */
void Obj_EndSpeciesExpression(SceneObject* object);
/* The species word of the object being drawn, -1 when none is. */
int16_t Obj_GetDrawnSpecies(void);

#ifdef __cplusplus
}
#endif
