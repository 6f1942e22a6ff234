// A frame of the debug select as the choosing state has it, on a heap and display-list buffers of
// the bench's own: the view's pending creature polled (never waited for), its picture drawn, the
// drifting wallpaper, the nineteen rows with the host's three, and the cursor moving down.

#include "../../FrameSounds.h"

#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/debug_select/DebugSelect.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/Text.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

const char* const kHostNames[] = {"Battle Debug", "Move Debug", "Credits"};

void BM_DebugSelectFrame(benchmark::State& state) {
    std::vector<std::uint64_t> heap(4 * 1024 * 1024 / 8);
    Heap_Init(heap.data(), heap.data() + heap.size());
    Gfx_CreateDynamicBuffers(0x10000, 0);
    Text_Init(27, 0);
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    GameApplication app{};
    app.PortDebug_GetEntryCount = [] { return 3; };
    app.PortDebug_GetEntryName = [](std::int32_t i) { return i >= 0 && i < 3 ? kHostNames[i] : ""; };
    Game_InstallApplication(&app);
    DebugSelectState& s = gDebugSelect;
    s = DebugSelectState{};
    s.view = ModelView_Create(ModelLoader_Create(MODEL_LOADER_MODELS | MODEL_LOADER_DOUBLE), 128, 128);
    s.view->waitFlag = 0;
    std::int32_t frame = 0;
    const KorvaneBench::FrameSoundDrops drops;
    for (auto _ : state) {
        gPadStates[0].repeated = (frame++ & 7) == 0 ? PAD_BUTTON_D_DOWN : 0;
        ModelView_PollLoad(s.view);
        s.image = ModelView_Draw(s.view);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        DebugSelect_DrawBackground();
        DebugSelect_DrawMenu();
        DebugSelect_HandleInput(DEBUG_SELECT_CHOOSING);
        benchmark::DoNotOptimize(gDlCursor);
        Gfx_SwapDynamicBuffers();
        KorvaneBench::TakeFrameSounds();
    }
    drops.FailOnDrops(state);
    s = DebugSelectState{};
    gPadStates[0] = PadState{};
    Game_InstallApplication(nullptr);
    Text_Free();
    Gfx_FreeDynamicBuffers();
    Heap_Init(nullptr, nullptr);
}
BENCHMARK(BM_DebugSelectFrame);

} // namespace
