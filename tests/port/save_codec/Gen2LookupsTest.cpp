/*
 * Checks the Gen 2 tables and the lookups built on them: numbers from document values, names, item
 * pockets, PP, level-up moves, stats and experience. The first test pins down what the lookups
 * need from the tables, such as unique names and learnsets sorted by level. The later ones take
 * many expected values from those same tables instead of writing them out. Where a test needs a
 * certain base PP or growth group, a search helper finds a fitting move or species, so the checks
 * do not hang on one particular entry.
 */
#include "port/save_codec/Gen2Lookups.h"

#include "Gen2TableSearch.h"
#include "port/save_codec/Gen2Tables.h"
#include "port/save_codec/LumoText.h"
#include "port/save_codec/Values.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using json = velodra_save::Document;
using namespace velodra_save::zantrel;

// Checks the names from entry 1 on; entry 0 is left to the caller. The name given as shared may
// repeat. An empty shared name also lets empty entries repeat, which is why the caller checks
// separately that species and moves are named.
template <std::size_t N>
void ExpectUniqueUpperCaseNames(const std::array<std::string_view, N>& names, std::string_view shared,
                                const char* table) {
    std::set<std::string_view> seen;
    for (std::size_t i = 1; i < N; ++i) {
        const std::string_view name = names[i];
        EXPECT_EQ(velodra_save::ToUpper(name), name) << table << " " << i;
        if (name != shared) {
            EXPECT_TRUE(seen.insert(name).second) << table << " " << i << " repeats " << name;
        }
    }
}

TEST(Gen2Tables, KeepTheFormsTheCodecReliesOn) {
    EXPECT_TRUE(Gen2SpeciesNames[0].empty());
    EXPECT_TRUE(Gen2MoveNames[0].empty());
    EXPECT_TRUE(Gen2ItemNames[0].empty());
    ExpectUniqueUpperCaseNames(Gen2SpeciesNames, {}, "species");
    ExpectUniqueUpperCaseNames(Gen2MoveNames, {}, "move");
    ExpectUniqueUpperCaseNames(Gen2ItemNames, Gen2NoItemName, "item");
    for (int species = 1; species <= kGen2SpeciesCount; ++species) {
        // A monster without a nickname bears its species' name in an 11-byte field.
        EXPECT_TRUE(velodra_save::LumoTextFits(Gen2SpeciesNames[species], 11)) << Gen2SpeciesNames[species];
        EXPECT_LE(Gen2SpeciesTable[species][kGen2GrowthGroup], 5);
        EXPECT_FALSE(Gen2SpeciesNames[species].empty());
        // Moves can share the loop over the species because both are numbered 1 to 251.
        EXPECT_FALSE(Gen2MoveNames[species].empty());
    }
    for (int type = 0; type < kGen2TypeCount; ++type) {
        EXPECT_EQ(Gen2TypeNames[type].empty(), type == 6 || (type >= 10 && type <= 18)) << type;
    }

    std::vector<int> noItems;
    std::vector<int> machines;
    for (int item = 1; item < kGen2ItemCount; ++item) {
        // The placeholder name is tested first, so 195 and 220, the gaps between the machines,
        // count as no item whatever pocket the table gives them.
        if (Gen2ItemNames[item] == Gen2NoItemName) {
            noItems.push_back(item);
        } else if (Gen2ItemPockets[item] == kGen2PocketTmHm) {
            machines.push_back(item);
        }
    }
    EXPECT_EQ(noItems, (std::vector<int>{6,   25,  45,  50,  56,  90,  100, 120, 135, 136, 137,
                                         141, 142, 145, 147, 148, 149, 153, 154, 155, 162, 171,
                                         176, 179, 190, 195, 220, 250, 251, 252, 253, 254, 255}));
    std::vector<int> expectedMachines;
    // 59 numbers less two gaps leave 57 machines, the 50 TMs and 7 HMs that the slots 0 to 56
    // stand for.
    for (int item = 191; item <= 249; ++item) {
        if (item != 195 && item != 220) {
            expectedMachines.push_back(item);
        }
    }
    EXPECT_EQ(machines, expectedMachines);
    EXPECT_EQ(Gen2ItemPockets[0], 255);

    // The pairs of a species run from its own offset up to the next one. Entry 0 is therefore
    // empty, and one closing offset behind the last species must equal the number of pairs.
    EXPECT_EQ(Gen2Learnsets.offsets[0], Gen2Learnsets.offsets[1]);
    EXPECT_EQ(Gen2Learnsets.offsets[kGen2SpeciesCount + 1], kGen2LearnsetPairCount);
    for (int species = 1; species <= kGen2SpeciesCount; ++species) {
        // Starts at the second pair and looks back, so learnsets with no pair or one are passed
        // over. Equal levels are allowed, falling ones are not, since the choice of the last four
        // moves depends on this order.
        for (std::size_t at = Gen2Learnsets.offsets[species] + 1; at < Gen2Learnsets.offsets[species + 1];
             ++at) {
            EXPECT_LE(Gen2Learnsets.pairs[at - 1].level, Gen2Learnsets.pairs[at].level) << species;
        }
    }
}

