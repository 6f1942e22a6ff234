// The effect billboards: pool set-up over an arena of the free heap, the three spawns, the node
// callbacks that move each effect once per effect-clock value and free it at the end of its life,
// and the draw hooks that colour and texture the shared card models.

#include "game/fragments/minigame_library/MgEffects.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/Objects.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/DisplayListTranslation.h"

#include "MgDrawWords.h"

#include <algorithm>
#include <bit>
#include <cstdint>

// Runs short-lived cards that turn toward the camera, drawn from pools that each own their slots,
// records and model. A pool must be initialised before its spawns, and a spawn ties a slot's node
// to the update callback of its kind. That callback ages the effect, moves it, writes its matrix
// and frees it through the record's owner pointer. Drawing takes another path: the hook finds the
// current object in gSceneDraw, checks that its callback is of the right kind, and then reads
// colours and picture from the same record. gEffectClock keeps repeated visits from moving an
// effect twice.
uint32_t gMgFxFlashModelList;
uint32_t gMgFxPuffModelLists[2];
uint32_t gMgFxDriftModelList;
// These lists are resolved at draw time, whereas the model lists above are read once, when a pool
// is built, and must be set before that.
uint32_t gMgFxFlashList;
uint32_t gMgFxPuffLists[2];
uint32_t gMgFxDriftList;
uint8_t gMgFxPuffPictures[2][MG_FX_PICTURES];
uint8_t gMgFxDriftPictures[MG_FX_PICTURES];
// Angle in radians that the flash's sine reaches at the end of its life; it shapes how the card's
// size changes.
float gMgFxFlashLifeAngle;
float gMgFxDriftDrag[2];

namespace {

constexpr std::int32_t kUpdateEvent = 2;
constexpr std::int32_t kDrawEvent = 5;
constexpr std::uint16_t kFlashSpin = 0x1FF;
constexpr std::uint16_t kCirclingSpin = 0x2FF;
constexpr std::uint16_t kPuffSpin = 127;
// Room the hook's commands need at the cursor, with those of the state reset after them.
constexpr std::uint32_t kDrawRoom = 32 * sizeof(DisplayCommand);

MgObj* ObjectOf(const SceneNode* node) {
    return reinterpret_cast<MgObj*>(static_cast<std::uintptr_t>(node->callbackArg));
}

// The object's words are integers that hold the bits of a float, so they must be read and written
// through this pair and never converted by value.
float Velocity(const int32_t& word) {
    return std::bit_cast<float>(word);
}

void SetVelocity(int32_t& word, float v) {
    word = std::bit_cast<int32_t>(v);
}

void SetColour(std::uint8_t (&c)[4], std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    c[0] = r;
    c[1] = g;
    c[2] = b;
    c[3] = a;
}

std::uint32_t Word(const std::uint8_t* c, std::uint8_t alpha) {
    return Game::Rgba(c[0], c[1], c[2], alpha);
}

// Takes the whole free heap as one arena, carves slots, records and models from it, then gives
// back the rest. If the arena can't be made, the pool stays zeroed, and its null model makes each
// spawn return null.
template <typename Record>
void InitPool(SceneNode* group, MgFxPool* pool, std::int32_t n, std::uint32_t modelList, std::uint32_t altList) {
    *pool = MgFxPool{};
    Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0);
    if (arena == nullptr) {
        return;
    }
    // A negative n would turn into a huge unsigned size in the allocations below.
    const auto count = static_cast<std::uint32_t>(std::max(n, 0));
    auto* slots = static_cast<MgObj*>(Arena_Alloc(arena, count * sizeof(MgObj), 4));
    auto* records = static_cast<Record*>(Arena_Alloc(arena, count * sizeof(Record), 4));
    pool->model = Geo_Build(arena, modelList);
    if (altList != 0) {
        pool->altModel = Geo_Build(arena, altList);
    }
    // Everything the pool needs has to be allocated before this call, because the arena keeps no
    // spare room after it.
    Arena_ShrinkToFit(arena);
    if (slots == nullptr || records == nullptr) {
        // No effects without their slots: every spawn then finds the pool full.
        MgObj_InitPoolFrom(group, &pool->pool, nullptr, 0);
        return;
    }
    pool->slots = slots;
    pool->records = records;
    MgObj_InitPoolFrom(group, &pool->pool, slots, n);
    // Slot i and record i stay paired for the life of the pool. The callbacks reach the record
    // through extra, and the pool to free into through owner.
    for (std::uint32_t i = 0; i < count; ++i) {
        records[i] = Record{};
        records[i].owner = pool;
        slots[i].extra = &records[i];
    }
}

