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

inline constexpr std::size_t kGen1SpeciesTableSize = 152; // species numbers 0..151
inline constexpr std::size_t kGen1MoveTableSize = 166;    // move numbers 0..165
inline constexpr std::size_t kGen1TypeTableSize = 27;     // type codes 0..26
inline constexpr std::size_t kGen1IndexTableSize = 192;   // internal indexes 0..191
inline constexpr int kGen1SpeciesCount = 151;
inline constexpr int kGen1MoveCount = 165;
// The IndexToDex entry of an internal index without a species.
inline constexpr std::uint8_t kGen1NoSpecies = 152;

// A species row, one byte a column in this order.
struct Gen1SpeciesColumn {
    static constexpr std::size_t kBaseHp = 0; // then base attack, defence, speed, special (StatNames)
    static constexpr std::size_t kType1 = 5;
    static constexpr std::size_t kType2 = 6;
    static constexpr std::size_t kCatchRate = 7;
    static constexpr std::size_t kBaseExpYield = 8;
    static constexpr std::size_t kFirstStartingMove = 9; // four starting moves, 0 for none
    static constexpr std::size_t kGrowthGroup = 13;      // 0, 3, 4 or 5
};
using Gen1SpeciesRow = std::array<std::uint8_t, 14>;

// A move row, one byte a column in this order.
struct Gen1MoveColumn {
    static constexpr std::size_t kEffect = 0;
    static constexpr std::size_t kPower = 1;
    static constexpr std::size_t kType = 2;
    static constexpr std::size_t kAccuracy = 3; // 0..255
    static constexpr std::size_t kBasePp = 4;
};
using Gen1MoveRow = std::array<std::uint8_t, 5>;

// Upper case; a species name may hold a period, an apostrophe and the male and female signs, a move
// name blanks and hyphens.
extern const std::array<std::string_view, kGen1SpeciesTableSize> SpeciesNames;
extern const std::array<std::string_view, kGen1MoveTableSize> MoveNames;
// Capitalised names at 15 codes; empty at the codes 6 and 9..19, which have none.
extern const std::array<std::string_view, kGen1TypeTableSize> TypeNames;
extern const std::array<Gen1SpeciesRow, kGen1SpeciesTableSize> SpeciesRows; // row 0 all zero
extern const std::array<Gen1MoveRow, kGen1MoveTableSize> MoveRows;          // row 0 all zero
// The species number of internal indexes 1..190, kGen1NoSpecies where there is none; entries 0 and 191
// are 0. DexToIndex is its inverse, with entry 0 being 0.
extern const std::array<std::uint8_t, kGen1IndexTableSize> IndexToDex;
extern const std::array<std::uint8_t, kGen1SpeciesTableSize> DexToIndex;

// The five stats in the order of the records, the formulas and the species rows.
inline constexpr std::array<std::string_view, 5> StatNames = {"hp", "atk", "def", "spd", "spc"};

} // namespace velodra_save::zantrel
