/*
 * Checks the port's text code in three parts: parsing CSV, looking strings up in port.csv, and
 * turning the game's one-byte characters into UTF-8. The parser and converter tests call plain
 * functions over tables of cases. The lookup tests run on the LanguageTest fixture and depend on
 * order, because the table is read once: it has to be written before the first lookup, and a later
 * write has no effect.
 */
#include "port/language/PortText.h"

#include "LanguageFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(PortTextCsv, ReadsQuotesLineEndsAndRaggedRows) {
    struct Case {
        const char* name;
        std::string text;
        Rows rows;
    };
    // A quote only switches quoting on or off, so a cell can go on after it closes: "a,b"c,d keeps
    // the first comma, takes in the c and gives a,bc and d. An empty line is a row with one empty
    // cell, while empty input has no rows. The byte case passes its length of 5 because a plain
    // literal would end at the zero byte.
    const std::vector<Case> cases = {
        {"doubled quotes inside a quoted cell", "a,\"\"\"b\"\"\",c", {{"a", "\"b\"", "c"}}},
        {"quotes in the middle of a cell", "a\"\"b", {{"ab"}}},
        {"text after a closing quote stays in the cell", "\"a,b\"c,d", {{"a,bc", "d"}}},
        {"a quoted line break", "\"a\nb\",c\r\nd", {{"a\nb", "c"}, {"d"}}},
        {"CRLF at the end adds no row", "a,b\r\nc\r\n", {{"a", "b"}, {"c"}}},
        {"a lone CR ends a row", "a\rb", {{"a"}, {"b"}}},
        {"an empty line in the middle", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"a trailing comma", "a,", {{"a", ""}}},
        {"an unclosed quote runs to the end", "a,\"b\nc", {{"a", "b\nc"}}},
        {"a final lone quote is dropped", "a,b\"", {{"a", "b"}}},
        {"bytes are kept as they are", std::string(" x \0\xFF", 5), {{std::string(" x \0\xFF", 5)}}},
        {"empty input", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PortText_ParseCsv(c.text), c.rows) << c.name;
    }
}

using PortTextTable = LanguageTest;

