// The game's memory at boot, before any of its threads runs.

#include "game/core/Boot.h"

#include "game/core/Dma.h"
#include "game/core/Game.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr std::uint32_t kSystemPoolSize = 0x10000;

} // namespace

extern "C" void Boot_InitMemory(void) {
    std::uint8_t* heap = Game_HeapBuffer();
    Heap_Init(heap, heap + GAME_HEAP_BUFFER_SIZE);
    Dma_InitLoaderQueue();
    gSystemPool = Pool_Create(kSystemPoolSize, 0);
    if (gSystemPool == nullptr) {
        std::fprintf(stderr, "[boot] no room for the system pool\n");
    }
}
