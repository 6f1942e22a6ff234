// Scene draw routines of the view: the camera with its viewport, matrices and transition, the
// flat and perspective layered groups, fill and depth-clear rectangles, and range nodes.

#include "game/graphics/SceneDraw.h"

#include "DisplayWords.h"
#include "game/core/DisplayBuffers.h"
#include "game/graphics/RenderLayers.h"
#include "game/core/RenderTargets.h"
#include "SceneDrawDetail.h"

#include "port/runtime/CrossCheck.h"

#include <cstdint>
#include <cstring>

namespace {

using namespace Game;

constexpr std::uint64_t kViewport = 0xDC080008u;
constexpr std::uint64_t kLookAtX = 0xDC08000Au;
// The second look-at slot lies three units of eight bytes after the first, the same spacing as the
// light slots that follow them.
constexpr std::uint64_t kLookAtY = 0xDC08030Au;
constexpr std::uint64_t kNormalisation = 0xDB0E0000u;
constexpr std::uint64_t kMultiplyProjection = 0xDA380005u;
constexpr std::uint64_t kScissor = 0xED000000u;

std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::int16_t Short(std::int32_t value) {
    return static_cast<std::int16_t>(value);
}

// The blocks a camera takes each draw; false (nothing kept) when the buffer cannot give them all.
bool TakeCameraBlocks(SceneCamera* c) {
    auto* viewport = static_cast<GfxViewport*>(Gfx_AllocDynamic(sizeof(GfxViewport)));
    auto* flat = static_cast<FixedMatrix*>(Gfx_AllocDynamic(sizeof(FixedMatrix)));
    auto* persp = static_cast<FixedMatrix*>(Gfx_AllocDynamic(sizeof(FixedMatrix)));
    auto* view = static_cast<FixedMatrix*>(Gfx_AllocDynamic(sizeof(FixedMatrix)));
    auto* lookAt = static_cast<LookAtRecord*>(Gfx_AllocDynamic(sizeof(LookAtRecord)));
    // Tested only once all five are requested, so the camera never holds a mix of new and old
    // blocks.
    if (viewport == nullptr || flat == nullptr || persp == nullptr || view == nullptr || lookAt == nullptr) {
        return false;
    }
    // The display list refers to these blocks by address. Writing into those of an earlier draw
    // would change commands already filed, so each draw takes new ones.
    c->viewport = viewport;
    c->flat.matrix = flat;
    c->persp.matrix = persp;
    c->viewFixed = view;
    c->lookAt = lookAt;
    return true;
}

// Expects the caller to have loaded the projection. The node is noted before the children run,
// which is how CanOpenLayers recognises a nested group.
void Layered(SceneNode* node) {
    gSceneDraw.layeredNode = node;
    Render_BeginLayers(node->byteA & 7, Render_GetLayerFlags());
    SceneDraw_DrawChildren(node);
    Render_EndLayers();
    gSceneDraw.layeredNode = nullptr;
}

// Layered groups open once: a nested one draws nothing, not even its children.
bool CanOpenLayers(const SceneNode* node) {
    // The camera test also covers the callers, which use the camera without a further check once
    // this returns true.
    return gSceneDraw.layeredNode == nullptr && node->firstChild != nullptr && gSceneDraw.camera != nullptr;
}

void EndRectangle() {
    // The sync lets the rectangle finish before the cycle type changes. The value is the one the
    // light group starts with.
    Put(kPipeSync, 0);
    Put(kCycleType, 0x100000u);
}

} // namespace

