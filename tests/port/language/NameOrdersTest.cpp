/*
 * Checks how the four name orders of a game block are replaced, how sort keys compare, which
 * handheld character table is selected, and how language images are recognised by digest. The
 * order tests fill a fake block with US bytes, load an image or a translation table, run
 * Lang_ApplyNameOrders and compare both the block and the captured stderr text. An order is stored
 * twice, as ids by position and as positions by id, and the helpers write and check the two
 * together. Language state outlives a single call, so a test that changes the source has to apply
 * again before it looks at the block.
 */
#include "port/language/Language.h"
#include "port/language/NameOrders.h"
#include "port/language/Translation.h"
#include "port/RomCheck.h"

#include "LanguageFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// The game address the fake data maps the block at. The block is 2024 bytes long, and the last
// rank entry of the fourth pair is at 1772 + 250 = 2022.
constexpr std::uint32_t kBlock = 0x8009F87F;
// Seven language columns follow the id, so a row needs seven commas even when only one language
// has a text. English has no column: its names come from the US text image.
constexpr const char kOrdersHeader[] = "id,es,fr,de,it,pt,jp,ko\n";

// Pair p's offsets in the block and its count.
struct Pair {
    // Slot j holds the id at position j. Positions start at 1, so the helpers never touch the byte
    // at the offset itself.
    std::size_t order;
    // Slot id holds that id's position, the inverse of the order table. Ids start at 1 as well.
    std::size_t rank;
    // Number of ids. They run from 1 to count without gaps, and 253 at most still fits a byte.
    std::uint32_t count;
};
// Tables do not always touch: pair 0's order ends at byte 253 and its ranks start from 256, which
// leaves bytes that belong to neither table.
constexpr Pair kPairs[4] = {{0, 256, 253}, {512, 764, 251}, {1016, 1268, 250}, {1520, 1772, 250}};

// A valid order that is easy to tell from the US bytes: a count of 3 gives 3, 2, 1.
std::vector<std::uint8_t> Reversed(std::uint32_t count) {
    std::vector<std::uint8_t> ids;
    for (std::uint32_t j = 1; j <= count; ++j) {
        ids.push_back(static_cast<std::uint8_t>(count + 1 - j));
    }
    return ids;
}

// The order of `ids` (position 1 on) and its ranks into the bytes at the two offsets.
void PutOrder(LanguageBytes& bytes, std::size_t order, std::size_t rank, const std::vector<std::uint8_t>& ids) {
    // Both tables are filled in one pass so that they stay inverse. For ids {2, 1}, order slots 1
    // and 2 get 2 and 1, rank slot 2 gets 1 and rank slot 1 gets 2.
    for (std::size_t j = 1; j <= ids.size(); ++j) {
        bytes[order + j] = ids[j - 1];
        bytes[rank + ids[j - 1]] = static_cast<std::uint8_t>(j);
    }
}

bool HasOrder(const std::uint8_t* block, const Pair& pair, const std::vector<std::uint8_t>& ids) {
    for (std::size_t j = 1; j <= pair.count; ++j) {
        if (block[pair.order + j] != ids[j - 1] || block[pair.rank + ids[j - 1]] != j) {
            return false;
        }
    }
    return true;
}

bool IsReversed(const std::uint8_t* block, const Pair& pair) {
    return HasOrder(block, pair, Reversed(pair.count));
}

// Starts each test with a block of known US bytes and a separate copy of them to compare with.
class NameOrders : public LanguageTest {
  protected:
    NameOrders() {
        for (std::size_t i = 0; i < mBlock.size(); ++i) {
            // The pattern is deliberately no valid order: position 1 holds id 7, but rank slot 7
            // holds 263 * 7 mod 256 = 49. The US bytes therefore have to be kept as they are,
            // without the check an image's pairs go through.
            mBlock[i] = static_cast<std::uint8_t>(i * 7);
        }
        mUsBlock = mBlock;
    }

    // Returns what the run printed, because the message is what tells which source the orders came
    // from.
    std::string Apply() {
        testing::internal::CaptureStderr();
        Lang_ApplyNameOrders();
        return testing::internal::GetCapturedStderr();
    }

