#pragma once

// Stand-in names made at compile time: a prefix and the entry's own number ("MON 25"), for tables
// whose real rows are game data the program does not carry. Each name is unique, upper case and
// plain Lumetta text, so lookups by name and the codecs behave as they would with the real rows.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace velodra_save::placeholder {

inline constexpr std::size_t kLongestName = 15;

template <std::size_t N>
struct NameStore {
    std::array<std::array<char, kLongestName>, N> text{};
    std::array<std::size_t, N> length{};
};

template <std::size_t N>
constexpr void PutName(NameStore<N>& store, std::size_t i, std::string_view name) {
    // Overlong stand-ins fail the constant evaluation instead of being cut.
    if (name.size() > kLongestName) {
        throw "stand-in name too long";
    }
    std::copy(name.begin(), name.end(), store.text[i].begin());
    store.length[i] = name.size();
}

// Entry i is prefix + i where named(i) holds, else empty.
template <std::size_t N, typename Named>
constexpr NameStore<N> NumberedNames(std::string_view prefix, Named named) {
    NameStore<N> store;
    for (std::size_t i = 0; i < N; ++i) {
        if (!named(i)) {
            continue;
        }
        // Prefix and digits are built in room enough for both; PutName refuses what is too long.
        std::array<char, kLongestName + 20> text{};
        std::size_t at = prefix.copy(text.data(), kLongestName + 1);
        char digits[20] = {};
        std::size_t count = 0;
        for (std::size_t value = i; count == 0 || value != 0; value /= 10) {
            digits[count++] = static_cast<char>('0' + value % 10);
        }
        while (count != 0) {
            text[at++] = digits[--count];
        }
        PutName(store, i, std::string_view(text.data(), at));
    }
    return store;
}

// The store with `name` at every entry where chosen(i) holds.
template <std::size_t N, typename Chosen>
constexpr NameStore<N> WithName(NameStore<N> store, Chosen chosen, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (chosen(i)) {
            PutName(store, i, name);
        }
    }
    return store;
}

// Views into a store of static storage duration.
template <std::size_t N>
constexpr std::array<std::string_view, N> Views(const NameStore<N>& store) {
    std::array<std::string_view, N> views{};
    for (std::size_t i = 0; i < N; ++i) {
        views[i] = std::string_view(store.text[i].data(), store.length[i]);
    }
    return views;
}

} // namespace velodra_save::placeholder
