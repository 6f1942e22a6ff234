// Player markers: the colour cycle, the 2D sprite, and the marker objects that copy the placement
// of the creature they follow and draw their texture in the marker colour.

#include "game/fragments/minigame_library/MgMarkers.h"

#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/Objects.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/TexturedRects.h"

#include "MgDrawWords.h"

#include <cmath>
#include <cstdint>

// Shows markers for players whose goal flag is set, either as a 2D sprite or as scene objects that
// follow another object. Set-up loads the image and builds the model, the sprite list and a pool
// whose slots each own an extra record. Attaching takes a slot and fills its record; the follow
// callback then copies pose and colour into the marker, and the render callback finds the same
// record through the marker to draw the texture. The colour comes from the set's shared cycle,
// which the per-frame update advances.
uint32_t gMgMarkerModelList;

namespace {

// The placement bits of the object flags: what the followed object's pose means.
constexpr std::uint8_t kPlacementFlags = OBJ_FLAG_USE_MATRIX | OBJ_FLAG_ALT_ROTATION | OBJ_FLAG_BILLBOARD;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
std::int32_t Round(float v) {
    return static_cast<std::int32_t>(std::lround(v));
}

// The range test comes before the index, so a player number outside 0 to MG_PLAYERS - 1, or a set
// without a session, counts as unmarked.
bool IsMarked(const MgMarkerSet* set, std::int32_t player) {
    return set->session != nullptr && player >= 0 && player < MG_PLAYERS &&
           (set->session->entries[player].flags & MG_SCORE_GOAL_REACHED) != 0;
}

std::uint32_t ColourWord(const MgMarkerSet* set) {
    const std::uint8_t* c = set->cycle.colour;
    return Game::Rgba(c[0], c[1], c[2], c[3]);
}

MgMarkerExtra* ExtraOf(const SceneNode* node) {
    return reinterpret_cast<MgMarkerExtra*>(static_cast<std::uintptr_t>(node->callbackArg));
}

} // namespace

extern "C" {

void MgMarker_Init(MgMarkerSet* set, MgSession* session, SceneNode* group) {
    set->session = session;
    set->cycle.counter = 0;
    set->model = nullptr;
    set->sprite = nullptr;
    set->pool = MgObjPool{};
    set->cycle.colour[0] = gMgColourPalette[0][0];
    set->cycle.colour[1] = gMgColourPalette[0][1];
    set->cycle.colour[2] = gMgColourPalette[0][2];
    set->cycle.colour[3] = 255;
    // Loaded before the group test because the 2D sprite needs the image even when there is no
    // scene group. Without a group the model stays null and MgMarker_Attach does nothing.
    Image_LoadGroup(MG_MARKER_GROUP);
    if (group == nullptr) {
        return;
    }
    set->sprite = MgSprite_BuildDisplayList(Image_Get(MG_MARKER_GROUP, 0), MG_SPRITE_SEGMENT_TEXTURE);
    // The arena is opened over all the free heap because the model's size is not known beforehand,
    // then cut to what was used. The shrink has to come before the slot allocations below, which
    // need the room.
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        set->model = Geo_Build(arena, gMgMarkerModelList);
        Arena_ShrinkToFit(arena);
    }
    auto* slots = static_cast<MgObj*>(Heap_Alloc(MG_MARKERS * sizeof(MgObj), 0));
    auto* extras = static_cast<MgMarkerExtra*>(Heap_Alloc(MG_MARKERS * sizeof(MgMarkerExtra), 0));
    if (slots == nullptr || extras == nullptr) {
        // No markers to attach without their slots.
        set->model = nullptr;
        return;
    }
    MgObj_InitPoolFrom(group, &set->pool, slots, MG_MARKERS);
    for (std::int32_t k = 0; k < MG_MARKERS; ++k) {
        extras[k] = MgMarkerExtra{k, nullptr, set};
        // Slot k keeps extras[k] for good. MgObj_Alloc leaves this pointer alone, so
        // MgMarker_Attach can rely on it.
        slots[k].extra = &extras[k];
    }
}

void MgMarker_Update(MgMarkerSet* set) {
    // An open pause menu holds the counter still, so the colour cycle stops while the pool walk
    // goes on. Markers have no update function, so that walk just ages them.
    if (MgPause_IsOpen() == 0) {
        set->cycle.counter += 1;
    }
    MgColour_CyclePalette(&set->cycle);
    MgObj_UpdateAll(&set->pool);
}

