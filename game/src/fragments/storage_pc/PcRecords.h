#pragma once

// The storage PC's dialog records: cleared from the system pool, and given back with their pointer
// cleared; and a message of group 37 expanded with its arguments.

#include "game/core/Pools.h"
#include "game/graphics/Messages.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Game::StoragePc {

// Null, with a line saying so, when the pool has no room: the dialog does not open.
template <typename T>
T* MakeRecord(const char* what) {
    auto* r = static_cast<T*>(Pool_AllocSystem(sizeof(T)));
    if (r == nullptr) {
        std::fprintf(stderr, "[storage] no room for %s: it does not open\n", what);
        return nullptr;
    }
    std::memset(r, 0, sizeof(T));
    return r;
}

template <typename T>
void FreeRecord(T*& record) {
    Pool_FreeSystem(record);
    record = nullptr;
}

// The empty text when there is no such message.
inline void ExpandMessage(char* out, std::size_t size, std::int32_t group, std::int32_t index) {
    if (Message_Expand(out, static_cast<std::int32_t>(size), group, index) == nullptr) {
        out[0] = '\0';
    }
}

} // namespace Game::StoragePc
