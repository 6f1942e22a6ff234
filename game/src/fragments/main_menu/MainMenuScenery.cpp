// The main menu's 3D scenery: the scenery root and three groups of swaying objects, each placed from
// a table and drawn as its picture by the group's routine.

#include "game/fragments/main_menu/MainMenuDialogs.h"

#include "MainMenuArena.h"
#include "MainMenuQuads.h"

#include "game/core/GameMath.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Objects.h"
#include "game/graphics/RenderLayers.h"

#include <algorithm>
#include <cstdint>

// Builds models for the scenery root and for three groups of objects, then poses and draws the
// objects from callbacks that carry an object's index as their argument. MainMenu_BuildScenery
// makes the models in one arena and ties each object to its group's routine, so the list table has
// to be filled before it runs. After that, events drive the work: 0 places an object, 2 poses it
// and 5 draws its picture. Poses come from the group's phase in gMainMenu, which is only read
// here.
SceneNode* gMainMenuSceneryRoot;
SceneObject gMainMenuScenery[MENU_SCENERY_GROUPS][MENU_SCENERY_MAX_OBJECTS];
uint32_t gMainMenuSceneryRootList;
uint32_t gMainMenuSceneryLists[MENU_SCENERY_GROUPS][MENU_SCENERY_MAX_OBJECTS];
int16_t gMainMenuSceneryPlaces[MENU_SCENERY_GROUPS][MENU_SCENERY_MAX_OBJECTS][2];
int16_t gMainMenuSceneryDrawPlaces[MENU_SCENERY_GROUPS][MENU_SCENERY_MAX_OBJECTS][2];
uint16_t gMainMenuSceneryImages[MENU_SCENERY_GROUPS][MENU_SCENERY_MAX_OBJECTS];

namespace {

// Objects in use per group. Both callbacks reject an index outside these counts, and kSwayA needs
// an entry for each of group A's five.
constexpr std::int32_t kCounts[MENU_SCENERY_GROUPS] = {5, 4, 4};
// Group A's sway per object.
constexpr float kSwayA[5] = {4096.0f, 2048.0f, 2048.0f, 4096.0f, 4096.0f};
constexpr std::int32_t kDrawEvent = 5;
constexpr std::int32_t kImageGroup = 1;

std::uint16_t Phase(std::int32_t group) {
    return gMainMenu.sceneryPhases[group];
}

// Turns a table place, with y down and (320, 240) as the centre, into a position with y up. Place
// (100, 60) with dx 0 gives x -220 and y 180.
void Place(SceneObject& object, std::int32_t group, std::int32_t i, std::int32_t dx) {
    const std::int16_t* at = gMainMenuSceneryPlaces[group][i];
    object.position = Vec3f{static_cast<float>(at[0] + dx - 320), static_cast<float>(240 - at[1]), -579.0f};
}

std::int32_t OnObject(std::int32_t group, std::int32_t event, SceneNode* node) {
    // The cast relies on the callback being bound to the object's own node, as
    // MainMenu_BuildScenery does.
    auto* object = reinterpret_cast<SceneObject*>(node);
    const auto i = static_cast<std::int32_t>(node->callbackArg);
    if (i < 0 || i >= kCounts[group]) {
        return 0;
    }
    if (event == 0) {
        Place(*object, group, i, 0);
        return 0;
    }
    if (event != 2) {
        return 0;
    }
    // The pose is worked out afresh from the phase instead of being added to the last one, so it
    // can't drift.
    const float s = Math_SinS(Phase(group));
    switch (group) {
    case 0:
        object->rotation.z = static_cast<std::int16_t>(kSwayA[i] * s);
        break;
    case 1:
        // Objects 0 and 1 turn against 2 and 3, up to 6144 either way.
        object->rotation.z = static_cast<std::int16_t>((i >= 2 ? -6144.0f : 6144.0f) * s);
        break;
    default:
        if (i == 1 || i == 3) {
            object->rotation.z = static_cast<std::int16_t>((i == 3 ? -6144.0f : 6144.0f) * s);
        } else {
            // Objects 0 and 2 slide instead of turning. The sine from -1 to 1 becomes 0 to 10
            // units (a sine of 0 gives 5), to the right for object 0 and to the left for object 2.
            const auto f = static_cast<std::int32_t>((s + 1.0f) * 10.0f * 0.5f);
            Place(*object, group, i, i == 0 ? f : -f);
        }
        break;
    }
    return 0;
}

// A group's picture of object i at its drawing place, in strips; group A's index with bit 15 set
// is image 0/0 in one strip of 5 rows.
std::int32_t Draw(std::int32_t group, std::int32_t event, SceneNode* node) {
    const auto i = static_cast<std::int32_t>(node->callbackArg);
    if (event != kDrawEvent || i < 0 || i >= kCounts[group]) {
        return 0;
    }
    std::uint16_t index = gMainMenuSceneryImages[group][i];
    std::int32_t oneStrip = 0;
    if (group == 0 && (index & 0x8000u) != 0) {
        index = 0;
        oneStrip = 5;
    }
    const ImageRecord* image = Image_Get(oneStrip != 0 ? 0 : kImageGroup, index);
    if (image == nullptr || image->width == 0 || image->height == 0) {
        return 0;
    }
    const std::int32_t rows = oneStrip != 0 ? std::min<std::int32_t>(oneStrip, image->height)
                                            : MainMenuDetail::StripRows(image->width);
    // An image wider than 1024 gets no rows from StripRows; leaving here also avoids dividing by
    // zero below.
    if (rows <= 0) {
        return 0;
    }
    // Rounds up so the last rows get a strip of their own: a 32 x 100 image takes 64 rows a strip,
    // so two strips of 64 and 36 rows.
    const std::int32_t strips = oneStrip != 0 ? 1 : (image->height + rows - 1) / rows;
    GfxVertex* v = MainMenuDetail::QuadVertices(strips);
    if (v == nullptr) {
        return 0;
    }
    std::int32_t x = gMainMenuSceneryDrawPlaces[group][i][0];
    std::int32_t y = gMainMenuSceneryDrawPlaces[group][i][1];
    if (group == 0 && i >= 3) {
        // Group A's objects from 3 on also bob. The offset runs from -12 to 2, and as y counts
        // down here they rise by up to 12 but sink by 2 at most.
        y += std::min(2, static_cast<std::int32_t>(12.0f * Math_SinS(Phase(0))));
    }
    Game::Put(Game::kTextureOn, 0xFFFFFFFFu);
    for (std::int32_t strip = 0; strip < strips; ++strip) {
        const std::int32_t top = strip * rows;
        // Each strip has its own four vertices but the same x and y, since DrawImageRows moves
        // down by top itself. The minus turns the table's y into the upward one it expects.
        MainMenuDetail::DrawImageRows(v + 4 * strip, image, x, -y, top, std::min(rows, image->height - top),
                                      255);
    }
    Render_ResetState();
    return 0;
}

} // namespace

