/*
 * Checks how the US text archive and a table of translations become the text archive the game
 * reads. Each test installs an image and writes the tables first; Lang_SetTextLanguage then builds
 * the archive and returns an empty string, or the reason it could not. The result is read back
 * either directly or through the DMA window, and group by group. Characters the game lacks become
 * two-byte pairs, and that pair table is global, so tests that depend on it reset it.
 */
#include "port/language/PortText.h"
#include "port/language/Translation.h"

#include "LanguageFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// The rows below count their commas against this order, so a column added or moved here shifts
// their cells into another language.
constexpr const char kHeader[] = "id,md5,es,fr,de,it,pt,jp,ko,note\n";

// The US groups the tests translate: names in group 0, a table with an empty string in group 7,
// raw bytes in group 5.
UsTextImage UsText() {
    UsTextImage us;
    us.Table(0, {"ALPHA", "BETA"}).Table(7, {"Hello", "", "Bye"}).Raw(5, {1, 2});
    return us;
}

// The game's view: the archive read through the DMA window at 0x6000000.
LanguageBytes ServedArchive() {
    const std::vector<std::uint8_t>& archive = Lang_TextArchive();
    // Filled with 0xEE so that bytes the read did not write show up as differences.
    LanguageBytes served(archive.size(), 0xEE);
    EXPECT_TRUE(Lang_ReadExtraRom(0x6000000, served.data(), served.size()));
    return served;
}

std::string String(const LanguageBytes& archive, std::uint32_t group, std::uint32_t entry) {
    // Group entries start 16 bytes into the archive and take 16 bytes each; the first word is the
    // group's offset from the archive's start. Inside a group, the message offsets follow the
    // count word and are relative to the group. For group 7 the entry is at 16 + 112 = 128.
    const std::uint8_t* table = archive.data() + Word(archive.data() + 16 + 16 * group);
    return reinterpret_cast<const char*>(table + Word(table + 4 + 4 * entry));
}

using TextLanguage = LanguageTest;

TEST_F(TextLanguage, EnglishRebuildsTheArchiveInSlotsThatEveryLanguageFits) {
    UsText().Install();
    // The French cell decides the size of group 7 even when English is chosen: a count and three
    // offsets take 16 bytes, then 22 for the French text with its zero, 1 for the empty string and
    // 4 for Bye, 43 together. The slot is rounded up to 48.
    WriteTable("en.csv", std::string(kHeader) + "T007_000,,Bonjour tout le monde,,,,,,,\n");
    testing::internal::CaptureStderr();
    // The empty code means English, and it still builds an archive instead of leaving the US one
    // in use.
    ASSERT_EQ(Lang_SetTextLanguage(""), "");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("[language] text: English, text archive 0x"), std::string::npos) << said;
    EXPECT_EQ(Lang_TextLanguageCode(), "");

    const LanguageBytes archive = ServedArchive();
    EXPECT_EQ(archive, Lang_TextArchive());
    // The word at 8 holds the archive's whole size and the word at 12 its number of groups.
    EXPECT_EQ(Word(archive.data() + 8), archive.size());
    EXPECT_EQ(Word(archive.data() + 12), kTextGroups);
    for (std::uint32_t g = 0; g < kTextGroups; ++g) {
        const std::uint8_t* entry = archive.data() + 16 + 16 * g;
        EXPECT_EQ(Word(entry) % 16, 0u) << g;
        EXPECT_EQ(Word(entry + 8), 0xA5000000u | g) << "the loader's bytes are the US ones";
        EXPECT_EQ(Word(entry + 12), 0x5A000000u | g);
    }
    EXPECT_EQ(String(archive, 7, 0), "Hello");
    EXPECT_EQ(String(archive, 0, 1), "BETA");
    // Group 5 is no string table, so its bytes must come through unchanged.
    const std::uint8_t* raw = archive.data() + Word(archive.data() + 16 + 16 * 5);
    EXPECT_EQ(raw[0], 1);
    EXPECT_EQ(raw[1], 2);
    // The French build of group 7 (43 bytes) is larger than the US one (27).
    EXPECT_EQ(Word(archive.data() + 20 + 16 * 7), 48u);

    // Just entry 2 is pointed at the DMA window; its neighbours must keep their values.
    std::uint32_t table[19] = {};
    table[2] = 0x1234;
    Lang_PatchRomAssetTable(table, 19);
    EXPECT_EQ(table[2], 0x6000000u);
    EXPECT_EQ(table[1], 0u);
}

