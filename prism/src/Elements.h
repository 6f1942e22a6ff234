#pragma once

#include "prism/Value.h"

#include <cstdint>
#include <type_traits>

namespace prism::detail {

// Element `index` of the flat storage: bytes read as 0..255, floats as floats.
template <typename T>
Value ElementAt(const ArrayView<T>& array, uint64_t index) {
    if constexpr (std::is_same_v<T, float>) {
        return Value(array.data[index]);
    } else {
        return Value(static_cast<int32_t>(array.data[index]));
    }
}

} // namespace prism::detail