// The common part of the spawns: a slot whose node runs the kind's callback over the pool's model.
MgObj* Spawn(MgFxPool* pool, int32_t (*callback)(int32_t, SceneNode*)) {
    if (pool->model == nullptr) {
        return nullptr;
    }
    MgObj* obj = MgObj_Alloc(&pool->pool, nullptr);
    if (obj == nullptr) {
        return nullptr;
    }
    // The object's own address is the callback argument, which ObjectOf turns back into a pointer
    // on each event.
    SceneNode_SetCallback(&obj->node.node, Game::PointerWord(reinterpret_cast<const void*>(callback)),
                          Game::PointerWord(obj));
    Obj_DetachModel(&obj->node);
    Obj_AttachModel(&obj->node, 0, -1, pool->model);
    // The node is drawn from its matrix, so a change of position or rotation shows only after
    // PlaceCard has rewritten it.
    obj->node.node.byteA |= OBJ_FLAG_USE_MATRIX;
    return obj;
}

void PlaceCard(SceneObject* node) {
    Mtxf identity;
    Mtxf_Identity(&identity);
    const Mtxf* view = gSceneDraw.camera != nullptr ? &gSceneDraw.camera->view : &identity;
    MgFx_BillboardMatrix(&node->matrix, view, &node->position, &node->rotation);
}

// Adds the parent's own position only, with no rotation, scale or grandparent. The parent must be
// a SceneObject, since the cast isn't checked.
void AddPosition(Vec3f& p, const SceneNode* parent) {
    if (parent != nullptr) {
        const Vec3f& q = reinterpret_cast<const SceneObject*>(parent)->position;
        p.x += q.x;
        p.y += q.y;
        p.z += q.z;
    }
}

// Acceleration counts in the same step, and drag only from the next one. With velocity 2,
// acceleration 1 and drag 0.5 the object moves 3 and keeps 1.5.
void Fly(MgObj* obj, const Vec3f& accel, float drag) {
    Vec3f& p = obj->node.position;
    float vx = Velocity(obj->word0) + accel.x;
    float vy = Velocity(obj->word1) + accel.y;
    float vz = Velocity(obj->word2) + accel.z;
    p.x += vx;
    p.y += vy;
    p.z += vz;
    SetVelocity(obj->word0, vx * drag);
    SetVelocity(obj->word1, vy * drag);
    SetVelocity(obj->word2, vz * drag);
}

// The card's z rotation doubles as its angle on the circle, so the caller has to turn the card
// first. The position is rebuilt from the parent each time, so the parent must outlive the flash.
void Circle(MgObj* obj, const MgFlash& flash) {
    const Vec3f& centre = reinterpret_cast<const SceneObject*>(flash.parent)->position;
    Vec3f& p = obj->node.position;
    p = centre;
    const auto angle = static_cast<std::uint16_t>(obj->node.rotation.z);
    const float c = Math_CosS(angle) * flash.radius;
    const float d = Math_SinS(angle) * flash.radius;
    // Kind 3 circles in the x-z plane at the parent's height. Kind 2 takes the first two rows of
    // the view matrix as the axes of its circle.
    if (flash.kind == 3) {
        p.x += c;
        p.z -= d;
        return;
    }
    Mtxf identity;
    Mtxf_Identity(&identity);
    const Mtxf& view = gSceneDraw.camera != nullptr ? gSceneDraw.camera->view : identity;
    p.x += c * view.m[0][0] + d * view.m[1][0];
    p.y += c * view.m[0][1] + d * view.m[1][1];
    p.z += c * view.m[0][2] + d * view.m[1][2];
}