void MgMarker_Draw(MgMarkerSet* set, int32_t player, int32_t x, int32_t y, float sx, float sy) {
    if (!IsMarked(set, player)) {
        return;
    }
    Gfx_CallList(gMgSpriteModeList);
    Game::Put(0xE200001Cu, 0x00504340u);
    const ImageRecord* image = Image_Get(MG_MARKER_GROUP, 0);
    if (image != nullptr) {
        Image_LoadTexture(image);
    }
    Game::Put(MgDraw::kSetCombine | 0xFF9BFFu, 0xFF36FF7Fu);
    Game::Put(MgDraw::kSetEnvColor, ColourWord(set));
    if (image != nullptr) {
        // The texture step is the inverse of the scale. At a scale of 2 the sprite moves 12 left
        // and 8 up, doubles in size and steps by 512 instead of 1024. Neither scale may be zero,
        // as both are divisors.
        Gfx_DrawTexRect(x - Round(6.0f * sx), y - Round(4.0f * sy), Round(image->width * sx),
                        Round(image->height * sy), 0, 0, Round(1024.0f / sx), Round(1024.0f / sy), 0);
    }
    // Runs even when there is no image, since the mode and colours were already changed above.
    Gfx_CallList(gMgRestoreList);
}

// Does nothing without a model or a free slot. The followed object is kept by pointer and read
// again on later events, so it must outlive the marker.
void MgMarker_Attach(MgMarkerSet* set, int32_t player, SceneObject* followed) {
    if (set->model == nullptr) {
        return;
    }
    MgObj* obj = MgObj_Alloc(&set->pool, nullptr);
    if (obj == nullptr) {
        return;
    }
    auto* extra = static_cast<MgMarkerExtra*>(obj->extra);
    Obj_DetachModel(&obj->node);
    Obj_AttachModel(&obj->node, 0, -1, set->model);
    extra->player = player;
    extra->followed = followed;
    SceneNode_SetCallback(&obj->node.node, Game::PointerWord(reinterpret_cast<const void*>(&MgMarker_FollowCallback)),
                          Game::PointerWord(extra));
}

int32_t MgMarker_FollowCallback(int32_t event, SceneNode* node) {
    const MgMarkerExtra* extra = ExtraOf(node);
    if (event != 2 || extra == nullptr || extra->followed == nullptr) {
        return 0;
    }
    auto* marker = reinterpret_cast<SceneObject*>(node);
    const SceneObject* followed = extra->followed;
    marker->position = followed->position;
    marker->rotation = followed->rotation;
    marker->scale = followed->scale;
    marker->matrix = followed->matrix;
    // These bits say how the pose fields are to be read, so they have to travel with the copied
    // pose. The marker keeps its other flag bits.
    marker->node.byteA =
        static_cast<std::uint8_t>((marker->node.byteA & ~kPlacementFlags) | (followed->node.byteA & kPlacementFlags));
    // Stored here for MgMarker_RenderCallback, which puts it out as the environment colour.
    marker->primColor = ColourWord(extra->set);
    return 0;
}

// Works on the object being drawn, not on the node it is handed. Comparing the callback pointer
// first proves that callbackArg holds a marker record before it is read as one.
int32_t MgMarker_RenderCallback(int32_t event, SceneNode* /*node*/) {
    const SceneObject* marker = gSceneDraw.object;
    // Only under a marker object: its callback's record tells whose it is.
    if (event != 5 || marker == nullptr || marker->node.callback != &MgMarker_FollowCallback) {
        return 0;
    }
    const MgMarkerExtra* extra = ExtraOf(&marker->node);
    if (extra == nullptr || !IsMarked(extra->set, extra->player)) {
        return 0;
    }
    Game::Put(MgDraw::kSetCombine | 0xFF9BFFu, 0xFFFEFE38u);
    Game::Put(MgDraw::kSetEnvColor, marker->primColor);
    Game::Put(MgDraw::kSegment15, Game::PointerWord(Image_GetPixels(Image_Get(MG_MARKER_GROUP, 0))));
    if (extra->set->sprite != nullptr) {
        Gfx_CallList(extra->set->sprite);
    }
    Render_ResetState();
    return 0;
}

} // extern "C"
