// The Korean code table. The Hangul syllables of first bytes 0x01..0x0A are the Korean handheld
// games' own character set and are not part of this program: only the places that fix the table's
// layout are filled in (the first four syllables and the last), so every other code of those rows
// reads as no character. Whoever has the table puts its rows here, in the same layout. First byte
// 0x0B (jamo letters, marks, fullwidth digits) is complete.

#include "port/cartlink/KoreanText.h"

namespace {

using Table = std::array<std::uint16_t, kKoreanCodeTableSize>;

constexpr std::size_t At(std::uint8_t first, std::uint8_t second) {
    return static_cast<std::size_t>(first - 1) * 256 + second;
}

constexpr Table MakeTable() {
    Table table{};
    table[At(0x01, 0x01)] = 0xAC00;
    table[At(0x01, 0x02)] = 0xAC01;
    table[At(0x01, 0x03)] = 0xAC04;
    table[At(0x01, 0x04)] = 0xAC07;
    table[At(0x0A, 0xFE)] = 0xD79D;

    constexpr std::uint16_t kConsonants[19] = {0x3131, 0x3134, 0x3137, 0x3139, 0x3141, 0x3142, 0x3145,
                                               0x3147, 0x3148, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E,
                                               0x3132, 0x3138, 0x3143, 0x3146, 0x3149};
    constexpr std::uint16_t kVowels[21] = {0x314F, 0x3151, 0x3153, 0x3155, 0x3157, 0x315B, 0x315C,
                                           0x3160, 0x3161, 0x3163, 0x3150, 0x3152, 0x3154, 0x3156,
                                           0x3158, 0x3159, 0x315A, 0x315D, 0x315E, 0x315F, 0x3162};
    constexpr std::uint16_t kMarks[13] = {0x300C, 0x300D, 0x300E, 0x300F, '(', ')', '!',
                                          '?',    '-',    '~',    0x2026, ',', '.'};
    for (std::uint8_t i = 0; i < 19; ++i) {
        table[At(0x0B, i)] = kConsonants[i];
    }
    for (std::uint8_t i = 0; i < 21; ++i) {
        table[At(0x0B, static_cast<std::uint8_t>(0x20 + i))] = kVowels[i];
    }
    table[At(0x0B, 0x3E)] = '_';
    table[At(0x0B, 0x3F)] = 0x2014;
    for (std::uint8_t i = 0; i < 13; ++i) {
        table[At(0x0B, static_cast<std::uint8_t>(0x60 + i))] = kMarks[i];
    }
    for (std::uint8_t i = 0; i < 10; ++i) {
        table[At(0x0B, static_cast<std::uint8_t>(0xF0 + i))] = static_cast<std::uint16_t>(0xFF10 + i);
    }
    table[At(0x0B, 0xFF)] = 0x3000;
    return table;
}

constexpr Table kTable = MakeTable();

} // namespace

std::span<const std::uint16_t, kKoreanCodeTableSize> port_CartlinkKoreanCodeTable() {
    return kTable;
}
