#include "port/save_codec/Gen2Tables.h"

#include "NumberedNames.h"

#include <algorithm>

namespace velodra_save::zantrel {

// Stand-in names: the games' own names are their data, which this program does not carry. Every
// number the games name carries a name here, so the lookups, the editor's lists and the codecs work
// as with the real tables. Species names stay within 10 characters, so a monster named after its
// species fits its 11-byte nickname field.

namespace {

using placeholder::NumberedNames;
using placeholder::Views;
using placeholder::WithName;

constexpr bool IsNamedType(std::size_t type) {
    return type != 6 && (type < 10 || type > 18);
}

// The numbers below 256 that are no items.
constexpr std::array<std::size_t, 33> kNoItems = {6,   25,  45,  50,  56,  90,  100, 120, 135, 136, 137,
                                                  141, 142, 145, 147, 148, 149, 153, 154, 155, 162, 171,
                                                  176, 179, 190, 195, 220, 250, 251, 252, 253, 254, 255};

constexpr bool IsNoItem(std::size_t item) {
    return std::find(kNoItems.begin(), kNoItems.end(), item) != kNoItems.end();
}

constexpr bool NotZero(std::size_t i) {
    return i != 0;
}

constexpr std::string_view kNoItem = "NO ITEM";

constexpr auto kSpecies = NumberedNames<kGen2SpeciesCount + 1>("MON ", NotZero);
constexpr auto kMoves = NumberedNames<kGen2MoveCount + 1>("MOVE ", NotZero);
constexpr auto kTypes = NumberedNames<kGen2TypeCount>("TYPE ", IsNamedType);
constexpr auto kItems = WithName(NumberedNames<kGen2ItemCount>("ITEM ", NotZero), IsNoItem, kNoItem);

} // namespace

constinit const std::array<std::string_view, kGen2SpeciesCount + 1> Gen2SpeciesNames = Views(kSpecies);
constinit const std::array<std::string_view, kGen2MoveCount + 1> Gen2MoveNames = Views(kMoves);
constinit const std::array<std::string_view, kGen2TypeCount> Gen2TypeNames = Views(kTypes);
constinit const std::array<std::string_view, kGen2ItemCount> Gen2ItemNames = Views(kItems);
constinit const std::string_view Gen2NoItemName = kNoItem;

} // namespace velodra_save::zantrel