TEST_F(TextLanguage, TranslationsEncodeIntoTheGamesCharactersAndKeepTheLayout) {
    UsText().Install();
    // The group number in an id is hexadecimal: T14B is 331, one past the last group. Ids that do
    // not fit the pattern, or that name a message the US text lacks, are passed over without
    // failing the whole table.
    WriteTable("en.csv", std::string(kHeader) +
                             "T007_000,x,Hola,C\xC5\x93ur \xC3\x83 \\x41\\q,,,C\xC5\x93 \xC3\x83,,,\n"
                             "T007_001,x,,Rien,,,,,,never used: the US text is empty\n"
                             "T007_003,x,,Hors,,,,,,beyond the US count\n"
                             "T000_001,x,,B\xC3\x89TA,,,,,,\n"
                             "T14B_000,x,,ignored,,,,,,group 331\n"
                             "T000_1000,x,,ignored,,,,,,four digits\n"
                             "T000_-01,x,,ignored,,,,,,signed\n"
                             "Tzz_000,x,,ignored,,,,,,\n");
    ASSERT_EQ(Lang_SetTextLanguage("en"), "");
    // A copy, because the archive is rebuilt by the next language change and this one is compared
    // with the later ones at the end.
    const LanguageBytes english = Lang_TextArchive();

    ASSERT_EQ(Lang_SetTextLanguage("fr"), "");
    EXPECT_EQ(Lang_TextLanguageCode(), "fr");
    // French gets by with the game's own letters by spelling œ as oe, so it needs no port font;
    // Portuguese does, and keeps its Ã.
    EXPECT_FALSE(Lang_TextNeedsPortFont());
    const LanguageBytes french = ServedArchive();
    EXPECT_EQ(String(french, 7, 0), "Coeur A A\\q") << "œ as oe, Ã as A, an escape as its byte";
    EXPECT_EQ(String(french, 7, 1), "");
    EXPECT_EQ(String(french, 7, 2), "Bye");
    EXPECT_EQ(String(french, 0, 1), "B\xC9TA");
    EXPECT_EQ(String(french, 0, 0), "ALPHA");
    ASSERT_NE(Lang_TranslatedName(1, 0, 1), nullptr);
    // The name is handed out in UTF-8, two bytes for É, while the archive holds the game's single
    // byte 0xC9.
    EXPECT_EQ(*Lang_TranslatedName(1, 0, 1), "B\xC3\x89TA");
    EXPECT_EQ(Lang_TranslatedName(1, 7, 0), nullptr) << "only the name lists";

    ASSERT_EQ(Lang_SetTextLanguage("pt"), "");
    EXPECT_TRUE(Lang_TextNeedsPortFont());
    const LanguageBytes portuguese = ServedArchive();
    const std::string text = String(portuguese, 7, 0);
    // C, two bytes for the pair that stands for œ, a space and Ã make five.
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(text[0], 'C');
    EXPECT_EQ(Lang_DecodeExtendedChar(static_cast<std::uint8_t>(text[1]), static_cast<std::uint8_t>(text[2])), 0x153u);
    EXPECT_EQ(static_cast<std::uint8_t>(text[4]), 0xC3) << "the port font has Ã";

    // Offsets and slot sizes have to agree between languages, so a group's place found under one
    // language still holds after a change to another.
    for (std::uint32_t g = 0; g < kTextGroups; ++g) {
        for (const LanguageBytes* other : {&french, &portuguese}) {
            EXPECT_EQ(Word(other->data() + 16 + 16 * g), Word(english.data() + 16 + 16 * g)) << g;
            EXPECT_EQ(Word(other->data() + 20 + 16 * g), Word(english.data() + 20 + 16 * g)) << g;
        }
    }
}

