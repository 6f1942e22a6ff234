// The shared model overlay's node callbacks.
//
//   1. texture loads and list helpers    2. list bodies    3. list callbacks
//   4. visibility and pattern textures   5. light, vertices, scale and tint, capture

#include "game/graphics/ModelFx.h"

#include "game/core/EffectPhases.h"
#include "game/graphics/Materials.h"
#include "game/graphics/MeshEffects.h"
#include "game/graphics/ModelOverlay.h"
#include "game/graphics/Animation.h"
#include "game/graphics/Geometry.h"
#include "game/graphics/Objects.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/Lifting.h"

#include "../core/BigEndian.h"
#include "DisplayWords.h"
#include "MaterialReader.h"
#include "TextureBlockLoads.h"

#include <cstdint>
#include <cstring>

namespace {

// The species whose RGBA16 flipbook follows its own animation frame instead of the effect clock.
constexpr std::int16_t kSpeciesFlipbookByFrame = 88;
constexpr std::uint64_t kSetTileSize = 0xF2000000u;

// The cursor comes in by reference so that Gfx_Put works on the caller's own cursor; each builder
// relies on this to lay its commands one after another.
void Emit(DisplayCommand*& c, std::uint64_t w0, std::uint64_t w1) {
    Gfx_Put(&c, w0, w1);
}

// The target is resolved here, so builders can pass the words of an argument record just as they
// were read.
void Call(DisplayCommand*& c, std::uint64_t list) {
    Emit(c, Game::kCallList, Game::PointerWord(Port_ResolveDisplayList(list)));
}

void End(DisplayCommand*& c) {
    Emit(c, Game::kEndList, 0);
}

// Gives a step from 0 to 7 that repeats every eight ticks: clock 13 gives 5, clock 16 gives 0. The
// flipbook records hold eight texture words to match, so a wider mask would index past them.
std::int32_t StepIndex() {
    return gEffectClock & 7;
}

// Without a current object the result is 0, which the builders taking this value treat as no
// effect, so they still emit their lists.
std::uint8_t RenderEffect() {
    return gSceneDraw.object != nullptr ? gSceneDraw.object->renderEffect : 0;
}

// The whole frame number sits in the upper 16 bits of animTime: 0x00428000 is frame 66, with the
// fraction dropped.
std::uint16_t FrameOf(const SceneObject* o) {
    return static_cast<std::uint16_t>(o->animTime >> 16);
}

// The node's argument record, n words of it.
void ReadArgument(const SceneNode* node, std::uint64_t* words, std::int32_t n) {
    Port_ReadGameWords(ModelOverlay_ToHost(node->callbackArg), words, n);
}

// A fresh list of `bytes` for the node's display-list field, built by `build`; without room the
// node keeps its list.
template <typename Build>
void BuildNodeList(SceneNode* node, std::uint32_t bytes, Build build) {
    // Nothing measures what `build` writes, so `bytes` must cover its longest path; a builder that
    // gains commands needs a larger size in its callback.
    auto* list = static_cast<DisplayCommand*>(Gfx_AllocDynamic(bytes));
    if (list == nullptr) {
        return;
    }
    build(list);
    // The node must really be a SceneList, since the cast is unchecked. The field is set after the
    // build, so it never points to a half-written list.
    reinterpret_cast<SceneList*>(node)->list = Game::PointerWord(list);
}

// ---- 4. visibility ---------------------------------------------------------------------------

bool InRange(const SceneNode* node) {
    // The object is used without a null test, so callers must check gSceneDraw.object first.
    const SceneObject* o = gSceneDraw.object;
    // 0xFFFF means no animation. It stays in place when the record is missing, so a null argument
    // counts as out of range, as does a record that holds 0xFFFF itself.
    std::uint16_t index = 0xFFFF;
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    // Always big-endian, whatever the data's order.
    if (const auto* r = static_cast<const std::uint8_t*>(ModelOverlay_ToHost(node->callbackArg))) {
        index = Game::ReadBe16(r);
        first = Game::ReadBe16(r + 2);
        last = Game::ReadBe16(r + 4);
    }
    if (index == 0xFFFF || static_cast<std::uint16_t>(o->animIndex) != index) {
        return false;
    }
    const std::uint16_t frame = FrameOf(o);
    // Both ends belong to the range: first 10 and last 12 accept frames 10, 11 and 12. If first is
    // above last, no frame matches.
    return first <= frame && frame <= last;
}

// The callback node switches the node linked before it, not itself. The other flag bits are kept,
// and without a previous node nothing happens.
void SetPreviousActive(SceneNode* node, bool active) {
    if (SceneNode* prev = node->prev) {
        prev->flags = static_cast<std::uint8_t>(active ? prev->flags | SCENE_NODE_ACTIVE : prev->flags & ~SCENE_NODE_ACTIVE);
    }
}

} // namespace

