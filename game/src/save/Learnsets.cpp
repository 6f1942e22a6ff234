// What a species can learn: its evolution and level-up lists, the machine sets of both handheld
// generations, and the can-learn test that climbs the evolution chain.

#include "game/save/CreatureTables.h"

#include "CreatureInternal.h"

#include <cstdint>

namespace {

using Creature::IsLevel;
using Creature::IsMove;
using Creature::IsSpecies;

constexpr std::uint8_t kLevelMethod = 1;
constexpr std::uint8_t kSpeciesCopiesAnything = 235;
// Level-up source bits: these count whatever the monster's level; bit 7 only once it is reached.
constexpr std::int32_t kAnyLevelSources = 0x7F;
constexpr std::int32_t kHandheldSources = 0x0F;
constexpr std::int32_t kGen2Source = 0x04;
constexpr std::int32_t kGen1ExSource = 0x02;
// More climbs than there are species can only come from a chain that loops.
constexpr std::int32_t kMaxClimbs = CREATURE_SPECIES_COUNT + 1;

int32_t Bit(const std::uint8_t* set, std::int32_t k) {
    return (set[k / 8] >> (k % 8)) & 1;
}

// The level the walk of a species' level-up list stops above: 100 for a species that is its own
// base from level 5 on (when widening is allowed), else the level itself.
std::int32_t LevelBound(std::int32_t species, std::int32_t level, bool widen) {
    return widen && gSpeciesLines[species].baseSpecies == species && level >= 5 ? 100 : level;
}

// The first level-up entry within the bound whose move is the move and which the test accepts.
template <typename Teaches>
const std::uint8_t* FindLevelUpEntry(std::int32_t species, std::int32_t move, std::int32_t bound, Teaches teaches) {
    const std::uint8_t* entry = gSpeciesLines[species].levelUpMoves;
    if (entry == nullptr) {
        return nullptr;
    }
    for (; entry[0] != 0 && entry[0] <= bound; entry += 3) {
        if (entry[1] == move && teaches(entry)) {
            return entry;
        }
    }
    return nullptr;
}

// The rule of the level tests that take requested sources.
const std::uint8_t* TeachingEntry(std::int32_t species, std::int32_t move, std::int32_t level, std::int32_t sources,
                                  bool widen) {
    if (!IsSpecies(species) || !IsMove(move) || !IsLevel(level)) {
        return nullptr;
    }
    return FindLevelUpEntry(species, move, LevelBound(species, level, widen), [&](const std::uint8_t* e) {
        const std::int32_t shared = e[2] & sources;
        return (shared & kAnyLevelSources) != 0 || (shared != 0 && e[0] <= level);
    });
}

int32_t LearnsWithSourceBits(std::int32_t species, std::int32_t move, std::int32_t level, std::int32_t bits) {
    if (!IsSpecies(species) || !IsMove(move) || !IsLevel(level)) {
        return 0;
    }
    const std::uint8_t* e = FindLevelUpEntry(species, move, LevelBound(species, level, true),
                                             [&](const std::uint8_t* entry) { return (entry[2] & bits) != 0; });
    return e != nullptr ? 1 : 0;
}

// The first triple of the species' evolution list into the target that counts at the level (a
// level evolution above the level is passed over); null at the end of the list.
const std::uint8_t* EvolutionInto(std::int32_t species, std::int32_t target, std::int32_t level) {
    const std::uint8_t* triple = gSpeciesLines[species].evolutions;
    if (triple == nullptr) {
        return nullptr;
    }
    for (; triple[0] != 0; triple += 3) {
        if (triple[2] == target && (triple[0] != kLevelMethod || triple[1] <= level)) {
            return triple;
        }
    }
    return nullptr;
}

} // namespace

