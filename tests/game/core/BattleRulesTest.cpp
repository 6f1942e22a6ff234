/*
 * Checks team and monster legality against a rule set, the lookup of resident rule sets, and the
 * bit sets that hold the permitted species. Team and OpenRules build the inputs: a six-slot team
 * with gaps of species 0, and a permissive rule set that single tests then narrow. Species are
 * numbered from 1 in records but from 0 in the bit set, so species n is governed by bit n - 1.
 * Expectations are non-fatal, so a failing row doesn't stop the rows after it.
 */
#include "game/core/BattleRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace KorvaneTest {
namespace {

struct Member {
    std::uint8_t species, level, item;
};

// Six records; the members given first, the rest empty.
std::vector<MonRecord> Team(std::initializer_list<Member> members) {
    // Value-initialized slots leave species 0 behind the given members, which is what marks the
    // end of the team. The list may hold at most six members, since the loop indexes without a
    // check.
    std::vector<MonRecord> team(6);
    std::size_t i = 0;
    for (const Member& m : members) {
        team[i].species = m.species;
        team[i].level = m.level;
        team[i].heldItem = m.item;
        ++i;
    }
    return team;
}

// Sets all 256 species bits and a level range of 5 to 60, both ends included. A cap of 0 turns the
// level sum check off.
BattleRules OpenRules(std::uint16_t cap, std::uint32_t flags) {
    BattleRules rules{};
    Bitset_Fill256(rules.allowedSpecies, 1);
    rules.minLevel = 5;
    rules.maxLevel = 60;
    rules.levelSumCap = cap;
    rules.flags = flags;
    return rules;
}

TEST(BattleRules, CheckTeamAppliesCountsLevelsSumsAndDuplicates) {
    BattleRules noSpecies25 = OpenRules(150, 0);
    // Bit 24 stands for species 25. It has to be cleared after OpenRules, which fills the whole
    // set.
    Bitset_Set(noSpecies25.allowedSpecies, 24, 0);
    struct Case {
        const char* what;
        BattleRules rules;
        std::vector<MonRecord> team;
        std::int32_t result;
    };
    // Each refusal should have one cause, so the other values stay legal. With a fourth member of
    // level 10 the sum is 10 + 50 + 50 = 110, under 150, although all four add up to 160. Five
    // members of 50 stay far below 600 and fail on the count alone. In the gap row, the last slot
    // repeats species 2 at level 99 and would be refused twice over if it were read.
    const Case cases[] = {
        {"three of 50 against 150", OpenRules(150, 0), Team({{1, 50, 0}, {2, 50, 0}, {3, 50, 0}}), 1},
        {"a fourth of 10: the smallest trio", OpenRules(150, 0),
         Team({{1, 50, 0}, {2, 50, 0}, {3, 50, 0}, {4, 10, 0}}), 1},
        {"the smallest trio above the cap", OpenRules(150, 0),
         Team({{1, 60, 0}, {2, 60, 0}, {3, 60, 0}, {4, 60, 0}}), 0},
        {"full team required, five", OpenRules(600, BATTLE_RULES_FULL_TEAM),
         Team({{1, 50, 0}, {2, 50, 0}, {3, 50, 0}, {4, 50, 0}, {5, 50, 0}}), 0},
        {"full team, all six summed", OpenRules(299, BATTLE_RULES_FULL_TEAM),
         Team({{1, 50, 0}, {2, 50, 0}, {3, 50, 0}, {4, 50, 0}, {5, 50, 0}, {6, 50, 0}}), 0},
        {"full team within the cap", OpenRules(300, BATTLE_RULES_FULL_TEAM),
         Team({{1, 50, 0}, {2, 50, 0}, {3, 50, 0}, {4, 50, 0}, {5, 50, 0}, {6, 50, 0}}), 1},
        {"the same species", OpenRules(150, 0), Team({{7, 20, 0}, {7, 20, 0}}), 0},
        {"the same species allowed", OpenRules(150, BATTLE_RULES_SAME_SPECIES),
         Team({{7, 20, 0}, {7, 20, 0}}), 1},
        {"no item twice is no duplicate", OpenRules(150, 0), Team({{1, 20, 0}, {2, 20, 0}}), 1},
        {"the same item", OpenRules(150, 0), Team({{1, 20, 9}, {2, 20, 9}}), 0},
        {"the same item allowed", OpenRules(150, BATTLE_RULES_SAME_ITEM), Team({{1, 20, 9}, {2, 20, 9}}), 1},
        {"below the minimum level", OpenRules(150, 0), Team({{1, 20, 0}, {2, 4, 0}}), 0},
        {"above the maximum level", OpenRules(150, 0), Team({{1, 61, 0}}), 0},
        {"a species the rules leave out", noSpecies25, Team({{1, 20, 0}, {25, 20, 0}}), 0},
        {"species 252 among the members", OpenRules(150, 0), Team({{1, 20, 0}, {252, 20, 0}}), 0},
        {"a cap of 0 is none", OpenRules(0, 0), Team({{1, 60, 0}, {2, 60, 0}, {3, 60, 0}}), 1},
        {"no first member", OpenRules(150, 0), Team({{0, 20, 0}, {1, 20, 0}}), 0},
        {"the team ends at its first gap", OpenRules(150, 0),
         Team({{1, 20, 0}, {2, 20, 0}, {0, 0, 0}, {2, 99, 0}}), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BattleRules_CheckTeam(&c.rules, c.team.data()), c.result) << c.what;
    }
}

TEST(BattleRules, TheSmallestTrioAndTheSingleChecks) {
    EXPECT_EQ(BattleRules_MinTrioLevelSum(Team({{1, 30, 0}, {2, 40, 0}}).data()), 70)
        << "fewer than three: all";
    // The three lowest levels are 5, 6 and 30, wherever they stand in the team.
    EXPECT_EQ(
        BattleRules_MinTrioLevelSum(Team({{1, 30, 0}, {2, 40, 0}, {3, 5, 0}, {4, 6, 0}, {5, 90, 0}}).data()),
        41);
    // An empty first slot ends the team at once, so the 40 behind it is not counted.
    EXPECT_EQ(BattleRules_MinTrioLevelSum(Team({{0, 30, 0}, {2, 40, 0}}).data()), 0);
    EXPECT_EQ(BattleRules_MinTrioLevelSum(Team({{1, 30, 0}, {253, 1, 0}, {3, 1, 0}}).data()), 30)
        << "ends at 253";

    BattleRules rules = OpenRules(150, 0);
    Bitset_Set(rules.allowedSpecies, 250, 0);
    struct Case {
        std::int32_t index, level, result;
    };
    // The index is zero-based here. 250 fails because its bit was cleared above, while 251 fails
    // with its bit still set, so the upper bound is a check of its own.
    const Case species[] = {{0, 5, 1}, {0, 4, 0}, {249, 60, 1}, {250, 30, 0}, {251, 30, 0}, {-1, 30, 0}};
    for (const Case& c : species) {
        EXPECT_EQ(BattleRules_AllowsSpecies(&rules, c.index, c.level), c.result)
            << c.index << " at " << c.level;
    }
    // Null rules lift the level limits, so level 0 passes, but the species range still holds.
    EXPECT_EQ(BattleRules_AllowsSpecies(nullptr, 100, 0), 1);
    EXPECT_EQ(BattleRules_AllowsSpecies(nullptr, 251, 0), 0);

    MonRecord mon{};
    // AllowsMon takes the one-based species from the record, so 251 lands on the cleared bit 250.
    mon.species = 251;
    mon.level = 30;
    EXPECT_EQ(BattleRules_AllowsMon(&rules, &mon), 0) << "bit 250 cleared";
    mon.species = 10;
    EXPECT_EQ(BattleRules_AllowsMon(&rules, &mon), 1);
    mon.level = 61;
    EXPECT_EQ(BattleRules_AllowsMon(&rules, &mon), 0);
    EXPECT_EQ(BattleRules_AllowsMon(nullptr, &mon), 1);
    mon.species = 0;
    EXPECT_EQ(BattleRules_AllowsMon(nullptr, &mon), 0) << "a monster is required even without rules";

    EXPECT_EQ(BattleRules_CheckLevelSum(&rules, 150), 1);
    EXPECT_EQ(BattleRules_CheckLevelSum(&rules, 151), 0);
    rules.levelSumCap = 0;
    EXPECT_EQ(BattleRules_CheckLevelSum(&rules, 9999), 1) << "no cap";
    EXPECT_EQ(BattleRules_CheckLevelSum(nullptr, 9999), 1);
}

TEST(BattleRules, FlagsValuesAndTheResidentSets) {
    BattleRules rules = OpenRules(0, BATTLE_RULES_SAME_SPECIES);
    EXPECT_EQ(BattleRules_HasFlag30(&rules), 1);
    EXPECT_EQ(BattleRules_HasFlag29(&rules), 0);
    EXPECT_EQ(BattleRules_HasFlag30(nullptr), 0);
    // Only rows 1 to 4 count as indexed; 0 and 5 are the nearest values outside.
    const std::int16_t rows[][2] = {{0, 0}, {1, 1}, {4, 1}, {5, 0}, {-1, 0}};
    for (const auto& r : rows) {
        rules.freeBattleRow = r[0];
        EXPECT_EQ(BattleRules_IsRoomIndexed(&rules), r[1]) << r[0];
    }
    EXPECT_EQ(BattleRules_IsRoomIndexed(nullptr), 0);
    rules.value60 = -7;
    EXPECT_EQ(BattleRules_GetValue60(&rules), -7);
    EXPECT_EQ(BattleRules_GetValue60(nullptr), -1);

    BattleRules sets[BATTLE_RULE_SETS];
    for (int i = 0; i < BATTLE_RULE_SETS; ++i) {
        // The table keeps pointers to this local array, and only their addresses are compared. It
        // must be zeroed before the test returns, or later tests would find dangling pointers.
        gBattleRulesTable[i] = &sets[i];
    }
    EXPECT_EQ(BattleRules_Get(0), &sets[0]);
    EXPECT_EQ(BattleRules_Get(13), &sets[13]);
    EXPECT_EQ(BattleRules_Get(14), nullptr);
    EXPECT_EQ(BattleRules_Get(-1), nullptr);
    std::memset(gBattleRulesTable, 0, sizeof gBattleRulesTable);
}

TEST(BattleRules, BitSetsCountFromTheTopBitOfEachByte) {
    std::uint8_t bytes[32] = {};
    Bitset_Set(bytes, 0, 1);
    EXPECT_EQ(bytes[0], 0x80);
    // Bitset_Test is only held to zero or nonzero, so callers shouldn't compare its result with 1.
    EXPECT_NE(Bitset_Test(bytes, 0), 0);
    EXPECT_EQ(Bitset_Test(bytes, 1), 0);
    // 15 / 8 selects byte 1 and the remainder 7 its lowest bit, hence 0x01.
    Bitset_Set(bytes, 15, 1);
    EXPECT_EQ(bytes[1], 0x01);
    Bitset_Set(bytes, 0, 0);
    EXPECT_EQ(bytes[0], 0x00);
    Bitset_Fill256(bytes, 1);
    EXPECT_NE(Bitset_Test(bytes, 255), 0);
    EXPECT_EQ(bytes[31], 0xFF);
    Bitset_Fill256(bytes, 0);
    EXPECT_EQ(bytes[17], 0x00);
}

} // namespace
} // namespace KorvaneTest
