#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

// Integer fields read from the JSON documents users write (".meta" descriptions, archive manifests).
namespace Kit::JsonInteger {

// Integers and booleans convert as the JSON library converts them. A floating-point number is
// truncated toward zero and must then fit the field: converting one that does not is undefined, so
// it fails like a value of the wrong type.
template <typename T>
T Get(const nlohmann::json& value) {
    static_assert(std::is_integral_v<T> && sizeof(T) <= 4, "the range test is exact for 32-bit fields");
    if (value.is_number_float()) {
        const double truncated = std::trunc(value.get<double>());
        if (!(truncated >= static_cast<double>(std::numeric_limits<T>::min()) &&
              truncated <= static_cast<double>(std::numeric_limits<T>::max()))) {
            throw nlohmann::json::out_of_range::create(
                406, "number " + value.dump() + " does not fit an integer field", &value);
        }
        return static_cast<T>(truncated);
    }
    return value.get<T>();
}

// As the library's value(key, fallback), with Get's conversion.
template <typename T>
T Value(const nlohmann::json& object, const char* key, T fallback) {
    if (!object.is_object()) {
        return object.value(key, fallback); // the library's own error for a document of another kind
    }
    const auto it = object.find(key);
    return it == object.end() ? fallback : Get<T>(*it);
}

} // namespace Kit::JsonInteger
