// Drawing a scene tree:
//   1. the draw-routine table and the drawing's own state
//   2. matrix pushes that leave a subtree out when refused
//   3. the walk: Obj_DrawTree, the children of a node, the broadcast
//   4. the effect clock, layer flags and anchors
//   5. the routines that only order their children: group, link, tree root, info, switch, anchor

#include "game/graphics/SceneDraw.h"

#include "DisplayWords.h"
#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/graphics/Objects.h"
#include "SceneDrawDetail.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// ---- 1. The table and the state ------------------------------------------------------------------

namespace {

// The game's mapping of node types to routines.
#define GAME_SCENE_DRAW_ROUTINES                                                                             \
    {                                                                                                        \
        SceneDraw_Group, SceneDraw_Link, SceneDraw_Camera, SceneDraw_TreeRoot, SceneDraw_LightGroup,         \
            SceneDraw_FlatLayer, SceneDraw_PerspLayer, SceneDraw_Fill, SceneDraw_DepthClear,                 \
            SceneDraw_Nothing, SceneDraw_Fog, SceneDraw_Light, SceneDraw_Nothing, SceneDraw_Ambient,         \
            SceneDraw_ModelPart, SceneDraw_Info, SceneDraw_Range, SceneDraw_Switch, SceneDraw_Transform,     \
            SceneDraw_Scale, SceneDraw_Joint, SceneDraw_JointList, SceneDraw_Object, SceneDraw_MatrixList,   \
            SceneDraw_BillboardList, SceneDraw_List, SceneDraw_TextureSwap, SceneDraw_Anchor,                \
            SceneDraw_Shadow, SceneDraw_LightRestore                                                         \
    }

// A constant second copy of the table, from which SceneDraw_InstallRoutines restores the defaults
// after the live table has been changed.
constexpr SceneDrawRoutine kGameRoutines[SCENE_NODE_TYPES] = GAME_SCENE_DRAW_ROUTINES;

std::int32_t sLayerFlags = 0;
// Whether, and in which frame (buffer swap), "matrix stack full" was said.
bool sReported = false;
std::uint32_t sReportedFrame = 0;

} // namespace

// The live table, indexed by node type, so the order of its entries has to follow the numbering of
// the types. An empty entry makes DrawNode skip that node.
SceneDrawRoutine gSceneDrawRoutines[SCENE_NODE_TYPES] = GAME_SCENE_DRAW_ROUTINES;
FixedMatrix* gJointMatrices[SCENE_JOINT_SLOTS + 1];

// ---- 2. Pushes -----------------------------------------------------------------------------------

namespace Game::SceneDrawDetail {

namespace {

// A caller's own matrix is used if given; otherwise one is taken from the dynamic display memory,
// which may yield nothing, so the caller has to check.
FixedMatrix* Take(FixedMatrix* fixed) {
    return fixed != nullptr ? fixed : static_cast<FixedMatrix*>(Gfx_AllocDynamic(sizeof(FixedMatrix)));
}

} // namespace

void ReportStackFull() {
    // Limits the message to one per buffer swap. The separate flag is needed because a stored
    // frame of 0 looks the same as a report made in frame 0.
    if (sReported && sReportedFrame == gDlSwapCount) {
        return;
    }
    sReported = true;
    sReportedFrame = gDlSwapCount;
    std::fprintf(stderr, "[scene] matrix stack full\n");
}

bool MatrixStackFull() {
    // Depth is the index of the top matrix. A push from MATRIX_STACK_DEPTHS - 2 still fits and
    // reaches the last slot; from there on it is refused.
    if (gMatrixStack.depth < MATRIX_STACK_DEPTHS - 1) {
        return false;
    }
    ReportStackFull();
    return true;
}

bool ScaleStackFull() {
    if (gScaleStack.count < MATRIX_STACK_DEPTHS - 1) {
        return false;
    }
    ReportStackFull();
    return true;
}

FixedMatrix* PushSet(const Mtxf& m, FixedMatrix* fixed) {
    if (MatrixStackFull()) {
        return nullptr;
    }
    // The matrix is obtained before the depth is raised, so a failed push leaves the stack
    // untouched. A null result therefore means no Pop is due.
    fixed = Take(fixed);
    if (fixed == nullptr) {
        return nullptr;
    }
    ++gMatrixStack.depth;
    return MatrixStack_SetTop(&m, fixed);
}

FixedMatrix* PushMul(const Mtxf& m, FixedMatrix* fixed) {
    return MatrixStackFull() ? nullptr : MatrixStack_PushMul(&m, fixed);
}

FixedMatrix* PushScale(const Vec3f& s, FixedMatrix* fixed) {
    return MatrixStackFull() ? nullptr : MatrixStack_PushScale(&s, fixed);
}

void Pop() {
    // An unmatched pop stops at 0, so the depth cannot go negative and index in front of the
    // stack.
    if (gMatrixStack.depth > 0) {
        --gMatrixStack.depth;
    }
}

} // namespace Game::SceneDrawDetail

