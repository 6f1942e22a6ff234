// The battle scene's load: the cameras and portraits, the stage of the battle's arena with its
// trees and background, the actors, camera programs and visual driver, and the model loaders.
// Every block comes from the battle's heap region; one the heap cannot give leaves the scene
// inactive and ends the battle before its first frame.

#include "game/core/AssetArchive.h"
#include "game/core/BattleVisuals.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/core/RomAssetTable.h"
#include "game/fragments/battle/ActorUtilities.h"
#include "game/fragments/battle/BattleActor.h"
#include "game/fragments/battle/ActorModule.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/VisualDriver.h"
#include "game/fragments/battle/VisEffects.h"
#include "game/fragments/battle/VisEmitters.h"
#include "game/fragments/battle/CameraPrograms.h"
#include "game/fragments/battle/MoveVisWater.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/Objects.h"

#include "game/core/EffectPhases.h"

#include "port/runtime/BlobInterpreter.h"
#include "port/runtime/CrossCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

// Builds everything the battle scene draws with and tears its global pointers down again.
// BattleScene_Load runs in a fixed order: portraits and cameras, stage data and trees in one
// arena, then actors, camera programs and visual driver through command 0, then the model loaders,
// and finally command 3 to the same modules once the loaders are attached. A step that finds its
// blocks missing goes through Fail, which calls BattleScene_Forget, and the load returns 0.
// gBattleSceneActive becomes 1 only at the very end.
constexpr std::uint32_t kStageArchive = 16;
constexpr std::uint32_t kActorArchive = 0;
constexpr std::int32_t kSpecialModel = 252;
constexpr std::int32_t kActorLoaderFlags = 5;
constexpr std::int32_t kThirdLoaderFlags = 2;
constexpr std::uint16_t kPortraitSize = 32;

struct CameraSetUp {
    std::int16_t x, y, width, height;
    float fov, nearZ, farZ;
};
// Width and height equal kPortraitSize, one camera for each portrait. The negative y keeps both
// areas outside the 320 by 240 area of the main camera.
constexpr CameraSetUp kSmallCameras[2] = {{30, -80, 32, 32, 10.0f, 10.0f, 1280.0f},
                                          {260, -80, 32, 32, 10.0f, 10.0f, 1280.0f}};

// A list the overlay's data does not name builds nothing.
SceneNode* Build(Arena* arena, std::uint32_t list) {
    // A null tree does not count as a failure: BattleScene_Load goes on without checking the
    // trees.
    return list != 0 ? Geo_Build(arena, list) : nullptr;
}

AssetArchive* OpenHeader(std::uint32_t asset) {
    // An asset ends where the next one begins, so the table must also hold an offset for asset +
    // 1.
    return AssetArchive_Open(RomAssetTable_GetOffset(asset), RomAssetTable_GetOffset(asset + 1), 1, 0);
}

bool MakePortraits(BattleScene& s) {
    s.depth = FrameImage_Create(0, FRAME_IMAGE_16BIT, kPortraitSize, kPortraitSize, 1);
    for (FrameImage*& image : s.portrait) {
        image = FrameImage_Create(0, FRAME_IMAGE_16BIT, kPortraitSize, kPortraitSize, 1);
        if (image != nullptr && s.depth != nullptr) {
            // Both portraits share the one depth image, so their depth contents cannot be kept
            // side by side.
            FrameImage_SetDepthImage(image, s.depth);
        }
    }
    return s.depth != nullptr && s.portrait[0] != nullptr && s.portrait[1] != nullptr;
}

void MakeCameras(BattleScene& s) {
    SceneCamera* main = &s.cameras[0];
    SceneCamera* second = &s.cameras[1];
    SceneCamera_Create(nullptr, main, 0, 20, 320, 100);
    SceneCamera_Create(nullptr, second, 0, 120, 320, 100);
    // The main camera is set up again in the same block, now over the full 320 by 240 instead of
    // the upper 100 rows.
    SceneCamera_Create(nullptr, main, 0, 0, 320, 240);
    for (int i = 0; i < 2; ++i) {
        const CameraSetUp& c = kSmallCameras[i];
        s.smallCamera[i] = SceneCamera_Create(nullptr, &s.cameras[2 + i], c.x, c.y, c.width, c.height);
        SceneCamera_SetPerspective(s.smallCamera[i], c.fov, c.nearZ, c.farZ);
    }
    SceneCamera_SetPerspective(main, 45.0f, 20.0f, 6400.0f);
    SceneCamera_SetPerspective(second, 45.0f, 20.0f, 6400.0f);
    // The second camera is fully prepared but starts switched off; only its active bit is cleared
    // and its other flags stay.
    second->node.flags = static_cast<std::uint8_t>(second->node.flags & ~BATTLE_CAMERA_ACTIVE);
    s.mainCamera = main;
    s.secondCamera = second;
}

