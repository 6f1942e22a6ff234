// Scene draw routines of the models:
//   1. the display-list step and the list nodes (joint, matrix, billboard and plain lists)
//   2. transforms, scales and joints, with the pre-pass of precomputed model parts
//   3. model parts, objects, texture swaps and shadows

#include "game/graphics/SceneDraw.h"

#include "DisplayWords.h"
#include "game/graphics/Animation.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/graphics/Objects.h"
#include "game/graphics/RenderLayers.h"
#include "game/core/Segments.h"
#include "SceneDrawDetail.h"

#include "port/runtime/CrossCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using namespace Game;
using namespace Game::SceneDrawDetail;

constexpr std::uint32_t kGroundList = 0x01000D90u;
constexpr std::uint32_t kShadowList = 0x01000C80u;
constexpr std::uint32_t kShadowListAlt = 0x01000D08u;
constexpr std::uint16_t kShadowAnchor = 100;
constexpr std::uint64_t kFogColor = 0xF8000000u;
constexpr std::uint64_t kPrimColor = 0xFA000000u;
constexpr std::uint64_t kEnvColor = 0xFB000000u;
constexpr std::uint8_t kObjectGround = 0x02;
constexpr std::uint8_t kObjectShadow = 0x40;

// Bit 2 of byteA as 0 or 1, in the form Render_DrawList takes it.
std::int32_t ResetBit(const SceneNode* node) {
    return (node->byteA >> 2) & 1;
}

bool Precomputed() {
    const SceneModelPart* part = gSceneDraw.modelPart;
    return part != nullptr && (part->flags & 1) != 0;
}

// The block a joint or scale node keeps in its slot of the joint-matrix table: the one already
// there for a precomputed model part, else a new one, which the slot then holds.
FixedMatrix* SlotBlock(FixedMatrix** slot) {
    // Reuse gives the drawing pass the same address the pre-pass filed, so a list that already
    // refers to the block stays tied to this joint. In other parts each visit takes a new block,
    // and lists filed earlier keep the matrix they were given.
    FixedMatrix* block = slot != nullptr && Precomputed() ? *slot : nullptr;
    if (block == nullptr) {
        block = static_cast<FixedMatrix*>(Gfx_AllocDynamic(sizeof(FixedMatrix)));
    }
    if (slot != nullptr && block != nullptr) {
        *slot = block;
    }
    return block;
}

// A number outside the table gives null. SlotBlock then takes a block that no list node can look
// up, and a joint list with such a number draws nothing.
FixedMatrix** JointSlot(std::int32_t slot) {
    return slot >= 0 && slot < SCENE_JOINT_SLOTS ? &gJointMatrices[slot] : nullptr;
}

// ---- 2. Joints ----------------------------------------------------------------------------------

