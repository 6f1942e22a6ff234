#pragma once

/* Scene trees: every node starts with the same 48-byte header (type, flags, a ring of siblings,
 * the first child and an optional callback) followed by its type's payload. Nodes are carved from
 * an arena or initialised in the caller's memory; nothing here frees one. The drawing of a tree
 * keeps the context record below and the render matrix and scale stacks (game/MatrixStack.h). */

#include "game/core/GameMath.h"
#include "game/graphics/GfxRecords.h"
#include "game/core/Pools.h"
#include "game/graphics/ScreenTransition.h"

#include "port/runtime/GameLibrary.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    SCENE_GROUP = 0,
    SCENE_LINK = 1,
    SCENE_CAMERA = 2,
    SCENE_TREE_ROOT = 3,
    SCENE_LIGHT_GROUP = 4,
    SCENE_FLAT_LAYER = 5,
    SCENE_PERSP_LAYER = 6,
    SCENE_FILL = 7,
    SCENE_DEPTH_CLEAR = 8,
    SCENE_FOG = 10,
    SCENE_LIGHT = 11,
    SCENE_AMBIENT = 13,
    SCENE_MODEL_PART = 14,
    SCENE_INFO = 15,
    SCENE_RANGE = 16,
    SCENE_SWITCH = 17,
    SCENE_TRANSFORM = 18,
    SCENE_SCALE = 19,
    SCENE_JOINT = 20,
    SCENE_JOINT_LIST = 21,
    SCENE_OBJECT = 22,
    SCENE_MATRIX_LIST = 23,
    SCENE_BILLBOARD_LIST = 24,
    SCENE_LIST = 25,
    SCENE_TEXTURE_SWAP = 26,
    SCENE_ANCHOR = 27,
    SCENE_SHADOW = 28,
    SCENE_LIGHT_RESTORE = 29,
    SCENE_NODE_TYPES = 30
};

/* Node flags bit 0: the node is drawn. */
#define SCENE_NODE_ACTIVE 0x01

typedef struct SceneNode SceneNode;

/* Called with event 0 when set, 2 before the node draws, 5 before a display-list node hands its
 * list on, 6 in the joint pre-pass, and with broadcast events. */
typedef int32_t (*SceneNodeCallback)(int32_t event, SceneNode* node);

struct SceneNode {
    uint8_t type;
    uint8_t flags;
    /* Per type: object flags, layer set, upload flag, the reset-after-list bit (bit 2). */
    uint8_t byteA;
    /* The render layer of display-list nodes and shadows. */
    uint8_t byteB;
    uint32_t reserved;
    SceneNode* prev;
    SceneNode* next;
    SceneNode* firstChild;
    SceneNodeCallback callback;
    uint64_t callbackArg;
};

typedef struct SceneLink {
    SceneNode node;
    SceneNode* target;
} SceneLink;

/* The flat (orthographic) projection of a camera: what its screen transitions draw in. */
typedef struct SceneFlatProjection {
    FixedMatrix* matrix; /* taken each draw */
    float left, right, bottom, top;
    float nearZ, farZ;
    float scale;
} SceneFlatProjection;

typedef struct ScenePerspective {
    FixedMatrix* matrix; /* taken each draw */
    uint16_t normalisation;
    float fov; /* degrees */
    float aspect;
    float nearZ, farZ;
    float scale;
} ScenePerspective;

typedef struct SceneCamera {
    SceneNode node;
    GfxViewport* viewport; /* taken each draw */
    int16_t x, y, width, height;
    ScenePerspective persp;
    SceneFlatProjection flat;
    FixedMatrix* viewFixed; /* taken each draw */
    Mtxf view;
    LookAtRecord* lookAt; /* taken each draw */
    Vec3f eye, target, up;
    ScreenTransition transition;
    uint8_t reserved[8];
} SceneCamera;

typedef struct SceneTreeRoot {
    SceneNode node;
    uint16_t value;
} SceneTreeRoot;

/* Reset each time the group draws. The light table: an 8-byte ambient entry, then up to 7 lights
 * of 16 bytes. */
typedef struct SceneLightGroup {
    SceneNode node;
    uint16_t value;
    uint16_t clockStamp;
    uint8_t lightCount;
    uint8_t fogFlag;
    uint8_t firstUpload;
    uint8_t pointLightCount;
    uint32_t fogColor;
    uint8_t* lightTable;
} SceneLightGroup;

/* An RGBA5551 colour in both halves. */
typedef struct SceneFill {
    SceneNode node;
    uint32_t color;
} SceneFill;

typedef struct SceneFog {
    SceneNode node;
    int16_t nearZ, farZ;
    uint32_t color; /* R << 24 | G << 16 | B << 8 | A */
} SceneFog;

typedef struct SceneLight {
    SceneNode node;
    uint32_t color; /* R in the high byte */
    uint16_t pitch, yaw;
    Vec3s position;
    uint8_t constant, linear, quadratic;
    uint8_t point;
} SceneLight;

typedef struct SceneAmbient {
    SceneNode node;
    uint8_t r, g, b;
} SceneAmbient;