extern "C" {

uint8_t Species_GetPreEvolution(int32_t species) {
    return IsSpecies(species) ? gSpeciesLines[species].preEvolution : 0;
}

uint8_t Species_GetEvoByte(int32_t species) {
    return Species_GetPreEvolution(species);
}

const uint8_t* Species_GetEvolutions(int32_t species) {
    return IsSpecies(species) ? gSpeciesLines[species].evolutions : nullptr;
}

const uint8_t* Species_GetLevelUpMoves(int32_t species) {
    return IsSpecies(species) ? gSpeciesLines[species].levelUpMoves : nullptr;
}

int32_t Species_GetEvolutionMethod(int32_t species, int32_t target, int32_t level) {
    if (!IsSpecies(species) || !IsSpecies(target) || !IsLevel(level)) {
        return 0;
    }
    const std::uint8_t* triple = EvolutionInto(species, target, level);
    return triple != nullptr ? triple[0] : 0;
}

// ---- Machines ---------------------------------------------------------------------------------------

int32_t Species_CanUseMachineGen2(int32_t species, int32_t machine) {
    if (!IsSpecies(species) || machine < 1 || machine > CREATURE_MACHINES_GEN2) {
        return 0;
    }
    return Bit(gSpeciesData[species - 1].machines, machine - 1);
}

int32_t Species_CanLearnByMachineGen2(int32_t species, int32_t move) {
    return Species_CanUseMachineGen2(species, Move_ToMachineGen2(move));
}

int32_t Species_CanUseMachineGen1(int32_t species, int32_t machine) {
    if (species < 1 || species > CREATURE_GEN1_SPECIES_COUNT || machine < 1 || machine > CREATURE_MACHINES_GEN1) {
        return 0;
    }
    return Bit(gGen1SpeciesData[species - 1].machines, machine - 1);
}

int32_t Species_CanUseMachineGen1Ex(int32_t species, int32_t machine) {
    if (species < 1 || species > CREATURE_GEN1_SPECIES_COUNT || machine < 1 || machine > CREATURE_MACHINES_GEN1) {
        return 0;
    }
    const bool always = (species == 6 && machine == 52) ||
                        ((species == 12 || species == 48 || species == 49) && machine == 55) ||
                        ((species == 50 || species == 51 || species == 141) && machine == 51);
    return always ? 1 : Species_CanUseMachineGen1(species, machine);
}

int32_t Species_CanLearnByMachineGen1(int32_t species, int32_t move) {
    return Species_CanUseMachineGen1(species, Move_ToMachineGen1(move));
}

int32_t Species_CanLearnByMachineGen1Ex(int32_t species, int32_t move) {
    return Species_CanUseMachineGen1Ex(species, Move_ToMachineGen1(move));
}

// ---- Level-up lists ---------------------------------------------------------------------------------

int32_t Species_GetLearnLevel(int32_t species, int32_t move, int32_t level, int32_t sources,
                              int32_t baseSpeciesSwitch) {
    const std::uint8_t* e = TeachingEntry(species, move, level, sources, baseSpeciesSwitch != 0);
    return e != nullptr ? e[0] : 0;
}

int32_t Species_LearnsInHandheld(int32_t species, int32_t move, int32_t level) {
    return LearnsWithSourceBits(species, move, level, kHandheldSources);
}

int32_t Species_LearnsInGen2Handheld(int32_t species, int32_t move, int32_t level) {
    return LearnsWithSourceBits(species, move, level, kGen2Source);
}

int32_t Species_GetLearnLevelInGame(int32_t game, int32_t species, int32_t move, int32_t level) {
    if (game < 1 || game > 7 || !IsSpecies(species) || !IsMove(move) || !IsLevel(level)) {
        return 0;
    }
    const std::int32_t bit = game <= 3 ? 0x01 : game == 4 ? 0x02 : game <= 6 ? 0x04 : 0x08;
    const std::uint8_t* e =
        FindLevelUpEntry(species, move, level, [&](const std::uint8_t* entry) { return (entry[2] & bit) != 0; });
    return e != nullptr ? e[0] : 0;
}

// ---- Can learn --------------------------------------------------------------------------------------

int32_t Species_CanLearnMove(int32_t species, int32_t move, int32_t level, int32_t sources) {
    for (std::int32_t climbs = 0; climbs < kMaxClimbs; ++climbs) {
        if (species == kSpeciesCopiesAnything && Move_IsFreelyLearnable(move) != 0) {
            return 1;
        }
        if (TeachingEntry(species, move, level, sources, true) != nullptr) {
            return 1;
        }
        if (Species_CanUseMachineGen2(species, Move_ToMachineGen2(move)) != 0) {
            return 1;
        }
        if ((sources & kGen1ExSource) != 0 && Species_CanUseMachineGen1Ex(species, Move_ToMachineGen1(move)) != 0) {
            return 1;
        }
        const std::int32_t pre = Species_GetPreEvolution(species);
        if (!IsSpecies(pre) || !IsSpecies(species) || !IsLevel(level)) {
            return 0;
        }
        const std::uint8_t* triple = EvolutionInto(pre, species, level);
        if (triple == nullptr) {
            return 0;
        }
        // A level evolution happened at least one level below the monster's.
        if (triple[0] == kLevelMethod) {
            --level;
        }
        species = pre;
    }
    return 0;
}

int32_t Species_CanLearnMoveAny(int32_t species, int32_t move, int32_t level) {
    return Species_CanLearnMove(species, move, level, 0xFF);
}

int32_t Species_CanLearnMoveGen2(int32_t species, int32_t move, int32_t level) {
    return Species_CanLearnMove(species, move, level, 0x04);
}

int32_t Species_CanLearnMoveHandheld(int32_t species, int32_t move, int32_t level) {
    return Species_CanLearnMove(species, move, level, 0x7F);
}

} // extern "C"