// A joint's matrix pushed; false when the subtree is left out. inherits: the scale stack grew too.
bool PushJoint(SceneJoint* j, bool* inherits) {
    *inherits = false;
    // The node's own pose is the starting value, which Anim_EvalJoint may replace through the
    // pointers. Each joint has three consecutive tracks, so joint 4 starts at track 12.
    Vec3f t;
    Vec3s_ToVec3f(&t, &j->translation);
    Vec3s r = j->rotation;
    Vec3f s = j->scale;
    Anim_EvalJoint(&t, &r, &s, 3 * j->number);
    const SceneCamera* camera = gSceneDraw.camera;
    const bool facesCamera = (j->jointFlags & 2) != 0;
    const bool ownScale = (j->jointFlags & 1) != 0;
    // All refusals come before the first change to either stack, so a false result needs no pop.
    // The inheriting path below raises the depth itself and relies on this test alone to stay
    // within the slots.
    if ((facesCamera && camera == nullptr) || MatrixStackFull() ||
        (!facesCamera && !ownScale && ScaleStackFull())) {
        return false;
    }
    FixedMatrix* block = SlotBlock(JointSlot(j->slot));
    if (block == nullptr) {
        return false;
    }
    Mtxf m;
    if (facesCamera) {
        // The billboard is built from the current top, so it replaces the top instead of being
        // multiplied with it.
        Mtxf_JointBillboard(&m, &t, &r, &s, &camera->view, &Top());
        return PushSet(m, block) != nullptr;
    }
    if (ownScale) {
        Mtxf_FromScaledRotationXyz(&m, &t, &r, &s);
        return PushMul(m, block) != nullptr;
    }
    // The parent's scale reaches only the translation: the unscaled chain goes on in bank B and
    // the drawn matrix is that chain scaled by the accumulated scale.
    MatrixStack& ms = gMatrixStack;
    // This reads the parent's entry of the scale stack, so it has to run before this joint's own
    // scale is pushed on the next line.
    Mtxf_FromRotationXyzScaledTranslation(&m, &t, &r, &gScaleStack.entries[gScaleStack.count]);
    const Vec3f* accumulated = ScaleStack_Push(&s);
    const std::int32_t d = ms.depth;
    // An inheriting parent has its unscaled matrix in bank B; any other parent has only the drawn
    // one. At depth 4 the parent is slot MATRIX_STACK_DEPTHS + 4 or slot 4, the new chain goes to
    // MATRIX_STACK_DEPTHS + 5 and the drawn matrix to slot 5.
    const Mtxf& parent = ms.inherited[d] != 0 ? ms.slots[MATRIX_STACK_DEPTHS + d] : ms.slots[d];
    ms.depth = d + 1;
    Mtxf& chain = ms.slots[MATRIX_STACK_DEPTHS + d + 1];
    Mtxf_Multiply(&chain, &m, &parent);
    Mtxf_Scale(&ms.slots[d + 1], &chain, accumulated);
    Mtxf_ToFixedMatrix(block, &ms.slots[d + 1]);
    ms.fixed[d + 1] = block;
    // Tells an inheriting child of this joint to continue from bank B. Without it the child would
    // multiply with the scaled matrix and apply the scale twice.
    ms.inherited[d + 1] = 1;
    *inherits = true;
    return true;
}

// Takes the flag that PushJoint set for the same joint. With another value the scale stack would
// drift away from the matrix stack for all later siblings.
void PopJoint(bool inherits) {
    Pop();
    if (inherits && gScaleStack.count > 0) {
        --gScaleStack.count;
    }
}

// Every joint matrix of a model part before any of its lists draws.
void PrePass(SceneNode* node) {
    EachActiveChild(node, 6, [](SceneNode* c) {
        if (c->type == SCENE_SCALE) {
            // Scale nodes use the entry just past the joint slots, which JointSlot never returns.
            FixedMatrix* block = SlotBlock(&gJointMatrices[SCENE_JOINT_SLOTS]);
            if (block != nullptr && PushScale(reinterpret_cast<SceneScale*>(c)->scale, block) != nullptr) {
                PrePass(c);
                Pop();
            }
        } else if (c->type == SCENE_JOINT) {
            bool inherits = false;
            if (PushJoint(reinterpret_cast<SceneJoint*>(c), &inherits)) {
                PrePass(c);
                PopJoint(inherits);
            }
        } else {
            PrePass(c);
        }
    });
}

// The bit pattern, not the rounded value: 1.0f gives 0x3F800000. The copy avoids reading a float
// through an integer pointer.
std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Multiplies red, green and blue by the tint over 255 and keeps the colour's own low byte; the
// tint's low byte is ignored. 0x80FF40FF with tint 0x80808000 gives 0x408020FF.
std::uint32_t Tinted(std::uint32_t colour, std::uint32_t tint) {
    std::uint32_t out = colour & 0xFF;
    for (const int shift : {24, 16, 8}) {
        const std::uint32_t c = (colour >> shift & 0xFF) * (tint >> shift & 0xFF) / 255;
        out |= c << shift;
    }
    return out;
}

} // namespace

// ---- 1. The display-list step ------------------------------------------------------------------

namespace Game::SceneDrawDetail {

void ListStep(SceneNode* node, const std::uint64_t* list, const FixedMatrix* matrix) {
    // An empty list alone is no reason to stop, because the callback may put one in its place.
    if (*list == 0 && node->callback == nullptr) {
        return;
    }
    // The material and matrix go in before the callback, so whatever the callback files comes
    // after them and before the list.
    Render_ApplyMaterial(node->byteB, matrix);
    if (node->callback != nullptr) {
        node->callback(5, node);
    }
    Render_DrawList(*list, ResetBit(node));
}

} // namespace Game::SceneDrawDetail

