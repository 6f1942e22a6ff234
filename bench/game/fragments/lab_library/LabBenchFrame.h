#pragma once

// What the Lab library's benchmarks draw into.

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/lab_library/LabData.h"

#include "orro/interpreter/RenderTargets.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneBench {

// A heap with the display-list buffers and a 640 x 480 render target.
struct BenchFrame {
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(2 * 1024 * 1024);
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    DisplayCommand* start = nullptr;
    BenchFrame() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        Gfx_CreateDynamicBuffers(0x40000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        start = gDlCursor;
    }
    ~BenchFrame() {
        LabLib_ResetForTests();
        Gfx_ResetScissor();
        Screen_ResetForTests();
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
    }
};

// A 16-bit image record with room for its pixels behind it.
struct OwnImage {
    std::vector<std::uint8_t> bytes;
    OwnImage(std::uint16_t width, std::uint16_t height) : bytes(8 + std::size_t{width} * height * 2) {
        const ImageRecord record{width, height, 0, 2, 0};
        std::memcpy(bytes.data(), &record, sizeof record);
    }
    ImageRecord* Get() { return reinterpret_cast<ImageRecord*>(bytes.data()); }
};

} // namespace KorvaneBench
