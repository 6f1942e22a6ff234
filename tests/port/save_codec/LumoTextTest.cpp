/*
 * Pins down the conversion between UTF-8 text and the two byte encodings of name fields, the
 * Lumetta character set and a Latin-1 variant, in both directions. The tests go from the character
 * table through the plain encode and decode functions and their token helpers up to TextCodec,
 * which is built on the same rules. TextCodec returns a plain string when encoding that string
 * gives the field back byte for byte, and otherwise an object with "text" and "raw", so that no
 * bytes are lost. Bytes are written as hex here, and a failed call is represented by its message,
 * so one table can hold successes and refusals.
 */
#include "port/save_codec/LumoText.h"

#include "CodecResults.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;

using SaveCodecTest::Hex;
using SaveCodecTest::Result;

// Result gives the bytes as hex, or the message of the error when the call fails, so the expected
// value is a plain string either way.
std::string Lumo(const std::string& text, std::size_t length, std::uint8_t fill = 0) {
    return Result([&] { return velodra_save::EncodeLumoText(text, length, fill); });
}

std::string Latin1(const std::string& text, std::size_t length) {
    return Result([&] { return velodra_save::EncodeLatin1Text(text, length); });
}

// `length` counts bytes, and each is two digits of the text: Padded("8050", 11) appends nine pairs
// of zeros. A text that is already long enough is returned as it is, never cut.
std::string Padded(const std::string& hex, std::size_t length, const char* pad = "00") {
    std::string text = hex;
    while (text.size() < length * 2) {
        text += pad;
    }
    return text;
}

TEST(LumoCharset, HoldsItsHundredAndTwoCharacters) {
    const auto& table = velodra_save::LumoCharTable();
    std::size_t characters = 0;
    for (const std::string& entry : table) {
        // An empty entry marks a byte without a character.
        characters += entry.empty() ? 0 : 1;
    }
    EXPECT_EQ(characters, 102u);
    // The index from character to byte has as many entries as the table has characters, so none is
    // missing on the way back.
    EXPECT_EQ(velodra_save::LumoCharIndex().size(), 102u);
    const struct {
        int byte;
        const char* text;
    } cases[] = {
        {0x7F, " "},    {0x80, "A"},      {0x99, "Z"}, {0x9A, "("},      {0x9F, "]"}, {0xA0, "a"},
        {0xBA, "à"},    {0xBE, "ß"},      {0xC0, "Ä"}, {0xCC, "î"},      {0xE0, "'"}, {0xE1, "<ZN>"},
        {0xE2, "<TR>"}, {0xE3, "-"},      {0xE7, "!"}, {0xEF, "\u2642"}, {0xF0, "¥"}, {0xF1, "×"},
        {0xF4, ","},    {0xF5, "\u2640"}, {0xF6, "0"}, {0xFF, "9"},      {0x50, ""},  {0x5D, ""},
        {0x00, ""},     {0xE5, ""},       {0x3C, ""},
    };
    // 0x50 and 0x5D have empty entries although both have a meaning: the terminator and the player
    // token are handled outside the table, as the tests below show.
    for (const auto& c : cases) {
        EXPECT_EQ(table[c.byte], c.text) << std::hex << c.byte;
    }
    EXPECT_EQ(velodra_save::Latin1Specials(),
              (velodra_save::TextIndex{{"\u2642", 169}, {"\u2640", 190}, {"<ZN>", 188}, {"<TR>", 189}}));
}

TEST(LumoText, EncodesTokensInLookupOrder) {
    // `length` is the size of the field and includes the terminator, so a field of eleven bytes
    // has room for ten characters. A token in angle brackets may encode to a single byte:
    // "<PLAYER>" and its terminator take two.
    const struct {
        const char* text;
        std::size_t length;
        const char* hex; // before the padding
    } cases[] = {
        {"ABC", 11, "80818250"},
        {"", 11, "50"},
        {"ABCDEFGHIJ", 11,
         "80818283848586878889"
         "50"}, // ten characters fit eleven bytes
        {"abc é ß", 11, "a0a1a27fbc7fbe50"},
        // The player token in any case and its escape.
        {"<PLAYER>", 3, "5d50"},
        {"<player>", 3, "5d50"},
        {"<Player>", 3, "5d50"},
        {"<5d>", 3, "5d50"},
        {"<5D>", 3, "5d50"},
        // Escapes of either case, glyph groups of either case.
        {"<3c><3C>", 3, "3c3c50"},
        {"<zn><TR>", 3, "e1e250"},
        // Typographic characters the set lacks.
        {"\u2019\u0060\u00B4\u2018", 5, "e0e0e0e050"},
        {"<M><f>", 3, "eff550"},
        {"\u2013\u2014\u2212\u2715", 5, "e3e3e3f150"},
        {"\u2642\u2640", 3, "eff550"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Lumo(c.text, c.length), Padded(c.hex, c.length)) << c.text;
    }
    // The fill goes behind the terminator. With 0x50 as fill, the terminator and the seven bytes
    // after it look alike: 3 + 1 + 7 = 11.
    EXPECT_EQ(Lumo("ABC", 11, 0x50), "8081825050505050505050");
}