void Turn(SceneObject* node, std::uint16_t by) {
    // The sum is cut to 16 bits, so a full turn wraps: 65500 plus 127 becomes 91.
    node->rotation.z = static_cast<std::int16_t>(static_cast<std::uint16_t>(node->rotation.z) + by);
}

// The node's object and its record for an update: null when the event only stamps the record or
// when the effect already moved at this clock value. Ages the object otherwise; n is its age before.
template <typename Record>
Record* BeginUpdate(int32_t event, SceneNode* node, MgObj*& obj, std::int32_t& n) {
    obj = ObjectOf(node);
    if (obj == nullptr || obj->extra == nullptr) {
        return nullptr;
    }
    auto* record = static_cast<Record*>(obj->extra);
    // Other events stamp the record too, so an update that follows one at the same clock value
    // does nothing.
    if (event != kUpdateEvent || record->stamp == gEffectClock) {
        record->stamp = gEffectClock;
        return nullptr;
    }
    record->stamp = gEffectClock;
    n = obj->age;
    obj->age = n + 1;
    return record;
}

// The record of the drawn object when it is an effect of the callback's kind and the frame has
// room for the hook's commands.
template <typename Record>
const Record* DrawnRecord(int32_t event, int32_t (*callback)(int32_t, SceneNode*)) {
    const SceneObject* drawn = gSceneDraw.object;
    // The callback comparison is what makes the cast to Record valid, because an object of another
    // kind carries a different record behind extra.
    if (event != kDrawEvent || drawn == nullptr || drawn->node.callback != callback) {
        return nullptr;
    }
    const MgObj* obj = ObjectOf(&drawn->node);
    if (obj == nullptr || obj->extra == nullptr || Gfx_GetDynamicFree() < kDrawRoom) {
        return nullptr;
    }
    return static_cast<const Record*>(obj->extra);
}

// The pipe sync comes first so that primitives still in flight keep their old colours. Segment 15
// is pointed at the pixels before the list runs, which lets one list serve several pictures. The
// state is reset even when the list can't be resolved.
void PutCard(std::uint32_t env, std::uint32_t prim, std::int32_t group, std::int32_t image, std::uint32_t list) {
    Game::Put(Game::kPipeSync, 0);
    Game::Put(MgDraw::kSetEnvColor, env);
    Game::Put(MgDraw::kSetPrimColor, prim);
    Game::Put(MgDraw::kSegment15, Game::PointerWord(Image_GetPixels(Image_Get(group, image))));
    if (const DisplayCommand* resolved = Port_ResolveDisplayList(list)) {
        Gfx_CallList(resolved);
    }
    Render_ResetState();
}

} // namespace