    // A language image of the record's size for its name orders, the image's digest made known.
    void LoadImage(const std::string& code, const LanguageBytes& image) {
        // The file has to exist before its digest can be taken, and the digest has to be
        // registered before the load, which recognises the image by it.
        const std::string path = (mHome / (code + ".bin")).string();
        WriteSparse(path, {{0, image}}, image.size());
        Port::SetLanguageRomDigestsForTests({{code, Port_Sha1File(path)}});
        testing::internal::CaptureStderr();
        ASSERT_EQ(Lang_LoadLanguageRom(path), "");
        testing::internal::GetCapturedStderr();
    }

    FakeGameData mData;
    // Refers to memory inside mData, so mData must stay declared above it: members are initialised
    // in declaration order.
    LanguageBytes& mBlock = mData.At(kBlock, 2024);
    LanguageBytes mUsBlock;
};

// The first run must leave the block unchanged. The second must repair table bytes from the saved
// copy and leave bytes outside the eight tables alone.
TEST_F(NameOrders, TheUsBlockIsSavedOnceAndEveryRunWritesItsTablesBack) {
    EXPECT_EQ(Apply(), "[language] name orders from the US ROM\n");
    EXPECT_EQ(mBlock, mUsBlock);
    mBlock[5] = 0xEE;    // in pair 0's order table
    mBlock[254] = 0xEE;  // between its two tables: no one's byte
    mBlock[2023] = 0xEE; // past pair 3's rank table
    EXPECT_EQ(Apply(), "[language] name orders from the US ROM\n");
    EXPECT_EQ(mBlock[5], mUsBlock[5]) << "the saved copy, not the changed block";
    EXPECT_EQ(mBlock[254], 0xEE);
    EXPECT_EQ(mBlock[2023], 0xEE);
}

TEST(NameOrdersWithoutData, NothingHappensWhileTheBlockDoesNotLift) {
    // Uses no fixture, so it resets the language state itself: before, so that nothing saved by an
    // earlier test is left, and after, for the tests that follow.
    Port::ResetLanguagesForTests();
    FakeGameData none;
    testing::internal::CaptureStderr();
    Lang_ApplyNameOrders();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    Port::ResetLanguagesForTests();
}

TEST_F(NameOrders, ALanguageImagesPairsAreTakenWhenTheyAreOrders) {
    const LanguageRomRecord& spanish = *Lang_FindRomRecord("es");
    // The smallest image that holds the whole block. The Japanese test shows that one byte less is
    // refused.
    LanguageBytes image(spanish.nameOrderOffset + 2024, 0);
    for (const Pair& pair : kPairs) {
        PutOrder(image, spanish.nameOrderOffset + pair.order, spanish.nameOrderOffset + pair.rank,
                 Reversed(pair.count));
    }
    // Reversed ids put id 7 at position 252 - 7 = 245. With that rank zeroed the two tables are no
    // longer inverse, and this one byte costs the whole pair but not the other three.
    image[spanish.nameOrderOffset + kPairs[1].rank + 7] = 0; // id 7 has no place
    LoadImage("es", image);

    EXPECT_EQ(Apply(), "[language] the es ROM's name order at 0xA099F is not one: the US one stays\n"
                       "[language] name orders from the language ROM\n");
    EXPECT_TRUE(IsReversed(mBlock.data(), kPairs[0]));
    EXPECT_TRUE(std::equal(mBlock.begin() + 512, mBlock.begin() + 1016, mUsBlock.begin() + 512));
    EXPECT_TRUE(IsReversed(mBlock.data(), kPairs[2]));
    EXPECT_TRUE(IsReversed(mBlock.data(), kPairs[3]));
}