TEST_F(TextLanguage, FailuresSayWhyAndChangeNothing) {
    const std::string complete = std::string(kHeader);
    struct Case {
        const char* name;
        LanguageBytes image;
        const char* csv;  // null: no file
        std::string code;
        std::string error;
    };
    // Each image below is a good one with a single field broken, so a refusal can be traced to
    // that field. The word at 12 is the number of groups.
    LanguageBytes fewGroups = UsText().Image();
    PutBe32(fewGroups, kUsArchiveAt + 12, 330);
    LanguageBytes groupOutside = UsText().Image();
    // The second word of group 300's entry is its size, which now reaches past the end of the
    // image.
    PutBe32(groupOutside, kUsArchiveAt + 20 + 16 * 300, 0x100000);
    LanguageBytes messageOutside = UsText().Image();
    const std::size_t group7 = kUsArchiveAt + Word(messageOutside.data() + kUsArchiveAt + 16 + 16 * 7);
    // The word at 8 is the offset of message 1, and 0x40 lies beyond the end of this small group.
    PutBe32(messageOutside, group7 + 8, 0x40);
    LanguageBytes shortImage = UsText().Image();
    // One byte less than the header needs.
    shortImage.resize(kUsArchiveAt + kArchiveHeader - 1);

    // The slots must fit every language, so a missing ko column fails even a request for fr. The
    // first column is always the id, which is why a table that starts with es counts as having no
    // es column. The csv pointers stay valid because complete outlives the list.
    const std::vector<Case> cases = {
        {"no US image", {}, complete.c_str(), "", "the US text archive was not found"},
        {"330 groups", fewGroups, complete.c_str(), "", "the US text archive was not found"},
        {"a group beyond the image", groupOutside, complete.c_str(), "", "the US text archive was not found"},
        {"a message beyond its group", messageOutside, complete.c_str(), "", "the US text archive was not found"},
        {"an image too short", shortImage, complete.c_str(), "", "the US text archive was not found"},
        {"upper case", UsText().Image(), complete.c_str(), "EN", "no AI translation for EN"},
        {"no file", UsText().Image(), nullptr, "fr", "./translation/en.csv not found"},
        {"empty file", UsText().Image(), "", "fr", "translation/en.csv is empty"},
        {"no ko column", UsText().Image(), "id,es,fr,de,it,pt,jp\n", "fr", "translation/en.csv has no ko column"},
        {"es only as the id column", UsText().Image(), "es,fr,de,it,pt,jp,ko\n", "fr",
         "translation/en.csv has no es column"},
    };
    for (const Case& c : cases) {
        // Without the reset, an archive or a file left by the previous case could hide a failure
        // in this one.
        Port::ResetLanguagesForTests();
        Port::SetRomImageForTests(c.image);
        std::filesystem::remove(mHome / "translation/en.csv");
        if (c.csv != nullptr) {
            WriteTable("en.csv", c.csv);
        }
        EXPECT_EQ(Lang_SetTextLanguage(c.code), c.error) << c.name;
        EXPECT_TRUE(Lang_TextArchive().empty()) << c.name;
    }

    // With a table in place, a failing call leaves the language and archive as they were.
    WriteTable("en.csv", complete);
    // Uses the image of the last case above, so that case has to keep a valid one.
    ASSERT_EQ(Lang_SetTextLanguage("de"), "");
    const LanguageBytes german = Lang_TextArchive();
    EXPECT_NE(Lang_SetTextLanguage("xx"), "");
    EXPECT_EQ(Lang_TextLanguageCode(), "de");
    EXPECT_EQ(Lang_TextArchive(), german);
}

// The options menu's language names and labels come first, then the translation's characters in
// ascending order, 1920 at most.
TEST_F(TextLanguage, CharactersPastLatin1GetPairsUntilTheTableIsFull) {
    UsText().Install();
    // Written before the language is set, because the label's characters are registered during
    // that call and the table is read once.
    WriteTable("port.csv", "id,en,jp\nOPTIONS_TEXT_LANGUAGE,Language,\xE8\xA8\x80\xE8\xAA\x9E\n");
    // Builds a jp cell of count different characters from U+4E00 upwards, three UTF-8 bytes each:
    // 0x4E00 becomes E4 B8 80. The highest one used is U+557E, below both characters of the label,
    // so none is counted twice.
    const auto csv = [](std::uint32_t count) {
        std::string cell;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t c = 0x4E00 + i;
            cell += static_cast<char>(0xE0 | c >> 12);
            cell += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            cell += static_cast<char>(0x80 | (c & 0x3F));
        }
        return std::string(kHeader) + "T007_000,,,,,,," + cell + ",,\n";
    };
    // 言 and 語 of the label take two of the 1920.
    for (const std::uint32_t count : {1918u, 1919u}) {
        // Clears the pairs of the previous round, which would otherwise already fill the table.
        // The US image installed before the loop survives this.
        Port::ResetLanguagesForTests();
        WriteTable("en.csv", csv(count));
        testing::internal::CaptureStderr();
        ASSERT_EQ(Lang_SetTextLanguage("jp"), "");
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string warning = "[language] jp: more than 1920 characters past Latin-1, the rest draw as ?\n";
        const std::string text = String(Lang_TextArchive(), 7, 0);
        EXPECT_EQ(Lang_DecodeExtendedChar(0x81, 0x80), 0x8A00u) << "言 first";
        EXPECT_EQ(Lang_DecodeExtendedChar(0x81, 0x82), 0x4E00u);
        // First bytes run from 0x81 to 0x8F and second bytes from 0x80 to 0xFF, which makes 15 *
        // 128 = 1920 pairs. The label takes the first two, so the last pair falls to the
        // translation's character number 1917, counted from 0.
        EXPECT_EQ(Lang_DecodeExtendedChar(0x8F, 0xFF), 0x4E00u + 1917) << "the last pair";
        EXPECT_EQ(Lang_DecodeExtendedChar(0x90, 0x80), 0u);
        EXPECT_EQ(Lang_DecodeExtendedChar(0x81, 0x7F), 0u);
        if (count == 1918) {
            EXPECT_EQ(said.find(warning), std::string::npos) << said;
            EXPECT_EQ(text.size(), 2u * count);
            // A pair never contains the byte of a question mark, since its second byte is at least
            // 0x80; finding none means that no character was replaced.
            EXPECT_EQ(text.find('?'), std::string::npos);
        } else {
            EXPECT_NE(said.find(warning), std::string::npos) << said;
            EXPECT_EQ(said.find(warning), said.rfind(warning)) << "one warning";
            // 1918 characters of two bytes each and a single question mark for the one left over.
            EXPECT_EQ(text.size(), 2u * 1918 + 1);
            EXPECT_EQ(text.back(), '?');
        }
    }
}

