/*
 * Times an event select frame in two forms, partial and full redraw. PanelsFrame builds the panels
 * on a heap and command buffer of its own and forces them to their shown state. Run then sets the
 * redraw count, updates and draws on each pass. The globals point into PanelsFrame, whose
 * destructor resets them before its members are freed.
 */
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/event_select/EventSelect.h"

#include "orro/interpreter/RenderTargets.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Every panel built and shown, the heap and display-list buffers of the test's own.
struct PanelsFrame {
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(4 * 1024 * 1024);
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    EventRecord request{};
    DisplayCommand* start = nullptr;

    PanelsFrame() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        EventSelect_ResetForTests();
        Gfx_CreateDynamicBuffers(0x40000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        gEventSelect.request = &request;
        gEventSelect.buttonVisible[0] = gEventSelect.buttonVisible[1] = gEventSelect.buttonVisible[2] = 1;
        gEventPanels.active = 1;
        EventSelect_BuildPanels();
        // Entries of kind 0 are unused and skipped. The others are put at offset 0 in the shown
        // state, so the timed frames have no panels still on their way in.
        for (EventPanel& p : gEventPanels.pool) {
            if (p.kind == 0) continue;
            p.state = EVENT_SHOWN;
            p.offset = {0, 0};
            if (p.kind == EVENT_PANEL_PARTY) p.data.party.memberCount = 6;
        }
        start = gDlCursor;
    }
    ~PanelsFrame() {
        EventSelect_ResetForTests();
        Gfx_ResetScissor();
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
    }
};

void Run(benchmark::State& state, std::int16_t fullFrames) {
    PanelsFrame frame;
    for (auto _ : state) {
        gDlCursor = frame.start;
        // Set on each pass, so a count that runs down while drawing cannot turn a full frame into
        // a partial one. The callers pass 0 for partial and -1 for full.
        EventRedraw_SetFull(fullFrames);
        EventSelect_Update();
        EventSelect_Draw();
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["commands"] = static_cast<double>(gDlCursor - frame.start);
}

void BM_EventSelectPartialFrame(benchmark::State& state) { Run(state, 0); }
BENCHMARK(BM_EventSelectPartialFrame);

void BM_EventSelectFullFrame(benchmark::State& state) { Run(state, -1); }
BENCHMARK(BM_EventSelectFullFrame);

} // namespace
