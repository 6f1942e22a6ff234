// Mini-game 8's scene: the models and groups built at set-up, the four lanes' runner, shadow, aura,
// entrance and floor objects, the lane signs, runner arrows and board icons.

#include "game/fragments/minigame_08/Minigame08.h"

#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Animation.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/SceneGraph.h"
#include "port/runtime/GameLibrary.h"

#include "../../graphics/DisplayWords.h"
#include "Minigame08Internal.h"

#include <cstdint>
#include <initializer_list>

namespace {

using namespace Mg08;

// Every bank that BuildModels draws on must stand in this list: it takes in all of kStartBanks,
// kFixedBanks and the non-zero entries of kKindBanks, and Mg08_SetUpScene loads the whole list
// before it builds a model. A bank added to one of those tables has to be added here too. The
// creatures' banks are not listed, as BuildRunners loads them one at a time.
constexpr std::int32_t kCourseBanks[] = {MG08_BANK_COURSE, MG08_BANK_AURA, MG08_BANK_PAD, 132, 134, 133, 135, 136,
                                         137, 138, 139, 140, 62, 68, 69, 70, 63, 64, 65, 66, 67};
// The index k is shared by startModels, startParts and startGroups, so a change of order here must
// be matched in whatever handles those arrays.
constexpr std::int32_t kStartBanks[MG08_START_PARTS] = {132, 134, 133, 135, 136, 137, 138};
constexpr std::int32_t kFixedBanks[MG08_FIXED_PARTS] = {139, 140};
// The model bank of each obstacle kind; 0 for the kinds built from the data's geo lists.
constexpr std::int32_t kKindBanks[MG08_KINDS] = {62, 63, 64, 65, 66, 67, 68, 69, 70, 0, MG08_BANK_PAD, 0};
// World x of the signs, symmetric about 0. These are fixed numbers and do not follow courseScale,
// unlike laneEdges.
constexpr float kSignX[MG08_LANES] = {-435.2f, -144.8f, 144.8f, 435.2f};
// Added to the lane centre to push each floor outwards: the outer lanes by 2 units and the inner
// by 1, so that neighbouring floors spread apart by 1, 2 and 1.
constexpr float kFloorOffsets[MG08_LANES] = {-2.0f, -1.0f, 1.0f, 2.0f};
// As a signed 16-bit angle this is -16384, a quarter of the full 65536 range.
constexpr std::int16_t kFlat = static_cast<std::int16_t>(0xC000);
constexpr float kRunnerY = 80.0f;
constexpr float kRunnerZ = -280.0f;

std::uint64_t Callback(const void* function) {
    return Game::PointerWord(function);
}

// Everything but the creatures, from one arena over the free heap shrunk to fit.
void BuildModels() {
    Mg08Game& g = gMg08;
    const Mg08Data& d = gMg08Data;
    // The arena claims all the free heap because the models' total size is not known beforehand.
    // Nothing else can be given heap room until it is shrunk at the end.
    Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0);
    if (arena == nullptr) {
        return;
    }
    g.sceneRoot = Geo_Build(arena, d.layoutList);
    g.courseModel = Model_Create(arena, MG08_BANK_COURSE);
    for (std::int32_t kind = 0; kind < MG08_KINDS; ++kind) {
        if (kKindBanks[kind] != 0) {
            g.obstacleModels[kind] = Model_Create(arena, kKindBanks[kind]);
        }
    }
    // These two kinds have bank 0 in kKindBanks, so the loop above passed them over and their
    // models come from the data's lists instead.
    g.obstacleModels[MG08_KIND_SWAY] = Geo_Build(arena, d.swayList);
    g.obstacleModels[MG08_KIND_TRAP] = Geo_Build(arena, d.trapList);
    for (std::int32_t k = 0; k < MG08_START_PARTS; ++k) {
        g.startModels[k] = Model_Create(arena, kStartBanks[k]);
    }
    for (std::int32_t k = 0; k < MG08_FIXED_PARTS; ++k) {
        g.fixedModels[k] = Model_Create(arena, kFixedBanks[k]);
    }
    g.auraModel = Model_Create(arena, MG08_BANK_AURA);
    g.shadowModel = Geo_Build(arena, d.shadowList);
    g.signModel = Geo_Build(arena, d.signList);
    g.arrowModel = Geo_Build(arena, d.arrowList);
    g.iconModel = Geo_Build(arena, d.iconList);
    for (std::int32_t n = 0; n < MG08_LANES; ++n) {
        g.floorModels[n] = Geo_Build(arena, d.floorLists[n]);
    }
    // Must come after the last build: it gives back the unused part of the heap, and BuildRunners
    // needs that room for four banks and four arenas.
    Arena_ShrinkToFit(arena);
}

