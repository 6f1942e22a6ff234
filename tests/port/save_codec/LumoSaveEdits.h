#pragma once

// What the tests of the Lumetta saves' encoders compare: where two images differ, a slice of an
// image, item lists and names to write.

#include "port/save_codec/Document.h"
#include "port/save_codec/Values.h"

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace SaveCodecTest {

// The offsets at which two images of one size differ.
inline std::vector<std::size_t> Differences(const velodra_save::Bytes& a, const velodra_save::Bytes& b) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            at.push_back(i);
        }
    }
    return at;
}

inline velodra_save::Bytes Slice(const velodra_save::Bytes& image, std::size_t at, std::size_t size) {
    return velodra_save::Bytes(image.begin() + static_cast<std::ptrdiff_t>(at),
                               image.begin() + static_cast<std::ptrdiff_t>(at + size));
}

// `count` entries of one item and quantity.
inline velodra_save::Document Items(std::size_t count, const velodra_save::Document& item = 4,
                                    const velodra_save::Document& quantity = 5) {
    velodra_save::Document items = velodra_save::Document::array();
    for (std::size_t i = 0; i < count; ++i) {
        items.push_back({{"item", item}, {"quantity", quantity}});
    }
    return items;
}

// One to seven capital letters, a name every Lumetta name field holds.
inline std::string RandomName(std::mt19937& random) {
    std::string name(1 + random() % 7, 'A');
    for (char& c : name) {
        c = static_cast<char>('A' + random() % 26);
    }
    return name;
}

} // namespace SaveCodecTest
