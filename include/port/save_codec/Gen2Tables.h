#pragma once

// The second-generation handheld games' tables, indexed by the games' own numbers: species and
// moves 1..251, types 0..27, items 1..255. The program carries stand-in rows in these forms (the
// games' own rows are their data); the lookups over them are in Gen2Lookups.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velodra_save::zantrel {

inline constexpr int kGen2SpeciesCount = 251;
inline constexpr int kGen2MoveCount = 251;
inline constexpr int kGen2TypeCount = 28;
inline constexpr int kGen2ItemCount = 256;
inline constexpr int kGen2TmHmCount = 57;
inline constexpr std::size_t kGen2LearnsetPairCount = 2215;

// Upper-case names; entry 0 is empty, 1..251 are named.
extern const std::array<std::string_view, kGen2SpeciesCount + 1> Gen2SpeciesNames;
extern const std::array<std::string_view, kGen2MoveCount + 1> Gen2MoveNames;
// Empty at the type numbers no type has (6 and 10 to 18).
extern const std::array<std::string_view, kGen2TypeCount> Gen2TypeNames;
// Upper-case names; entry 0 is empty, and every number that is no item carries Gen2NoItemName.
extern const std::array<std::string_view, kGen2ItemCount> Gen2ItemNames;
extern const std::string_view Gen2NoItemName;

// Base HP, attack, defence, speed, special attack, special defence, type 1, type 2, growth group
// (0..5). Row 0 is all zero.
enum Gen2SpeciesColumn : std::size_t {
    kGen2BaseHp,
    kGen2BaseAttack,
    kGen2BaseDefence,
    kGen2BaseSpeed,
    kGen2BaseSpecialAttack,
    kGen2BaseSpecialDefence,
    kGen2Type1,
    kGen2Type2,
    kGen2GrowthGroup,
};
using Gen2SpeciesRow = std::array<std::uint8_t, 9>;
extern const std::array<Gen2SpeciesRow, kGen2SpeciesCount + 1> Gen2SpeciesTable;

// Power, type number, accuracy in percent, base PP. Row 0 is all zero.
enum Gen2MoveColumn : std::size_t {
    kGen2MovePower,
    kGen2MoveType,
    kGen2MoveAccuracy,
    kGen2MoveBasePp,
};
using Gen2MoveRow = std::array<std::uint8_t, 4>;
extern const std::array<Gen2MoveRow, kGen2MoveCount + 1> Gen2MoveTable;

// The pocket kind of each item number; entry 0 is 255.
enum Gen2Pocket : std::uint8_t {
    kGen2PocketItem = 0,
    kGen2PocketBall = 1,
    kGen2PocketKeyItem = 2,
    kGen2PocketTmHm = 3,
};
extern const std::array<std::uint8_t, kGen2ItemCount> Gen2ItemPockets;

// The move number of TM01 to TM50, then HM01 to HM07.
extern const std::array<std::uint8_t, kGen2TmHmCount> Gen2TmHmMoves;

// The moves each species learns by level: species s owns pairs[offsets[s]] up to pairs[offsets[s+1]],
// in ascending level order. Offsets count pairs; species 0 owns none.
struct Gen2LearnsetPair {
    std::uint8_t level;
    std::uint8_t move;
};
struct Gen2LearnsetTable {
    std::array<std::uint16_t, kGen2SpeciesCount + 2> offsets;
    std::array<Gen2LearnsetPair, kGen2LearnsetPairCount> pairs;
};
extern const Gen2LearnsetTable Gen2Learnsets;

} // namespace velodra_save::zantrel
