#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/options/Options.h"
#include "game/graphics/ModelViews.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The list frame's own work once the intro is over and the saver has started: no buttons, the
// menu, widget and saver updates, the monster's view drawn into its picture, then the widgets.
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
    DisplayCommand* const start = gDlCursor;
    std::int64_t commands = 0;
    for (auto _ : state) {
        gDlCursor = start;
        Options_UpdateMenu(&screen, 0, 0);
        Options_UpdateWidgets(&screen);
        Options_UpdateSaver(&saver, 0);
        Options_StepSaverMonster(&saver, view);
        ModelView_Draw(view);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        Options_DrawWidgets(&screen);
        benchmark::DoNotOptimize(gDlCursor);
        commands = gDlCursor - start;
    }
    state.counters["commands/frame"] = static_cast<double>(commands);
    screen = OptionsScreen{};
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