// Each creature in an arena of its own, shrunk so that the next bank and arena find room; the
// players' roles and numbers.
void BuildRunners() {
    Mg08Game& g = gMg08;
    MgSession* s = g.session;
    for (std::int32_t n = 0; n < MG08_LANES; ++n) {
        Mg08Runner& r = g.runners[n];
        const MgRosterEntry* entry = MgSession_GetCreatureEntry(s, MG08_GAME, n);
        // An empty roster entry falls to the general kind. The kind doubles as the model bank
        // number, which is why it goes straight to ModelBank_Load and Model_CreateAnimated below.
        r.creatureKind = entry != nullptr && entry->mon.species == MG08_SPECIES_175 ? MG08_KIND_175
                                                                                          : MG08_KIND_GENERAL;
        // The bank is loaded before the free heap is measured, so the arena takes only what the
        // bank has left over.
        ModelBank_Load(r.creatureKind);
        if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
            g.creatureModels[n] = Model_CreateAnimated(
                arena, r.creatureKind, static_cast<std::uint32_t>(MgPlayer_GetCreatureHue(s, MG08_GAME, n)));
            Arena_ShrinkToFit(arena);
        }
        // Bit n of humans marks lane n as played by a person: a value of 5 gives lanes 0 and 2 to
        // people. In the demo the bits are ignored and the computer plays every lane.
        if (!InDemo() && (s->humans >> n & 1) != 0) {
            // Level 0 marks a human lane, as computer lanes get 1 to 4. Player numbers are kept
            // apart the same way: 5 to 8 for people, 1 to 4 for the computer.
            g.level[n] = 0;
            r.playerNumber = n + 5;
            g.cpu[n].style = -1;
        } else {
            // Strength 0..3 gives levels 4..1; a strength out of that range is taken as its nearest.
            const std::int32_t level = 4 - static_cast<std::int32_t>(s->level);
            g.level[n] = level < 1 ? 1 : level > 4 ? 4 : level;
            r.playerNumber = n + 1;
        }
    }
}

// The groups live inside the game's own state. They have to be created before the object pools and
// Obj_InitInGroup use them, so Mg08_SetUpScene calls this ahead of both.
void InitGroups() {
    Mg08Game& g = gMg08;
    for (SceneNode& group : g.startGroups) {
        SceneGroup_Create(nullptr, &group);
    }
    for (SceneNode* group : {&g.floorGroup, &g.obstacleGroup, &g.iconGroup, &g.courseGroup, &g.signGroup,
                             &g.runnerGroup, &g.auraGroup, &g.arrowGroup}) {
        SceneGroup_Create(nullptr, group);
    }
}

// Shared by set-up and Mg08_ResetRunners, so it sets the model, place, scale and animation afresh
// each time. It does not put the object in a group; SetUpLane does that once, beforehand.
void PlaceEntrance(std::int32_t n) {
    Mg08Game& g = gMg08;
    SceneObject* entrance = &g.entrances[n];
    MgObj_SetModel(entrance, g.creatureModels[n]);
    float slot[3];
    // Only x and z are taken from the slot; the height is fixed at 60 for all lanes.
    MgHud_SlotToWorld(slot, n);
    entrance->position = Vec3f{slot[0], 60.0f, slot[2]};
    entrance->scale = Vec3f{0.3f, 0.3f, 0.3f};
    Obj_SetAnimation(entrance, 0);
    // A random starting frame from 0 to 24 keeps the four creatures from all moving in step.
    Obj_SetAnimFrame(entrance, static_cast<std::int32_t>(Random_LibNext() % 25));
    Obj_SetTexAnimFrame(entrance, 0);
}

