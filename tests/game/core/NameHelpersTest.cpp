/*
 * Pins down name ordering, the byte pairs made for sorting, and EUC-JP to Shift-JIS conversion
 * through small inputs with exact expected results.
 */
#include "game/core/NameHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace KorvaneTest {
namespace {

TEST(NameHelpers, NamesSortByLetterThenUpperCaseFirstThenLength) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    // Letters compare as upper case, so "[" (0x5B) sorts after "a", taken as 0x41. Case breaks a
    // tie at the first place it differs: "Abc" comes before "aBC".
    const Case cases[] = {
        {"abc", "ABC", 1}, {"AB", "ABC", -1}, {"ABC", "AB", 1},  {"ABC", "ABC", 0},
        {"", "", 0},       {"", "A", -1},     {"abd", "ABC", 1}, {"Abc", "aBC", -1},
        {"b", "a", 1},     {"[", "a", 1},     {"a", "B", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Name_Compare(c.a, c.b), c.result) << '"' << c.a << "\" vs \"" << c.b << '"';
    }
    // Only the first 128 characters count.
    const std::string longA = std::string(128, 'X') + "a";
    const std::string longB = std::string(128, 'X') + "b";
    EXPECT_EQ(Name_Compare(longA.c_str(), longB.c_str()), 0);
}

TEST(NameHelpers, SortPairsWriteTheFlagOnlyForLowerCaseLetters) {
    std::uint8_t pairs[8];
    // 0xEE exposes bytes that are never written: the flag is not cleared for "B" or "!", so
    // callers needing a zero there must clear the buffer first.
    std::memset(pairs, 0xEE, sizeof pairs);
    Name_ToSortPairs("aB!", pairs, 3);
    const std::uint8_t expected[8] = {'A', 1, 'B', 0xEE, '!', 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(std::memcmp(pairs, expected, sizeof pairs), 0);
    std::memset(pairs, 0xEE, sizeof pairs);
    Name_ToSortPairs("abcd", pairs, 2);
    // Index 4 is where a third pair would start.
    EXPECT_EQ(pairs[4], 0xEE) << "no more than length characters";
}

TEST(NameHelpers, EucJpBecomesShiftJis) {
    struct Case {
        const char* euc;
        const char* sjis;
    };
    // For A5 E0, row 5 gives lead byte 0x83, and cell 64 would give 0x7F, which Shift-JIS skips,
    // hence 0x80. The split literals keep "B" from being read as another hex digit of the escape.
    const Case cases[] = {
        {"AZ 09", "AZ 09"},
        {"\xA4\xA2", "\x82\xA0"}, // even first row
        {"\xA5\xA2", "\x83\x41"}, // odd row, low second byte
        {"\xA5\xE0", "\x83\x80"}, // odd row, second byte from 0x60 on
        {"\xE0\xA1", "\xE0\x9F"}, // rows from 95 on
        {"A\xB4\xC1"
         "B",
         "A\x8A\xBF"
         "B"},
        {"A\xA4", "A"}, // ends after the first byte of a pair
    };
    char out[32];
    for (const Case& c : cases) {
        EXPECT_EQ(Text_EucToSjis(c.euc, out), out);
        EXPECT_STREQ(out, c.sjis);
    }
    // A null output selects one shared buffer, so the next such call overwrites this "abc".
    char* shared = Text_EucToSjis("abc", nullptr);
    EXPECT_STREQ(shared, "abc");
    EXPECT_EQ(Text_EucToSjis("", nullptr), shared) << "the static buffer";
    // Three times the buffer's size in, one byte less than its size out, which leaves room for the
    // terminator.
    const std::string longText(3 * TEXT_SJIS_STATIC_BYTES, 'x');
    EXPECT_EQ(std::strlen(Text_EucToSjis(longText.c_str(), nullptr)), TEXT_SJIS_STATIC_BYTES - 1u)
        << "never past the static buffer";
}

} // namespace
} // namespace KorvaneTest