TEST(Gen2Lookups, NumbersFromDocumentValues) {
    const std::string name25(Gen2SpeciesNames[25]);
    std::string lower25 = name25;
    for (char& c : lower25) {
        // std::tolower is undefined for negative values, which a plain char holds for non-ASCII
        // bytes where it is signed; hence the cast to unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Only whole numbers in range and names count, the latter in either case. The range has to be
    // checked before a number is narrowed: cut to 32 bits, 4294967321 would pass as 25 and the
    // largest unsigned value would become -1.
    const struct {
        json value;
        int species;
    } cases[] = {
        {25, 25},
        {std::uint64_t{251}, 251},
        {"25", 0}, // digits are no name
        {0, 0},
        {252, 0},
        {-1, 0},
        {std::int64_t{4294967321}, 0}, // 2^32 + 25 is no species either
        {std::uint64_t{18446744073709551615u}, 0},
        {name25, 25},
        {lower25, 25},
        {name25 + " ", 0}, // nothing is trimmed
        {25.0, 0},
        {true, 0},
        {nullptr, 0},
        {"", 0},
        {json::array({25}), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Gen2SpeciesOf(c.value), c.species) << c.value.dump();
    }
    const std::string move7(Gen2MoveNames[7]);
    EXPECT_EQ(Gen2MoveOf(move7), 7);
    EXPECT_EQ(Gen2MoveOf(251), 251);
    EXPECT_EQ(Gen2MoveOf(252), 0);
    // A name is looked up only in its own table, so a species name is not a move.
    EXPECT_EQ(Gen2MoveOf(name25), 0);
    EXPECT_EQ(Gen2SpeciesCount(), 251);
}

TEST(Gen2Lookups, NumbersOutsideTheirTablesGiveNothing) {
    EXPECT_EQ(Gen2SpeciesName(0), "");
    EXPECT_EQ(Gen2SpeciesName(252), "");
    EXPECT_EQ(Gen2SpeciesName(251), Gen2SpeciesNames[251]);
    EXPECT_EQ(Gen2MoveName(-3), "");
    EXPECT_EQ(Gen2MoveName(1), Gen2MoveNames[1]);

    // 6, 10 and 18 are gaps inside the type table, 28 and -1 lie outside it. Both kinds give no
    // value, not an empty name.
    for (const int type : {6, 10, 18, 28, -1}) {
        EXPECT_EQ(Gen2TypeName(type), std::nullopt) << type;
    }
    EXPECT_EQ(Gen2TypeName(19), Gen2TypeNames[19]);
    EXPECT_EQ(Gen2TypeName(0), Gen2TypeNames[0]);
    EXPECT_EQ(Gen2MoveTypeName(0), std::nullopt);
    EXPECT_EQ(Gen2MoveTypeName(252), std::nullopt);
    EXPECT_EQ(Gen2MoveTypeName(1), Gen2TypeName(Gen2MoveTable[1][kGen2MoveType]));
    EXPECT_EQ(Gen2MovePower(0), 0);
    EXPECT_EQ(Gen2MovePower(1), Gen2MoveTable[1][kGen2MovePower]);
    EXPECT_EQ(Gen2SpeciesTypes(0),
              std::make_pair(std::optional<std::string_view>(), std::optional<std::string_view>()));
    EXPECT_EQ(Gen2SpeciesTypes(9).second, Gen2TypeName(Gen2SpeciesTable[9][kGen2Type2]));

    // Placeholder items and numbers outside the table have no name and pocket -1, not the 255 that
    // the table holds for item 0. 195 and 220 lie between the machines and must not pass as TM or
    // HM.
    const struct {
        int item;
        bool named;
        int pocket;
    } items[] = {
        {0, false, -1}, {6, false, -1}, {255, false, -1}, {256, false, -1}, {-1, false, -1}, {1, true, 0},
        {7, true, 1},   {11, true, 2},  {191, true, 3},   {195, false, -1}, {249, true, 3},  {220, false, -1},
    };
    for (const auto& c : items) {
        EXPECT_EQ(Gen2ItemName(c.item).empty(), !c.named) << c.item;
        EXPECT_EQ(Gen2ItemPocket(c.item), c.pocket) << c.item;
        EXPECT_EQ(Gen2ItemIsTmHm(c.item), c.pocket == kGen2PocketTmHm) << c.item;
    }
    EXPECT_EQ(Gen2ItemName(191), Gen2ItemNames[191]);
}

TEST(Gen2Lookups, MaxPpAddsAFifthOfTheBaseForEachRaise) {
    const int pp40 = SaveCodecTest::Gen2MoveWithBasePp(40);
    const int pp35 = SaveCodecTest::Gen2MoveWithBasePp(35);
    // 40 + 3 x 8 would be 64. With a base of 35 a fifth is 7, so three raises give 56 and stay
    // below the cap.
    EXPECT_EQ(Gen2MaxPp(pp40, 3), 61); // 64, capped
    EXPECT_EQ(Gen2MaxPp(pp40, 1), 48);
    EXPECT_EQ(Gen2MaxPp(pp35, 3), 56);
    EXPECT_EQ(Gen2MaxPp(pp35, 0), 35);
    // Without a valid move the raises add nothing.
    EXPECT_EQ(Gen2MaxPp(0, 3), 0);
    EXPECT_EQ(Gen2MaxPp(252, 0), 0);
}

TEST(Gen2Lookups, MachineNamesByTheirSlot) {
    const auto expected = [](const char* label, int slot) {
        return std::string(label) + " " + std::string(Gen2MoveName(Gen2TmHmMoves[slot]));
    };
    EXPECT_EQ(Gen2TmHmName(0), expected("TM01", 0));
    EXPECT_EQ(Gen2TmHmName(49), expected("TM50", 49));
    // Numbering starts again at the 51st slot: slot 50 is HM01, not TM51.
    EXPECT_EQ(Gen2TmHmName(50), expected("HM01", 50));
    EXPECT_EQ(Gen2TmHmName(56), expected("HM07", 56));
    EXPECT_EQ(Gen2TmHmName(57), "");
    EXPECT_EQ(Gen2TmHmName(-1), "");
}

TEST(Gen2Lookups, MachineNamesServeManyThreads) {
    constexpr int kThreads = 8;
    // Holds the threads until all eight have arrived, so that their first calls to Gen2TmHmName
    // can overlap. The count must match the number of threads, or they would wait forever.
    std::latch start(kThreads);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            for (int slot = 0; slot < kGen2TmHmCount; ++slot) {
                const std::string_view name = Gen2TmHmName(slot);
                // Skips the label and its space, five characters as in "TM01 ", and adds 1 for
                // each name that does not match.
                wrong += name.substr(5) != Gen2MoveName(Gen2TmHmMoves[slot]);
            }
        });
    }
    for (auto& thread : threads) {
        // The threads use start and wrong by reference, so they must have ended before the total
        // is read and the locals go away.
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

TEST(Gen2Lookups, LevelUpMovesKeepTheLastFourDistinct) {
    const int species = 1;
    const Gen2LearnsetPair* pairs = &Gen2Learnsets.pairs[Gen2Learnsets.offsets[species]];
    // The stand-in learnset relearns its second move at its fifth pair.
    ASSERT_EQ(pairs[4].move, pairs[1].move);
    // The first check asks for the level below the first pair, which has to be at least 1 still.
    ASSERT_GT(pairs[0].level, 1);
    // Builds the expected moves from positions in the learnset. Slots not given stay 0, the value
    // for no move, and more than four positions would write past the array.
    const auto moves = [&](std::initializer_list<int> indexes) {
        std::array<int, 4> result{};
        std::size_t at = 0;
        for (const int index : indexes) {
            result[at++] = pairs[index].move;
        }
        return result;
    };
    EXPECT_EQ(Gen2LevelUpMoves(species, pairs[0].level - 1), (std::array<int, 4>{}));
    EXPECT_EQ(Gen2LevelUpMoves(species, pairs[0].level), moves({0}));
    EXPECT_EQ(Gen2LevelUpMoves(species, pairs[3].level), moves({0, 1, 2, 3}));
    // Relearnt while known: neither added again nor moved to the end.
    EXPECT_EQ(Gen2LevelUpMoves(species, pairs[4].level), moves({0, 1, 2, 3}));
    // The fifth move that differs pushes out the oldest, so 0, 1, 2, 3 becomes 1, 2, 3, 5. Pair 4
    // is missing because its move was already known.
    EXPECT_EQ(Gen2LevelUpMoves(species, pairs[5].level), moves({1, 2, 3, 5}));
    // Six distinct moves: the last four in learning order.
    EXPECT_EQ(Gen2LevelUpMoves(species, pairs[6].level), moves({2, 3, 5, 6}));
    EXPECT_EQ(Gen2LevelUpMoves(0, 100), (std::array<int, 4>{}));
    EXPECT_EQ(Gen2LevelUpMoves(252, 100), (std::array<int, 4>{}));
}

TEST(Gen2Lookups, StatsFollowTheFormula) {
    const int species = 10;
    const Gen2SpeciesRow& base = Gen2SpeciesTable[species];
    const json all15 = {{"atk", 15}, {"def", 15}, {"spd", 15}, {"spc", 15}};
    const auto withExp = [](std::int64_t e) {
        return json{{"hp", e}, {"atk", e}, {"def", e}, {"spd", e}, {"spc", e}};
    };
    // At level 100 the division drops out: 2 x (base + DV) + root / 4 + 5, HP + 110.
    const auto atLevel100 = [&](std::size_t k, std::int64_t dv, std::int64_t root) {
        // base + DV is doubled but the root is divided by 4 without a remainder, so a root of 10
        // adds 2. HP, at position 0, gets 110 where the others get 5.
        return 2 * (base[k] + dv) + root / 4 + (k == 0 ? 110 : 5);
    };
    const auto max = Gen2Stats(species, 100, all15, withExp(65535));
    // A root of 256 would add 64 instead of 63, so one point too many would show here.
    EXPECT_EQ(max[0], atLevel100(0, 15, 255)); // the root stops at 255, not 256
    for (std::size_t k = 1; k < 6; ++k) {
        EXPECT_EQ(max[k], atLevel100(k, 15, 255)) << k;
    }
    // Exact whole-number roots at the edges where root / 4 steps.
    const struct {
        std::int64_t exp;
        // Roots are rounded up: 9 gives 3, but 10 already gives 4, which lifts root / 4 from 0 to
        // 1. In the same way 63001 = 251 x 251 adds 62 and 63002 adds 63. Values below 0 count as
        // 0 and those above 65535 as the maximum.
        std::int64_t root;
    } roots[] = {{0, 0}, {1, 1}, {9, 3}, {10, 4}, {63001, 251}, {63002, 252}, {-5, 0}, {70000, 255}};
    for (const auto& r : roots) {
        EXPECT_EQ(Gen2Stats(species, 100, all15, withExp(r.exp))[1], atLevel100(1, 15, r.root)) << r.exp;
    }
    // DVs are used as given; the HP one comes from their lowest bits; absent members count 0.
    const auto dv20 = Gen2Stats(species, 100, {{"atk", 20}}, json::object());
    // 20 is not cut to the four bits a stored DV has. Its lowest bit is 0, so it adds nothing to
    // the HP value below.
    EXPECT_EQ(dv20[1], atLevel100(1, 20, 0));
    EXPECT_EQ(dv20[2], atLevel100(2, 0, 0));
    EXPECT_EQ(dv20[0], atLevel100(0, 0, 0));
    // The odd attack DV gives 8 and the odd special DV gives 1, together 9.
    EXPECT_EQ(Gen2Stats(species, 100, {{"atk", 1}, {"spc", 3}}, json::object())[0], atLevel100(0, 9, 0));
    // Both special stats use "spc".
    const auto special = Gen2Stats(species, 100, {{"spc", 7}}, {{"spc", 100}});
    EXPECT_EQ(special[4], atLevel100(4, 7, 10));
    EXPECT_EQ(special[5], atLevel100(5, 7, 10));
    // At most 999, and whole-number division at a low level.
    EXPECT_EQ(Gen2Stats(species, 100, {{"atk", 1000}}, json::object())[1], 999);
    // The multiplication has to come first, because 5 / 100 alone is 0 in whole numbers.
    EXPECT_EQ(Gen2Stats(species, 5, all15, json::object())[1], (base[1] + 15) * 2 * 5 / 100 + 5);
    EXPECT_EQ(Gen2Stats(species, 5, all15, json::object())[0], (base[0] + 15) * 2 * 5 / 100 + 15);
    // Not numbers, or no objects at all, count 0 without failing.
    EXPECT_EQ(Gen2Stats(species, 100, {{"atk", "x"}}, json::array()),
              Gen2Stats(species, 100, nullptr, nullptr));
    // Doubling 2^62 does not fit into std::int64_t, so so large a DV has to be bounded before the
    // formula runs.
    EXPECT_EQ(Gen2Stats(species, 100, {{"atk", std::int64_t{1} << 62}}, json::object())[1], 999);
}

TEST(Gen2Lookups, ExperienceByGrowthGroup) {
    // Fractions are dropped: group 5 at level 5 is 125 x 5 / 4 = 156. Levels of 0 or less give 0,
    // and level 1000 stops at 16777215, the most that three bytes can hold.
    const struct {
        int group;
        std::int64_t level;
        std::int64_t exp;
    } cases[] = {
        {0, 5, 125},         {0, 100, 1000000}, {1, 5, 313}, {1, 100, 849970},
        {2, 5, 523},         {2, 100, 949930},  {3, 5, 135}, {3, 1, 0}, // -54, raised to 0
        {3, 100, 1059860},   {4, 5, 100},       {5, 5, 156}, {5, 100, 1250000},
        {5, 1000, 16777215}, {0, 0, 0},         {0, -3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Gen2ExpForLevel(SaveCodecTest::Gen2SpeciesOfGroup(c.group), c.level), c.exp)
            << c.group << " at " << c.level;
    }
}

} // namespace