extern "C" {

void MgFx_InitFlashPool(MgFxPool* pool, int32_t n) {
    MgFx_InitFlashPoolFrom(&gSceneRoot, pool, n);
}

void MgFx_InitFlashPoolFrom(SceneNode* group, MgFxPool* pool, int32_t n) {
    InitPool<MgFlash>(group, pool, n, gMgFxFlashModelList, 0);
    Image_LoadGroup(MG_FX_FLASH_GROUP);
}

// Returns null when the pool has no model or no free slot. Kinds 2 and 3 stay where they are until
// the caller sets the parent in the record, which starts as null here.
MgObj* MgFx_SpawnFlash(MgFxPool* pool, uint8_t kind, int32_t duration, float x, float y, float z, float size) {
    MgObj* obj = Spawn(pool, &MgFx_OnFlashEvent);
    if (obj == nullptr) {
        return nullptr;
    }
    obj->node.position = Vec3f{x, y, z};
    obj->node.scale = Vec3f{size, size, size};
    auto* flash = static_cast<MgFlash*>(obj->extra);
    flash->kind = kind;
    flash->duration = duration;
    flash->size = size;
    SetColour(flash->envColour, 255, 255, 255, 255);
    SetColour(flash->primColour, 255, 255, 0, 255);
    flash->drag = 1.0f;
    flash->radius = 128.0f * size;
    flash->accel = Vec3f{0.0f, 0.0f, 0.0f};
    flash->parent = nullptr;
    obj->age = 0;
    MgFx_SetFlashKind(obj, flash);
    return obj;
}

void MgFx_ClearFlashes(MgFxPool* pool) {
    MgObj_FreeAll(&pool->pool);
}

// Reads kind and size, so both must be filled in before the call. Kind 1 also gets a starting
// velocity of -size along y.
void MgFx_SetFlashKind(MgObj* obj, MgFlash* flash) {
    switch (flash->kind) {
    case 2:
    case 3:
        flash->spin = kCirclingSpin;
        break;
    case 1:
        SetVelocity(obj->word1, -flash->size);
        flash->spin = kFlashSpin;
        break;
    case 0:
        flash->spin = kFlashSpin;
        break;
    default:
        break;
    }
}

void MgFx_InitPuffPoolFrom(SceneNode* group, MgFxPool* pool, int32_t n) {
    InitPool<MgPuff>(group, pool, n, gMgFxPuffModelLists[0], gMgFxPuffModelLists[1]);
    Image_LoadGroup(MG_FX_PUFF_GROUP);
    Image_LoadGroup(MG_FX_PUFF_ALT_GROUP);
}

void MgFx_InitPuffPool(MgFxPool* pool, int32_t n) {
    MgFx_InitPuffPoolFrom(&gSceneRoot, pool, n);
}

MgObj* MgFx_SpawnPuff(MgFxPool* pool, uint8_t style, SceneNode* parent, uint16_t angle, int32_t duration,
                      float x, float y, float z, float size) {
    MgObj* obj = Spawn(pool, &MgFx_OnPuffEvent);
    if (obj == nullptr) {
        return nullptr;
    }
    auto* puff = static_cast<MgPuff*>(obj->extra);
    puff->style = style;
    puff->duration = duration;
    // With the current clock stamped, the new puff doesn't age until the clock changes, so its
    // position beside the parent is worked out here as well.
    puff->stamp = gEffectClock;
    puff->frame = 0;
    puff->offset = Vec3f{x, y, z};
    puff->parent = parent;
    obj->node.position = puff->offset;
    AddPosition(obj->node.position, parent);
    obj->node.scale = Vec3f{size, size, size};
    obj->node.rotation.z = static_cast<std::int16_t>(angle);
    return obj;
}

void MgFx_ClearPuffs(MgFxPool* pool) {
    MgObj_FreeAll(&pool->pool);
}

void MgFx_InitDriftPool(MgFxPool* pool, int32_t n) {
    InitPool<MgDrift>(&gSceneRoot, pool, n, gMgFxDriftModelList, 0);
    Image_LoadGroup(MG_FX_DRIFT_GROUP);
}

MgObj* MgFx_SpawnDrift(MgFxPool* pool, uint8_t kind, int32_t duration, float x, float y, float z, float size) {
    MgObj* obj = Spawn(pool, &MgFx_OnDriftEvent);
    if (obj == nullptr) {
        return nullptr;
    }
    obj->node.position = Vec3f{x, y, z};
    obj->node.scale = Vec3f{size, size, size};
    auto* drift = static_cast<MgDrift*>(obj->extra);
    drift->kind = kind;
    drift->duration = duration;
    drift->size = size;
    SetColour(drift->colour, 255, 255, 255, 255);
    drift->phase = 0;
    drift->phaseStep = 128;
    MgFx_SetDriftKind(obj, drift);
    return obj;
}

// For drifts, drag is a factor on the card's scale and not on its speed. Kind 1 also moves along y
// by size on each update.
void MgFx_SetDriftKind(MgObj* obj, MgDrift* drift) {
    if (drift->kind == 0) {
        drift->drag = gMgFxDriftDrag[0];
        drift->spin = 15;
    } else if (drift->kind == 1) {
        SetVelocity(obj->word1, drift->size);
        drift->drag = gMgFxDriftDrag[1];
        drift->spin = 255;
    }
}

// Rotates about x, then y, then z, for row vectors. A quarter turn about z alone gives a first row
// of about 0, 1, 0, which takes the x axis to y.
void MgFx_RotationMatrix(Mtxf* out, const Vec3s* angles) {
    const auto ax = static_cast<std::uint16_t>(angles->x);
    const auto ay = static_cast<std::uint16_t>(angles->y);
    const auto az = static_cast<std::uint16_t>(angles->z);
    const float sx = Math_SinS(ax), cx = Math_CosS(ax);
    const float sy = Math_SinS(ay), cy = Math_CosS(ay);
    const float sz = Math_SinS(az), cz = Math_CosS(az);
    *out = Mtxf{{{cy * cz, cy * sz, -sy, 0.0f},
                 {sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy, 0.0f},
                 {cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy, 0.0f},
                 {0.0f, 0.0f, 0.0f, 1.0f}}};
}

void MgFx_BillboardMatrix(Mtxf* out, const Mtxf* view, const Vec3f* position, const Vec3s* angles) {
    Mtxf rotation;
    MgFx_RotationMatrix(&rotation, angles);
    Mtxf facing;
    Mtxf_Identity(&facing);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // The transpose of a pure rotation is its inverse, so this cancels the camera's turn
            // and leaves the card's own rotation as seen on screen.
            facing.m[r][c] = view->m[c][r];
        }
    }
    Mtxf_Multiply(out, &rotation, &facing);
    out->m[3][0] = position->x;
    out->m[3][1] = position->y;
    out->m[3][2] = position->z;
    out->m[3][3] = 1.0f;
}

