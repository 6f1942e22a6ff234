// The handheld character set: tables by language, lowest-index encoding, the bounded decoders and
// encoders, the fixed trainer name, the byte helpers and the character layout list.

#include "../GameFixtures.h"

#include "game/core/Application.h"
#include "game/save/HandheldText.h"
#include "game/core/Language.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// What the fixed trainer name (message 65/2) stands for in these tests.
const char* FixedText(int32_t group, int32_t index) {
    return group == 65 && index == 2 ? "BOSS" : nullptr;
}

// Synthetic tables: in the first, handheld 0x80 + i is 'A' + i and 0x7F a space; 0x10 is a second
// 'Q' below 0x90, and 0x5D stands for '*'. The second and third tables differ at 0x80 only.
class HandheldText : public ::testing::Test {
  protected:
    HandheldText() {
        // The language value the boot sets: English.
        Lang_SetEnglish(1);
        // Each table first gets the same entries, so 'Q' is at both 0x10 and 0x80 + 16 = 0x90 in
        // each of them; the two differences at 0x80 are written after the loop.
        for (auto& table : gCartlinkCharTables) {
            for (int i = 0; i < 26; ++i) {
                table[0x80 + i] = static_cast<std::uint8_t>('A' + i);
            }
            table[0x7F] = ' ';
            table[0x10] = 'Q';
            table[0x5D] = '*';
        }
        gCartlinkCharTables[1][0x80] = 'a';
        gCartlinkCharTables[2][0x80] = 'x';
        gCartlinkCharTable = gCartlinkCharTables[0];
        GameApplication application{};
        application.Enh_GetMentorText = FixedText;
        Game_InstallApplication(&application);
    }
    ~HandheldText() override {
        // The application, the tables, the current-table pointer and the layout list are global
        // state, so they are put back here or the next test would start with this one's values.
        Game_InstallApplication(nullptr);
        std::memset(gCartlinkCharTables, 0, sizeof gCartlinkCharTables);
        gCartlinkCharTable = gCartlinkCharTables[0];
        CharLayout_Clear();
    }

    // A buffer of exactly n bytes on the heap, so that a write past it is caught.
    static std::unique_ptr<char[]> Out(std::size_t n) { return std::make_unique<char[]>(n); }
    static std::vector<std::uint8_t> Handheld(const std::string& text) {
        // One byte per character and one more for the 0x50 end byte.
        std::vector<std::uint8_t> out(text.size() + 1);
        Cartlink_EncodeText(out.data(), text.c_str());
        return out;
    }
};

TEST_F(HandheldText, EncodingTakesTheLowestCharacterAndZeroForMissingOnes) {
    // 'Q' is found at 0x10 and at 0x90; a search from the top would answer 0x90 and fail here.
    EXPECT_EQ(Cartlink_CharFromGame('Q'), 0x10);
    EXPECT_EQ(Cartlink_CharFromGame('A'), 0x80);
    EXPECT_EQ(Cartlink_CharFromGame('~'), 0) << "no entry holds it";
    EXPECT_EQ(Cartlink_CharToGame(0x90), 'Q');
    // The missing '~' becomes 0x00, which does not end the handheld string; the 0x50 after it
    // does.
    EXPECT_EQ(Handheld("QA~"), (std::vector<std::uint8_t>{0x10, 0x80, 0x00, 0x50}));
    EXPECT_EQ(Handheld(""), std::vector<std::uint8_t>{0x50});
}

TEST_F(HandheldText, LanguagesPickTheirTables) {
    // Languages 1, 2 and 3, 4 and 5 show the first, second and third table. The others, 0, 6 and
    // -1, show 'A' because the fixture left the current table on the first one.
    const std::pair<int, std::uint8_t> cases[] = {{0, 'A'}, {1, 'A'}, {2, 'a'}, {3, 'a'},
                                                  {4, 'x'}, {5, 'x'}, {6, 'A'}, {-1, 'A'}};
    for (const auto& [language, character] : cases) {
        EXPECT_EQ(Cartlink_CharToGameIn(0x80, language), character) << language;
        EXPECT_EQ(Cartlink_CharFromGameIn(character, language), 0x80) << language;
    }
    const std::uint8_t text[] = {0x80, 0x81, 0x50};
    // Exactly two characters and the zero byte. Language 4 reads the third table, where 0x80 is
    // 'x' while 0x81 is still 'B'.
    char out[3];
    Cartlink_DecodeTextIn(out, text, 4);
    EXPECT_STREQ(out, "xB");
    // Selecting follows the game's language value, English: the first table.
    gCartlinkCharTable = gCartlinkCharTables[2];
    EXPECT_EQ(Cartlink_CharToGameIn(0x80, 0), 'x') << "other values take the current table";
    Cartlink_SelectCharTable();
    EXPECT_EQ(gCartlinkCharTable, gCartlinkCharTables[0]);
}