// A loader is made even when the heap could not give its buffers; the scene needs them all.
bool HasBuffers(const ModelLoader* loader, std::int32_t flags) {
    if (loader == nullptr) {
        return false;
    }
    const bool twice = (flags & MODEL_LOADER_DOUBLE) != 0;
    // Buffers are asked for only where the flags call for them: without MODEL_LOADER_MODELS
    // missing model buffers pass, and the second one counts only with MODEL_LOADER_DOUBLE.
    const bool models = (flags & MODEL_LOADER_MODELS) == 0 ||
                        (loader->modelBuffers[0] != nullptr && (!twice || loader->modelBuffers[1] != nullptr));
    const bool list = (flags & MODEL_LOADER_LIST) == 0 || loader->listBuffer != nullptr;
    return models && list;
}

bool MakeLoaders(BattleScene& s) {
    bool made = true;
    for (ModelLoader*& loader : s.actorLoader) {
        loader = ModelLoader_Create(kActorLoaderFlags);
        // The loop goes on after a failure, so both actor loaders are created in any case and made
        // remembers whether one fell short.
        made = made && HasBuffers(loader, kActorLoaderFlags);
    }
    s.thirdLoader = ModelLoader_Create(kThirdLoaderFlags);
    s.specialLoader = ModelLoader_CreateSpecial(kSpecialModel);
    return made && HasBuffers(s.thirdLoader, kThirdLoaderFlags) && s.specialLoader != nullptr &&
           s.specialLoader->modelBuffers[0] != nullptr;
}

std::uint32_t ActingSide() {
    // Without a shown event this is side 0, and any nonzero side reads as 1, so the result can
    // index the two actors directly.
    return gBattleShownEvent != nullptr && gBattleShownEvent->side != 0 ? 1u : 0u;
}

std::uint32_t VisualsMove() {
    const BattleActor* actor = gBattleActors[ActingSide()];
    return actor != nullptr ? actor->moveId : 0u;
}

std::uint32_t EffectClock() {
    return gEffectClock;
}

void SetEffectClock(std::uint32_t value) {
    // The global keeps only the low 16 bits, so 70000 is stored as 4464, while the actors are
    // handed the whole value.
    gEffectClock = static_cast<std::uint16_t>(value);
    Actor_SetEffectClock(value);
}

// What the cross-check trace reads of the scene and sets in it.
const XcheckBattleHooks kTraceHooks = {
    ActingSide, VisualsMove, EffectClock, SetEffectClock, nullptr, Gfx_UpdateEffectPhases, nullptr, nullptr,
    MoveVis_WaterTraceState,
};

// The camera pointers are cleared here because BattleScene_Forget does not touch them. Callers
// return 0 right after.
void Fail(BattleScene& s, const char* what) {
    std::fprintf(stderr, "[battle] no room for the scene's %s\n", what);
    s.mainCamera = nullptr;
    s.secondCamera = nullptr;
    BattleScene_Forget();
}

} // namespace

