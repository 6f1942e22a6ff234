// The front end's shared panel pieces.

#include "FrontEndPanels.h"

#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/Random.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_front_end/MgGuide.h"
#include "game/fragments/minigame_front_end/MgPointer.h"
#include "game/fragments/minigame_front_end/MgSelect.h"
#include "game/fragments/minigame_library/MgRtt.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Objects.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/TexturedRects.h"

#include "../minigame_library/MgDrawWords.h"

#include <algorithm>
#include <cmath>

namespace MgPanels {

namespace {

// Gives the front end's screens thin helpers over pooled objects, tweens, the display list and the
// guide. An object is spawned with its model, and the same step stores its address in the scene
// node, which is how a draw hook later finds its way back to it. The motion helpers hand the
// object's own position, rotation and scale to a tween: a caller starts a motion, then calls
// Update repeatedly to carry it out. The sprite helpers write straight into the display list and
// end with a render state reset. No state is kept here between calls.
constexpr std::uint64_t kPanelCombine0 = MgDraw::kSetCombine | 0x50FFFFu;
constexpr std::uint64_t kPanelCombine1 = 0xFFFFF238u;
constexpr std::uint64_t kPlainCombine0 = MgDraw::kSetCombine | 0xFFFFFFu;
constexpr std::uint64_t kPlainCombine1 = 0xFFFCF238u;
constexpr std::uint64_t kPictureCombine1 = 0xFFFCF279u;
constexpr std::uint64_t kTextureFilter = 0xE3001201u; // other-mode H, shift 12 width 2
constexpr std::uint32_t kPictureRenderMode = 0x0F0A7008u;
constexpr float kDropDistance = 360.0f;

// A draw of the game's generator as a fraction of 2^32, spread over [low, low + span).
float Spread(float low, float span) {
    // The division is done in double because a float cannot hold a 32-bit draw exactly. With low
    // -45 and span 90, a draw of 0 gives -45 and a draw of 2^31 gives 0.
    return static_cast<float>(low + span * (static_cast<double>(Random_Next()) / 4294967296.0));
}

} // namespace

MgObj* TakeSlots(std::int32_t n) {
    return static_cast<MgObj*>(Heap_Alloc(static_cast<std::uint32_t>(n) * sizeof(MgObj), 0));
}

// The model is attached only once a slot was won, so a full pool leaves the model untouched and
// the caller has to test for null.
MgObj* Spawn(MgObjPool* pool, MgObjUpdate update, SceneNode* model) {
    MgObj* obj = MgObj_Alloc(pool, update);
    if (obj != nullptr) {
        AttachModel(obj, model);
    }
    return obj;
}

void AttachModel(MgObj* obj, SceneNode* model) {
    Obj_DetachModel(&obj->node);
    Obj_AttachModel(&obj->node, 0, -1, model);
    // DrawnObject casts this word back to an MgObj, so it must name the object itself and be set
    // whenever a model is attached.
    obj->node.node.callbackArg = Game::PointerWord(obj);
}

MgObj* ObjectOf(const MgObjPool* pool, const void* extra) {
    for (MgObj* obj = pool->head; obj != nullptr; obj = obj->next) {
        // The active flag is tested as well as the record, because a slot can keep its extra
        // pointer while it is not in use.
        if (obj->extra == extra && (obj->flags & MG_OBJ_ACTIVE) != 0) {
            return obj;
        }
    }
    return nullptr;
}

MgObj* DrawnObject() {
    const SceneObject* drawn = gSceneDraw.object;
    // Valid only for nodes that went through AttachModel; on other nodes callbackArg need not be
    // an MgObj.
    return drawn != nullptr ? reinterpret_cast<MgObj*>(static_cast<std::uintptr_t>(drawn->node.callbackArg)) : nullptr;
}

void InitTween(MgTween* tween, const MgObj* obj) {
    MgTween_Init(tween, &obj->node.position, &obj->node.scale, &obj->node.rotation);
}

bool Busy(const MgTween& tween) {
    return (tween.flags & MG_TWEEN_MOVES) != 0;
}

void MoveTo(MgTween* tween, MgObj* obj, std::int32_t frames, std::uint32_t flags, const Vec3f& to) {
    MgTween_MoveTo(tween, &obj->node.position, frames, flags, to.x, to.y, to.z);
}

void RotateTo(MgTween* tween, MgObj* obj, std::int32_t frames, std::uint32_t flags, float x, float y, float z) {
    MgTween_RotateTo(tween, &obj->node.rotation, frames, flags, x, y, z);
}

void ScaleTo(MgTween* tween, MgObj* obj, std::int32_t frames, std::uint32_t flags, float s) {
    MgTween_ScaleTo(tween, &obj->node.scale, frames, flags, s, s, s);
}

void Update(MgTween* tween, MgObj* obj) {
    MgTween_Update(tween, &obj->node.position, &obj->node.scale, &obj->node.rotation);
}

void DropAndTumble(MgTween* tween, MgObj* obj, std::int32_t frames) {
    // The target is worked out from a copy of the place at the call: a panel at y 100 heads for y
    // -260, with x and z unchanged.
    const Vec3f at = obj->node.position;
    MoveTo(tween, obj, frames, MG_TWEEN_SOUND_FRACTION, Vec3f{at.x, at.y - kDropDistance, at.z});
    // Three separate statements fix the order of the draws. As function arguments they could be
    // evaluated in any order, and the same generator state could then give a different tumble.
    const float x = Spread(-45.0f, 90.0f);
    const float y = Spread(-45.0f, 90.0f);
    const float z = Spread(-180.0f, 360.0f);
    RotateTo(tween, obj, frames, 0, x, y, z);
}

std::uint8_t Brightness(const MgObj* obj) {
    return static_cast<std::uint8_t>(obj->node.tint >> 24);
}

void SetBrightness(MgObj* obj, std::uint8_t value) {
    const std::uint32_t b = value;
    // The grey goes into the upper three bytes and the low byte is kept: brightness 200 on a tint
    // ending in FF gives 0xC8C8C8FF. Brightness reads only the top byte, so it expects the three
    // to be equal.
    obj->node.tint = b << 24 | b << 16 | b << 8 | (obj->node.tint & 0xFFu);
}

void Brighten(MgObj* obj, std::int32_t step) {
    // The sum is formed as an int, so it can pass 255 before it is capped: 250 + 10 is 260 and
    // becomes 255 instead of wrapping to 4.
    SetBrightness(obj, static_cast<std::uint8_t>(std::min(Brightness(obj) + step, 255)));
}

void Dim(MgObj* obj, std::int32_t step) {
    // The floor works on the result, so 210 - 20 stops at 200, and a panel that was already darker
    // than 200 is lifted to it.
    SetBrightness(obj, static_cast<std::uint8_t>(std::max(Brightness(obj) - step, static_cast<std::int32_t>(kDimmest))));
}

void PointAtRaised(MgObj* obj, std::int32_t frames, float x, float y, float z, float raise) {
    // The object is raised only for the length of the call, so the pointer sees the nearer place
    // while the panel is drawn where it was.
    obj->node.position.z += raise;
    MgPointer_PointAt(obj, frames, x, y, z);
    obj->node.position.z -= raise;
}

void DrawLitPanel(const void* pixels, const DisplayCommand* sprite, std::uint8_t brightness, bool pipeSync) {
    if (pipeSync) {
        Game::Put(Game::kPipeSync, 0);
    }
    Game::Put(kPanelCombine0, kPanelCombine1);
    Game::Put(MgDraw::kSetEnvColor, Game::Rgba(brightness, brightness, brightness, 255));
    // Segment 15 has to be set before the sprite list runs, since the list finds its texture
    // through it. That lets one list show whichever pixels are passed in.
    Game::Put(MgDraw::kSegment15, Game::PointerWord(pixels));
    if (sprite != nullptr) {
        Gfx_CallList(sprite);
    }
    Render_ResetState();
}

void DrawPlainSprite(const void* pixels, const DisplayCommand* sprite) {
    Game::Put(kPlainCombine0, kPlainCombine1);
    Game::Put(MgDraw::kSegment15, Game::PointerWord(pixels));
    if (sprite != nullptr) {
        Gfx_CallList(sprite);
    }
    Render_ResetState();
}

void DrawRttObject(std::int32_t event) {
    const MgObj* obj = event == 5 ? DrawnObject() : nullptr;
    const auto* extra = obj != nullptr ? static_cast<const MgRttExtra*>(obj->extra) : nullptr;
    if (extra != nullptr && extra->image != nullptr) {
        DrawPlainSprite(extra->image->pixels, extra->sprite);
    }
}

bool BeginPicture(FrameImage* image, std::int32_t width, std::int32_t height, bool pointSampled) {
    // Without an image nothing is written to the display list, so the caller must skip its drawing
    // on false; otherwise it would land in the target that is current.
    if (image == nullptr) {
        return false;
    }
    Gfx_SetRenderTarget(&gDlCursor, image);
    Gfx_FillRect(&gDlCursor, 0, 0, width, height, kPictureClear);
    Gfx_CallList(gMgSpriteSetupList);
    if (pointSampled) {
        Game::Put(kTextureFilter, 0);
    }
    Game::Put(Game::kRenderMode, kPictureRenderMode);
    Game::Put(kPlainCombine0, kPictureCombine1);
    return true;
}

void EndPicture() {
    Gfx_CallList(gMgSpriteResetList);
}

void SetShown(MgObj* obj, bool shown) {
    std::uint8_t& flags = obj->node.node.flags;
    flags = static_cast<std::uint8_t>(shown ? flags | SCENE_NODE_ACTIVE : flags & ~SCENE_NODE_ACTIVE);
}

bool Shown(const MgObj* obj) {
    return (obj->node.node.flags & SCENE_NODE_ACTIVE) != 0;
}

std::int32_t AtFrameRate(std::int32_t n) {
    // At 30 frames a second 20 becomes 10, and 15 becomes 7.5, rounded to 8. Use it for durations;
    // PerFrameRate is for work repeated within one update.
    return static_cast<std::int32_t>(std::lround(static_cast<double>(Video_GetFramesPerSecond()) / 60.0 * n));
}

std::int32_t PerFrameRate(std::int32_t n) {
    const std::int32_t fps = Video_GetFramesPerSecond();
    // At 30 frames a second 8 becomes 16, so the steps per second stay the same. A rate of zero or
    // less returns n and avoids the division.
    return fps > 0 ? static_cast<std::int32_t>(std::lround(60.0 / static_cast<double>(fps) * n)) : n;
}

SceneNode* BuildBankModel(std::int32_t n) {
    Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0);
    if (arena == nullptr) {
        return nullptr;
    }
    SceneNode* model = Model_Create(arena, n);
    // Until this call the arena holds all the heap's free bytes, so no other allocation should
    // come between its creation and the shrink.
    Arena_ShrinkToFit(arena);
    return model;
}

void ScreenBytes(const MgObj* obj, std::int8_t out[2]) {
    MgSelect_ProjectToScreen(&obj->node.position, out);
}

void ShowGuide(const MgGuideTriple& triple) {
    MgGuide_SetSpeaker(triple.speaker);
    MgGuide_SetPanel(triple.panel);
    MgGuide_SetFrame(triple.frame);
}

// The speaker is left as it was; only the panel and the frame are set to -1.
void HideGuide() {
    MgGuide_SetPanel(-1);
    MgGuide_SetFrame(-1);
}

void Dissolve(std::int32_t frames) {
    MgSelect_StartDissolve(3, kDissolveAlpha, frames);
}

} // namespace MgPanels
