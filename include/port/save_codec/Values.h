#pragma once

// How a save document carries bytes and numbers: raw text for bytes without a meaning of their own,
// and the lenient reading of numbers and names a person typed. Every function is pure; failures
// throw velodra_save::Error unless said otherwise.

#include "port/save_codec/Document.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velodra_save {

using Bytes = std::vector<std::uint8_t>;
using CodePoints = std::vector<std::uint32_t>;

// The most bytes RawFromText makes when no length is expected and the caller names no limit: a
// whole flash image, the largest area any document describes.
inline constexpr std::size_t kRawTextByteLimit = 131072;

// Two lower-case hexadecimal digits a byte, nothing between them.
std::string ToHex(const std::uint8_t* data, std::size_t size);
// The hex form back; single spaces between byte pairs and upper-case digits are accepted. A bad pair
// or a lone last digit fails with "non-hexadecimal number found in fromhex() arg at position N".
Bytes FromHex(std::string_view text);

// Raw text: "fill:%02x*%zu" when the bytes are not empty and all equal, the hex form otherwise.
std::string RawToText(const std::uint8_t* data, std::size_t size);
// Either form back. With expectedLength 0 or more the result must have exactly that many bytes
// ("raw field must be N bytes, got M"). With a negative expectedLength any length is taken, but at
// most byteLimit bytes are made: the rest of a longer text is dropped, so a fill count of 2^63
// cannot exhaust memory. The fill form's value and count go through std::stoi and std::stol, whose
// std::invalid_argument and std::out_of_range ("stoi", "stol") pass through.
Bytes RawFromText(std::string_view text, std::int64_t expectedLength,
                  std::size_t byteLimit = kRawTextByteLimit);

// Every integer a document supplies: integers as they are (an unsigned value above 2^63 - 1 keeps
// its bit pattern), strings through ParseInt in base 10, booleans as 1 and 0, floating-point numbers
// truncated toward zero (-2^63 where there is no such integer). Other kinds fail with
// "int() argument must be a string or a number, not " and the kind's name.
std::int64_t ToInt(const velodra_save::Document& value);
// An integer written as text, in base 0 (a 0x, 0o or 0b prefix chooses, else 10), 10 or 16: outer
// white space stripped, one sign, underscores skipped anywhere, no overflow test. Anything else
// fails with "invalid literal for int(): '" + text as passed + "'".
std::int64_t ParseInt(std::string_view text, int base);

// The text without leading and trailing blanks, tabs, line feeds, vertical tabs, form feeds and
// carriage returns.
std::string Strip(std::string_view text);
// Upper case for name comparison: ASCII, Latin-1 (with ß as "SS", ÿ as Ÿ, µ as Μ), nothing else.
std::string ToUpper(std::string_view text);
// Lenient UTF-8 decoding: a bad lead byte gives U+FFFD and moves on by one byte; a sequence cut off
// by the end gives one U+FFFD and ends the text. Continuation bytes are not tested.
CodePoints DecodeUtf8(std::string_view text);
// Code points as UTF-8, one to four bytes each.
std::string EncodeUtf8(const CodePoints& codePoints);
void AppendUtf8(std::string& out, std::uint32_t codePoint);

// The member's value when value is an object that has key, else the default. Never fails.
velodra_save::Document GetOr(const velodra_save::Document& value, const std::string& key,
                             const velodra_save::Document& fallback);

} // namespace velodra_save