TEST(TextEncoding, WritesTheGamesCharacters) {
    struct Case {
        std::string utf8;
        bool portFont;
        bool measuring;
        std::string game;
    };
    // An escape needs two hex digits, so \x4g and a final \x4 stay as written. The dash has no
    // pair yet and becomes a question mark, but when measuring it counts as a pair, so the two
    // bytes it will need are included. For the cut-off 0xC3, the lead byte's own bits are 0xC3 &
    // 0x1F = 3.
    const std::vector<Case> cases = {
        {"\xE2\x99\x82\xE2\x99\x80", false, false, "\xA9\xBE"},
        {"\xC3\x83\xC3\x95\xC3\xA3\xC3\xB5", false, false, "AOao"},
        {"\xC3\x83\xC3\x95\xC3\xA3\xC3\xB5", true, false, "\xC3\xD5\xE3\xF5"},
        {"\xC5\x92\xC5\x93\xE2\x80\x90\xE2\x80\x95", false, false, "OEoe--"},
        {"\xE2\x80\x94", true, false, "?"},
        {"\xE2\x80\x94", true, true, "\x81\x80"},
        {"\\x41\\x4g\\x4", false, false, "A\\x4g\\x4"},
        {"\\", false, false, "\\"},
        {"\xC3", false, false, "\x03"},  // cut short: the lead's own bits
        {"\x80z", false, false, "\x80z"},  // a stray continuation byte is itself
        {"<NAME>\n", false, false, "<NAME>\n"},
    };
    // The row that expects a question mark for the dash holds only while no pair is registered for
    // it.
    Port::ResetLanguagesForTests();
    for (const Case& c : cases) {
        EXPECT_EQ(Lang_EncodeText(c.utf8, c.portFont, c.measuring), c.game) << c.utf8;
    }
    // The dash appears twice but gets one pair, so the next pair stays free.
    Lang_RegisterExtendedChars("a\xE2\x80\x94\xE2\x99\x82\xE2\x80\x94\xC3\xA9");
    EXPECT_EQ(Lang_EncodeText("\xE2\x80\x94", true, false), "\x81\x80");
    EXPECT_EQ(Lang_DecodeExtendedChar(0x81, 0x81), 0u) << "only the dash: signs and Latin-1 need no pair";
    // This test has no fixture, so it clears its pair itself before other tests run.
    Port::ResetLanguagesForTests();
}

