/*
 * Checks the small conversions that turn loose text and JSON into bytes, integers and code points,
 * and back. The tests work from tables of inputs with their exact results, and the failing inputs
 * are compared by exact message, so the wording of an error counts as behaviour. The sections run
 * from raw byte text and hex through integer parsing and JSON numbers to Latin-1 case folding,
 * UTF-8 and member lookup with a default.
 */
#include "port/save_codec/Values.h"
#include "port/save_codec/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;

// The message of the velodra_save::Error a call throws; a failure when it throws nothing or another
// kind.
template <typename Call>
std::string CodecMessage(Call&& call) {
    // Another standard exception gets a prefix, so it cannot pass for the expected message even
    // when its own text is the same. An exception outside std::exception passes through to the
    // test framework.
    try {
        call();
    } catch (const velodra_save::Error& error) {
        return error.what();
    } catch (const std::exception& other) {
        return std::string("not a codec error: ") + other.what();
    }
    return "no error";
}

TEST(RawText, WritesFillFormForEqualBytesAndHexOtherwise) {
    // A single byte counts as all equal and takes the fill form, while no bytes at all give an
    // empty text.
    const struct {
        Bytes bytes;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{0x00}, "fill:00*1"},
        {{0x01, 0x02}, "0102"},
        {{0xFF, 0xFF, 0xFF}, "fill:ff*3"},
        {{0xAB, 0xCD, 0xAB}, "abcdab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(velodra_save::RawToText(c.bytes.data(), c.bytes.size()), c.text);
        // Both forms read back.
        EXPECT_EQ(velodra_save::RawFromText(c.text, static_cast<std::int64_t>(c.bytes.size())), c.bytes)
            << c.text;
    }
    const Bytes mixed = {0x0F, 0xA0};
    EXPECT_EQ(velodra_save::ToHex(mixed.data(), mixed.size()), "0fa0");
    // ToHex does not use the fill form: two equal bytes give 0707, where RawToText would write
    // fill:07*2.
    const Bytes same = {7, 7};
    EXPECT_EQ(velodra_save::ToHex(same.data(), same.size()), "0707");
}

TEST(RawText, ReadsBothFormsLeniently) {
    // An expected length of -1 asks for no length check. The fill value is read in base 16 with or
    // without a prefix, and only its low byte is kept, so 123 becomes 0x23. Text after the count
    // is ignored.
    const struct {
        const char* text;
        std::int64_t expected;
        Bytes bytes;
    } cases[] = {
        {"fill:00*0", 0, {}},
        {"fill:-1*2", -1, {0xFF, 0xFF}},   // the low 8 bits of the value
        {"fill:123*1", 1, {0x23}},         //
        {"fill: 0x1F*2", 2, {0x1F, 0x1F}}, // white space and prefix, as the standard conversion takes
        {"fill:1fzz*2", -1, {0x1F, 0x1F}}, // the rest up to "*" is ignored
        {"fill:41*3 bytes", -1, {0x41, 0x41, 0x41}},
        {"fill:7f*-3", -1, {}}, // a count below 1 makes nothing
        {"AB cd", 2, {0xAB, 0xCD}},
        {"", -1, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(velodra_save::RawFromText(c.text, c.expected), c.bytes) << c.text;
    }
}

TEST(RawText, BadTextFailsWithItsMessage) {
    // The length is checked against the count before anything is filled: the row with
    // 9223372036854775807 could not report its message if that many bytes had to be made first.
    const struct {
        const char* text;
        std::int64_t expected;
        const char* message;
    } cases[] = {
        {"fill:7f*4", 5, "raw field must be 5 bytes, got 4"},
        {"0102", 3, "raw field must be 3 bytes, got 2"},
        {"fill:00*9223372036854775807", 4, "raw field must be 4 bytes, got 9223372036854775807"},
        // Four characters are no fill form.
        {"fill", -1, "non-hexadecimal number found in fromhex() arg at position 0"},
        {"FILL:00*1", -1, "non-hexadecimal number found in fromhex() arg at position 0"},
        {"fill:7f", -1, "bad fill value fill:7f"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodecMessage([&] { velodra_save::RawFromText(c.text, c.expected); }), c.message) << c.text;
    }
}

TEST(RawText, FillNumbersFailWithTheStandardConversionErrors) {
    // These failures are standard exceptions, not codec errors, so a caller that catches only
    // velodra_save::Error lets them through. The text tells which number was bad: stoi for the
    // value before "*", stol for the count behind it. 100000000 in base 16 needs 33 bits and does
    // not fit an int.
    const struct {
        const char* text;
        bool outOfRange;
        const char* what;
    } cases[] = {
        {"fill:*3", false, "stoi"},
        {"fill:zz*3", false, "stoi"},
        {"fill:7f*", false, "stol"},
        {"fill:100000000*1", true, "stoi"},
        {"fill:7f*99999999999999999999", true, "stol"},
    };
    for (const auto& c : cases) {
        try {
            velodra_save::RawFromText(c.text, -1);
            // Reached only when nothing was thrown; the failure is recorded and the remaining rows
            // still run.
            ADD_FAILURE() << c.text << " was read";
        } catch (const std::out_of_range& error) {
            EXPECT_TRUE(c.outOfRange) << c.text;
            EXPECT_STREQ(error.what(), c.what);
        } catch (const std::invalid_argument& error) {
            EXPECT_FALSE(c.outOfRange) << c.text;
            EXPECT_STREQ(error.what(), c.what);
        }
    }
}

TEST(RawText, WithoutExpectedLengthMakesAtMostTheLimit) {
    // With no expected length the third argument caps the result, and kRawTextByteLimit does so
    // when it is left out. Otherwise the count in the text alone would decide how much memory is
    // asked for. A shorter result is not padded up to the cap.
    EXPECT_EQ(velodra_save::RawFromText("fill:00*9223372036854775807", -1, 6), Bytes(6, 0x00));
    EXPECT_EQ(velodra_save::RawFromText("fill:ab*9223372036854775807", -1).size(),
              velodra_save::kRawTextByteLimit);
    EXPECT_EQ(velodra_save::RawFromText("fill:ab*2", -1, 6), Bytes(2, 0xAB));
    EXPECT_EQ(velodra_save::RawFromText("010203", -1, 2), (Bytes{0x01, 0x02}));
    // The whole text is still checked.
    EXPECT_EQ(CodecMessage([] { velodra_save::RawFromText("0102zz", -1, 1); }),
              "non-hexadecimal number found in fromhex() arg at position 4");
}

TEST(FromHex, NamesThePositionOfTheBadPair) {
    EXPECT_EQ(velodra_save::FromHex("AB cd"), (Bytes{0xAB, 0xCD}));
    EXPECT_EQ(velodra_save::FromHex("  0a  FF "), (Bytes{0x0A, 0xFF}));
    // The position is that of the pair's first character, not of the bad one: in "0g" it is 0. In
    // " abc" the pair ab starts at 1, which leaves the single c at 3.
    const struct {
        const char* text;
        int position;
    } cases[] = {
        {" abc", 3}, // a lone last digit
        {"a b", 0},  // a space inside a pair
        {"0g", 0},   //
        {"00 1", 3}, //
        {"ab\t", 2}, // only the space is skipped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodecMessage([&] { velodra_save::FromHex(c.text); }),
                  "non-hexadecimal number found in fromhex() arg at position " + std::to_string(c.position))
            << c.text;
    }
}

