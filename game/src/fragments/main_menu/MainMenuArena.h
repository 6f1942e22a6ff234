#pragma once

// The menu builds its trees in an arena over all the free heap, which then keeps only what they
// used (Arena_ShrinkToFit).

#include "game/core/Heap.h"
#include "game/core/Pools.h"

#include <cstdint>

namespace MainMenuDetail {

// All free heap but a margin for the block header, on 16 bytes; null when there is none.
inline Arena* FreeHeapArena() {
    const std::int32_t free = Heap_GetFreeBytes() - 64;
    return free > 0 ? Arena_Create(static_cast<std::uint32_t>(free) & ~15u, 0) : nullptr;
}

} // namespace MainMenuDetail
