// One frame of the battle scene's update and draw with the visual driver's pools empty, both actors
// idle and eight programs running whose routines do nothing: the scene's, actors' and driver's own
// work per frame, drawn into a display list that starts again every frame. And one frame of 64
// emitters and 300 effect records.

#include "game/core/BattleVisuals.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/battle/ActorModule.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/VisCamera.h"
#include "game/fragments/battle/VisEffects.h"
#include "game/fragments/battle/VisEmitters.h"
#include "game/fragments/battle/VisualDriver.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void Start(std::int32_t, std::int32_t) {}
std::int32_t Update(SceneCamera*) {
    return 0;
}
void Draw(SceneCamera*, std::int32_t) {}

// The frame's display list starts again at the buffer's start.
void StartList(std::vector<DisplayCommand>& buffer) {
    gDlBuffers = DlBufferPair{};
    gDlBuffers.buffers[0] = buffer.data();
    gDlBuffers.top = reinterpret_cast<std::uint8_t*>(buffer.data() + buffer.size());
    gDlBuffers.size = static_cast<std::uint32_t>(buffer.size() * sizeof(DisplayCommand));
    gDlCursor = buffer.data();
}

// With programs, the side-0 actor plays the move program and the side-1 actor the reaction, both
// started again every 120 frames.
void SceneFrame(benchmark::State& state, bool programs) {
    std::vector<std::uint64_t> heap(1 << 17);
    Heap_Init(heap.data(), heap.data() + heap.size());
    BattleEvent shown{};
    gBattleShownEvent = &shown;
    ActorSys_Command(0);
    std::vector<DisplayCommand> buffer(8192);
    FrameImage target{0, FRAME_IMAGE_16BIT, 320, 240, nullptr, nullptr};
    SceneCamera main{};
    SceneCamera second{};
    main.node.flags = BATTLE_CAMERA_ACTIVE;
    second.node.flags = BATTLE_CAMERA_ACTIVE;
    second.y = 120;
    gBattleScene = BattleScene{};
    gBattleScene.mainCamera = &main;
    gBattleScene.secondCamera = &second;
    gBattleScene.background = 0x7BDE;
    gBattleScene.fadeAmount = 64;
    gVisualTables = VisualTables{};
    for (int n = 0; n < VISUAL_SLOTS; ++n) {
        gVisualTables.start[n] = &Start;
        gVisualTables.update[n] = &Update;
        gVisualTables.draw[n] = &Draw;
    }
    BattleVis_Init();
    for (int n = 0; n < VISUAL_SLOTS; ++n) {
        BattleVis_StartProgram(n, 0);
    }
    shown.move = 33;
    int frame = 0;
    for (auto _ : state) {
        if (programs && frame++ % 120 == 0) {
            Actor_SetProgram(gBattleActors[0], 2);
            Actor_SetProgram(gBattleActors[1], 4);
        }
        StartList(buffer);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        BattleScene_Update();
        BattleVis_Draw(&main, 0); // what the stage tree's callback nodes ask for
        BattleVis_Draw(&main, 3);
        BattleScene_Draw();
        benchmark::DoNotOptimize(gDlCursor);
    }
    Gfx_ResetScissor();
    gDlBuffers = DlBufferPair{};
    gDlCursor = nullptr;
    gBattleScene = BattleScene{};
    gVisualTables = VisualTables{};
    BattleScene_Forget();
    Heap_Init(nullptr, nullptr);
}
void BM_BattleSceneFrame(benchmark::State& state) {
    SceneFrame(state, false);
}
BENCHMARK(BM_BattleSceneFrame)->Unit(benchmark::kMicrosecond);

void BM_BattleSceneFrameWithPrograms(benchmark::State& state) {
    SceneFrame(state, true);
}
BENCHMARK(BM_BattleSceneFrameWithPrograms)->Unit(benchmark::kMicrosecond);