TEST_F(TextLanguage, ATranslatedGroupIsCopiedOnlyIntoABlockItFits) {
    UsText().Install();
    WriteTable("en.csv", std::string(kHeader));
    std::uint8_t block[64] = {};
    EXPECT_EQ(Lang_CopyTranslatedGroup(7, block, sizeof block), 0) << "no archive yet";
    ASSERT_EQ(Lang_SetTextLanguage(""), "");
    // The second word of a group's entry is its slot size; a block of exactly that size is large
    // enough.
    const std::uint32_t slot = Word(Lang_TextArchive().data() + 20 + 16 * 7);
    ASSERT_LE(slot, sizeof block);
    EXPECT_EQ(Lang_CopyTranslatedGroup(7, block, slot), 1);
    EXPECT_EQ(Word(block), 3u);
    EXPECT_STREQ(reinterpret_cast<const char*>(block + Word(block + 4)), "Hello");
    EXPECT_EQ(Lang_CopyTranslatedGroup(7, nullptr, slot), 0);
    EXPECT_EQ(Lang_CopyTranslatedGroup(331, block, slot), 0);

    // Filled with 9 so that a partial copy into the small block would show.
    std::uint8_t small[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    testing::internal::CaptureStderr();
    EXPECT_EQ(Lang_CopyTranslatedGroup(7, small, sizeof small), 0);
    EXPECT_EQ(Lang_CopyTranslatedGroup(7, small, sizeof small), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(small[0], 9) << "the game's copy stays";
    EXPECT_EQ(said.find("[language] group 7:"), 0u) << said;
    // The first line break is also the last character, so the two refused calls wrote one line
    // between them.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line for the group";
}

TEST_F(TextLanguage, ExtraRomWindowsServeTheirDataAndZerosBeyond) {
    UsText().Install();
    WriteTable("en.csv", std::string(kHeader));
    std::uint8_t buffer[16];
    EXPECT_FALSE(Lang_ReadExtraRom(0x6000000, buffer, sizeof buffer)) << "no archive yet";
    ASSERT_EQ(Lang_SetTextLanguage(""), "");
    const std::vector<std::uint8_t>& archive = Lang_TextArchive();
    struct Case {
        std::uint64_t address;
        bool served;
        std::size_t fromArchive;  // bytes copied from the archive's offset address - 0x6000000
    };
    // A read that starts inside the archive and runs past its end is served and padded: from 4
    // bytes before the end come 4 bytes and then 12 zeros. A read that starts exactly at the end
    // is refused.
    const std::vector<Case> cases = {
        {0x8000000, true, 0},   // an empty announcer slot is still served
        {0xA000010, true, 0},
        {0x6000008, true, 16},
        {0x6000000 + archive.size() - 4, true, 4},
        {0x6000000 + archive.size(), false, 0},
        {0xC000000, false, 0},  // past the archive: no window of its own
        {0x4000000, false, 0},  // no language image
        {0x1000, false, 0},
    };
    for (const Case& c : cases) {
        // Refilled for each case, because a refused read must leave the buffer untouched and the
        // loop below checks for that.
        std::memset(buffer, 0xEE, sizeof buffer);
        EXPECT_EQ(Lang_ReadExtraRom(c.address, buffer, sizeof buffer), c.served) << std::hex << c.address;
        for (std::size_t i = 0; i < sizeof buffer; ++i) {
            const std::uint8_t expected = !c.served ? 0xEE
                                          : i < c.fromArchive ? archive[c.address - 0x6000000 + i]
                                                              : 0;
            EXPECT_EQ(buffer[i], expected) << std::hex << c.address << " byte " << i;
        }
    }
}

TEST_F(TextLanguage, GameTextHandedOutStaysValidWhenTheLanguageChanges) {
    UsText().Install();
    WriteTable("en.csv", std::string(kHeader));
    WriteTable("port.csv", "id,en,fr,note\nPORT_MENTOR_DRAW,\"A tie.\nAgain?\",\"\xC3\x89galit\xC3\xA9.\",\n");
    ASSERT_EQ(Lang_SetTextLanguage(""), "");
    // The pointer is kept across the language change below, as game code that holds a string would
    // do.
    const char* english = PortText_GetGameText("PORT_MENTOR_DRAW");
    EXPECT_STREQ(english, "A tie.\nAgain?");
    EXPECT_EQ(PortText_GetGameText("PORT_MENTOR_DRAW"), english) << "the same text is the same pointer";
    ASSERT_EQ(Lang_SetTextLanguage("fr"), "");
    // The French text arrives in the game's characters, É and é as one byte each, although the
    // table holds UTF-8.
    EXPECT_STREQ(PortText_GetGameText("PORT_MENTOR_DRAW"), "\xC9galit\xE9.");
    EXPECT_STREQ(english, "A tie.\nAgain?") << "the earlier text is still there";
    EXPECT_STREQ(PortText_GetGameText(nullptr), "");
    EXPECT_STREQ(PortText_GetGameText("NO_SUCH_ID"), "NO_SUCH_ID");
}

} // namespace
} // namespace KorvaneTest