TEST(LumoText, FailsForTokensWithoutEncodingAndTextsTooLong) {
    // The needed size is the encoded characters plus one, so even an empty text doesn't fit a
    // field of length 0. An escape takes exactly two hex digits here: "<0x1>" and "<123>" are
    // refused, although HexTokenByte on its own accepts a "0x" prefix. A byte that is no valid
    // UTF-8 is shown in the message as the replacement character U+FFFD.
    const struct {
        const char* text;
        std::size_t length;
        const char* message;
    } cases[] = {
        {"ABCDEFGHIJK", 11, "text 'ABCDEFGHIJK' needs 12 bytes, field has 11"},
        {"", 0, "text '' needs 1 bytes, field has 0"},
        {"<PLAYER><5D>", 2, "text '<PLAYER><5D>' needs 3 bytes, field has 2"},
        {"<", 11, "character '<' has no Lumetta encoding"},
        {"A<>", 11, "character '<>' has no Lumetta encoding"},
        {"É", 11, "character 'É' has no Lumetta encoding"}, // only the small letter exists
        {"<zz>", 11, "character '<zz>' has no Lumetta encoding"},
        {"<123>", 11, "character '<123>' has no Lumetta encoding"},
        {"<0x1>", 11, "character '<0x1>' has no Lumetta encoding"},
        {"€", 11, "character '€' has no Lumetta encoding"},
        {"\x80", 11, "character '\xEF\xBF\xBD' has no Lumetta encoding"},
        // A bad character is found before the length is measured.
        {"AAAAAAAAAAAAAAÉ", 11, "character 'É' has no Lumetta encoding"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Lumo(c.text, c.length), c.message) << c.text;
    }
    // LumoTextFits reports a failure by its result and, if a string is passed, its message. The
    // string stays empty after a success, and the argument can be left out.
    std::string message;
    EXPECT_TRUE(velodra_save::LumoTextFits("ABC", 11, &message));
    EXPECT_TRUE(message.empty());
    EXPECT_FALSE(velodra_save::LumoTextFits("ABCDEFGHIJK", 11, &message));
    EXPECT_EQ(message, "text 'ABCDEFGHIJK' needs 12 bytes, field has 11");
    EXPECT_FALSE(velodra_save::LumoTextFits("<", 11));
}

TEST(LumoText, DecodesUpToTheTerminatorWithEscapes) {
    // Decoding stops at the first 0x50 or at the end of the field, so eleven letters without a
    // terminator are read in full and whatever follows a terminator is dropped. Bytes without a
    // glyph become escapes with capital digits, which the encoder takes back.
    const struct {
        const char* hex;
        const char* text;
    } cases[] = {
        {"80815d8250000000", "AB<PLAYER>C"},
        {"3c00e5", "<3C><00><E5>"},
        {"8050ff", "A"},
        {"8b8b8b8b8b8b8b8b8b8b8b", "LLLLLLLLLLL"},
        {"e1e2eff57f", "<ZN><TR>\u2642\u2640 "},
        {"", ""},
    };
    for (const auto& c : cases) {
        const Bytes bytes = Hex(c.hex);
        EXPECT_EQ(velodra_save::DecodeLumoText(bytes.data(), bytes.size()), c.text) << c.hex;
    }
}