// Expects the models, the groups and the creature kinds to be ready. Only the entrance and floor
// objects get a model here; the runner, shadow and aura are just placed and scaled.
void SetUpLane(std::int32_t n) {
    Mg08Game& g = gMg08;
    Mg08Runner& r = g.runners[n];
    static constexpr float kEntranceLines[MG08_LANES] = {-165.0f, -108.0f, -51.0f, 5.0f};
    Obj_InitInGroup(&g.entrances[n], &MgSharedGroup);
    PlaceEntrance(n);
    r.state = MG08_RUN;
    r.entranceJump = static_cast<std::int32_t>(Random_Next() % 751);
    // The cast drops the fraction, giving -12, -18, -39 and 400 for lanes 0 to 3. A line of 0 in
    // the table would divide by zero.
    r.entranceDivisor = static_cast<std::int32_t>(2000.0f / kEntranceLines[n]);

    const float x = LaneCentre(n);
    SceneObject* runner = &g.runnerNodes[n];
    Obj_InitInGroup(runner, &g.runnerGroup);
    // Mg08_ApplyTuning makes the same choice between the two scales; the two must agree or the
    // runner changes size when tuning is applied.
    const float scale = r.creatureKind == MG08_KIND_GENERAL ? g.creatureScale : g.runnerScale;
    runner->position = Vec3f{x, kRunnerY, kRunnerZ};
    runner->scale = Vec3f{scale, scale, scale};
    SceneObject* shadow = &g.shadows[n];
    Obj_InitInGroup(shadow, &g.runnerGroup);
    shadow->position = Vec3f{x, 90.0f, kRunnerZ};
    shadow->scale = Vec3f{1.5f, 1.5f, 1.5f};
    SceneObject* aura = &g.auras[n];
    Obj_InitInGroup(aura, &g.auraGroup);
    aura->position = Vec3f{x, 120.0f, kRunnerZ};
    aura->scale = Vec3f{10.0f, 10.0f, 10.0f};
    SceneObject* floor = &g.floors[n];
    Obj_InitInGroup(floor, &g.floorGroup);
    MgObj_SetModel(floor, g.floorModels[n]);
    floor->position = Vec3f{x + kFloorOffsets[n], 0.0f, 0.0f};
    floor->scale = Vec3f{0.8f, 0.8f, 0.8f};
    floor->node.callbackArg = static_cast<std::uint64_t>(n);
    // The lane index is registered along with the function, so one function can serve all four
    // runners.
    SceneNode_SetCallback(&runner->node, Callback(reinterpret_cast<const void*>(&Mg08_UpdateRunner)),
                          static_cast<std::uint64_t>(n));
}

} // namespace

