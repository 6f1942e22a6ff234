#pragma once

// Lookups and formulas over the second-generation tables, for the handheld-save codec and the save
// editor's lists and labels. None of them fails: a number outside its table gives the empty name,
// no name (std::nullopt), 0, -1 or false.

#include "port/save_codec/Document.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace velodra_save::zantrel {

int Gen2SpeciesCount();

// The names of 1..251; empty otherwise.
std::string_view Gen2SpeciesName(int species);
std::string_view Gen2MoveName(int move);

// The number a document's value names: an integer 1..251 as it is; a string by its exact
// upper-cased name (no blanks trimmed, digits not read as a number); 0 for anything else.
int Gen2SpeciesOf(const velodra_save::Document& value);
int Gen2MoveOf(const velodra_save::Document& value);

// No name above 27, below 0 or for a number without a type.
std::optional<std::string_view> Gen2TypeName(int type);
// The name of the move's type; no name outside 1..251.
std::optional<std::string_view> Gen2MoveTypeName(int move);
int Gen2MovePower(int move);
// Base PP + raises x (base PP / 5), at most 61; the base PP is 0 outside 1..251.
int Gen2MaxPp(int move, int raises);
// The names of type 1 and type 2; both none outside 1..251.
std::pair<std::optional<std::string_view>, std::optional<std::string_view>> Gen2SpeciesTypes(int species);

// The item lookups treat numbers outside 1..255 and the numbers that are no items alike: an empty
// name, no TM/HM, pocket -1.
std::string_view Gen2ItemName(int item);
bool Gen2ItemIsTmHm(int item);
int Gen2ItemPocket(int item);

// "TM01 " and the move name for slot 0, up to "HM07 …" for slot 56; empty outside 0..56. The texts
// live to the end of the program.
std::string_view Gen2TmHmName(int slot);

// The last four distinct moves the species learns up to the level, oldest first, zero-padded; a
// move learnt again while still known keeps its place. All zero outside 1..251.
std::array<int, 4> Gen2LevelUpMoves(int species, std::int64_t level);

// Maximum HP, attack, defence, speed, special attack, special defence, each at most 999. The
// determinant values are the "atk", "def", "spd" and "spc" members of dvs as they stand (0 when
// absent or not a number), the HP one made from their lowest bits; special attack and special
// defence both use "spc". Stat experience members are read the same way and limited to 0..65,535.
// A species outside 1..251 counts with base values of 0.
std::array<std::int64_t, 6> Gen2Stats(int species, std::int64_t level, const velodra_save::Document& dvs,
                                      const velodra_save::Document& statExp);

// The experience a species needs for a level by its growth group (group 0 outside 1..251), limited
// to 0..16,777,215.
std::int64_t Gen2ExpForLevel(int species, std::int64_t level);
// Gen2ExpForLevel of every level 0..100, worked out once: for searches over the levels.
const std::array<std::int64_t, 101>& Gen2ExpByLevel(int species);

} // namespace velodra_save::zantrel