extern "C" {

uint32_t gBattleSceneActive = 0;
BattleSceneLists gBattleSceneLists;

// With no data the background stays 0 and the tree is still built from its list. With data, entry
// 0 has to run before entry 1, whose answer becomes the background.
void BattleScene_LoadStage(int32_t stage, void* data, Arena* arena) {
    BattleScene& s = gBattleScene;
    s.stage = stage;
    s.fadeColour[0] = s.fadeColour[1] = s.fadeColour[2] = 255;
    s.fadeAmount = 0;
    s.background = 0;
    if (data != nullptr) {
        auto* blob = static_cast<const std::uint8_t*>(data);
        Port_RunBlobCode(blob, 0, 0); // sets the stage up; its answer means nothing
        s.background = Port_RunBlobCode(blob, 1, 0);
    }
    s.mainTree = Build(arena, gBattleSceneLists.stage[0]);
}

void BattleScene_LoadSecondStage(Arena* arena) {
    gBattleScene.secondTree = Build(arena, gBattleSceneLists.stage[1]);
}

int32_t BattleScene_Load(GameScreen* /*screen*/, int32_t stage, BattleEvent* shown) {
    BattleScene& s = gBattleScene;
    // Drops every pointer left from an earlier battle. Together with the active flag below it
    // makes BattleScene_GetPortrait answer null while the scene is half built.
    s = BattleScene{};
    gBattleSceneActive = 0;
    s.stage = stage;
    s.shown = shown;
    gBattleShownEvent = shown;
    if (!MakePortraits(s)) {
        Fail(s, "portraits");
        return 0;
    }
    MakeCameras(s);
    Scene_InitRoots();
    Model_InitSystem();

    s.stageArchive = OpenHeader(kStageArchive);
    // Missing stage data is not fatal: it is reported, and BattleScene_LoadStage accepts the null.
    s.stageData = s.stageArchive != nullptr ? AssetArchive_LoadEntry(s.stageArchive, static_cast<std::uint32_t>(stage))
                                            : nullptr;
    if (s.stageData == nullptr) {
        std::fprintf(stderr, "[battle] stage %d has no data\n", static_cast<int>(stage));
    }
    // The arena first takes all the free heap, since the size of the trees is not known yet. A
    // negative free count becomes 0, as a cast of -1 to unsigned would ask for 4294967295 bytes.
    s.arena = Arena_Create(static_cast<std::uint32_t>(std::max(Heap_GetFreeBytes(), 0)), 0);
    if (s.arena == nullptr) {
        Fail(s, "trees");
        return 0;
    }
    BattleScene_LoadStage(stage, s.stageData, s.arena);
    BattleScene_LoadSecondStage(s.arena);
    for (int i = 0; i < 2; ++i) {
        s.smallScene[i] = Build(s.arena, gBattleSceneLists.small[i]);
    }
    // Gives the unused rest back once the last tree is built. Without this the actors, effect
    // records and loaders below would find no heap left.
    Arena_ShrinkToFit(s.arena);

    ActorSys_Command(0);
    // The command's result is judged by the pointer it should have set, which only tells something
    // if that pointer was null before. BattleScene_Forget nulls it, and the camera program and
    // portrait camera pointers tested below.
    if (gBattleActors[0] == nullptr) {
        Fail(s, "actors");
        return 0;
    }
    Camera_Command(0, s.mainCamera, s.secondCamera);
    if (gCameraPrograms[0] == nullptr) {
        Fail(s, "camera programs");
        return 0;
    }
    SmallCamera_Command(0, s.smallCamera[0], s.smallCamera[1]);
    if (gSmallCameras[0] == nullptr) {
        Fail(s, "portrait cameras");
        return 0;
    }
    BattleVis_Callback(0, s.mainCamera, 0);
    if (gVisEffects.records == nullptr || gVisEmitters.emitters == nullptr) {
        Fail(s, "effect records");
        return 0;
    }

    if (!MakeLoaders(s)) {
        Fail(s, "model loaders");
        return 0;
    }
    // Without the loader thread (a game started without its models) nothing would ever answer.
    if (ModelLoader_IsThreadRunning() != 0 && ModelLoader_RequestModel(s.specialLoader, kSpecialModel, 0) != 0) {
        // Reached only when the request was accepted, so there is an answer to wait for.
        ModelLoader_Wait(s.specialLoader);
    }

    s.actorArchive = OpenHeader(kActorArchive);
    for (int side = 0; side < 2; ++side) {
        // The actors were made before the loaders existed, so they are linked here, ahead of the
        // command 3 round.
        gBattleActors[side]->loader = s.actorLoader[side];
    }
    gActorPlaceholderLoader = s.specialLoader;
    gActorAnimArchive = s.actorArchive;

    // The second round visits the modules in the order of the first, now with the loaders, the
    // placeholder and the animation archive in place.
    ActorSys_Command(3);
    Camera_Command(3, s.mainCamera, s.secondCamera);
    SmallCamera_Command(3, s.smallCamera[0], s.smallCamera[1]);
    BattleVis_Callback(3, s.mainCamera, 0);
    Port_XcheckSetBattleHooks(&kTraceHooks);
    gBattleSceneActive = 1;
    return 1;
}

// Drops references and frees nothing itself. Fail may call it at any stage of the load, so it
// relies on none of the scene's parts having been made.
void BattleScene_Forget(void) {
    gBattleSceneActive = 0;
    // The actors' nodes hang in the scene roots; they go with the battle's region.
    Scene_InitRoots();
    gBattleActors[0] = gBattleActors[1] = nullptr;
    gSmallCameras[0] = gSmallCameras[1] = nullptr;
    gCameraPrograms[0] = gCameraPrograms[1] = nullptr;
    gVisCapturedCamera = nullptr;
    // The driver's actor pointers would dangle once the battle's region is freed.
    gVisualDriver.current = gVisualDriver.attacker = gVisualDriver.target = nullptr;
    gActorPlaceholderLoader = nullptr;
    gActorAnimArchive = nullptr;
    gBattleShownEvent = nullptr;
    // Empty pools have null records and emitters, which is what BattleScene_Load tests after the
    // next command 0.
    gVisEffects = VisEffectPool{};
    gVisEmitters = VisEmitterPool{};
    Port_XcheckSetBattleHooks(nullptr);
}

FrameImage* BattleScene_GetPortrait(int32_t side) {
    // The portrait pointers in gBattleScene are not cleared by BattleScene_Forget, so this flag is
    // what keeps them from being handed out after the battle.
    if (gBattleSceneActive == 0) {
        return nullptr;
    }
    return gBattleScene.portrait[side == 0 ? 0 : 1];
}

} // extern "C"
