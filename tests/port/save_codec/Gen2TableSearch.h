#pragma once

// Finds rows of the stand-in second-generation tables with a wanted property, so that a test names
// what it needs (a move with base PP 40, a species of growth group 3) instead of a number.

#include "port/save_codec/Gen2Tables.h"

#include <gtest/gtest.h>

namespace SaveCodecTest {

// The first number 1..count for which wanted(number) holds; 0 (and a test failure) when none does.
template <typename Wanted>
int FirstNumber(int count, Wanted wanted) {
    for (int number = 1; number <= count; ++number) {
        if (wanted(number)) {
            return number;
        }
    }
    ADD_FAILURE() << "no row of the stand-in table has the wanted property";
    return 0;
}

inline int Gen2MoveWithBasePp(int pp) {
    using namespace velodra_save::zantrel;
    return FirstNumber(kGen2MoveCount, [&](int move) { return Gen2MoveTable[move][kGen2MoveBasePp] == pp; });
}

inline int Gen2SpeciesOfGroup(int group) {
    using namespace velodra_save::zantrel;
    return FirstNumber(kGen2SpeciesCount,
                       [&](int species) { return Gen2SpeciesTable[species][kGen2GrowthGroup] == group; });
}

} // namespace SaveCodecTest