/* Flags bit 0: its joints are computed before any of its lists is drawn. */
typedef struct SceneModelPart {
    SceneNode node;
    void* textureTable;
    void* paletteTable;
    void* thirdTable;
    uint8_t firstByte;
    uint8_t secondByte;
    uint16_t value;
    uint16_t flags;
    /* A host function of the game's code or a model blob; see game/Objects.h. */
    uint64_t headerSource;
} SceneModelPart;

typedef struct SceneInfo {
    SceneNode node;
    uint16_t a, b, c, d;
} SceneInfo;

typedef struct SceneRange {
    SceneNode node;
    int16_t nearZ, farZ;
} SceneRange;

typedef struct SceneSwitch {
    SceneNode node;
    uint16_t value;
    int16_t selected;
} SceneSwitch;

typedef struct SceneTransform {
    SceneNode node;
    Vec3f translation;
    Vec3s rotation;
} SceneTransform;

typedef struct SceneScale {
    SceneNode node;
    Vec3f scale;
} SceneScale;

/* Joint flags bit 0: its own scale, not inherited; bit 1: it faces the camera. */
typedef struct SceneJoint {
    SceneNode node;
    Vec3s translation;
    Vec3s rotation;
    Vec3f scale;
    uint8_t slot;
    uint8_t jointFlags;
    int16_t number;
} SceneJoint;

typedef struct SceneJointList {
    SceneNode node;
    uint64_t list;
    int16_t slot;
} SceneJointList;

typedef struct SceneMatrixList {
    SceneNode node;
    uint64_t list;
    Mtxf matrix;
} SceneMatrixList;

typedef struct SceneBillboardList {
    SceneNode node;
    uint64_t list;
    Vec3f position;
    float scale;
} SceneBillboardList;

typedef struct SceneList {
    SceneNode node;
    uint64_t list;
} SceneList;

typedef struct SceneTextureSwap {
    SceneNode node;
    uint64_t list;
    uint16_t textureEntry;
    uint16_t paletteEntry;
    uint16_t track;
    uint8_t combinePreset;
    uint8_t pad;
    uint32_t color; /* R in the high byte */
} SceneTextureSwap;

typedef struct SceneAnchor {
    SceneNode node;
    int16_t id;
} SceneAnchor;

typedef struct SceneShadow {
    SceneNode node;
    int16_t kind;
    int16_t xScale; /* percent */
    int16_t zScale; /* percent */
    int16_t heightOffset;
    int16_t fifth;
    int16_t sixth;
    uint32_t word;
    uint32_t color; /* R in the high byte */
} SceneShadow;

struct SceneObject;

/* What the drawing of a tree has entered; each is null outside the node that owns it. */
typedef struct SceneDrawContext {
    SceneCamera* camera;
    SceneLightGroup* lightGroup;
    SceneNode* layeredNode;
    SceneNode* treeRoot;
    struct SceneObject* object;
    SceneModelPart* modelPart;
    SceneNode* perspLayer; /* set only by the broadcast */
} SceneDrawContext;

extern SceneDrawContext gSceneDraw;

/* Resident data, filled from the cartridge image when the data images are lifted. */
extern FixedMatrix gIdentityFixedMatrix;

/* ---- Constructors: from the arena when it is not null (the node argument is then ignored), else
 * in the given memory; null, and nothing written, when neither gives room. ------------------- */

SceneNode* SceneGroup_Create(Arena* arena, SceneNode* node);
SceneLink* SceneLink_Create(Arena* arena, SceneLink* node, SceneNode* target);
/* Field of view 30, aspect width / height, near 100, far 12800, eye (0, 512, 4096) toward the
 * origin, up (0, 1, 0), the flat projection over the viewport's half extents. */
SceneCamera* SceneCamera_Create(Arena* arena, SceneCamera* node, int16_t x, int16_t y, int16_t width,
                                int16_t height);
SceneTreeRoot* SceneTreeRoot_Create(Arena* arena, SceneTreeRoot* node, uint16_t value);
SceneLightGroup* SceneLightGroup_Create(Arena* arena, SceneLightGroup* node, uint16_t value);
/* The layer set (bits 0-2) in type byte A. */
SceneNode* SceneFlatLayer_Create(Arena* arena, SceneNode* node, uint8_t layerSet);
SceneNode* ScenePerspLayer_Create(Arena* arena, SceneNode* node, uint8_t layerSet);
SceneFill* SceneFill_Create(Arena* arena, SceneFill* node, uint8_t r, uint8_t g, uint8_t b);
SceneNode* SceneDepthClear_Create(Arena* arena, SceneNode* node);
SceneFog* SceneFog_Create(Arena* arena, SceneFog* node, int16_t nearZ, int16_t farZ, uint8_t r, uint8_t g,
                          uint8_t b, uint8_t a);
/* A directional light at the resident default position. */
SceneLight* SceneLight_Create(Arena* arena, SceneLight* node, uint16_t pitch, uint16_t yaw, uint8_t r,
                              uint8_t g, uint8_t b, uint8_t a);
