// The front end's pointer: its scene and object, the moves the screens ask for, the bob and the
// draw hook of its model.

#include "game/fragments/minigame_front_end/MgPointer.h"

#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Objects.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/TexturedRects.h"

#include "../minigame_library/MgDrawWords.h"

#include <cmath>
#include <cstdint>

// Runs the one pointer that glides from menu object to menu object and bobs beside the one it
// rests on. MgPointer_Init builds it; screens then set its flags, target and tween, and
// MgPointer_Update runs the object's callback, which turns them into a position. The calls the
// screens make go through gMgPointer and do nothing, or answer 0, while it is null.
MgPointer* gMgPointer;
SceneNode gMgPointerGroup;
uint32_t gMgPointerSceneList;
uint32_t gMgPointerModelList;

namespace {

constexpr float kBobReach = 5.0f;
// The last clock value before the wrap, 0xFFFFFF00, is a multiple of 360, so the bob is at phase 0
// there and again at clock 0: the wrap causes no jump.
constexpr std::uint32_t kClockWrap = 0xFFFFFF01u;
// The texel colour and alpha as they are.
constexpr std::uint64_t kDecalCombine0 = MgDraw::kSetCombine | 0x121824u;
constexpr std::uint64_t kDecalCombine1 = 0xFF33FFFFu;

void SetActive(SceneObject* node, bool active) {
    node->node.flags = static_cast<std::uint8_t>(active ? node->node.flags | SCENE_NODE_ACTIVE
                                                        : node->node.flags & ~SCENE_NODE_ACTIVE);
}

// The object starts inactive and stays so until MgPointer_UpdateObject finds it settled on a
// target. If no object is handed out, nothing changes.
void Allocate(MgPointer* p) {
    MgObj* obj = MgObj_Alloc(&p->pool, &MgPointer_UpdateObject);
    if (obj == nullptr) {
        return;
    }
    if (p->model != nullptr) {
        Obj_AttachModel(&obj->node, 0, -1, p->model);
    }
    obj->node.node.callbackArg = Game::PointerWord(p);
    SetActive(&obj->node, false);
}

// The pointer's object, or null when there is none.
MgObj* Object(MgPointer* p) {
    // The pool is built over this single slot, so the slot's own flag tells whether an object is
    // live.
    return (p->slot.flags & MG_OBJ_ACTIVE) != 0 ? &p->slot : nullptr;
}

float BobSine(std::uint32_t clock) {
    const std::int64_t degrees = static_cast<std::int64_t>(clock % 360) * 15;
    // The cast to 16 bits drops whole turns. Clock 6 gives 90 degrees, 0x4000; clock 30 gives 450
    // degrees, 81920, which is cut to the same 0x4000. The wave repeats every 24 clocks.
    const auto angle = static_cast<std::uint16_t>(static_cast<std::uint32_t>(std::llround(degrees * 65536.0 / 360.0)));
    return Math_SinS(angle);
}

Vec3f Sum(const Vec3f& a, const Vec3f& b) {
    return Vec3f{a.x + b.x, a.y + b.y, a.z + b.z};
}

} // namespace

