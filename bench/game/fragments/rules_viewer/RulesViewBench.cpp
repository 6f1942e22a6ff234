/*
 * Times one frame of the rule viewer's grid while it scrolls by a row. A fixture points the
 * viewer's global state at its own rules and window, fills the row order and ring, and keeps the
 * command position; the bench then rewinds to that position, sets a scroll target, steps and
 * draws. Since the viewer's state is global, only one fixture may exist at a time.
 */
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/rules_viewer/RulesViewer.h"

#include "orro/interpreter/RenderTargets.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// The grid shown at rest with the window of the lifted data's usual size.
struct GridFrame {
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(1024 * 1024);
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    BattleRules rules{};
    DisplayCommand* start = nullptr;

    GridFrame() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        RulesView_ResetForTests();
        Gfx_CreateDynamicBuffers(0x10000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        for (std::uint8_t& b : rules.allowedSpecies) {
            b = 0xAA;
        }
        gRulesViewData.rects[1] = {40, 60, 560, 360};
        RulesViewState& view = gRulesView;
        // The view keeps a pointer to this object's rules, so the fixture must stay where it was
        // built.
        view.rules = &rules;
        view.window = gRulesViewData.rects[1];
        view.state = RULES_VIEW_GRID;
        RulesView_FillOrder(&view, 0);
        for (std::int32_t r = 0; r < RULES_VIEW_RING; ++r) {
            // Both indices are r: ring record r starts out holding row r.
            RulesView_FillRow(&view, r, r);
        }
        start = gDlCursor;
    }
    ~GridFrame() {
        // Runs while heap, target and rules still exist, since members are destroyed after this
        // body.
        RulesView_ResetForTests();
        Gfx_ResetScissor();
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
    }
};

// Down one row and back up on alternate frames: each frame refills one ring record, whose six
// pictures load when it is drawn.
void BM_RulesViewGridScrollFrame(benchmark::State& state) {
    GridFrame frame;
    RulesViewState& view = gRulesView;
    std::uint32_t loads = 0;
    bool down = true;
    for (auto _ : state) {
        gDlCursor = frame.start;
        view.scrollTarget = static_cast<std::int16_t>(down ? RULES_VIEW_ROW_PIXELS : 0);
        view.easing = 1;
        down = !down;
        const std::uint32_t before = view.pictureLoads;
        RulesView_ScrollStep(&view);
        RulesView_Draw(&view);
        // Overwritten on each pass, so the counter reports the last frame's loads, not a sum.
        loads = view.pictureLoads - before;
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["picture_loads"] = loads;
    state.counters["commands"] = static_cast<double>(gDlCursor - frame.start);
}
BENCHMARK(BM_RulesViewGridScrollFrame);

} // namespace