extern "C" {

// A slot that holds no matrix yet leaves the list out; the children still draw.
void SceneDraw_JointList(SceneNode* node) {
    const auto* jl = reinterpret_cast<const SceneJointList*>(node);
    FixedMatrix** slot = JointSlot(jl->slot);
    // The matrix comes from the joint table and is not pushed, so the children draw under the
    // current top and not under that joint.
    if (jl->list != 0 && slot != nullptr && *slot != nullptr) {
        Render_ApplyMaterial(node->byteB, *slot);
        Render_DrawList(jl->list, ResetBit(node));
    }
    SceneDraw_DrawChildren(node);
}

void SceneDraw_MatrixList(SceneNode* node) {
    auto* ml = reinterpret_cast<SceneMatrixList*>(node);
    // The list and the children depend on the same push: when it is refused, both are left out and
    // there is nothing to pop.
    if (FixedMatrix* f = PushMul(ml->matrix)) {
        ListStep(node, &ml->list, f);
        SceneDraw_DrawChildren(node);
        Pop();
    }
}

void SceneDraw_BillboardList(SceneNode* node) {
    auto* bl = reinterpret_cast<SceneBillboardList*>(node);
    const SceneCamera* camera = gSceneDraw.camera;
    if (camera == nullptr) {
        return;
    }
    Mtxf m;
    // The current top goes into the billboard matrix, hence PushSet and not PushMul.
    Mtxf_Billboard(&m, &camera->view, &Top(), &bl->position, bl->scale);
    if (FixedMatrix* f = PushSet(m)) {
        ListStep(node, &bl->list, f);
        SceneDraw_DrawChildren(node);
        Pop();
    }
}

void SceneDraw_List(SceneNode* node) {
    // Nothing is pushed here, so the list and the children share the parent's matrix and no pop
    // follows.
    ListStep(node, &reinterpret_cast<SceneList*>(node)->list, TopFixed());
    SceneDraw_DrawChildren(node);
}

// ---- 2. Transforms and joints ------------------------------------------------------------------

void SceneDraw_Transform(SceneNode* node) {
    const auto* t = reinterpret_cast<const SceneTransform*>(node);
    Mtxf m;
    Mtxf_FromTranslationRotation(&m, &t->translation, &t->rotation);
    if (PushMul(m) != nullptr) {
        SceneDraw_DrawChildren(node);
        Pop();
    }
}

void SceneDraw_Scale(SceneNode* node) {
    // The same slot and the same refusals as in PrePass, so both passes leave out the same scale
    // subtrees.
    FixedMatrix* block = SlotBlock(&gJointMatrices[SCENE_JOINT_SLOTS]);
    if (block != nullptr && PushScale(reinterpret_cast<SceneScale*>(node)->scale, block) != nullptr) {
        SceneDraw_DrawChildren(node);
        Pop();
    }
}

void SceneDraw_Joint(SceneNode* node) {
    bool inherits = false;
    if (PushJoint(reinterpret_cast<SceneJoint*>(node), &inherits)) {
        SceneDraw_DrawChildren(node);
        PopJoint(inherits);
    }
}

// ---- 3. Model parts, objects, texture swaps, shadows -------------------------------------------

void SceneDraw_ModelPart(SceneNode* node) {
    auto* part = reinterpret_cast<SceneModelPart*>(node);
    const SceneObject* object = gSceneDraw.object;
    if (object != nullptr && (object->node.byteA & kObjectGround) != 0) {
        // Only x, z and the yaw are taken over: an object at (10, 35, -4) gets its ground list at
        // (10, 0, -4), level however the object is tilted. The matrix is popped again before the
        // part's own nodes draw.
        const Vec3f t = Translation(Top());
        const Vec3f at{t.x, 0.0f, t.z};
        const Vec3s turn{0, object->rotation.y, 0};
        Mtxf m;
        Mtxf_FromTranslationRotation(&m, &at, &turn);
        FixedMatrix* f = PushSet(m);
        if (f == nullptr) {
            return;
        }
        Render_ApplyMaterial(0, f);
        Render_DrawList(kGroundList, 1);
        Pop();
    }
    // Set before the pre-pass, because SlotBlock finds out through it whether blocks are to be
    // reused.
    gSceneDraw.modelPart = part;
    // Clears the pointers of the part drawn before. Left in place, they would let a joint list
    // draw with another part's matrix, or let SlotBlock write into a block already in use.
    std::memset(gJointMatrices, 0, sizeof gJointMatrices);
    if ((part->flags & 1) != 0) {
        PrePass(node);
    }
    SceneDraw_DrawChildren(node);
    gSceneDraw.modelPart = nullptr;
}

void SceneDraw_Object(SceneNode* node) {
    auto* object = reinterpret_cast<SceneObject*>(node);
    const std::uint8_t flags = node->byteA;
    const std::uint32_t position[3] = {Bits(object->position.x), Bits(object->position.y),
                                       Bits(object->position.z)};
    const std::uint32_t scale[3] = {Bits(object->scale.x), Bits(object->scale.y), Bits(object->scale.z)};
    // Runs before the id test, so objects that this group does not draw are reported too.
    Port_XcheckMesh(static_cast<std::uint16_t>(object->species), flags,
                    static_cast<std::uint32_t>(object->animTime), &object->rotation.x, position, scale);
    const SceneLightGroup* group = gSceneDraw.lightGroup;
    // Id 10 draws under any light group and also without one. Any other id draws only in the group
    // with the same value, so id 3 needs a group whose value is 3.
    if (object->id != 10 && (group == nullptr || object->id != group->value)) {
        return;
    }
    // Anchors belong to a single draw and are collected again while the children run.
    object->anchorCount = 0;
    const bool advance = (flags & OBJ_FLAG_ANIMATE) != 0;
    // Both animation stacks are pushed before it is known whether the object will be drawn, and
    // popped at the end on each path from here. A hidden object with the animate flag therefore
    // still passes its clock on.
    Anim_PushObject(object, gEffectClock, advance);
    TexAnim_PushObject(object, gEffectClock, advance);

    const SceneCamera* camera = gSceneDraw.camera;
    Mtxf local;
    bool placed = true;
    // The first flag that matches wins: own matrix, then billboard, then pose. Each branch
    // includes the current top, which is why the result is set and not multiplied below.
    if ((flags & OBJ_FLAG_USE_MATRIX) != 0) {
        Mtxf_Multiply(&local, &object->matrix, &Top());
    } else if ((flags & OBJ_FLAG_BILLBOARD) != 0) {
        // Without a camera the matrix stays unset, and the flag keeps it from being read.
        placed = camera != nullptr;
        if (placed) {
            Mtxf_Billboard(&local, &camera->view, &Top(), &object->position, 1.0f);
        }
    } else {
        Mtxf pose;
        if ((flags & OBJ_FLAG_ALT_ROTATION) != 0) {
            Mtxf_FromRotatedTranslation(&pose, &object->position, &object->rotation);
        } else {
            Mtxf_FromTranslationRotation(&pose, &object->position, &object->rotation);
        }
        Mtxf_Multiply(&local, &pose, &Top());
    }

    if (placed && (flags & OBJ_FLAG_HIDE_CHILDREN) == 0) {
        Mtxf scaled;
        Mtxf_Scale(&scaled, &local, &object->scale);
        if (PushSet(scaled) != nullptr) {
            // Model parts, texture swaps and shadows below read this pointer, so it holds just
            // while the children draw.
            gSceneDraw.object = object;
            Render_SetObjectParams(object->primColor, object->alpha, object->renderEffect);
            if (object->species >= 0) {
                Obj_StepSpeciesExpression(object);
            }
            SceneDraw_DrawChildren(node);
            if (object->species >= 0) {
                Obj_EndSpeciesExpression(object);
            }
            // Puts back neutral values, so that lists drawn after this object do not take over its
            // colour, alpha or effect.
            Render_SetObjectParams(0xFFFFFF00u, 255, 0);
            gSceneDraw.object = nullptr;
            Pop();
        }
    }
    Anim_PopObject();
    TexAnim_PopObject();
}

void SceneDraw_TextureSwap(SceneNode* node) {
    const auto* ts = reinterpret_cast<const SceneTextureSwap*>(node);
    // Preset 1 starts from white, so under an object the result is the tint itself with a low byte
    // of 255: tint 0x80C0FF00 gives 0x80C0FFFF.
    std::uint32_t colour = ts->combinePreset == 1 ? 0xFFFFFFFFu : ts->color;
    if (const SceneObject* object = gSceneDraw.object) {
        colour = Tinted(colour, object->tint);
    }
    const SceneModelPart* part = gSceneDraw.modelPart;
    std::uint64_t texture = 0;
    void* palette = nullptr;
    const std::uint64_t textures = part != nullptr ? PointerWord(part->textureTable) : 0;
    // Bit 15 marks "no entry", while 0 is a valid index. The palette below follows the same rule.
    if (part != nullptr && (ts->textureEntry & 0x8000) == 0) {
        texture = PointerWord(Port_ResolveDescriptorElement(textures, ts->textureEntry, 16));
    }
    if (part != nullptr && (ts->paletteEntry & 0x8000) == 0) {
        palette = Port_ResolveDescriptorElement(PointerWord(part->paletteTable), ts->paletteEntry, 16);
    }
    // Runs after the fixed entry is resolved and gets its address, so an animated track can
    // replace it.
    TexAnim_EvalTrack(&texture, textures, ts->track);
    Render_SetMaterial(ts->combinePreset, colour,
                       reinterpret_cast<const RenderTextureEntry*>(static_cast<std::uintptr_t>(texture)),
                       static_cast<const RenderPaletteEntry*>(palette), ts->list);
    // The material is not put back afterwards; it stays until another node sets one.
    SceneDraw_DrawChildren(node);
}

// Darker and smaller the higher the object stands: h falls from 1 at the ground to 0.5 at 500.
void SceneDraw_Shadow(SceneNode* node) {
    const auto* sh = reinterpret_cast<const SceneShadow*>(node);
    SceneObject* object = gSceneDraw.object;
    if (object == nullptr) {
        return;
    }
    auto* list = static_cast<DisplayCommand*>(Gfx_AllocDynamic(2 * sizeof(DisplayCommand)));
    if (list == nullptr) {
        return;
    }
    const Mtxf top = Top();
    // Done before the shadow flag is tested, so an object without a shadow still gets the anchor.
    if (Obj_GetAnchor(object, kShadowAnchor, nullptr) == nullptr) {
        Obj_RecordAnchor(kShadowAnchor);
    }
    const Vec3f pos{top.m[3][0], 0.0f, top.m[3][2]};
    if ((object->node.byteA & kObjectShadow) == 0) {
        return;
    }
    Vec3f lengths;
    Mtxf_GetRowLengths(&top, &lengths);
    // Height 0 gives 1, 250 gives 0.75, and 500 or more gives 0.5. A height below 0 would pass 1
    // and is clamped to it.
    const float h = std::clamp((top.m[3][1] - 0.0f) / -1000.0f + 1.0f, 0.5f, 1.0f);
    // The node's scales are percentages: xScale 80 at height 250 with a row length of 2 gives 0.8
    // * 0.75 * 2 = 1.2. Height does not shrink the y axis.
    const Vec3f scale{sh->xScale / 100.0f * h * lengths.x, lengths.y, sh->zScale / 100.0f * h * lengths.z};
    Vec3f up{0.0f, 1.0f, 0.0f};
    Mtxf aligned;
    Mtxf_AlignToNormal(&aligned, &up, &pos, static_cast<std::uint16_t>(object->rotation.y));
    Mtxf m;
    Mtxf_Scale(&m, &aligned, &scale);
    FixedMatrix* f = PushSet(m);
    if (f == nullptr) {
        return;
    }
    // The low byte runs from 120 at the ground to 60 at height 500. It sits in a small list of
    // this object's own, ahead of the shared shadow list, so each shadow can have its own value.
    list[0] =
        DisplayCommand{kEnvColor, static_cast<std::uint32_t>(static_cast<std::int32_t>(h * 120.0f)) & 0xFF};
    const DisplayCommand* target =
        Port_ResolveDisplayList(Addr_ToHost(sh->kind != 0 ? kShadowListAlt : kShadowList));
    // A branch does not return, so the shared list's end also ends this one. If the address cannot
    // be resolved, an end command closes the list instead.
    list[1] =
        target != nullptr ? DisplayCommand{kBranchList, PointerWord(target)} : DisplayCommand{kEndList, 0};
    Render_ApplyMaterial((object->node.byteA & kObjectGround) != 0 ? 7 : 6, f);
    Put(kFogColor, 0xFFFFFF00u);
    // The object's alpha goes into the low byte of the command word; the colour itself stays
    // white.
    Put(kPrimColor | object->alpha, 0xFFFFFFFFu);
    Render_DrawList(PointerWord(list), 1);
    SceneDraw_DrawChildren(node);
    Pop();
}

} // extern "C"
