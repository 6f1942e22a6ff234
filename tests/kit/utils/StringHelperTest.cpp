/*
 * Checks the string helpers, and at the end two math helpers, mostly through tables of inputs and
 * expected results. Where a function has several forms, such as copy and in place or string and
 * view, each row runs through them and expects the same answer. The rows concentrate on the edges:
 * empty text or delimiter, unclosed quotes, embedded NULs and bytes beyond ASCII.
 */
#include "kit/utils/StringHelper.h"
#include "kit/utils/MathHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using Strings = std::vector<std::string>;

TEST(StringHelper, Split) {
    struct Case {
        std::string text;
        std::string delimiter;
        Strings pieces;
    };
    // Each delimiter found yields one more piece, so empty pieces are kept and an empty text gives
    // one empty piece. An empty delimiter splits nothing.
    const Case cases[] = {
        {"a.b.c", ".", {"a", "b", "c"}},
        {"", ".", {""}},
        {"a.", ".", {"a", ""}},
        {".a..b", ".", {"", "a", "", "b"}},
        {"gPort.Key.Sub", "::", {"gPort.Key.Sub"}},
        {"a::b:c::", "::", {"a", "b:c", ""}},
        {"abc", "", {"abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "' on '" + c.delimiter + "'");
        EXPECT_EQ(Kit::SplitString(c.text, c.delimiter), c.pieces);
        const std::vector<std::string_view> views = Kit::SplitStringView(c.text, c.delimiter);
        EXPECT_EQ(Strings(views.begin(), views.end()), c.pieces);
    }
    const std::string text = "x.y";
    const auto views = Kit::SplitStringView(text, ".");
    EXPECT_EQ(views[1].data(), text.data() + 2); // views into the caller's text
}

TEST(StringHelper, SplitQuoted) {
    struct Case {
        std::string text;
        char delimiter;
        bool keepQuotes;
        Strings fields;
    };
    // Unlike the plain split, empty fields are dropped, even a quoted "". A quote groups only at
    // the start of a field, so x"y"z stays as it is. A quote that never closes is kept as text and
    // still shields the delimiters after it.
    const Case cases[] = {
        {R"(a,"b,c",,d)", ',', false, {"a", "b,c", "d"}},
        {R"(a,"b,c",,d)", ',', true, {"a", R"("b,c")", "d"}},
        {R"(bind "ctrl r" reset)", ' ', false, {"bind", "ctrl r", "reset"}},
        {R"(say "open)", ' ', false, {"say", R"("open)"}},
        {R"("open and, never closed)", ',', true, {R"("open and, never closed)"}},
        {R"(x"y"z)", ',', false, {R"(x"y"z)"}},
        {R"("",a)", ',', false, {"a"}},
        {R"(a"b"c)", '"', false, {R"(a"b"c)"}},
        {"  ", ' ', false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Kit::SplitQuoted(c.text, c.delimiter, c.keepQuotes), c.fields);
    }
}

TEST(StringHelper, JoinRemoveAndReplace) {
    // The separator is added only once the result has some text. A leading empty piece therefore
    // leaves no trace, while an empty piece further on still gets its separator.
    EXPECT_EQ(Kit::Join({"", "b"}, ","), "b");
    EXPECT_EQ(Kit::Join({"a", "", "c"}, ","), "a,,c");
    EXPECT_EQ(Kit::Join({"a", ""}, ", "), "a, ");
    EXPECT_EQ(Kit::Join({}, ","), "");

    struct Case {
        std::string text;
        std::string from;
        std::string to;
        std::string replaced;
    };
    // Replaced text is not scanned again: "aaa" with a -> aa ends at six letters instead of
    // growing forever, and "aaaa" with aa -> a gives "aa", not "a".
    const Case replaceCases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"a.b.c", ".", "/", "a/b/c"}, {"abc", "", "x", "abc"},
        {"xyz", "q", "r", "xyz"},     {"aaaa", "aa", "a", "aa"},
    };
    for (const Case& c : replaceCases) {
        SCOPED_TRACE(c.text + ": " + c.from + " -> " + c.to);
        EXPECT_EQ(Kit::ReplaceAll(c.text, c.from, c.to), c.replaced);
        std::string inPlace = c.text;
        Kit::ReplaceAllInPlace(inPlace, c.from, c.to);
        EXPECT_EQ(inPlace, c.replaced);
    }

    // Removal, by contrast, does look again: taking the middle "ab" out of "aabb" joins a new
    // "ab", which goes too.
    EXPECT_EQ(Kit::RemoveAll("aabb", "ab"), "");
    EXPECT_EQ(Kit::RemoveAll("a-b-c", "-"), "abc");
    EXPECT_EQ(Kit::RemoveAll("abc", ""), "abc");
}

