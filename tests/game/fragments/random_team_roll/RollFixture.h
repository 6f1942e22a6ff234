#pragma once

// Synthetic tables for the random team roll: species, moves and level-up lists in the resident
// tables (lifted from a synthetic cartridge image as the program lifts them), and the roll's own
// class, pattern, move-class and item tables written as the overlay's lifted data would hold them.
// Everything is cleared again at the end.

#include "../../save/CreatureFixture.h"

#include "game/fragments/random_team_roll/RandomTeamRoll.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace KorvaneTest {

class SyntheticRoll {
  public:
    SyntheticRoll();
    ~SyntheticRoll();
    SyntheticRoll(const SyntheticRoll&) = delete;
    SyntheticRoll& operator=(const SyntheticRoll&) = delete;

    void Move(std::int32_t move, std::uint8_t type, std::uint8_t effect = 0, std::uint8_t pp = 10);
    // A species of the type codes whose base stats add up to total (spread evenly), learning the
    // moves at level 5 from the sources.
    void Species(std::int32_t species, std::uint8_t type1, std::uint8_t type2, std::int32_t total,
                 const std::vector<std::uint8_t>& moves, std::uint8_t sources = 0x04);
    void Class(std::int32_t index, std::uint8_t level, std::uint16_t target);
    // The class's species of a type code.
    void ClassSpecies(std::int32_t index, std::uint8_t typeCode, const std::vector<std::uint8_t>& species);
    // A counted list: the count, then the moves.
    static void Counted(std::uint8_t* list, const std::vector<std::uint8_t>& moves);
    // A pattern's member types by type code (ROLL_FREE_TYPE stays free) and preferred effects.
    void Pattern(RollPattern& pattern, const std::vector<std::uint8_t>& typeCodes,
                 const std::vector<std::uint8_t>& effects = {});

    // Lifts the resident tables (again) after the species and moves are set.
    void Lift() { mData.Lift(); }

  private:
    CreatureData mData;
    std::deque<std::vector<std::uint8_t>> mStorage;
};

} // namespace KorvaneTest
