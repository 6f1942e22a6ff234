#pragma once

#include "kit/resource/ResourceIdentifier.h"
#include "kit/resource/Stream.h"

#include <cstdint>

namespace Kit {

enum class ResourceFormat : std::int32_t {
    Binary = 0,
    XML = 1,
};

// The description of a resource file. A record made directly has every field zero; the resource
// loader starts its descriptions from MakeDefault.
struct ResourceInitData {
    // Version -1, id 0xDEADBEEFDEADBEEF, everything else zero.
    static ResourceInitData MakeDefault(const ResourceIdentifier& identifier);

    ResourceIdentifier Identifier;
    Endianness ByteOrder = Endianness::Little;
    // Four-character code, first character in the most significant byte.
    std::uint32_t Type = 0;
    std::int32_t Version = 0;
    std::uint64_t Id = 0;
    bool IsCustom = false;
    ResourceFormat Format = ResourceFormat::Binary;
};

} // namespace Kit