TEST(StringHelper, Tests) {
    struct Case {
        std::string text;
        std::string other;
        bool startsWith;
        bool endsWith;
        bool contains;
        bool equalsIgnoreCase;
    };
    // An empty second text is a prefix, suffix and part of everything, but equals only an empty
    // text. Apart from EqualsIgnoreCase the tests respect case, so ".VEK" does not end "x.vek".
    const Case cases[] = {
        {"Window.Width", "Window", true, false, true, false},
        {"Window.Width", "Width", false, true, true, false},
        {"Window", "wINDOW", false, false, false, true},
        {"abc", "", true, true, true, false},
        {"", "", true, true, true, true},
        {"", "a", false, false, false, false},
        {"ab", "abc", false, false, false, false},
        {"x.vek", ".VEK", false, false, false, false},
        {"\xC4", "\xE4", false, false, false, false}, // no folding beyond ASCII
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "' / '" + c.other + "'");
        EXPECT_EQ(Kit::StartsWith(c.text, c.other), c.startsWith);
        EXPECT_EQ(Kit::EndsWith(c.text, c.other), c.endsWith);
        EXPECT_EQ(Kit::Contains(c.text, c.other), c.contains);
        EXPECT_EQ(Kit::EqualsIgnoreCase(c.text, c.other), c.equalsIgnoreCase);
    }
    // The prefix counts up to its first NUL.
    EXPECT_TRUE(Kit::StartsWith("abcd", std::string("ab\0z", 4)));
    EXPECT_EQ(Kit::ToLower("LeftCtrl+R \xC4"), "leftctrl+r \xC4");
}