TEST_F(PortTextTable, LooksUpByLanguageWithEnglishAndTheIdAsFallbacks) {
    // The first es cell of GREETING is empty and the last holds Hola, so the row shows which of
    // two equal headers wins. SHORT has no cells past its id, while NO_TEXT has them, but empty.
    WriteTable("port.csv",
               "id,en,es,fr,note,es\n"
               "GREETING,Hello,,Bonjour,a note,Hola\n"
               "EMPTY_ES,Yes,,Oui,note,\n"
               "SHORT\n"
               "TWICE,first,,,,\n"
               "TWICE,second,,,,\n"
               "NO_TEXT,,,,,\n"
               "SUBTITLE_ANNOUNCER_0001,Go!,,,,\n");
    // Held in a variable because the test compares addresses, and two equal literals need not
    // share one.
    const char* missing = "MISSING";
    EXPECT_EQ(PortText_Get(missing, "fr"), missing) << "the very pointer";
    const char* shortRow = "SHORT";
    EXPECT_EQ(PortText_Get(shortRow, "fr"), shortRow) << "no English cell in the row";

    struct Case {
        const char* id;
        const char* language;
        const char* text;
    };
    // The id and note columns are no languages: asking for them gives the English text, not the
    // cell. NO_TEXT gives an empty string because its English cell exists, unlike that of SHORT,
    // which gives the id.
    const std::vector<Case> cases = {
        {"GREETING", "es", "Hola"},  // the later "es" column counts
        {"GREETING", "fr", "Bonjour"},
        {"GREETING", nullptr, "Hello"},
        {"GREETING", "note", "Hello"},
        {"GREETING", "id", "Hello"},
        {"GREETING", "xx", "Hello"},
        {"EMPTY_ES", "es", "Yes"},
        {"TWICE", "en", "second"},
        {"NO_TEXT", "fr", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(PortText_Get(c.id, c.language), c.text) << c.id << " " << (c.language ? c.language : "null");
    }
    EXPECT_STREQ(PortText_GetEnglish("GREETING"), "Hello");
    EXPECT_STREQ(PortText_GetEnglish(nullptr), "");

    // Unlike PortText_Get, a lookup without any text answers null here, so a caller can tell it
    // from a real string.
    EXPECT_EQ(PortText_Find("MISSING", "en"), nullptr);
    EXPECT_EQ(PortText_Find("NO_TEXT", "fr"), nullptr) << "the cell and the English cell are empty";
    EXPECT_STREQ(PortText_Find("SUBTITLE_ANNOUNCER_0001", "fr"), "Go!");
    EXPECT_EQ(PortText_Find("GREETING", "fr"), PortText_Get("GREETING", "fr"));

    // The old content must be replaced, not added to. A joined column has no English fallback:
    // TWICE has no French cell and adds nothing to the French result, and an unknown language
    // joins to nothing.
    std::string joined = "stale";
    PortText_JoinColumn("fr", joined);
    EXPECT_EQ(joined, "OuiBonjour") << "id order, subtitles left out";
    PortText_JoinColumn(nullptr, joined);
    EXPECT_EQ(joined, "YesHellosecond");
    PortText_JoinColumn("xx", joined);
    EXPECT_EQ(joined, "");
}

TEST_F(PortTextTable, AMissingTableSaysSoOnceAndEveryStringShowsItsId) {
    // One capture spans all three calls, so comparing the whole output also proves that the
    // message came once.
    testing::internal::CaptureStderr();
    EXPECT_STREQ(PortText_Get("OPTIONS_TEXT_LANGUAGE", "en"), "OPTIONS_TEXT_LANGUAGE");
    EXPECT_EQ(PortText_Find("OPTIONS_TEXT_LANGUAGE", "en"), nullptr);
    std::string joined = "stale";
    PortText_JoinColumn("en", joined);
    EXPECT_EQ(joined, "");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "[port text] ./translation/port.csv not found: the port's strings show their ids\n");

    // Read once: a table written now changes nothing until the next run.
    WriteTable("port.csv", "id,en\nOPTIONS_TEXT_LANGUAGE,Language\n");
    EXPECT_STREQ(PortText_Get("OPTIONS_TEXT_LANGUAGE", "en"), "OPTIONS_TEXT_LANGUAGE");
}

TEST(PortTextGameToUtf8, ConvertsWholeCharactersThatFit) {
    struct Case {
        std::string game;
        int size;
        std::string utf8;
    };
    // The size counts the closing zero: \xE9 becomes two bytes, so it needs 3 and yields nothing
    // at 2. A character that does not fit is left out whole, never cut.
    const std::vector<Case> cases = {
        {"ZANT\xA9", 32, "ZANT\xE2\x99\x82"},
        {"AB\xBE", 32, "AB\xE2\x99\x80"},
        {"ab", 3, "ab"},
        {"abc", 3, "ab"},
        {"\xE9", 2, ""},
        {"\xE9", 3, "\xC3\xA9"},
        {"a\xA9", 4, "a"},  // the sign and the zero need five bytes
        {"a\nb", 32, "a b"},
        {"\x01\x1F\x7F\x9F~", 32, "????~"},
        {"\xA0\xFF", 32, "\xC2\xA0\xC3\xBF"},
        {"x", 1, ""},
    };
    for (const Case& c : cases) {
        char buffer[40];
        // Filled with X so that a missing closing zero is not hidden by a zero that happened to be
        // there.
        std::memset(buffer, 'X', sizeof buffer);
        PortText_GameToUtf8(c.game.c_str(), buffer, c.size);
        EXPECT_EQ(std::string(buffer), c.utf8) << c.game << " in " << c.size;
        EXPECT_LT(std::strlen(buffer), static_cast<std::size_t>(c.size));
    }
    // With size 0 there is no room even for the closing zero, so the buffer must stay as it is.
    char untouched[4] = "abc";
    PortText_GameToUtf8("zz", untouched, 0);
    EXPECT_STREQ(untouched, "abc");
    PortText_GameToUtf8(nullptr, untouched, 4);
    EXPECT_STREQ(untouched, "");
}

} // namespace
} // namespace KorvaneTest
