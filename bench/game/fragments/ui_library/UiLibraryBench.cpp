#include "game/core/Pools.h"
#include "game/fragments/ui_library/UiLibrary.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// One frame of a screen of 28 elements, as team entry keeps them: a chain of ten overlapping cards
// whose first animates (so the cascade runs down the chain every frame), a panel with a cursor that
// moves inside it every 16 frames (the panel repaints where the cursor was), and sixteen settled
// elements apart from each other and from the rest.
void BM_UiResolveDirtyRects28WithACascadingChain(benchmark::State& state) {
    std::vector<std::uint64_t> buffer(64 * 1024 / 8);
    Arena_Init(buffer.data(), static_cast<std::uint32_t>(buffer.size() * 8));
    auto* arena = reinterpret_cast<Arena*>(buffer.data());
    UiDirtyRectList* list = UiLib_CreateDirtyRects(arena, 1, 28);
    const std::int64_t used = arena->used;
    std::int32_t frame = 0;
    std::int64_t drawn = 0;
    const std::int64_t allocations = AllocationCount();
    for (auto _ : state) {
        UiLib_BeginDirtyFrame(list);
        for (std::int32_t i = 0; i < 10; ++i) {
            UiLib_AddDirtyRect(list, 100 + i, i == 0 ? 1 : 0, 20 + 30 * i, 40, 40, 60);
        }
        UiLib_AddDirtyRect(list, 1, 0, 380, 120, 240, 100);
        UiLib_AddDirtyRect(list, 2, 0, 400 + (frame / 16) % 2 * 100, 140, 60, 20);
        for (std::int32_t i = 0; i < 16; ++i) {
            UiLib_AddDirtyRect(list, 200 + i, 0, 10 + 38 * i, 300 + (i % 2) * 60, 30, 40);
        }
        UiLib_ResolveDirtyRects(list);
        for (const UiDirtyRect* n = list->currentList->first; n != nullptr; n = n->next) {
            drawn += UiLib_IsDirty(list, n->owner);
        }
        ++frame;
    }
    const std::int64_t allocated = AllocationCount() - allocations;
    state.counters["allocations"] = static_cast<double>(allocated);
    state.counters["drawn/frame"] = static_cast<double>(drawn) / static_cast<double>(frame);
    state.counters["arena bytes after creation"] = static_cast<double>(arena->used - used);
}
BENCHMARK(BM_UiResolveDirtyRects28WithACascadingChain);

} // namespace
