/*
 * Times one update and one draw of the caption library. CaptionFrame's constructor prepares the
 * globals the library works on: heap, command buffer, render target, images and slots. The
 * benchmark then rewinds the command cursor, updates and draws, over and over. The globals point
 * into the frame's members, so it has to live through the whole loop, and its destructor resets
 * them.
 */
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/caption_library/CaptionLib.h"

#include "orro/interpreter/RenderTargets.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

struct BenchImage {
    ImageRecord record;
    std::uint16_t pixels[32 * 16];
};

// Four captions shown at full width, two of them mirrored, each with an emblem.
struct CaptionFrame {
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(1024 * 1024);
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    std::array<BenchImage, CAPTION_IMAGES> images{};
    DisplayCommand* start = nullptr;

    CaptionFrame() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        CaptionLib_ResetForTests();
        Gfx_CreateDynamicBuffers(0x8000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        const std::uint16_t sizes[CAPTION_IMAGES][2] = {{16, 2}, {32, 14}, {12, 10}, {20, 16}};
        for (std::int32_t i = 0; i < CAPTION_IMAGES; ++i) {
            // gCaptionImages keeps a pointer to this record, so it is good only as long as the
            // frame lives.
            images[i].record = ImageRecord{sizes[i][0], sizes[i][1], 0, 2, 0};
            gCaptionImages[i] = &images[i].record;
        }
        gCaptionLoaded = 1;
        const std::uint8_t colour[3] = {200, 100, 50};
        for (std::int32_t n = 0; n < CAPTION_SLOTS; ++n) {
            CaptionLib_ResetSlot(&gCaptionSlots[n]);
            // Odd slots get x 640 and even ones 0, each 40 lower than the last: slot 3 is set up
            // at 640, 168.
            CaptionLib_Setup(n, (n & 1) != 0 ? 640 : 0, 48 + 40 * n, 8, "Caption", colour, colour, 1);
            CaptionLib_ShowNow(n);
        }
        start = gDlCursor;
    }
    ~CaptionFrame() {
        CaptionLib_ResetForTests();
        Gfx_ResetScissor();
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
    }
};

void BM_CaptionFourShown(benchmark::State& state) {
    CaptionFrame frame;
    for (auto _ : state) {
        // Without the rewind each pass would append to the last one's commands until the buffer
        // ran out.
        gDlCursor = frame.start;
        CaptionLib_Update();
        CaptionLib_Draw();
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["commands"] = static_cast<double>(gDlCursor - frame.start);
}
BENCHMARK(BM_CaptionFourShown);

} // namespace
