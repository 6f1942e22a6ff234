/*
 * Times one frame of the rule editor's windows, animation and drawing together, with the species
 * grid open. The setup fills the editor's global state by hand and takes the command position once
 * the render target is set; each pass then rewinds to it, animates and draws. The heap and target
 * are locals, so the globals that may point into them are cleared before the function returns.
 */
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/rules_editor/RulesEditor.h"

#include "orro/interpreter/RenderTargets.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Every window shown, the species grid open on a rule set with every other species allowed.
void BM_RulesEditGridFrame(benchmark::State& state) {
    std::vector<std::uint8_t> heap(4 * 1024 * 1024);
    Heap_Init(heap.data(), heap.data() + heap.size());
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    Gfx_CreateDynamicBuffers(0x40000, 1);
    Gfx_SetRenderTarget(&gDlCursor, &target);
    DisplayCommand* start = gDlCursor;
    std::memset(&gRulesEditWindowData, 0, sizeof gRulesEditWindowData);
    const std::uint8_t kinds[RULES_EDIT_WINDOWS] = {0, 1, 2, 2, 2, 2, 2, 3, 4, 5, 6};
    for (int i = 0; i < RULES_EDIT_WINDOWS; ++i) {
        gRulesEditWindowData.table[i].kind = kinds[i];
        // Windows 2 to 6, the five of kind 2, get items 0 to 4; the rest get item 0.
        gRulesEditWindowData.table[i].item = static_cast<std::uint8_t>(i >= 2 && i <= 6 ? i - 2 : 0);
        gRulesEditWindowData.table[i].rect = {20, 20, 600, 440};
    }
    RulesEdit_ResetWindows();
    for (auto& w : gRulesEditWindows.windows) w.flags = RULES_WINDOW_VISIBLE;
    std::memset(&gRulesEdit, 0, sizeof gRulesEdit);
    std::memset(gRulesEdit.working.allowedSpecies, 0xAA, sizeof gRulesEdit.working.allowedSpecies);
    gRulesEdit.contentMode = 6;
    gRulesEdit.state = RULES_EDIT_GRID;
    gRulesEdit.cell = {12, 3};
    // Uses the same 10 as firstRow below; change both together.
    gRulesEdit.scrollTarget = 61 * 10;
    gRulesEdit.orderPosition = 3;
    gRulesEditGrid.firstRow = 10;
    RulesEdit_FillGrid();
    for (auto _ : state) {
        // Without the rewind, each pass would append to the buffer until it ran out.
        gDlCursor = start;
        RulesEdit_AnimateWindows();
        RulesEdit_DrawWindows();
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["commands"] = static_cast<double>(gDlCursor - start);
    Gfx_ResetScissor();
    gDlBuffers = DlBufferPair{};
    gDlCursor = nullptr;
    Heap_Init(nullptr, nullptr);
    Orro::ResetRenderTargetQueueForTests();
}
BENCHMARK(BM_RulesEditGridFrame);

} // namespace