extern "C" {

// Order matters: MgPointer_Build takes its images from the group loaded first and hangs its pool
// on the scene group made by MgPointer_InitScene. The tween is not reset here; the front end's
// entry has already zeroed the state block that holds it.
void MgPointer_Init(MgPointer* pointer) {
    gMgPointer = pointer;
    pointer->flags = MG_POINTER_CLOCK;
    pointer->mode = 0;
    pointer->reserved = 6;
    pointer->target = nullptr;
    pointer->offset = Vec3f{0.0f, 0.0f, 0.0f};
    pointer->bob = Vec3f{0.0f, 0.0f, 0.0f};
    pointer->clock = 0;
    MgPointer_LoadImages();
    MgPointer_InitScene(pointer);
    MgPointer_Build(pointer);
}

void MgPointer_LoadImages(void) {
    Image_LoadGroup(MG_POINTER_GROUP);
}

void MgPointer_InitScene(MgPointer* pointer) {
    SceneGroup_Create(nullptr, &gMgPointerGroup);
    pointer->sceneRoot = MgScene_BuildList(gMgPointerSceneList);
}

void MgPointer_Build(MgPointer* pointer) {
    pointer->model = MgScene_BuildList(gMgPointerModelList);
    for (std::int32_t i = 0; i < 2; ++i) {
        pointer->images[i] = Image_Get(MG_POINTER_GROUP, i + 1);
        pointer->sprites[i] = MgSprite_BuildDisplayList(pointer->images[i], MG_SPRITE_SEGMENT_TEXTURE);
    }
    MgObj_InitPoolFrom(&gMgPointerGroup, &pointer->pool, &pointer->slot, 1);
    Allocate(pointer);
}

// Takes a new object from the existing pool and reuses the model already built, so MgPointer_Build
// must have run.
void MgPointer_Respawn(MgPointer* pointer) {
    Allocate(pointer);
}

void MgPointer_Update(void) {
    MgPointer* p = gMgPointer;
    if (p == nullptr) {
        return;
    }
    // Objects run before the clock advances. A glide sets the clock to 0 and this update then
    // makes it 1, so the first settled update bobs at 15 degrees.
    MgObj_UpdateAll(&p->pool);
    if ((p->flags & MG_POINTER_CLOCK) != 0) {
        p->clock = p->clock + 1 == kClockWrap ? 0 : p->clock + 1;
    }
}

void MgPointer_Draw(void) {
    if (gMgPointer != nullptr && gMgPointer->sceneRoot != nullptr) {
        Obj_DrawTree(gMgPointer->sceneRoot);
    }
}

void MgPointer_SetMode(int32_t mode) {
    if (gMgPointer != nullptr) {
        gMgPointer->mode = mode;
    }
}

void MgPointer_Show(void) {
    if (gMgPointer != nullptr) {
        gMgPointer->flags = (gMgPointer->flags | MG_POINTER_VISIBLE) & ~MG_POINTER_LEAVING;
    }
}

// Dropping the target makes the next MgPointer_PointAt start afresh at its target instead of
// gliding over from the old place.
void MgPointer_Hide(void) {
    if (gMgPointer != nullptr) {
        gMgPointer->flags &= ~MG_POINTER_VISIBLE;
        gMgPointer->target = nullptr;
    }
}

// The visible flag stays set so that MgPointer_UpdateObject keeps running the tween; it clears
// that flag when the glide ends. Until MgPointer_Show, the leaving flag makes MgPointer_PointAt
// refuse new targets.
void MgPointer_Leave(void) {
    MgPointer* p = gMgPointer;
    if (p == nullptr) {
        return;
    }
    if (MgObj* obj = Object(p)) {
        const Vec3f at = obj->node.position;
        MgTween_MoveTo(&p->tween, &at, MG_POINTER_LEAVE_FRAMES, MG_TWEEN_SOUND_FRACTION,
                       at.x - MG_POINTER_LEAVE_DISTANCE, at.y, at.z);
    }
    p->flags |= MG_POINTER_LEAVING;
}

void MgPointer_PointAt(MgObj* target, int32_t frames, float x, float y, float z) {
    MgPointer* p = gMgPointer;
    MgObj* obj = p != nullptr ? Object(p) : nullptr;
    if (obj == nullptr || target == nullptr || (p->flags & (MG_POINTER_VISIBLE | MG_POINTER_LEAVING)) != MG_POINTER_VISIBLE) {
        return;
    }
    // With no earlier target the pointer starts on the target itself and glides out to the offset:
    // a target at x 100 with offset -50 gives a glide from 100 to 50. The offset is stored in this
    // case alone; later targets reuse it.
    if (p->target == nullptr) {
        obj->node.position = target->node.position;
        p->offset = Vec3f{x, y, z};
        p->clock = 0;
    }
    // Repeated calls for the same target leave a running glide alone, so a screen may call this on
    // every update.
    if (target == p->target) {
        return;
    }
    p->target = target;
    const Vec3f to = Sum(target->node.position, p->offset);
    MgTween_MoveTo(&p->tween, &obj->node.position, frames, 0, to.x, to.y, to.z);
}

void MgPointer_StartClock(void) {
    if (gMgPointer != nullptr) {
        gMgPointer->flags |= MG_POINTER_CLOCK;
    }
}

void MgPointer_StopClock(void) {
    if (gMgPointer != nullptr) {
        gMgPointer->flags &= ~MG_POINTER_CLOCK;
    }
}

int32_t MgPointer_IsStill(void) {
    return gMgPointer != nullptr && gMgPointer->tween.flags == 0 ? 1 : 0;
}

// Looser than MgPointer_IsStill: a glide past its halfway point counts as ready. With 6 frames
// that is from counter 4 on.
int32_t MgPointer_IsReady(void) {
    if (gMgPointer == nullptr) {
        return 0;
    }
    const MgTween& t = gMgPointer->tween;
    return t.flags == 0 || t.posFrames / 2 < t.posCounter ? 1 : 0;
}

void MgPointer_UpdateObject(void) {
    MgPointer* p = gMgPointer;
    MgObj* obj = MgCurrentObj;
    if (p == nullptr || obj == nullptr) {
        return;
    }
    SceneObject& node = obj->node;
    if ((p->flags & MG_POINTER_VISIBLE) == 0) {
        SetActive(&node, false);
        return;
    }
    MgTween_Update(&p->tween, &node.position, &node.scale, &node.rotation);
    // The return comes before the active flag is touched, so a pointer that was inactive when its
    // glide began stays inactive until it settles.
    if (p->tween.flags != 0) {
        p->clock = 0;
        return;
    }
    if ((p->flags & MG_POINTER_LEAVING) != 0) {
        p->flags &= ~MG_POINTER_VISIBLE;
        p->target = nullptr;
    }
    const float s = BobSine(p->clock);
    // At the crest of the sine, mode 0 gives (5, 0, 0) and mode 1 gives (5, -5, 0). Another mode
    // keeps the last bob.
    if (p->mode == 0) {
        p->bob = Vec3f{kBobReach * s, 0.0f, 0.0f};
    } else if (p->mode == 1) {
        p->bob = Vec3f{kBobReach * s, -kBobReach * s, 0.0f};
    }
    if (p->target != nullptr) {
        node.rotation = p->target->node.rotation;
        SetActive(&node, true);
        // Rebuilt from the target's present position on every settled update, so the pointer
        // follows a moving target and the bob does not add up.
        node.position = Sum(Sum(p->target->node.position, p->offset), p->bob);
    } else {
        SetActive(&node, false);
        node.position = Sum(p->offset, p->bob);
    }
}

int32_t MgPointer_DrawModel(int32_t event, SceneNode* /*node*/) {
    const MgPointer* p = gMgPointer;
    if (event != 5 || p == nullptr) {
        return 0;
    }
    const std::int32_t i = p->mode == 1 ? 1 : 0;
    Game::Put(kDecalCombine0, kDecalCombine1);
    // The sprite lists were built to take their texture through a segment, so the pixels must be
    // set before the list is called.
    Game::Put(MgDraw::kSegment15, Game::PointerWord(Image_GetPixels(p->images[i])));
    if (p->sprites[i] != nullptr) {
        Gfx_CallList(p->sprites[i]);
    }
    Render_ResetState();
    return 0;
}

} // extern "C"