int32_t MgFx_OnFlashEvent(int32_t event, SceneNode* node) {
    MgObj* obj = nullptr;
    std::int32_t n = 0;
    auto* flash = BeginUpdate<MgFlash>(event, node, obj, n);
    if (flash == nullptr) {
        return 0;
    }
    // With duration 10, ages 0 to 9 move the flash and the next update frees it. Testing first
    // also keeps a zero duration out of the division below, and nothing may touch the object after
    // the free.
    if (n >= flash->duration) {
        MgObj_Free(&flash->owner->pool, obj);
        return 0;
    }
    SceneObject* card = &obj->node;
    // Adding 1 to the age makes the fraction run from 1 / duration up to exactly 1 on the last
    // moving update.
    const float s = port_sinf(static_cast<float>(n + 1) / static_cast<float>(flash->duration) * gMgFxFlashLifeAngle) *
                    flash->size;
    card->scale = Vec3f{s, s, s};
    Turn(card, flash->spin);
    if (flash->kind == 2 || flash->kind == 3) {
        if (flash->parent != nullptr) {
            Circle(obj, *flash);
        }
    } else if (flash->kind < 2) {
        // The free kinds spin twice as fast.
        Turn(card, flash->spin);
        Fly(obj, flash->accel, flash->drag);
    }
    PlaceCard(card);
    return 0;
}