TEST(Latin1Text, EncodesLatin1AndItsSpecials) {
    // Here the terminator is a zero byte, and so is the padding. The tokens follow stricter rules
    // than in the Lumetta set: a bracketed text that isn't one of the exact special names is read
    // as a hex number, so "<PLAYER>" and "<zn>" fail as bad numbers and "<100>", which is 256, as
    // out of range.
    const struct {
        const char* text;
        std::size_t length;
        const char* result;
    } cases[] = {
        {"é", 3, "e90000"},
        {"É", 3, "c90000"},
        {"\u2642\u00A9", 3, "a9a900"}, // the sign and the Latin-1 character share the byte
        {"<3C><3c><", 4, "3c3c3c00"},  // a lone '<' is the character itself
        {"<ZN><TR>\u2640", 4, "bcbdbe00"},
        {"ÿ", 2, "ff00"},
        {"AB", 2, "text 'AB' needs 3 bytes, field has 2"},
        {"€", 3, "'latin-1' codec can't encode character '€'"},
        {"<PLAYER>", 3, "invalid literal for int(): 'PLAYER'"},
        {"<zn>", 3, "invalid literal for int(): 'zn'"}, // no case folding here
        {"<>", 3, "invalid literal for int(): ''"},
        {"<100>", 3, "byte must be in range(0, 256)"},
        {"<-1>", 3, "byte must be in range(0, 256)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Latin1(c.text, c.length), c.result) << c.text;
    }
    const Bytes bytes = Hex("a93c41bcbdbee9ff0042");
    // 0x3C is decoded to its escape and not to a bare '<', which could otherwise join a later '>'
    // and be read as a token. The zero byte ends the text, so the 0x42 behind it is dropped.
    EXPECT_EQ(velodra_save::DecodeLatin1Text(bytes.data(), bytes.size()), "\u2642<3C>A<ZN><TR>\u2640éÿ");
}

TEST(TextTokens, SplitAndHelpers) {
    // A token runs from a '<' to the next '>', including a second '<' in between; a '<' without a
    // closing '>' stands alone. Other tokens are whole characters, so the two bytes of "é" stay
    // together.
    EXPECT_EQ(velodra_save::SplitTextTokens("A<ZN>b<"), (std::vector<std::string>{"A", "<ZN>", "b", "<"}));
    EXPECT_EQ(velodra_save::SplitTextTokens("<<A>é>"), (std::vector<std::string>{"<<A>", "é", ">"}));
    EXPECT_EQ(velodra_save::SplitTextTokens(""), std::vector<std::string>{});
    // The fallback itself is case-sensitive, and an empty string means that there is none.
    EXPECT_EQ(velodra_save::TextFallback("<M>"), "\u2642");
    EXPECT_EQ(velodra_save::TextFallback("\u2018"), "'");
    EXPECT_EQ(velodra_save::TextFallback("<m>"), "");
    EXPECT_EQ(velodra_save::TextFallback("A"), "");
    EXPECT_EQ(velodra_save::HexTokenByte("<ff>"), 255);
    EXPECT_EQ(velodra_save::HexTokenByte("<0x1f>"), 31);
    EXPECT_EQ(velodra_save::HexTokenByte("<1_0>"), 16);
    EXPECT_EQ(velodra_save::Repr("ab"), "'ab'");
    EXPECT_EQ(velodra_save::TextOf("ABC"), "ABC");
    EXPECT_EQ(velodra_save::TextOf(json{{"text", "X"}, {"raw", "00"}}), "X");
    // Values that hold no text give an empty string instead of an error, including an object whose
    // "text" is a number.
    EXPECT_EQ(velodra_save::TextOf(json{{"text", 5}}), "");
    EXPECT_EQ(velodra_save::TextOf(7), "");
    EXPECT_EQ(velodra_save::TextOf(nullptr), "");
}

TEST(TextCodec, DecodesToAStringOnlyWhenItEncodesBackExactly) {
    const velodra_save::TextCodec lumo(11, true);
    const velodra_save::TextCodec latin1(11, false);
    auto raw = [](const std::string& text, const std::string& hex) {
        return json{{"text", text}, {"raw", hex}};
    };
    // The last column follows from encoding the decoded text again. "ABC" comes back padded with
    // zeros, so the same name padded with 0x50 needs its raw bytes. Eleven letters and no
    // terminator would need twelve bytes, and a byte behind the terminator would be lost; both
    // keep "raw" too.
    const struct {
        const velodra_save::TextCodec& codec;
        std::string hex;
        json value;
    } cases[] = {
        {lumo, Padded("80818250", 11), "ABC"},
        {lumo, Padded("5de750", 11), "<PLAYER>!"},
        {lumo, Padded("808182", 11, "50"), raw("ABC", Padded("808182", 11, "50"))},
        {lumo, Padded("", 11, "8b"), raw("LLLLLLLLLLL", Padded("", 11, "8b"))},
        {lumo, Padded("805081", 11), raw("A", Padded("805081", 11))},
        {lumo, Padded("", 11), raw("<00><00><00><00><00><00><00><00><00><00><00>", Padded("", 11))},
        {latin1, Padded("a900", 11), "\u2642"},
        {latin1, Padded("410042", 11), raw("A", Padded("410042", 11))},
    };
    for (const auto& c : cases) {
        const Bytes bytes = Hex(c.hex);
        // Decode gets a pointer and no size: it relies on the length given to the constructor, so
        // each `hex` has to describe eleven bytes.
        const json value = c.codec.Decode(bytes.data());
        EXPECT_EQ(value, c.value) << c.hex;
        // Whichever form the value took, encoding it has to restore the field exactly.
        EXPECT_EQ(Result([&] { return c.codec.Encode(value); }), c.hex);
    }
}

// Over fields of every shape, names with zeros or other bytes behind them, cut-off names and
// bytes at random: a field decodes to a plain string exactly when its text encodes back to it.
TEST(TextCodec, DecidesTheStringFormByEncodingBack) {
    // A fixed seed, so a failing field turns up again on the next run.
    std::mt19937 random(2207);
    for (const std::size_t length : {std::size_t{11}, std::size_t{12}}) {
        const velodra_save::TextCodec codec(length, true);
        for (int n = 0; n < 4000; ++n) {
            Bytes field(length);
            // The position of the terminator runs from 0 to `length`. At `length` no terminator is
            // written by this rule, which gives the cut-off names.
            const std::size_t name = random() % (length + 1);
            for (std::size_t i = 0; i < length; ++i) {
                const unsigned kind = random() % 8;
                // Before the terminator three bytes in four come from 0x80 to 0xBF and the rest
                // are arbitrary; behind it three in four are zero. Without that bias hardly any
                // field would have clean padding, and the plain string form would go almost
                // untested.
                field[i] = i < name
                               ? static_cast<std::uint8_t>(kind < 6 ? 0x80 + random() % 0x40 : random() % 256)
                           : i == name ? 0x50
                                       : static_cast<std::uint8_t>(kind < 6 ? 0 : random() % 256);
            }
            const std::string text = velodra_save::DecodeLumoText(field.data(), length);
            // The expected answer is worked out independently of TextCodec. An exception means
            // that the text doesn't fit with its terminator, which counts as not encoding back, so
            // the flag simply stays false.
            bool encodesBack = false;
            try {
                encodesBack = velodra_save::EncodeLumoText(text, length, 0) == field;
            } catch (const velodra_save::Error&) {
            }
            const json value = codec.Decode(field.data());
            ASSERT_EQ(value.is_string(), encodesBack) << SaveCodecTest::HexOf(field);
            // The text has to be the same in both forms; the object form adds the raw bytes and
            // changes nothing else.
            ASSERT_EQ(value.is_string() ? value : value.at("text"), text);
        }
    }
}

TEST(TextCodec, EncodesAnUnchangedTextAsItsRawBytes) {
    const velodra_save::TextCodec lumo(11, true);
    const std::string field = Padded("8050", 11);
    // The given text is compared with what "raw" decodes to. If it is equal or absent, the raw
    // bytes are returned and must fill the field; if it differs, the text is encoded anew. So
    // "8050", which decodes to "A", is refused as too short together with "A" but ignored together
    // with "B".
    const struct {
        json value;
        std::string result;
    } cases[] = {
        {{{"raw", field}, {"text", "A"}}, field},
        {{{"raw", field}}, field},
        {{{"raw", field}, {"text", "B"}}, Padded("8150", 11)},
        {"B", Padded("8150", 11)},
        // Returned as it is, "raw" must fill the field; a changed text makes it irrelevant.
        {{{"raw", "8050"}}, "raw field must be 11 bytes, got 2"},
        {{{"raw", "8050"}, {"text", "A"}}, "raw field must be 11 bytes, got 2"},
        {{{"raw", "8050"}, {"text", "B"}}, Padded("8150", 11)},
        {{{"raw", "zz"}}, "non-hexadecimal number found in fromhex() arg at position 0"},
        {"ABCDEFGHIJKL", "text 'ABCDEFGHIJKL' needs 13 bytes, field has 11"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Result([&] { return lumo.Encode(c.value); }), c.result) << c.value.dump();
    }
    // A missing "raw" and values that are no strings, by their path.
    const struct {
        json value;
        std::string result;
    } refusals[] = {
        {{{"text", "A"}}, "raw is missing"},
        {5, "the value must be a string, not a number"},
        {nullptr, "the value must be a string, not null"},
        {{{"raw", field}, {"text", 5}}, "text must be a string, not a number"},
        {{{"raw", 1}}, "raw must be a string, not a number"},
    };
    for (const auto& c : refusals) {
        EXPECT_EQ(Result([&] { return lumo.Encode(c.value); }), c.result) << c.value.dump();
    }
}

} // namespace
