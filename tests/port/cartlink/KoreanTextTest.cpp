#include "port/cartlink/KoreanText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string_view>

namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAreArray;

std::vector<char32_t> Text(std::u32string_view text) {
    return {text.begin(), text.end()};
}

TEST(KoreanText, HangulRomanisesWithTheSoundChangesBetweenSyllables) {
    struct Case {
        std::u32string_view hangul;
        int mode;
        const char* latin;
    };
    const Case cases[] = {
        {U"한아", 0, "HANA"},      // the final moves onto a silent initial
        {U"밭이", 0, "BACHI"},     // and T before I is CH
        {U"굳이", 0, "GUJI"},      // D before I is J
        {U"읽어", 0, "ILGEO"},     // a double final leaves its first consonant behind
        {U"강아지", 0, "GANGAJI"}, // NG stays and the silent initial stays silent
        {U"좋아", 0, "JOA"},       // H drops before a vowel
        {U"신라", 0, "SILLA"},     // N before R
        {U"설날", 0, "SEOLLAL"},   // L before N
        {U"독립", 0, "DONGNIP"},   // K before R
        {U"국물", 0, "GUNGMUL"},   // K before M
        {U"입문", 0, "IMMUN"},     // P before M
        {U"좋고", 0, "JOKO"},      // H aspirates G
        {U"않다", 0, "ANTA"},      // and D after a double final
        {U"철수", 0, "CHEOLSU"},
        {U"철수", 1, "CHOLSU"},
        {U"철수", 2, "COLSU"},
        {U"깎아", 0, "KKAKKA"},
        {U"깎아", 1, "KAKA"},   // the short spelling carries the short consonant
        {U"ㄱㅇㅏ", 0, "GNGA"}, // letters on their own
        {U"AbZ 1!-./?", 0, "AbZ 1!-./?"},
        {U",_~\u2014\u00D7\u2026\u2640\u2642\u3000\uFF17", 0, ".---x...\x02\x01 7"},
        {U"각!아\u00E9", 0, "GAK!A"}, // a final before a mark is its class letter; no Latin for é
    };
    for (const Case& c : cases) {
        EXPECT_EQ(port_CartlinkRomanizeHangul(Text(c.hangul), c.mode), c.latin)
            << c.latin << " mode " << c.mode;
    }
    // A sentence with several rules at once.
    EXPECT_EQ(port_CartlinkRomanizeHangul(Text(U"한아 신라 국물 좋고!"), 0), "HANA SILLA GUNGMUL JOKO!");
}

TEST(KoreanText, LimitedFormTriesTheShortSpellingsBeforeCutting) {
    struct Case {
        int n;
        const char* latin;
    };
    const Case cases[] = {{7, "CHEOLSU"}, {6, "CHOLSU"}, {5, "COLSU"}, {4, "COL."}, {1, "."}, {0, "."}};
    for (const Case& c : cases) {
        EXPECT_EQ(port_CartlinkRomanizeHangulLimited(Text(U"철수"), c.n), c.latin) << c.n;
    }
}

TEST(KoreanText, DecodingThroughTheCodeTable) {
    const Bytes korean = {0x01, 0x01, 0x01, 0x02, 0x01, 0x03, 0x01, 0x04, 0x0A, 0xFE, 0x01, 0x00,
                          0x0B, 0x00, 0x0B, 0x34, 0x0B, 0x6A, 0x0B, 0xF9, 0x0B, 0xFF, 0x80, 0xB9,
                          0x7F, 0x4E, 0xEF, 0xF5, 0xF1, 0xF3, 0xF6, 0x33, 0x50, 0x80};
    EXPECT_EQ(port_CartlinkKoreanToUnicode(korean.data(), korean.size()),
              Text(U"가각간갇힝ㄱㅢ…９\u3000Az \n\u2642\u2640\u00D7/0"));

    // A lead byte without its second byte ends the text.
    const Bytes lone = {0x01, 0x01, 0x80, 0x0B, 0x00, 0x81};
    EXPECT_EQ(port_CartlinkKoreanToUnicode(lone.data(), 4), Text(U"가A"));
    EXPECT_EQ(port_CartlinkKoreanToUnicode(lone.data(), lone.size()), Text(U"가AㄱB"));
}

TEST(KoreanText, NamesBothWays) {
    using Field = std::array<std::uint8_t, 11>;
    // 가간 9 ! -> "GAGAN9!" (western codes); a limit cuts it.
    const Bytes name = {0x01, 0x01, 0x01, 0x03, 0xFF, 0x0B, 0x66, 0x50};
    EXPECT_EQ(port_CartlinkKoreanNameToWestern(name.data(), name.size(), 10),
              (Field{0x86, 0x80, 0x86, 0x80, 0x8D, 0xFF, 0xE7, 0x50, 0x50, 0x50, 0x50}));
    EXPECT_EQ(port_CartlinkKoreanNameToWestern(name.data(), name.size(), 4),
              (Field{0x86, 0x80, 0x86, 0xE8, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50}));
    const Bytes marks = {0x0B, 0x6B, 0xF3, 0x7F, 0xEF, 0xA1, 0x4E, 0x0B, 0x68, 0x0B, 0x67};
    EXPECT_EQ(port_CartlinkKoreanNameToWestern(marks.data(), marks.size(), 10),
              (Field{0xE8, 0xF3, 0x7F, 0xEF, 0xA1, 0xE3, 0xE6, 0x50, 0x50, 0x50, 0x50}));

    // Western to Korean: marks take two bytes, each code only when it fits whole.
    const Bytes western = {0xA0, 0xE3, 0x81, 0xE6, 0xE7, 0xE8, 0xF2, 0xE9, 0x4E, 0xF1, 0x50, 0x82};
    EXPECT_THAT(port_CartlinkWesternToKorean(western.data(), western.size(), 64),
                ElementsAreArray(
                    {0xA0, 0x0B, 0x68, 0x81, 0x0B, 0x67, 0x0B, 0x66, 0x0B, 0x6C, 0x0B, 0x6C, 0x4E, 0xF1}));
    EXPECT_THAT(port_CartlinkWesternToKorean(western.data(), western.size(), 4),
                ElementsAreArray({0xA0, 0x0B, 0x68, 0x81}));
    EXPECT_THAT(port_CartlinkWesternToKorean(western.data(), western.size(), 2),
                ElementsAreArray({0xA0, 0x81}));

    // Western lower case survives the way there and back; a line break in a name is a space.
    const Field westernName = {0xA0, 0x81, 0x4E, 0xB9, 0xF7, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50};
    const Field korean = port_CartlinkWesternNameToKorean(westernName.data());
    EXPECT_EQ(korean, (Field{0xA0, 0x81, 0x7F, 0xB9, 0xF7, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50}));
    EXPECT_EQ(port_CartlinkKoreanNameToWestern(korean.data(), korean.size(), 10),
              (Field{0xA0, 0x81, 0x7F, 0xB9, 0xF7, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50}));
    // Ten codes at most.
    const Field full = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A};
    EXPECT_EQ(port_CartlinkWesternNameToKorean(full.data())[10], 0x50);
}

} // namespace
