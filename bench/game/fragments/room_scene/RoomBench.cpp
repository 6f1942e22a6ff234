/*
 * Times one frame of the room's grid screen after it has settled. RoomFrame points the game's
 * global tables at its own heap, images and items, fills the room state, and runs thirty frames
 * before anything is measured. The benchmark then repeats that same frame, which rewinds both ends
 * of the display buffer before updating and drawing. On destruction the globals are reset, so
 * nothing is left pointing into the fixture's storage.
 */
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/fragments/room_scene/RoomScene.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t kRoomListBytes = 0x31000;

// An image's record with its pixels right behind it. The 64 * 40 = 2560 pixels are enough for the
// largest size used below, 64 x 38 = 2432.
struct BenchImage {
    ImageRecord record;
    std::uint16_t pixels[64 * 40];
};

std::int32_t BenchRetrace() { return 1; }
std::int32_t BenchHz() { return 60; }

// The room in its grid mode over synthetic images and twelve owned decorations at spot 2.
struct RoomFrame {
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(4 * 1024 * 1024);
    alignas(16) std::array<std::uint8_t, 1 << 14> arena{};
    std::array<BenchImage, ROOM_IMAGES> images{};
    std::vector<RoomItem> items = std::vector<RoomItem>(12);
    UiDirtyRectList* list = nullptr;
    DisplayCommand* start = nullptr;
    std::uint8_t* top = nullptr;

    RoomFrame() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        Room_ResetForTests();
        UiLib_SetFrameSourceForTests(BenchRetrace, BenchHz);
        Gfx_CreateDynamicBuffers(kRoomListBytes, 0);
        for (std::int32_t i = 0; i < ROOM_IMAGES; ++i) {
            images[i].record = ImageRecord{16, 12, 0, 2, 0};
            gRoomImages[i] = &images[i].record;
        }
        // These two replace the 16 x 12 record that the loop gave to all images, so they have to
        // come after it.
        images[ROOM_IMAGE_TOP_BAR].record = ImageRecord{64, 38, 0, 2, 0};
        images[ROOM_IMAGE_PANEL].record = ImageRecord{64, 1, 0, 2, 0};
        for (std::size_t k = 0; k < items.size(); ++k) {
            items[k] = RoomItem{static_cast<std::int16_t>(k), 0, 0, 0, 0, 0};
        }
        gRoomData.spots[2].items = items.data();
        gRoomData.spots[2].count = static_cast<std::uint16_t>(items.size());
        RoomState& s = gRoomState;
        for (std::int32_t k = 0; k < 12; ++k) {
            s.owned[k] = static_cast<std::int16_t>(k);
        }
        // Closes the list behind its twelve entries; the count for spot 2 is set to match.
        s.owned[12] = -1;
        s.ownedCount[2] = 12;
        // Current and previous values are set alike here and below, so comparing them shows no
        // change of spot or mode.
        s.spot = s.previousSpot = 2;
        s.mode = s.previousMode = s.panelMode = ROOM_MODE_GRID;
        s.panelTimer = 10.0f;
        s.cursor = s.shownCursor = 7;
        s.hour = 12;
        Arena_Init(arena.data(), static_cast<std::uint32_t>(arena.size()));
        list = UiLib_CreateDirtyRects(reinterpret_cast<Arena*>(arena.data()), 0, 16);
        PadStatePtrs[0] = &gPadStates[0];
        start = gDlCursor;
        top = gDlBuffers.top;
        // Past the frames in which every element is still new to one of the framebuffers.
        for (int i = 0; i < 30; ++i) {
            Frame();
        }
    }
    // The body runs before the members are destroyed, so the globals let go of heap, images and
    // items while these still exist.
    ~RoomFrame() {
        UiLib_ResetForTests();
        Room_ResetForTests();
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        Heap_Init(nullptr, nullptr);
    }

    // Used both to warm up and to measure. The update adds to the dirty list between its begin and
    // its resolve, and drawing comes last because it takes the resolved list.
    void Frame() {
        gDlCursor = start;
        gDlBuffers.top = top;
        UiLib_BeginDirtyFrame(list);
        Room_Update(&gRoomState, list);
        UiLib_ResolveDirtyRects(list);
        Room_SpinHighlight(&gRoomObjects);
        Room_SyncObjects(&gRoomState, &gRoomObjects, &gRoomAssets);
        Room_Draw(&gRoomState, list);
    }
};

void BM_RoomSteadyFrame(benchmark::State& state) {
    // Local rather than static: each call builds a fresh room, with its warm-up frames outside the
    // timing.
    RoomFrame frame;
    std::uint32_t bytes = 0;
    for (auto _ : state) {
        frame.Frame();
        benchmark::DoNotOptimize(gDlCursor);
        // The buffer is used from both ends: commands grow up from start, while other data is
        // taken down from top. The frame's size is the sum of the two.
        bytes = static_cast<std::uint32_t>(reinterpret_cast<std::uint8_t*>(gDlCursor) -
                                           reinterpret_cast<std::uint8_t*>(frame.start)) +
                static_cast<std::uint32_t>(frame.top - gDlBuffers.top);
    }
    state.counters["commands"] = static_cast<double>(gDlCursor - frame.start);
    state.counters["bytes"] = bytes;
    state.counters["of_buffer"] = static_cast<double>(bytes) / (2.0 * kRoomListBytes);
}
BENCHMARK(BM_RoomSteadyFrame);

} // namespace
