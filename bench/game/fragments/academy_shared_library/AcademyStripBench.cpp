// The academy's larger pictures and bursts as a page's frame draws them: the draw event of a 320 x
// 240 strip image scaled by 1.3, and three running bursts.

#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/academy_shared_library/AcademyLibrary.h"
#include "game/fragments/academy_shared_library/AcademyMarkers.h"
#include "game/fragments/academy_shared_library/AcademyStripImage.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/UiNodes.h"

#include "orro/interpreter/RenderTargets.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint16_t kGroup = 40;
constexpr std::uint16_t kWidth = 320, kHeight = 240;

// Writes the most significant byte first whatever the host's order: 16 becomes 00 00 00 10.
void PutBe32(std::uint8_t* at, std::uint32_t v) {
    at[0] = static_cast<std::uint8_t>(v >> 24);
    at[1] = static_cast<std::uint8_t>(v >> 16);
    at[2] = static_cast<std::uint8_t>(v >> 8);
    at[3] = static_cast<std::uint8_t>(v);
}

// A heap, the display-list buffers over a 640 x 480 target, and an image group of one 320 x 240
// 16-bit picture loaded into the current asset set.
struct StripBenchFrame {
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(4 * 1024 * 1024);
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    DisplayCommand* start = nullptr;

    // The heap is set up first because the archive and the image file below are allocated from it.
    StripBenchFrame() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        Gfx_CreateDynamicBuffers(0x40000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        gSystemPool = Pool_Create(0x2000, 0);
        AssetSet* set = Assets_Init(0);
        // A 16-byte header and 16 bytes for each entry. Entry 40 must exist, so there are 41
        // entries and 16 + 16 * 41 = 672 bytes.
        const std::uint32_t archiveBytes = 16 + 16 * (kGroup + 1);
        auto* archive = static_cast<AssetArchive*>(Heap_Alloc(archiveBytes, 0));
        // Zeroing leaves the entries before kGroup without a handle; only the last one is filled
        // in below.
        std::memset(archive, 0, archiveBytes);
        archive->count = kGroup + 1;
        set->archives[ASSET_ARCHIVE_IMAGES] = archive;
        // One image: its record (host order) at 8, its pixels from 16.
        const std::uint32_t bytes = 16 + kWidth * kHeight * 2;
        auto* file = static_cast<std::uint8_t*>(Heap_Alloc(bytes, 0));
        // Fills the whole file, after which the header and the record overwrite the first bytes
        // and the pixels keep 0x5A.
        std::memset(file, 0x5A, bytes);
        // The two header words are big-endian, unlike the record after them. That record has 8
        // bytes of room before the pixels begin at 16.
        PutBe32(file, 1);
        PutBe32(file + 4, 16);
        const ImageRecord record{kWidth, kHeight, 0, 2, 0};
        std::memcpy(file + 8, &record, sizeof record);
        archive->entries[kGroup].handle = Handle_Register(file);
        // Taken after the render target is set, so rewinding to it keeps whatever that call put in
        // the list, and the command counts leave it out.
        start = gDlCursor;
    }
    // The library, asset, handle and list state is reset while the heap memory is still there; the
    // heap's own bounds go after it.
    ~StripBenchFrame() {
        AcademyLib_ResetForTests();
        Assets_ResetForTests();
        Handle_ResetForTests();
        Gfx_ResetScissor();
        gSystemPool = nullptr;
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
    }
};

void BM_AcademyStripImageDraw320x240Scaled(benchmark::State& state) {
    StripBenchFrame frame;
    std::vector<std::uint64_t> arena(1024);
    Arena_Init(arena.data(), static_cast<std::uint32_t>(arena.size() * sizeof arena[0]));
    Arena* a = reinterpret_cast<Arena*>(arena.data());
    UiNode* root = UiNode_CreateRoot(a, nullptr);
    UiNode* node = UiNode_CreateImage(a, nullptr, UI_NAME('p', 'i', 'c', '0'), 160, 120, kWidth, kHeight, kGroup, 0,
                                      0, 0, 0, 0);
    UiNode_AddChild(root, node);
    AcademyStripImage rec{};
    // The node is found by its name under the root, so it has to be added to the tree before this
    // call.
    AcademyLib_BindNodeCopy(root, UI_NAME('p', 'i', 'c', '0'), &rec);
    // Set after the bind, since the bind fills in the record.
    rec.scaleX = rec.scaleY = 1.3f;
    // The record starts zeroed, so this also catches a bind that did not find the node. The
    // picture's 153600 bytes over 40 strips come to 3840 bytes each.
    if (rec.strips != 40) {
        state.SkipWithError("the picture was not split into its 40 strips");
        return;
    }
    for (auto _ : state) {
        gDlCursor = frame.start;
        // The draw event goes straight to the callback, so no walk over the node tree is included
        // in the time.
        AcademyLib_StripImageCallback(UI_EVENT_DRAW, node);
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["commands"] = static_cast<double>(gDlCursor - frame.start);
}
BENCHMARK(BM_AcademyStripImageDraw320x240Scaled);

void BM_AcademyDrawMarkersThreeBursts(benchmark::State& state) {
    StripBenchFrame frame;
    // The literal is 2 * pi, so 4096 steps make one full turn and entry 1024 is 1.
    for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) {
        gSineTable[i] = static_cast<float>(std::sin(6.283185307179586 * i / 4096));
    }
    // A 16 x 16 16-bit burst picture.
    struct {
        ImageRecord record{16, 16, 0, 2, 0};
        std::uint8_t pixels[16 * 16 * 2] = {};
    } picture;
    const std::uint8_t colour1[3] = {255, 200, 80}, colour2[3] = {255, 255, 255};
    // Runs before the slots get their pictures, so that it cannot undo those assignments.
    AcademyLib_InitMarkers();
    for (int i = 0; i < ACADEMY_MARKER_SLOTS; ++i) {
        gAcademyMarkers[i].picture = &picture.record;
        // The bursts are spread along one line: x is 160, 320 and 480 for the first three slots,
        // at y = 240.
        AcademyLib_AddMarker(static_cast<std::int16_t>(160 + 160 * i), 240, colour1, colour2);
    }
    for (auto _ : state) {
        // Mid-flight every time: the same work each frame.
        for (AcademyMarker& m : gAcademyMarkers) {
            m.age = 5;
        }
        gDlCursor = frame.start;
        AcademyLib_DrawMarkers();
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["commands"] = static_cast<double>(gDlCursor - frame.start);
    // The sine table is global and not covered by the frame's destructor, so it is put back to
    // zero here.
    std::memset(gSineTable, 0, sizeof gSineTable);
}
BENCHMARK(BM_AcademyDrawMarkersThreeBursts);

} // namespace