TEST_F(HandheldText, DecodersStopAtTheEndByteOrTheirFieldSize) {
    // 0x81 is 'B' in the fixture's tables, so a decoder that ignores its field size would go on
    // past the expected run of 'B's.
    const std::vector<std::uint8_t> full(16, 0x81); // no end byte anywhere
    struct Case {
        const char* name;
        void (*decode)(char*, const std::uint8_t*);
        std::size_t characters;
    };
    const Case cases[] = {
        {"name", Cartlink_DecodeName, 10},
        {"trainer name", Cartlink_DecodeTrainerName, 10},
        {"box name", Cartlink_DecodeBoxName, 8},
        {"name field", [](char* o, const std::uint8_t* f) { Cartlink_DecodeNameField(o, f, "unused"); }, 10},
        {"stored field of 12", [](char* o, const std::uint8_t* f) { Cartlink_DecodeField(o, f, 12); }, 11},
    };
    for (const Case& c : cases) {
        // The allocation holds the characters and their zero byte and nothing more, which makes
        // the field size the limit under test: ten characters need 11 bytes.
        auto out = Out(c.characters + 1);
        c.decode(out.get(), full.data());
        EXPECT_EQ(std::string(out.get()), std::string(c.characters, 'B')) << c.name;
        // The end byte comes first, so the text is empty even though a valid character follows it.
        const std::uint8_t empty[] = {0x50, 0x81};
        c.decode(out.get(), empty);
        EXPECT_STREQ(out.get(), "") << c.name;
        // 0x82, 0x7F and 0x83 give "C D"; the 0x81 after the end byte must not show up as a 'B'.
        const std::uint8_t shortName[] = {0x82, 0x7F, 0x83, 0x50, 0x81};
        c.decode(out.get(), shortName);
        EXPECT_STREQ(out.get(), "C D") << c.name;
    }
    // Both codes of 'Q' decode to the same letter, so decoding and encoding again need not give
    // back the same bytes: 0x90 would return as 0x10.
    const std::uint8_t text[] = {0x80, 0x90, 0x10, 0x50, 0x81};
    char out[4];
    Cartlink_DecodeText(out, text);
    EXPECT_STREQ(out, "AQQ");
    Cartlink_DecodeString(out, text);
    EXPECT_STREQ(out, "AQQ");
}

TEST_F(HandheldText, TheFixedTrainerNameOnlyInTrainerNames) {
    // The leading 0x5D alone decides for the trainer decoders, which drop the 0x80 after it; the
    // plain name decoder takes both bytes through the table instead.
    const std::uint8_t fixed[] = {0x5D, 0x80, 0x50, 0, 0, 0, 0, 0, 0, 0, 0};
    char out[11];
    Cartlink_DecodeName(out, fixed);
    EXPECT_STREQ(out, "*A");
    Cartlink_DecodeTrainerName(out, fixed);
    EXPECT_STREQ(out, "BOSS");
    // The third argument does not reach the output, here or for the ordinary names in the test
    // above.
    Cartlink_DecodeNameField(out, fixed, "X");
    EXPECT_STREQ(out, "BOSS");
    Cartlink_DecodeTrainerText(out, fixed);
    EXPECT_STREQ(out, "BOSS");

    std::uint8_t encoded[11] = {};
    // A match of the whole text is stored as the single code 0x5D and the end byte, not letter by
    // letter.
    Cartlink_EncodeTrainerName(encoded, "BOSS");
    EXPECT_EQ(encoded[0], 0x5D);
    EXPECT_EQ(encoded[1], 0x50);
    Cartlink_EncodeName(encoded, "BOSS");
    // The plain encoder knows no fixed name: B, O, S, S are letters 1, 14, 18 and 18 counted from
    // 0, hence 0x81, 0x8E, 0x92, 0x92.
    const std::uint8_t byCharacter[] = {0x81, 0x8E, 0x92, 0x92, 0x50};
    EXPECT_EQ(std::memcmp(encoded, byCharacter, sizeof byCharacter), 0);
    // A mere beginning of the fixed name does not match, so its first byte is the ordinary code of
    // 'B'.
    Cartlink_EncodeTrainerName(encoded, "BOS");
    EXPECT_EQ(encoded[0], 0x81);

    // Without the message the fixed name is empty and never matches.
    Game_InstallApplication(nullptr);
    Cartlink_DecodeTrainerName(out, fixed);
    EXPECT_STREQ(out, "");
    // An empty name equals the now empty fixed text, yet it has to be stored as a bare end byte
    // and not as 0x5D.
    Cartlink_EncodeTrainerName(encoded, "");
    EXPECT_EQ(encoded[0], 0x50);
}