extern "C" {

// MgObj_Alloc is given an update function for each object; signs have nothing to update, so theirs
// is empty.
void Mg08_HoldObject(void) {}

// Signs come in pairs: i / 2 is the lane, an even i stands at z 570 and an odd one at -580. So i =
// 5 is lane 2, at x 144.8 and z -580. Valid values are 0 to 7, and with no free slot in the pool
// nothing is added.
void Mg08_AddLaneSign(int32_t i) {
    Mg08Game& g = gMg08;
    MgObj* obj = MgObj_Alloc(&g.signs, &Mg08_HoldObject);
    if (obj == nullptr) {
        return;
    }
    const std::int32_t lane = i / 2;
    SceneObject* sign = &obj->node;
    MgObj_SetModel(sign, g.signModel);
    sign->position = Vec3f{kSignX[lane], 144.0f, (i & 1) == 0 ? 570.0f : -580.0f};
    sign->rotation.x = kFlat;
    sign->scale = Vec3f{4.2f, 4.2f, 4.2f};
    // Reads the number set by BuildRunners, which therefore has to run before the signs are added.
    sign->node.callbackArg = static_cast<std::uint64_t>(g.runners[lane].playerNumber);
    // Only the even sign of a pair carries the marker, so each lane gets one.
    if ((i & 1) == 0) {
        MgMarker_Attach(&g.markers, lane, sign);
    }
}

void Mg08_AddRunnerArrow(int32_t n) {
    Mg08Game& g = gMg08;
    MgObj* obj = MgObj_Alloc(&g.arrows, &Mg08_FollowRunnerArrow);
    if (obj == nullptr) {
        return;
    }
    SceneObject* arrow = &obj->node;
    const SceneObject& runner = g.runnerNodes[n];
    MgObj_SetModel(arrow, g.arrowModel);
    // Takes the runner's x and y, with z shifted by kHiddenZ; Mg08_FollowRunnerArrow is the update
    // function that handles the arrow from then on.
    arrow->position = Vec3f{runner.position.x, runner.position.y, runner.position.z + kHiddenZ};
    arrow->rotation.x = kFlat;
    arrow->scale = Vec3f{7.0f, 7.0f, 7.0f};
    arrow->node.callbackArg = static_cast<std::uint64_t>(n);
}

// Three icons belong to each lane, so i / 3 picks the runner: icon 7 goes with lane 2. Only z is
// placed here, and the index kept in callbackArg tells the icons apart.
void Mg08_AddBoardIcon(int32_t i) {
    Mg08Game& g = gMg08;
    MgObj* obj = MgObj_Alloc(&g.icons, &Mg08_UpdateBoardIcon);
    if (obj == nullptr) {
        return;
    }
    SceneObject* icon = &obj->node;
    MgObj_SetModel(icon, g.iconModel);
    icon->position.z = g.runnerNodes[i / 3].position.z + kHiddenZ;
    icon->rotation.x = 0;
    icon->scale = Vec3f{3.2f, 3.2f, 3.2f};
    icon->node.callbackArg = static_cast<std::uint64_t>(i);
    icon->alpha = 140;
}

// The order matters throughout: banks, then models, then groups, then the pools and objects that
// hang in those groups, and the race reset last. The session must already be stored in the game
// state.
void Mg08_SetUpScene(void) {
    Mg08Game& g = gMg08;
    MgSession* s = g.session;
    if (InDemo()) {
        MgDemo_Init(&g.demo);
        MgDemo_Start(&g.demo, 20);
    }
    for (const std::int32_t bank : kCourseBanks) {
        ModelBank_Load(bank);
    }
    BuildModels();
    BuildRunners();
    Scene_InitRoots();
    MgObj_InitSharedGroup();
    MgPause_Init(s);
    Model_InitSystem();
    InitGroups();
    MgFx_InitDriftPool(&g.drifts, 50);
    MgFx_InitPuffPool(&g.puffs, 40);
    g.signSprites[0] = SpriteOf(MG08_GROUP_SIGNS);
    g.signSprites[1] = SpriteOf(MG08_GROUP_SIGNS);
    g.rankSprite = SpriteOf(MG08_GROUP_RANKS);

    // Each pool has as many slots as the loop after it adds objects. The markers are set up
    // between the pool and the loop because Mg08_AddLaneSign attaches to them.
    MgObj_InitPoolFrom(&g.signGroup, &g.signs, g.signSlots, MG08_SIGNS);
    MgMarker_Init(&g.markers, s, &g.signGroup);
    for (std::int32_t i = 0; i < MG08_SIGNS; ++i) {
        Mg08_AddLaneSign(i);
    }
    MgObj_InitPoolFrom(&g.arrowGroup, &g.arrows, g.arrowSlots, MG08_ARROWS);
    for (std::int32_t n = 0; n < MG08_ARROWS; ++n) {
        Mg08_AddRunnerArrow(n);
    }
    MgObj_InitPoolFrom(&g.iconGroup, &g.icons, g.iconSlots, MG08_ICONS);
    for (std::int32_t i = 0; i < MG08_ICONS; ++i) {
        Mg08_AddBoardIcon(i);
    }
    // The same x as laneEdges[0], which is worked out further down.
    const float leftEdge = -240.0f * g.courseScale;
    // Obstacle nodes are made once and parked at kParkedZ without a model.
    for (auto& lane : g.obstacles) {
        for (SceneObject& node : lane) {
            Obj_InitInGroup(&node, &g.obstacleGroup);
            node.position = Vec3f{leftEdge, 90.0f, kParkedZ};
            node.scale = Vec3f{0.5f, 0.5f, 0.5f};
        }
    }
    for (std::int32_t k = 0; k < MG08_START_PARTS; ++k) {
        Obj_InitInGroup(&g.startParts[k], &g.startGroups[k]);
        g.startParts[k].scale = Vec3f{0.8f, 0.8f, 0.8f};
    }
    for (std::int32_t k = 0; k < MG08_FIXED_PARTS; ++k) {
        SceneObject* part = &g.fixedParts[k];
        // The fixed parts join the last start group, so whatever is done to that group as a whole
        // affects them as well. Unlike the start parts, they get their models at once.
        Obj_InitInGroup(part, &g.startGroups[MG08_START_PARTS - 1]);
        part->scale = Vec3f{0.8f, 0.8f, 0.8f};
        MgObj_SetModel(part, g.fixedModels[k]);
    }
    Obj_InitInGroup(&g.course, &g.courseGroup);
    g.course.scale = Vec3f{0.8f, 0.8f, 0.8f};
    MgObj_SetModel(&g.course, g.courseModel);
    Obj_SetTexAnimation(&g.course, 0);
    Obj_LockTexAnim(&g.course);
    // Four lanes have five edges, hence the <=. Before scaling they are -240, -120, 0, 120 and
    // 240, so lane n runs from edge n to edge n + 1.
    for (std::int32_t k = 0; k <= MG08_LANES; ++k) {
        g.laneEdges[k] = g.courseScale * static_cast<float>(120 * k - 240);
    }
    for (std::int32_t n = 0; n < MG08_LANES; ++n) {
        SetUpLane(n);
    }
    // Left until last so that the reset finds every node, pool and lane in place.
    Mg08_ResetRace();
}

// Returns the lanes to their starting look without rebuilding anything. For the runners only x is
// put back; y, z and scale keep their values. Runners, shadows and obstacles lose their models,
// while PlaceEntrance gives the entrance creatures theirs again.
void Mg08_ResetRunners(void) {
    Mg08Game& g = gMg08;
    MgFx_ClearPuffs(&g.puffs);
    for (std::int32_t n = 0; n < MG08_LANES; ++n) {
        g.runnerNodes[n].position.x = LaneCentre(n);
        PlaceEntrance(n);
        Obj_SetAnimSpeed(&g.runnerNodes[n], kSpeedOne);
        Obj_DetachModel(&g.runnerNodes[n]);
        Obj_DetachModel(&g.shadows[n]);
        for (SceneObject& node : g.obstacles[n]) {
            Obj_DetachModel(&node);
        }
    }
}

} // extern "C"
