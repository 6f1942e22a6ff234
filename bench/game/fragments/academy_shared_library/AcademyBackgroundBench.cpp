// The academy's background restore as a page's frame asks for it: the whole 640 x 480 screen after
// a change, and the rectangles of 20 panels on a frame that only animates inside them.

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyLibrary.h"
#include "game/graphics/UiNodes.h"

#include "orro/interpreter/RenderTargets.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Owns the heap, the background tiles and the display-list buffers of one benchmark, and remembers
// where the list starts so that each pass can be written from the same place.
struct BenchFrame {
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(4 * 1024 * 1024);
    std::vector<std::uint8_t> background =
        std::vector<std::uint8_t>(300 * ACADEMY_BACKGROUND_TILE_BYTES, 0x42);
    DisplayCommand* start = nullptr;

    BenchFrame() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        Gfx_CreateDynamicBuffers(0x40000, 1);
        start = gDlCursor;
    }
    // The global list pointers are cleared and the heap's bounds dropped before the vectors
    // release their memory.
    ~BenchFrame() {
        AcademyLib_ResetForTests();
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
    }
};

void BM_AcademyDrawBackgroundRectFullScreen(benchmark::State& state) {
    BenchFrame frame;
    for (auto _ : state) {
        // Without this rewind each pass would append to the last one and run past the end of the
        // buffer.
        gDlCursor = frame.start;
        AcademyLib_DrawBackgroundRect(frame.background.data(), 0, 0, ACADEMY_SCREEN_WIDTH,
                                      ACADEMY_SCREEN_HEIGHT);
        benchmark::DoNotOptimize(gDlCursor);
    }
    // The cursor was rewound before the last pass, so the difference is the command count of one
    // pass, not of the whole run.
    state.counters["commands"] = static_cast<double>(gDlCursor - frame.start);
}
BENCHMARK(BM_AcademyDrawBackgroundRectFullScreen);

void BM_AcademyRestorePanels20(benchmark::State& state) {
    BenchFrame frame;
    // 64-bit elements give the arena 8-byte alignment; 8192 of them make 65536 bytes. The Arena
    // object itself sits at the start of this buffer.
    std::vector<std::uint64_t> arena(8192);
    Arena_Init(arena.data(), static_cast<std::uint32_t>(arena.size() * sizeof arena[0]));
    Arena* a = reinterpret_cast<Arena*>(arena.data());
    UiNode* root = UiNode_CreateRoot(a, nullptr);
    // 20 panels of 96 x 48 off the tile grid, four rows of five.
    for (int i = 0; i < 20; ++i) {
        // Panel 13 is named WP13 and lies at x = 20 + 3 * 120 = 380, y = 40 + 2 * 100 = 240. The
        // last panel ends at 596 x 388, inside the screen.
        UiNode* panel = UiNode_CreateGroup(a, nullptr, UI_NAME('W', 'P', '0' + i / 10, '0' + i % 10),
                                           static_cast<std::int16_t>(20 + (i % 5) * 120),
                                           static_cast<std::int16_t>(40 + (i / 5) * 100), 96, 48);
        UiNode_AddChild(root, panel);
    }
    // Panels are collected into a global list, so it is emptied first.
    AcademyLib_ClearPanels();
    AcademyLib_CollectPanels(root);
    // A lower count would time less work than the benchmark's name says.
    if (gAcademyPanels.count != 20) {
        state.SkipWithError("the page's panels were not all collected");
        return;
    }
    for (auto _ : state) {
        gDlCursor = frame.start;
        AcademyLib_RestorePanels(frame.background.data());
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["commands"] = static_cast<double>(gDlCursor - frame.start);
}
BENCHMARK(BM_AcademyRestorePanels20);

} // namespace