TEST_F(NameOrders, TheJapaneseImageKeepsItsThirdPairApartAndAShortImageKeepsTheUsOrders) {
    const LanguageRomRecord& japanese = *Lang_FindRomRecord("jp");
    LanguageBytes image(japanese.nameOrderOffset + 2024, 0);
    for (const int p : {0, 1}) {
        PutOrder(image, japanese.nameOrderOffset + kPairs[p].order, japanese.nameOrderOffset + kPairs[p].rank,
                 Reversed(kPairs[p].count));
    }
    // The third pair's rank table lies four bytes past its standard place (read from there it is no
    // order) and its end overlaps the fourth pair's first two ids, which therefore are its last two
    // ranks.
    PutOrder(image, japanese.nameOrder3OrderOffset, japanese.nameOrder3RankOffset, Reversed(kPairs[2].count));
    // The moved rank table starts at 1272, so its slots 249 and 250 are bytes 1521 and 1522, the
    // fourth order's positions 1 and 2. Reversed ranks there are 2 and 1, so the fourth order must
    // begin with ids 2, 1.
    std::vector<std::uint8_t> fourth = {2, 1};
    for (std::uint8_t id = 3; id <= 250; ++id) {
        fourth.push_back(id);
    }
    PutOrder(image, japanese.nameOrderOffset + kPairs[3].order, japanese.nameOrderOffset + kPairs[3].rank, fourth);
    LoadImage("jp", image);
    EXPECT_EQ(Apply(), "[language] name orders from the language ROM\n");
    // In the game block the third pair goes to its standard place, whatever its place in the
    // image.
    for (const int p : {0, 1, 2}) {
        EXPECT_TRUE(IsReversed(mBlock.data(), kPairs[p])) << p;
    }
    EXPECT_TRUE(HasOrder(mBlock.data(), kPairs[3], fourth));

    // The last rank, at 2022, would still fit, but the block's 2024 bytes do not, so not one pair
    // is taken from this image.
    image.resize(japanese.nameOrderOffset + 2023);
    LoadImage("jp", image);
    EXPECT_EQ(Apply(), "[language] name orders from the US ROM\n");
    EXPECT_EQ(mBlock, mUsBlock);
}

TEST_F(NameOrders, ATranslationSortsItsNamesWithTheUsNamesInItsGapsAndTheEmptyOnesLast) {
    UsTextImage us;
    us.Table(0, {"ZED", "ABRA", "", "MEW", "Eclair"});
    us.Install();
    // The literals are split after the escapes because b and c are hex digits and would be read as
    // part of them.
    WriteTable("en.csv", std::string(kOrdersHeader) +
                             "T000_000,,Z\xC3\xA8"
                             "bre,,,,,\n" // Zèbre
                             "T000_003,,\xC3\xA9"
                             "clair,,,,,\n"           // éclair
                             "T000_251,,Aaa,,,,,\n"); // id 252, the list's placeholder
    testing::internal::CaptureStderr();
    ASSERT_EQ(Lang_SetTextLanguage("fr"), "");
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(Apply(), "[language] name orders from the AI translation's names\n");
    // An id is its text index plus one. The names are 1 Zèbre, 2 ABRA, 3 empty, 4 éclair and 5
    // Eclair, which sort as 2, 5, 4, 1 and then the empty 3.
    std::vector<std::uint8_t> expected = {2, 5, 4, 1, 3};
    // Ids without any name keep their numeric order behind the named ones. Id 252 goes behind even
    // those, although its text Aaa would sort first.
    for (std::uint8_t id = 6; id <= 251; ++id) {
        expected.push_back(id);
    }
    expected.push_back(253);
    expected.push_back(252);
    EXPECT_EQ(std::vector<std::uint8_t>(mBlock.begin() + 1, mBlock.begin() + 254), expected)
        << "accents second, US names where the translation has none, empty names and id 252 last";
    for (std::uint32_t j = 1; j <= 253; ++j) {
        EXPECT_EQ(mBlock[256 + mBlock[j]], j) << "rank of " << int{mBlock[j]};
    }
    EXPECT_TRUE(std::equal(mBlock.begin() + 1520, mBlock.end(), mUsBlock.begin() + 1520)) << "the fourth list stays";

    // Back to English: the US orders again.
    testing::internal::CaptureStderr();
    ASSERT_EQ(Lang_SetTextLanguage(""), "");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Apply(), "[language] name orders from the US ROM\n");
    EXPECT_EQ(mBlock, mUsBlock);
}

// The part of a key before its first NUL, which holds the folded letters. Without a NUL, find
// gives npos and substr returns the whole key.
std::u32string Primary(const std::u32string& key) {
    return key.substr(0, key.find(U'\0'));
}

