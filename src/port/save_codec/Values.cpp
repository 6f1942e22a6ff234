/*
 * Converts between the loosely typed values of a JSON document and the plain integers, byte
 * strings and code points of the save codec. Raw bytes go out through RawToText, as hex or as a
 * short fill form, and RawFromText reads both back. ToInt takes several JSON kinds to a 64-bit
 * integer and hands strings to ParseInt. The UTF-8 routines share one pair of primitives,
 * NextCodePoint to read and AppendUtf8 to write. Nothing here keeps state between calls; bad text
 * or a wrong length is reported by an exception, while malformed UTF-8 becomes U+FFFD.
 */
#include "port/save_codec/Values.h"

#include "CodecDetail.h"
#include "port/save_codec/Error.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace velodra_save {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The value of a digit 0-9, a-f or A-F, or -1.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A fixed ASCII set, so the result doesn't depend on the locale as std::isspace would.
bool IsStripped(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Strip without a copy, for ParseInt.
std::string_view StripView(std::string_view text) {
    while (!text.empty() && IsStripped(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsStripped(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Callers pass the text as it was before stripping, so the message shows exactly what was given.
[[noreturn]] void ThrowInvalidLiteral(std::string_view text) {
    throw Error("invalid literal for int(): '" + std::string(text) + "'");
}

} // namespace

void ThrowRawLength(std::uint64_t expected, std::uint64_t actual) {
    throw Error("raw field must be " + std::to_string(expected) + " bytes, got " + std::to_string(actual));
}

std::string ToHex(const std::uint8_t* data, std::size_t size) {
    std::string text(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        text[2 * i] = kHexDigits[data[i] >> 4];
        text[2 * i + 1] = kHexDigits[data[i] & 0xF];
    }
    return text;
}

// Spaces may stand between byte pairs but not inside one: "0a ff" gives two bytes, "0 a" throws.
// The position in the error is that of the pair's first digit, even when the second is the bad
// one.
Bytes FromHex(std::string_view text) {
    Bytes bytes;
    bytes.reserve(text.size() / 2);
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        const int high = DigitValue(text[at]);
        // A lone last digit gets -1 here and so fails like a bad digit.
        const int low = at + 1 < text.size() ? DigitValue(text[at + 1]) : -1;
        if (high < 0 || low < 0) {
            throw Error("non-hexadecimal number found in fromhex() arg at position " + std::to_string(at));
        }
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
        at += 2;
    }
    return bytes;
}

// Bytes that are all equal shrink to a fill form, so three zero bytes become "fill:00*3"; a single
// byte takes that form too. Empty input gives empty text, which RawFromText reads back as no
// bytes.
std::string RawToText(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return {};
    }
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] != data[0]) {
            return ToHex(data, size);
        }
    }
    char text[48];
    std::snprintf(text, sizeof text, "fill:%02x*%zu", data[0], size);
    return text;
}

// A negative expectedLength means the length is open: the result is then cut to byteLimit. With a
// length of zero or more, any mismatch throws and byteLimit isn't consulted.
Bytes RawFromText(std::string_view text, std::int64_t expectedLength, std::size_t byteLimit) {
    constexpr std::string_view kFill = "fill:";
    if (text.substr(0, kFill.size()) != kFill) {
        Bytes bytes = FromHex(text);
        if (expectedLength >= 0 && bytes.size() != static_cast<std::uint64_t>(expectedLength)) {
            ThrowRawLength(static_cast<std::uint64_t>(expectedLength), bytes.size());
        }
        if (expectedLength < 0 && bytes.size() > byteLimit) {
            bytes.resize(byteLimit);
        }
        return bytes;
    }
    const std::size_t star = text.find('*');
    if (star == std::string_view::npos) {
        throw Error("bad fill value " + std::string(text));
    }
    // The standard conversions on purpose: their leniency (white space, sign, 0x, trailing rest) and
    // their errors are part of the form.
    const int value = std::stoi(std::string(text.substr(kFill.size(), star - kFill.size())), nullptr, 16);
    const long count = std::stol(std::string(text.substr(star + 1)), nullptr, 10);
    // A negative count is treated as zero.
    const std::uint64_t made = count > 0 ? static_cast<std::uint64_t>(count) : 0;
    // The length test comes before anything is made, so a huge count costs nothing.
    if (expectedLength >= 0 && made != static_cast<std::uint64_t>(expectedLength)) {
        ThrowRawLength(static_cast<std::uint64_t>(expectedLength), made);
    }
    const std::uint64_t kept = expectedLength >= 0 ? made : std::min<std::uint64_t>(made, byteLimit);
    // Only the low eight bits of the value count: "fill:1ff*2" gives two bytes of ff.
    return Bytes(static_cast<std::size_t>(kept), static_cast<std::uint8_t>(value & 0xFF));
}

