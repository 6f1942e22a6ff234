#pragma once

// What the language files share among themselves: the loaded language image, the lenient UTF-8
// reading of translated text, big-endian words, and the resets of each file's state for tests.

#include "port/language/Language.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Port::Language {

// The other region's image, at most one a run: loaded before the game's threads exist, and written
// once more by the asset-table patch during the game's boot.
struct LoadedLanguageRom {
    const LanguageRomRecord* record = nullptr;
    std::vector<std::uint8_t> bytes;
};
LoadedLanguageRom& LoadedRom();

inline std::uint32_t Be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

inline void PutBe32(std::uint8_t* p, std::uint32_t value) {
    p[0] = static_cast<std::uint8_t>(value >> 24);
    p[1] = static_cast<std::uint8_t>(value >> 16);
    p[2] = static_cast<std::uint8_t>(value >> 8);
    p[3] = static_cast<std::uint8_t>(value);
}

// The non-empty pieces of a list separated by `separator`.
inline std::vector<std::string> SplitList(std::string_view list, char separator) {
    std::vector<std::string> pieces;
    std::size_t at = 0;
    while (at <= list.size()) {
        std::size_t end = list.find(separator, at);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        if (end > at) {
            pieces.emplace_back(list.substr(at, end - at));
        }
        at = end + 1;
    }
    return pieces;
}

// A UTF-8 lead byte from 0xC0: the sequence's length in bytes and the payload bits it carries.
inline std::uint32_t LeadBits(std::uint8_t lead, std::size_t& length) {
    length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return lead & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
}

// One character of UTF-8 that nobody checked: a byte below 0xC0 is itself (stray continuation bytes
// too), a lead byte takes the low six bits of as many following bytes as it announces, however they
// look, and a sequence cut short by the end uses what is there. Moves `at` past the character.
inline std::uint32_t NextLenient(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    if (lead < 0xC0) {
        ++at;
        return lead;
    }
    std::size_t length = 0;
    std::uint32_t code = LeadBits(lead, length);
    std::size_t i = 1;
    for (; i < length && at + i < text.size(); ++i) {
        code = code << 6 | (static_cast<std::uint8_t>(text[at + i]) & 0x3Fu);
    }
    at += length;
    return code;
}

// The value of a hexadecimal digit of either case, else -1.
inline int HexDigit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The translation table's escape at `at`: a backslash, x and two hexadecimal digits stand for the
// byte they give. False (and `byte` untouched) when the text there is no such escape.
inline bool EscapeAt(std::string_view text, std::size_t at, std::uint8_t& byte) {
    const auto hex = HexDigit;
    if (at + 3 >= text.size() || text[at] != '\\' || text[at + 1] != 'x' || hex(text[at + 2]) < 0 ||
        hex(text[at + 3]) < 0) {
        return false;
    }
    byte = static_cast<std::uint8_t>(hex(text[at + 2]) << 4 | hex(text[at + 3]));
    return true;
}

// The US text archive's strings of a group (each up to its zero byte), empty while the US image has
// no archive the port can read.
std::vector<std::string> UsGroupStrings(std::uint32_t group);
// Whether the translation table is loaded, so that its name lists can be sorted.
bool NameStoreLoaded();

// Points the game's handheld character table pointer at the table, when both lift.
void PointHandheldTableAt(void* table);

// The extension-pair table: cleared and filled by Lang_SetTextLanguage. Registering returns false
// when the table was full and the character had to be left out.
void ClearExtendedChars();
bool RegisterExtendedChar(std::uint32_t codePoint);

void ResetRomsForTests();
void ResetSetupForTests();
void ResetTranslationForTests();
void ResetExtendedCharsForTests();
void ResetNameOrdersForTests();
void ResetAnnouncerForTests();

} // namespace Port::Language