SceneAmbient* SceneAmbient_Create(Arena* arena, SceneAmbient* node, uint8_t r, uint8_t g, uint8_t b);
SceneModelPart* SceneModelPart_Create(Arena* arena, SceneModelPart* node, uint8_t firstByte,
                                      void* textureTable, uint8_t secondByte, void* paletteTable,
                                      uint16_t value, void* thirdTable, uint16_t flags);
SceneInfo* SceneInfo_Create(Arena* arena, SceneInfo* node, uint16_t a, uint16_t b, uint16_t c, uint16_t d);
SceneRange* SceneRange_Create(Arena* arena, SceneRange* node, int16_t nearZ, int16_t farZ);
SceneSwitch* SceneSwitch_Create(Arena* arena, SceneSwitch* node, uint16_t value, int16_t selected);
SceneTransform* SceneTransform_Create(Arena* arena, SceneTransform* node, const Vec3f* translation,
                                      const Vec3s* rotation);
SceneScale* SceneScale_Create(Arena* arena, SceneScale* node, const Vec3f* scale);
SceneJoint* SceneJoint_Create(Arena* arena, SceneJoint* node, uint8_t slot, uint8_t jointFlags,
                              uint16_t number, const Vec3s* translation, const Vec3s* rotation,
                              const Vec3f* scale);
SceneJointList* SceneJointList_Create(Arena* arena, SceneJointList* node, uint8_t layer, uint64_t list,
                                      int16_t slot);
/* The identity when the matrix is null. */
SceneMatrixList* SceneMatrixList_Create(Arena* arena, SceneMatrixList* node, uint8_t layer, uint64_t list,
                                        const Mtxf* matrix);
SceneMatrixList* SceneMatrixList_CreateFromPose(Arena* arena, SceneMatrixList* node, uint8_t layer,
                                                uint64_t list, const Vec3f* translation,
                                                const Vec3s* rotation);
SceneBillboardList* SceneBillboardList_Create(Arena* arena, SceneBillboardList* node, uint8_t layer,
                                              uint64_t list, const Vec3f* position, float scale);
SceneList* SceneList_Create(Arena* arena, SceneList* node, uint8_t layer, uint64_t list);
SceneTextureSwap* SceneTextureSwap_Create(Arena* arena, SceneTextureSwap* node, uint8_t combinePreset,
                                          uint16_t track, uint64_t list, uint16_t textureEntry,
                                          uint16_t paletteEntry, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
SceneAnchor* SceneAnchor_Create(Arena* arena, SceneAnchor* node, int16_t id);
SceneShadow* SceneShadow_Create(Arena* arena, SceneShadow* node, uint8_t layer, int16_t zScale,
                                int16_t heightOffset, int16_t fifth, int16_t sixth, int16_t kind,
                                int16_t xScale, uint32_t word, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
SceneNode* SceneLightRestore_Create(Arena* arena, SceneNode* node);

/* ---- Nodes and the child ring ------------------------------------------------------------------ */

/* Type, flags 0x11, bytes A and B 0, its own ring, no child, no callback; nothing for null. */
void SceneNode_InitHeader(SceneNode* node, uint8_t type);
/* A console code address (or a host function) becomes the node's callback, which is called at
 * once with event 0; address 0 clears it. The argument is stored either way. */
void SceneNode_SetCallback(SceneNode* node, uint64_t codeAddress, uint64_t argument);
/* Appends at the end of the ring (before the first child, which keeps its place). */
void SceneGroup_AddNode(SceneNode* parent, SceneNode* node);
/* Unlinks the node and returns its former next; the node's own links are left as they were. */
SceneNode* SceneGroup_RemoveNode(SceneNode* parent, SceneNode* node);
/* The child n steps after the first (n <= 0: the first), counting round the ring; null without
 * children. */
SceneNode* SceneGroup_GetChild(const SceneNode* parent, int32_t n);

/* The first camera of the tree, depth first from the root's ring; null without one (or past 64
 * levels). */
SceneCamera* SceneGroup_FindCamera(SceneNode* root);

/* ---- Camera and lights -------------------------------------------------------------------------- */

/* The viewport and the flat half extents (near -2, far 2, scale 1); the aspect stays. */
void SceneCamera_SetViewport(SceneCamera* camera, int16_t x, int16_t y, int16_t width, int16_t height);
/* The aspect from the current viewport, scale 1. */
void SceneCamera_SetPerspective(SceneCamera* camera, float fov, float nearZ, float farZ);
/* Eye and target, and the up vector of the roll about the line of sight. */
void SceneCamera_SetLookAt(SceneCamera* camera, uint16_t roll, float eyeX, float eyeY, float eyeZ,
                           float targetX, float targetY, float targetZ);
/* Starts a transition over more than one frame; a shorter one covers the picture at once, except
 * fades in and kind-4 wipes, which end at once. */
void SceneCamera_SetTransition(SceneCamera* camera, int16_t kind, int16_t duration, uint8_t r, uint8_t g,
                               uint8_t b);
void SceneLight_SetPoint(SceneLight* light, const Vec3s* position, uint8_t constant, uint8_t linear,
                         uint8_t quadratic);
void SceneLight_SetDirection(SceneLight* light, uint16_t pitch, uint16_t yaw);

#ifdef __cplusplus
}
#endif
