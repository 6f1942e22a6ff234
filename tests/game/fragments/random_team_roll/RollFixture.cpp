/*
 * Fills the global tables the team roll reads with small made-up species, moves, classes and
 * patterns. Species and moves go through mData, while the class lists and pattern effects keep
 * bare pointers to bytes that mStorage owns. The roll's tables are reset on both construction and
 * destruction, so no test sees another's entries.
 */
#include "RollFixture.h"

#include "game/save/CreatureTables.h"

#include <algorithm>

namespace KorvaneTest {

SyntheticRoll::SyntheticRoll() {
    Roll_ResetForTests();
}

SyntheticRoll::~SyntheticRoll() {
    Roll_ResetForTests();
}

void SyntheticRoll::Move(std::int32_t move, std::uint8_t type, std::uint8_t effect, std::uint8_t pp) {
    // MoveData takes the effect before the type, the reverse of this method's parameters.
    mData.Move(move, MoveData{effect, 50, type, 255, pp, 0});
}

void SyntheticRoll::Species(std::int32_t species, std::uint8_t type1, std::uint8_t type2, std::int32_t total,
                            const std::vector<std::uint8_t>& moves, std::uint8_t sources) {
    SpeciesData row{};
    row.dexNumber = static_cast<std::uint8_t>(species);
    for (int k = 0; k < 6; ++k) {
        // The remainder goes to the first stat so the sum is exact: 400 gives 70 and five times
        // 66.
        row.baseStats[k] = static_cast<std::uint8_t>(total / 6 + (k == 0 ? total % 6 : 0));
    }
    row.type1 = type1;
    row.type2 = type2;
    mData.Species(species, row);
    std::vector<std::uint8_t> triples;
    for (const std::uint8_t move : moves) {
        // Moves {1, 2} with sources 1 become 5, 1, 1, 5, 2, 1.
        triples.insert(triples.end(), {5, move, sources});
    }
    if (!triples.empty()) {
        mData.LevelUp(species, triples);
    }
}

void SyntheticRoll::Class(std::int32_t index, std::uint8_t level, std::uint16_t target) {
    gRollClasses[index].level = level;
    gRollClasses[index].targetTotal = target;
}

void SyntheticRoll::ClassSpecies(std::int32_t index, std::uint8_t typeCode, const std::vector<std::uint8_t>& species) {
    // The list keeps only a pointer, so the bytes are copied to storage that outlives the caller's
    // vector.
    const std::vector<std::uint8_t>& stored = mStorage.emplace_back(species);
    RollSpeciesList& list = gRollClasses[index].types[Type_ToIndex(typeCode)];
    list.count = static_cast<std::uint8_t>(stored.size());
    list.species = stored.data();
}

void SyntheticRoll::Counted(std::uint8_t* list, const std::vector<std::uint8_t>& moves) {
    // The count leads, so {5, 6} is stored as 2, 5, 6; the array needs room for one byte more than
    // the moves.
    list[0] = static_cast<std::uint8_t>(moves.size());
    std::copy(moves.begin(), moves.end(), list + 1);
}

void SyntheticRoll::Pattern(RollPattern& pattern, const std::vector<std::uint8_t>& typeCodes,
                            const std::vector<std::uint8_t>& effects) {
    for (std::size_t i = 0; i < ROLL_TEAM_SIZE; ++i) {
        // Members past the end of typeCodes are free, and the free mark is stored as it is, since
        // it is no type code to convert.
        const std::uint8_t code = i < typeCodes.size() ? typeCodes[i] : ROLL_FREE_TYPE;
        pattern.types[i] = code == ROLL_FREE_TYPE ? ROLL_FREE_TYPE : static_cast<std::uint8_t>(Type_ToIndex(code));
    }
    if (effects.empty()) {
        pattern.effects = nullptr;
        return;
    }
    std::vector<std::uint8_t>& stored = mStorage.emplace_back(effects);
    // The end mark goes in before data() is taken, because growing the vector can move its bytes.
    stored.push_back(ROLL_EFFECTS_END);
    pattern.effects = stored.data();
}

} // namespace KorvaneTest