// ---- 3. The walk ---------------------------------------------------------------------------------

namespace {

using namespace Game;
using SceneDrawDetail::Active;

// Other-mode words every tree starts from: cycle and filter state, then the L word's alpha compare.
constexpr std::uint64_t kTreeModes[] = {
    0xE3000F00u, 0xE3001001u, 0xE3000D01u, 0xE3000C00u, 0xE3001201u,
    0xE3001402u, 0xE3001700u, 0xE2001E01u, 0xE3001801u, 0xE3001A01u,
};
// Paired by position with kTreeModes, whose length drives the loop in Obj_DrawTree, so both arrays
// must grow together. The fourth pair, for example, sends 0xE3000C00 with 0x80000.
constexpr std::uint64_t kTreeModeValues[] = {0, 0, 0, 0x80000u, 0x2000u, 0xC00u, 0, 0, 0, 0};

// Tells the application which node the following commands belong to, if it has installed that
// hook.
void Interp(const void* node) {
    if (const auto set = Game_Application()->Port_InterpSetObject) {
        set(node);
    }
}

void DrawNode(SceneNode* node) {
    // A type beyond the table is ignored, children included, since it is the routine that walks
    // them.
    if (node->type < SCENE_NODE_TYPES) {
        if (const SceneDrawRoutine routine = gSceneDrawRoutines[node->type]) {
            routine(node);
        }
    }
}

} // namespace