extern "C" {

// ---- 2. list bodies ----------------------------------------------------------------------------

DisplayCommand* ModelFx_BuildFlipbookI8(DisplayCommand* c, const uint64_t* words, int32_t i) {
    // The record holds two lists and then eight textures, so step i reads word 2 + i. The second
    // list is called after the load so that it runs with the chosen texture in place.
    Call(c, words[0]);
    Game::PutBlockLoad(c, Game::kLoadI8_32x64, words[2 + i]);
    Call(c, words[1]);
    End(c);
    return c;
}

DisplayCommand* ModelFx_BuildTwoLists(DisplayCommand* c, const uint64_t* words) {
    Call(c, words[0]);
    Call(c, words[1]);
    End(c);
    return c;
}

// With an effect the list holds nothing but its end command, so the node draws nothing instead of
// keeping an older list.
DisplayCommand* ModelFx_BuildListUnlessEffect(DisplayCommand* c, const uint64_t* words, int32_t e) {
    if (e == 0) {
        Call(c, words[0]);
    }
    End(c);
    return c;
}

// An effect drops only the first list; the second is called either way.
DisplayCommand* ModelFx_BuildTwoListsUnlessEffect(DisplayCommand* c, const uint64_t* words, int32_t e) {
    if (e == 0) {
        Call(c, words[0]);
    }
    Call(c, words[1]);
    End(c);
    return c;
}

// This list loads a texture and draws nothing itself. With no lists in the record, the textures
// start at word 1.
DisplayCommand* ModelFx_BuildFlipbookRgba16(DisplayCommand* c, const uint64_t* words, int32_t i) {
    Game::PutBlockLoad(c, Game::kLoadRgba16_32x32, words[1 + i]);
    End(c);
    return c;
}

// Words 0 and 1 are not used here. MeshEffect_Run is called while the list is being built, so it
// runs once per build, before the draw. MeshEffect_Draw returns the cursor after its own commands,
// and dropping that value would let the next command overwrite them.
DisplayCommand* ModelFx_BuildMeshEffect(DisplayCommand* c, const uint64_t* words, int32_t i) {
    Game::PutBlockLoad(c, Game::kLoadIA8_32x64, words[2 + i]);
    MeshEffect_Run();
    c = MeshEffect_Draw(c);
    Emit(c, 0xD9FFFFFFu, 0x00020000u);
    End(c);
    return c;
}

DisplayCommand* ModelFx_BuildScrollPair(DisplayCommand* c, const uint64_t* words, int32_t e, int32_t clock) {
    if (e == 0) {
        // The clock is cut to 16 signed bits before the offsets are made, so a large clock wraps
        // here.
        const auto k = static_cast<std::int16_t>(clock);
        // Masks a value to 12 bits so that a negative offset wraps inside its field and cannot
        // spill into its neighbours: -5 becomes 0xFFB.
        const auto field = [](std::int32_t v) { return static_cast<std::uint32_t>(v) & 0xFFFu; };
        Call(c, gModelOverlayDisplayList);
        Emit(c, 0xFD10001Fu, words[0]);
        Emit(c, 0xF5101000u, 0x07014050u);
        Emit(c, Game::kLoadSync, 0);
        Emit(c, 0xF4000000u, 0x0707C07Cu);
        Emit(c, Game::kPipeSync, 0);
        Emit(c, 0xF5101000u, 0x00014050u);
        Emit(c, kSetTileSize, 0x0007C07Cu);
        // This replaces the fixed tile size set just before, moving the two coordinates in
        // opposite directions. For k = 5 the words are 0xF2FFB005 and 0x0001A024.
        Emit(c, kSetTileSize | field(-k) << 12 | field(k), field(31 - k) << 12 | field(k + 31));
        Emit(c, 0xFD10001Fu, words[1]);
        Emit(c, 0xF5101100u, 0x07014050u);
        Emit(c, Game::kLoadSync, 0);
        Emit(c, 0xF4000000u, 0x0707C07Cu);
        Emit(c, Game::kPipeSync, 0);
        Emit(c, 0xF5101100u, 0x01014050u);
        Emit(c, kSetTileSize, 0x0107C07Cu);
        // The second texture moves both coordinates the same way, the second one twice as fast.
        // For k = 5 the words are 0xF200500A and 0x01005029. Since 2 * k is even, the 0xFFE mask
        // drops only the bits above the field.
        Emit(c, kSetTileSize | field(k) << 12 | (static_cast<std::uint32_t>(2 * k) & 0xFFEu),
             0x01000000u | field(k) << 12 | field(2 * k + 31));
    }
    End(c);
    return c;
}

DisplayCommand* ModelFx_BuildScrollFlipbook(DisplayCommand* c, const uint64_t* words, int32_t e, int32_t clock) {
    if (e == 0) {
        // The speed is a signed number in bits 16 to 31 of the first word; the eight textures
        // follow from word 1.
        const auto v = static_cast<std::int16_t>(words[0] >> 16);
        // The offset falls by v each tick. With clock 10 and v = 3 it is 16354, or 0x3FE2, whose
        // low 12 bits put 0xFE2 into the first tile-size word.
        const auto u = static_cast<std::int16_t>(0x4000 - clock * v);
        Game::PutBlockLoad(c, Game::kLoadRgba16_64x32, words[1 + StepIndex()]);
        Emit(c, kSetTileSize | (static_cast<std::uint32_t>(u) & 0xFFFu) << 12,
             (static_cast<std::uint32_t>((u + 63) << 2) & 0xFFCu) << 12 | 0x7Cu);
    }
    End(c);
    return c;
}

// ---- 3. list callbacks ---------------------------------------------------------------------------

int32_t ModelFx_OnDrawFlipbookI8(int32_t event, SceneNode* node) {
    // As in the other list callbacks, the list is rebuilt only on event 2. Other events leave the
    // node as it is.
    if (event == 2) {
        std::uint64_t w[10];
        ReadArgument(node, w, 10);
        BuildNodeList(node, 160, [&](DisplayCommand* l) { ModelFx_BuildFlipbookI8(l, w, StepIndex()); });
    }
    return 0;
}

int32_t ModelFx_OnDrawTwoLists(int32_t event, SceneNode* node) {
    if (event == 2) {
        std::uint64_t w[10];
        ReadArgument(node, w, 10);
        // 48 bytes hold exactly the two calls and the end command. Of the ten words read, the
        // builder uses the first two.
        BuildNodeList(node, 48, [&](DisplayCommand* l) { ModelFx_BuildTwoLists(l, w); });
    }
    return 0;
}

int32_t ModelFx_OnDrawListUnlessEffect(int32_t event, SceneNode* node) {
    if (event == 2) {
        std::uint64_t w[10];
        ReadArgument(node, w, 10);
        BuildNodeList(node, 160, [&](DisplayCommand* l) { ModelFx_BuildListUnlessEffect(l, w, RenderEffect()); });
    }
    return 0;
}

int32_t ModelFx_OnDrawTwoListsUnlessEffect(int32_t event, SceneNode* node) {
    if (event == 2) {
        std::uint64_t w[10];
        ReadArgument(node, w, 10);
        BuildNodeList(node, 160,
                      [&](DisplayCommand* l) { ModelFx_BuildTwoListsUnlessEffect(l, w, RenderEffect()); });
    }
    return 0;
}

int32_t ModelFx_OnDrawFlipbookRgba16(int32_t event, SceneNode* node) {
    if (event != 2) {
        return 0;
    }
    std::uint64_t w[9];
    ReadArgument(node, w, 9);
    std::int32_t i = StepIndex();
    const SceneObject* o = gSceneDraw.object;
    // For this species, frames 66 to 73 of animations up to index 1 map to steps 0 to 7, so frame
    // 70 shows step 4. Any other frame or animation shows step 0, which keeps the index inside the
    // eight textures.
    if (o != nullptr && o->species == kSpeciesFlipbookByFrame) {
        const std::int32_t f = FrameOf(o);
        i = o->animIndex <= 1 && f >= 66 && f <= 73 ? f - 66 : 0;
    }
    BuildNodeList(node, 160, [&](DisplayCommand* l) { ModelFx_BuildFlipbookRgba16(l, w, i); });
    return 0;
}

int32_t ModelFx_OnDrawMeshEffect(int32_t event, SceneNode* node) {
    // The mesh effect needs a drawn object with an expression record. Without one the node keeps
    // its present list.
    if (event != 2 || gSceneDraw.object == nullptr || Obj_GetExpressionRecord(gSceneDraw.object) == nullptr) {
        return 0;
    }
    std::uint64_t w[10];
    ReadArgument(node, w, 10);
    BuildNodeList(node, 640, [&](DisplayCommand* l) { ModelFx_BuildMeshEffect(l, w, StepIndex()); });
    return 0;
}

int32_t ModelFx_OnDrawScrollPair(int32_t event, SceneNode* node) {
    if (event == 2) {
        std::uint64_t w[2];
        ReadArgument(node, w, 2);
        BuildNodeList(node, 480, [&](DisplayCommand* l) { ModelFx_BuildScrollPair(l, w, RenderEffect(), gEffectClock); });
    }
    return 0;
}

int32_t ModelFx_OnDrawScrollFlipbook(int32_t event, SceneNode* node) {
    if (event == 2) {
        std::uint64_t w[9];
        ReadArgument(node, w, 9);
        BuildNodeList(node, 160,
                      [&](DisplayCommand* l) { ModelFx_BuildScrollFlipbook(l, w, RenderEffect(), gEffectClock); });
    }
    return 0;
}

// ---- 4. visibility and pattern textures ----------------------------------------------------------

int32_t ModelFx_OnDrawShowInRange(int32_t event, SceneNode* node) {
    // The object test also covers InRange, which reads the object directly. With no object the
    // previous node keeps its last state.
    if (event == 2 && gSceneDraw.object != nullptr) {
        SetPreviousActive(node, InRange(node));
    }
    return 0;
}

int32_t ModelFx_OnDrawHideInRange(int32_t event, SceneNode* node) {
    if (event == 2 && gSceneDraw.object != nullptr) {
        // The exact opposite of ModelFx_OnDrawShowInRange: a missing record or another animation
        // leaves the previous node shown.
        SetPreviousActive(node, !InRange(node));
    }
    return 0;
}

// Turns a pattern number into a texture entry in two steps: the node's track is sampled with the
// pattern as its position, and the sampled index picks a byte from the frame table. A missing
// table leaves the node unchanged.
void ModelFx_SelectPatternTexture(SceneNode* node, int32_t pattern, const void* record) {
    auto* swap = reinterpret_cast<SceneTextureSwap*>(node);
    const Game::GameRecord r(record, Port_GameDataIsConsoleOrder(record) != 0);
    const auto* tracks = static_cast<const std::uint8_t*>(ModelOverlay_ToHost(r.Word(3)));
    const auto* frames = static_cast<const std::uint8_t*>(ModelOverlay_ToHost(r.Word(4)));
    if (tracks == nullptr || frames == nullptr) {
        return;
    }
    // Here the callback argument is a track number, not an address. Tracks are four bytes each, so
    // number 3 starts at byte 12.
    const auto i = static_cast<std::int16_t>(node->callbackArg);
    TexAnimTrack entry{};
    std::memcpy(&entry, tracks + 4 * static_cast<std::ptrdiff_t>(i), sizeof entry);
    // The track was copied out raw, so its halves are swapped when the record lies in a blob.
    // Swapping the copy leaves the blob's data unchanged for the next draw.
    if (Port_VblobContains(record)) {
        entry.count = __builtin_bswap16(entry.count);
        entry.index = __builtin_bswap16(entry.index);
    }
    swap->textureEntry = frames[Anim_TrackSampleIndex(pattern, &entry, 0)];
    // The node's own texture animation must not override the choice.
    swap->track = 0xFFFF;
}

int32_t ModelFx_OnDrawPatternTexture(int32_t event, SceneNode* node) {
    auto* swap = reinterpret_cast<SceneTextureSwap*>(node);
    if (event == 0) {
        // Event 0 gives the node its argument as an ordinary track. It stays in force until a draw
        // gets as far as ModelFx_SelectPatternTexture, which replaces it with 0xFFFF.
        swap->track = static_cast<std::uint16_t>(static_cast<std::int16_t>(node->callbackArg));
        return 0;
    }
    const SceneObject* o = gSceneDraw.object;
    SceneModelPart* part = gSceneDraw.modelPart;
    if (event != 2 || o == nullptr || part == nullptr) {
        return 0;
    }
    const auto* header = static_cast<const ModelHeader*>(Model_GetHeader(&part->node, 0));
    if (header == nullptr || header->texAnimCount == 0 || header->texAnimations == nullptr) {
        return 0;
    }
    const void* record = ModelOverlay_ToHost(header->texAnimations[0]);
    if (record == nullptr) {
        return 0;
    }
    const Game::GameRecord r(record, Port_GameDataIsConsoleOrder(record) != 0);
    std::int32_t p = o->pattern;
    // Patterns with bit 7 set, or at or beyond the record's limit, fall back to 0. With a limit of
    // 4, patterns 0 to 3 are kept, while 4 and 0x81 become 0.
    if ((p & 0x80) != 0 || p >= r.Half(5)) {
        p = 0;
    }
    ModelFx_SelectPatternTexture(node, p, record);
    return 0;
}

// ---- 5. light, vertices, scale and tint, capture -------------------------------------------------

int32_t ModelFx_OnDrawLightColor(int32_t event, SceneNode* node) {
    const SceneObject* o = gSceneDraw.object;
    if (event != 2 || o == nullptr) {
        return 0;
    }
    const MatColorTrack* track = Port_ConvertColorTrack(node->callbackArg);
    // A length of zero must stop here, because the clock is later taken modulo the length.
    if (track == nullptr || track->length <= 0) {
        return 0;
    }
    auto* light = reinterpret_cast<SceneLight*>(node);
    // The angles are set before the colour keys are checked, so a track without keys still turns
    // the light. The 16-bit cast makes the sum wrap: adding 0xE800 equals subtracting 0x1800, so
    // 0x1000 gives 0xF800.
    light->pitch = static_cast<std::uint16_t>(o->rotation.x + 0xE800);
    // 0x2000 and 0xE000 are the same turn in opposite directions; the track's interpolation field
    // chooses the side.
    light->yaw = static_cast<std::uint16_t>(o->rotation.y + (track->interpolation != 0 ? 0x2000 : 0xE000));
    if (track->env == nullptr || track->times == nullptr || track->keyCount == 0) {
        return 0;
    }
    std::uint8_t env[4] = {};
    // The track loops over its length: with length 60, clock 130 samples time 10.
    Mat_LerpColor4(env, track, gEffectClock % static_cast<std::uint32_t>(track->length));
    // Only the upper three bytes change and the light's lowest byte is kept: colours 0x10, 0x20,
    // 0x30 over a low byte of 0xFF give 0x102030FF.
    light->color = static_cast<std::uint32_t>(env[0]) << 24 | static_cast<std::uint32_t>(env[1]) << 16 |
                   static_cast<std::uint32_t>(env[2]) << 8 | (light->color & 0xFFu);
    return 0;
}

// Unlike the other draw callbacks, this one acts on event 5. It works on the current model part
// and ignores its node.
int32_t ModelFx_OnDrawVertexAlpha(int32_t event, SceneNode* /*node*/) {
    const SceneObject* o = gSceneDraw.object;
    const SceneModelPart* part = gSceneDraw.modelPart;
    if (event != 5 || o == nullptr || part == nullptr || part->thirdTable == nullptr) {
        return 0;
    }
    const auto* actor = static_cast<const ActorRecord*>(ModelOverlay_ToHost(o->node.callbackArg));
    if (actor == nullptr) {
        return 0;
    }
    const std::uint32_t a = actor->primColor[3];
    const std::uint32_t n = part->value;
    const auto* source = static_cast<const std::uint8_t*>(part->thirdTable);
    auto* block = static_cast<std::uint8_t*>(Gfx_AllocDynamic(16 * n));
    if (block == nullptr) {
        return 0;
    }
    // Vertices from these sources have their 16-bit fields in the other byte order and are swapped
    // while being copied.
    const bool swap = Port_VblobContains(source) || Port_IsPlainData(source) || Port_IsImageData(source);
    for (std::uint32_t v = 0; v < n; ++v) {
        const std::uint8_t* from = source + 16 * v;
        std::uint8_t* to = block + 16 * v;
        // Only the first 12 bytes of a vertex are 16-bit values. The last four are single bytes
        // and must not be swapped.
        for (int h = 0; h < 6; ++h) {
            to[2 * h] = swap ? from[2 * h + 1] : from[2 * h];
            to[2 * h + 1] = swap ? from[2 * h] : from[2 * h + 1];
        }
        std::memcpy(to + 12, from + 12, 3);
        // Alpha is scaled from the untouched source, so repeated draws do not fade it further.
        // With a = 128, an alpha of 200 becomes 100; with a = 255 it is unchanged.
        to[15] = static_cast<std::uint8_t>(from[15] * a / 255u);
    }
    // The node's list names its vertices through segment 15: it draws the faded copy.
    Gfx_Put(&gDlCursor, 0xDB06003Cu, Game::PointerWord(Port_ToPhysical(block)));
    return 0;
}

int32_t ModelFx_OnDrawScaleTint(int32_t event, SceneNode* node) {
    // The type is checked before the cast, since scale and tint exist only on an object node.
    if (event != 2 || node == nullptr || node->type != SCENE_OBJECT) {
        return 0;
    }
    auto* object = reinterpret_cast<SceneObject*>(node);
    object->scale = Vec3f{gSharedModelScale, gSharedModelScale, gSharedModelScale};
    Obj_SetPrimColorAlt(object, gSharedModelTint[0], gSharedModelTint[1], gSharedModelTint[2], gSharedModelTint[3]);
    return 0;
}

int32_t ModelFx_CaptureNode(int32_t event, SceneNode* node) {
    // The first node to arrive is kept; later ones are ignored while gGeoSpareNode is set.
    if (event == 0 && gGeoSpareNode == nullptr) {
        gGeoSpareNode = node;
    }
    return 0;
}

// The three mark functions share this word and return the same pointer, so a later call changes
// what an earlier caller sees through it.
static uint32_t sMarkerWord;

uint32_t* ModelFx_Mark123(void) {
    sMarkerWord = 123;
    return &sMarkerWord;
}

uint32_t* ModelFx_Mark456(void) {
    sMarkerWord = 456;
    return &sMarkerWord;
}

uint32_t* ModelFx_Mark0(void) {
    sMarkerWord = 0;
    return &sMarkerWord;
}

int32_t ModelFx_Ignore(int32_t /*event*/, SceneNode* /*node*/) {
    return 0;
}

} // extern "C"