TEST(NameSortKeys, FoldsMarksAndSignsSortAsTheGameShowsThem) {
    struct Same {
        const char* a;
        const char* b;
    };
    // Equal keys.
    const std::vector<Same> same = {
        {"\xE3\x82\xA2\xE3\x82\xA4", "\xE3\x81\x82\xE3\x81\x84"}, // アイ, あい
        {"\xC3\x86on", "AEON"},                                     // Æon
        {"stra\xC3\x9F" "e", "STRASSE"},                           // straße
        {"c\xC5\x93ur", "COEUR"},                                   // cœur
        {"a-b\xE2\x80\x90" "c", "ABC"},                           // the hyphen and U+2010 are skipped
        {"\\x41b", "AB"},                                           // an escape is its value
    };
    for (const Same& c : same) {
        EXPECT_EQ(Lang_NameSortKey(c.a, false), Lang_NameSortKey(c.b, false)) << c.a;
    }

    struct Ordered {
        const char* first;
        const char* second;
        bool japanese;
        bool samePrimary;
    };
    // Plain code point order would fail here: small っ is U+3063, just below つ at U+3064, and
    // Japanese wants ♂ (U+2642) ahead of ♀ (U+2640).
    const std::vector<Ordered> ordered = {
        {"AB", "\xC3\x84" "B", false, true},                 // Ä folds to A, then sorts after it
        {"\xC3\x84" "B", "AC", false, false},                // the accent-free letters come first
        {"\xE3\x81\x8B", "\xE3\x81\x8C", false, true},       // か before が
        {"\xE3\x81\x8C", "\xE3\x81\xB1", false, false},      // が (か) before ぱ (は)
        {"\xE3\x81\xA4", "\xE3\x81\xA3", false, true},       // つ before the small っ
        {"\xE2\x99\x80", "\xE2\x99\x82", false, false},      // ♀ before ♂
        {"\xE2\x99\x82", "\xE2\x99\x80", true, false},       // in Japanese ♂ first
        {"Y", "\xC3\xBF" "A", false, false},                 // ÿ folds to Y
        {"Z", "\xC3\x97", false, false},                     // × is no letter
    };
    for (const Ordered& c : ordered) {
        const std::u32string a = Lang_NameSortKey(c.first, c.japanese);
        const std::u32string b = Lang_NameSortKey(c.second, c.japanese);
        EXPECT_LT(a, b) << c.first << " " << c.second;
        EXPECT_EQ(Primary(a) == Primary(b), c.samePrimary) << c.first << " " << c.second;
    }

    // The prolonged sound mark is the vowel of the kana before it.
    EXPECT_EQ(Primary(Lang_NameSortKey("\xE3\x82\xAB\xE3\x83\xBC", false)), U"\u304B\u3042"); // カー: かあ
    EXPECT_EQ(Primary(Lang_NameSortKey("\xE3\x83\xBC" "A", false)), U"\u30FCA") << "nothing before it";
}

// Only hiragana are looked up: か gives あ but カ gives 0, so katakana must be folded first. ん has no
// vowel and gives 0 too.
TEST(NameSortKeys, KanaVowelsFollowTheRows) {
    const std::vector<std::pair<char32_t, std::uint32_t>> cases = {
        {U'か', U'あ'}, {U'わ', U'あ'}, {U'し', U'い'}, {U'ぬ', U'う'}, {U'れ', U'え'},
        {U'を', U'お'}, {U'ん', 0},     {U'カ', 0},     {U'A', 0},
    };
    for (const auto& [kana, vowel] : cases) {
        EXPECT_EQ(Lang_KanaVowel(kana), vowel) << static_cast<std::uint32_t>(kana);
    }
}

// --- The handheld character table ---

class HandheldTable : public LanguageTest {
  protected:
    // A table with only a header lets every language be selected without any translated text.
    // Masking with 0x7F keeps all values from 0x80 up out of the table until a test puts them
    // there.
    HandheldTable() {
        UsTextImage().Install();
        WriteTable("en.csv", kOrdersHeader);
        for (std::size_t i = 0; i < 256; ++i) {
            mOther[i] = static_cast<std::uint8_t>(i & 0x7F);
        }
    }