extern "C" {

void SceneDraw_Camera(SceneNode* node) {
    auto* c = reinterpret_cast<SceneCamera*>(node);
    const std::uint32_t projection[5] = {Bits(c->persp.fov), Bits(c->persp.aspect), Bits(c->persp.nearZ),
                                         Bits(c->persp.farZ), Bits(c->persp.scale)};
    const std::uint32_t eye[3] = {Bits(c->eye.x), Bits(c->eye.y), Bits(c->eye.z)};
    const std::uint32_t targetUp[6] = {Bits(c->target.x), Bits(c->target.y), Bits(c->target.z),
                                       Bits(c->up.x),     Bits(c->up.y),     Bits(c->up.z)};
    Port_XcheckVisualState(3, projection, eye, targetUp);
    // Without its blocks the camera draws nothing at all, not even its transition.
    if (!TakeCameraBlocks(c)) {
        return;
    }

    // The fourth values are not read; they are cleared rather than left as the buffer's old bytes.
    GfxViewport* vp = c->viewport;
    // Viewport values are in quarter pixels, so half the width is 2 * width. At x 10 and width 320
    // the scale is 640 and the centre 40 + 640 = 680.
    vp->scale[0] = Short(2 * c->width);
    vp->scale[1] = Short(2 * c->height);
    vp->scale[2] = 511;
    vp->scale[3] = 0;
    vp->translation[0] = Short(4 * c->x + 2 * c->width);
    vp->translation[1] = Short(4 * c->y + 2 * c->height);
    vp->translation[2] = 511;
    vp->translation[3] = 0;
    Put(kViewport, PointerWord(vp));

    // Scissor edges are 12-bit fields in quarter pixels: x 0 and width 320 give 0 and 1280. The
    // masks keep a negative or large value from spilling into the field beside it.
    const auto x0 = static_cast<std::uint32_t>(4 * c->x) & 0xFFF;
    const auto y0 = static_cast<std::uint32_t>(4 * c->y) & 0xFFF;
    const auto x1 = static_cast<std::uint32_t>(static_cast<std::int32_t>((c->x + c->width) * 4.0f)) & 0xFFF;
    const auto y1 = static_cast<std::uint32_t>(static_cast<std::int32_t>((c->y + c->height) * 4.0f)) & 0xFFF;
    Put(kScissor | x0 << 12 | y0, x1 << 12 | y1);

    const SceneFlatProjection& f = c->flat;
    Mtx_Ortho(f.matrix, f.left, f.right, f.bottom, f.top, f.nearZ, f.farZ, f.scale);
    ScenePerspective& p = c->persp;
    // Also writes the normalisation value, which the perspective layer has to send together with
    // this matrix.
    Mtx_Perspective(p.matrix, &p.normalisation, p.fov, p.aspect, p.nearZ, p.farZ, p.scale);
    Mtx_LookAtReflectF(c->view.m, c->lookAt, c->eye.x, c->eye.y, c->eye.z, c->target.x, c->target.y,
                       c->target.z, c->up.x, c->up.y, c->up.z);
    // Both forms are needed: the fixed-point one for the display list, the float one for
    // billboards and range nodes.
    Mtxf_ToFixedMatrix(c->viewFixed, &c->view);

    // Set only when every matrix is filled in, since the nodes below read them.
    gSceneDraw.camera = c;
    // A covered view skips its children, but the transition itself is still drawn.
    if (c->transition.kind != TRANSITION_COVERED) {
        SceneDraw_DrawChildren(node);
    }
    Transition_Draw(&c->transition, &c->flat);
    // Comes after the children and the transition, because both are to be cut to this camera's
    // rectangle.
    Gfx_RestoreScissor(&gDlCursor);
    gSceneDraw.camera = nullptr;
}

void SceneDraw_FlatLayer(SceneNode* node) {
    if (!CanOpenLayers(node)) {
        return;
    }
    // Sets the value again, as a perspective layer before this one may have left its own. The view
    // matrix is not applied to flat layers.
    Put(kNormalisation, 0xFFFF);
    PutMatrix(kLoadProjection, gSceneDraw.camera->flat.matrix);
    Layered(node);
}

void SceneDraw_PerspLayer(SceneNode* node) {
    const SceneCamera* c = gSceneDraw.camera;
    // Runs before the group is tested, so the matrices are reported even when the group does not
    // open.
    if (c != nullptr) {
        Port_XcheckMatrices(reinterpret_cast<const std::uint32_t*>(c->persp.matrix),
                            reinterpret_cast<const std::uint32_t*>(c->viewFixed));
    }
    if (!CanOpenLayers(node)) {
        return;
    }
    Put(kLookAtX, PointerWord(&c->lookAt->light[0]));
    Put(kLookAtY, PointerWord(&c->lookAt->light[1]));
    Put(kNormalisation, c->persp.normalisation);
    PutMatrix(kLoadProjection, c->persp.matrix);
    // The view is multiplied onto the projection and must follow its load, which would otherwise
    // wipe it out. The modelview stack therefore holds no camera transform.
    PutMatrix(kMultiplyProjection, c->viewFixed);
    Layered(node);
}

void SceneDraw_Fill(SceneNode* node) {
    const SceneCamera* c = gSceneDraw.camera;
    if (c == nullptr) {
        return;
    }
    // Fills the camera's rectangle, not the whole screen; the colour is cut to 16 bits.
    Gfx_FillRect(&gDlCursor, c->x, c->y, c->width, c->height,
                 static_cast<std::uint16_t>(reinterpret_cast<SceneFill*>(node)->color));
    EndRectangle();
}

void SceneDraw_DepthClear(SceneNode* /*node*/) {
    const SceneCamera* c = gSceneDraw.camera;
    if (c == nullptr) {
        return;
    }
    Gfx_ClearDepthRect(&gDlCursor, c->x, c->y, c->width, c->height);
    EndRectangle();
}

// The children while the node's view-space depth, as 16 bits, lies in [near, far).
void SceneDraw_Range(SceneNode* node) {
    const SceneCamera* c = gSceneDraw.camera;
    if (c == nullptr) {
        return;
    }
    // The top matrix has no view in it, so the depth is worked out here from the view's third
    // column.
    const Vec3f t = SceneDrawDetail::Translation(SceneDrawDetail::Top());
    const float(&v)[4][4] = c->view.m;
    const auto d = static_cast<std::int16_t>(
        static_cast<std::int32_t>(t.x * v[0][2] + t.y * v[1][2] + t.z * v[2][2] + v[3][2]));
    const auto* range = reinterpret_cast<const SceneRange*>(node);
    // The fraction is cut off before the test: with near 0 and far 100, depths of 99.9 and -0.5
    // count as 99 and 0 and draw, while 100 does not. Beyond 16 bits the depth wraps, so 40000 is
    // compared as -25536.
    if (range->nearZ <= d && d < range->farZ) {
        SceneDraw_DrawChildren(node);
    }
}

} // extern "C"
