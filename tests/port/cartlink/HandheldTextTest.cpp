#include "port/cartlink/HandheldText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAreArray;

TEST(HandheldText, KanaRomanise) {
    struct Case {
        Bytes kana;
        int mode;
        const char* latin;
    };
    const Case cases[] = {
        {{0x86, 0xAD}, 0, "KYA"}, // KI + small YA
        {{0x8B, 0xAE}, 0, "SHU"}, // SHI + small YU
        {{0x0B, 0xAF}, 0, "JO"},  // JI + small YO
        {{0x90, 0xAD}, 0, "CHA"}, // CHI + small YA
        {{0x8B, 0xAD}, 1, "SYA"}, // the short spelling
        {{0x8B, 0x90, 0x91}, 1, "SITITU"},
        {{0xC1, 0xE0}, 0, "CHA"},      // hiragana CHI + small YA (the second set of small kana)
        {{0xAC, 0x90}, 0, "TCHI"},     // small TSU before CHI
        {{0xDF, 0x85}, 0, "KKA"},      // small TSU before KA
        {{0xAC, 0x80}, 0, "A"},        // before a vowel nothing doubles
        {{0x85, 0xE3}, 0, "KA-"},      // long vowel mark
        {{0x9B, 0xE9}, 0, "FA"},       // FU + small A
        {{0x80, 0xB0}, 0, "AI"},       // a small vowel after a lone vowel is appended
        {{0xAD, 0x85}, 0, "YAKA"},     // small YA with nothing before it
        {{0x85, 0x50, 0x86}, 0, "KA"}, // 0x50 ends the text
        {{0x85, 0x4E, 0x86}, 0, "KA\nKI"},
        {{0xF7, 0xEF, 0x7F, 0xF5, 0xE6, 0xE7, 0xE8, 0xF2}, 0, "1\x01 \x02?!.."},
        {{0x05, 0x26, 0x3D, 0x47, 0xCD, 0xD8, 0x01}, 0, "GAGABEPEHERI"}, // 0x01 has no meaning
    };
    for (const Case& c : cases) {
        EXPECT_EQ(port_CartlinkRomanizeKana(c.kana.data(), c.kana.size(), c.mode), c.latin)
            << c.latin << " mode " << c.mode;
    }
    // A sentence with every rule, read no further than n bytes.
    const Bytes sentence = {0x86, 0xAD, 0x7F, 0xAC, 0x90, 0xAD, 0x9B,
                            0xEB, 0xE3, 0xAC, 0x80, 0xF6, 0x50, 0x85};
    EXPECT_EQ(port_CartlinkRomanizeText(sentence.data(), sentence.size()), "KYA TCHAFE-A0");
    EXPECT_EQ(port_CartlinkRomanizeKana(sentence.data(), 3, 1), "KYA ");
}

