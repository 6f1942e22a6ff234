#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Byte-string helpers shared by the kit. Nothing here interprets UTF-8; case folding and character
// classes are the C library's, which in the default locale touch ASCII only. No state, no locks.
namespace Kit {

// printf-style formatting into a std::string, cut at the first NUL of the output.
std::string Sprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Splits at every occurrence of the delimiter and keeps empty pieces: "" gives one empty piece,
// "a." gives "a" and "". An empty delimiter gives the whole text as the one piece.
std::vector<std::string> SplitString(const std::string& text, const std::string& delimiter);
// As SplitString, with views into the text, which must outlive them.
std::vector<std::string_view> SplitStringView(std::string_view text, const std::string& delimiter);
// Splits at the delimiter outside double quotes and drops empty fields. The quotes stay part of a
// field unless keepQuotes is false and the field both begins and ends with one.
std::vector<std::string> SplitQuoted(const std::string& text, char delimiter, bool keepQuotes);

// The separator goes only between two non-empty stretches of the result: {"", "b"} gives "b",
// {"a", "", "c"} with "," gives "a,,c".
std::string Join(const std::vector<std::string>& items, const char* separator);

// Erases the pattern until none is left, searching again from the start each time, so "ab" removed
// from "aabb" leaves "". An empty pattern leaves the text as it is.
std::string RemoveAll(std::string text, const std::string& pattern);
// Replaces left to right, never searching the inserted text again; an empty `from` changes nothing.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);
void ReplaceAllInPlace(std::string& text, const std::string& from, const std::string& to);

// The prefix is compared up to its first NUL.
bool StartsWith(const std::string& text, const std::string& prefix);
bool EndsWith(const std::string& text, const std::string& suffix);
// True for an empty substring, even in an empty text.
bool Contains(const std::string& text, const std::string& substring);
bool EqualsIgnoreCase(const std::string& a, const std::string& b);

std::string ToLower(const std::string& text);
std::string BoolToString(bool value);
// strtoull: trailing garbage is ignored, text without digits gives 0.
std::uint64_t StrToULL(const std::string& text, int base);

// Only the digits 0-9; the empty text counts as a number.
bool IsNumber(const std::string& text);
// "0x" or "0X" followed by at least one hexadecimal digit and nothing else.
bool IsHexLiteral(std::string_view text);
bool IsHexLiteral(const char* text);
// One decimal digit, or (for any other length) a hexadecimal literal.
bool IsDigitOrHexLiteral(std::string_view text);
// Measures a text whose length is not 1 up to its first NUL.
bool IsDigitOrHexLiteral(const std::string& text);

// Two digits a byte (one for the last of an odd-length text); invalid digits end a pair's value,
// so "1z" gives 1 and "zz" gives 0.
std::vector<std::uint8_t> HexToBytes(const std::string& text);
// Lower-case digits, no separators, no prefix.
std::string BytesToHex(const std::vector<std::uint8_t>& bytes);

} // namespace Kit
