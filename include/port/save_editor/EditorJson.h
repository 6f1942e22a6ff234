#pragma once

// Reading the editor's documents without changing them: the JSON library's creating access would
// add members and elements to a working document that a page only looks at.

#include "port/save_codec/Document.h"

#include <cstddef>

namespace Port {

// The member's value, or null when there is none.
inline const velodra_save::Document& MemberOf(const velodra_save::Document& value, const char* key) {
    static const velodra_save::Document kNone;
    if (!value.is_object()) {
        return kNone;
    }
    const auto it = value.find(key);
    return it == value.end() ? kNone : *it;
}

// Element i of an array, or null.
inline const velodra_save::Document& ElementOf(const velodra_save::Document& value, std::size_t i) {
    static const velodra_save::Document kNone;
    return value.is_array() && i < value.size() ? value[i] : kNone;
}

// The size every count of the editor uses: null 0, an array or object its elements, else 1.
inline int SizeOf(const velodra_save::Document& value) {
    return static_cast<int>(value.size());
}

} // namespace Port
