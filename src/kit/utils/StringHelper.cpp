/*
 * Formats, splits, joins, searches and converts strings, without shared state. Both plain split
 * functions use the Split template, and ReplaceAll works on its own copy through
 * ReplaceAllInPlace. Characters are handled as single bytes, so case folding does not reach
 * multi-byte UTF-8 letters. The number and hex parsers report no errors: input they cannot read
 * becomes zero.
 */
#include "kit/utils/StringHelper.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Kit {
namespace {

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// Empty pieces are kept: "a,,b" split at "," gives "a", "" and "b", and an empty text gives one
// empty piece. An empty delimiter returns the text whole, because find would match it at every
// position without advancing.
template <typename Piece>
std::vector<Piece> Split(std::string_view text, const std::string& delimiter) {
    std::vector<Piece> pieces;
    if (delimiter.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(delimiter, start)) != std::string_view::npos;
         start = found + delimiter.size()) {
        pieces.emplace_back(text.substr(start, found - start));
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

} // namespace

std::string Sprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list retry;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(retry, args);
    // Most callers format short keys; the rare longer text gets a buffer of its exact size.
    char buffer[512];
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    std::string result;
    // The length leaves out the terminator: 511 characters still fit, 512 take the second pass. A
    // negative length, a formatting error, leaves the result empty.
    if (length >= 0 && static_cast<std::size_t>(length) < sizeof(buffer)) {
        result.assign(buffer);
    } else if (length >= 0) {
        std::string large(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(large.data(), large.size(), format, retry);
        result.assign(large.c_str());
    }
    va_end(retry);
    return result;
}

std::vector<std::string> SplitString(const std::string& text, const std::string& delimiter) {
    return Split<std::string>(text, delimiter);
}

std::vector<std::string_view> SplitStringView(std::string_view text, const std::string& delimiter) {
    // The views point into the caller's characters, which must outlive them.
    return Split<std::string_view>(text, delimiter);
}

// Delimiters inside quotes do not split, and empty fields are dropped: a,"b,c",,d gives a, then
// b,c, then d when keepQuotes is false. An unclosed quote takes in the rest of the text.
std::vector<std::string> SplitQuoted(const std::string& text, char delimiter, bool keepQuotes) {
    std::vector<std::string> fields;
    std::string field;
    bool inQuotes = false;
    const auto endField = [&] {
        // Only a pair around the whole field is removed; the size check keeps a lone quote from
        // counting as both ends.
        if (!keepQuotes && field.size() >= 2 && field.front() == '"' && field.back() == '"') {
            field = field.substr(1, field.size() - 2);
        }
        if (!field.empty()) {
            fields.push_back(std::move(field));
        }
        // After the move the string's content is unspecified, so it is cleared before the next
        // field.
        field.clear();
    };
    for (const char c : text) {
        if (c == '"') {
            inQuotes = !inQuotes;
            field += c;
        } else if (c == delimiter && !inQuotes) {
            endField();
        } else {
            field += c;
        }
    }
    endField();
    return fields;
}

std::string Join(const std::vector<std::string>& items, const char* separator) {
    std::string result;
    for (const std::string& item : items) {
        // An empty result means nothing has been added yet, so empty items at the front bring no
        // separator, while later ones do.
        if (result.empty()) {
            result = item;
        } else {
            result += separator;
            result += item;
        }
    }
    return result;
}

std::string RemoveAll(std::string text, const std::string& pattern) {
    if (pattern.empty()) {
        return text;
    }
    // Each search starts again at the front, so a match formed by an erasure goes too: removing
    // "ab" from "aabb" leaves nothing.
    for (std::size_t found; (found = text.find(pattern)) != std::string::npos;) {
        text.erase(found, pattern.size());
    }
    return text;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    ReplaceAllInPlace(text, from, to);
    return text;
}

void ReplaceAllInPlace(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) {
        return;
    }
    // Moves past the inserted text, so a replacement that contains from is not replaced again: "a"
    // to "aa" turns "aa" into "aaaa".
    for (std::size_t found = 0; (found = text.find(from, found)) != std::string::npos; found += to.size()) {
        text.replace(found, from.size(), to);
    }
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    // The comparison covers the prefix up to its first null character.
    const std::size_t length = std::strlen(prefix.c_str());
    return text.compare(0, length, prefix.c_str(), length) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    // Without this check the subtraction below would wrap around.
    if (text.size() < suffix.size()) {
        return false;
    }
    return text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool Contains(const std::string& text, const std::string& substring) {
    if (substring.empty()) {
        return true;
    }
    if (text.size() < substring.size()) {
        return false;
    }
    return text.find(substring) != std::string::npos;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, hence the casts to
               // unsigned char.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string ToLower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

std::string BoolToString(bool value) {
    return value ? "true" : "false";
}

std::uint64_t StrToULL(const std::string& text, int base) {
    // Reading stops at the first character that does not fit the base: "12ab" in base 10 gives 12.
    // No digits give 0, and an overflow gives the largest value.
    return std::strtoull(text.c_str(), nullptr, base);
}

bool IsNumber(const std::string& text) {
    // Signs and points fail the test; an empty text passes it.
    return std::all_of(text.begin(), text.end(), IsDecimalDigit);
}

bool IsHexLiteral(std::string_view text) {
    // At least one digit must follow the prefix, so "0x" alone is refused.
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
        return false;
    }
    return std::all_of(text.begin() + 2, text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

bool IsHexLiteral(const char* text) {
    return IsHexLiteral(std::string_view(text, std::strlen(text)));
}

bool IsDigitOrHexLiteral(std::string_view text) {
    // Longer decimal numbers do not count: "7" and "0x1F" pass, "12" does not.
    return text.size() == 1 ? IsDecimalDigit(text[0]) : IsHexLiteral(text);
}

bool IsDigitOrHexLiteral(const std::string& text) {
    return text.size() == 1 ? IsDecimalDigit(text[0]) : IsHexLiteral(text.c_str());
}

// Reads pairs from the front, so an odd last digit becomes a byte of its own: "abc" gives 0xAB and
// 0x0C. A pair without a leading hex digit gives 0.
std::vector<std::uint8_t> HexToBytes(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve((text.size() + 1) / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const std::string pair = text.substr(i, 2);
        bytes.push_back(static_cast<std::uint8_t>(std::strtol(pair.c_str(), nullptr, 16) & 0xFF));
    }
    return bytes;
}

std::string BytesToHex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        // High half first, so 0xA5 becomes "a5", which HexToBytes reads back.
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

} // namespace Kit