TEST_F(HandheldText, EncodersKeepToTheirFields) {
    // 40 characters are more than the longest field below takes, so each encoder has to cut the
    // text.
    const std::string longText(40, 'C');
    struct Case {
        const char* name;
        void (*encode)(std::uint8_t*, const char*);
        std::size_t characters;
    };
    const Case cases[] = {
        {"name", Cartlink_EncodeName, 10},
        {"trainer name", Cartlink_EncodeTrainerName, 10},
        {"long text", Cartlink_EncodeLongText, 31},
        {"stored field of 16", [](std::uint8_t* o, const char* t) { Cartlink_EncodeField(o, t, 16); }, 15},
    };
    for (const Case& c : cases) {
        // Room for the characters and the end byte only; the last character has to be 'C' (0x82)
        // and the end byte has to take the place right after it.
        auto out = std::make_unique<std::uint8_t[]>(c.characters + 1);
        c.encode(out.get(), longText.c_str());
        EXPECT_EQ(out[c.characters - 1], 0x82) << c.name;
        EXPECT_EQ(out[c.characters], 0x50) << c.name;
    }
    // In place: the text's own buffer becomes the handheld string.
    char buffer[11] = "HI THERE";
    // Each character becomes one byte at the same index, so the buffer can serve as input and
    // output as long as a character is read before its place is written.
    Cartlink_EncodeName(reinterpret_cast<std::uint8_t*>(buffer), buffer);
    const std::uint8_t expected[] = {0x87, 0x88, 0x7F, 0x93, 0x87, 0x84, 0x91, 0x84, 0x50};
    EXPECT_EQ(std::memcmp(buffer, expected, sizeof expected), 0);
}

TEST_F(HandheldText, BigEndianHelpers) {
    const std::uint8_t bytes[] = {0x01, 0x02, 0x03};
    EXPECT_EQ(Bytes_ReadU24BE(bytes), 0x10203u);
    EXPECT_EQ(Bytes_ReadU16BE(bytes + 1), 0x0203);
    std::uint8_t out[4] = {};
    Bytes_WriteU16BE(out, 0x1234);
    EXPECT_EQ(out[0], 0x12);
    EXPECT_EQ(out[1], 0x34);
    // The value has four bytes but only the low three are stored: 0xAB is dropped.
    Bytes_WriteU24BE(out, 0xAB123456u);
    EXPECT_EQ(out[0], 0x12);
    EXPECT_EQ(out[1], 0x34);
    EXPECT_EQ(out[2], 0x56);
}

