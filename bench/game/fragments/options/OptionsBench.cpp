#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/options/Options.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/SceneGraph.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The list frame's own work once the intro is over and the saver has started: no buttons, the
// menu, widget and saver updates, the monster's view drawn into its picture, the scene with the
// picture's quad, then the widgets.
void BM_OptionsListFrameWithTheSaverRunning(benchmark::State& state) {
    std::vector<std::uint64_t> heap(2 * 1024 * 1024 / 8);
    Heap_Init(heap.data(), heap.data() + heap.size());
    Gfx_CreateDynamicBuffers(0x40000, 1);
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    Gfx_SetRenderTarget(&gDlCursor, &target);
    Video_SetFramesPerSecondForTests(60);
    for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) {
        gSineTable[i] = static_cast<float>(std::sin(6.283185307179586 * i / 4096));
    }
    gOptionsChoiceCounts[0] = 3;
    std::uint8_t flags[16] = {};
    OptionsEntryValues entry{};
    OptionsScreen& screen = gOptions;
    screen = OptionsScreen{};
    Options_BuildList(&screen, &entry, flags);
    Options_StartIntro(&screen, 0);
    for (int i = 0; i < 200 && screen.menuState == 1; ++i) {
        Options_UpdateMenu(&screen, 0, 0);
        Options_UpdateWidgets(&screen);
    }
    ModelView* view = ModelView_Create(nullptr, 128, 128);
    OptionsSaver saver{};
    while (saver.running == 0) {
        Options_UpdateSaver(&saver, 0);
    }
    Options_BuildScene();
    // The scene the lists would build: lights for the object's id over a link to the objects, and a
    // model naming the quad's routine.
    SceneNode scene{}, model{};
    SceneLightGroup lights{};
    SceneLink link{};
    SceneGroup_Create(nullptr, &scene);
    SceneLightGroup_Create(nullptr, &lights, 0);
    SceneLink_Create(nullptr, &link, &gSceneRoot);
    SceneGroup_AddNode(&scene, &lights.node);
    SceneGroup_AddNode(&lights.node, &link.node);
    SceneGroup_Create(nullptr, &model);
    model.callback = Options_DrawSaverQuad;
    Obj_DetachModel(&gOptionsSaverObject);
    Obj_AttachModel(&gOptionsSaverObject, 0, -1, &model);
    DisplayCommand* const start = gDlCursor;
    std::uint8_t* const top = gDlBuffers.top;
    std::int64_t commands = 0;
    for (auto _ : state) {
        // Each frame starts a fresh buffer: its commands and its dynamic data (matrices, vertices).
        gDlCursor = start;
        gDlBuffers.top = top;
        Options_UpdateMenu(&screen, 0, 0);
        Options_UpdateWidgets(&screen);
        Options_UpdateSaver(&saver, 0);
        Options_StepSaverMonster(&saver, view);
        gOptionsSaverPicture = ModelView_Draw(view);
        Options_PlaceSaverObject(&saver, &gOptionsSaverObject);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        Obj_DrawTree(&scene);
        Options_DrawWidgets(&screen);
        benchmark::DoNotOptimize(gDlCursor);
        commands = gDlCursor - start;
    }
    state.counters["commands/frame"] = static_cast<double>(commands);
    screen = OptionsScreen{};
    gOptionsSaverPicture = nullptr;
    Scene_InitRoots();
    gOptionsChoiceCounts[0] = 0;
    ModelView_ResetForTests();
    Video_SetFramesPerSecondForTests(0);
    Screen_ResetForTests();
    gDlBuffers = DlBufferPair{};
    gDlCursor = nullptr;
    Heap_Init(nullptr, nullptr);
}
BENCHMARK(BM_OptionsListFrameWithTheSaverRunning);

} // namespace
