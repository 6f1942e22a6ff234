#include "port/save_codec/Gen2Tables.h"

namespace velodra_save::zantrel {

// Stand-in rows: the games' base values, move data, pockets, machines and learnsets are their data,
// which this program does not carry. The rows are made from simple formulas that keep to the
// tables' forms and ranges: named types only, growth groups 0..5, base PP a multiple of 5 from 5 to
// 40, every machine item in pocket 3, learnsets in ascending level order.

namespace {

// The type numbers that have a name.
constexpr std::array<std::uint8_t, 18> kNamedTypes = {0,  1,  2,  3,  4,  5,  7,  8,  9,
                                                      19, 20, 21, 22, 23, 24, 25, 26, 27};

constexpr std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(value);
}

constexpr std::array<Gen2SpeciesRow, kGen2SpeciesCount + 1> MakeSpecies() {
    std::array<Gen2SpeciesRow, kGen2SpeciesCount + 1> rows{};
    for (int s = 1; s <= kGen2SpeciesCount; ++s) {
        for (int k = 0; k < 6; ++k) {
            rows[s][k] = Byte(20 + (s * 37 + k * 53) % 131);
        }
        rows[s][kGen2Type1] = kNamedTypes[s % 18];
        rows[s][kGen2Type2] = kNamedTypes[(s / 3) % 18];
        rows[s][kGen2GrowthGroup] = Byte(s % 6);
    }
    return rows;
}

constexpr std::array<Gen2MoveRow, kGen2MoveCount + 1> MakeMoves() {
    std::array<Gen2MoveRow, kGen2MoveCount + 1> rows{};
    for (int m = 1; m <= kGen2MoveCount; ++m) {
        rows[m][kGen2MovePower] = Byte(m % 4 == 0 ? 0 : 10 + (m * 7) % 141);
        rows[m][kGen2MoveType] = kNamedTypes[m % 18];
        rows[m][kGen2MoveAccuracy] = Byte(50 + (m * 3) % 51);
        rows[m][kGen2MoveBasePp] = Byte(5 * (1 + m % 8));
    }
    return rows;
}

constexpr std::array<std::uint8_t, kGen2ItemCount> MakePockets() {
    std::array<std::uint8_t, kGen2ItemCount> pockets{};
    pockets[0] = 255;
    for (int item = 1; item < kGen2ItemCount; ++item) {
        if (item >= 191 && item <= 249 && item != 195 && item != 220) {
            pockets[item] = kGen2PocketTmHm;
        } else if (item < 191 && item % 16 == 7) {
            pockets[item] = kGen2PocketBall;
        } else if (item < 191 && item % 16 == 11) {
            pockets[item] = kGen2PocketKeyItem;
        }
    }
    return pockets;
}

constexpr std::array<std::uint8_t, kGen2TmHmCount> MakeTmHmMoves() {
    std::array<std::uint8_t, kGen2TmHmCount> moves{};
    for (int slot = 0; slot < kGen2TmHmCount; ++slot) {
        moves[slot] = Byte(1 + (slot * 4) % kGen2MoveCount);
    }
    return moves;
}

// Nine pairs for the lower species numbers and eight for the rest, so that the pairs fill the
// table. Each species learns its fifth pair's move once before, at its second pair, as some species
// relearn a move they may still know.
constexpr Gen2LearnsetTable MakeLearnsets() {
    constexpr int kNinePairs = static_cast<int>(kGen2LearnsetPairCount) - 8 * kGen2SpeciesCount;
    Gen2LearnsetTable table{};
    std::size_t at = 0;
    for (int s = 0; s <= kGen2SpeciesCount; ++s) {
        table.offsets[s] = static_cast<std::uint16_t>(at);
        const int count = s == 0 ? 0 : s <= kNinePairs ? 9 : 8;
        for (int k = 0; k < count; ++k) {
            const int move = 1 + (s * 7 + (k == 4 ? 1 : k) * 11) % kGen2MoveCount;
            table.pairs[at++] = {Byte(2 + s % 3 + 9 * k), Byte(move)};
        }
    }
    table.offsets[kGen2SpeciesCount + 1] = static_cast<std::uint16_t>(at);
    if (at != kGen2LearnsetPairCount) {
        throw "the learnsets must fill the pair table";
    }
    return table;
}

} // namespace

constinit const std::array<Gen2SpeciesRow, kGen2SpeciesCount + 1> Gen2SpeciesTable = MakeSpecies();
constinit const std::array<Gen2MoveRow, kGen2MoveCount + 1> Gen2MoveTable = MakeMoves();
constinit const std::array<std::uint8_t, kGen2ItemCount> Gen2ItemPockets = MakePockets();
constinit const std::array<std::uint8_t, kGen2TmHmCount> Gen2TmHmMoves = MakeTmHmMoves();
constinit const Gen2LearnsetTable Gen2Learnsets = MakeLearnsets();

} // namespace velodra_save::zantrel
