#pragma once

// Reading the animation records and their tables in either byte order: console data inside a
// relocatable blob is big-endian, data the host converted is in host order. The test is made per
// record, and what a record names is read in the record's order.

#include "game/graphics/Animation.h"
#include "game/graphics/Objects.h"
#include "game/core/Segments.h"

#include "../core/BigEndian.h"

#include "port/runtime/CodeAddresses.h"

#include <cstdint>
#include <cstring>

namespace Game::AnimData {

inline bool IsConsoleOrder(const void* record) {
    return record != nullptr && Port_VblobContains(record);
}

inline std::uint16_t U16(const void* base, std::size_t offset, bool consoleOrder) {
    const auto* p = static_cast<const std::uint8_t*>(base) + offset;
    if (consoleOrder) {
        return ReadBe16(p);
    }
    std::uint16_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline std::uint32_t U32(const void* base, std::size_t offset, bool consoleOrder) {
    const auto* p = static_cast<const std::uint8_t*>(base) + offset;
    if (consoleOrder) {
        return ReadBe32(p);
    }
    std::uint32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A host pointer for a console address (or a host pointer); null for 0 or what nothing maps.
inline const void* HostData(std::uint64_t address) {
    const std::uint64_t host = address != 0 ? Addr_ToHost(address) : 0;
    return host > 0xFFFFFFFFull ? reinterpret_cast<const void*>(static_cast<std::uintptr_t>(host)) : nullptr;
}

// The fields both record kinds share, at the same offsets.
struct Head {
    std::uint16_t flags;
    std::uint16_t firstFrame;
    std::uint16_t loopFrame;
    std::uint16_t count; // channels or tracks
    std::uint16_t frameCount;
};

inline Head ReadHead(const void* record, bool consoleOrder) {
    return {U16(record, 0, consoleOrder), U16(record, 4, consoleOrder), U16(record, 6, consoleOrder),
            U16(record, 8, consoleOrder), U16(record, 10, consoleOrder)};
}

// Entry n of the header's animation (or texture-animation) list, from the host form the loaders
// build or the console form blob code returns; false for a missing header or an entry beyond the
// count.
inline bool HeaderListEntry(const void* header, bool texture, std::int32_t n, std::uint64_t* entry) {
    if (header == nullptr || n < 0) {
        return false;
    }
    if (Port_VblobContains(header)) {
        const auto* h = static_cast<const std::uint8_t*>(header);
        const std::int32_t count = texture ? h[5] : h[4];
        if (n >= count) {
            return false;
        }
        const std::uint32_t list = Game::ReadBe32(
            h + (texture ? MODEL_HEADER_CONSOLE_TEX_ANIMATIONS : MODEL_HEADER_CONSOLE_ANIMATIONS));
        const void* words = HostData(list);
        if (words == nullptr) {
            return false;
        }
        *entry = U32(words, 4 * static_cast<std::size_t>(n), Port_VblobContains(words));
        return true;
    }
    const auto* h = static_cast<const ModelHeader*>(header);
    const std::int32_t count = texture ? h->texAnimCount : h->animCount;
    const std::uint64_t* list = texture ? h->texAnimations : h->animations;
    if (n >= count || list == nullptr) {
        return false;
    }
    *entry = list[n];
    return true;
}

// Entry n of the object's model header list, started with play(entry); -1 stops. 1 when started.
template <typename Stop, typename Play>
std::int32_t StartHeaderEntry(SceneObject* object, std::int32_t n, bool texture, Stop stop, Play play) {
    if (object == nullptr) {
        return 0;
    }
    if (n == -1) {
        stop(object);
        return 0;
    }
    std::uint64_t entry = 0;
    if (!HeaderListEntry(Obj_GetModelHeader(object, 0), texture, n, &entry)) {
        return 0;
    }
    play(entry);
    return 1;
}

} // namespace Game::AnimData
