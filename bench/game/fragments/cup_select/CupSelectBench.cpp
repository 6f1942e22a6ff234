#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/cup_select/CupSelect.h"

#include "orro/interpreter/RenderTargets.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A 320 x 240 16-bit picture, the heap, the display-list buffers and a target to draw into.
struct CupFrame {
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(4 * 1024 * 1024);
    std::vector<std::uint8_t> picture = std::vector<std::uint8_t>(320 * 240 * 2, 0x5A);
    // A 64 x 32 16-bit picture behind its record, for the panels' pictures.
    std::vector<std::uint8_t> label = std::vector<std::uint8_t>(sizeof(ImageRecord) + 64 * 32 * 2, 0x33);
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    // Where a frame's commands start, and its dynamic data (matrices, vertices) below the top.
    DisplayCommand* start = nullptr;
    std::uint8_t* top = nullptr;

    // Each frame starts a fresh buffer: a long run would fill it and draw only part of its frames.
    void StartFrame() const {
        gDlCursor = start;
        gDlBuffers.top = top;
    }

    CupFrame() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        CupSelect_ResetForTests();
        Gfx_CreateDynamicBuffers(0x40000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) gSineTable[i] = static_cast<float>(std::sin(6.283185307179586 * i / 4096));
        const ImageRecord record{64, 32, 0, 2, 0};
        std::memcpy(label.data(), &record, sizeof record);
        start = gDlCursor;
        top = gDlBuffers.top;
    }
    ~CupFrame() {
        CupSelect_ResetForTests();
        Gfx_ResetScissor();
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
    }
};

// A frame of the wipe half way: every tile either opaque or fading, stepped and drawn.
void BM_CupSelectWipeFrame(benchmark::State& state) {
    CupFrame frame;
    for (auto _ : state) {
        state.PauseTiming();
        TileWipe_StartUncovering(&gCupWipe);
        for (int f = 0; f < 8; ++f) TileWipe_Step(&gCupWipe);
        frame.StartFrame();
        state.ResumeTiming();
        TileWipe_Step(&gCupWipe);
        TileWipe_Draw(&gCupWipe, frame.picture.data());
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["commands"] = static_cast<double>(gDlCursor - frame.start);
}
BENCHMARK(BM_CupSelectWipeFrame);

// The four panels shown with their labels and the cursor, each object's callback and its model's
// picture, and all sixteen sparkles pulsing.
void BM_CupSelectPanelsFrame(benchmark::State& state) {
    CupFrame frame;
    auto* picture = reinterpret_cast<ImageRecord*>(frame.label.data());
    CupSelect_SetupPanels();
    CupPanels_SetStyle(1, 3);
    gCupPanels.groupState = 2;
    gCupPanels.cursorImage = picture;
    for (auto& p : gCupPanels.panels) {
        p.state = CUP_PANEL_SHOWN;
        p.labelImage = picture;
    }
    for (int i = 0; i < CUP_SELECT_SPARKLES; ++i) CupSparkle_Take(20 * i, 100, static_cast<std::uint16_t>(i * 4096))->present = 1;
    for (auto _ : state) {
        frame.StartFrame();
        CupPanels_Step();
        CupSparkle_StepAndDraw(0);
        for (auto& p : gCupPanels.panels) {
            CupPanel_OnPanel(2, &p.panel.node);
            CupPanel_DrawPanel(5, &p.panel.node);
            CupPanel_OnLabel(2, &p.label.node);
            CupPanel_DrawLabel(5, &p.label.node);
        }
        CupPanel_OnCursor(2, &gCupPanels.cursor.node);
        CupPanel_DrawCursor(5, &gCupPanels.cursor.node);
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["commands"] = static_cast<double>(gDlCursor - frame.start);
}
BENCHMARK(BM_CupSelectPanelsFrame);

} // namespace
