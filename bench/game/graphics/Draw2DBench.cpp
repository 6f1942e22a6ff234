// The 2D drawing's hot calls: a clipped textured rectangle, a message looked up and expanded, and an
// image group asked for again once it is loaded.

#include "game/graphics/AssetSet.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/graphics/TexturedRects.h"

#include "orro/interpreter/RenderTargets.h"

#include "support/GameGraphicsData.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct BenchHeap {
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(8 * 1024 * 1024);
    BenchHeap() { Heap_Init(buffer.data(), buffer.data() + buffer.size()); }
    ~BenchHeap() {
        Assets_ResetForTests();
        Screen_ResetForTests();
        Handle_ResetForTests();
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
    }
};

// An archive of `count` entries whose entry n is the file, loaded on the heap as the set's archives
// leave their entries: found again by handle.
AssetArchive* ArchiveWithLoadedEntry(std::uint32_t count, std::uint32_t n, const KorvaneTest::Bytes& file) {
    auto* archive = static_cast<AssetArchive*>(Heap_Alloc(16 + 16 * count, 0));
    std::memset(archive, 0, 16 + 16 * count);
    archive->count = count;
    void* data = Heap_Alloc(static_cast<std::uint32_t>(file.size()), 0);
    std::memcpy(data, file.data(), file.size());
    archive->entries[n].handle = Handle_Register(data);
    return archive;
}

void BM_DrawTexRectClipped(benchmark::State& state) {
    BenchHeap heap;
    Gfx_CreateDynamicBuffers(0x40000, 1);
    FrameImage target{0, FRAME_IMAGE_16BIT, 320, 240, nullptr, nullptr};
    Gfx_SetRenderTarget(&gDlCursor, &target);
    Gfx_SetScissor(&gDlCursor, 16, 16, 288, 208);
    DisplayCommand* const start = gDlCursor;
    int i = 0;
    for (auto _ : state) {
        // Cut on the left and at the top, mirrored every other time.
        Gfx_DrawTexRect(8 + (i & 7), 10, 64, 32, 0, 0, (i & 1) != 0 ? 0xFC00 : 1024, 1024, 0);
        if (++i == 4096) {
            benchmark::DoNotOptimize(gDlCursor);
            gDlCursor = start;
            i = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawTexRectClipped);

void BM_MessageGetAndExpand40(benchmark::State& state) {
    BenchHeap heap;
    AssetSet* set = Assets_Init(0);
    std::strcpy(gMessageNumberFormat, "%d");
    // 40 characters once expanded, three placeholders.
    const char* text = "Round #01: #10 against #11, good luck!";
    set->archives[ASSET_ARCHIVE_MESSAGES] = ArchiveWithLoadedEntry(40, 21, KorvaneTest::MessageTableFile({"x", text}));
    Message_SetArgNumber(1, 3);
    Message_SetArgString(10, "Ember");
    Message_SetArgString(11, "Tidal");
    char buffer[128];
    for (auto _ : state) {
        benchmark::DoNotOptimize(Message_Expand(buffer, sizeof buffer, 21, 1));
    }
    if (std::strlen(buffer) != 40) {
        state.SkipWithError("the expanded message is not 40 characters");
    }
    std::memset(gMessageNumberFormat, 0, sizeof gMessageNumberFormat);
}
BENCHMARK(BM_MessageGetAndExpand40);

void BM_ImageLoadGroupCached(benchmark::State& state) {
    BenchHeap heap;
    AssetSet* set = Assets_Init(0);
    const KorvaneTest::Bytes group = KorvaneTest::ImageGroupFile(
        {KorvaneTest::MakeImage(32, 32, 0, 2), KorvaneTest::MakeImage(16, 16, 2, 1)});
    set->archives[ASSET_ARCHIVE_IMAGES] = ArchiveWithLoadedEntry(300, 121, group);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Image_LoadGroup(121));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImageLoadGroupCached);

} // namespace