TEST(HandheldText, LatinToKanaBySyllables) {
    struct Case {
        const char* latin;
        std::size_t n;
        Bytes kana;
    };
    const Case cases[] = {
        {"KYA", 5, {0x86, 0xAD}},
        {"KYA", 1, {0x86}}, // the second code only when it fits
        {"TCHA", 5, {0xAC, 0x90, 0xAD}},
        {"NKA", 5, {0xAB, 0x85}},
        {"NA", 5, {0x94}},
        {"NYA", 5, {0x95, 0xAD}},
        {"N", 5, {0xAB}},
        {"L", 5, {0xA6}}, // RU
        {"T", 5, {0x93}}, // TO
        {"X", 5, {0x87}}, // KU
        {"KKA", 5, {0xAC, 0x85}},
        {"HE RI", 5, {0xCD, 0x7F, 0xD8}},
        {"TI", 5, {0x92, 0xB0}},
        {"SEIYOU", 5, {0x8D, 0x81, 0xA4, 0x82}},
        {"\x01-9?!.\n", 9, {0xEF, 0xE3, 0xFF, 0xE6, 0xE7, 0xE8, 0x4E}},
        {"KAKIKUKEKO", 3, {0x85, 0x86, 0x87}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(port_CartlinkLatinToKana(c.latin, c.n), c.kana) << c.latin;
    }
}

TEST(HandheldText, WesternCodesBothWays) {
    Bytes out(8, 0);
    ASSERT_EQ(port_CartlinkLatinTextToWestern("BOX1&2", out.data(), out.size()), 6u);
    EXPECT_THAT(Bytes(out.begin(), out.begin() + 6), ElementsAreArray({0x81, 0x8E, 0x97, 0xF7, 0xE9, 0xF8}));
    // Newlines are 0x4E in text; lower case and other marks have no code; the capacity holds.
    ASSERT_EQ(port_CartlinkLatinTextToWestern("a\nB~C", out.data(), 2), 2u);
    EXPECT_THAT(Bytes(out.begin(), out.begin() + 2), ElementsAreArray({0x4E, 0x81}));

    const Bytes western = {0xA0, 0xB9, 0x80, 0x7F, 0xE3, 0xE6, 0xE7, 0xE8, 0xF2,
                           0xEF, 0xF5, 0xF6, 0xFF, 0x4E, 0x01, 0x50, 0x81};
    EXPECT_EQ(port_CartlinkWesternToLatin(western.data(), western.size()), "AZA -?!..\x01\x02"
                                                                           "09");
    EXPECT_EQ(port_CartlinkWesternTextToLatin(western.data(), western.size()), "AZA -?!..\x01\x02"
                                                                               "09\n");
    EXPECT_EQ(port_CartlinkWesternToLatin(western.data(), 2), "AZ");
    EXPECT_EQ(port_CartlinkLatinToWestern('a'), 0);
    EXPECT_EQ(port_CartlinkLatinToWestern('\x02'), 0xF5);
}

TEST(HandheldText, NameFields) {
    using Field = std::array<std::uint8_t, 11>;
    const auto western = [](const std::string& latin) {
        Field field;
        field.fill(0x50);
        port_CartlinkLatinTextToWestern(latin, field.data(), field.size());
        return field;
    };
    struct Case {
        Bytes name; // 6 bytes are read
        int limit;
        const char* latin;
    };
    const Case cases[] = {
        {{0x86, 0xAD, 0x8E, 0x50, 0x85, 0x85}, 10, "KYASO"},
        {{0x8B, 0x8B, 0x85, 0x85, 0x85, 0x50}, 10, "SISIKAKAKA"}, // 12 letters, the short spelling has 10
        {{0x8B, 0x85, 0x85, 0x85, 0x85, 0xAB}, 10, "SIKAKAKAK."}, // still 11: cut with '.'
        {{0x8B, 0x90, 0x91, 0x50, 0x50, 0x50}, 7, "SITITU"},
        {{0x8B, 0x90, 0x91, 0x85, 0x50, 0x50}, 7, "SITITU."},
        {{0x85, 0x4E, 0x86, 0x50, 0x50, 0x50}, 7, "KAKI"},        // a newline has no code in a name
        {{0x85, 0x85, 0x85, 0x85, 0x85, 0x85}, 40, "KAKAKAKAK."}, // never above 10
    };
    for (const Case& c : cases) {
        EXPECT_EQ(port_CartlinkRomanizeName(c.name.data(), c.limit), western(c.latin)) << c.latin;
    }

    // Western to kana: 5 codes at most, then 0x50.
    const Field kyaso = western("KYASO");
    EXPECT_THAT(port_CartlinkWesternNameToKana(kyaso.data()),
                ElementsAreArray({0x86, 0xAD, 0x8E, 0x50, 0x50, 0x50}));
    // Lower case reads as upper; L has no syllable and reads as RU.
    const Field lower = {0xA0, 0xAB, 0xA0, 0xAB, 0xA0, 0xAB, 0xA0, 0xAB, 0x50, 0x50, 0x50};
    EXPECT_THAT(port_CartlinkWesternNameToKana(lower.data()),
                ElementsAreArray({0x80, 0xA6, 0x80, 0xA6, 0x80, 0x50}));
}

// The syllable table is built once, whichever thread asks first.
TEST(HandheldText, SyllableTableBuiltOnceInOrder) {
    std::vector<std::thread> threads;
    std::vector<const std::vector<KanaSyllable>*> seen(4, nullptr);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = &port_CartlinkBuildKanaTable(); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const std::vector<KanaSyllable>& table = *seen[0];
    for (const auto* other : seen) {
        EXPECT_EQ(other, &table);
    }
    ASSERT_EQ(table.size(), 125u);
    EXPECT_EQ(table[0].latin, "A");
    EXPECT_EQ(table[43].latin, "N");
    EXPECT_EQ(table[44].first, 0xCD);
    EXPECT_EQ(table[69].latin, "KYA");
    EXPECT_EQ(table[69].second, 0xAD);
    EXPECT_EQ(table[124].latin, "WO");
}

} // namespace
