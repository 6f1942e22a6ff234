#pragma once

// Korean handheld text: two-byte Hangul codes through the Korean code table to Unicode, Hangul
// romanised into Latin letters with the sound changes between syllables, and western text back
// into the Korean set (which shows Latin letters with the western codes). Pure functions.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The Korean code table: the Unicode value of (first byte - 1) x 256 + second byte for first bytes
// 0x01..0x0B; 0 is no character.
inline constexpr std::size_t kKoreanCodeTableSize = 2816;
std::span<const std::uint16_t, kKoreanCodeTableSize> port_CartlinkKoreanCodeTable();

std::vector<char32_t> port_CartlinkKoreanToUnicode(const std::uint8_t* bytes, std::size_t length);
// Mode 0 the full spelling; 1 and 2 the short ones (2 also spells CH as C).
std::string port_CartlinkRomanizeHangul(const std::vector<char32_t>& text, int mode);
// The longest spelling that fits n characters (modes 0, 1, 2), else the short one cut with '.'.
std::string port_CartlinkRomanizeHangulLimited(const std::vector<char32_t>& text, int n);
// An 11-byte western name field of at most n (up to 10) characters.
std::array<std::uint8_t, 11> port_CartlinkKoreanNameToWestern(const std::uint8_t* bytes, std::size_t length,
                                                              int n);
std::vector<std::uint8_t> port_CartlinkWesternToKorean(const std::uint8_t* bytes, std::size_t length,
                                                       std::size_t capacity);
std::array<std::uint8_t, 11> port_CartlinkWesternNameToKorean(const std::uint8_t* field);
