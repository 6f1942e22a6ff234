#pragma once

// Japanese and western handheld text through plain Latin text: upper-case letters, digits,
// ' ', '!', '-', '.', '?', '&', newline, and the bytes 0x01 and 0x02 for the male and female
// signs. Pure functions; the one table they share (the kana syllables) is built once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One syllable of the Latin-to-kana table: its Latin spelling and one or two Japanese codes.
struct KanaSyllable {
    std::string latin;
    std::uint8_t first = 0;
    std::uint8_t second = 0; // 0: none
};

// The 125 syllables in their matching order (the earliest wins among equal lengths).
const std::vector<KanaSyllable>& port_CartlinkBuildKanaTable();

// The western code of one Latin character, or 0 when it has none (lower case among them).
std::uint8_t port_CartlinkLatinToWestern(char c);
// Latin text from at most n western bytes, stopping at 0x50; lower case reads as upper case.
std::string port_CartlinkWesternToLatin(const std::uint8_t* bytes, std::size_t n);
// As above, with 0x4E as a newline.
std::string port_CartlinkWesternTextToLatin(const std::uint8_t* bytes, std::size_t n);
// Western codes of the text into out (at most n); characters without a code are dropped.
std::size_t port_CartlinkLatinTextToWestern(const std::string& text, std::uint8_t* out, std::size_t n);

// Romanised kana from at most n Japanese bytes; mode 1 spells SHI, CHI and TSU as SI, TI, TU.
std::string port_CartlinkRomanizeKana(const std::uint8_t* bytes, std::size_t n, int mode);
std::string port_CartlinkRomanizeText(const std::uint8_t* bytes, std::size_t n);
// At most n Japanese codes for the Latin text, syllable by syllable.
std::vector<std::uint8_t> port_CartlinkLatinToKana(const std::string& text, std::size_t n);

// An 11-byte western name field for a Japanese name of at most `limit` (up to 10) letters; `length`
// bytes of it are read (6 for a name field, more for a box name).
std::array<std::uint8_t, 11> port_CartlinkRomanizeName(const std::uint8_t* name, int limit,
                                                       std::size_t length = 6);
// A 6-byte Japanese name field for an 11-byte western one.
std::array<std::uint8_t, 6> port_CartlinkWesternNameToKana(const std::uint8_t* field);