    // Switches the language, runs the selection and returns the table address it stored. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    void* Selected(const std::string& code) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Lang_SetTextLanguage(code), "") << code;
        testing::internal::GetCapturedStderr();
        Lang_SelectHandheldCharTable();
        void* table = nullptr;
        // The slot is raw bytes that receive a host pointer, so it is copied out instead of read
        // through a cast.
        std::memcpy(&table, mPointer.data(), sizeof table);
        return table;
    }

    FakeGameData mData;
    LanguageBytes& mEnglish = mData.At(0x80097380, 256);
    LanguageBytes& mFrench = mData.At(0x80097480, 256);
    LanguageBytes& mOther = mData.At(0x80097580, 256);
    LanguageBytes& mPointer = mData.At(0x80097680, 8);
};

TEST_F(HandheldTable, EachLanguageGetsItsVariant) {
    const std::vector<std::pair<std::string, void*>> cases = {
        {"", mEnglish.data()}, {"fr", mFrench.data()}, {"de", mFrench.data()},
        {"es", mOther.data()}, {"it", mOther.data()},
    };
    for (const auto& [code, table] : cases) {
        EXPECT_EQ(Selected(code), table) << code;
    }
    // These three share one table made by the port, at an address of its own.
    const void* built = Selected("pt");
    EXPECT_NE(built, mOther.data());
    EXPECT_EQ(Selected("jp"), built);
    EXPECT_EQ(Selected("ko"), built);
}

TEST_F(HandheldTable, ThePortFontsTableNumbersTheMissingCharactersWithFreeValues) {
    // 0x80 marks a missing character. Of these indexes, those from 1 to 77 and from 96 to 111 get
    // a number, while 0, 78, 95, 112 and 200 keep 0x80.
    for (const std::size_t i : {0, 1, 2, 50, 77, 78, 95, 96, 111, 112, 200}) {
        mOther[i] = 0x80;
    }
    // 0x81 and 0x83 are now taken, so numbering skips them: index 1 gets 0x82, index 2 gets 0x84,
    // index 50 gets 0x85.
    mOther[10] = 0x81;
    mOther[11] = 0x83;
    const auto* built = static_cast<const std::uint8_t*>(Selected("pt"));
    ASSERT_NE(built, nullptr);
    const std::vector<std::pair<std::size_t, std::uint8_t>> expected = {
        {0, 0x80}, {1, 0x82}, {2, 0x84}, {50, 0x85}, {77, 0x86}, {78, 0x80},
        {95, 0x80}, {96, 0x87}, {111, 0x88}, {112, 0x80}, {200, 0x80}, {10, 0x81}, {3, 3},
    };
    for (const auto& [index, value] : expected) {
        EXPECT_EQ(built[index], value) << index;
    }

    // With one free value left, only the first index gets it.
    for (std::size_t v = 0x81; v <= 0xFF; ++v) {
        mOther[120 + (v - 0x81)] = v == 0xFE ? 0 : static_cast<std::uint8_t>(v);
    }
    // The language is still pt, and the table is rebuilt in place, so the earlier pointer reads
    // the new values.
    Lang_SelectHandheldCharTable();
    EXPECT_EQ(built[1], 0xFE);
    EXPECT_EQ(built[2], 0x80);
}

// --- Identification ---

TEST_F(NameOrders, ALanguageImageFileIsKnownByItsDigest) {
    const std::string french = mHome.Write("fr.z64", "a French image").string();
    const std::string us = mHome.Write("us.z64", "the US image").string();
    EXPECT_EQ(Lang_IdentifyLanguageRomFile(french), "") << "the build knows no digests";
    Port::SetLanguageRomDigestsForTests({{"fr", Port_Sha1File(french)}});
    EXPECT_EQ(Lang_IdentifyLanguageRomFile(french), "fr");
    EXPECT_EQ(Lang_LanguageRomCode(french), "fr");
    // A different file, a missing one and a directory all give an empty code.
    for (const std::string& other : {us, (mHome / "missing.z64").string(), mHome.Path().string()}) {
        EXPECT_EQ(Lang_IdentifyLanguageRomFile(other), "") << other;
    }
}

} // namespace
} // namespace KorvaneTest