// 64 emitters each emitting one moving, scaling, fading record a frame into a pool kept full: the
// emitters' pass and the records' pass of a busy frame.
void BM_VisEmittersAndEffectsFrame(benchmark::State& state) {
    std::vector<std::uint64_t> heap(1 << 17);
    Heap_Init(heap.data(), heap.data() + heap.size());
    BattleEvent shown{};
    gBattleShownEvent = &shown;
    ActorSys_Command(0);
    BattleActor* actor = gBattleActors[0];
    actor->originKind = 100;
    gVisualDriver.current = actor;
    VisEffect_InitPool();
    VisEmitter_InitPool();
    VisShape_InitPool();
    const std::int16_t times[] = {0, 30, 60};
    const std::int16_t speeds[] = {100, 300, 0};
    const VisKeyTrack track{1, 0, 60, 3, times};
    const VisTrackRef speedTrack{&track, speeds, 0, 0};
    const VisAngleTrack spin{1, 0, 0, 0, 0, 400};
    const VisVelocityTrack rise{0, 0, 0, 0, 20, 1, 0};
    const VisMotionProgram program{
        nullptr, {nullptr, &spin, nullptr}, {nullptr, &rise, nullptr}, &speedTrack};
    const VisMotionRecord motion{nullptr, nullptr, nullptr, &program, nullptr};
    const VisScaleKey keys[] = {{1000, 200, 10, 0}};
    const VisInstanceTable instances{0, keys, nullptr, nullptr, nullptr};
    const std::uint8_t colours[] = {255, 255, 255, 255, 0, 0, 0, 0, 255, 0, 0, 255};
    const VisColourTracks colourTracks{&track, colours, colours};
    const VisAlphaFade fade{0, 4, 10};
    const VisAlphaRecord alpha{nullptr, &fade};
    const VisShapeRecord shape{0, 0, 0, 0, &colourTracks, &alpha};
    VisEffectDef def{};
    def.instancesPerEmission = 1;
    def.instances = &instances;
    def.motion = &motion;
    def.shape = &shape;
    actor->body.anchorCount = 1;
    actor->body.anchors[0].id = 3;
    for (int n = 0; n < VIS_EMITTERS; ++n) {
        VisEmitter* e = VisEmitter_Alloc();
        e->def = &def;
        e->kind = 1;
        e->limit = 0;
    }
    for (int frame = 0; frame < 10; ++frame) { // the pool fills
        VisEmitter_UpdateAll();
        VisEffect_UpdateAll();
    }
    for (auto _ : state) {
        VisEffect_TickAll();
        VisEmitter_UpdateAll();
        VisEffect_UpdateAll();
        benchmark::DoNotOptimize(gVisEffects.records);
    }
    state.counters["records"] = VisEffect_CountActive();
    BattleScene_Forget();
    Heap_Init(nullptr, nullptr);
}
BENCHMARK(BM_VisEmittersAndEffectsFrame)->Unit(benchmark::kMicrosecond);

// The effects' 3D and 2D passes over a full pool of 300 sprite records, half of them camera-facing
// in the scene and half on the screen: one matrix each, up to the area's 364.
void BM_VisSpritePasses(benchmark::State& state) {
    std::vector<VisEffect> records(VIS_EFFECT_RECORDS);
    gVisEffects.records = records.data();
    const std::uint8_t facing[8] = {0, 1, 0, 0, 0, 0, 0, 0};
    const std::uint8_t flat[8] = {0, 5, 0, 0, 0, 0, 0, 0};
    gEffectModelTable[1] = const_cast<std::uint8_t*>(facing);
    gEffectModelTable[2] = const_cast<std::uint8_t*>(flat);
    const VisShapeRecord scene{1, 0, 0, 0, nullptr, nullptr};
    const VisShapeRecord screen{2, 0, 0, 0, nullptr, nullptr};
    VisEffectDef inScene{};
    inScene.shape = &scene;
    VisEffectDef onScreen{};
    onScreen.shape = &screen;
    for (int i = 0; i < VIS_EFFECT_RECORDS; ++i) {
        VisEffect& r = records[static_cast<std::size_t>(i)];
        const bool flatOne = i % 2 != 0;
        r.inUse = 1;
        r.flags = flatOne ? VIS_SPRITE | VIS_SCREEN_SPACE : VIS_SPRITE;
        r.def = flatOne ? &onScreen : &inScene;
        r.scale = 1.5f;
        r.position = Vec3f{static_cast<float>(i), 20.0f, 3.0f};
        r.angles[2] = static_cast<std::uint16_t>(i * 300);
    }
    std::vector<DisplayCommand> buffer(8192);
    SceneCamera camera{};
    Mtxf_Identity(&camera.view);
    for (auto _ : state) {
        StartList(buffer);
        BattleVis_Draw(&camera, 0);
        BattleVis_Draw3DPass(&camera);
        BattleVis_Draw2DPass(&camera);
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["matrices"] = gVisualDriver.matrixCount;
    gVisEffects = VisEffectPool{};
    gVisualDriver = VisualDriver{};
    gEffectModelTable[1] = gEffectModelTable[2] = nullptr;
    gDlBuffers = DlBufferPair{};
    gDlCursor = nullptr;
}
BENCHMARK(BM_VisSpritePasses)->Unit(benchmark::kMicrosecond);

} // namespace
