#pragma once

// Headless game frames for benchmarks: an 8 MiB heap of the benchmark's own, the frame's
// display-list buffers, and true sine and arctangent tables in place of the cartridge's. All of it
// is forgotten again afterwards.

#include "game/core/Arctangent.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneBench {

struct FrameBenchHeap {
    std::vector<unsigned char> heap = std::vector<unsigned char>(8 << 20);

    FrameBenchHeap() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        Gfx_CreateDynamicBuffers(0x20000, 0);
        for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) {
            gSineTable[i] = static_cast<float>(std::sin(6.283185307179586 * i / 4096));
        }
        for (int i = 0; i < ATAN_TABLE_ENTRIES; ++i) {
            gAtanTable[i] =
                static_cast<std::uint16_t>(std::lround(std::atan(i / 1024.0) / 6.283185307179586 * 65536.0));
        }
    }
    ~FrameBenchHeap() {
        std::memset(gSineTable, 0, sizeof gSineTable);
        std::memset(gAtanTable, 0, sizeof gAtanTable);
        Gfx_FreeDynamicBuffers();
        Heap_Init(nullptr, nullptr);
    }
    FrameBenchHeap(const FrameBenchHeap&) = delete;
    FrameBenchHeap& operator=(const FrameBenchHeap&) = delete;
};

} // namespace KorvaneBench
