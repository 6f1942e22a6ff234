#pragma once

// The game's language-dependent data tables in its lifted images: the alphabetical orders of its
// name lists and the table that turns handheld cartridges' text into the game's characters. Run on
// the main thread at start and on the game thread of the options menu.

#include <cstdint>
#include <string>
#include <string_view>

// Rewrites the name-order block from the language image, the translation's names or the US copy.
void Lang_ApplyNameOrders();
// Points the handheld character table at the variant for the current text language (no language
// image loaded).
void Lang_SelectHandheldCharTable();
// The vowel (あ い う え お) of the hiragana's row, 0 for any other character.
std::uint32_t Lang_KanaVowel(std::uint32_t kana);

// Pairs 0 to 2 are the name lists the translation can sort; each table is count + 1 bytes.
inline constexpr int kSortedNamePairs = 3;
int Lang_NamePairCount(int pair);
// Sorts pair 0, 1 or 2 from the current translation's names (the US names where it has none) into
// its order and rank tables.
void Lang_SortNamePair(int pair, std::uint8_t* order, std::uint8_t* rank);
// The key a name sorts by: accent-free capitals with the kana marks folded away, a 0, then what
// tells apart the names that fold alike. `japanese` puts the male sign before the female.
std::u32string Lang_NameSortKey(std::string_view utf8, bool japanese);
