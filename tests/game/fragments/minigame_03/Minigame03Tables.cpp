/*
 * Fills the mini-game's global tables with a flat arena, and builds a small scene that can stand
 * in for its drawn one. The four floors form a square turned by 45 degrees, with corners 1200
 * units from the centre on the x and z axes. Tables go in before the set-up runs, and a stage is
 * installed after it, because the set-up wipes the game state.
 */
#include "Minigame03Tables.h"
#include "../minigame_library/MgRunSetUp.h"

#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/graphics/Objects.h"

#include <cstring>

namespace KorvaneTest {
namespace {

// Each quadrant's corners: the centre, a side's midpoint, the square's corner, the other midpoint.
constexpr float kFloors[MG03_MESHES][4][3] = {
    {{0, 0, 0}, {-600, 0, 600}, {-1200, 0, 0}, {-600, 0, -600}},
    {{0, 0, 0}, {600, 0, -600}, {0, 0, -1200}, {-600, 0, -600}},
    {{0, 0, 0}, {600, 0, 600}, {0, 0, 1200}, {-600, 0, 600}},
    {{0, 0, 0}, {600, 0, 600}, {1200, 0, 0}, {600, 0, -600}},
};
// Both triangles share the diagonal from corner 0 to corner 2, so together they cover the quadrant
// without a gap.
constexpr Mg03GroundTri kFloorTriangles[2] = {{0, 1, 0, 0, {0, 1, 2}, 0}, {0, 1, 0, 0, {0, 2, 3}, 0}};

} // namespace

void InstallMg03Tables() {
    for (int m = 0; m < MG03_MESHES; ++m) {
        // The meshes keep pointers to these arrays, which is sound because both are constants of
        // static lifetime.
        gMg03GroundMeshes[m] = {kFloors[m], kFloorTriangles, 2, 4};
    }
    // Out over goal 0 (x + z = -1200), 1 (x - z = 1200), 2 (z - x = 1200) and 3 (x + z = 1200).
    const float out[MG03_PLAYERS][3] = {{-kMg03Side, 0, -kMg03Side},
                                        {kMg03Side, 0, -kMg03Side},
                                        {-kMg03Side, 0, kMg03Side},
                                        {kMg03Side, 0, kMg03Side}};
    for (int s = 0; s < MG03_SPOTS; ++s) {
        Mg03Spot& spot = gMg03Spots[s];
        // Cleared first, so fields not assigned below are zero whatever an earlier test left.
        spot = Mg03Spot{};
        spot.x = kMg03SpotX[s];
        spot.z = kMg03SpotZ[s];
        std::memcpy(spot.kick, out, sizeof spot.kick);
        spot.mask = kMg03SpotMasks[s];
    }
    std::memset(gMg03KickReach, 0, sizeof gMg03KickReach);
    std::memcpy(gMg03Skills, kMg03LevelSkills, sizeof gMg03Skills);
}

void ClearMg03Tables() {
    std::memset(gMg03GroundMeshes, 0, sizeof gMg03GroundMeshes);
    std::memset(gMg03Spots, 0, sizeof gMg03Spots);
    std::memset(gMg03KickReach, 0, sizeof gMg03KickReach);
    std::memset(gMg03Skills, 0, sizeof gMg03Skills);
}

// Nests root, camera, lights, layer and ground in that order. The egg, shadow and marker lists
// stay outside the tree, since Install hands them to the game as models. Nodes point at one
// another inside this object, so it must stay in place while the scene is in use.
Mg03Stage::Mg03Stage() {
    SceneGroup_Create(nullptr, &root);
    SceneCamera_Create(nullptr, &camera, 0, 0, 320, 240);
    camera.node.callback = &Mg03_CameraCallback;
    SceneGroup_AddNode(&root, &camera.node);
    SceneLightGroup_Create(nullptr, &lights, 0);
    SceneGroup_AddNode(&camera.node, &lights.node);
    ScenePerspLayer_Create(nullptr, &layer, 0);
    SceneGroup_AddNode(&lights.node, &layer);
    SceneList_Create(nullptr, &ground, 0, 0);
    ground.node.callback = &Mg03_DrawGround;
    SceneGroup_AddNode(&layer, &ground.node);
    SceneList_Create(nullptr, &egg, 0, 0);
    SceneList_Create(nullptr, &shadow, 0, 0);
    shadow.node.callback = &Mg03_DrawShadow;
    SceneList_Create(nullptr, &marker, 0, 0);
    marker.node.callback = &Mg03_DrawMarker;
}

// Call it after the set-up, which would otherwise zero the scene and model pointers stored here.
// The stage must then outlive the game's use of them.
void Mg03Stage::Install() {
    SceneNode* targets[5] = {&gSceneRoot, &gMg03.groups[0], &gMg03.groups[1], &gMg03.groups[2],
                             &MgSharedGroup};
    for (int i = 0; i < 5; ++i) {
        SceneLink_Create(nullptr, &links[i], targets[i]);
        SceneGroup_AddNode(&layer, &links[i].node);
    }
    gMg03.scene = &root;
    for (SceneNode*& model : gMg03.eggModels) {
        model = &egg.node;
    }
    gMg03.shadowModel = &shadow.node;
    gMg03.markerModel = &marker.node;
    for (MgObj& m : gMg03.markerSlots) {
        if ((m.flags & MG_OBJ_ACTIVE) != 0) {
            // Markers active by now were given their model during set-up, so that one is detached
            // before the stage's is attached.
            Obj_DetachModel(&m.node);
            Obj_AttachModel(&m.node, 0, -1, &marker.node);
        }
    }
}

void SetUpMg03WithoutScreen(MgSession* session) {
    // Zeroing comes first so that nothing from an earlier run, such as eggs or timers, reaches the
    // set-up.
    std::memset(&gMg03, 0, sizeof gMg03);
    SetUpRunWithoutScreen(&gMg03.run, &gMg03Game, session);
}

} // namespace KorvaneTest