TEST_F(HandheldText, TheCharacterLayoutListSortsAndPlacesItsEntries) {
    struct Widths {
        std::uint8_t character;
        int charClass, width, widthAlt;
    };
    // Where the two widths differ it is 8 against 12; the class 3 rows are 4 in both.
    const Widths widths[] = {
        {0, 0, 12, 12}, {1, 1, 12, 12}, {51, 2, 8, 12}, {52, 1, 12, 12}, {71, 2, 8, 12},
        {80, 2, 8, 12}, {81, 3, 4, 4},  {82, 1, 8, 12}, {87, 3, 4, 4},   {90, 1, 8, 12},
        {91, 3, 4, 4},  {93, 1, 8, 12}, {95, 3, 4, 4},  {96, 1, 8, 12},  {255, 1, 12, 12},
    };
    for (const Widths& w : widths) {
        EXPECT_EQ(CharLayout_GetClass(w.character), w.charClass) << int(w.character);
        EXPECT_EQ(CharLayout_GetWidth(w.character), w.width) << int(w.character);
        EXPECT_EQ(CharLayout_GetWidthAlt(w.character), w.widthAlt) << int(w.character);
    }

    CharLayout_Clear();
    // The key comes first and the character second, and the result is the number of entries after
    // the addition.
    EXPECT_EQ(CharLayout_Add(1, 1), 1);
    EXPECT_EQ(CharLayout_Add(240, 80), 2);
    EXPECT_EQ(CharLayout_Add(241, 81), 3);
    // Each offset is the sum of the widths before it: characters 1, 80 and 81 are 12, 8 and 4
    // wide, so the entries start at 0, 12 and 20 and the next one at 24.
    CharLayout_AssignOffsets(0);
    EXPECT_EQ(CharLayout_GetOffset(1), 0);
    EXPECT_EQ(CharLayout_GetOffset(240), 12);
    EXPECT_EQ(CharLayout_GetOffset(241), 20);
    EXPECT_EQ(gCharLayout.entries[3].offset, 24) << "the empty entries go on adding 12";
    // Offsets are single bytes and wrap: 24 + 28 * 12 = 360 is kept as 104.
    EXPECT_EQ(gCharLayout.entries[31].offset, static_cast<std::uint8_t>(24 + 28 * 12));
    // A missing key answers 0, the same as the offset of the first entry, so the result alone does
    // not tell whether a key is present.
    EXPECT_EQ(CharLayout_GetOffset(7), 0) << "the walk ends at the first empty entry";
    // A nonzero argument takes the alternative widths: character 80 now counts 12, so the third
    // entry starts at 12 + 12 = 24.
    CharLayout_AssignOffsets(1);
    EXPECT_EQ(CharLayout_GetOffset(241), 24);

    // The three entries are already in class order 1, 2, 3, so sorting must leave them where they
    // are.
    CharLayout_SortByClass();
    EXPECT_EQ(gCharLayout.entries[0].key, 1);
    EXPECT_EQ(gCharLayout.entries[1].key, 240);
    EXPECT_EQ(gCharLayout.entries[2].key, 241);
    CharLayout_Clear();
    // 81 has class 3 and stands before 80 and 0x33, both of class 2, so the sort has to move
    // entries here.
    const std::uint8_t characters[] = {81, 5, 80, 0x33, 9, 95};
    for (std::size_t i = 0; i < sizeof characters; ++i) {
        CharLayout_Add(static_cast<std::uint8_t>(10 + i), characters[i]);
    }
    CharLayout_SortByClass();
    // Comparing neighbours is enough to show ascending classes; the order of entries within one
    // class is left open.
    for (int i = 1; i < 6; ++i) {
        EXPECT_LE(gCharLayout.entries[i - 1].charClass, gCharLayout.entries[i].charClass) << i;
    }
    // Character 0 has class 0, the lowest in the list above, so sorting the empty places too could
    // bring them to the front.
    EXPECT_EQ(gCharLayout.entries[6].key, 0) << "only the used entries move";

    CharLayout_Clear();
    // The list has 32 places; additions 33 to 40 change neither the count nor the last entry,
    // whose key stays 32.
    for (int i = 0; i < 40; ++i) {
        CharLayout_Add(static_cast<std::uint8_t>(i + 1), 2);
    }
    EXPECT_EQ(gCharLayout.count, 32);
    EXPECT_EQ(gCharLayout.entries[31].key, 32);
}

// The tables are the cartridge's: lifted as byte arrays into the game's arrays, as at start.
TEST(HandheldTextTables, AreLiftedFromTheCartridgeImage) {
    TranslationDrops drops;
    // Three tables of 256 bytes lie one after the other from 0x1000; only entry 0x80 of each is
    // set, to 'a', 'b' and 'c'.
    std::vector<std::uint8_t> rom(0x1000 + 3 * 256);
    for (int t = 0; t < 3; ++t) {
        rom[0x1000 + 256 * t + 0x80] = static_cast<std::uint8_t>('a' + t);
    }
    {
        const LiftedScalars lifted(
            rom, 0x1000, 1,
            {{gCartlinkCharTables[0], 256}, {gCartlinkCharTables[1], 256}, {gCartlinkCharTables[2], 256}});
        // One language for each table, so that tables lifted in the wrong order would be noticed.
        EXPECT_EQ(Cartlink_CharToGameIn(0x80, 1), 'a');
        EXPECT_EQ(Cartlink_CharToGameIn(0x80, 3), 'b');
        EXPECT_EQ(Cartlink_CharToGameIn(0x80, 5), 'c');
    }
    // This test has no fixture to clean up after it, so it zeroes the global tables itself.
    std::memset(gCartlinkCharTables, 0, sizeof gCartlinkCharTables);
}

} // namespace
} // namespace KorvaneTest
