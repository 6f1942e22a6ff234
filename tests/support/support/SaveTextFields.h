#pragma once

// Name fields of the saves' two character sets as tests and fuzz seeds build them: the telling
// shapes a decoder meets (padding other than zeros, no terminator, a terminator before characters,
// the player byte, bytes without a character). Header-only.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace KorvaneTest {

struct SaveTextField {
    std::string name;
    bool lumoCharset = true;
    std::vector<std::uint8_t> bytes;
};

// `bytes`, then `pad` up to `length`.
inline std::vector<std::uint8_t> PaddedField(std::initializer_list<std::uint8_t> bytes, std::size_t length,
                                             std::uint8_t pad) {
    std::vector<std::uint8_t> field(bytes);
    field.resize(length, pad);
    return field;
}

inline std::vector<SaveTextField> SaveTextFieldCases() {
    return {
        {"lumo-abc", true, PaddedField({0x80, 0x81, 0x82, 0x50}, 11, 0x00)},
        {"lumo-fill-50", true, PaddedField({0x80, 0x81, 0x82}, 11, 0x50)},
        {"lumo-no-terminator", true, PaddedField({}, 11, 0x8B)},
        {"lumo-zeros", true, PaddedField({}, 11, 0x00)},
        {"lumo-terminator-first", true, PaddedField({0x80, 0x50, 0x81}, 11, 0x00)},
        {"lumo-player", true, PaddedField({0x5D, 0xE7, 0x50}, 11, 0x00)},
        {"lumo-glyphs", true, PaddedField({0xE1, 0xE2, 0xEF, 0xF5, 0x7F, 0xF1, 0xBE, 0x3C, 0x50}, 16, 0x00)},
        {"lumo-empty-field", true, {}},
        {"latin1-signs", false, PaddedField({0xA9, 0xBC, 0xBD, 0xBE, 0x3C, 0xE9, 0x00}, 11, 0x00)},
        {"latin1-no-terminator", false, PaddedField({}, 11, 0x41)},
        {"latin1-after-terminator", false, PaddedField({0x41, 0x00, 0x42}, 11, 0x00)},
    };
}

} // namespace KorvaneTest
