#pragma once

// Lookups and formulas over the first-generation tables: a species or move from a JSON value a
// person typed (a number or a name, matched leniently), the type and index conversions, and the
// stat, experience, level and PP formulas the monster records and the editor show. All pure; any
// thread may call them.

#include "port/save_codec/Document.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velodra_save::zantrel {

// The species number a value names: a boolean or integer as it is (low 32 bits), a text of ASCII
// digits (after stripping) as its number, else the first species whose name equals the upper-cased
// text, else the first whose matching key equals its key. Other JSON kinds are looked up by their
// compact JSON text. The result is not range-tested. Fails with "unknown species '…'", quoting the
// text as received.
std::int32_t SpeciesFromJson(const velodra_save::Document& value);
// The same for moves, without the exact-name step; "unknown move '…'".
std::int32_t MoveFromJson(const velodra_save::Document& value);
// The matching key of a name: upper case, only ASCII letters and digits and the Latin letters
// U+00C0..U+024F (without × and ÷) kept; with foldE, É and é count as E.
std::string NameKey(std::string_view text, bool foldE);

// The TypeNames entry of a code that has a name.
std::optional<std::string_view> TypeName(std::int64_t code);
// The species of an internal index 1..190, none where the index has no species.
std::optional<int> DexOfIndex(std::int64_t index);
// The internal index of a species 1..151; 0 for any other number.
int IndexOfDex(std::int64_t species);

// The HP determinant value: bits 3..0 are the lowest bits of "atk", "def", "spd" and "spc".
std::int64_t HpDv(const velodra_save::Document& dvs);
// The stat formula's R: the smallest whole number from 1 up whose square is at least statExp, at most
// 255. Found by integer search, so no rounding of a square root can be off by one.
std::int64_t StatExpRoot(std::int64_t statExp);
// {"hp", "atk", "def", "spd", "spc"} of a species 1..151 (else "'NoneType' object is not
// subscriptable"). The members of dvs and stat_exp are required ("dvs/def is missing") and used
// without a range check; a stat is at most 999.
velodra_save::Document CalcStats(std::int64_t species, std::int64_t level, const velodra_save::Document& dvs,
                                 const velodra_save::Document& statExp);
// CalcStats over values already read, in StatNames order: the HP DV first, then the four DVs.
using StatValues = std::array<std::int64_t, 5>;
StatValues CalcStatValues(std::int64_t species, std::int64_t level, const StatValues& dvs,
                          const StatValues& statExp);

// The experience a level needs in the species' growth group (floor divisions, so a group-3 species
// needs -54 at level 1), held within 64 bits. Species 0..151; another number fails with "list index
// out of range".
std::int64_t ExpForLevel(std::int64_t species, std::int32_t level);
// The highest level 1..100 whose experience is at most exp.
int LevelFromExp(std::int64_t species, std::int64_t exp);
// Base PP + raises × (base PP / 5), at most 61; 0 outside moves 1..165. Raises are not limited.
std::int64_t MaxPp(std::int64_t move, std::int64_t raises);

} // namespace velodra_save::zantrel