extern "C" {

int32_t MenuScenery_OnObjectA(int32_t event, SceneNode* node) {
    return OnObject(0, event, node);
}
int32_t MenuScenery_OnObjectB(int32_t event, SceneNode* node) {
    return OnObject(1, event, node);
}
int32_t MenuScenery_OnObjectC(int32_t event, SceneNode* node) {
    return OnObject(2, event, node);
}
int32_t MenuScenery_DrawA(int32_t event, SceneNode* node) {
    return Draw(0, event, node);
}
int32_t MenuScenery_DrawB(int32_t event, SceneNode* node) {
    return Draw(1, event, node);
}
int32_t MenuScenery_DrawC(int32_t event, SceneNode* node) {
    return Draw(2, event, node);
}

void MainMenu_BuildScenery(void) {
    SceneNodeCallback callbacks[MENU_SCENERY_GROUPS] = {MenuScenery_OnObjectA, MenuScenery_OnObjectB,
                                                        MenuScenery_OnObjectC};
    SceneNode* models[MENU_SCENERY_GROUPS][MENU_SCENERY_MAX_OBJECTS] = {};
    // Cleared first, so that without an arena or a root list no pointer from an earlier build
    // remains.
    gMainMenuSceneryRoot = nullptr;
    if (Arena* arena = MainMenuDetail::FreeHeapArena()) {
        if (gMainMenuSceneryRootList != 0) {
            gMainMenuSceneryRoot = Geo_Build(arena, gMainMenuSceneryRootList);
        }
        for (std::int32_t g = 0; g < MENU_SCENERY_GROUPS; ++g) {
            for (std::int32_t i = 0; i < kCounts[g]; ++i) {
                const std::uint32_t list = gMainMenuSceneryLists[g][i];
                models[g][i] = list != 0 ? Geo_Build(arena, list) : nullptr;
            }
        }
        // Has to follow the last Geo_Build, because the models are all built in this arena.
        Arena_ShrinkToFit(arena);
    }
    // Runs even when no arena was available: the objects are still set up and bound, just with
    // null models.
    for (std::int32_t g = 0; g < MENU_SCENERY_GROUPS; ++g) {
        for (std::int32_t i = 0; i < kCounts[g]; ++i) {
            SceneObject* object = &gMainMenuScenery[g][i];
            Obj_InitInScene(object);
            SceneNode_SetCallback(&object->node, reinterpret_cast<std::uintptr_t>(callbacks[g]),
                                  static_cast<std::uint64_t>(i));
            Obj_AttachModel(object, 0, -1, models[g][i]);
        }
    }
}

// Clears the root and the objects only; the tables of lists, places and images keep their
// contents.
void MainMenuScenery_ResetForTests(void) {
    gMainMenuSceneryRoot = nullptr;
    for (auto& group : gMainMenuScenery) {
        for (SceneObject& object : group) {
            object = SceneObject{};
        }
    }
}

} // extern "C"