extern "C" {

void SceneDraw_InstallRoutines(const SceneDrawRoutine* table) {
    std::memcpy(gSceneDrawRoutines, table != nullptr ? table : kGameRoutines, sizeof gSceneDrawRoutines);
}

void SceneDraw_DrawChildren(SceneNode* node) {
    SceneDrawDetail::EachActiveChild(node, 2, [node](SceneNode* child) {
        Interp(child);
        DrawNode(child);
        // Names the parent again after each child, so commands that its routine emits later are
        // not credited to the child.
        Interp(node);
    });
}

// Draws the children of the root without calling the routine for the root's own type. The root is
// published in gSceneDraw for the length of the walk.
void Obj_DrawTree(SceneNode* root) {
    if (root != nullptr && Active(root)) {
        Put(kPipeSync, 0);
        for (std::size_t i = 0; i < sizeof kTreeModes / sizeof kTreeModes[0]; ++i) {
            Put(kTreeModes[i], kTreeModeValues[i]);
        }
        Gfx_UpdateEffectPhases();
        gSceneDraw.treeRoot = root;
        SceneDraw_DrawChildren(root);
        gSceneDraw.treeRoot = nullptr;
    }
    // Done even for a null or inactive root, so flags set for one tree do not reach the next;
    // callers set them before each call.
    sLayerFlags = 0;
}

// Visits the given node and its siblings round the ring, each before its own children. The result
// is the last one written: a node's children replace its own answer, with 0 if none of them has a
// callback.
int32_t Scene_Broadcast(SceneNode* node, int32_t event) {
    std::int32_t result = 0;
    if (node == nullptr) {
        return result;
    }
    SceneNode* n = node;
    do {
        if (n->callback != nullptr) {
            result = n->callback(event, n);
        }
        if (n->firstChild != nullptr) {
            SceneDrawContext& c = gSceneDraw;
            // The children see this node as their camera, light group, layer or object. Only those
            // four fields are put back, so other context changes made by callbacks survive.
            const SceneDrawContext saved = c;
            switch (n->type) {
            case SCENE_CAMERA:
                c.camera = reinterpret_cast<SceneCamera*>(n);
                break;
            case SCENE_LIGHT_GROUP:
                c.lightGroup = reinterpret_cast<SceneLightGroup*>(n);
                break;
            case SCENE_PERSP_LAYER:
                c.perspLayer = n;
                break;
            case SCENE_OBJECT:
                c.object = reinterpret_cast<SceneObject*>(n);
                break;
            default:
                break;
            }
            result = Scene_Broadcast(n->firstChild, event);
            c.camera = saved.camera;
            c.lightGroup = saved.lightGroup;
            c.perspLayer = saved.perspLayer;
            c.object = saved.object;
        }
        // Read after the callback and the children have run, so a callback that relinks this node
        // changes where the walk goes. It ends at the starting node or at a null link.
        n = n->next;
    } while (n != node && n != nullptr);
    return result;
}

// ---- 4. Clock, layer flags, anchors --------------------------------------------------------------

void Render_SetLayerFlags(int32_t flags) {
    sLayerFlags = flags;
}

int32_t Render_GetLayerFlags(void) {
    return sLayerFlags;
}

int32_t Render_IsLightGroupCurrent(void) {
    const SceneLightGroup* g = gSceneDraw.lightGroup;
    // Drawing without a light group counts as current; otherwise the group must carry the stamp of
    // the present clock value.
    return g == nullptr || g->clockStamp == gEffectClock ? 1 : 0;
}

void Gfx_TickEffectClock(void) {
    ++gEffectClock;
}

void Obj_RecordAnchor(uint16_t id) {
    SceneObject* object = gSceneDraw.object;
    // Anchors past the capacity are dropped without a message, and the count is not reset here.
    if (object == nullptr || object->anchorCount >= OBJ_ANCHOR_CAPACITY) {
        return;
    }
    ObjAnchor& a = object->anchors[object->anchorCount++];
    a.id = id;
    // Takes the position from the matrix on top of the stack, so it is the place reached by the
    // transforms in force at this moment.
    a.position = SceneDrawDetail::Translation(SceneDrawDetail::Top());
}

// ---- 5. Structure --------------------------------------------------------------------------------

void SceneDraw_Group(SceneNode* node) {
    SceneDraw_DrawChildren(node);
}

void SceneDraw_Info(SceneNode* node) {
    SceneDraw_DrawChildren(node);
}

void SceneDraw_Nothing(SceneNode* /*node*/) {}

// The linked node draws in place, without interpolation marks of its own.
void SceneDraw_Link(SceneNode* node) {
    SceneNode* target = reinterpret_cast<SceneLink*>(node)->target;
    if (target != nullptr && Active(target)) {
        if (target->callback != nullptr) {
            // The walk that reached the link knows nothing of the target, so its callback has to
            // be called here, before it is drawn. The link's own children follow afterwards.
            target->callback(2, target);
        }
        DrawNode(target);
    }
    SceneDraw_DrawChildren(node);
}

void SceneDraw_TreeRoot(SceneNode* node) {
    gSceneDraw.treeRoot = node;
    SceneDraw_DrawChildren(node);
    gSceneDraw.treeRoot = nullptr;
}

// The selected child alone, counted round the ring; its callback is not called.
void SceneDraw_Switch(SceneNode* node) {
    SceneNode* child = SceneGroup_GetChild(node, reinterpret_cast<SceneSwitch*>(node)->selected);
    if (child != nullptr && Active(child)) {
        Interp(child);
        DrawNode(child);
        Interp(node);
    }
}

void SceneDraw_Anchor(SceneNode* node) {
    // Recorded before the children are drawn, and cut to 16 bits because that is how the object
    // stores its anchor numbers.
    Obj_RecordAnchor(static_cast<std::uint16_t>(reinterpret_cast<SceneAnchor*>(node)->id));
    SceneDraw_DrawChildren(node);
}

void SceneDraw_ResetForTests(void) {
    // A null table selects the built-in routines. The effect clock and the matrix stack are left
    // as they are.
    SceneDraw_InstallRoutines(nullptr);
    std::memset(gJointMatrices, 0, sizeof gJointMatrices);
    sLayerFlags = 0;
    sReported = false;
    sReportedFrame = 0;
}

} // extern "C"
