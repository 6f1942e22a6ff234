// Scene nodes: the header, one constructor a type, the child ring, callbacks, and the camera's and
// lights' setters.

#include "game/graphics/SceneGraph.h"

#include "DisplayWords.h"

#include "port/runtime/CodeAddresses.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Builds scene tree nodes and links them into rings of siblings. A constructor takes its record
// from an arena or from the caller, has Take clear it and write the common header, then fills the
// fields of its own type; a null record is passed back as null. SceneGroup_AddNode and
// SceneGroup_RemoveNode then maintain the tree: a parent points at its first child only, and the
// children are joined in a circle through prev and next. The camera and light setters change
// records that already exist, and some of them read what an earlier setter stored, so their order
// matters.
SceneDrawContext gSceneDraw;
FixedMatrix gIdentityFixedMatrix;

// These sizes pin the record layouts. Every node type is handled through a SceneNode pointer, so
// the 48 bytes of the header come first and a 56-byte record has eight bytes of its own. A changed
// field that moves a size stops the build here.
static_assert(sizeof(SceneNode) == 48);
static_assert(offsetof(SceneNode, prev) == 8 && offsetof(SceneNode, callbackArg) == 40);
static_assert(sizeof(SceneLink) == 56);
static_assert(sizeof(SceneCamera) == 304);
static_assert(sizeof(SceneTreeRoot) == 56);
static_assert(sizeof(SceneLightGroup) == 72);
static_assert(sizeof(SceneFill) == 56);
static_assert(sizeof(SceneFog) == 56);
static_assert(sizeof(SceneLight) == 72);
static_assert(sizeof(SceneAmbient) == 56);
static_assert(sizeof(SceneModelPart) == 88);
static_assert(sizeof(SceneInfo) == 56);
static_assert(sizeof(SceneRange) == 56);
static_assert(sizeof(SceneSwitch) == 56);
static_assert(sizeof(SceneTransform) == 72);
static_assert(sizeof(SceneScale) == 64);
static_assert(sizeof(SceneJoint) == 80);
static_assert(sizeof(SceneJointList) == 64);
static_assert(sizeof(SceneMatrixList) == 120);
static_assert(sizeof(SceneBillboardList) == 72);
static_assert(sizeof(SceneList) == 56);
static_assert(sizeof(SceneTextureSwap) == 72);
static_assert(sizeof(SceneAnchor) == 56);
static_assert(sizeof(SceneShadow) == 72);

namespace {

using Game::Rgba;

// The record from the arena or the caller's memory, cleared, with a fresh header. Host records hold
// pointers, so they are aligned to 8, not to the console's 4.
template <typename T>
T* Take(Arena* arena, T* node, std::uint8_t type) {
    // The arena wins when both are given, and node is then ignored. With neither an arena nor a
    // node the result is null, which the constructors hand back to their caller.
    T* n = arena != nullptr ? static_cast<T*>(Arena_Alloc(arena, sizeof(T), 8)) : node;
    if (n == nullptr) {
        return nullptr;
    }
    // Clearing covers the whole record, links and callback included. A record that is built again
    // while still in a ring would leave its neighbours pointing at it, so take it out with
    // SceneGroup_RemoveNode first.
    std::memset(static_cast<void*>(n), 0, sizeof(T));
    // The cast relies on the header being the first member of T.
    SceneNode_InitHeader(reinterpret_cast<SceneNode*>(n), type);
    return n;
}

// Shared start of the nodes that draw one display list. The layer goes into byteB of the header,
// so it can be read without knowing the node's type; T needs the members node and list.
template <typename T>
T* TakeDisplayListNode(Arena* arena, T* node, std::uint8_t type, std::uint8_t layer, std::uint64_t list) {
    T* n = Take(arena, node, type);
    if (n != nullptr) {
        n->node.byteB = layer;
        n->list = list;
    }
    return n;
}

// The flat projection has its origin in the middle of the viewport: 320 by 240 gives left -160,
// right 160, bottom -120 and top 120. The depth range of -2 to 2 leaves room for the transition
// quads, which are built at z -1.
void SetFlatExtents(SceneCamera* c) {
    c->flat.left = -c->width / 2.0f;
    c->flat.right = c->width / 2.0f;
    c->flat.bottom = -c->height / 2.0f;
    c->flat.top = c->height / 2.0f;
    c->flat.nearZ = -2.0f;
    c->flat.farZ = 2.0f;
    c->flat.scale = 1.0f;
}

// Looks depth first: a node itself, then its children, then its next sibling. The walk begins at
// the given node and goes once round its ring, so siblings of the start are searched as well.
// Below depth 64 a branch counts as having no camera, which bounds the recursion.
SceneCamera* FindCameraAt(SceneNode* node, int depth) {
    if (node == nullptr || depth > 64) {
        return nullptr;
    }
    SceneNode* n = node;
    do {
        if (n->type == SCENE_CAMERA) {
            return reinterpret_cast<SceneCamera*>(n);
        }
        if (SceneCamera* c = FindCameraAt(n->firstChild, depth + 1)) {
            return c;
        }
        // A ring has no null end, so the walk stops on coming back to the node it began with.
        n = n->next;
    } while (n != nullptr && n != node);
    return nullptr;
}

} // namespace