std::int64_t ToInt(const velodra_save::Document& value) {
    switch (value.type()) {
    // The kind is known here: read in place, not through the library's conversion by kind.
    case velodra_save::Document::value_t::number_integer:
        return *value.get_ptr<const velodra_save::Document::number_integer_t*>();
    case velodra_save::Document::value_t::number_unsigned:
        // Values above the signed maximum wrap, so 2^64 - 1 becomes -1.
        return static_cast<std::int64_t>(*value.get_ptr<const velodra_save::Document::number_unsigned_t*>());
    case velodra_save::Document::value_t::string:
        return ParseInt(value.get_ref<const std::string&>(), 10);
    case velodra_save::Document::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case velodra_save::Document::value_t::number_float: {
        const double number = value.get<double>();
        // 2^63 exactly: every double inside the open range truncates to a 64-bit integer.
        constexpr double kLimit = 9223372036854775808.0;
        // Written as a negated range test so that NaN, which fails both comparisons, takes this
        // branch along with infinities and numbers out of range. Casting any of them would be
        // undefined behaviour.
        if (!(number > -kLimit && number < kLimit)) {
            return std::numeric_limits<std::int64_t>::min();
        }
        return static_cast<std::int64_t>(number);
    }
    default:
        throw Error(std::string("int() argument must be a string or a number, not ") + value.type_name());
    }
}

// Base 16 accepts an optional 0x; base 0 picks the base from the prefix and falls back to 10, so
// "0x1F" is 31, "0b101" is 5 and "017" is 17.
std::int64_t ParseInt(std::string_view text, int base) {
    std::string_view rest = StripView(text);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    // At least one character must follow the prefix: a bare "0x" keeps its x, which then fails as
    // a digit.
    const bool prefixed = rest.size() >= 3 && rest[0] == '0';
    // Setting bit 0x20 lowers an ASCII letter, so 0X, 0O and 0B match too.
    const char mark = prefixed ? static_cast<char>(rest[1] | 0x20) : '\0';
    if (base == 16) {
        if (mark == 'x') {
            rest.remove_prefix(2);
        }
    } else if (base == 0) {
        base = 10;
        if (mark == 'x' || mark == 'o' || mark == 'b') {
            base = mark == 'x' ? 16 : mark == 'o' ? 8 : 2;
            rest.remove_prefix(2);
        }
    }
    if (rest.empty()) {
        ThrowInvalidLiteral(text);
    }
    std::uint64_t result = 0;
    for (const char c : rest) {
        if (c == '_') {
            continue;
        }
        const int digit = DigitValue(c);
        // DigitValue knows hex letters whatever the base, so the upper bound is what rejects "a"
        // in base 10.
        if (digit < 0 || digit >= base) {
            ThrowInvalidLiteral(text);
        }
        result = result * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    // Unsigned arithmetic keeps overflow defined: it wraps modulo 2^64. It also lets
    // "-9223372036854775808" through, as 0 - 2^63 has the bit pattern of the smallest signed
    // value.
    return static_cast<std::int64_t>(negative ? 0 - result : result);
}

std::string Strip(std::string_view text) {
    return std::string(StripView(text));
}

// Covers ASCII and Latin-1 letters; other code points pass unchanged. 0xF7 is left out because
// it's the division sign, and 0xFF and 0xB5 have capitals outside Latin-1. Sharp s becomes two
// letters, so the result can have more characters than the input.
std::string ToUpper(std::string_view text) {
    std::string upper;
    upper.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::uint32_t c = NextCodePoint(text, at);
        if (c >= 'a' && c <= 'z') {
            AppendUtf8(upper, c - 0x20);
        } else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
            AppendUtf8(upper, c - 0x20);
        } else if (c == 0xFF) {
            AppendUtf8(upper, 0x178);
        } else if (c == 0xB5) {
            AppendUtf8(upper, 0x39C);
        } else if (c == 0xDF) {
            upper += "SS";
        } else {
            AppendUtf8(upper, c);
        }
    }
    return upper;
}

// Needs at < text.size(), and moves at forward by at least one byte, which is what ends the
// callers' loops. For C3 A9 the lead gives 3, and 3 << 6 | 0x29 is 0xE9.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    std::size_t following = 0;
    std::uint32_t point = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if (lead >= 0xC0 && lead <= 0xDF) {
        following = 1;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        following = 2;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF7) {
        following = 3;
        point = lead & 0x07;
    } else {
        // A stray continuation byte or a lead of F8 and up costs one byte, so decoding resumes at
        // the next.
        ++at;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text yields one U+FFFD for all remaining bytes.
    if (text.size() - at - 1 < following) {
        at = text.size();
        return 0xFFFD;
    }
    for (std::size_t i = 1; i <= following; ++i) {
        point = point << 6 | (static_cast<std::uint8_t>(text[at + i]) & 0x3F);
    }
    at += following + 1;
    return point;
}

CodePoints DecodeUtf8(std::string_view text) {
    CodePoints points;
    // An upper bound, since each code point uses at least one byte.
    points.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        points.push_back(NextCodePoint(text, at));
    }
    return points;
}

// Picks the shortest form for the value: 0xE9 is below 0x800 and becomes C3 A9.
void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18 & 0x07));
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string EncodeUtf8(const CodePoints& codePoints) {
    std::string text;
    text.reserve(codePoints.size());
    for (const std::uint32_t c : codePoints) {
        AppendUtf8(text, c);
    }
    return text;
}

// The fallback serves for a missing key or a value that is no object; a key that holds null
// returns that null. The result is a copy, independent of both arguments.
velodra_save::Document GetOr(const velodra_save::Document& value, const std::string& key,
                             const velodra_save::Document& fallback) {
    if (value.is_object()) {
        if (const auto found = value.find(key); found != value.end()) {
            return *found;
        }
    }
    return fallback;
}

} // namespace velodra_save
