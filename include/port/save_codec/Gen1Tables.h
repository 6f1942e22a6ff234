#pragma once

// The first-generation handheld games' species and move data that the save codec needs besides the
// byte layouts. A species number is 1..151 in the order of the species list (entry 0 of every species
// table holds nothing); an internal index is the species byte the monster records store. All tables
// are constant-initialised, so they are safe to read from other static initialisers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velodra_save::zantrel {

inline constexpr std::size_t kSpeciesTableSize = 152; // species numbers 0..151
inline constexpr std::size_t kMoveTableSize = 166;    // move numbers 0..165
inline constexpr std::size_t kTypeTableSize = 27;     // type codes 0..26
inline constexpr std::size_t kIndexTableSize = 192;   // internal indexes 0..191
inline constexpr int kSpeciesCount = 151;
inline constexpr int kMoveCount = 165;
// The IndexToDex entry of an internal index without a species.
inline constexpr std::uint8_t kNoSpecies = 152;

// A species row, one byte a column in this order.
enum SpeciesColumn : std::size_t {
    kBaseHp = 0, // then base attack, defence, speed and special, in the order of StatNames
    kType1 = 5,
    kType2 = 6,
    kCatchRate = 7,
    kBaseExpYield = 8,
    kFirstStartingMove = 9, // four starting moves, 0 for none
    kGrowthGroup = 13,      // 0, 3, 4 or 5
};
using SpeciesRow = std::array<std::uint8_t, 14>;

// A move row, one byte a column in this order.
enum MoveColumn : std::size_t {
    kEffect = 0,
    kPower = 1,
    kMoveType = 2,
    kAccuracy = 3, // 0..255
    kBasePp = 4,
};
using MoveRow = std::array<std::uint8_t, 5>;

// Upper case; a species name may hold a period, an apostrophe and the male and female signs, a move
// name blanks and hyphens.
extern const std::array<std::string_view, kSpeciesTableSize> SpeciesNames;
extern const std::array<std::string_view, kMoveTableSize> MoveNames;
// Capitalised names at 15 codes; empty at the codes 6 and 9..19, which have none.
extern const std::array<std::string_view, kTypeTableSize> TypeNames;
extern const std::array<SpeciesRow, kSpeciesTableSize> SpeciesRows; // row 0 all zero
extern const std::array<MoveRow, kMoveTableSize> MoveRows;          // row 0 all zero
// The species number of internal indexes 1..190, kNoSpecies where there is none; entries 0 and 191
// are 0. DexToIndex is its inverse, with entry 0 being 0.
extern const std::array<std::uint8_t, kIndexTableSize> IndexToDex;
extern const std::array<std::uint8_t, kSpeciesTableSize> DexToIndex;

// The five stats in the order of the records, the formulas and the species rows.
inline constexpr std::array<std::string_view, 5> StatNames = {"hp", "atk", "def", "spd", "spc"};

} // namespace velodra_save::zantrel
