// The handle table, with an index from pointer to handle: the game registers thousands of blocks
// and looks each one up first, so the search must not walk the table.

#include "game/core/Handles.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t kIndexBits = 17;
constexpr std::uint32_t kIndexSize = 1u << kIndexBits; // twice the handles: probes stay short

struct HandleTable {
    void* pointers[HANDLE_TABLE_CELLS];
    // Handles given out so far, plus the unused cell 0.
    std::uint32_t inUse;
    // Open addressing; 0 marks an empty cell. Handles are never released, so nothing is removed.
    std::uint16_t index[kIndexSize];
};

HandleTable sTable{{}, 1, {}};

std::uint32_t IndexOf(const void* pointer) {
    const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
    return static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kIndexBits));
}

} // namespace

extern "C" {

uint32_t Handle_Register(void* pointer) {
    if (pointer == nullptr) {
        return 0;
    }
    std::uint32_t at = IndexOf(pointer);
    for (; sTable.index[at] != 0; at = (at + 1) & (kIndexSize - 1)) {
        if (sTable.pointers[sTable.index[at]] == pointer) {
            return sTable.index[at];
        }
    }
    if (sTable.inUse >= HANDLE_TABLE_CELLS) {
        return 0;
    }
    const std::uint32_t handle = sTable.inUse++;
    sTable.pointers[handle] = pointer;
    sTable.index[at] = static_cast<std::uint16_t>(handle);
    return handle;
}

void* Handle_Get(uint32_t handle) {
    return handle != 0 && handle < sTable.inUse ? sTable.pointers[handle] : nullptr;
}

void Handle_ResetForTests(void) {
    std::memset(&sTable, 0, sizeof sTable);
    sTable.inUse = 1;
}

} // extern "C"