extern "C" {

// A fresh node is a ring of one, with prev and next pointing at itself. SceneGroup_RemoveNode
// depends on this: it follows both links without testing them for null.
void SceneNode_InitHeader(SceneNode* node, uint8_t type) {
    if (node == nullptr) {
        return;
    }
    node->type = type;
    node->flags = 0x11;
    node->byteA = 0;
    node->byteB = 0;
    node->prev = node;
    node->next = node;
    node->firstChild = nullptr;
    node->callback = nullptr;
    node->callbackArg = 0;
}

// A group has nothing beyond the header, so the record is complete as Take returns it.
SceneNode* SceneGroup_Create(Arena* arena, SceneNode* node) {
    return Take(arena, node, SCENE_GROUP);
}

// The target is only pointed at and does not become a child. Its own prev and next stay as they
// are, so it can sit in another ring at the same time, and it has to live as long as the link is
// used.
SceneLink* SceneLink_Create(Arena* arena, SceneLink* node, SceneNode* target) {
    SceneLink* n = Take(arena, node, SCENE_LINK);
    if (n != nullptr) {
        n->target = target;
    }
    return n;
}

// Stores the viewport and gives both projections and the view usable defaults: the eye stands at z
// 4096, 512 above the origin, and looks at the origin. The height must not be 0, since the aspect
// divides by it; 320 by 240 gives about 1.333.
SceneCamera* SceneCamera_Create(Arena* arena, SceneCamera* node, int16_t x, int16_t y, int16_t width,
                                int16_t height) {
    SceneCamera* c = Take(arena, node, SCENE_CAMERA);
    if (c == nullptr) {
        return nullptr;
    }
    c->x = x;
    c->y = y;
    c->width = width;
    c->height = height;
    c->persp.fov = 30.0f;
    c->persp.aspect = static_cast<float>(width) / static_cast<float>(height);
    c->persp.nearZ = 100.0f;
    c->persp.farZ = 12800.0f;
    c->persp.scale = 1.0f;
    SetFlatExtents(c);
    c->eye = Vec3f{0.0f, 512.0f, 4096.0f};
    c->target = Vec3f{0.0f, 0.0f, 0.0f};
    c->up = Vec3f{0.0f, 1.0f, 0.0f};
    return c;
}

SceneTreeRoot* SceneTreeRoot_Create(Arena* arena, SceneTreeRoot* node, uint16_t value) {
    SceneTreeRoot* n = Take(arena, node, SCENE_TREE_ROOT);
    if (n != nullptr) {
        n->value = value;
    }
    return n;
}

SceneLightGroup* SceneLightGroup_Create(Arena* arena, SceneLightGroup* node, uint16_t value) {
    SceneLightGroup* n = Take(arena, node, SCENE_LIGHT_GROUP);
    if (n != nullptr) {
        n->value = value;
        n->clockStamp = 0;
    }
    return n;
}

SceneNode* SceneFlatLayer_Create(Arena* arena, SceneNode* node, uint8_t layerSet) {
    SceneNode* n = Take(arena, node, SCENE_FLAT_LAYER);
    if (n != nullptr) {
        // Only the low three bits are kept, so 9 is stored as 1. The value fits in the header's
        // byteA, which is why a plain SceneNode is enough for this type.
        n->byteA = layerSet & 7;
    }
    return n;
}

SceneNode* ScenePerspLayer_Create(Arena* arena, SceneNode* node, uint8_t layerSet) {
    SceneNode* n = Take(arena, node, SCENE_PERSP_LAYER);
    if (n != nullptr) {
        n->byteA = layerSet & 7;
    }
    return n;
}

SceneFill* SceneFill_Create(Arena* arena, SceneFill* node, uint8_t r, uint8_t g, uint8_t b) {
    SceneFill* n = Take(arena, node, SCENE_FILL);
    if (n != nullptr) {
        // Packs the colour into 16 bits, five each for red, green and blue, with the lowest bit
        // set. Blue is shifted by 2 rather than 3 to land one bit higher; the bit that overlaps
        // the lowest one is covered by the 1. For 255, 128, 0 this is 0xF800 | 0x0400 | 1 =
        // 0xFC01.
        const std::uint32_t c = static_cast<std::uint32_t>(r >> 3) << 11 |
                                static_cast<std::uint32_t>(g >> 3) << 6 | static_cast<std::uint32_t>(b >> 2) |
                                1u;
        // The 16-bit colour is repeated in the upper half, so 0xFC01 becomes 0xFC01FC01 and one
        // word covers two pixels.
        n->color = c | c << 16;
    }
    return n;
}

SceneNode* SceneDepthClear_Create(Arena* arena, SceneNode* node) {
    return Take(arena, node, SCENE_DEPTH_CLEAR);
}

SceneFog* SceneFog_Create(Arena* arena, SceneFog* node, int16_t nearZ, int16_t farZ, uint8_t r, uint8_t g,
                          uint8_t b, uint8_t a) {
    SceneFog* n = Take(arena, node, SCENE_FOG);
    if (n != nullptr) {
        n->nearZ = nearZ;
        n->farZ = farZ;
        n->color = Rgba(r, g, b, a);
    }
    return n;
}

// A new light is a directional one: Take has cleared point, and it stays 0 until
// SceneLight_SetPoint sets it. The position gets a starting value here, though only a point light
// is given one of its own.
SceneLight* SceneLight_Create(Arena* arena, SceneLight* node, uint16_t pitch, uint16_t yaw, uint8_t r,
                              uint8_t g, uint8_t b, uint8_t a) {
    SceneLight* n = Take(arena, node, SCENE_LIGHT);
    if (n != nullptr) {
        n->color = Rgba(r, g, b, a);
        n->pitch = pitch;
        n->yaw = yaw;
        n->position = gDefaultRotation;
    }
    return n;
}

SceneAmbient* SceneAmbient_Create(Arena* arena, SceneAmbient* node, uint8_t r, uint8_t g, uint8_t b) {
    SceneAmbient* n = Take(arena, node, SCENE_AMBIENT);
    if (n != nullptr) {
        n->r = r;
        n->g = g;
        n->b = b;
    }
    return n;
}

// The arguments alternate between a number and a table. The tables are kept as pointers, so they
// must stay valid for as long as the node is in use.
SceneModelPart* SceneModelPart_Create(Arena* arena, SceneModelPart* node, uint8_t firstByte,
                                      void* textureTable, uint8_t secondByte, void* paletteTable,
                                      uint16_t value, void* thirdTable, uint16_t flags) {
    SceneModelPart* n = Take(arena, node, SCENE_MODEL_PART);
    if (n != nullptr) {
        n->textureTable = textureTable;
        n->paletteTable = paletteTable;
        n->thirdTable = thirdTable;
        n->firstByte = firstByte;
        n->secondByte = secondByte;
        n->value = value;
        n->flags = flags;
        n->headerSource = 0;
    }
    return n;
}

SceneInfo* SceneInfo_Create(Arena* arena, SceneInfo* node, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    SceneInfo* n = Take(arena, node, SCENE_INFO);
    if (n != nullptr) {
        n->a = a;
        n->b = b;
        n->c = c;
        n->d = d;
    }
    return n;
}

SceneRange* SceneRange_Create(Arena* arena, SceneRange* node, int16_t nearZ, int16_t farZ) {
    SceneRange* n = Take(arena, node, SCENE_RANGE);
    if (n != nullptr) {
        n->nearZ = nearZ;
        n->farZ = farZ;
    }
    return n;
}

SceneSwitch* SceneSwitch_Create(Arena* arena, SceneSwitch* node, uint16_t value, int16_t selected) {
    SceneSwitch* n = Take(arena, node, SCENE_SWITCH);
    if (n != nullptr) {
        n->value = value;
        n->selected = selected;
    }
    return n;
}

// Both values are copied, so the caller may pass temporaries. Neither pointer is tested, so both
// must be valid whenever a record can be had.
SceneTransform* SceneTransform_Create(Arena* arena, SceneTransform* node, const Vec3f* translation,
                                      const Vec3s* rotation) {
    SceneTransform* n = Take(arena, node, SCENE_TRANSFORM);
    if (n != nullptr) {
        n->translation = *translation;
        n->rotation = *rotation;
    }
    return n;
}

SceneScale* SceneScale_Create(Arena* arena, SceneScale* node, const Vec3f* scale) {
    SceneScale* n = Take(arena, node, SCENE_SCALE);
    if (n != nullptr) {
        n->scale = *scale;
    }
    return n;
}

// The pose is copied from the three pointers, none of which may be null. The number arrives
// unsigned and is stored signed, so 0xFFFF is kept as -1.
SceneJoint* SceneJoint_Create(Arena* arena, SceneJoint* node, uint8_t slot, uint8_t jointFlags,
                              uint16_t number, const Vec3s* translation, const Vec3s* rotation,
                              const Vec3f* scale) {
    SceneJoint* n = Take(arena, node, SCENE_JOINT);
    if (n != nullptr) {
        n->translation = *translation;
        n->rotation = *rotation;
        n->scale = *scale;
        n->slot = slot;
        n->jointFlags = jointFlags;
        n->number = static_cast<int16_t>(number);
    }
    return n;
}

SceneJointList* SceneJointList_Create(Arena* arena, SceneJointList* node, uint8_t layer, uint64_t list,
                                      int16_t slot) {
    SceneJointList* n = TakeDisplayListNode(arena, node, SCENE_JOINT_LIST, layer, list);
    if (n != nullptr) {
        n->slot = slot;
    }
    return n;
}

// Without a matrix the node gets the identity. The cleared record alone would hold a matrix of
// zeros, which collapses whatever is drawn through it into a point.
SceneMatrixList* SceneMatrixList_Create(Arena* arena, SceneMatrixList* node, uint8_t layer, uint64_t list,
                                        const Mtxf* matrix) {
    SceneMatrixList* n = TakeDisplayListNode(arena, node, SCENE_MATRIX_LIST, layer, list);
    if (n != nullptr) {
        if (matrix != nullptr) {
            n->matrix = *matrix;
        } else {
            Mtxf_Identity(&n->matrix);
        }
    }
    return n;
}

// The matrix is worked out once, here. Changing the translation or rotation afterwards does not
// move the node; its matrix has to be rebuilt.
SceneMatrixList* SceneMatrixList_CreateFromPose(Arena* arena, SceneMatrixList* node, uint8_t layer,
                                                uint64_t list, const Vec3f* translation,
                                                const Vec3s* rotation) {
    SceneMatrixList* n = TakeDisplayListNode(arena, node, SCENE_MATRIX_LIST, layer, list);
    if (n != nullptr) {
        Mtxf_FromTranslationRotation(&n->matrix, translation, rotation);
    }
    return n;
}

SceneBillboardList* SceneBillboardList_Create(Arena* arena, SceneBillboardList* node, uint8_t layer,
                                              uint64_t list, const Vec3f* position, float scale) {
    SceneBillboardList* n = TakeDisplayListNode(arena, node, SCENE_BILLBOARD_LIST, layer, list);
    if (n != nullptr) {
        n->position = *position;
        n->scale = scale;
    }
    return n;
}

SceneList* SceneList_Create(Arena* arena, SceneList* node, uint8_t layer, uint64_t list) {
    return TakeDisplayListNode(arena, node, SCENE_LIST, layer, list);
}

SceneTextureSwap* SceneTextureSwap_Create(Arena* arena, SceneTextureSwap* node, uint8_t combinePreset,
                                          uint16_t track, uint64_t list, uint16_t textureEntry,
                                          uint16_t paletteEntry, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    SceneTextureSwap* n = Take(arena, node, SCENE_TEXTURE_SWAP);
    if (n != nullptr) {
        n->list = list;
        n->textureEntry = textureEntry;
        n->paletteEntry = paletteEntry;
        n->track = track;
        n->combinePreset = combinePreset;
        n->color = Rgba(r, g, b, a);
    }
    return n;
}

SceneAnchor* SceneAnchor_Create(Arena* arena, SceneAnchor* node, int16_t id) {
    SceneAnchor* n = Take(arena, node, SCENE_ANCHOR);
    if (n != nullptr) {
        n->id = id;
    }
    return n;
}

// The order of the arguments is not that of the stores below: zScale comes third from the front,
// xScale only after kind. Six neighbours share the type int16_t, so the compiler does not notice
// two that are swapped.
SceneShadow* SceneShadow_Create(Arena* arena, SceneShadow* node, uint8_t layer, int16_t zScale,
                                int16_t heightOffset, int16_t fifth, int16_t sixth, int16_t kind,
                                int16_t xScale, uint32_t word, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    SceneShadow* n = Take(arena, node, SCENE_SHADOW);
    if (n != nullptr) {
        n->node.byteB = layer;
        n->kind = kind;
        n->xScale = xScale;
        n->zScale = zScale;
        n->heightOffset = heightOffset;
        n->fifth = fifth;
        n->sixth = sixth;
        n->word = word;
        n->color = Rgba(r, g, b, a);
    }
    return n;
}

SceneNode* SceneLightRestore_Create(Arena* arena, SceneNode* node) {
    return Take(arena, node, SCENE_LIGHT_RESTORE);
}

// Turns the code address into a host function pointer and attaches it to the node. Address 0
// detaches the callback but still stores the argument.
void SceneNode_SetCallback(SceneNode* node, uint64_t codeAddress, uint64_t argument) {
    SceneNodeCallback callback = nullptr;
    if (codeAddress != 0) {
        callback = reinterpret_cast<SceneNodeCallback>(
            static_cast<std::uintptr_t>(Port_CodeAddressToHost(codeAddress)));
    }
    if (node == nullptr) {
        return;
    }
    // The argument is stored before the callback runs below, so the callback can already read it
    // from the node.
    node->callbackArg = argument;
    node->callback = callback;
    if (callback != nullptr) {
        // A new callback is called once straight away, with 0 as its first argument, and does not
        // wait for a later pass over the tree.
        callback(0, node);
    }
}

// Appends at the end of the ring without a walk, because the first child's prev is the last child.
// With A and B present, adding C finds B as last, sets C between B and A, and leaves A first. The
// node must not be in another ring, as its old neighbours are not told.
void SceneGroup_AddNode(SceneNode* parent, SceneNode* node) {
    if (parent == nullptr || node == nullptr) {
        return;
    }
    SceneNode* first = parent->firstChild;
    if (first == nullptr) {
        // An only child is linked to itself, whatever its links held before, which closes the ring
        // again for a node that was removed earlier.
        parent->firstChild = node;
        node->prev = node;
        node->next = node;
        return;
    }
    SceneNode* last = first->prev;
    node->prev = last;
    node->next = first;
    last->next = node;
    first->prev = node;
}

// Unlinks the node and returns the one after it. For an only child that is the node itself and not
// null, so a caller that removes while walking must look at the parent's firstChild to see that
// the ring is empty. The removed node keeps its old links until it is added again.
SceneNode* SceneGroup_RemoveNode(SceneNode* parent, SceneNode* node) {
    if (parent == nullptr || node == nullptr) {
        return nullptr;
    }
    SceneNode* next = node->next;
    node->prev->next = next;
    next->prev = node->prev;
    if (parent->firstChild == node) {
        // Removing the first child moves the parent on to the next one; when next is the node
        // itself, nothing is left and the parent becomes empty.
        parent->firstChild = next != node ? next : nullptr;
    }
    return next;
}

// Counts along the ring and wraps round: with three children, n = 4 gives the second one. Zero or
// a negative n gives the first.
SceneNode* SceneGroup_GetChild(const SceneNode* parent, int32_t n) {
    if (parent == nullptr || parent->firstChild == nullptr) {
        return nullptr;
    }
    SceneNode* child = parent->firstChild;
    for (int32_t i = 0; i < n; ++i) {
        child = child->next;
    }
    return child;
}

SceneCamera* SceneGroup_FindCamera(SceneNode* root) {
    return FindCameraAt(root, 0);
}

// Refits the flat projection to the new viewport but leaves the perspective's aspect alone. When
// the shape changes, call SceneCamera_SetPerspective afterwards, which takes the aspect from the
// stored width and height.
void SceneCamera_SetViewport(SceneCamera* camera, int16_t x, int16_t y, int16_t width, int16_t height) {
    camera->x = x;
    camera->y = y;
    camera->width = width;
    camera->height = height;
    SetFlatExtents(camera);
}

void SceneCamera_SetPerspective(SceneCamera* camera, float fov, float nearZ, float farZ) {
    camera->persp.aspect = static_cast<float>(camera->width) / static_cast<float>(camera->height);
    camera->persp.fov = fov;
    camera->persp.nearZ = nearZ;
    camera->persp.farZ = farZ;
    camera->persp.scale = 1.0f;
}

void SceneCamera_SetLookAt(SceneCamera* camera, uint16_t roll, float eyeX, float eyeY, float eyeZ,
                           float targetX, float targetY, float targetZ) {
    camera->eye = Vec3f{eyeX, eyeY, eyeZ};
    camera->target = Vec3f{targetX, targetY, targetZ};
    // The horizontal distance from eye to target. It is a divisor in the next two lines, so the
    // two points must differ in x or z.
    const float h = std::sqrt((targetX - eyeX) * (targetX - eyeX) + (targetZ - eyeZ) * (targetZ - eyeZ));
    const float dx = (targetX - eyeX) * (-1.0f / h);
    const float dz = (targetZ - eyeZ) * (-1.0f / h);
    const float s = Math_SinS(roll);
    // Tilts the up vector sideways by the roll, at right angles to the horizontal view direction.
    // A roll of 0 gives (0, 1, 0). For an eye at z 100 looking at the origin, dx is 0 and dz is 1,
    // so a roll whose sine is 1 gives (1, 0, 0).
    camera->up = Vec3f{dz * s, Math_CosS(roll), -s * dx};
}

// Starts a transition on the camera's record. The wipe's texture, positions, sizes and angle are
// not touched here and have to be set separately.
void SceneCamera_SetTransition(SceneCamera* camera, int16_t kind, int16_t duration, uint8_t r, uint8_t g,
                               uint8_t b) {
    ScreenTransition& t = camera->transition;
    if (duration > 1) {
        t.kind = kind;
        t.duration = duration;
        // Counting from 1 makes the first drawn frame already show a step. A duration of 10 is
        // drawn with counts 1 to 9 and ends as the count reaches 10.
        t.count = 1;
        t.r = r;
        t.g = g;
        t.b = b;
        return;
    }
    // A duration of 1 or less has no frame to show, so the record jumps to the state in which the
    // transition would have ended: nothing drawn after a fade-in or a wipe, covered after the
    // others. The colour already in the record stays.
    t.kind = kind == TRANSITION_FADE_IN || kind == TRANSITION_WIPE ? TRANSITION_NONE : TRANSITION_COVERED;
}

// Makes this a point light. The pitch and yaw remain stored, so SceneLight_SetDirection can turn
// it back, and the later of the two calls decides the kind.
void SceneLight_SetPoint(SceneLight* light, const Vec3s* position, uint8_t constant, uint8_t linear,
                         uint8_t quadratic) {
    if (light == nullptr) {
        return;
    }
    light->position = *position;
    light->constant = constant;
    light->linear = linear;
    light->quadratic = quadratic;
    light->point = 1;
}

void SceneLight_SetDirection(SceneLight* light, uint16_t pitch, uint16_t yaw) {
    if (light == nullptr) {
        return;
    }
    light->pitch = pitch;
    light->yaw = yaw;
    // Clearing point is what makes the pitch and yaw count again; the position and the three
    // falloff bytes stay in the record unused.
    light->point = 0;
}

} // extern "C"
