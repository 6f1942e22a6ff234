// The players' tags: four objects in a pool over an arena of the free heap, placed before each draw
// from their parent and offset, and drawn with their player's picture in their own colour.

#include "game/fragments/minigame_library/MgTags.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/Objects.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/DisplayListTranslation.h"

#include "MgDrawWords.h"

#include <cstdint>

// Gives each player a tag object that follows a parent. MgTag_InitIn allocates objects and tags,
// ties each object to its MgTag through extra, and registers MgTag_OnNodeEvent with the object as
// argument; that callback sets the position, and MgTag_Draw later finds the object through
// gSceneDraw and draws it. The model list has to be set before set-up, and the tag list and
// pictures before drawing.
uint32_t gMgTagModelList;
uint32_t gMgTagList;
uint8_t gMgTagPictures[2][MG_TAGS];

namespace {

constexpr std::uint32_t kTagDrawRoom = 32 * sizeof(DisplayCommand);

MgObj* TagObjectOf(const SceneNode* node) {
    // Valid only for nodes whose argument MgTag_InitIn set, which is why MgTag_Draw compares the
    // callback before it gets here.
    return reinterpret_cast<MgObj*>(static_cast<std::uintptr_t>(node->callbackArg));
}

} // namespace

extern "C" {

void MgTag_Init(MgTagSet* set, int32_t mask) {
    MgTag_InitIn(&MgSharedGroup, set, mask);
}

void MgTag_InitIn(SceneNode* group, MgTagSet* set, int32_t mask) {
    *set = MgTagSet{};
    // Takes all the free heap, as the model's size is not known beforehand. If this fails, slots
    // and tags stay null and the pool is made empty below.
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        set->slots = static_cast<MgObj*>(Arena_Alloc(arena, MG_TAGS * sizeof(MgObj), 4));
        set->tags = static_cast<MgTag*>(Arena_Alloc(arena, MG_TAGS * sizeof(MgTag), 4));
        set->model = Geo_Build(arena, gMgTagModelList);
        // Gives the unused rest back; until then the arena holds all the heap that was free.
        Arena_ShrinkToFit(arena);
    }
    Image_LoadGroup(MG_TAG_GROUP);
    if (set->slots == nullptr || set->tags == nullptr) {
        // No tags without their slots.
        set->slots = nullptr;
        set->tags = nullptr;
        MgObj_InitPoolFrom(group, &set->pool, nullptr, 0);
        return;
    }
    MgObj_InitPoolFrom(group, &set->pool, set->slots, MG_TAGS);
    for (std::int32_t i = 0; i < MG_TAGS; ++i) {
        MgObj* obj = MgObj_Alloc(&set->pool, nullptr);
        if (obj == nullptr) {
            continue;
        }
        SceneNode_SetCallback(&obj->node.node,
                              Game::PointerWord(reinterpret_cast<const void*>(&MgTag_OnNodeEvent)),
                              Game::PointerWord(obj));
        // The link both callbacks rely on to get from an object to its tag.
        obj->extra = &set->tags[i];
        MgObj_SetModel(&obj->node, set->model);
        obj->node.node.byteA |= OBJ_FLAG_BILLBOARD;
    }
    for (std::int32_t i = 0; i < MG_TAGS; ++i) {
        MgTag& tag = set->tags[i];
        tag.colour[0] = tag.colour[1] = tag.colour[2] = tag.colour[3] = 255;
        // Keeps the player's own bit in its place, not as 0 or 1: mask 5 gives tag 2 the value 4,
        // which MgTag_Draw shifts down by player. Changing player alone would therefore test the
        // wrong bit.
        tag.picture = static_cast<std::uint8_t>(mask & (1 << i));
        tag.player = static_cast<std::uint8_t>(i);
        tag.parent = nullptr;
        tag.offset = Vec3f{0.0f, 0.0f, 0.0f};
    }
}

int32_t MgTag_OnNodeEvent(int32_t event, SceneNode* node) {
    const MgObj* obj = TagObjectOf(node);
    if (event != 2 || obj == nullptr || obj->extra == nullptr) {
        return 1;
    }
    const auto* tag = static_cast<const MgTag*>(obj->extra);
    // Worked out anew each time, so a position written directly to the node is lost; move a tag by
    // its offset or parent. A parent has to stay valid while it is set here.
    Vec3f p = tag->offset;
    if (tag->parent != nullptr) {
        const Vec3f& q = reinterpret_cast<const SceneObject*>(tag->parent)->position;
        p.x += q.x;
        p.y += q.y;
        p.z += q.z;
    }
    reinterpret_cast<SceneObject*>(node)->position = p;
    return 1;
}

int32_t MgTag_Draw(int32_t event, SceneNode* /*node*/) {
    const SceneObject* drawn = gSceneDraw.object;
    // The callback marks the object as a tag, so other objects drawn with this hook are passed
    // over.
    if (event != 5 || drawn == nullptr || drawn->node.callback != &MgTag_OnNodeEvent) {
        return 1;
    }
    const MgObj* obj = TagObjectOf(&drawn->node);
    if (obj == nullptr || obj->extra == nullptr || (obj->flags & MG_OBJ_LEAVING) != 0 ||
        Gfx_GetDynamicFree() < kTagDrawRoom) {
        return 1;
    }
    const auto* tag = static_cast<const MgTag*>(obj->extra);
    // The remainder keeps the picture index in range whatever player holds.
    const std::uint8_t player = tag->player % MG_TAGS;
    const int second = (tag->picture >> player) & 1;
    Game::Put(Game::kPipeSync, 0);
    // Set before the list is called, so that the shared list finds this player's pixels through
    // the segment.
    Game::Put(MgDraw::kSegment15,
              Game::PointerWord(Image_GetPixels(Image_Get(MG_TAG_GROUP, gMgTagPictures[second][player]))));
    Game::Put(MgDraw::kSetEnvColor, Game::Rgba(tag->colour[0], tag->colour[1], tag->colour[2], tag->colour[3]));
    if (const DisplayCommand* resolved = Port_ResolveDisplayList(gMgTagList)) {
        Gfx_CallList(resolved);
    }
    Render_ResetState();
    return 1;
}

} // extern "C"