int32_t MgFx_OnPuffEvent(int32_t event, SceneNode* node) {
    MgObj* obj = nullptr;
    std::int32_t n = 0;
    auto* puff = BeginUpdate<MgPuff>(event, node, obj, n);
    if (puff == nullptr) {
        return 0;
    }
    puff->frame = static_cast<std::uint16_t>(puff->frame + 1);
    if (n >= puff->duration) {
        MgObj_Free(&puff->owner->pool, obj);
        return 0;
    }
    if (puff->style == 0) {
        Turn(&obj->node, kPuffSpin);
    }
    // Rebuilt from the spawn offset and not from the last position, so the puff follows its parent
    // without drifting off.
    obj->node.position = puff->offset;
    AddPosition(obj->node.position, puff->parent);
    PlaceCard(&obj->node);
    return 0;
}

int32_t MgFx_OnDriftEvent(int32_t event, SceneNode* node) {
    MgObj* obj = nullptr;
    std::int32_t n = 0;
    auto* drift = BeginUpdate<MgDrift>(event, node, obj, n);
    if (drift == nullptr) {
        return 0;
    }
    drift->phase = static_cast<std::uint16_t>(drift->phase + drift->phaseStep);
    if (n >= drift->duration) {
        MgObj_Free(&drift->owner->pool, obj);
        return 0;
    }
    SceneObject* card = &obj->node;
    Turn(card, drift->spin);
    Fly(obj, Vec3f{0.0f, 0.0f, 0.0f}, 1.0f);
    card->scale.x *= drift->drag;
    card->scale.y *= drift->drag;
    card->scale.z *= drift->drag;
    PlaceCard(card);
    return 0;
}

int32_t MgFx_DrawFlash(int32_t event, SceneNode* /*node*/) {
    const MgFlash* flash = DrawnRecord<MgFlash>(event, &MgFx_OnFlashEvent);
    if (flash != nullptr) {
        PutCard(Word(flash->envColour, flash->envColour[3]), Word(flash->primColour, flash->primColour[3]),
                MG_FX_FLASH_GROUP, 0, gMgFxFlashList);
    }
    return 0;
}

int32_t MgFx_DrawPuff(int32_t event, SceneNode* /*node*/) {
    const MgPuff* puff = DrawnRecord<MgPuff>(event, &MgFx_OnPuffEvent);
    if (puff != nullptr) {
        const int style = puff->style == 0 ? 0 : 1;
        // Halving the frame count holds each picture for two updates: frames 2 and 3 both show
        // picture 1.
        PutCard(0xFFFFFFFFu, 0xFFFF00FFu, style == 0 ? MG_FX_PUFF_GROUP : MG_FX_PUFF_ALT_GROUP,
                gMgFxPuffPictures[style][(puff->frame / 2) % MG_FX_PICTURES], gMgFxPuffLists[style]);
    }
    return 0;
}

int32_t MgFx_DrawDrift(int32_t event, SceneNode* /*node*/) {
    const MgDrift* drift = DrawnRecord<MgDrift>(event, &MgFx_OnDriftEvent);
    if (drift == nullptr) {
        return 0;
    }
    const MgObj* obj = ObjectOf(&gSceneDraw.object->node);
    // Opaque for the first half of its life, then a straight fade to 0. With duration 40 and age
    // 30 this gives 0.5, so an alpha of 255 becomes 127.
    const float g = drift->duration > 0
                        ? std::min(1.0f, 2.0f * (1.0f - static_cast<float>(obj->age) / static_cast<float>(drift->duration)))
                        : 0.0f;
    // The lower clamp matters because converting a negative float to an unsigned byte is
    // undefined.
    const auto alpha = static_cast<std::uint8_t>(static_cast<float>(drift->colour[3]) * std::max(g, 0.0f));
    PutCard(Word(drift->colour, alpha), Word(drift->colour, 255), MG_FX_DRIFT_GROUP,
            gMgFxDriftPictures[(drift->phase / 256) % MG_FX_PICTURES], gMgFxDriftList);
    return 0;
}

} // extern "C"
