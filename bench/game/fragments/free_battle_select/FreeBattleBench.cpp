/*
 * Times one frame of the arena menu: the masks are updated, then the arena list is drawn into a
 * fixed rectangle. The setup fills the global context by hand, and each pass rewinds the command
 * cursor before drawing. The heap is a local vector, so the globals that refer to it are cleared
 * before the function returns.
 */
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/free_battle_select/FreeBattleSelect.h"

#include "orro/interpreter/RenderTargets.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// A full arena list at state 7, scrolled half way, drawn into a widget without records of its own.
void BM_FreeBattleArenaMenuFrame(benchmark::State& state) {
    std::vector<std::uint8_t> heap(4 * 1024 * 1024);
    Heap_Init(heap.data(), heap.data() + heap.size());
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    Gfx_CreateDynamicBuffers(0x40000, 1);
    Gfx_SetRenderTarget(&gDlCursor, &target);
    DisplayCommand* start = gDlCursor;
    FreeBattle_ResetForTests();
    FreeBattleContext& c = gFreeBattle;
    c.arenaCount = FREE_BATTLE_ARENA_SLOTS;
    // Slot i holds arena i, so the list has no empty entries or duplicates.
    for (std::int32_t i = 0; i < FREE_BATTLE_ARENA_SLOTS; ++i) c.arenaList[i] = static_cast<std::uint8_t>(i);
    // The three states agree, so no change from one to another is under way.
    c.screen.drawn = c.screen.target = c.screen.shown = 7;
    c.screen.alpha = 1.0f;
    c.values[5] = 2;
    c.values[6] = 5;
    c.values[7] = 10;
    c.values[4] = 4;
    Widget widget{};
    const UiRect rect{40, 60, 360, 360};
    for (auto _ : state) {
        gDlCursor = start;
        FreeBattle_UpdateMasks(&c);
        FreeBattle_DrawArenaList(&widget, &c.screen, &rect);
        benchmark::DoNotOptimize(c.masks);
        benchmark::DoNotOptimize(gDlCursor);
    }
    // Read before the cleanup below, which sets the cursor to null.
    state.counters["commands"] = static_cast<double>(gDlCursor - start);
    FreeBattle_ResetForTests();
    Gfx_ResetScissor();
    gDlBuffers = DlBufferPair{};
    gDlCursor = nullptr;
    Heap_Init(nullptr, nullptr);
    Orro::ResetRenderTargetQueueForTests();
}
BENCHMARK(BM_FreeBattleArenaMenuFrame);

} // namespace