TEST(StringHelper, NumberTests) {
    struct Case {
        std::string text;
        bool isNumber;
        bool isHexLiteral;
        bool isDigitOrHexLiteral;
    };
    // IsNumber accepts an empty text, as it holds no character that is not a digit.
    // IsDigitOrHexLiteral takes one digit or a whole hex literal, so "7" passes and "123" does
    // not. "0x" without digits is no literal.
    const Case cases[] = {
        {"", true, false, false},      {"7", true, false, true},      {"x", false, false, false},
        {"123", true, false, false},   {"-1", false, false, false},   {"1.5", false, false, false},
        {" 1", false, false, false},   {"0x", false, false, false},   {"0XfF", false, true, true},
        {"0x1g", false, false, false}, {"00x1", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(Kit::IsNumber(c.text), c.isNumber);
        EXPECT_EQ(Kit::IsHexLiteral(std::string_view(c.text)), c.isHexLiteral);
        EXPECT_EQ(Kit::IsHexLiteral(c.text.c_str()), c.isHexLiteral);
        EXPECT_EQ(Kit::IsDigitOrHexLiteral(std::string_view(c.text)), c.isDigitOrHexLiteral);
        EXPECT_EQ(Kit::IsDigitOrHexLiteral(c.text), c.isDigitOrHexLiteral);
    }
    // The std::string form reads a longer text only up to its NUL; the view form reads it all.
    const std::string embedded("0x1\0zz", 6);
    EXPECT_TRUE(Kit::IsDigitOrHexLiteral(embedded));
    EXPECT_FALSE(Kit::IsDigitOrHexLiteral(std::string_view(embedded)));
}

TEST(StringHelper, Conversions) {
    EXPECT_EQ(Kit::BoolToString(true), "true");
    EXPECT_EQ(Kit::BoolToString(false), "false");

    struct UllCase {
        const char* text;
        int base;
        std::uint64_t value;
    };
    // Parsing stops at the first character that does not fit, and gives 0 when nothing fits. Base
    // 0 takes the base from the prefix, so "0x1F" is 31 there as well as in base 16.
    const UllCase ullCases[] = {
        {"42", 10, 42},  {"42abc", 10, 42},
        {"ff", 16, 255}, {"0x1F", 16, 31},
        {"0x1F", 0, 31}, {"", 10, 0},
        {"abc", 10, 0},  {"18446744073709551615", 10, 18446744073709551615ULL},
    };
    for (const UllCase& c : ullCases) {
        EXPECT_EQ(Kit::StrToULL(c.text, c.base), c.value) << c.text;
    }

    struct HexCase {
        std::string text;
        std::vector<std::uint8_t> bytes;
    };
    // Digits are taken in pairs and a last single one forms its own byte: "abc" gives AB, 0C. A
    // pair is read up to its first bad digit, so "1z" gives 01, and "zz" still takes up a byte,
    // 00.
    const HexCase hexCases[] = {
        {"abc", {0xAB, 0x0C}},
        {"00ff7F", {0x00, 0xFF, 0x7F}},
        {"1z", {0x01}},
        {"zz12", {0x00, 0x12}},
        {"", {}},
    };
    for (const HexCase& c : hexCases) {
        EXPECT_EQ(Kit::HexToBytes(c.text), c.bytes) << c.text;
    }
    EXPECT_EQ(Kit::BytesToHex({0x00, 0xAB, 0x0C, 0xFF}), "00ab0cff");
    EXPECT_EQ(Kit::BytesToHex({}), "");
}

TEST(StringHelper, SprintfFormatsAnyLength) {
    EXPECT_EQ(Kit::Sprintf("gControllers.Port%d.%s", 2, "Rumble"), "gControllers.Port2.Rumble");
    EXPECT_EQ(Kit::Sprintf("%s", ""), "");
    EXPECT_EQ(Kit::Sprintf("ab%cde", '\0'), "ab"); // the result ends at the first NUL

    // With the brackets the results are 513, 514 and 40002 characters long, and each must come
    // back whole.
    for (const std::size_t length : {511u, 512u, 40000u}) {
        const std::string longText(length, 'q');
        EXPECT_EQ(Kit::Sprintf("<%s>", longText.c_str()), "<" + longText + ">") << length;
    }
}

TEST(MathHelper, ClampAndHashCombine) {
    struct Case {
        float value;
        float lower;
        float upper;
        float result;
    };
    const Case cases[] = {
        {5.0f, 0.0f, 10.0f, 5.0f},
        {-1.0f, 0.0f, 10.0f, 0.0f},
        {11.0f, 0.0f, 10.0f, 10.0f},
        {5.0f, 10.0f, 0.0f, 0.0f}, // bounds the wrong way round: the upper one wins
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Kit::Clamp(c.value, c.lower, c.upper), c.result) << c.value;
    }
    // Ordered comparisons with NaN are all false, so neither bound replaces it.
    EXPECT_TRUE(std::isnan(Kit::Clamp(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f)));

    // With seed and value both zero the shifted terms vanish and only the added constant remains.
    EXPECT_EQ(Kit::HashCombine(0, 0), 0x517CC1B727220A95ULL);
    // (seed << 6) + (seed >> 2) wraps around for large seeds.
    EXPECT_EQ(Kit::HashCombine(~0ULL, 1), ~0ULL ^ (1 + 0x517CC1B727220A95ULL + (~0ULL << 6) + (~0ULL >> 2)));
    // The seed is shifted and the value is not, so the order in which values are combined matters.
    EXPECT_NE(Kit::HashCombine(1, 2), Kit::HashCombine(2, 1));
}