TEST(ParseInt, ReadsSignsPrefixesAndUnderscores) {
    // Base 0 takes the base from the prefix and falls back to decimal, so 007 is 7; base 16
    // accepts its prefix but does not need it. Underscores are skipped wherever they stand, and a
    // lone one reads as 0. Values wrap modulo 2^64, which turns 2^64 - 1 into -1 and 2^64 into 0.
    const struct {
        const char* text;
        int base;
        std::int64_t value;
    } cases[] = {
        {" -0x1F ", 0, -31},
        {"0o17", 0, 15},
        {"0B101", 0, 5},
        {"007", 0, 7},
        {"1_000", 10, 1000},
        {"_", 10, 0},
        {"+5", 10, 5},
        {"\t\n42\r\f\v", 10, 42},
        {"0x1f", 16, 31},
        {"FF", 16, 255},
        {"18446744073709551615", 10, -1}, // no overflow test: the bits wrap
        {"18446744073709551616", 10, 0},
        {"-9223372036854775808", 10, std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(velodra_save::ParseInt(c.text, c.base), c.value) << c.text << " in base " << c.base;
    }
}

TEST(ParseInt, QuotesTheTextAsPassedWhenItIsNoNumber) {
    // A prefix needs a digit behind it and has to suit the base. Blanks are dropped only at the
    // ends, yet the message quotes them: two spaces appear as two spaces between the quotes.
    const struct {
        const char* text;
        int base;
    } cases[] = {
        {"0x1F", 10}, {"+-5", 10}, {"0x", 0},   {"0x", 16}, {"", 10},   {"  ", 10},
        {"-", 10},    {"1 2", 10}, {"12a", 10}, {"0b2", 0}, {"0o8", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodecMessage([&] { velodra_save::ParseInt(c.text, c.base); }),
                  std::string("invalid literal for int(): '") + c.text + "'")
            << "base " << c.base;
    }
}

TEST(ToInt, ConvertsEachJsonKind) {
    // Stands for a double with no 64-bit value: too large, too small, infinite or NaN. Casting
    // such a double is undefined in C++, so the range has to be tested before the cast. The same
    // number is also a proper result for -2^63, so a caller cannot tell the two apart. Doubles in
    // range are cut toward zero, -2.9 to -2.
    constexpr std::int64_t kNoValue = std::numeric_limits<std::int64_t>::min();
    const struct {
        json value;
        std::int64_t number;
    } cases[] = {
        {true, 1},
        {false, 0},
        {-2.9, -2},
        {2.9, 2},
        {"12", 12},
        {" -7 ", -7},
        {std::uint64_t{18446744073709551615u}, -1},
        {-9223372036854775807LL - 1, kNoValue},
        {9223372036854774784.0, 9223372036854774784LL}, // the largest double below 2^63
        {-9223372036854775808.0, kNoValue},             // exactly -2^63 has a value: the same
        {9223372036854775808.0, kNoValue},
        {-1e19, kNoValue},
        {std::nan(""), kNoValue},
        {std::numeric_limits<double>::infinity(), kNoValue},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(velodra_save::ToInt(c.value), c.number) << c.value.dump();
    }
}

TEST(ToInt, OtherKindsFailNamingTheKind) {
    const struct {
        json value;
        const char* kind;
    } cases[] = {
        {nullptr, "null"},
        {json::object(), "object"},
        {json::array({1}), "array"},
        {json::binary({1, 2}), "binary"},
        {json(json::value_t::discarded), "discarded"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodecMessage([&] { velodra_save::ToInt(c.value); }),
                  std::string("int() argument must be a string or a number, not ") + c.kind);
    }
    // Text is read in base 10 here, so a prefix is refused, unlike in the integer codecs' Encode,
    // which accepts "0x1234".
    EXPECT_EQ(CodecMessage([] { velodra_save::ToInt("0x10"); }), "invalid literal for int(): '0x10'");
}

TEST(Names, UpperCaseAndUtf8FollowLatin1Only) {
    // Upper case may change the length or leave Latin-1: ß becomes two letters, ÿ becomes U+0178
    // and µ the Greek capital U+039C. The sign ÷ lies among the lower-case letters but has no
    // upper case and stays.
    const struct {
        const char* text;
        const char* upper;
    } cases[] = {
        {"straße", "STRASSE"},        {"ÿ", "Ÿ"}, {"é", "É"}, {"÷", "÷"}, {"µ", "Μ"}, {"þ", "Þ"},
        {"abc XYZ 09", "ABC XYZ 09"}, {"ā", "ā"}, // beyond Latin-1 nothing is folded
        {"\x80", "\xEF\xBF\xBD"},                 // a bad byte becomes U+FFFD
    };
    for (const auto& c : cases) {
        EXPECT_EQ(velodra_save::ToUpper(c.text), c.upper) << c.text;
    }
    EXPECT_EQ(velodra_save::Strip(" \t\n\v\f\rA B\r\n"), "A B");
    EXPECT_EQ(velodra_save::Strip("\xC2\xA0x"), "\xC2\xA0x"); // only the six ASCII blanks
}

TEST(Names, DecodeUtf8ReplacesWhatIsMalformed) {
    // Some literals are split because a hex escape takes in every hex digit that follows, and A is
    // one. After C3 the byte 41 gives its low six bits, so the result is 0xC0 + 0x01 = 0xC1.
    const struct {
        std::string bytes;
        velodra_save::CodePoints points;
    } cases[] = {
        {"A\xE2\x82", {0x41, 0xFFFD}}, // cut off: one replacement, and the text ends
        {"\x80", {0xFFFD}},
        {"\xF8"
         "A",
         {0xFFFD, 0x41}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC"
         "A",
         {0x20AC, 0x41}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3"
         "A",
         {0xC1}}, // a following byte is not tested
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(velodra_save::DecodeUtf8(c.bytes), c.points);
    }
    // The first and last code points of each encoded length, from one byte up to 0x7F to four
    // bytes from 0x10000. A limit off by one would change the total of 21 bytes.
    const velodra_save::CodePoints edges = {0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF};
    EXPECT_EQ(velodra_save::DecodeUtf8(velodra_save::EncodeUtf8(edges)), edges);
    EXPECT_EQ(velodra_save::EncodeUtf8(edges).size(), 1u + 2 + 2 + 3 + 3 + 4 + 4);
}

TEST(GetOr, TakesTheMemberOnlyFromAnObjectThatHasIt) {
    // A member that is present but null is returned as null and does not give way to the default,
    // so callers have to handle null themselves. A value that is not an object gives the default
    // and does not fail.
    const json object = {{"a", 1}, {"n", nullptr}};
    EXPECT_EQ(velodra_save::GetOr(object, "a", 5), 1);
    EXPECT_EQ(velodra_save::GetOr(object, "n", 5), nullptr);
    EXPECT_EQ(velodra_save::GetOr(object, "b", 5), 5);
    EXPECT_EQ(velodra_save::GetOr(json::array({1}), "a", 5), 5);
    EXPECT_EQ(velodra_save::GetOr(nullptr, "a", "x"), "x");
}

} // namespace
